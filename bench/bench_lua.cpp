// The binding layer against the raw Lua C API in the same run:
//  - host -> Lua: a call through a function handle against lua_pcall of its registry
//    reference, and one by dotted name through the runtime manager against the raw lookup of
//    each part of the name and the call;
//  - Lua -> host: a method call and a property read on a bound engine object against a raw
//    C function behind a userdata metatable.
// Each Lua -> host figure is the time of 1000 calls made by a Lua loop.
#include <benchmark/benchmark.h>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/loop/engine.h"
#include "engine/loop/stall_detector.h"
#include "lua/class_builder.h"
#include "lua/lua_state.h"
#include "lua/object_box.h"
#include "scripting/lua_manager.h"

namespace {

class Counter : public engine::Component {
 public:
  double Add(double v) { return total += v; }
  double Total() const { return total; }
  double total = 0;
};
VUZ_REGISTER_COMPONENT(Counter, engine::Component) {}

struct RawCounter {
  double total = 0;
};

int RawAdd(lua_State* L) {
  auto* c = static_cast<RawCounter*>(luaL_checkudata(L, 1, "RawCounter"));
  c->total += luaL_checknumber(L, 2);
  lua_pushnumber(L, c->total);
  return 1;
}

int RawIndex(lua_State* L) {
  auto* c = static_cast<RawCounter*>(luaL_checkudata(L, 1, "RawCounter"));
  const char* key = lua_tostring(L, 2);
  if (key && key[0] == 't' && std::string_view(key) == "total") {
    lua_pushnumber(L, c->total);
    return 1;
  }
  lua_getmetatable(L, 1);
  lua_getfield(L, -1, "methods");
  lua_pushvalue(L, 2);
  lua_rawget(L, -2);
  return 1;
}

struct World {
  engine::Engine engine;
  lua::LuaState state;
  vuz::LuaManager* manager = nullptr;

  World() {
    state.BindClasses();
    state.Start();
    lua_State* L = state.L();
    state.DoString(R"(
      function Echo(a) return a end
      function CallMethod(o) local s = 0 for i = 1, 1000 do s = o:Add(1) end return s end
      function ReadProperty(o) local s = 0 for i = 1, 1000 do s = s + o.total end return s end
    )");

    auto* go = engine::SceneObject::Create("Counter");
    lua::PushObject(L, go->AddComponent<Counter>());
    lua_setglobal(L, "bound");

    new (lua_newuserdata(L, sizeof(RawCounter))) RawCounter();
    luaL_newmetatable(L, "RawCounter");
    lua_newtable(L);
    lua_pushcfunction(L, RawAdd);
    lua_setfield(L, -2, "Add");
    lua_setfield(L, -2, "methods");
    lua_pushcfunction(L, RawIndex);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "raw");

    manager = engine::SceneObject::Create("GameManager")->AddComponent<vuz::LuaManager>();
    manager->State()->DoString("Game = {Echo = function(a) return a end}");
  }
  static World& Get() {
    static World* w = new World();
    return *w;
  }
};

// The handles' benchmarks call "Echo" through this handle, and the raw ones push the same
// registry reference, so both pay the same registry read (an integer key in the registry's
// hash part costs a few ns more than one in its array part, by the luck of when it was made).
const lua::LuaFunction& Echo() {
  static const lua::LuaFunction f = World::Get().state.GetFunction("Echo");
  return f;
}

void BM_RawPcall(benchmark::State& s) {
  lua_State* L = World::Get().state.L();
  int ref = Echo().Ref().core_->ref;
  for (auto _ : s) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushnumber(L, 1);
    if (lua_pcall(L, 1, 1, 0) != 0) s.SkipWithError("pcall failed");
    benchmark::DoNotOptimize(lua_tonumber(L, -1));
    lua_pop(L, 1);
  }
}
BENCHMARK(BM_RawPcall);

// The same with a message handler below the function, as every call of the binding has so
// that errors carry a traceback: the raw price of that handler.
void BM_RawPcallWithHandler(benchmark::State& s) {
  lua_State* L = World::Get().state.L();
  int ref = Echo().Ref().core_->ref;
  int handler = World::Get().state.Life()->traceback;
  for (auto _ : s) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushnumber(L, 1);
    if (lua_pcall(L, 1, 1, -3) != 0) s.SkipWithError("pcall failed");
    benchmark::DoNotOptimize(lua_tonumber(L, -1));
    lua_pop(L, 2);
  }
}
BENCHMARK(BM_RawPcallWithHandler);

// What a call by dotted name must do at the least, raw: the handler, lua_getglobal of the first
// part and lua_getfield of the next, then the call. The baseline of CallFunction("Game.Echo").
void BM_RawPcallByName(benchmark::State& s) {
  lua_State* L = World::Get().manager->State()->L();
  int handler = World::Get().manager->State()->Life()->traceback;
  for (auto _ : s) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
    lua_getglobal(L, "Game");
    lua_getfield(L, -1, "Echo");
    lua_remove(L, -2);
    lua_pushnumber(L, 1);
    if (lua_pcall(L, 1, 1, -3) != 0) s.SkipWithError("pcall failed");
    benchmark::DoNotOptimize(lua_tonumber(L, -1));
    lua_pop(L, 2);
  }
}
BENCHMARK(BM_RawPcallByName);
// A string argument: the raw call pushes it before lua_pcall, the handle inside the
// protected call (a finalizer that the push may run is then the call's error), one C
// function between; the price of that rule.
void BM_RawPcallString(benchmark::State& s) {
  lua_State* L = World::Get().state.L();
  int ref = Echo().Ref().core_->ref;
  int handler = World::Get().state.Life()->traceback;
  const std::string text = "a short argument";
  for (auto _ : s) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    lua_pushlstring(L, text.data(), text.size());
    if (lua_pcall(L, 1, 0, -3) != 0) s.SkipWithError("pcall failed");
    lua_pop(L, 1);
  }
}
BENCHMARK(BM_RawPcallString);

void BM_HandleInvokeString(benchmark::State& s) {
  const lua::LuaFunction& f = Echo();
  const std::string text = "a short argument";
  for (auto _ : s) f.Invoke(text);
}
BENCHMARK(BM_HandleInvokeString);

// BM_HandleInvoke with the script watchdog on, as in the game: each outermost call is marked.
void BM_HandleInvokeWatched(benchmark::State& s) {
  const lua::LuaFunction& f = Echo();
  engine::StallDetector::Start(engine::StallDetector::kDefaultLimitSeconds);
  for (auto _ : s) f.Invoke(1.0);
  engine::StallDetector::Start(0);
}
BENCHMARK(BM_HandleInvokeWatched);

void BM_HandleCallWith(benchmark::State& s) {
  const lua::LuaFunction& f = Echo();
  for (auto _ : s) benchmark::DoNotOptimize(f.CallWith(1.0));
}
BENCHMARK(BM_HandleCallWith);

void BM_HandleCallArray(benchmark::State& s) {
  const lua::LuaFunction& f = Echo();
  std::vector<lua::LuaValue> args{1.0};
  for (auto _ : s) benchmark::DoNotOptimize(f.Call(args));
}
BENCHMARK(BM_HandleCallArray);

void BM_HandleInvoke(benchmark::State& s) {
  const lua::LuaFunction& f = Echo();
  for (auto _ : s) f.Invoke(1.0);
}
BENCHMARK(BM_HandleInvoke);

// The call the host makes by name (Util::CallMethod). Arg 1 holds a handle to the function,
// so the lookup finds it in the cache by name; arg 0 holds none.
void BM_ManagerCallFunction(benchmark::State& s) {
  vuz::LuaManager* mgr = World::Get().manager;
  lua::LuaFunction held;
  if (s.range(0)) held = mgr->State()->GetFunction("Game.Echo");
  std::vector<lua::LuaValue> args{1.0};
  for (auto _ : s) benchmark::DoNotOptimize(mgr->CallFunction("Game.Echo", args));
}
BENCHMARK(BM_ManagerCallFunction)->ArgName("held")->Arg(0)->Arg(1);

// BM_ManagerCallFunction/held:0 with the script watchdog on, as in the game.
void BM_ManagerCallFunctionWatched(benchmark::State& s) {
  vuz::LuaManager* mgr = World::Get().manager;
  std::vector<lua::LuaValue> args{1.0};
  engine::StallDetector::Start(engine::StallDetector::kDefaultLimitSeconds);
  for (auto _ : s) benchmark::DoNotOptimize(mgr->CallFunction("Game.Echo", args));
  engine::StallDetector::Start(0);
}
BENCHMARK(BM_ManagerCallFunctionWatched);

void RunLoop(benchmark::State& s, const char* function, const char* object) {
  lua_State* L = World::Get().state.L();
  lua_getglobal(L, function);
  int fn = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getglobal(L, object);
  int obj = luaL_ref(L, LUA_REGISTRYINDEX);
  for (auto _ : s) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, fn);
    lua_rawgeti(L, LUA_REGISTRYINDEX, obj);
    if (lua_pcall(L, 1, 1, 0) != 0) {
      s.SkipWithError(lua_tostring(L, -1));
      lua_pop(L, 1);
      break;
    }
    lua_pop(L, 1);
  }
  luaL_unref(L, LUA_REGISTRYINDEX, fn);
  luaL_unref(L, LUA_REGISTRYINDEX, obj);
}

void BM_RawMethod1000(benchmark::State& s) {
  RunLoop(s, "CallMethod", "raw");
}
void BM_BoundMethod1000(benchmark::State& s) {
  RunLoop(s, "CallMethod", "bound");
}
void BM_RawProperty1000(benchmark::State& s) {
  RunLoop(s, "ReadProperty", "raw");
}
void BM_BoundProperty1000(benchmark::State& s) {
  RunLoop(s, "ReadProperty", "bound");
}
BENCHMARK(BM_RawMethod1000);
BENCHMARK(BM_BoundMethod1000);
BENCHMARK(BM_RawProperty1000);
BENCHMARK(BM_BoundProperty1000);

}  // namespace

VUZ_LUA_BINDING(BenchCounter) {
  lua::Class<Counter>("Counter")
      .Base<engine::Component>()
      .Method("Add", &Counter::Add)
      .ReadOnly("total", &Counter::Total);
}
