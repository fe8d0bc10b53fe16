/*
 * Walks the active scene objects depth first, parents before children, records their enabled
 * canvases and then sorts the records.
 */
#include "engine/render/canvas_order.h"

#include <algorithm>

#include "engine/core/scene_object.h"
#include "engine/loop/engine.h"
#include "engine/ui/canvas.h"

namespace engine {
namespace {

void Collect(const SceneObject& o, const Canvas* root, std::vector<CanvasGroupDraw>& out) {
  // An inactive object drops its whole subtree.
  if (!o.ActiveInHierarchy()) return;
  const Canvas* here = CanvasOn(o);
  if (here) {
    // Set at the outermost canvas and passed down by value, so sibling subtrees do not see it.
    if (!root) root = here;
    out.push_back({here, root, here->sortingOrder});
  }
  for (auto& child : o.Children()) Collect(*child, root, out);
}

}  // namespace

const Canvas* CanvasOn(const SceneObject& object) {
  for (auto& c : object.Components())
    if (auto* canvas = dynamic_cast<const Canvas*>(c.get()); canvas && canvas->Enabled())
      return canvas;
  return nullptr;
}

std::vector<CanvasGroupDraw> CollectCanvases() {
  std::vector<CanvasGroupDraw> out;
  for (auto& root : Engine::Current().GetScene().Roots()) Collect(*root, nullptr, out);
  // Must be stable: orders 5, 0, 5 become 0, then the first 5, then the second.
  std::stable_sort(out.begin(), out.end(), [](const CanvasGroupDraw& a, const CanvasGroupDraw& b) {
    return a.sortingOrder < b.sortingOrder;
  });
  return out;
}

}  // namespace engine
