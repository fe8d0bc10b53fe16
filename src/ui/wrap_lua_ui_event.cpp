// Script face of the button click relay.
#include "lua/class_builder.h"
#include "ui/lua_ui_event.h"

VUZ_LUA_BINDING(LuaUIEvent) {
  using vuz::LuaUIEvent;
  lua::Class<LuaUIEvent>("LuaUIEvent")
      .Base<engine::Component>()
      .Method("AddClick", &LuaUIEvent::AddClick)
      .Params({"luafunc"})
      .Method("RemoveClick", &LuaUIEvent::RemoveClick)
      .Field("onClickFuc", &LuaUIEvent::onClickFuc);
}
