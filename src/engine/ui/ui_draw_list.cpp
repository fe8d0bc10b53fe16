/*
 * Flattens the scene tree into the list of graphics to draw. Collect lets Walk gather batches from
 * each root, sorts the batches by their canvas, then writes out their graphics batch by batch.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>

#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_kinds.h"

namespace engine {
namespace {

struct Batch {
  Canvas* canvas;
  std::vector<Graphic*> graphics;
};

// One walk over the scene: each canvas that starts a batch opens one, and graphics join the
// batch they are drawn with, in tree order.
void Walk(SceneObject& go, int batch, std::vector<Batch>& batches) {
  if (!go.ActiveInHierarchy()) return;
  if (Canvas* c = UiKinds::CanvasOf(go)) {
    if (!c->Enabled()) return;
    if (batch < 0 || c->overrideSorting) {
      // The batch is handed down as an index, because a push_back deeper in the walk may
      // reallocate the vector and leave a reference dangling.
      batch = int(batches.size());
      batches.push_back({c, {}});
    }
  }
  if (batch >= 0) {
    for (auto& comp : go.Components())
      if (Graphic* g = UiKinds::AsGraphic(comp.get()); g && g->Enabled())
        batches[size_t(batch)].graphics.push_back(g);
  }
  for (auto& ch : go.Children()) Walk(*ch, batch, batches);
}

}  // namespace

void UiDrawList::Collect(Scene& scene, std::vector<DrawItem>& out) {
  out.clear();
  std::vector<Batch> batches;
  for (auto& r : scene.Roots()) Walk(*r, -1, batches);
  // Stability keeps equal orders in walk order: canvases with orders 0, 5, 0 come out as first,
  // third, second.
  std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  for (Batch& b : batches)
    for (Graphic* g : b.graphics) out.push_back({g, b.canvas});
}

std::vector<DrawItem> UiDrawList::Collect(Scene& scene) {
  std::vector<DrawItem> out;
  Collect(scene, out);
  return out;
}

}  // namespace engine
