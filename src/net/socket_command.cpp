#include "net/socket_command.h"

#include <exception>
#include <vector>

#include "delivery/util.h"
#include "engine/log/log.h"
#include "lua/object_box.h"
#include "net/socket_message.h"

namespace vuz {

void SocketCommand::Execute(IMessage& message) {
  const SocketMessage* m = message.Body().As<SocketMessage>();
  if (!m) return;
  // Moved in, not copied from an initializer list: this runs once per received message.
  std::vector<lua::LuaValue> args;
  args.reserve(2);
  args.emplace_back(m->id);
  args.push_back(lua::LuaValue::From(m->buffer));
  try {
    Util::CallMethod("Network", "OnSocket", args);
  } catch (const std::exception& e) {
    engine::Log::Error(e.what());
  }
}

}  // namespace vuz
