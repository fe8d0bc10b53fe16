#pragma once
// A host-held handle to a Lua function. Copies share one handle: disposing it (or closing
// the state) makes every copy absent, and an absent handle is never called.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include <lua.hpp>

#include "lua/converter.h"
#include "lua/lua_ref.h"
#include "lua/lua_value.h"
#include "lua/protected_call.h"

namespace lua {

class LuaFunction {
 public:
  LuaFunction() = default;
  // The function at `index`; none for anything that is not a function.
  static LuaFunction FromStack(lua_State* L, int index);

  bool IsAlive() const { return ref_.Valid(); }
  explicit operator bool() const { return IsAlive(); }
  void Dispose() { ref_.Reset(); }
  void Push(lua_State* L) const { ref_.Push(L); }
  bool operator==(const LuaFunction& o) const { return ref_.SameAs(o.ref_); }
  const LuaRef& Ref() const { return ref_; }
  static LuaFunction FromRef(LuaRef ref) { return LuaFunction(std::move(ref)); }

  // Calls with the arguments in order; all results in order, or none when the function
  // returned nothing or the handle is absent. Throws LuaError for an error in the script.
  LuaResults Call(const std::vector<LuaValue>& args) const;
  // The same with host values, converted one by one.
  template <class... A>
  LuaResults CallWith(const A&... args) const {
    lua_State* L = ref_.Thread();
    if (!L) return std::nullopt;
    int base = lua_gettop(L);
    ref_.Push(L);
    (Converter<ParamType<A>>::Push(L, args), ...);
    return Collect(L, base, ProtectedCall(L, sizeof...(A), LUA_MULTRET, Handler()));
  }
  // Calls and drops the results.
  template <class... A>
  void Invoke(const A&... args) const {
    lua_State* L = ref_.Thread();
    if (!L) return;
    ref_.Push(L);
    (Converter<ParamType<A>>::Push(L, args), ...);
    ProtectedCall(L, sizeof...(A), 0, Handler());
  }

 private:
  explicit LuaFunction(LuaRef ref) : ref_(std::move(ref)) {}
  static LuaResults Collect(lua_State* L, int base, int count);
  int Handler() const { return ref_.Life()->traceback; }
  LuaRef ref_;
};

template <>
struct Converter<LuaFunction> {
  static void Push(lua_State* L, const LuaFunction& f) { f.Push(L); }
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_isfunction(L, i); }
  static LuaFunction Check(lua_State* L, int i) {
    if (!Is(L, i)) ThrowExpected(L, i, "function");
    return LuaFunction::FromStack(L, i);
  }
};

// A Lua function as a host callback. A nil function gives an empty callback. The callback
// returns R from the function's first result (a default R when there is none).
template <class R, class... A>
struct Converter<std::function<R(A...)>> {
  static bool Is(lua_State* L, int i) { return lua_isnoneornil(L, i) || lua_isfunction(L, i); }
  static std::function<R(A...)> Check(lua_State* L, int i) {
    LuaFunction f = Converter<LuaFunction>::Check(L, i);
    if (!f) return {};
    return [f](A... args) -> R {
      if constexpr (std::is_void_v<R>) {
        f.Invoke(args...);
      } else {
        LuaResults r = f.CallWith(args...);
        if (!r || r->empty()) return R{};
        return ResultAs((*r)[0]);
      }
    };
  }

 private:
  static R ResultAs(const LuaValue& v) {
    if constexpr (std::is_same_v<R, LuaValue>) {
      return v;
    } else if constexpr (std::is_same_v<R, bool>) {
      return v.Bool();
    } else if constexpr (std::is_arithmetic_v<R>) {
      return static_cast<R>(v.Number());
    } else if constexpr (std::is_same_v<R, std::string>) {
      return v.String();
    } else {
      static_assert(sizeof(R) == 0, "callbacks return bool, numbers, strings or LuaValue");
    }
  }
};

}  // namespace lua
