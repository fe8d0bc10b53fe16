// Script face of buttons: scripts add and remove run-time click listeners.
#include "engine/ui/button.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"
#include "lua/lua_function.h"

namespace {
using engine::Button;

// Wraps a script function as a click listener and returns the id that RemoveListener takes; a
// script that drops the id can remove the listener only through RemoveAllListeners.
int AddListener(Button& b, const lua::LuaFunction& f) {
  // Refused here so that the error reaches the script that passed nil, not a later click.
  if (!f) throw lua::ConversionError("Button.AddListener: expected a function");
  // Captured by value: `f` is a reference that may end with this call, while the listener runs on
  // later clicks.
  return b.OnClick().AddListener([f] { f.Invoke(); });
}
}  // namespace

// The listener methods go through small functions because the list belongs to the object OnClick()
// returns, while Click binds straight to the button's own method.
VUZ_LUA_BINDING(Button) {
  lua::Class<Button>("Button")
      .Doc(
          "A clickable UI element: a click (press and release over it, or Click) calls its "
          "listeners. Needs a Graphic with raycastTarget on its object (or a child) to be hit by "
          "the pointer.")
      .Base<engine::Component>()
      .Field("interactable", &Button::interactable)
      .Doc("When false, clicks are ignored.")
      .Method("AddListener", AddListener)
      .Params({"onClick"})
      .Doc(
          "Adds `onClick()`, called on every click after the listeners from the scene file; "
          "returns an id for RemoveListener. nil raises an error.")
      .TypeOf("onClick", "fun()")
      .Method("RemoveListener", [](Button& b, int id) { b.OnClick().RemoveListener(id); })
      .Params({"id"})
      .Doc("Removes the listener with this id (an unknown id does nothing).")
      .Method("RemoveAllListeners", [](Button& b) { b.OnClick().RemoveAllListeners(); })
      .Doc("Removes every listener added from scripts (the scene file's stay).")
      .Method("Click", &Button::Click)
      .Doc(
          "Clicks the button as the pointer would: nothing happens when it is not interactable or "
          "not active and enabled.");
}
