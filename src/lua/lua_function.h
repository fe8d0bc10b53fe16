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
    if constexpr ((PushesWithoutAllocating<ParamType<A>> && ...)) {
      int handler = PushCallee(L);
      (Converter<ParamType<A>>::Push(L, args), ...);
      return Finish(L, handler, ProtectedCallAbove(L, handler, sizeof...(A), LUA_MULTRET, Entry()));
    } else {
      int handler = PushCallee(L, true);
      auto push = [&](lua_State* S) { (Converter<ParamType<A>>::Push(S, args), ...); };
      return Finish(L, handler,
                    ProtectedCallPushing(L, handler, sizeof...(A), push, LUA_MULTRET, Entry()));
    }
  }
  // Calls and drops the results.
  template <class... A>
  void Invoke(const A&... args) const {
    lua_State* L = ref_.Thread();
    if (!L) return;
    if constexpr ((PushesWithoutAllocating<ParamType<A>> && ...)) {
      int handler = PushCallee(L);
      (Converter<ParamType<A>>::Push(L, args), ...);
      ProtectedCallAbove(L, handler, sizeof...(A), 0, Entry());
      lua_settop(L, handler - 1);
    } else {
      int handler = PushCallee(L, true);
      auto push = [&](lua_State* S) { (Converter<ParamType<A>>::Push(S, args), ...); };
      ProtectedCallPushing(L, handler, sizeof...(A), push, 0, Entry());
      lua_settop(L, handler - 1);
    }
  }

 private:
  explicit LuaFunction(LuaRef ref) : ref_(std::move(ref)) {}
  // For a live handle: pushes the state's error handler, with `pushing` the trampoline of
  // ProtectedCallPushing, then the function (no insert under the arguments later). Nothing
  // of it allocates. Returns the handler's index.
  int PushCallee(lua_State* L, bool pushing = false) const {
    const LuaRef::Core& core = *ref_.core_;
    int handler = lua_gettop(L) + 1;
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.life->traceback);
    if (pushing) lua_rawgeti(L, LUA_REGISTRYINDEX, core.life->pushThenCall);
    lua_rawgeti(L, LUA_REGISTRYINDEX, core.ref);
    return handler;
  }
  // The function's entry point for the watchdog, kept with the reference that holds it.
  EntryPoint* Entry() const { return &ref_.core_->entry; }
  // Takes the results above the handler and restores the stack to below it.
  static LuaResults Finish(lua_State* L, int handler, int count) {
    return TakeResults(L, handler + 1, count, handler - 1);
  }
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
