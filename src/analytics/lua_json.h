#pragma once
// A script value taken as JSON: nil, booleans, numbers (whole ones as integers), strings,
// JSONObject instances and tables. A table whose keys are exactly 1..n is an array; any
// other table is an object with its keys sorted (Lua's own order is undefined), numeric keys
// written as text. Functions, other userdata and tables nested too deep (cycles) are refused.
#include <nlohmann/json.hpp>

#include "lua/converter.h"

namespace vuz {

struct JsonParam {
  nlohmann::ordered_json value;
};

}  // namespace vuz

namespace lua {

template <>
struct Converter<vuz::JsonParam> {
  static bool Is(lua_State* L, int i);
  static vuz::JsonParam Check(lua_State* L, int i);
  static void Push(lua_State* L, const vuz::JsonParam& v);
};

}  // namespace lua
