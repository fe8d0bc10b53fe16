#include "lua/lua_state.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/log/log.h"
#include "engine/loop/stall_detector.h"
#include "lua/class_binder.h"
#include "lua/lua_error.h"
#include "lua/native_modules.h"
#include "lua/protected_call.h"
#include "lua/registry_keys.h"
#include "lua/sandbox.h"
#include "lua/seeded_math_random.h"
#include "lua/stack_guard.h"
#include "lua/support_scripts.h"

namespace lua {
namespace {

// The base support scripts, in the order they build on each other.
constexpr std::string_view kBaseScripts[] = {"vector2", "vector3", "quaternion", "color", "event"};
// Support tables that conversions give as metatables to vectors and colours.
constexpr const char* kValueTypes[] = {"Vector2", "Vector3", "Quaternion", "Color"};

int IsNullFunction(lua_State* L) {
  lua_pushboolean(L, ClassBinder::IsNull(L, 1));
  return 1;
}

// print goes to the engine log.
int Print(lua_State* L) {
  std::string line;
  int n = lua_gettop(L);
  lua_getglobal(L, "tostring");
  for (int i = 1; i <= n; ++i) {
    lua_pushvalue(L, -1);
    lua_pushvalue(L, i);
    lua_call(L, 1, 1);
    if (const char* s = lua_tostring(L, -1)) {
      if (i > 1) line += '\t';
      line += s;
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  engine::Log::Info(line);
  return 0;
}

// package.loaders entry: reads "A.B" (or "A/B") through the current script loader.
int LoaderSearcher(lua_State* L) {
  std::string name = luaL_checkstring(L, 1);
  for (auto& c : name)
    if (c == '.') c = '/';
  LuaState* state = LuaState::From(L);
  if (!state) return 0;
  // "a/b/lua" came from "a.b.lua": the ending was meant as the extension.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, "/lua") == 0)
    name.replace(name.size() - 4, 1, ".");
  auto bytes = state->Loader().ReadFile(name);
  if (!bytes) {
    lua_pushfstring(L, "\n\tno script '%s' through the script loader",
                    ScriptLoader::ScriptPath(name).c_str());
    return 1;
  }
  std::string chunk = ScriptLoader::ChunkName(name);
  if (luaL_loadbufferx(L, reinterpret_cast<const char*>(bytes->data()), bytes->size(),
                       chunk.c_str(), state->Loader().AcceptsCompiled(name) ? "bt" : "t") != 0)
    return lua_error(L);
  return 1;
}

// (name as a light userdata std::string) -> the value that a dotted name leads to, or nil
// when a table on the way is missing. The parts before the last '.' are tables from the
// globals; the last is read raw. The name crosses as a pointer so that nothing is allocated
// before the protected call.
int ResolveDotted(lua_State* L) {
  const std::string& name = *static_cast<const std::string*>(TakeHostJob(L, 1));
  size_t last = name.rfind('.');
  if (last == std::string::npos) {
    lua_getglobal(L, name.c_str());
    return 1;
  }
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  size_t start = 0;
  while (start <= last) {
    size_t dot = name.find('.', start);
    if (dot == last + 1 || dot > last) dot = last;
    std::string part = name.substr(start, dot - start);
    lua_getfield(L, -1, part.c_str());
    if (!lua_istable(L, -1)) {
      lua_pushnil(L);
      return 1;
    }
    start = dot + 1;
    if (dot == last) break;
  }
  std::string key = name.substr(last + 1);
  lua_pushlstring(L, key.data(), key.size());
  lua_rawget(L, -2);
  return 1;
}

// Pushes the function that the name with these interned parts leads to when raw reads
// alone find it, so that no metamethod can run and nothing needs protecting; the tables on
// the way stay below it (the caller cuts the stack). False otherwise (a miss, a value that
// is no function): the caller then takes the protected lookup, which gives the same value
// whenever this one finds it.
[[gnu::always_inline]] inline bool PushFoundFunction(lua_State* L, const std::vector<int>& parts) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, parts[0]);
  lua_rawget(L, LUA_GLOBALSINDEX);
  for (size_t i = 1; i < parts.size(); ++i) {
    if (!lua_istable(L, -1)) return false;
    lua_rawgeti(L, LUA_REGISTRYINDEX, parts[i]);
    lua_rawget(L, -2);
  }
  return lua_isfunction(L, -1);
}

// Refs made this early take the registry's array part, where reading one is a bounds check
// and a copy; the first refs made later reuse them (the free list), so the handles and
// names read at every call stay out of the hash part. The free list is laid out as luaL_ref
// and luaL_unref keep it (slot 0 the first free ref, each free slot the next, 0 at the end),
// written directly: taking and giving back each ref costs a length search of the registry
// every time.
void ReserveRegistryRefs(lua_State* L, int count) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, 0);
  bool fresh = lua_isnil(L, -1);
  lua_pop(L, 1);
  if (!fresh || count <= 0) return;
  int first = static_cast<int>(lua_objlen(L, LUA_REGISTRYINDEX)) + 1;
  for (int i = 0; i < count; ++i) {
    lua_pushinteger(L, i + 1 < count ? first + i + 1 : 0);
    lua_rawseti(L, LUA_REGISTRYINDEX, first + i);
  }
  lua_pushinteger(L, first);
  lua_rawseti(L, LUA_REGISTRYINDEX, 0);
}

}  // namespace

std::shared_ptr<StateLife> LifeOf(lua_State* L) {
  LuaState* s = LuaState::From(L);
  return s ? s->Life() : nullptr;
}

LuaState* LuaState::From(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, keys::kState);
  auto* s = static_cast<LuaState*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return s;
}

LuaState::LuaState() : L_(luaL_newstate()), life_(std::make_shared<StateLife>()) {
  if (!L_) throw LuaError("cannot create a Lua state (out of memory)");
  ReserveRegistryRefs(L_, kReservedRefs);
  life_->main = L_;
  life_->owner = this;
  luaL_openlibs(L_);
  Sandbox::Apply(L_);
  InstallSeededMathRandom(L_);
  lua_pushlightuserdata(L_, this);
  lua_setfield(L_, LUA_REGISTRYINDEX, keys::kState);
  PushRegistryTable(L_, keys::kObjectCache);
  lua_pop(L_, 1);
  lua_register(L_, "print", Print);
  PushTraceback(L_);
  life_->traceback = luaL_ref(L_, LUA_REGISTRYINDEX);
  PushArgTrampoline(L_, life_->pushThenCall);
  PushLoadFunction(L_);
  lua_pop(L_, 2);
  lua_pushcfunction(L_, ResolveDotted);
  resolveRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
  InstallRequire();
}

LuaState::~LuaState() {
  Dispose();
}

void LuaState::InstallRequire() {
  StackGuard guard(L_);
  // package.loaders = {preload, the script loader}: scripts come only through the loader.
  lua_getglobal(L_, "package");
  lua_getfield(L_, -1, "loaders");
  lua_rawgeti(L_, -1, 1);
  lua_newtable(L_);
  lua_insert(L_, -2);
  lua_rawseti(L_, -2, 1);
  lua_pushcfunction(L_, LoaderSearcher);
  lua_rawseti(L_, -2, 2);
  lua_setfield(L_, -3, "loaders");
  lua_pop(L_, 2);
  guard.Check();
}

ScriptLoader& LuaState::Loader() {
  if (ScriptLoader* current = ScriptLoader::Current()) return *current;
  if (!ownLoader_) ownLoader_ = std::make_unique<ScriptLoader>();
  return *ownLoader_;
}

void LuaState::OpenLibrary(lua_CFunction opener) {
  lua_pushcfunction(L_, opener);
  ProtectedCall(L_, 0, 1);
}

bool LuaState::OpenLibrary(std::string_view openerName) {
  lua_CFunction f = FindOpener(openerName);
  if (!f) return false;
  OpenLibrary(f);
  return true;
}

void LuaState::BindClasses() {
  ClassBinder::BindAll(L_);
  lua_register(L_, "IsNull", IsNullFunction);
}

void LuaState::RegisterFunction(const std::string& name, lua_CFunction f) {
  lua_pushcfunction(L_, f);
  lua_setglobal(L_, name.c_str());
}

void LuaState::AddFunction(const std::string& name, std::unique_ptr<Callable> c) {
  auto m = std::make_unique<Member>();
  m->kind = Member::Kind::Static;
  m->name = name;
  m->overloads.push_back(std::move(c));
  ClassBinder::PushFunction(L_, m.get());
  lua_setglobal(L_, name.c_str());
  functions_.push_back(std::move(m));
}

namespace {
// Loads and runs one chunk; all its results, or none when it returned nothing.
LuaResults RunChunk(lua_State* L, const char* data, size_t size, const std::string& chunkName,
                    const char* mode = "t") {
  int base = lua_gettop(L);
  LoadChunk(L, data, size, chunkName.c_str(), mode);
  int n = ProtectedCall(L, 0);
  return TakeResults(L, base + 1, n, base);
}
}  // namespace

LuaResults LuaState::DoString(std::string_view chunk, const std::string& chunkName) {
  return RunChunk(L_, chunk.data(), chunk.size(), chunkName);
}

void LuaState::AddSearchPath(const std::string& fullPath) {
  Loader().AddSearchPath(fullPath);
}

void LuaState::RunSupportScript(std::string_view name) {
  auto text = SupportScript(name);
  if (!text) throw LuaError("no support script named " + std::string(name));
  // Appended, not "@" + std::string(...): GCC 12 at -O3 wrongly warns (-Wrestrict) on that.
  std::string chunkName = "@";
  chunkName.append(name).append(".lua");
  // Compiled at build time by the host itself.
  RunChunk(L_, text->data(), text->size(), chunkName, "bt");
}

void LuaState::Start() {
  for (auto name : kBaseScripts) RunSupportScript(name);
  // Conversions of vectors and colours give their tables these metatables.
  for (const char* type : kValueTypes) {
    lua_getglobal(L_, type);
    lua_setfield(L_, LUA_REGISTRYINDEX, (std::string("vuz.") + type).c_str());
  }
}

LuaResults LuaState::DoFile(const std::string& name) {
  auto bytes = Loader().ReadFile(name);
  if (!bytes) throw LuaError("cannot open " + ScriptLoader::ScriptPath(name));
  return RunChunk(L_, reinterpret_cast<const char*>(bytes->data()), bytes->size(),
                  ScriptLoader::ChunkName(name), Loader().AcceptsCompiled(name) ? "bt" : "t");
}

namespace {
// A name as it can appear in a log line.
std::string Printable(const std::string& name) {
  std::string out;
  for (char c : name) out += c == '\0' ? std::string("\\0") : std::string(1, c);
  return out;
}
}  // namespace

LuaFunction LuaState::GetFunction(const std::string& name, bool logMiss) {
  StackGuard guard(L_);
  // Lua names hold no NUL: the lookup would read only the part before it.
  if (name.find('\0') != std::string::npos) {
    if (logMiss) engine::Log::Warning("Lua function " + Printable(name) + " does not exist");
    return {};
  }
  int base = lua_gettop(L_);
  // Global access may run script metamethods (a strict mode, say): resolve protected. Their
  // error is the script's and reaches the caller like any other.
  lua_rawgeti(L_, LUA_REGISTRYINDEX, resolveRef_);
  lua_pushlightuserdata(L_, const_cast<std::string*>(&name));
  {
    HostJob hand(&name);
    ProtectedCall(L_, 1, 1, life_->traceback);
  }
  LuaFunction out;
  if (lua_isfunction(L_, -1)) {
    LuaRef cached;
    auto it = functionCache_.find(name);
    if (it != functionCache_.end()) cached = LuaRef::Lock(it->second.handle);
    if (cached.Valid()) {
      cached.Push(L_);
      if (lua_rawequal(L_, -1, -2)) out = LuaFunction::FromRef(cached);
      lua_pop(L_, 1);
    }
    if (!out) {
      out = LuaFunction::FromStack(L_, -1);
      Touch(name).second.handle = out.Ref().WeakHandle();
    }
  } else if (logMiss) {
    engine::Log::Warning("Lua function " + name + " does not exist");
  }
  lua_settop(L_, base);
  guard.Check();
  return out;
}

LuaState::CachedName& LuaState::Touch(const std::string& name) {
  auto it = functionCache_.find(name);
  if (it != functionCache_.end()) {
    if (it->second.age != cacheAge_.begin())
      cacheAge_.splice(cacheAge_.begin(), cacheAge_, it->second.age);
    return *it;
  }
  cacheAge_.push_front(name);
  CachedName& entry = *functionCache_.try_emplace(name).first;
  entry.second.age = cacheAge_.begin();
  // The least recently used names go, so one-off names keep nothing for good.
  while (functionCache_.size() > kMaxCachedNames) {
    std::string oldest = cacheAge_.back();
    Forget(oldest);
  }
  return entry;
}

void LuaState::Forget(const std::string& name) {
  auto it = functionCache_.find(name);
  if (it == functionCache_.end()) return;
  if (&*it == lastCalled_) lastCalled_ = nullptr;
  if (L_) Unsplit(L_, it->second);
  cacheAge_.erase(it->second.age);
  functionCache_.erase(it);
}

namespace {
// Equal texts, for the short names the host calls by, without the library's memcmp: the
// caller has nearly always just written its name, and loads that straddle those stores wait
// for them (memcmp's took a tenth of a call by name). Words from the start, then bytes, each
// lie inside one store of a copy.
bool SameName(const std::string& a, const std::string& b) {
  const size_t n = a.size();
  if (n != b.size()) return false;
  if (n > 32) return a == b;
  const char* x = a.data();
  const char* y = b.data();
  uint64_t diff = 0;
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t u, v;
    std::memcpy(&u, x + i, 8);
    std::memcpy(&v, y + i, 8);
    diff |= u ^ v;
  }
  for (; i < n; ++i) diff |= static_cast<unsigned char>(x[i] ^ y[i]);
  return diff == 0;
}
}  // namespace

LuaState::NameEntry& LuaState::EntryFor(const std::string& name) {
  if (lastCalled_ && SameName(lastCalled_->first, name)) [[likely]]
    return lastCalled_->second;
  return NewEntryFor(name);
}

LuaState::NameEntry& LuaState::NewEntryFor(const std::string& name) {
  CachedName& cached = Touch(name);
  lastCalled_ = &cached;
  NameEntry& entry = cached.second;
  if (entry.split) return entry;
  entry.split = true;
  // A NUL would end a part early in the protected lookup: such names stay with it.
  if (name.find('\0') != std::string::npos) return entry;
  struct Split {
    const std::string* name;
    std::vector<int>* parts;
    int* calledSlot;
  } split{&name, &entry.parts, &entry.calledSlot};
  // Interning allocates: protected, since a finalizer may raise.
  ProtectedRun(
      L_,
      [](lua_State* L) -> int {
        const auto& job = *static_cast<const Split*>(TakeHostJob(L, 1));
        const std::string& n = *job.name;
        for (size_t start = 0;;) {
          size_t dot = n.find('.', start);
          size_t end = dot == std::string::npos ? n.size() : dot;
          lua_pushlstring(L, n.data() + start, end - start);
          job.parts->push_back(luaL_ref(L, LUA_REGISTRYINDEX));
          if (dot == std::string::npos) break;
          start = dot + 1;
        }
        lua_pushboolean(L, 1);  // a placeholder: a nil would get no slot
        *job.calledSlot = luaL_ref(L, LUA_REGISTRYINDEX);
        return 0;
      },
      &split);
  return entry;
}

// Names that lead nowhere keep nothing, whatever names the scripts try.
void LuaState::ForgetParts(const std::string& name) {
  auto it = functionCache_.find(name);
  if (it == functionCache_.end()) return;
  if (it->second.handle.expired()) {
    Forget(name);
    return;
  }
  if (&*it == lastCalled_) lastCalled_ = nullptr;
  Unsplit(L_, it->second);
}

void LuaState::Unsplit(lua_State* L, NameEntry& entry) {
  for (int ref : entry.parts) luaL_unref(L, LUA_REGISTRYINDEX, ref);
  entry.parts.clear();
  luaL_unref(L, LUA_REGISTRYINDEX, entry.calledSlot);
  entry.calledSlot = LUA_NOREF;
  entry.called = nullptr;
  entry.calledEntry = {};
  entry.split = false;
}

// The kept entry point of the function at `function`, found for the name: the function stays
// in the name's slot, so while the address is the same it is the same function. Storing into
// an existing registry slot makes no Lua object, so nothing can run meanwhile.
EntryPoint* LuaState::KeptEntry(lua_State* L, int function, NameEntry& entry) {
  const void* p = lua_topointer(L, function);
  if (p != entry.called) {
    lua_pushvalue(L, function);
    lua_rawseti(L, LUA_REGISTRYINDEX, entry.calledSlot);
    entry.called = p;
    entry.calledEntry = {};  // filled by the call's mark
  }
  return &entry.calledEntry;
}

// A call by a name that raw reads do not resolve: the protected lookup, then a handle's call.
LuaResults LuaState::CallLookedUp(const std::string& name, const std::vector<LuaValue>& args) {
  std::string held = name;  // the lookup may run scripts that drop the caller's string
  LuaFunction f = GetFunction(held);
  if (!f) ForgetParts(held);
  return f ? f.Call(args) : std::nullopt;
}

// The same call as GetFunction(name).Call(args) without making a handle for it: the value
// found is called straight from the stack.
LuaResults LuaState::CallFunction(const std::string& name, const std::vector<LuaValue>& args) {
  if (!L_) return std::nullopt;
  lua_State* L = CallThread(*life_);
  NameEntry& entry = EntryFor(name);
  const int depth = static_cast<int>(entry.parts.size());
  // The handler, the tables on the way, the function and the arguments.
  if (!lua_checkstack(L, static_cast<int>(args.size()) + depth + 2) ||
      (L != L_ && !lua_checkstack(L_, depth)))
    throw LuaError("too many arguments for a Lua call");
  int handler = lua_gettop(L) + 1;
  lua_rawgeti(L, LUA_REGISTRYINDEX, life_->traceback);
  // Looked up in the main thread's globals, as GetFunction does.
  int function = handler + depth;
  if (L == L_) {
    if (depth == 0 || !PushFoundFunction(L, entry.parts)) [[unlikely]] {
      lua_settop(L, handler - 1);
      return CallLookedUp(name, args);
    }
  } else {
    int mainTop = lua_gettop(L_);
    bool found = depth > 0 && PushFoundFunction(L_, entry.parts);
    if (found) lua_xmove(L_, L, 1);
    lua_settop(L_, mainTop);
    if (!found) {
      lua_settop(L, handler - 1);
      return CallLookedUp(name, args);
    }
    function = handler + 1;
  }
  // Taken before the call: the scripts it runs may drop the name's entry.
  EntryPoint* kept = engine::StallDetector::Watching() && entry.calledSlot != LUA_NOREF
                         ? KeptEntry(L, function, entry)
                         : nullptr;
  const int nargs = static_cast<int>(args.size());
  int count;
  if (!AnyPushAllocates(args)) {
    for (const LuaValue& a : args) a.Push(L);
    count = ProtectedCallAbove(L, handler, nargs, LUA_MULTRET, kept);
  } else {
    // The trampoline goes right below the function; the results start where it was.
    lua_rawgeti(L, LUA_REGISTRYINDEX, life_->pushThenCall);
    lua_insert(L, -2);
    auto push = [&args](lua_State* S) {
      for (const LuaValue& a : args) a.Push(S);
    };
    count = ProtectedCallPushing(L, handler, nargs, push, LUA_MULTRET, kept);
  }
  return TakeResults(L, function, count - (function - handler - 1), handler - 1);
}

void LuaState::Collect() {
  if (L_) lua_gc(L_, LUA_GCCOLLECT, 0);
}

void LuaState::Dispose() {
  if (!L_) return;
  lua_State* L = L_;
  life_->main = nullptr;
  life_->owner = nullptr;
  L_ = nullptr;
  lastCalled_ = nullptr;
  functionCache_.clear();
  cacheAge_.clear();
  engine::StallDetector::Forget(L);  // an interruption on the watchdog's thread ends first
  lua_close(L);
  functions_.clear();
}

}  // namespace lua
