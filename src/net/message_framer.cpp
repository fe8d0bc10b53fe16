/*
 * Feed first completes a message left over in memStream, then hands out whole messages directly
 * from the new piece, and stores the tail for the next call. Frame builds the same layout for
 * sending.
 */
#include "net/message_framer.h"

#include <algorithm>

namespace vuz {

// Returns false so that Feed can pass it straight on; payloads already given to the sink stay
// delivered.
bool MessageFramer::ShortPayload(size_t length, std::string* reason) {
  memStream.clear();
  if (reason)
    *reason = "a message of " + std::to_string(length) + " bytes has no 2-byte message id";
  return false;
}

bool MessageFramer::Feed(const uint8_t* data, size_t n, const PayloadSink& sink,
                         std::string* reason) {
  size_t pos = 0;
  // First finish the message begun in an earlier piece, taking only the bytes it lacks.
  if (!memStream.empty()) {
    // Even the prefix can be split: with 05 held and 00 arriving, the length is known only now.
    if (memStream.size() < kPrefix) {
      size_t take = std::min(kPrefix - memStream.size(), n);
      memStream.insert(memStream.end(), data, data + take);
      pos += take;
      if (memStream.size() < kPrefix) return true;
    }
    size_t length = LengthAt(memStream.data());
    if (length < kMinPayload) return ShortPayload(length, reason);
    // With length 5 and 4 bytes held, 2 + 5 - 4 = 3 are missing; anything beyond them belongs to
    // the next message.
    size_t take = std::min(kPrefix + length - memStream.size(), n - pos);
    memStream.insert(memStream.end(), data + pos, data + pos + take);
    pos += take;
    if (memStream.size() < kPrefix + length) return true;
    // The pointer is into memStream, so the clear has to come after the sink returns.
    sink(memStream.data() + kPrefix, length);
    memStream.clear();
  }
  // Whole messages straight from the piece, without copying them.
  while (n - pos >= kPrefix) {
    size_t length = LengthAt(data + pos);
    if (length < kMinPayload) return ShortPayload(length, reason);
    if (n - pos - kPrefix < length) break;
    sink(data + pos + kPrefix, length);
    pos += kPrefix + length;
  }
  memStream.insert(memStream.end(), data + pos, data + n);
  return true;
}

bool MessageFramer::Frame(const uint8_t* payload, size_t size, std::vector<uint8_t>* out) {
  if (size < kMinPayload || size > kMaxPayload) return false;
  out->reserve(out->size() + kPrefix + size);
  // Low byte first, as LengthAt reads it: 300 becomes 2C 01.
  out->push_back(static_cast<uint8_t>(size));
  out->push_back(static_cast<uint8_t>(size >> 8));
  out->insert(out->end(), payload, payload + size);
  return true;
}

}  // namespace vuz
