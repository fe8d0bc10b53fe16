/*
 * Gathers frame times into windows of about a second and posts a JSON summary of each unless the
 * previous post is still under way. OnFrame fills the window and calls Send when it is full; Send
 * adds the counters, Lua memory and object census.
 */
#include "profile_reporter.h"

#include <lua.hpp>

#include "app/app_facade.h"
#include "app/manager_name.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/profile/object_census.h"
#include "engine/web/web_request.h"
#include "scripting/lua_manager.h"

namespace vuz {
namespace {

lua_State* GameLua() {
  auto* mgr = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
  return mgr && mgr->State() ? mgr->State()->L() : nullptr;
}

}  // namespace

ProfileReporter::ProfileReporter(std::string url) : url_(std::move(url)) {}

void ProfileReporter::CollectorStep() {
  if (lua_State* L = GameLua()) lua_gc(L, LUA_GCSTEP, 0);
}

void ProfileReporter::OnFrame(const engine::FrameTimes& frame) {
  double now = engine::Engine::Current().GetTime().unscaledTime;
  if (windowStart_ < 0) windowStart_ = now;
  window_.Add(frame);
  // Sixty steps of 1/60 s can add up to slightly less than 1, so the small tolerance keeps the
  // window from taking a 61st.
  if (now - windowStart_ >= 1.0 - 1e-9) {
    Send();
    windowStart_ = now;
  }
}

void ProfileReporter::Send() {
  nlohmann::ordered_json report = window_.TakeSummary();
  // The summary is already taken, so a skipped window is dropped, not sent late; the next report
  // carries the skipped count.
  if (inFlight_ && !inFlight_->IsDone()) {
    ++skipped_;
    return;
  }
  report["report"] = ++sent_;
  report["skipped"] = skipped_;
  report["time"] = engine::Engine::Current().GetTime().unscaledTime;
  lua_State* L = GameLua();
  report["luaKiB"] = L ? lua_gc(L, LUA_GCCOUNT, 0) : 0;
  // Pairs, most numerous first: an object's members would lose the order on the way.
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  for (auto& [name, count] : engine::ObjectCensus::Take()) objects.push_back({name, count});
  report["objects"] = std::move(objects);
  inFlight_ = engine::WebRequest::Post(url_, report.dump(), [this](engine::WebRequest& r) {
    // Warns once, or an unreachable server would fill the log every second.
    if (r.HasError() && !warned_) {
      warned_ = true;
      engine::Log::Warning("profile: cannot report to " + url_ + ": " + r.Error());
    }
  });
}

}  // namespace vuz
