#pragma once
// The Lua runtime: one LuaJIT state with the standard libraries (as the sandbox leaves them),
// the host class bindings, scripts read through the current script loader, and the calls the
// runtime manager needs. Main thread only.
//
// Rules of the binding layer (every host call into Lua and every wrapper keeps them):
// - Any Lua allocation may run a __gc finalizer that destroys engine objects or raises. Hold
//   no raw engine pointer across a Lua allocation or a script call: keep ids or weak
//   references and resolve them one at a time, just before each use (lists cross by id).
// - Push arguments inside the protected call (ProtectedCallPushing), and make Lua objects
//   for the host's own work in a protected frame (ProtectedRun, LoadChunk): an error raised
//   outside any protected call unwinds through host frames.
// - Never let a catch (...) swallow a Lua error unwinding through C++: pass a foreign
//   exception on (engine::HandlingForeignException) or end the call properly.
// - C++ exceptions stop at the binding boundary and become Lua errors naming the class and
//   member; non-finite numbers are refused where the engine cannot take them (lua::Finite).
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <lua.hpp>

#include "lua/callable.h"
#include "lua/lua_function.h"
#include "lua/lua_value.h"
#include "lua/script_loader.h"
#include "lua/state_life.h"

namespace lua {

class LuaState {
 public:
  LuaState();
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;
  // Registry references kept in the registry's array part (see ReserveRegistryRefs).
  static constexpr int kReservedRefs = 2048;

  // The state behind a Lua thread of ours, or nullptr.
  static LuaState* From(lua_State* L);
  lua_State* L() const { return L_; }
  bool Disposed() const { return L_ == nullptr; }
  const std::shared_ptr<StateLife>& Life() const { return life_; }

  // Stack access for opening native modules.
  void ClearStack() { lua_settop(L_, 0); }
  int GetTop() const { return lua_gettop(L_); }
  void GetField(int index, const char* key) { lua_getfield(L_, index, key); }
  void SetField(int index, const char* key) { lua_setfield(L_, index, key); }
  void Pop(int n) { lua_pop(L_, n); }
  // Calls a module's opener, leaving what it returns on the stack. Throws LuaError.
  void OpenLibrary(lua_CFunction opener);
  // By the opener's symbol name; false, with nothing called, when this build lacks it.
  bool OpenLibrary(std::string_view openerName);

  // Builds the tables of every registered host class (and the IsNull helper).
  void BindClasses();
  void RegisterFunction(const std::string& name, lua_CFunction f);
  // A global host function taking and returning converted values.
  template <class F>
  void RegisterFunction(const std::string& name, F f) {
    AddFunction(name, std::make_unique<BoundCallable<F, false>>(std::move(f)));
  }

  // Runs a chunk of script text (never compiled code); its results as in Call. Throws
  // LuaError.
  LuaResults DoString(std::string_view chunk, const std::string& chunkName = "chunk");
  // Adds a search path to the current loader; throws LuaError "... is not a full path".
  void AddSearchPath(const std::string& fullPath);
  // Runs the binding layer's base support scripts (vectors, colours, frame events).
  void Start();
  // Runs one script file read through the current loader ("Logic/Game", "Main.lua").
  LuaResults DoFile(const std::string& name);
  // Runs a support script of the binding layer by name.
  void RunSupportScript(std::string_view name);

  // The function named "f", "A.f" or "A.B.f"; none (and a log line when logMiss) if the
  // name leads to no function. Lookups of one name share a handle while it is held. An error
  // raised by a metamethod on the way throws LuaError.
  LuaFunction GetFunction(const std::string& dottedName, bool logMiss = true);
  // Looks the function up and calls it; none when it is missing or returns nothing.
  LuaResults CallFunction(const std::string& dottedName, const std::vector<LuaValue>& args = {});

  void Collect();  // a full garbage-collection cycle
  void Dispose();  // closes the state; every handle reads as absent after

  ScriptLoader& Loader();

 private:
  // What is kept per looked-up name: the shared handle (weak), and for calls by name the
  // parts of the name as interned strings (registry references), so a call need not
  // intern them again. No parts: the name is looked up protected every time.
  struct NameEntry {
    LuaRef::Weak handle;
    std::vector<int> parts;
    bool split = false;
    std::list<std::string>::iterator age;  // its place in cacheAge_
    // The function last called by the name, in a registry slot reserved with the parts (so
    // that keeping another there makes no Lua object), and its entry point for the watchdog.
    int calledSlot = LUA_NOREF;
    const void* called = nullptr;
    EntryPoint calledEntry;
  };
  // Names kept at most; the least recently used go first.
  static constexpr size_t kMaxCachedNames = 512;
  using CachedName = std::pair<const std::string, NameEntry>;
  void AddFunction(const std::string& name, std::unique_ptr<Callable> c);
  void InstallRequire();
  CachedName& Touch(const std::string& name);
  NameEntry& EntryFor(const std::string& name);
  [[gnu::noinline]] NameEntry& NewEntryFor(const std::string& name);
  void ForgetParts(const std::string& name);
  static void Unsplit(lua_State* L, NameEntry& entry);
  static EntryPoint* KeptEntry(lua_State* L, int function, NameEntry& entry);
  LuaResults CallLookedUp(const std::string& name, const std::vector<LuaValue>& args);
  void Forget(const std::string& name);

  lua_State* L_ = nullptr;
  std::shared_ptr<StateLife> life_;
  int resolveRef_ = LUA_NOREF;               // the dotted-name lookup, made once
  std::unique_ptr<ScriptLoader> ownLoader_;  // used while no loader is current
  std::vector<std::unique_ptr<Member>> functions_;
  std::unordered_map<std::string, NameEntry> functionCache_;
  std::list<std::string> cacheAge_;  // most recently used first
  // The name of the latest call by name, split: a host calling one name in a loop (a
  // message drain) finds it without hashing the name.
  CachedName* lastCalled_ = nullptr;
};

}  // namespace lua
