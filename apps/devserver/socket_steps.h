#pragma once
// What the socket peer does on each connection, as a list of steps read from text, one step
// per line or separated by ';' ('#' starts a comment):
//   send ID [TEXT]   queue a message: the 16-bit little-endian ID, then the text's bytes
//   sendhex HEX      queue a message whose payload is exactly these bytes (may be too short)
//   raw HEX          queue bytes as they are, without a length prefix
//   write [N]        write the first N queued bytes (all when N is left out) in one write
//   pause MS         wait
//   echo [COUNT]     send back each message received, COUNT of them or until the client closes
//   close            close cleanly
//   reset            close with a connection reset
// Frames are a 16-bit little-endian payload length, then the payload.
#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

struct SocketStep {
  enum class Kind { Queue, Write, Pause, Echo, Close, Reset };
  Kind kind;
  std::vector<uint8_t> bytes;  // Queue: the bytes to queue
  int64_t count = -1;  // Write: bytes (-1 all); Pause: milliseconds; Echo: messages (-1 all)
};

// False, with a line naming the bad step, when the text does not parse.
bool ParseSocketSteps(const std::string& text, std::vector<SocketStep>* steps, std::string* error);

}  // namespace devserver
