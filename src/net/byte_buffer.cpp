/*
 * Keeps one byte vector for both directions, with a mode that decides which calls are allowed.
 * Writes pass Writable and then append to the end; reads go through Take, which checks the bounds
 * and advances the read position. Values carry no type tags, so a reader must ask for them in the
 * order and widths they were written.
 */
#include "net/byte_buffer.h"

#include <bit>
#include <limits>

namespace vuz {

// Empty data leaves the default Writer mode, so a received message that may be empty has to go
// through Reader().
ByteBuffer::ByteBuffer(std::vector<uint8_t> data) : stream(std::move(data)) {
  if (!stream.empty()) mode_ = Mode::Reader;
}

std::shared_ptr<ByteBuffer> ByteBuffer::Reader(std::vector<uint8_t> data) {
  auto b = std::make_shared<ByteBuffer>(std::move(data));
  b->mode_ = Mode::Reader;
  return b;
}

void ByteBuffer::Writable(const char* what) const {
  if (mode_ == Mode::Closed) throw ByteBufferError(std::string(what) + " on a closed buffer");
  if (mode_ == Mode::Reader)
    throw ByteBufferError(std::string(what) + " on a buffer made for reading");
}

// The read position never exceeds the stream size, so the subtraction cannot wrap, and comparing
// `n` with the rest avoids an overflowing sum. The position moves only after the checks, so a
// refused read consumes nothing. The returned pointer is into the stream and dies with Close.
const uint8_t* ByteBuffer::Take(size_t n, const char* what) {
  if (mode_ == Mode::Closed) throw ByteBufferError(std::string(what) + " on a closed buffer");
  if (mode_ == Mode::Writer)
    throw ByteBufferError(std::string(what) + " on a buffer made for writing");
  size_t left = stream.size() - readPos_;
  if (n > left)
    throw ByteBufferError(std::string(what) + " needs " + std::to_string(n) + " bytes, " +
                          std::to_string(left) + " left");
  const uint8_t* at = stream.data() + readPos_;
  readPos_ += n;
  return at;
}

// Low byte first: 0x0102 in 2 bytes is appended as 02 01, where PutBig appends 01 02.
void ByteBuffer::PutLittle(uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) stream.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteBuffer::PutBig(uint64_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) stream.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint64_t ByteBuffer::GetLittle(int bytes, const char* what) {
  const uint8_t* p = Take(bytes, what);
  uint64_t v = 0;
  // Widened before the shift, because a byte promoted to int could not be shifted by 32 or more.
  for (int i = 0; i < bytes; ++i) v |= uint64_t{p[i]} << (8 * i);
  return v;
}

uint64_t ByteBuffer::GetBig(int bytes, const char* what) {
  const uint8_t* p = Take(bytes, what);
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

void ByteBuffer::WriteByte(uint8_t v) {
  Writable("WriteByte");
  stream.push_back(v);
}

void ByteBuffer::WriteShort(uint16_t v) {
  Writable("WriteShort");
  PutLittle(v, 2);
}

void ByteBuffer::WriteInt(int32_t v) {
  Writable("WriteInt");
  PutLittle(static_cast<uint32_t>(v), 4);
}

void ByteBuffer::WriteLong(int64_t v) {
  Writable("WriteLong");
  PutLittle(static_cast<uint64_t>(v), 8);
}

void ByteBuffer::WriteFloat(float v) {
  Writable("WriteFloat");
  // Sends the bit pattern, not a converted number: 1.0f is 0x3F800000 and goes out as 3F 80 00 00.
  PutBig(std::bit_cast<uint32_t>(v), 4);
}

void ByteBuffer::WriteDouble(double v) {
  Writable("WriteDouble");
  PutBig(std::bit_cast<uint64_t>(v), 8);
}

void ByteBuffer::WriteString(std::string_view v) {
  Writable("WriteString");
  // Checked before anything is appended, so a refused string leaves the stream unchanged. A size
  // of 65536 would otherwise be stored as a count of 0.
  if (v.size() > std::numeric_limits<uint16_t>::max())
    throw ByteBufferError("WriteString takes at most 65535 bytes, got " + std::to_string(v.size()));
  PutLittle(v.size(), 2);
  stream.insert(stream.end(), v.begin(), v.end());
}

void ByteBuffer::WriteBytes(std::string_view v) {
  Writable("WriteBytes");
  // The limit is that of a signed count, because ReadCounted takes a 32-bit count with its top bit
  // set as negative.
  if (v.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    throw ByteBufferError("WriteBytes takes at most 2147483647 bytes");
  PutLittle(v.size(), 4);
  stream.insert(stream.end(), v.begin(), v.end());
}

uint8_t ByteBuffer::ReadByte() {
  return *Take(1, "ReadByte");
}

uint16_t ByteBuffer::ReadShort() {
  return static_cast<uint16_t>(GetLittle(2, "ReadShort"));
}

int32_t ByteBuffer::ReadInt() {
  return static_cast<int32_t>(static_cast<uint32_t>(GetLittle(4, "ReadInt")));
}

int64_t ByteBuffer::ReadLong() {
  return static_cast<int64_t>(GetLittle(8, "ReadLong"));
}

float ByteBuffer::ReadFloat() {
  return std::bit_cast<float>(static_cast<uint32_t>(GetBig(4, "ReadFloat")));
}

double ByteBuffer::ReadDouble() {
  return std::bit_cast<double>(GetBig(8, "ReadDouble"));
}

// The count comes from the bytes themselves: it is checked against what is left before any
// string of that size is made, and a refused read leaves the position where it was.
std::string ByteBuffer::ReadCounted(int countBytes, const char* what) {
  // Saved before the count is read, since a bad count must give back the count's own bytes too.
  size_t at = readPos_;
  uint64_t raw = GetLittle(countBytes, what);
  // A 2-byte FF FF is 65535, but a 4-byte FF FF FF FF becomes -1 and is refused below.
  int64_t count = countBytes == 2 ? static_cast<int64_t>(raw)
                                  : static_cast<int32_t>(static_cast<uint32_t>(raw));
  size_t left = Remaining();
  // For 05 00 61 62 the count is 5 with 2 bytes left, so the position returns to the count and the
  // read throws.
  if (count < 0 || static_cast<uint64_t>(count) > left) {
    readPos_ = at;
    throw ByteBufferError(std::string(what) + " read a count of " + std::to_string(count) +
                          " with " + std::to_string(left) + " bytes left");
  }
  const uint8_t* p = Take(static_cast<size_t>(count), what);
  return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(count));
}

std::string ByteBuffer::ReadString() {
  return ReadCounted(2, "ReadString");
}

std::string ByteBuffer::ReadBytes() {
  return ReadCounted(4, "ReadBytes");
}

std::vector<uint8_t> ByteBuffer::ToBytes() const {
  if (mode_ == Mode::Closed) throw ByteBufferError("ToBytes on a closed buffer");
  return stream;
}

void ByteBuffer::Flush() const {
  if (mode_ == Mode::Closed) throw ByteBufferError("Flush on a closed buffer");
}

void ByteBuffer::Close() {
  mode_ = Mode::Closed;
  // Swapping with an empty vector releases the memory, which clear() would keep as capacity.
  std::vector<uint8_t>().swap(stream);
  readPos_ = 0;
}

}  // namespace vuz
