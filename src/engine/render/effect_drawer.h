#pragma once
// Draws the world effects: particle systems (soft-edged discs fading out over their life) and
// trail renderers (strips narrowing towards their tail and fading out), seen through the
// first camera, in output pixels. Each effect has the sorting order of the Renderer on its
// object (0 without one), so the frame renderer can put it among the canvases.
#include <vector>

#include "engine/render/painter.h"
#include "engine/render/view_fit.h"

namespace engine {

class Camera;
class Component;
class Scene;

class EffectDrawer {
 public:
  // Collects the active effects of the scene, ordered by their sorting order (stable).
  void Collect(Scene& scene);
  // Draws the collected effects whose sorting order is below `order`, once each.
  void DrawBelow(Painter& p, int order, const Camera* camera, const ViewFit& fit);
  void DrawRest(Painter& p, const Camera* camera, const ViewFit& fit);

 private:
  struct Item {
    const Component* effect;
    int order;
  };
  void DrawOne(Painter& p, const Component& effect, const Camera* camera, const ViewFit& fit);

  std::vector<Item> items_;
  size_t next_ = 0;
  std::vector<PaintVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
