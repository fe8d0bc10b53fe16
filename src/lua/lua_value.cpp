/*
 * Moves values between the Lua stack and the host's variant. One switch on the Lua type picks the
 * constructor argument for both a single value and a call's result list, so the two copy alike.
 * Pushing goes the other way, and the remaining methods read the held value without touching the
 * stack.
 */
#include "lua/lua_value.h"

#include <cmath>

namespace lua {

namespace {
// The value at `index` as the argument of a LuaValue constructor, handed to `make`.
template <class Make>
decltype(auto) FromStackWith(lua_State* L, int i, Make&& make) {
  switch (lua_type(L, i)) {
    case LUA_TNONE:
    case LUA_TNIL:
      return make(nullptr);
    case LUA_TBOOLEAN:
      return make(lua_toboolean(L, i) != 0);
    case LUA_TNUMBER:
      return make(static_cast<double>(lua_tonumber(L, i)));
    // The length is taken along, so text with zero bytes inside crosses whole.
    case LUA_TSTRING: {
      size_t n = 0;
      const char* s = lua_tolstring(L, i, &n);
      return make(std::string(s, n));
    }
    default:
      return make(LuaRef(L, i));
  }
}
}  // namespace

LuaValue LuaValue::FromStack(lua_State* L, int i) {
  return FromStackWith(L, i, [](auto&& v) { return LuaValue(std::forward<decltype(v)>(v)); });
}

// Built in place: no LuaValue is moved, and no empty optional is zeroed first.
LuaResults TakeResults(lua_State* L, int first, int count, int top) {
  LuaResults out(std::in_place);
  if (count > 0) {
    ResultList& values = *out;
    values.reserve(count);
    for (int i = first; i < first + count; ++i)
      FromStackWith(L, i, [&](auto&& v) -> LuaValue& {
        return values.emplace_back(std::forward<decltype(v)>(v));
      });
  } else {
    out.reset();
  }
  // Cut only after the copying: until then the slots keep the strings and objects from being
  // collected.
  lua_settop(L, top);
  return out;
}

void LuaValue::Push(lua_State* L) const {
  // Numbers first, without the visit's jump table: most arguments the host passes are.
  if (const double* d = std::get_if<double>(&v_)) [[likely]] {
    lua_pushnumber(L, *d);
    return;
  }
  std::visit(
      [L](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          lua_pushnil(L);
        } else if constexpr (std::is_same_v<V, bool>) {
          lua_pushboolean(L, v);
        } else if constexpr (std::is_same_v<V, double>) {
          lua_pushnumber(L, v);
        } else if constexpr (std::is_same_v<V, std::string>) {
          lua_pushlstring(L, v.data(), v.size());
        } else if constexpr (std::is_same_v<V, LuaRef>) {
          v.Push(L);
        } else {
          // A host value is stored as a function that does its own pushing.
          v(L);
        }
      },
      v_);
}

bool LuaValue::IsNil() const {
  if (std::holds_alternative<std::monostate>(v_)) return true;
  // A reference that is no longer valid counts as nil, so Type and Bool treat it as nil too.
  if (auto* r = Ref()) return !r->Valid();
  return false;
}

int LuaValue::Type() const {
  if (IsNil()) return LUA_TNIL;
  if (IsBool()) return LUA_TBOOLEAN;
  if (IsNumber()) return LUA_TNUMBER;
  if (IsString()) return LUA_TSTRING;
  if (auto* r = Ref()) return r->Type();
  // Only a pusher is left here, and it is not run to learn what it makes.
  return LUA_TUSERDATA;
}

std::string LuaValue::String() const {
  if (IsString()) return std::get<std::string>(v_);
  if (IsNumber()) {
    double d = std::get<double>(v_);
    // 3.0 gives "3" and 2.5 gives "2.500000"; the bound keeps the cast in range and sends infinity
    // to the line below.
    if (d == std::trunc(d) && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
    return std::to_string(d);
  }
  return {};
}

std::optional<int64_t> LuaValue::Int64() const {
  if (IsNumber()) {
    double d = std::get<double>(v_);
    // The upper bound is exclusive because 2^63 is a double but overflows int64_t. NaN fails the
    // first test, infinity the range.
    if (d != std::trunc(d) || !(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
      return std::nullopt;
    return static_cast<int64_t>(d);
  }
  if (IsString()) return ParseInt64(std::get<std::string>(v_));
  return std::nullopt;
}

}  // namespace lua
