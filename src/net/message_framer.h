#pragma once
// Cuts messages out of a TCP byte stream that arrives in pieces of any size. A message is a
// 16-bit little-endian payload length, then the payload, which starts with a 16-bit message
// id. Bytes that do not yet make a whole message wait for the next piece.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vuz {

class MessageFramer {
 public:
  // The payload must hold at least the message id; the length field allows no more.
  static constexpr size_t kMinPayload = 2;
  static constexpr size_t kMaxPayload = 65535;
  static constexpr size_t kPrefix = 2;

  // Called once per whole payload, in stream order. The bytes are valid only during the call.
  using PayloadSink = std::function<void(const uint8_t* payload, size_t size)>;

  // Takes `n` more bytes of the stream. False, with the reason, when a frame announces a
  // payload too short for its id: the stream cannot be trusted past it, and the unread bytes
  // are dropped.
  bool Feed(const uint8_t* data, size_t n, const PayloadSink& sink, std::string* reason);
  // Bytes kept for the next piece.
  size_t Buffered() const { return memStream.size(); }
  void Clear() { memStream.clear(); }

  // Appends the frame of one payload (length prefix and bytes) to `out`; false for a payload
  // shorter than the id or longer than the length field holds.
  static bool Frame(const uint8_t* payload, size_t size, std::vector<uint8_t>* out);

 private:
  static size_t LengthAt(const uint8_t* p) { return p[0] | (size_t{p[1]} << 8); }
  bool ShortPayload(size_t length, std::string* reason);

  // The unread remainder of the stream: never a whole message between calls.
  std::vector<uint8_t> memStream;
};

}  // namespace vuz
