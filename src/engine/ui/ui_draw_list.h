#pragma once
// The graphics of the scene in drawing order: canvases that start a batch (root canvases and
// those overriding the sorting) by sorting order, ties in scene order; inside a batch, its
// objects in tree order (parents before children, siblings in order). Inactive objects,
// disabled canvases and disabled graphics are left out. The last graphic is drawn on top.
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Scene;

struct DrawItem {
  Graphic* graphic;
  Canvas* canvas;  // the batch it draws with
};

class UiDrawList {
 public:
  static std::vector<DrawItem> Collect(Scene& scene);
  static void Collect(Scene& scene, std::vector<DrawItem>& out);
};

}  // namespace engine
