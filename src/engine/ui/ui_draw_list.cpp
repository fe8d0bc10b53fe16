#include "engine/ui/ui_draw_list.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {
namespace {

void FindBatches(SceneObject& go, bool underCanvas, std::vector<Canvas*>& out) {
  if (!go.ActiveInHierarchy()) return;
  Canvas* c = go.GetComponent<Canvas>();
  if (c && c->Enabled() && (!underCanvas || c->overrideSorting)) out.push_back(c);
  if (c && !c->Enabled()) return;
  for (auto& ch : go.Children()) FindBatches(*ch, underCanvas || c, out);
}

void Gather(SceneObject& go, Canvas* batch, bool top, std::vector<DrawItem>& out) {
  if (!go.ActiveInHierarchy()) return;
  if (!top) {
    if (Canvas* c = go.GetComponent<Canvas>(); c && (c->overrideSorting || !c->Enabled()))
      return;  // drawn as its own batch, or not at all
  }
  for (auto& comp : go.Components())
    if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->Enabled()) out.push_back({g, batch});
  for (auto& ch : go.Children()) Gather(*ch, batch, false, out);
}

}  // namespace

void UiDrawList::Collect(Scene& scene, std::vector<DrawItem>& out) {
  out.clear();
  std::vector<Canvas*> batches;
  for (auto& r : scene.Roots()) FindBatches(*r, false, batches);
  std::stable_sort(batches.begin(), batches.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : batches) Gather(c->GetGameObject(), c, true, out);
}

std::vector<DrawItem> UiDrawList::Collect(Scene& scene) {
  std::vector<DrawItem> out;
  Collect(scene, out);
  return out;
}

}  // namespace engine
