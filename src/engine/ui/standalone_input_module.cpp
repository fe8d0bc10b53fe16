#include "engine/ui/standalone_input_module.h"

#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/loop/time.h"
#include "engine/render/camera.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/event_system.h"
#include "engine/ui/execute_events.h"

namespace engine {
namespace {

using EE = ExecuteEvents;

// The chain from `go` up to its root.
std::vector<SceneObject*> Chain(SceneObject* go) {
  std::vector<SceneObject*> out;
  for (; go; go = go->Parent()) out.push_back(go);
  return out;
}

bool Contains(const std::vector<ObjectId>& v, ObjectId id) {
  return std::find(v.begin(), v.end(), id) != v.end();
}

// Each handler gets the data as it stands at its call. The target is read from its weak
// reference at the call: an earlier handler of the sequence may have destroyed it.
template <class H, class F>
void Send(const WeakRef<SceneObject>& go, const char* name, F call) {
  if (SceneObject* target = go.Get()) EE::Execute<H>(target, name, std::function<void(H&)>(call));
}

}  // namespace

void StandaloneInputModule::Process(EventSystem& system) {
  const Self self = this;
  const System sys = &system;
  const std::vector<PointerSample> samples = Input::FrameSamples();
  for (const PointerSample& s : samples) {
    auto& slot = pointers_[s.fingerId];
    if (!slot) slot = std::make_shared<Pointer>();
    // Held here: a handler that destroys the module leaves the data to the handlers after it.
    std::shared_ptr<Pointer> held = slot;
    Pointer& p = *held;
    PointerEventData& d = p.data;
    d.pointerId = s.fingerId;
    d.delta = s.position - d.position;
    if (!p.down && !s.down) d.delta = {};
    d.position = s.position;
    d.pointerCurrentRaycast = sys->Raycast(s.position);
    if (!self || !sys) return;
    bool alive = true;
    if (s.down && !p.down) {
      alive = Press(self, sys, p);
    } else if (!s.down && p.down) {
      alive = Release(self, p, s.isTouch);
    } else if (s.down || !s.isTouch) {
      alive = Move(self, sys, p);
    }
    if (!alive || !self || !sys) return;
  }
  // Pointers not seen this frame are gone: a touch that vanished is released where it was.
  std::vector<std::shared_ptr<Pointer>> gone;
  for (auto& [id, p] : pointers_) {
    bool seen = std::any_of(samples.begin(), samples.end(),
                            [&, id = id](const PointerSample& s) { return s.fingerId == id; });
    if (!seen && p->down) gone.push_back(p);
  }
  for (auto& p : gone)
    if (!Release(self, *p, true)) return;
}

bool StandaloneInputModule::Press(const Self& self, const System& sys, Pointer& p) {
  PointerEventData& d = p.data;
  p.down = true;
  d.delta = {};
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  d.pressEventCamera = d.pointerCurrentRaycast.camera;
  d.eligibleForClick = true;
  d.dragging = false;
  const WeakRef<SceneObject> over = d.pointerCurrentRaycast.gameObject;
  if (!HandleEnterExit(self, p, over.Get())) return false;

  // A press elsewhere than the selection deselects it; a select handler under the pointer
  // becomes the selection.
  if (!sys) return true;
  SceneObject* selectable = EE::GetEventHandler<ISelectHandler>(over.Get());
  if (selectable != sys->CurrentSelectedGameObject()) sys->SetSelectedGameObject(selectable);
  if (!self) return false;
  if (!sys) return true;

  d.rawPointerPress = over.Get();
  WeakRef<SceneObject> pressed = EE::ExecuteHierarchy<IPointerDownHandler>(
      over.Get(), "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  if (!self) return false;
  if (!pressed) pressed = EE::GetEventHandler<IPointerClickHandler>(over.Get());
  d.pointerPress = pressed;
  d.clickTime = float(Time::UnscaledTime());
  d.pointerDrag = EE::GetEventHandler<IDragHandler>(over.Get());
  if (!d.pointerDrag) d.pointerDrag = EE::GetEventHandler<IBeginDragHandler>(over.Get());
  return true;
}

bool StandaloneInputModule::Move(const Self& self, const System& sys, Pointer& p) {
  PointerEventData& d = p.data;
  if (!HandleEnterExit(self, p, d.pointerCurrentRaycast.gameObject.Get())) return false;
  if (!p.down || !sys) return true;
  if (d.pointerDrag && !d.dragging) {
    Vec2 moved = d.position - d.pressPosition;
    if (moved.Magnitude() >= float(sys->pixelDragThreshold)) {
      Send<IBeginDragHandler>(d.pointerDrag, "OnBeginDrag",
                              [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      if (!self) return false;
      d.dragging = true;
      // A drag taken by another object than the pressed one ends that press.
      if (d.pointerPress && !(d.pointerPress == d.pointerDrag)) {
        Send<IPointerUpHandler>(d.pointerPress, "OnPointerUp",
                                [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        if (!self) return false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
      }
      d.eligibleForClick = false;
    }
  }
  if (d.dragging && !(d.delta == Vec2{}))
    Send<IDragHandler>(d.pointerDrag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
  return bool(self);
}

bool StandaloneInputModule::Release(const Self& self, Pointer& p, bool isTouch) {
  PointerEventData& d = p.data;
  p.down = false;
  // Weak: the up handler may destroy what is under the pointer (a panel closed on release).
  const WeakRef<SceneObject> over = d.pointerCurrentRaycast.gameObject;
  if (d.pointerPress) {
    Send<IPointerUpHandler>(d.pointerPress, "OnPointerUp",
                            [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    if (!self) return false;
    SceneObject* clickHandler = EE::GetEventHandler<IPointerClickHandler>(over.Get());
    if (d.eligibleForClick && clickHandler && d.pointerPress.Get() == clickHandler) {
      ++d.clickCount;
      Send<IPointerClickHandler>(clickHandler, "OnPointerClick",
                                 [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
      if (!self) return false;
    }
  }
  if (d.dragging) {
    if (SceneObject* target = over.Get())
      EE::ExecuteHierarchy<IDropHandler>(target, "OnDrop", [&](IDropHandler& h) { h.OnDrop(d); });
    if (!self) return false;
    Send<IEndDragHandler>(d.pointerDrag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    if (!self) return false;
  }
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  // A finger that lifts leaves everything; a mouse goes on hovering.
  return HandleEnterExit(self, p, isTouch ? nullptr : over.Get());
}

bool StandaloneInputModule::HandleEnterExit(const Self& self, Pointer& p, SceneObject* newEnter) {
  PointerEventData& d = p.data;
  const int pointerId = d.pointerId;
  SceneObject* old = d.pointerEnter.Get();
  if (old == newEnter && (old || !hovered_.count(pointerId))) return true;
  // Ids only from here on: every handler may destroy any object of either chain.
  std::vector<ObjectId> after;
  for (SceneObject* go : Chain(newEnter)) after.push_back(go->Id());
  const std::vector<ObjectId> before = hovered_[pointerId];
  hovered_[pointerId] = after;
  d.pointerEnter = newEnter;
  // Exits first, deepest first, for what the pointer left; then enters for what it reached.
  for (ObjectId id : before) {
    if (Contains(after, id)) continue;
    Send<IPointerExitHandler>(WeakRef<SceneObject>(static_cast<SceneObject*>(Object::Resolve(id))),
                              "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    if (!self) return false;
  }
  for (ObjectId id : after) {
    if (Contains(before, id)) continue;
    Send<IPointerEnterHandler>(WeakRef<SceneObject>(static_cast<SceneObject*>(Object::Resolve(id))),
                               "OnPointerEnter",
                               [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
    if (!self) return false;
  }
  return true;
}

VUZ_REGISTER_COMPONENT(StandaloneInputModule, Component) {}

}  // namespace engine
