// Script face of the lifecycle relay.
#include "lua/class_builder.h"
#include "scripting/lua_mono_component.h"

VUZ_LUA_BINDING(LuaMonoComponent) {
  using vuz::LuaMonoComponent;
  lua::Class<LuaMonoComponent>("LuaMonoComponent")
      .Base<engine::Component>()
      .Method("SetLuaCallback", &LuaMonoComponent::SetLuaCallback)
      .Params({"luaCall"});
}
