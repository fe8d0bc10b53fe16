// Script face of the panel component.
#include "lua/class_builder.h"
#include "scripting/lua_behaviour.h"

// Handlers are kept per button name, so a script that wants another function on the same button
// calls RemoveClick first and AddClick after it; ClearClick frees every name at once.
VUZ_LUA_BINDING(LuaBehaviour) {
  using vuz::LuaBehaviour;
  // The order of this chain matters: .Params, .Doc and .TypeOf describe the method named just
  // before them, while the first .Doc, ahead of any method, describes the class.
  lua::Class<LuaBehaviour>("LuaBehaviour")
      .Doc(
          "The component of a script-driven panel: keeps the click handlers of its buttons by "
          "button name; when the panel is destroyed it disposes them, calls the panel module's "
          "OnDestroy, releases the panel's bundle and cleans up memory.")
      .Module("Harnwick")
      .Base<vuz::View>()
      .Method("AddClick", &LuaBehaviour::AddClick)
      .Params({"go", "luafunc"})
      .Doc(
          "Makes a click on the Button of `go` call `luafunc(go)`. A second handler for the same "
          "button name, or a `go` without a Button, raises an error.")
      .TypeOf("luafunc", "fun(go: GameObject)")
      .Method("RemoveClick", &LuaBehaviour::RemoveClick)
      .Params({"go"})
      .Doc(
          "Disposes the handler recorded under the name of `go`; the button no longer calls it. "
          "nil does nothing.")
      .Method("ClearClick", &LuaBehaviour::ClearClick)
      .Doc("Disposes every recorded handler.")
      .Method("SetUseAssetBundleName", &LuaBehaviour::SetUseAssetBundleName)
      .Params({"abName"})
      .Doc(
          "The bundle (without \".zbund\") released when the panel is destroyed; by default the "
          "panel's name lower-cased without \"panel\".");
}
