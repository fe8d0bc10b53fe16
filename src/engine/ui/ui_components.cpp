/*
 * Fits a canvas to the screen when it awakes, runs the click listeners of buttons, and registers
 * the fields of the basic UI components. A click passes from Button::Click to ClickEvent::Invoke,
 * which walks a copy of the listener list while checking each entry against the live one.
 */
#include <algorithm>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine {

void Canvas::Awake() {
  if (auto* rt = GetGameObject().GetUiTransform()) {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({float(Screen::Width()), float(Screen::Height())});
  }
}

int ClickEvent::AddListener(Listener l) {
  listeners_.emplace_back(next_, std::move(l));
  return next_++;
}

void ClickEvent::RemoveListener(int id) {
  listeners_.erase(
      std::remove_if(listeners_.begin(), listeners_.end(), [id](auto& p) { return p.first == id; }),
      listeners_.end());
}

void ClickEvent::RemoveAllListeners() {
  listeners_.clear();
}

void ClickEvent::Invoke() {
  // Listeners may remove themselves (or others) while running.
  auto copy = listeners_;
  // A listener may destroy this event, so the token is watched through a local weak pointer; once
  // it has expired, no member may be touched.
  std::weak_ptr<char> alive = life_.token;
  for (auto& entry : copy) {
    if (alive.expired()) return;
    const int id = entry.first;
    // Looking the id up in the live list skips a listener that an earlier one removed. One added
    // during the run is not in the copy and waits for the next Invoke.
    bool still =
        std::any_of(listeners_.begin(), listeners_.end(), [&](auto& p) { return p.first == id; });
    if (still && entry.second) entry.second();
  }
}

void Button::Click() {
  if (interactable && IsActiveAndEnabled()) onClick_.Invoke();
}

VUZ_REGISTER_COMPONENT(Text, Component) {
  c.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("color", &Text::color);
}
VUZ_REGISTER_COMPONENT(Image, Component) {
  c.Field("color", &Image::color)
      .Field("sprite", &Image::sprite)
      .Field("raycastTarget", &Image::raycastTarget);
}
VUZ_REGISTER_COMPONENT(Canvas, Component) {
  c.Field("sortingOrder", &Canvas::sortingOrder);
}
VUZ_REGISTER_COMPONENT(Button, Component) {
  c.Field("interactable", &Button::interactable);
}

}  // namespace engine
