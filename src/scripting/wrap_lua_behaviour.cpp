// Script face of the panel component.
#include "lua/class_builder.h"
#include "scripting/lua_behaviour.h"

VUZ_LUA_BINDING(LuaBehaviour) {
  using vuz::LuaBehaviour;
  lua::Class<LuaBehaviour>("LuaBehaviour")
      .Module("Harnwick")
      .Base<vuz::View>()
      .Method("AddClick", &LuaBehaviour::AddClick)
      .Params({"go", "luafunc"})
      .Method("RemoveClick", &LuaBehaviour::RemoveClick)
      .Params({"go"})
      .Method("ClearClick", &LuaBehaviour::ClearClick)
      .Method("SetUseAssetBundleName", &LuaBehaviour::SetUseAssetBundleName)
      .Params({"abName"});
}
