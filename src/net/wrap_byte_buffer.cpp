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
      .Doc(
          "A message's bytes: a writer when made empty, a reader over given bytes, never both. "
          "Integers are little-endian, floats and doubles big-endian, texts carry a 16-bit byte "
          "count and byte strings a 32-bit one. Misuse (reading past the end, the wrong "
          "direction, a closed buffer) raises an error.")
      .Module("Harnwick")
      .NoEq()
      .Constructor([] { return std::make_shared<ByteBuffer>(); })
      .Doc("An empty writer.")
      .Constructor(
          [](const std::vector<uint8_t>& data) { return std::make_shared<ByteBuffer>(data); })
      .Params({"data"})
      .Doc("A reader over the bytes of `data` (an empty string makes a writer).")
      .Method("Close", &ByteBuffer::Close)
      .Doc("Drops the bytes; any later use but Close raises an error.")
      .Method("WriteByte", &ByteBuffer::WriteByte)
      .Params({"v"})
      .Doc("Writes one byte (0 to 255).")
      .Method("WriteShort", &ByteBuffer::WriteShort)
      .Params({"v"})
      .Doc("Writes a 16-bit integer.")
      .Method("WriteInt", &ByteBuffer::WriteInt)
      .Params({"v"})
      .Doc("Writes a 32-bit integer.")
      .Method("WriteLong", &ByteBuffer::WriteLong)
      .Params({"v"})
      .Doc("Writes a 64-bit integer (a whole number or decimal text).")
      .Method("WriteFloat", &ByteBuffer::WriteFloat)
      .Params({"v"})
      .Doc("Writes a 32-bit float.")
      .Method("WriteDouble", &ByteBuffer::WriteDouble)
      .Params({"v"})
      .Doc("Writes a 64-bit float.")
      .Method("WriteString", [](ByteBuffer& b, const std::string& v) { b.WriteString(v); })
      .Params({"v"})
      .Doc("Writes a 16-bit byte count and the text's UTF-8 bytes (at most 65,535).")
      .Method("WriteBytes",
              [](ByteBuffer& b, const std::vector<uint8_t>& v) {
                b.WriteBytes({reinterpret_cast<const char*>(v.data()), v.size()});
              })
      .Params({"v"})
      .Doc("Writes a 32-bit count and the bytes.")
      .Method("WriteBuffer",
              [](ByteBuffer& b, const std::vector<uint8_t>& v) {
                b.WriteBytes({reinterpret_cast<const char*>(v.data()), v.size()});
              })
      .Params({"v"})
      .Doc("The same as WriteBytes.")
      .Method("ReadByte", &ByteBuffer::ReadByte)
      .Doc("Reads one byte.")
      .Method("ReadShort", &ByteBuffer::ReadShort)
      .Doc("Reads a 16-bit integer.")
      .Method("ReadInt", &ByteBuffer::ReadInt)
      .Doc("Reads a 32-bit integer.")
      .Method("ReadLong", &ByteBuffer::ReadLong)
      .Doc("Reads a 64-bit integer, given as decimal text.")
      .Method("ReadFloat", &ByteBuffer::ReadFloat)
      .Doc("Reads a 32-bit float.")
      .Method("ReadDouble", &ByteBuffer::ReadDouble)
      .Doc("Reads a 64-bit float.")
      .Method("ReadString", &ByteBuffer::ReadString)
      .Doc("Reads a text written by WriteString.")
      .Method("ReadBytes", &ByteBuffer::ReadBytes)
      .Doc("Reads a byte string written by WriteBytes.")
      .Method("ReadBuffer", &ByteBuffer::ReadBytes)
      .Doc("The same as ReadBytes.")
      .Method("ToBytes", &ByteBuffer::ToBytes)
      .Doc("Every byte of the stream as a string (for a reader, the bytes already read too).")
      .Method("Flush", &ByteBuffer::Flush)
      .Doc("Does nothing (writes go straight to the stream); raises an error on a closed buffer.");
}
