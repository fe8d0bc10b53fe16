// Script face of the timer manager. Timer entries are not exposed, so scripts can pass only
// nil where an entry is expected, which changes nothing.
#include <memory>

#include "lua/class_builder.h"
#include "scripting/timer_manager.h"

namespace {

using vuz::TimerInfo;
using vuz::TimerManager;
using Entry = std::shared_ptr<TimerInfo>;

template <void (TimerManager::*Op)(const Entry&)>
void OnEntry(TimerManager& t, const Entry& info) {
  if (info) (t.*Op)(info);
}

}  // namespace

VUZ_LUA_BINDING(TimerManager) {
  lua::Class<TimerManager>("TimerManager")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("StartTimer", &TimerManager::StartTimer)
      .Params({"value"})
      .Method("StopTimer", &TimerManager::StopTimer)
      .Method("AddTimerEvent", &OnEntry<&TimerManager::AddTimerEvent>)
      .Params({"info"})
      .Method("RemoveTimerEvent", &OnEntry<&TimerManager::RemoveTimerEvent>)
      .Params({"info"})
      .Method("StopTimerEvent", &OnEntry<&TimerManager::StopTimerEvent>)
      .Params({"info"})
      .Method("ResumeTimerEvent", &OnEntry<&TimerManager::ResumeTimerEvent>)
      .Params({"info"})
      .Property("Interval", &TimerManager::Interval, &TimerManager::SetInterval);
}
