#include "net/socket_command.h"

#include <exception>

#include "delivery/util.h"
#include "engine/log/log.h"
#include "lua/object_box.h"
#include "net/socket_message.h"

namespace vuz {

void SocketCommand::Execute(IMessage& message) {
  const SocketMessage* m = message.Body().As<SocketMessage>();
  if (!m) return;
  try {
    Util::CallMethod("Network", "OnSocket", {m->id, lua::LuaValue::From(m->buffer)});
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
}

}  // namespace vuz
