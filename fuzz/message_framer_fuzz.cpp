// The socket framer on a byte stream cut into pieces chosen by the input: every whole message
// is delivered once, in order, and nothing else; a payload too short for its id stops it.
// Input: one byte N (the number of cuts, up to 15), N bytes of piece lengths, then the stream.
#include <algorithm>
#include <vector>

#include "fuzz_support.h"
#include "net/message_framer.h"

using Bytes = std::vector<uint8_t>;

namespace {

// The stream cut in one go: the payloads, where it stopped, and whether a payload was too short.
struct Expected {
  std::vector<Bytes> payloads;
  size_t leftover = 0;
  bool shortPayload = false;
};

Expected Reference(const uint8_t* s, size_t n) {
  Expected e;
  size_t pos = 0;
  while (n - pos >= 2) {
    size_t length = s[pos] | (size_t{s[pos + 1]} << 8);
    if (length < 2) {
      e.shortPayload = true;
      return e;
    }
    if (n - pos - 2 < length) break;
    e.payloads.emplace_back(s + pos + 2, s + pos + 2 + length);
    pos += 2 + length;
  }
  e.leftover = n - pos;
  return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t cuts = data[0] % 16;
  if (size < 1 + cuts) return 0;
  const uint8_t* pieces = data + 1;
  const uint8_t* stream = data + 1 + cuts;
  size_t n = size - 1 - cuts;
  Expected want = Reference(stream, n);

  vuz::MessageFramer framer;
  std::vector<Bytes> got;
  auto sink = [&got](const uint8_t* p, size_t len) { got.emplace_back(p, p + len); };
  bool ok = true;
  size_t pos = 0;
  for (size_t i = 0; i <= cuts && ok; ++i) {
    size_t len = i < cuts ? std::min<size_t>(pieces[i], n - pos) : n - pos;
    ok = framer.Feed(stream + pos, len, sink, nullptr);
    pos += len;
  }
  FUZZ_CHECK(ok == !want.shortPayload);
  FUZZ_CHECK(got == want.payloads);
  if (ok) FUZZ_CHECK(framer.Buffered() == want.leftover);
  return 0;
}
