/*
 * Picks the event system that handles input, tracks its selected object and finds the graphics
 * under a screen point. Enabling a system adds it to a registry held by the current engine and
 * installs the input hook if there is none. Each tick then runs the first active input module of
 * the current system. Raycasts collect the draw list anew and walk it backwards, so what is drawn
 * last is hit first.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/standalone_input_module.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {
// A hook of 0 means none is installed yet. The draw list is kept here so that both raycast methods
// fill the same vector.
struct Registry {
  std::vector<WeakRef<EventSystem>> enabled;
  int hook = 0;
  std::vector<DrawItem> drawList;
};
Registry& R() {
  return Engine::Current().Service<Registry>();
}
}  // namespace

EventSystem* EventSystem::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  for (auto& w : R().enabled)
    if (EventSystem* e = w.Get(); e && e->IsActiveAndEnabled()) return e;
  return nullptr;
}

void EventSystem::OnEnable() {
  Registry& r = R();
  // Entries of destroyed systems go first, so that they do not cause the warning below.
  std::erase_if(r.enabled, [](auto& w) { return !w; });
  if (!r.enabled.empty())
    Log::Warning("EventSystem on " + Name() + ": another event system is current; this one waits");
  r.enabled.push_back(this);
  // The hook stays when systems are disabled; Tick then finds no current one and returns.
  if (!r.hook) r.hook = Engine::Current().AddHook(Phase::Input, &EventSystem::Tick);
}

void EventSystem::OnDisable() {
  std::erase_if(R().enabled, [this](auto& w) { return !w || w.Get() == this; });
}

void EventSystem::Tick() {
  EventSystem* es = Current();
  if (!es) return;
  for (auto* m : es->GetGameObject().GetComponents<StandaloneInputModule>()) {
    if (!m->IsActiveAndEnabled()) continue;
    m->Process(*es);
    break;
  }
}

void EventSystem::SetSelectedGameObject(SceneObject* go, const BaseEventData& data) {
  // A handler that selects something else during a change gets this warning, and its request is
  // dropped.
  if (selecting_) {
    Log::Warning("EventSystem: selection changed while a selection change was being sent");
    return;
  }
  if (selected_.Get() == go) return;
  selecting_ = true;
  // Handlers may destroy this event system, so its members are touched after them only while this
  // reference holds.
  WeakRef<EventSystem> self = this;
  BaseEventData d = data;
  d.selectedObject = go;
  // While the old object is told, selected_ still names it, but the event data already names the
  // new one.
  if (SceneObject* old = selected_.Get())
    ExecuteEvents::Execute<IDeselectHandler>(old, "OnDeselect",
                                             [&](IDeselectHandler& h) { h.OnDeselect(d); });
  if (!self) return;
  selected_ = go;
  if (go)
    ExecuteEvents::Execute<ISelectHandler>(go, "OnSelect",
                                           [&](ISelectHandler& h) { h.OnSelect(d); });
  if (self) selecting_ = false;
}

namespace {
// Walks the graphics topmost first; `take` returns false to stop.
template <class F>
void ForEachHit(std::vector<DrawItem>& list, Vec2 screenPoint, F take) {
  // Null with casting off to begin with; the raycaster is then looked up once per run of items on
  // one canvas.
  Canvas* batch = nullptr;
  bool casting = false;
  for (size_t i = list.size(); i-- > 0;) {
    DrawItem& item = list[i];
    if (item.canvas != batch) {
      batch = item.canvas;
      auto* raycaster = batch->GetGameObject().GetComponent<GraphicRaycaster>();
      // A canvas without an active raycaster is passed over, and graphics drawn beneath it can
      // still be hit.
      casting = raycaster && raycaster->IsActiveAndEnabled();
    }
    if (!casting || !item.graphic->raycastTarget) continue;
    Camera* cam = batch->worldCamera.Get();
    if (!item.graphic->Contains(screenPoint, cam)) continue;
    if (!item.graphic->Raycast(screenPoint, cam)) continue;
    // The index serves as depth: of five items the topmost has depth 4 and is tried first.
    if (!take(RaycastResult{&item.graphic->GetGameObject(), int(i), screenPoint, cam})) return;
  }
}
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vec2 screenPoint) {
  std::vector<RaycastResult> hits;
  std::vector<DrawItem>& list = R().drawList;
  UiDrawList::Collect(Engine::Current().GetScene(), list);
  ForEachHit(list, screenPoint, [&](RaycastResult r) {
    hits.push_back(r);
    return true;
  });
  return hits;
}

// Stops at the topmost hit; with none, the returned result is empty and converts to false.
RaycastResult EventSystem::Raycast(Vec2 screenPoint) {
  RaycastResult hit;
  std::vector<DrawItem>& list = R().drawList;
  UiDrawList::Collect(Engine::Current().GetScene(), list);
  ForEachHit(list, screenPoint, [&](RaycastResult r) {
    hit = r;
    return false;
  });
  return hit;
}

VUZ_REGISTER_COMPONENT(EventSystem, Component) {
  c.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

}  // namespace engine
