#pragma once
// A byte stream that scripts fill with a message or read a received one from: a writer when
// made empty, a reader over given bytes, never both. Integers are little-endian, floats and
// doubles big-endian, texts carry a 16-bit byte count and byte strings a 32-bit one.
// Misuse (reading past the end, a bad count, the wrong direction, a closed buffer) throws
// ByteBufferError before anything is allocated from the untrusted count.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vuz {

class ByteBufferError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ByteBuffer {
 public:
  // A writer.
  ByteBuffer() = default;
  // A reader over `data`; no bytes make a writer.
  explicit ByteBuffer(std::vector<uint8_t> data);
  // A reader over `data`, even when it is empty (the socket's event buffers).
  static std::shared_ptr<ByteBuffer> Reader(std::vector<uint8_t> data);

  bool IsReader() const { return mode_ == Mode::Reader; }
  bool IsClosed() const { return mode_ == Mode::Closed; }
  // Bytes a reader has not read yet.
  size_t Remaining() const { return IsReader() ? stream.size() - readPos_ : 0; }

  void WriteByte(uint8_t v);
  void WriteShort(uint16_t v);
  void WriteInt(int32_t v);
  void WriteLong(int64_t v);
  void WriteFloat(float v);
  void WriteDouble(double v);
  // At most 65,535 bytes.
  void WriteString(std::string_view v);
  // At most INT32_MAX bytes.
  void WriteBytes(std::string_view v);

  uint8_t ReadByte();
  uint16_t ReadShort();
  int32_t ReadInt();
  int64_t ReadLong();
  float ReadFloat();
  double ReadDouble();
  std::string ReadString();
  std::string ReadBytes();

  // Every byte of the stream (for a reader too, the bytes already read included).
  std::vector<uint8_t> ToBytes() const;
  // Writes go straight to the stream, so there is nothing to flush; a closed buffer throws.
  void Flush() const;
  // Drops the bytes; any later use but Close throws.
  void Close();

 private:
  enum class Mode { Writer, Reader, Closed };

  void Writable(const char* what) const;
  // Checks that `n` more bytes can be read and returns where they start.
  const uint8_t* Take(size_t n, const char* what);
  void PutLittle(uint64_t v, int bytes);
  void PutBig(uint64_t v, int bytes);
  uint64_t GetLittle(int bytes, const char* what);
  uint64_t GetBig(int bytes, const char* what);
  // A 16- or 32-bit count, then that many bytes.
  std::string ReadCounted(int countBytes, const char* what);

  std::vector<uint8_t> stream;
  size_t readPos_ = 0;
  Mode mode_ = Mode::Writer;
};

}  // namespace vuz
