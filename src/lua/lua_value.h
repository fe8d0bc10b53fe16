#pragma once
// One value passed to or returned from a script function: nil, a boolean, a number, a
// string, a host value (pushed through its converter), or any other Lua value held by
// reference (tables, functions, userdata).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <lua.hpp>

#include "lua/converter.h"
#include "lua/lua_ref.h"
#include "lua/small_vector.h"

namespace lua {

class LuaValue {
 public:
  using Pusher = std::function<void(lua_State*)>;

  LuaValue() = default;
  LuaValue(std::nullptr_t) {}
  LuaValue(bool v) : v_(v) {}
  LuaValue(int v) : v_(static_cast<double>(v)) {}
  LuaValue(double v) : v_(v) {}
  LuaValue(float v) : v_(static_cast<double>(v)) {}
  // 64-bit game numbers travel as decimal text.
  LuaValue(int64_t v) : v_(std::to_string(v)) {}
  LuaValue(std::string v) : v_(std::move(v)) {}
  LuaValue(const char* v) : v_(std::string(v)) {}
  LuaValue(LuaRef v) : v_(std::move(v)) {}
  // Any host value with a converter (engine objects, records, vectors, arrays).
  template <class T>
  static LuaValue From(T value) {
    LuaValue out;
    out.v_ = Pusher([v = std::move(value)](lua_State* L) { Converter<ParamType<T>>::Push(L, v); });
    return out;
  }
  // Numbers, strings, booleans and nil are copied; anything else is referenced.
  static LuaValue FromStack(lua_State* L, int index);

  void Push(lua_State* L) const;
  // Whether pushing makes a Lua object (which may run a finalizer): strings, host values.
  bool PushAllocates() const {
    return std::holds_alternative<std::string>(v_) || std::holds_alternative<Pusher>(v_);
  }

  bool IsNil() const;
  bool IsBool() const { return std::holds_alternative<bool>(v_); }
  bool IsNumber() const { return std::holds_alternative<double>(v_); }
  bool IsString() const { return std::holds_alternative<std::string>(v_); }
  // Lua type of the value (LUA_TNIL, LUA_TTABLE, ...).
  int Type() const;

  bool Bool() const { return IsBool() ? std::get<bool>(v_) : !IsNil(); }
  double Number(double fallback = 0) const { return IsNumber() ? std::get<double>(v_) : fallback; }
  // The string, or a number's text form; empty otherwise.
  std::string String() const;
  // An integral number or decimal text; nothing otherwise.
  std::optional<int64_t> Int64() const;
  const LuaRef* Ref() const { return std::get_if<LuaRef>(&v_); }

 private:
  std::variant<std::monostate, bool, double, std::string, LuaRef, Pusher> v_;
};

template <class Values>
bool AnyPushAllocates(const Values& values) {
  for (const LuaValue& v : values)
    if (v.PushAllocates()) return true;
  return false;
}

// A call's results: up to three values are kept without a heap array.
using ResultList = SmallVector<LuaValue, 3>;
using LuaResults = std::optional<ResultList>;

// The `count` values from index `first` on, copied as FromStack does (none when count is 0),
// then the stack cut to `top`. One return object, built in place for the caller.
LuaResults TakeResults(lua_State* L, int first, int count, int top);

template <>
struct Converter<LuaValue> {
  static void Push(lua_State* L, const LuaValue& v) { v.Push(L); }
  static bool Is(lua_State*, int) { return true; }
  static LuaValue Check(lua_State* L, int i) { return LuaValue::FromStack(L, i); }
};

template <>
struct Converter<LuaRef> {
  static void Push(lua_State* L, const LuaRef& v) { v.Push(L); }
  static bool Is(lua_State*, int) { return true; }
  static LuaRef Check(lua_State* L, int i) { return LuaRef(L, i); }
};

}  // namespace lua
