#pragma once
// Relays the clicks of the button on its scene object to one script handle, which it owns:
// it disposes the handle when it lets it go.
#include "engine/core/component.h"
#include "lua/lua_function.h"

namespace vuz {

class LuaUIEvent : public engine::Component {
 public:
  // A second handle while one is held is ignored (and not disposed).
  void AddClick(const lua::LuaFunction& luafunc);
  // Removes every run-time listener of the button, other code's too; disposes the handle.
  void RemoveClick();
  void OnDestroy() override;

  lua::LuaFunction onClickFuc;
};

}  // namespace vuz
