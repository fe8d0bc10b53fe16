/*
 * Turns the frame's pointer samples into enter, exit, down, up, click, drag and drop events.
 * Process updates each pointer's event data and raycast, then compares the sample's button state
 * with the stored one to choose Press, Release or Move. The targets chosen in Press live in the
 * pointer's data until Release clears them, so a drag keeps its object even when the pointer
 * leaves it. Hovering is tracked separately, as the chain of object ids last entered by each
 * pointer.
 */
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

bool Contains(const std::vector<SceneObject*>& v, const SceneObject* go) {
  return std::find(v.begin(), v.end(), go) != v.end();
}

// Each handler gets the data as it stands at its call.
template <class H, class F>
void Send(SceneObject* go, const char* name, F call) {
  EE::Execute<H>(go, name, std::function<void(H&)>(call));
}

}  // namespace

void StandaloneInputModule::Process(EventSystem& system) {
  // Handlers called below can destroy this module or the event system, so both are checked again
  // after each step that may run foreign code.
  WeakRef<StandaloneInputModule> self = this;
  WeakRef<EventSystem> sys = &system;
  // A copy, so the list stays the same while handlers run.
  const std::vector<PointerSample> samples = Input::FrameSamples();
  for (const PointerSample& s : samples) {
    Pointer& p = pointers_[s.fingerId];
    PointerEventData& d = p.data;
    d.pointerId = s.fingerId;
    d.delta = s.position - d.position;
    // A hovering pointer reports no movement; this also hides the jump from the default position
    // when a pointer first appears.
    if (!p.down && !s.down) d.delta = {};
    d.position = s.position;
    d.pointerCurrentRaycast = system.Raycast(s.position);
    if (!self || !sys) return;
    if (s.down && !p.down) {
      Press(system, p);
    } else if (!s.down && p.down) {
      Release(p, s);
    } else if (s.down || !s.isTouch) {
      Move(system, p);
    }
    if (!self || !sys) return;
  }
  // Pointers not seen this frame are gone: a touch that vanished is released where it was.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    bool seen = std::any_of(samples.begin(), samples.end(),
                            [&](const PointerSample& s) { return s.fingerId == it->first; });
    if (!seen && it->second.down) {
      // Built as a lifted touch at the last known position, so Release also clears everything the
      // pointer hovered.
      PointerSample gone{it->second.data.position, false, true, it->first};
      Release(it->second, gone);
      if (!self) return;
    }
    ++it;
  }
}

void StandaloneInputModule::Press(EventSystem& system, Pointer& p) {
  PointerEventData& d = p.data;
  p.down = true;
  d.delta = {};
  d.pressPosition = d.position;
  d.pointerPressRaycast = d.pointerCurrentRaycast;
  d.pressEventCamera = d.pointerCurrentRaycast.camera;
  d.eligibleForClick = true;
  d.dragging = false;
  SceneObject* over = d.pointerCurrentRaycast.gameObject.Get();
  // Comes before the down event, so a touch that has just appeared enters an object before
  // pressing it.
  HandleEnterExit(p, over);

  WeakRef<EventSystem> sys = &system;
  // A press elsewhere than the selection deselects it; a select handler under the pointer
  // becomes the selection.
  SceneObject* selectable = EE::GetEventHandler<ISelectHandler>(over);
  // Pressing the present selection again sends no further select events.
  if (selectable != system.CurrentSelectedGameObject()) system.SetSelectedGameObject(selectable);
  if (!sys) return;

  d.rawPointerPress = over;
  SceneObject* pressed = EE::ExecuteHierarchy<IPointerDownHandler>(
      over, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // Without a down handler the nearest click handler counts as pressed, so Release can still match
  // it for a click.
  if (!pressed) pressed = EE::GetEventHandler<IPointerClickHandler>(over);
  d.pointerPress = pressed;
  d.clickTime = float(Time::UnscaledTime());
  // The nearest drag handler wins over a nearer object that handles only the beginning of a drag.
  d.pointerDrag = EE::GetEventHandler<IDragHandler>(over);
  if (!d.pointerDrag) d.pointerDrag = EE::GetEventHandler<IBeginDragHandler>(over);
}

void StandaloneInputModule::Move(EventSystem& system, Pointer& p) {
  PointerEventData& d = p.data;
  HandleEnterExit(p, d.pointerCurrentRaycast.gameObject.Get());
  if (!p.down) return;
  SceneObject* drag = d.pointerDrag.Get();
  if (drag && !d.dragging) {
    Vec2 moved = d.position - d.pressPosition;
    // With a threshold of 10, a move from (100, 100) to (106, 108) has length 10 and starts the
    // drag. The distance is from the press, so slow movement adds up.
    if (moved.Magnitude() >= float(system.pixelDragThreshold)) {
      Send<IBeginDragHandler>(drag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
      d.dragging = true;
      // A drag taken by another object than the pressed one ends that press.
      if (SceneObject* pressed = d.pointerPress.Get(); pressed && pressed != d.pointerDrag.Get()) {
        Send<IPointerUpHandler>(pressed, "OnPointerUp",
                                [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        // Cleared so that Release does not send a second up event.
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
      }
      // Only a started drag cancels the click. Where nothing handles drags, the pointer may wander
      // any distance and still click if it is released over the same handler.
      d.eligibleForClick = false;
    }
  }
  // Read again because the begin handler may have destroyed the object. The frame that starts the
  // drag goes on to send OnDrag as well.
  drag = d.pointerDrag.Get();
  if (d.dragging && drag && !(d.delta == Vec2{}))
    Send<IDragHandler>(drag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(d); });
}

// The order is up, click, drop, end of drag, and only then are the targets cleared, so each
// handler still sees the press and drag it belongs to.
void StandaloneInputModule::Release(Pointer& p, const PointerSample& s) {
  PointerEventData& d = p.data;
  p.down = false;
  SceneObject* over = d.pointerCurrentRaycast.gameObject.Get();
  if (SceneObject* pressed = d.pointerPress.Get()) {
    Send<IPointerUpHandler>(pressed, "OnPointerUp",
                            [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // The click goes to the handler nearest the release point and only if it is the pressed
    // object. Pressing one child of a button and releasing on another still clicks when both lead
    // up to that button. If a child took the down event but has no click handler, its ancestor
    // gets no click.
    SceneObject* clickHandler = EE::GetEventHandler<IPointerClickHandler>(over);
    if (d.eligibleForClick && d.pointerPress.Get() == clickHandler && clickHandler) {
      ++d.clickCount;
      Send<IPointerClickHandler>(clickHandler, "OnPointerClick",
                                 [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
  }
  if (d.dragging) {
    if (over)
      EE::ExecuteHierarchy<IDropHandler>(over, "OnDrop", [&](IDropHandler& h) { h.OnDrop(d); });
    if (SceneObject* drag = d.pointerDrag.Get())
      Send<IEndDragHandler>(drag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  }
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = nullptr;
  d.rawPointerPress = nullptr;
  d.pointerDrag = nullptr;
  // A finger that lifts leaves everything; a mouse goes on hovering.
  HandleEnterExit(p, s.isTouch ? nullptr : over);
}

void StandaloneInputModule::HandleEnterExit(Pointer& p, SceneObject* newEnter) {
  PointerEventData& d = p.data;
  SceneObject* old = d.pointerEnter.Get();
  // An unchanged target needs no events. A null one is still processed if the pointer has a hover
  // list: the entered object may have been destroyed, and its surviving ancestors are then owed
  // their exits.
  if (old == newEnter && (old || !hovered_.count(p.data.pointerId))) return;
  std::vector<ObjectId>& was = hovered_[p.data.pointerId];
  std::vector<SceneObject*> now = Chain(newEnter);
  // Exits first, deepest first, for what the pointer left; then enters for what it reached.
  std::vector<ObjectId> before = was;
  d.pointerEnter = newEnter;
  // Objects in both chains get neither event. Moving from C to its sibling D, both under B,
  // compares C, B with D, B: C gets an exit and D an enter, while B stays entered.
  for (ObjectId id : before) {
    auto* go = static_cast<SceneObject*>(Object::Resolve(id));
    if (go && !Contains(now, go))
      Send<IPointerExitHandler>(go, "OnPointerExit",
                                [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
  }
  std::vector<ObjectId> after;
  for (SceneObject* go : now) after.push_back(go->Id());
  for (SceneObject* go : now) {
    bool had = std::find(before.begin(), before.end(), go->Id()) != before.end();
    if (!had && Object::Resolve(go->Id()) == go)
      Send<IPointerEnterHandler>(go, "OnPointerEnter",
                                 [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
  }
  // The new chain becomes the list that the next change of target is compared with.
  hovered_[p.data.pointerId] = after;
}

VUZ_REGISTER_COMPONENT(StandaloneInputModule, Component) {}

}  // namespace engine
