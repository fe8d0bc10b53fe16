// ByteBuffer as the scripts see it: byte strings, 64-bit text, and errors that name the
// member. Also the LuaSocket core, which scripts reach with require.
#include <gtest/gtest.h>

#include <string>

#include "scripting/lua_host_fixture.h"

namespace vuz {
namespace {

// Runs each chunk in a started manager, made anew for every test. Here ErrorOf gives an empty
// string when nothing was raised, so a search for an expected message then fails.
class ByteBufferScriptTest : public scripttest::LuaHostTest {
 protected:
  void SetUp() override { mgr = StartedManager(); }
  // The Lua error of `chunk`, or "" when it ran.
  std::string ErrorOf(const std::string& chunk) {
    try {
      Run(mgr, chunk);
    } catch (const lua::LuaError& e) {
      return e.Message();
    }
    return "";
  }
  LuaManager* mgr = nullptr;
};

TEST_F(ByteBufferScriptTest, RoundTripsByteStringsAndLongsAsText) {
  // The reads must follow the order of the writes. ReadBytes takes what WriteBuffer wrote and
  // ReadBuffer what WriteBytes wrote, so the two pairs share one format. Longs come back as text
  // because a Lua number is a double and cannot hold 9223372036854775807 exactly.
  auto r = Run(mgr,
               "local B = Harnwick.ByteBuffer\n"
               "local w = B.New()\n"
               "w:WriteBuffer('a\\0b'); w:WriteBytes(''); w:WriteLong('9223372036854775807')\n"
               "w:WriteLong(-5); w:WriteDouble(0.1); w:Flush()\n"
               "local r = B.New(w:ToBytes())\n"
               "return r:ReadBytes(), r:ReadBuffer(), r:ReadLong(), r:ReadLong(), r:ReadDouble()");
  ASSERT_TRUE(r);
  // The length is given because a plain literal would end at the zero byte and compare only "a".
  EXPECT_EQ((*r)[0].String(), std::string("a\0b", 3));
  EXPECT_EQ((*r)[1].String(), "");
  EXPECT_EQ((*r)[2].String(), "9223372036854775807");
  EXPECT_EQ((*r)[3].String(), "-5");
  EXPECT_EQ((*r)[4].Number(), 0.1);
}

TEST_F(ByteBufferScriptTest, MisuseRaisesAnErrorNamingTheMember) {
  struct Case {
    const char* chunk;
    const char* error;
  };
  // A buffer made without bytes is for writing, one made from a string for reading. The bytes 5,
  // 0, 97 begin with a two-byte count, low byte first: 5 are announced and 1 is left. 65536 is one
  // more than two bytes can hold, which is the limit for WriteShort and for the length in
  // WriteString.
  for (Case c : {
           Case{"Harnwick.ByteBuffer.New():ReadInt()",
                "ByteBuffer.ReadInt: ReadInt on a buffer made for writing"},
           Case{"Harnwick.ByteBuffer.New(string.char(5, 0, 97)):ReadString()",
                "ByteBuffer.ReadString: ReadString read a count of 5 with 1 bytes left"},
           Case{"Harnwick.ByteBuffer.New(string.char(1)):ReadShort()",
                "ByteBuffer.ReadShort: ReadShort needs 2 bytes, 1 left"},
           Case{"Harnwick.ByteBuffer.New():WriteShort(65536)",
                "ByteBuffer.WriteShort: bad argument #1"},
           Case{"Harnwick.ByteBuffer.New():WriteByte(-1)", "ByteBuffer.WriteByte: bad argument #1"},
           Case{"Harnwick.ByteBuffer.New():WriteString(string.rep('x', 65536))",
                "ByteBuffer.WriteString: WriteString takes at most 65535 bytes"},
           Case{"local b = Harnwick.ByteBuffer.New(); b:Close(); b:WriteInt(1)",
                "ByteBuffer.WriteInt: WriteInt on a closed buffer"},
       }) {
    // On a failure the chunk runs a second time for the message; each chunk makes its own buffer,
    // so it gives the same error again.
    EXPECT_NE(ErrorOf(c.chunk).find(c.error), std::string::npos)
        << c.chunk << "\n  gave: " << ErrorOf(c.chunk);
  }
}

TEST_F(ByteBufferScriptTest, RequireFindsTheSocketCore) {
  // The second require must return the very same table, so the module is opened once and then
  // kept.
  auto r = Run(mgr,
               "local core = require 'socket.core'\n"
               "return type(core.tcp), require('socket.core') == core, type(core.gettime())");
  ASSERT_TRUE(r);
  EXPECT_EQ((*r)[0].String(), "function");
  EXPECT_TRUE((*r)[1].Bool());
  EXPECT_EQ((*r)[2].String(), "number");
}

}  // namespace
}  // namespace vuz
