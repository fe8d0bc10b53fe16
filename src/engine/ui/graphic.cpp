/*
 * Builds an element's mesh on demand and answers what drawing and pointer hits ask of it. Mesh
 * compares the current rectangle and colour with those of the last build and calls the
 * OnPopulateMesh hook when they differ or the dirty flag is set. The alpha and raycast checks keep
 * no state: they walk up the ancestors at each call.
 */
#include "engine/ui/graphic.h"

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/ui_transform_utility.h"

namespace engine {

UiTransform* Graphic::UiTransformOf() const {
  return GetGameObject().GetUiTransform();
}

Canvas* Graphic::GetCanvas() const {
  return Canvas::FindInParents(GetGameObject());
}

void Graphic::SetAllDirty() {
  verticesDirty_ = true;
}

// Other values that shape the mesh are not compared here, so changing one needs SetVerticesDirty.
const std::vector<UIVertex>& Graphic::Mesh() {
  UiTransform* rt = UiTransformOf();
  Rect r = rt ? rt->GetRect() : Rect{};
  if (verticesDirty_ || !(r == builtRect_) || !(color == builtColor_)) {
    mesh_.clear();
    // The built state is stored before the hook runs because the base hook reads builtRect_.
    // Clearing the flag first lets a hook that marks the element dirty again get another rebuild.
    builtRect_ = r;
    builtColor_ = color;
    verticesDirty_ = false;
    ++rebuilds_;
    OnPopulateMesh(mesh_);
  }
  return mesh_;
}

void Graphic::PopulateQuad(std::vector<UIVertex>& v, Rect r) const {
  v.push_back({{r.x, r.y, 0}, color, {0, 0}});
  v.push_back({{r.x, r.y + r.height, 0}, color, {0, 1}});
  v.push_back({{r.x + r.width, r.y + r.height, 0}, color, {1, 1}});
  v.push_back({{r.x + r.width, r.y, 0}, color, {1, 0}});
}

void Graphic::OnPopulateMesh(std::vector<UIVertex>& vertices) {
  PopulateQuad(vertices, builtRect_);
}

bool Graphic::Contains(Vec2 screenPoint, Camera* eventCamera) const {
  UiTransform* rt = UiTransformOf();
  return rt && UiTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

float Graphic::InheritedAlpha() const {
  float a = 1;
  for (const SceneObject* at = &GetGameObject(); at; at = at->Parent()) {
    bool stop = false;
    for (auto* g : at->GetComponents<CanvasGroup>()) {
      if (!g->Enabled()) continue;
      a *= g->alpha;
      // The walk stops only after this object's components are done, so groups beside an ignoring
      // one still count: 0.5 and 0.8 on one object give 0.4.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  return a;
}

bool Graphic::Raycast(Vec2 screenPoint, Camera* eventCamera) const {
  if (!raycastTarget || !IsActiveAndEnabled()) return false;
  // Ends the group checks alone; raycast filters further up can still refuse the point.
  bool groupsDone = false;
  for (SceneObject* at = &GetGameObject(); at; at = at->Parent()) {
    for (auto& c : at->Components()) {
      if (!c->Enabled()) continue;
      if (!groupsDone) {
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) {
          if (!g->blocksRaycasts) return false;
          if (g->ignoreParentGroups) groupsDone = true;
        }
      }
      if (auto* f = dynamic_cast<IRaycastFilter*>(c.get()))
        if (!f->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
  }
  return true;
}

VUZ_REGISTER_COMPONENT(Graphic, Component) {
  c.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
