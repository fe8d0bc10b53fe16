// Script face of buttons: scripts add and remove run-time click listeners.
#include "engine/ui/button.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"
#include "lua/lua_function.h"

namespace {
using engine::Button;

int AddListener(Button& b, const lua::LuaFunction& f) {
  if (!f) throw lua::ConversionError("Button.AddListener: expected a function");
  return b.OnClick().AddListener([f] { f.Invoke(); });
}
}  // namespace

VUZ_LUA_BINDING(Button) {
  lua::Class<Button>("Button")
      .Base<engine::Component>()
      .Field("interactable", &Button::interactable)
      .Method("AddListener", AddListener)
      .Params({"onClick"})
      .Method("RemoveListener", [](Button& b, int id) { b.OnClick().RemoveListener(id); })
      .Params({"id"})
      .Method("RemoveAllListeners", [](Button& b) { b.OnClick().RemoveAllListeners(); })
      .Method("Click", &Button::Click);
}
