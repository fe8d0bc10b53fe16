// Script face of the timer manager. Timer entries are not exposed, so scripts can pass only
// nil where an entry is expected, which changes nothing.
#include <memory>

#include "lua/class_builder.h"
#include "scripting/timer_manager.h"

namespace {

using vuz::TimerInfo;
using vuz::TimerManager;
using Entry = std::shared_ptr<TimerInfo>;

// Op is fixed at compile time, so each use below becomes its own plain function taking the manager
// first, a form the class builder binds as a method.
template <void (TimerManager::*Op)(const Entry&)>
void OnEntry(TimerManager& t, const Entry& info) {
  // nil arrives as an empty pointer and stops here, so the manager's entry methods are not called
  // with one from a script.
  if (info) (t.*Op)(info);
}

}  // namespace

VUZ_LUA_BINDING(TimerManager) {
  // StartTimer adds a repetition to those already running: two calls with 1 give two ticks a
  // second, so a script changing the period calls StopTimer first. The period is StartTimer's own
  // argument; writing Interval only stores a number.
  lua::Class<TimerManager>("TimerManager")
      .Doc(
          "Ticks timer entries at a fixed interval of game time (1 s from its start). Entries are "
          "host objects: scripts cannot make their own.")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("StartTimer", &TimerManager::StartTimer)
      .Params({"value"})
      .Doc("Starts ticking: on the next frame, then every `value` seconds.")
      .Method("StopTimer", &TimerManager::StopTimer)
      .Doc("Stops ticking.")
      .Method("AddTimerEvent", &OnEntry<&TimerManager::AddTimerEvent>)
      .Params({"info"})
      .Doc("Adds an entry (once); nil does nothing.")
      .Method("RemoveTimerEvent", &OnEntry<&TimerManager::RemoveTimerEvent>)
      .Params({"info"})
      .Doc("Marks an entry for removal at the next tick; nil does nothing.")
      .Method("StopTimerEvent", &OnEntry<&TimerManager::StopTimerEvent>)
      .Params({"info"})
      .Doc("Stops ticking an entry; nil does nothing.")
      .Method("ResumeTimerEvent", &OnEntry<&TimerManager::ResumeTimerEvent>)
      .Params({"info"})
      .Doc("Clears an entry's removal mark (a stopped entry stays stopped); nil does nothing.")
      .Property("Interval", &TimerManager::Interval, &TimerManager::SetInterval)
      .Doc("The stored interval in seconds; a running timer keeps its period until StartTimer.");
}
