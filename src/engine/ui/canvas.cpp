/*
 * Fits root canvases to the screen, finds the canvas that governs an object and marks graphics
 * dirty. The lookups rest on FindInParents, which climbs from an object, itself included, to the
 * nearest canvas. Screen sizes in canvas units use the outermost canvas's factor, so a nested
 * canvas's own factor does not count there.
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
  FitScreen();
}

void Canvas::FitScreen() {
  // A nested canvas (a dialog with its own sorting) keeps the rectangle its scene gave it.
  if (!IsRootCanvas()) return;
  if (auto* rt = GetGameObject().GetUiTransform()) {
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // With both anchors at one point the size delta is the whole size: 1080 pixels at factor 2
    // give 540 units.
    rt->SetSizeDelta(
        {float(Screen::Width()) / scaleFactor_, float(Screen::Height()) / scaleFactor_});
  }
}

float Canvas::ScreenWidthIn(const SceneObject& go) {
  return float(Screen::Width()) / ScreenScaleOf(go);
}

float Canvas::ScreenHeightIn(const SceneObject& go) {
  return float(Screen::Height()) / ScreenScaleOf(go);
}

void Canvas::SetScaleFactor(float factor) {
  // Zero, negative and NaN factors become 1, since FitScreen divides by this value.
  scaleFactor_ = factor > 0 ? factor : 1;
  FitScreen();
  MarkGraphics(GetGameObject());
}

bool Canvas::IsRootCanvas() const {
  SceneObject* parent = GetGameObject().Parent();
  // The search starts at the parent because FindInParents would otherwise return this canvas
  // itself.
  return !parent || !FindInParents(*parent);
}

const Canvas* Canvas::RootCanvas() const {
  const Canvas* c = this;
  while (!c->IsRootCanvas()) c = FindInParents(*c->GetGameObject().Parent());
  return c;
}

const Canvas* Canvas::RootOf(const SceneObject& go) {
  const Canvas* c = FindInParents(go);
  return c ? c->RootCanvas() : nullptr;
}

float Canvas::ScreenScaleOf(const SceneObject& go) {
  const Canvas* root = RootOf(go);
  return root ? root->ScaleFactor() : 1;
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
  return overrideSorting || IsRootCanvas();
}

Canvas* Canvas::SortingCanvas() {
  // The climb stops at the root canvas at the latest, as a root counts as a sorting root.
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
