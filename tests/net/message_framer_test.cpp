// The framer against streams cut at every possible point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/message_framer.h"

namespace vuz {
namespace {

using Bytes = std::vector<uint8_t>;

// Frame appends to `out`, so successive calls build one continuous stream. The payload 07 00 'x'
// becomes 03 00 07 00 'x', a two-byte length, lowest byte first, and then the payload. EXPECT is
// used because gtest's ASSERT macros cannot return from a function that has a result.
Bytes Framed(const std::vector<Bytes>& payloads) {
  Bytes out;
  for (const Bytes& p : payloads) EXPECT_TRUE(MessageFramer::Frame(p.data(), p.size(), &out));
  return out;
}

// Feeds `stream` in the pieces that the cut positions make; the payloads delivered.
std::vector<Bytes> FeedInPieces(MessageFramer& f, const Bytes& stream,
                                const std::vector<size_t>& cuts, bool* ok = nullptr,
                                std::string* reason = nullptr) {
  std::vector<Bytes> got;
  auto sink = [&got](const uint8_t* p, size_t n) { got.emplace_back(p, p + n); };
  size_t from = 0;
  bool all = true;
  // N cuts make N + 1 pieces, the last one running to the end of the stream. Cuts must be
  // ascending and within the stream, since the piece length is an unsigned difference; equal cuts
  // feed an empty piece. The loop ends at the first refusal, leaving in `got` what came before it.
  for (size_t i = 0; i <= cuts.size() && all; ++i) {
    size_t to = i < cuts.size() ? cuts[i] : stream.size();
    all = f.Feed(stream.data() + from, to - from, sink, reason);
    from = to;
  }
  if (ok) *ok = all;
  return got;
}

TEST(MessageFramer, EveryTwoCutsOfAStreamDeliverEachMessageOnceInOrder) {
  // An id-only payload, a short one and a long one: cuts land in prefixes, ids and bodies.
  std::vector<Bytes> payloads = {{0x09, 0x00}, {0x01, 0x00, 'a', 'b', 'c'}, Bytes(300, 0x5a)};
  payloads[2][0] = 0xe9;
  payloads[2][1] = 0x03;
  Bytes stream = Framed(payloads);
  for (size_t a = 0; a <= stream.size(); ++a) {
    // The stream is 313 bytes: 307 of payload and three prefixes. `b` moves by 1 below 20, where
    // all the prefixes and ids lie, and above 293; in between it jumps by 37 to limit the number
    // of pairs.
    for (size_t b = a; b <= stream.size(); b += (b < 20 || b + 20 > stream.size()) ? 1 : 37) {
      // A framer keeps unfinished bytes between calls, so each pair of cuts needs a fresh one.
      MessageFramer f;
      bool ok = false;
      auto got = FeedInPieces(f, stream, {a, b}, &ok);
      ASSERT_TRUE(ok);
      ASSERT_EQ(got, payloads) << "cut at " << a << " and " << b;
      EXPECT_EQ(f.Buffered(), 0u);
    }
  }
}

TEST(MessageFramer, IncompleteMessagesWaitWithoutDelivering) {
  Bytes stream = Framed({{0x07, 0x00, 'x'}});
  struct Case {
    const char* name;
    size_t bytes;
  };
  // The framed stream is 5 bytes long, so 1, 2 and 4 all stop short of its end. Buffered counts
  // the prefix too: after 4 bytes it reports 4, not 2.
  for (Case c : {Case{"one byte of the prefix", 1}, Case{"a lone prefix", 2},
                 Case{"prefix and part of the payload", 4}}) {
    MessageFramer f;
    auto got = FeedInPieces(f, Bytes(stream.begin(), stream.begin() + c.bytes), {});
    EXPECT_TRUE(got.empty()) << c.name;
    EXPECT_EQ(f.Buffered(), c.bytes) << c.name;
  }
}

TEST(MessageFramer, PayloadWithoutRoomForTheIdStopsTheStream) {
  // Lengths 0 and 1, with the prefix whole or split, after a good message or alone.
  for (Bytes bad : {Bytes{0x00, 0x00, 0x00}, Bytes{0x01, 0x00, 0x42}}) {
    Bytes stream = Framed({{0x01, 0x00}});
    stream.insert(stream.end(), bad.begin(), bad.end());
    stream.insert(stream.end(), {0x02, 0x00, 0x05, 0x00});  // never reached
    // The good frame takes 4 bytes. Cut 0 feeds an empty piece and then everything, cut 4 parts
    // the good frame from the bad one, and cut 5 falls inside the bad prefix.
    for (size_t cut : {size_t{0}, size_t{4}, size_t{5}}) {
      MessageFramer f;
      bool ok = true;
      std::string reason;
      auto got = FeedInPieces(f, stream, {cut}, &ok, &reason);
      EXPECT_FALSE(ok) << "cut at " << cut;
      EXPECT_EQ(got, std::vector<Bytes>{Bytes({0x01, 0x00})});
      EXPECT_NE(reason.find("has no 2-byte message id"), std::string::npos) << reason;
      // A refusal also discards what was held, including the frame behind the bad one, while the
      // good message before it has still been delivered.
      EXPECT_EQ(f.Buffered(), 0u);
    }
  }
}

TEST(MessageFramer, FrameRefusesPayloadsTheLengthFieldCannotCarry) {
  Bytes out;
  // One byte cannot hold the two-byte id, and 65536 is one past the largest 16-bit length. Both
  // refusals must leave `out` untouched.
  EXPECT_FALSE(MessageFramer::Frame(Bytes(1).data(), 1, &out));
  EXPECT_FALSE(MessageFramer::Frame(Bytes(65536).data(), 65536, &out));
  EXPECT_TRUE(out.empty());
  Bytes largest(65535, 0x11);
  ASSERT_TRUE(MessageFramer::Frame(largest.data(), largest.size(), &out));
  // 65535 payload bytes plus the two-byte prefix.
  EXPECT_EQ(out.size(), 65537u);
  EXPECT_EQ(out[0], 0xff);
  EXPECT_EQ(out[1], 0xff);
}

}  // namespace
}  // namespace vuz
