#pragma once
// One socket event on its way from an io thread to the scripts: the message id, its buffer
// and the connection that made it (0 for events that scripts queue themselves).
#include <cstdint>
#include <memory>

#include "net/byte_buffer.h"

namespace vuz {

struct NetEvent {
  int id = 0;
  std::shared_ptr<ByteBuffer> data;
  uint64_t source = 0;
};

}  // namespace vuz
