// Script face of the button click relay.
#include "lua/class_builder.h"
#include "ui/lua_ui_event.h"

// Both methods are bound directly, with no adapter. To change the handler a script calls
// RemoveClick before AddClick, since a second AddClick is ignored while a handler is held.
VUZ_LUA_BINDING(LuaUIEvent) {
  using vuz::LuaUIEvent;
  // The spelling `onClickFuc` is the name scripts read, so it has to stay as it is.
  lua::Class<LuaUIEvent>("LuaUIEvent")
      .Doc("Relays the clicks of the Button on its object to one script handler, which it owns.")
      .Base<engine::Component>()
      .Method("AddClick", &LuaUIEvent::AddClick)
      .Params({"luafunc"})
      .Doc(
          "Makes each click call `luafunc(go)` with this object; a second handler while one is "
          "held is ignored.")
      .TypeOf("luafunc", "fun(go: GameObject)")
      .Method("RemoveClick", &LuaUIEvent::RemoveClick)
      .Doc(
          "Removes every script listener of the button (other code's too) and disposes the "
          "handler.")
      .Field("onClickFuc", &LuaUIEvent::onClickFuc)
      .Doc("The handler (nil when none).")
      .Returns("fun(go: GameObject)|nil");
}
