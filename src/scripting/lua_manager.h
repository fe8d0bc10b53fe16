#pragma once
// The script runtime manager (registered as "LuaManager"): owns the game's one Lua state,
// opens the native modules and the host bindings when it wakes, and on InitStart runs
// "Main.lua" and attaches the looper that raises the scripts' frame events.
#include <memory>
#include <string>
#include <vector>

#include "app/manager.h"
#include "engine/core/weak_ref.h"
#include "lua/lua_state.h"
#include "lua/lua_value.h"
#include "lua/script_looper.h"

namespace vuz {

class LuaLoader;

class LuaManager : public Manager {
 public:
  // The fourteen script bundles, in the order InitStart loads them.
  static const std::vector<std::string>& ScriptBundles();

  LuaManager();
  ~LuaManager() override;

  void Awake() override;

  // Errors of the scripts reach the caller as lua::LuaError (message and traceback).
  void InitStart();
  void DoFile(const std::string& filename);
  // Every result in order; none for a missing function or one that returns nothing.
  // Inline: the host calls by name at every frame, and the state does the work.
  lua::LuaResults CallFunction(const std::string& funcName,
                               const std::vector<lua::LuaValue>& args = {}) {
    if (lua && !lua->Disposed()) [[likely]]
      return lua->CallFunction(funcName, args);
    return Live("CallFunction").CallFunction(funcName, args);
  }
  void LuaGC();
  // Destroys the looper and disposes the state; later calls fail with lua::LuaError.
  void Close();

  // nullptr before Awake and after Close.
  lua::LuaState* State() const { return lua.get(); }
  LuaLoader* Loader() const { return loader.get(); }
  lua::ScriptLooper* Looper() const { return loop.Get(); }

 private:
  void OpenNativeModules();
  void ReleaseState();
  lua::LuaState& Live(const char* what);

  std::unique_ptr<lua::LuaState> lua;
  std::unique_ptr<LuaLoader> loader;
  engine::WeakRef<lua::ScriptLooper> loop;
};

}  // namespace vuz
