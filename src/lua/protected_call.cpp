#include "lua/protected_call.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/loop/stall_detector.h"
#include "lua/lua_error.h"

namespace lua {
namespace {

constexpr const char* kTracebackMark = "\nstack traceback:";

// Nested host->script calls on this thread. Each level holds C stack (host frames and a
// protected call), so deep recursion through the host is refused before it can overflow.
__attribute__((tls_model("initial-exec"))) thread_local int t_depth = 0;

thread_local const void* t_hostJob = nullptr;

// One level of host->script call; the outermost is marked for the watchdog.
class Depth {
 public:
  Depth(lua_State* L, int function, EntryPoint* entry = nullptr)
      : mark_(t_depth == 0 ? L : nullptr, function, entry) {
    ++t_depth;
  }
  ~Depth() { --t_depth; }
  Depth(const Depth&) = delete;
  Depth& operator=(const Depth&) = delete;

 private:
  WatchedCall mark_;
};

[[noreturn]] void RefuseTooDeep(lua_State* L, int top) {
  lua_settop(L, top);
  throw LuaError("too many nested calls from the host into scripts (more than " +
                 std::to_string(kMaxCallDepth) + ")");
}

// Message handler: the message followed by the traceback of where the error was raised.
// An error that already carries one (raised again by a host function on its way out of a
// nested call) keeps it: the innermost traceback already shows the whole stack.
int Traceback(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING && std::strstr(lua_tostring(L, 1), kTracebackMark)) return 1;
  PushErrorText(L, 1, L, 1);
  luaL_traceback(L, L, lua_tostring(L, -1), 1);
  return 1;
}

int CallToString(lua_State* L) {
  if (!luaL_callmeta(L, 1, "__tostring") || !lua_isstring(L, -1)) return 0;
  return 1;
}

// Pushes `f`, made once per state and kept in the registry under `key`: pushing a C function
// makes a new closure each time.
void PushKeptFunction(lua_State* L, const void* key, lua_CFunction f) {
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_isfunction(L, -1)) return;
  lua_pop(L, 1);
  lua_pushcfunction(L, f);
  lua_pushlightuserdata(L, const_cast<void*>(key));
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

}  // namespace

// One handler per state.
void PushTraceback(lua_State* L) {
  static char key;
  PushKeptFunction(L, &key, Traceback);
}

namespace {

// Throws the error message on top, leaving the stack at `top`.
[[noreturn]] void ThrowFromTop(lua_State* L, int top) {
  size_t n = 0;
  const char* s = lua_tolstring(L, -1, &n);
  std::string all = s ? std::string(s, n) : std::string("(error without a message)");
  lua_settop(L, top);
  auto cut = all.find(kTracebackMark);
  if (cut == std::string::npos) throw LuaError(all);
  throw LuaError(all.substr(0, cut), all.substr(cut + 1));
}

}  // namespace

int ProtectedCall(lua_State* L, int nargs, int nresults, int handler) {
  int base = lua_gettop(L) - nargs;  // the function's index
  if (t_depth >= kMaxCallDepth) [[unlikely]]
    RefuseTooDeep(L, base - 1);
  Depth depth(L, base);
  if (handler != LUA_NOREF)
    lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
  else
    PushTraceback(L);
  lua_insert(L, base);
  int status = lua_pcall(L, nargs, nresults, base);
  lua_remove(L, base);
  if (status != 0) ThrowFromTop(L, lua_gettop(L) - 1);
  return lua_gettop(L) - base + 1;
}

int ProtectedCallAbove(lua_State* L, int handler, int nargs, int nresults, EntryPoint* entry) {
  if (t_depth >= kMaxCallDepth) [[unlikely]]
    RefuseTooDeep(L, handler - 1);
  Depth depth(L, -(nargs + 1), entry);  // relative: no stack top read unless watched
  if (lua_pcall(L, nargs, nresults, handler) != 0) [[unlikely]]
    ThrowFromTop(L, handler - 1);
  return nresults == LUA_MULTRET ? lua_gettop(L) - handler : nresults;
}

namespace {

// Called protected with (function, job): pushes the job's arguments, then calls the function.
int PushThenCall(lua_State* L) {
  const auto* job = static_cast<const PushJob*>(TakeHostJob(L, 2));
  lua_settop(L, 1);
  if (!lua_checkstack(L, job->nargs + LUA_MINSTACK))
    return luaL_error(L, "too many arguments for a Lua call");
  std::string failure;
  try {
    job->push(L, job->context);
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) {
    lua_settop(L, 0);
    lua_pushlstring(L, failure.data(), failure.size());
    failure = std::string();
    return lua_error(L);
  }
  lua_call(L, job->nargs, job->nresults);
  return lua_gettop(L);
}

}  // namespace

void PushArgTrampoline(lua_State* L, int& ref) {
  if (ref == LUA_NOREF) {
    lua_pushcfunction(L, PushThenCall);
    ref = luaL_ref(L, LUA_REGISTRYINDEX);
  }
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
}

int ProtectedCallPushing(lua_State* L, int handler, const PushJob& job) {
  if (t_depth >= kMaxCallDepth) [[unlikely]]
    RefuseTooDeep(L, handler - 1);
  Depth depth(L, -1, job.entry);
  HostJob hand(&job);
  lua_pushlightuserdata(L, const_cast<PushJob*>(&job));
  if (lua_pcall(L, 2, job.nresults, handler) != 0) [[unlikely]]
    ThrowFromTop(L, handler - 1);
  return job.nresults == LUA_MULTRET ? lua_gettop(L) - handler : job.nresults;
}

void ProtectedRun(lua_State* L, lua_CFunction f, void* ud) {
  HostJob hand(ud);
  int top = lua_gettop(L);
  if (lua_cpcall(L, f, ud) != 0) ThrowFromTop(L, top);
}

void PushErrorText(lua_State* L, int index, lua_State* where, int level) {
  if (index < 0) index = lua_gettop(L) + index + 1;
  if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER) {
    lua_pushvalue(L, index);
    return;
  }
  // Where it was raised: the first frame with a line from `level` on (error() itself is C).
  lua_Debug ar;
  std::string place;
  for (int l = level; lua_getstack(where, l, &ar); ++l) {
    if (lua_getinfo(where, "Sl", &ar) && ar.currentline > 0) {
      place = std::string(ar.short_src) + ":" + std::to_string(ar.currentline) + ": ";
      break;
    }
  }
  // A __tostring that raises is called protected: its error is not the one being reported.
  const char* text = nullptr;
  lua_pushcfunction(L, CallToString);
  lua_pushvalue(L, index);
  if (lua_pcall(L, 1, 1, 0) == 0 && lua_type(L, -1) == LUA_TSTRING) text = lua_tostring(L, -1);
  std::string out =
      place + (text ? std::string(text)
                    : "(error object is a " + std::string(luaL_typename(L, index)) + " value)");
  lua_pop(L, 1);
  lua_pushlstring(L, out.data(), out.size());
}

int TracebackFunction(lua_State* L) {
  lua_State* where = L;
  int arg = 1;
  if (lua_type(L, 1) == LUA_TTHREAD) {
    where = lua_tothread(L, 1);
    arg = 2;
  }
  int level = static_cast<int>(luaL_optinteger(L, arg + 1, where == L ? 1 : 0));
  // No message at all: the traceback alone. A nil given as the message is an error value.
  if (lua_isnone(L, arg)) {
    luaL_traceback(L, where, nullptr, level);
    return 1;
  }
  PushErrorText(L, arg, where, level);
  luaL_traceback(L, where, lua_tostring(L, -1), level);
  return 1;
}

HostJob::HostJob(const void* job) : saved_(t_hostJob) {
  t_hostJob = job;
}

HostJob::~HostJob() {
  t_hostJob = saved_;
}

const void* TakeHostJob(lua_State* L, int index) {
  const void* job = lua_touserdata(L, index);
  if (!job || job != t_hostJob) luaL_error(L, "host function called from a script");
  t_hostJob = nullptr;
  return job;
}

int CallDepth() {
  return t_depth;
}

namespace {

struct LoadJob {
  const char* data;
  size_t size;
  const char* chunkName;
  const char* mode;
};

// Called protected with the job: the load, and the collector step LuaJIT takes after it
// (which may run finalizers), happen inside the protected call.
int LoadProtected(lua_State* L) {
  const auto* job = static_cast<const LoadJob*>(TakeHostJob(L, 1));
  if (luaL_loadbufferx(L, job->data, job->size, job->chunkName, job->mode) != 0)
    return lua_error(L);
  return 1;
}

}  // namespace

void PushLoadFunction(lua_State* L) {
  static char key;
  PushKeptFunction(L, &key, LoadProtected);
}

void LoadChunk(lua_State* L, const char* data, size_t size, const char* chunkName,
               const char* mode) {
  const LoadJob job{data, size, chunkName, mode};
  HostJob hand(&job);
  PushLoadFunction(L);
  lua_pushlightuserdata(L, const_cast<LoadJob*>(&job));
  if (lua_pcall(L, 1, 1, 0) != 0) ThrowFromTop(L, lua_gettop(L) - 1);
}

namespace {

// Raised by the count hook the watchdog set: in the running function, so the message says
// where the script was.
void InterruptHook(lua_State* L, lua_Debug*) {
  lua_sethook(L, nullptr, 0, 0);
  if (!engine::StallDetector::Interrupted()) return;  // meant for a call that has ended
  char limit[32];
  std::snprintf(limit, sizeof limit, "%g", engine::StallDetector::LimitSeconds());
  luaL_where(L, 0);  // in a hook, level 0 is the function the hook stopped
  lua_pushfstring(L, "script ran for more than %s s", limit);
  lua_concat(L, 2);
  lua_error(L);
}

// On the watchdog thread: lua_sethook is the one call that may be made from elsewhere.
void Interrupt(void* context) {
  lua_sethook(static_cast<lua_State*>(context), InterruptHook, LUA_MASKCOUNT, 1000);
}

}  // namespace

void WatchedCall::Mark(lua_State* L, int function, EntryPoint* known) {
  L_ = L;
  static const bool installed = (engine::StallDetector::SetInterrupter(Interrupt), true);
  (void)installed;
  // Where the function called is defined, read without making a Lua object. The source text
  // lives as long as the function, so at least as long as the call.
  EntryPoint found{"=a script coroutine", 0};
  if (lua_isfunction(L, function)) {
    lua_Debug ar;
    lua_pushvalue(L, function);
    if (lua_getinfo(L, ">S", &ar) && ar.source) found = {ar.source, ar.linedefined};
    if (known) *known = found;
  }
  engine::StallDetector::Enter(L, found.source, found.line);
}

void WatchedCall::Disarm() {
  lua_sethook(L_, nullptr, 0, 0);
}

}  // namespace lua
