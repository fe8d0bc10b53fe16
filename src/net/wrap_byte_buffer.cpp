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
      .Method("Close", &ByteBuffer::Close)
      .Method("WriteByte", &ByteBuffer::WriteByte)
      .Method("WriteShort", &ByteBuffer::WriteShort)
      .Method("WriteInt", &ByteBuffer::WriteInt)
      .Method("WriteLong", &ByteBuffer::WriteLong)
      .Method("WriteFloat", &ByteBuffer::WriteFloat)
      .Method("WriteDouble", &ByteBuffer::WriteDouble)
      .Method("WriteString", [](ByteBuffer& b, const std::string& v) { b.WriteString(v); })
      .Method("WriteBytes",
              [](ByteBuffer& b, const std::vector<uint8_t>& v) {
                b.WriteBytes({reinterpret_cast<const char*>(v.data()), v.size()});
              })
      .Method("WriteBuffer",
              [](ByteBuffer& b, const std::vector<uint8_t>& v) {
                b.WriteBytes({reinterpret_cast<const char*>(v.data()), v.size()});
              })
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
