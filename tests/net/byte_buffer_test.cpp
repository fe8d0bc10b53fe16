// The byte buffer's encodings and its refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "net/byte_buffer.h"

namespace vuz {
namespace {

using Bytes = std::vector<uint8_t>;

// A round trip alone would pass if writer and reader shared one mistake, so each case also pins
// the exact bytes. Integers go lowest byte first (0xfffe becomes fe ff), floating-point values
// highest byte first (1.0f has the bits 3F800000 and becomes 3f 80 00 00).
TEST(ByteBuffer, WritesEachValueInItsEncodingAndReadsItBack) {
  struct Case {
    const char* name;
    std::function<void(ByteBuffer&)> write;
    Bytes bytes;
    std::function<void(ByteBuffer&)> readBack;
  };
  // Strings carry a two-byte count and byte blocks a four-byte one. The count is in bytes, not
  // characters: "h\xc3\xa9" shows as two letters but is written with count 3. The "bytes" case
  // passes its length to std::string because the constructor would otherwise stop at the leading
  // zero.
  std::vector<Case> cases = {
      {"byte",
       [](ByteBuffer& b) { b.WriteByte(0xab); },
       {0xab},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadByte(), 0xab); }},
      {"short",
       [](ByteBuffer& b) { b.WriteShort(0xfffe); },
       {0xfe, 0xff},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadShort(), 0xfffe); }},
      {"int 1",
       [](ByteBuffer& b) { b.WriteInt(1); },
       {0x01, 0x00, 0x00, 0x00},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadInt(), 1); }},
      {"int -2",
       [](ByteBuffer& b) { b.WriteInt(-2); },
       {0xfe, 0xff, 0xff, 0xff},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadInt(), -2); }},
      {"long",
       [](ByteBuffer& b) { b.WriteLong(std::numeric_limits<int64_t>::min()); },
       {0, 0, 0, 0, 0, 0, 0, 0x80},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadLong(), std::numeric_limits<int64_t>::min()); }},
      {"float 1.0",
       [](ByteBuffer& b) { b.WriteFloat(1.0f); },
       {0x3f, 0x80, 0x00, 0x00},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadFloat(), 1.0f); }},
      {"double -2.5",
       [](ByteBuffer& b) { b.WriteDouble(-2.5); },
       {0xc0, 0x04, 0, 0, 0, 0, 0, 0},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadDouble(), -2.5); }},
      {"string",
       [](ByteBuffer& b) { b.WriteString("h\xc3\xa9"); },
       {0x03, 0x00, 'h', 0xc3, 0xa9},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadString(), "h\xc3\xa9"); }},
      {"bytes",
       [](ByteBuffer& b) { b.WriteBytes(std::string("\0z", 2)); },
       {0x02, 0x00, 0x00, 0x00, 0x00, 'z'},
       [](ByteBuffer& b) { EXPECT_EQ(b.ReadBytes(), std::string("\0z", 2)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer w;
    c.write(w);
    ASSERT_EQ(w.ToBytes(), c.bytes);
    ByteBuffer r(w.ToBytes());
    c.readBack(r);
    // Nothing may be left over: a reader that took the value but misjudged the width of its count
    // would show here.
    EXPECT_EQ(r.Remaining(), 0u);
  }
}

TEST(ByteBuffer, RefusesReadsPastTheEndAndCountsItCannotHold) {
  struct Case {
    const char* name;
    Bytes bytes;
    std::function<void(ByteBuffer&)> read;
    const char* error;
  };
  // Counts are read lowest byte first, so 05 00 asks for 5 bytes while only 'a' is left. The
  // four-byte count is signed: ff ff ff ff is -1 and ff ff ff 7f is 2147483647.
  std::vector<Case> cases = {
      {"int from two bytes", {1, 2}, [](ByteBuffer& b) { b.ReadInt(); }, "needs 4 bytes, 2 left"},
      {"string count past the end",
       {0x05, 0x00, 'a'},
       [](ByteBuffer& b) { b.ReadString(); },
       "count of 5 with 1 bytes left"},
      {"negative bytes count",
       {0xff, 0xff, 0xff, 0xff, 'a'},
       [](ByteBuffer& b) { b.ReadBytes(); },
       "count of -1"},
      // Would be a 2 GB string if the count were trusted.
      {"huge bytes count",
       {0xff, 0xff, 0xff, 0x7f},
       [](ByteBuffer& b) { b.ReadBytes(); },
       "count of 2147483647 with 0 bytes left"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ByteBuffer b(c.bytes);
    try {
      c.read(b);
      // ADD_FAILURE records the failure without leaving the loop, so the check of the remaining
      // bytes and the later cases still run.
      ADD_FAILURE() << "no error";
    } catch (const ByteBufferError& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
    // A refused read takes nothing.
    EXPECT_EQ(b.Remaining(), c.bytes.size());
  }
}

TEST(ByteBuffer, DirectionAndCloseAreEnforced) {
  ByteBuffer writer;
  EXPECT_THROW(writer.ReadByte(), ByteBufferError);
  // Braces make a vector holding the single byte 1; being non-empty, it gives a reader, which must
  // refuse writes.
  ByteBuffer reader(Bytes{1});
  EXPECT_THROW(reader.WriteByte(1), ByteBufferError);
  // Made from no bytes it is a writer, unless asked for a reader.
  ByteBuffer empty(Bytes{});
  EXPECT_FALSE(empty.IsReader());
  EXPECT_TRUE(ByteBuffer::Reader({})->IsReader());
  // 65536 is one more than the string's two-byte count can express.
  EXPECT_THROW(writer.WriteString(std::string(65536, 'x')), ByteBufferError);
  // The second Close must be harmless; an exception from it would fail the test.
  reader.Close();
  reader.Close();
  EXPECT_THROW(reader.ReadByte(), ByteBufferError);
  EXPECT_THROW(reader.ToBytes(), ByteBufferError);
}

}  // namespace
}  // namespace vuz
