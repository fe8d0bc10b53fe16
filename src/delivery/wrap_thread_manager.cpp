// Script face of the background file worker. AddEvent takes the event as a table
// {Key = "...", evParams = {...}} and a function. Notices come on background threads, so the
// function is called later on the main thread, with the notice's name and parameter text.
#include <memory>

#include "delivery/thread_manager.h"
#include "engine/loop/engine.h"
#include "lua/class_builder.h"
#include "lua/lua_function.h"
#include "lua/object_box.h"

namespace {

using vuz::ThreadManager;

// The script's callback lives on the main thread only; the notice carries just its number,
// so no Lua handle is ever copied or released on a background thread.
struct ScriptCallback {
  uint64_t id = 0;
  lua::LuaFunction func;
};
ScriptCallback& Current() {
  static ScriptCallback current;
  return current;
}

vuz::ThreadEvent ReadEvent(lua_State* L, int index) {
  if (!lua_istable(L, index))
    throw lua::ConversionError("ThreadManager.AddEvent expects an event table");
  vuz::ThreadEvent ev;
  lua_getfield(L, index, "Key");
  ev.Key = lua::Converter<std::string>::Check(L, -1);
  lua_pop(L, 1);
  lua_getfield(L, index, "evParams");
  if (lua_istable(L, -1)) {
    int n = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= n; ++i) {
      lua_rawgeti(L, -1, i);
      size_t len = 0;
      const char* s = lua_tolstring(L, -1, &len);
      ev.evParams.emplace_back(s ? std::string(s, len) : std::string());
      lua_pop(L, 1);
    }
  }
  lua_pop(L, 1);
  return ev;
}

int AddEvent(lua_State* L) {
  ThreadManager* self = lua::CheckObject<ThreadManager>(L, 1);
  if (!self) throw lua::ConversionError("the ThreadManager is destroyed");
  vuz::ThreadEvent ev = ReadEvent(L, 2);
  ScriptCallback& cb = Current();
  cb.func.Dispose();
  cb.func = lua::LuaFunction::FromStack(L, 3);
  uint64_t id = ++cb.id;
  engine::MainThreadQueue* queue = &engine::Engine::Current().Queue();
  self->AddEvent(std::move(ev), [queue, id](const vuz::NotiData& d) {
    queue->Post([id, name = d.evName, param = d.evParam.ToString()] {
      ScriptCallback& now = Current();
      if (now.id == id && now.func) now.func.Invoke(name, param);
    });
  });
  return 0;
}

}  // namespace

VUZ_LUA_BINDING(ThreadManager) {
  lua::Class<ThreadManager>("ThreadManager")
      .Doc(
          "The background file worker: runs queued events (downloads of the update) in order on "
          "one thread.")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .RawMethod("AddEvent", AddEvent, {"table", "function"}, "nil")
      .Params({"event", "onNotice"})
      .Doc(
          "Queues `event` = {Key = \"UpdateDownload\", evParams = {url, file, md5}}; "
          "`onNotice(name, param)` is called on the main thread for every notice of the event "
          "(its download's end included). Only the newest callback hears.")
      .TypeOf("onNotice", "fun(name: string, param: string)");
}
