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
      .Doc(
          "The socket manager: one connection to AppConst.SocketAddress:SocketPort; each received "
          "message reaches the script function Network.OnSocket(eventId, buffer) on the main "
          "thread, once a frame.")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("OnInit", &NetworkManager::OnInit)
      .Doc("Calls the script function Network.Start.")
      .Method("Unload", &NetworkManager::Unload)
      .Doc("Calls the script function Network.Unload.")
      .RawMethod("CallMethod", CallMethod, {"string", "..."}, "any[]?")
      .Params({"func"})
      .Doc(
          "Calls the script function Network.`func` with the further arguments and returns its "
          "results as an array.")
      .Static("AddEvent",
              [](int id, const std::shared_ptr<ByteBuffer>& data) {
                NetworkManager::AddEvent(id, data);
              })
      .Params({"id", "data"})
      .Doc("Queues event `id` with `data` for the next delivery to Network.OnSocket; any thread.")
      .Method("SendConnect", &NetworkManager::SendConnect)
      .Doc(
          "Connects to AppConst.SocketAddress and SocketPort, closing the previous connection "
          "first (its undelivered events are dropped).")
      .Method("SendMessage",
              [](NetworkManager& m, const std::shared_ptr<ByteBuffer>& buffer) {
                if (!buffer) throw lua::ConversionError("expected a ByteBuffer, got nil");
                return m.SendMessage(buffer);
              })
      .Params({"buffer"})
      .Doc(
          "Sends the buffer's bytes as one message, then closes the buffer (also when it is not "
          "sent). A payload holds 2 to 65,535 bytes; nil raises an error.");
}
