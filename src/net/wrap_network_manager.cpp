// Script face of the socket manager. CallMethod takes the function name and any arguments
// and answers the results as an array table (nil for none), as Util.CallMethod does.
#include <memory>

#include "lua/class_builder.h"
#include "lua/object_box.h"
#include "net/network_manager.h"
#include "scripting/script_args.h"

namespace {

using vuz::ByteBuffer;
using vuz::NetworkManager;

int CallMethod(lua_State* L) {
  NetworkManager* self = lua::CheckObject<NetworkManager>(L, 1);
  if (!self) throw lua::ConversionError("the NetworkManager is destroyed");
  std::string func = lua::Converter<std::string>::Check(L, 2);
  return vuz::PushResults(L, self->CallMethod(func, vuz::ScriptArgs(L, 3)));
}

}  // namespace

VUZ_LUA_BINDING(NetworkManager) {
  lua::Class<NetworkManager>("NetworkManager")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("OnInit", &NetworkManager::OnInit)
      .Method("Unload", &NetworkManager::Unload)
      .RawMethod("CallMethod", CallMethod, {"string", "..."}, "any[]?")
      .Params({"func"})
      .Static("AddEvent",
              [](int id, const std::shared_ptr<ByteBuffer>& data) {
                NetworkManager::AddEvent(id, data);
              })
      .Params({"id", "data"})
      .Method("SendConnect", &NetworkManager::SendConnect)
      .Method("SendMessage",
              [](NetworkManager& m, const std::shared_ptr<ByteBuffer>& buffer) {
                if (!buffer) throw lua::ConversionError("expected a ByteBuffer, got nil");
                return m.SendMessage(buffer);
              })
      .Params({"buffer"});
}
