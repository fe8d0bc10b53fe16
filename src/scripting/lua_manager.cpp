#include "scripting/lua_manager.h"

#include <utility>

#include "app/app_facade.h"
#include "app/manager_name.h"
#include "delivery/util.h"
#include "engine/core/component_registry.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "lua/lua_error.h"
#include "lua/lua_routines.h"
#include "lua/state_life.h"
#include "scripting/lua_loader.h"

namespace vuz {
namespace {

// Opened in this order. The protocol-buffer modules have no Debian package, so this build
// has no library behind their openers; the scripts must not need them.
struct NativeModule {
  const char* opener;
  const char* name;
  bool packaged;  // false: no library in this build, said once as information
};
constexpr NativeModule kNativeModules[] = {
    {"luaopen_pb", "pb", false},
    {"luaopen_sproto_core", "sproto.core", false},
    {"luaopen_protobuf_c", "protobuf.c", false},
    {"luaopen_lpeg", "lpeg", true},
    {"luaopen_bit", "bit", true},
    {"luaopen_socket_core", "socket.core", true},
};

// Keeps the opener's result (on top of the stack) as _LOADED[name], unless the opener
// registered itself there already or gave nothing.
void StoreLoaded(lua_State* L, int loaded, const char* name) {
  lua_getfield(L, loaded, name);
  bool taken = !lua_isnil(L, -1);
  lua_pop(L, 1);
  if (taken || lua_isnil(L, -1))
    lua_pop(L, 1);
  else
    lua_setfield(L, loaded, name);
}

void WarnMissing(const char* name) {
  engine::Log::Warning(std::string("native module ") + name + " is not available");
}

// The script runtime's collection runs last in Util::ClearMemory, after the steps that the
// engine side adds when its library loads.
void HookClearMemoryOnce() {
  static const bool hooked = [] {
    Util::AddClearMemoryStep([] {
      if (auto* mgr = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua)) mgr->LuaGC();
    });
    return true;
  }();
  (void)hooked;
}

}  // namespace

const std::vector<std::string>& LuaManager::ScriptBundles() {
  static const std::vector<std::string> kBundles = {
      "lua/lua.zbund",
      "lua/lua_math.zbund",
      "lua/lua_system.zbund",
      "lua/lua_system_reflection.zbund",
      "lua/lua_enginecore.zbund",
      "lua/lua_configs.zbund",
      "lua/lua_common.zbund",
      "lua/lua_common_stdlib.zbund",
      "lua/lua_common_a_star.zbund",
      "lua/lua_logic.zbund",
      "lua/lua_view.zbund",
      "lua/lua_controller.zbund",
      "lua/lua_misc.zbund",
      "lua/lua_3rd_cjson.zbund",
  };
  return kBundles;
}

LuaManager::LuaManager() = default;

LuaManager::~LuaManager() {
  ReleaseState();
}

void LuaManager::Awake() {
  loader = std::make_unique<LuaLoader>();
  lua = std::make_unique<lua::LuaState>();
  OpenNativeModules();
  lua->ClearStack();
  lua->BindClasses();
  lua::LuaRoutines::Register(*lua, *this);
  HookClearMemoryOnce();
}

void LuaManager::OpenNativeModules() {
  // Each module's table goes into the table of loaded modules under its name, as require
  // would put it, so that require finds them without a loader search.
  lua->GetField(LUA_REGISTRYINDEX, "_LOADED");
  int loaded = lua->GetTop();
  std::string unpackaged;
  for (const NativeModule& m : kNativeModules) {
    if (lua->OpenLibrary(m.opener)) {
      StoreLoaded(lua->L(), loaded, m.name);
    } else if (m.packaged) {
      WarnMissing(m.name);
    } else {
      unpackaged += std::string(unpackaged.empty() ? "" : ", ") + m.opener;
    }
  }
  if (!unpackaged.empty())
    engine::Log::Info("native modules without a library in this build (not opened): " + unpackaged);
  if (lua->OpenLibrary("luaopen_cjson"))
    lua->SetField(loaded, "cjson");
  else
    WarnMissing("cjson");
  if (lua->OpenLibrary("luaopen_cjson_safe"))
    lua->SetField(loaded, "cjson.safe");
  else
    WarnMissing("cjson.safe");
}

lua::LuaState& LuaManager::Live(const char* what) {
  if (!lua || lua->Disposed())
    throw lua::LuaError(std::string("LuaManager.") + what + ": the script runtime is closed");
  return *lua;
}

void LuaManager::InitStart() {
  lua::LuaState& state = Live("InitStart");
  state.AddSearchPath(Util::DataPath() + "lua");
  if (loader->BundleMode())
    for (const std::string& bundle : ScriptBundles()) loader->AddBundle(bundle);
  state.Start();
  DoFile("Main.lua");
  lua::LuaFunction main = state.GetFunction("Main");
  if (!main) throw lua::LuaError("Main.lua defines no global function Main");
  engine::WeakRef<LuaManager> self(this);
  main.Invoke();
  main.Dispose();
  // Main may have closed the runtime or destroyed this manager.
  if (!self.Get() || !lua || lua->Disposed()) return;
  lua::ScriptLooper* looper = GetGameObject().AddComponent<lua::ScriptLooper>();
  looper->SetState(state);
  loop = looper;
}

void LuaManager::DoFile(const std::string& filename) {
  Live("DoFile").DoFile(filename);
}

void LuaManager::LuaGC() {
  if (lua) lua->Collect();
}

void LuaManager::Close() {
  // From a script (a callback closing the runtime), the game's scripts stop with no error of
  // their own: say so, or the game just goes quiet.
  if (lua && !lua->Disposed() && lua::RunningThread::Current())
    engine::Log::Warning(
        "LuaManager.Close was called from a script: the scripts are closed, and none runs "
        "after the current call");
  if (lua::ScriptLooper* looper = loop.Get()) engine::Destroy(looper);
  loop = nullptr;
  ReleaseState();
}

// The state goes before the loader it may still read through.
void LuaManager::ReleaseState() {
  if (lua && lua::RunningThread::Current() && engine::Engine::HasCurrent()) {
    // A script asked (Close, or destroying this manager): its call is still running on the
    // state, which may only close after.
    std::shared_ptr<lua::LuaState> closing(std::move(lua));
    std::shared_ptr<LuaLoader> reader(std::move(loader));
    engine::Engine::Current().Queue().Post([closing, reader] { closing->Dispose(); });
    return;
  }
  if (lua) lua->Dispose();
  lua.reset();
  loader.reset();
}

VUZ_REGISTER_COMPONENT(LuaManager, Manager) {}

}  // namespace vuz
