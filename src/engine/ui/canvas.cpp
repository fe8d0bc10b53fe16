/*
 * Sizes a canvas to the screen, marks the graphics below it for rebuilding and finds the canvas
 * that decides its sorting. The sorting queries rest on FindInParents, which climbs from the given
 * object itself.
 */
#include "engine/ui/canvas.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {
void MarkGraphics(SceneObject& go) {
  for (auto* g : go.GetComponents<Graphic>()) g->SetAllDirty();
  for (auto& ch : go.Children()) MarkGraphics(*ch);
}
}  // namespace

void Canvas::Awake() {
  if (auto* rt = GetGameObject().GetUiTransform()) {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({float(Screen::Width()), float(Screen::Height())});
  }
}

void Canvas::OnEnable() {
  ++rebuilds_;
  MarkGraphics(GetGameObject());
}

Canvas* Canvas::FindInParents(const SceneObject& go) {
  for (const SceneObject* at = &go; at; at = at->Parent())
    if (auto* c = at->GetComponent<Canvas>()) return c;
  return nullptr;
}

bool Canvas::IsSortingRoot() const {
  if (overrideSorting) return true;
  SceneObject* parent = GetGameObject().Parent();
  // The search starts at the parent, since starting at this object would find this very canvas.
  return !parent || !FindInParents(*parent);
}

Canvas* Canvas::SortingCanvas() {
  // A canvas that is no sorting root has a canvas above it, so the parent is never null in the
  // loop. For C inside B inside A, C yields A, or B if B overrides sorting.
  Canvas* at = this;
  while (!at->IsSortingRoot()) at = FindInParents(*at->GetGameObject().Parent());
  return at;
}

VUZ_REGISTER_COMPONENT(Canvas, Component) {
  c.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("overrideSorting", &Canvas::overrideSorting)
      .Field("worldCamera", &Canvas::worldCamera);
}

}  // namespace engine
