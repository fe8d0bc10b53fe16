// Script face of the lifecycle relay.
#include "lua/class_builder.h"
#include "scripting/lua_mono_component.h"

VUZ_LUA_BINDING(LuaMonoComponent) {
  using vuz::LuaMonoComponent;
  // Without a .Module the class keeps its bare name, the one LuaHelper.GetType is given. A
  // callback set after Awake has run does not hear that event, since events without a callback are
  // dropped.
  lua::Class<LuaMonoComponent>("LuaMonoComponent")
      .Doc("Relays its own lifecycle to one script function.")
      .Base<engine::Component>()
      .Method("SetLuaCallback", &LuaMonoComponent::SetLuaCallback)
      .Params({"luaCall"})
      .Doc(
          "Sets `luaCall(event)`, called with \"Awake\", \"Start\", \"Update\", \"FixedUpdate\" "
          "(the last two not while an advert plays) and \"OnDestroy\"; replaces the previous one.")
      .TypeOf("luaCall", "fun(event: string)");
}
