#pragma once
// Script search paths that the binding layer reads; computed once, on first use.
#include <string>

namespace vuz {

struct LuaConst {
  static const std::string& luaDir();
  // The binding layer's own script folder under the framework root; the host never reads it.
  static const std::string& bindingLuaDir();
  static const std::string& osDir();
  static const std::string& luaResDir();
  static const std::string& zbsDir();
  static constexpr bool openLuaSocket = false;
  static constexpr bool openLuaDebugger = false;
};

}  // namespace vuz
