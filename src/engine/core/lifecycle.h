#pragma once
// The per-frame callback lists of the components in the scene, and the rules for waking,
// enabling, starting and disabling them. Owned by the engine; main thread only.
//
// Each frame callback (update, late update, fixed step, GUI) has one dense list of the
// components that use it: enabled, active, started, of a class that overrides it. A pass
// calls each entry directly; an entry removed during the pass turns null and the list is
// compacted after it.
#include <cstddef>
#include <exception>
#include <vector>

#include "engine/core/foreign_exception.h"

namespace engine {

class Component;
class ComponentClass;

class Lifecycle {
 public:
  enum List { kUpdate = 0, kLate, kFixed, kGui, kStart, kListCount };

  // The object became active in the hierarchy (or the component was added to an active one).
  void Activate(Component* c);
  // The object left the active hierarchy, or the component was disabled.
  void Deactivate(Component* c);
  void OnEnabledChanged(Component* c);
  // Drops a component that is going away from every list, without callbacks.
  void Forget(Component* c);

  // The base frame callbacks: `c` does not use that list.
  void OptOut(List list, Component* c) { Remove(list, c); }

  void RunStarts();
  void RunUpdate();
  void RunLateUpdate();
  void RunFixedUpdate();
  void RunGui();
  size_t Count(List list) const;

  // Runs one callback of `c`; a host exception it throws is logged with the class and the
  // callback's name and goes no further, so one faulty component cannot stop the frame.
  // A Lua error unwinding through here is passed on to its own protected call: swallowing
  // it would leave the Lua state broken.
  // The class is read before the call: the callback may destroy the component.
  template <class F>
  static void Guarded(Component* c, const char* callback, F&& call) {
    const ComponentClass* cls = ClassOf(c);
    try {
      call();
    } catch (const std::exception& e) {
      ReportFailure(cls, callback, e.what());
    } catch (...) {
      if (HandlingForeignException()) throw;
      ReportFailure(cls, callback, "unknown error");
    }
  }

 private:
  static const ComponentClass* ClassOf(const Component* c);
  static void ReportFailure(const ComponentClass* cls, const char* callback, const char* what);
  template <void (Component::*kCallback)()>
  void RunFrameList(List list, const char* name);
  // Enters the frame lists that `c` uses (after its Start).
  void AddToFrameLists(Component* c);
  void Compact(List list);
  void Add(List list, Component* c);
  void Remove(List list, Component* c);
  template <class F>
  void Run(List list, F&& call);

  // The position of a component in a list, by its object slot (-1: not on it).
  int& PositionOf(List list, const Component* c);

  std::vector<Component*> lists_[kListCount];
  std::vector<int> positions_[kListCount];
  int iterating_[kListCount] = {};
  bool dirty_[kListCount] = {};
};

}  // namespace engine
