#include "lua/lua_routines.h"

#include <cstring>
#include <string>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/routine/routine.h"
#include "lua/lua_function.h"
#include "lua/lua_state.h"
#include "lua/registry_keys.h"

namespace lua {
namespace {

constexpr const char* kWaiting = "vuz.routines";  // weak-keyed: coroutine -> routine id

// Resumes a suspended script coroutine; an error in it goes to the log with its traceback.
void ResumeScript(const LuaRef& co) {
  lua_State* L = co.Thread();
  if (!L) return;
  co.Push(L);
  lua_State* T = lua_tothread(L, -1);
  lua_pop(L, 1);
  if (!T || lua_status(T) != LUA_YIELD) return;
  int status;
  {
    RunningThread running(T);
    // The coroutine's function is not on a stack: the mark names the resumed thread.
    co.Push(L);
    WatchedCall watched(CallDepth() == 0 ? L : nullptr, lua_gettop(L));
    lua_pop(L, 1);
    status = lua_resume(T, 0);
  }
  if (status == 0 || status == LUA_YIELD) {
    lua_settop(T, 0);
    return;
  }
  const char* msg = lua_tostring(T, -1);
  // An error that left a nested host call has its traceback already.
  if (msg && std::strstr(msg, "\nstack traceback:")) {
    engine::Log::Error(std::string("Lua coroutine error: ") + msg);
    lua_settop(T, 0);
    return;
  }
  lua_xmove(T, L, 1);  // the error value
  PushErrorText(L, -1, T, 0);
  luaL_traceback(L, T, lua_tostring(L, -1), 0);
  engine::Log::Error(std::string("Lua coroutine error: ") + lua_tostring(L, -1));
  lua_pop(L, 3);
  lua_settop(T, 0);
}

engine::detail::WaitAwaiter MakeWait(engine::WaitKind kind, double seconds, LuaFunction until) {
  switch (kind) {
    case engine::WaitKind::GameSeconds:
      return engine::WaitForSeconds(seconds);
    case engine::WaitKind::FixedStep:
      return engine::WaitForFixedUpdate();
    case engine::WaitKind::EndOfFrame:
      return engine::WaitForEndOfFrame();
    case engine::WaitKind::Until:
      return engine::WaitUntil([until] {
        LuaResults r = until.CallWith();
        return !until || (r && !r->empty() && (*r)[0].Bool());
      });
    default:
      return engine::NextFrame();
  }
}

// The awaiter is a named local: temporaries with destructors inside a co_await expression
// are destroyed twice by some compilers.
engine::Routine WaitThenResume(engine::WaitKind kind, double seconds, LuaFunction until,
                               LuaRef co) {
  engine::detail::WaitAwaiter wait = MakeWait(kind, seconds, std::move(until));
  co_await wait;
  lua_State* L = co.Thread();
  if (L) {
    // No longer waiting: StopCoroutine has nothing to stop from here on.
    PushRegistryTable(L, kWaiting, "k");
    co.Push(L);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
  }
  ResumeScript(co);
}

engine::Routine CallEachFrame(LuaFunction f) {
  for (;;) {
    LuaResults r = f.CallWith();
    if (!r || r->empty() || !(*r)[0].Bool()) co_return;
    engine::detail::WaitAwaiter frame = engine::NextFrame();
    co_await frame;
  }
}

engine::Component& Owner(lua_State* L) {
  auto* id = static_cast<engine::ObjectId*>(lua_touserdata(L, lua_upvalueindex(1)));
  auto* c = dynamic_cast<engine::Component*>(engine::Object::Resolve(*id));
  if (!c || c->Destroying()) throw ConversionError("the component that runs routines is gone");
  return *c;
}

// The coroutine to resume: argument `index`, or the running one.
LuaRef CoroutineArg(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TTHREAD) return LuaRef(L, index);
  if (lua_pushthread(L)) {
    lua_pop(L, 1);
    throw ConversionError("must be called inside a coroutine (or be given one)");
  }
  LuaRef co(L, -1);
  lua_pop(L, 1);
  return co;
}

void StartWait(lua_State* L, engine::WaitKind kind, double seconds, LuaFunction until,
               int coIndex) {
  LuaRef co = CoroutineArg(L, coIndex);
  engine::RoutineHandle h =
      Owner(L).StartRoutine(WaitThenResume(kind, seconds, std::move(until), co));
  PushRegistryTable(L, kWaiting, "k");
  co.Push(L);
  lua_pushnumber(L, static_cast<double>(h.id));
  lua_rawset(L, -3);
  lua_pop(L, 1);
}

// Each global reports a host failure as a Lua error with its name.
template <int (*F)(lua_State*)>
int Guarded(lua_State* L) {
  try {
    return F(L);
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  }
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_pushstring(L, ": ");
  lua_pushvalue(L, -3);
  lua_concat(L, 3);
  return lua_error(L);
}

int WaitForSecondsFn(lua_State* L) {
  StartWait(L, engine::WaitKind::GameSeconds, Converter<double>::Check(L, 1), {}, 2);
  return 0;
}
int WaitForFixedUpdateFn(lua_State* L) {
  StartWait(L, engine::WaitKind::FixedStep, 0, {}, 1);
  return 0;
}
int WaitForEndOfFrameFn(lua_State* L) {
  StartWait(L, engine::WaitKind::EndOfFrame, 0, {}, 1);
  return 0;
}
// Yield(nil) waits a frame; Yield(fn) waits until fn() returns true.
int YieldFn(lua_State* L) {
  if (lua_isfunction(L, 1))
    StartWait(L, engine::WaitKind::Until, 0, LuaFunction::FromStack(L, 1), 2);
  else
    StartWait(L, engine::WaitKind::Frame, 0, {}, 2);
  return 0;
}
// StopCoroutine(co) ends the wait of a coroutine; StopCoroutine(id) a wrapped function.
int StopCoroutineFn(lua_State* L) {
  double id = 0;
  if (lua_type(L, 1) == LUA_TTHREAD) {
    PushRegistryTable(L, kWaiting, "k");
    lua_pushvalue(L, 1);
    lua_rawget(L, -2);
    id = lua_tonumber(L, -1);
    lua_pop(L, 1);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    lua_rawset(L, -3);
    lua_pop(L, 1);
  } else if (lua_type(L, 1) == LUA_TNUMBER) {
    id = lua_tonumber(L, 1);
  }
  if (id > 0 && engine::Engine::HasCurrent())
    engine::Engine::Current().Routines().Stop({static_cast<uint64_t>(id)});
  return 0;
}
// WrapLuaCoroutine(fn) calls fn now and then once a frame for as long as it returns true.
int WrapLuaCoroutineFn(lua_State* L) {
  LuaFunction f = Converter<LuaFunction>::Check(L, 1);
  if (!f) throw ConversionError("expected a function");
  engine::RoutineHandle h = Owner(L).StartRoutine(CallEachFrame(std::move(f)));
  lua_pushnumber(L, static_cast<double>(h.id));
  return 1;
}

void Add(lua_State* L, const char* name, lua_CFunction f, engine::ObjectId owner) {
  *static_cast<engine::ObjectId*>(lua_newuserdata(L, sizeof(engine::ObjectId))) = owner;
  lua_pushstring(L, name);
  lua_pushcclosure(L, f, 2);
  lua_setglobal(L, name);
}

}  // namespace

void LuaRoutines::Register(LuaState& state, engine::Component& owner) {
  lua_State* L = state.L();
  engine::ObjectId id = owner.Id();
  Add(L, "WaitForSeconds", Guarded<WaitForSecondsFn>, id);
  Add(L, "WaitForFixedUpdate", Guarded<WaitForFixedUpdateFn>, id);
  Add(L, "WaitForEndOfFrame", Guarded<WaitForEndOfFrameFn>, id);
  Add(L, "Yield", Guarded<YieldFn>, id);
  Add(L, "StopCoroutine", Guarded<StopCoroutineFn>, id);
  Add(L, "WrapLuaCoroutine", Guarded<WrapLuaCoroutineFn>, id);
  state.RunSupportScript("coroutine");
}

}  // namespace lua
