#pragma once
// The body of a "DispatchMessage": a message id and its buffer.
#include <memory>
#include <string>

#include "app/message_body.h"
#include "net/byte_buffer.h"

namespace vuz {

struct SocketMessage {
  int id = 0;
  std::shared_ptr<ByteBuffer> buffer;

  static MessageBody Body(int id, std::shared_ptr<ByteBuffer> buffer) {
    return MessageBody::Of<SocketMessage>(
        SocketMessage{id, std::move(buffer)},
        [](const SocketMessage& m) { return "SocketMessage " + std::to_string(m.id); });
  }
};

}  // namespace vuz
