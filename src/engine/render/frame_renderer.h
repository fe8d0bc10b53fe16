#pragma once
// Draws one frame of the current engine's scene with a painter: the camera's background, the
// UI graphics in the draw list's order (their meshes, sprites, override sprites, colours and
// canvas-group alpha; texts through the painter's fonts) with the particle systems and trails
// among them by sorting order, then the debug GUI labels, all
// fitted into the painter's output with bars where its aspect differs.
#include <vector>

#include "engine/render/canvas_space.h"
#include "engine/render/effect_drawer.h"
#include "engine/render/painter.h"

namespace engine {

class Graphic;
class Image;
class Text;

class FrameRenderer {
 public:
  // `gameWidth` x `gameHeight`: the game's screen in UI units.
  void Draw(Painter& painter, int gameWidth, int gameHeight);
  // The debug GUI's labels are drawn unless turned off (they sit over the game's top left).
  void SetDrawGui(bool on) { drawGui_ = on; }

 private:
  void DrawImage(Painter& p, Image& image, const CanvasSpace& space, float alpha);
  void DrawText(Painter& p, Text& text, const CanvasSpace& space, float alpha);
  void DrawGui(Painter& p, const ViewFit& fit);

  bool drawGui_ = true;
  EffectDrawer effects_;
  std::vector<PaintVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
