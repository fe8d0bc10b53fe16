// Script face of ByteBuffer. Byte strings (WriteBytes, WriteBuffer, ReadBytes, ReadBuffer,
// ToBytes) are Lua strings; 64-bit values are decimal text or whole numbers. Integers out of
// their type's range and reads past the end raise a Lua error.
#include <memory>
#include <string>

#include "lua/class_builder.h"
#include "net/byte_buffer.h"

namespace {

using vuz::ByteBuffer;

}  // namespace

VUZ_LUA_BINDING(ByteBuffer) {
  lua::Class<ByteBuffer>("ByteBuffer")
      .Module("Harnwick")
      .NoEq()
      .Constructor([] { return std::make_shared<ByteBuffer>(); })
      .Constructor(
          [](const std::vector<uint8_t>& data) { return std::make_shared<ByteBuffer>(data); })
      .Params({"data"})
      .Method("Close", &ByteBuffer::Close)
      .Method("WriteByte", &ByteBuffer::WriteByte)
      .Params({"v"})
      .Method("WriteShort", &ByteBuffer::WriteShort)
      .Params({"v"})
      .Method("WriteInt", &ByteBuffer::WriteInt)
      .Params({"v"})
      .Method("WriteLong", &ByteBuffer::WriteLong)
      .Params({"v"})
      .Method("WriteFloat", &ByteBuffer::WriteFloat)
      .Params({"v"})
      .Method("WriteDouble", &ByteBuffer::WriteDouble)
      .Params({"v"})
      .Method("WriteString", [](ByteBuffer& b, const std::string& v) { b.WriteString(v); })
      .Params({"v"})
      .Method("WriteBytes",
              [](ByteBuffer& b, const std::vector<uint8_t>& v) {
                b.WriteBytes({reinterpret_cast<const char*>(v.data()), v.size()});
              })
      .Params({"v"})
      .Method("WriteBuffer",
              [](ByteBuffer& b, const std::vector<uint8_t>& v) {
                b.WriteBytes({reinterpret_cast<const char*>(v.data()), v.size()});
              })
      .Params({"v"})
      .Method("ReadByte", &ByteBuffer::ReadByte)
      .Method("ReadShort", &ByteBuffer::ReadShort)
      .Method("ReadInt", &ByteBuffer::ReadInt)
      .Method("ReadLong", &ByteBuffer::ReadLong)
      .Method("ReadFloat", &ByteBuffer::ReadFloat)
      .Method("ReadDouble", &ByteBuffer::ReadDouble)
      .Method("ReadString", &ByteBuffer::ReadString)
      .Method("ReadBytes", &ByteBuffer::ReadBytes)
      .Method("ReadBuffer", &ByteBuffer::ReadBytes)
      .Method("ToBytes", &ByteBuffer::ToBytes)
      .Method("Flush", &ByteBuffer::Flush);
}
