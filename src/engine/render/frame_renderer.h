#pragma once
// Draws one frame of the current engine's scene with a painter: the camera's background, the
// canvases in sorting order with their images and texts, then the debug GUI labels, all
// fitted into the painter's output with bars where its aspect differs.
#include <string>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/render/canvas_space.h"

namespace engine {

class Painter;
class SceneObject;
class Canvas;
class Image;
class Text;
class Texture2D;

class FrameRenderer {
 public:
  // `gameWidth` x `gameHeight`: the game's screen in UI units.
  void Draw(Painter& painter, int gameWidth, int gameHeight);

 private:
  void DrawTree(Painter& p, const SceneObject& o, const Canvas& group, const CanvasSpace& space);
  void DrawImage(Painter& p, const Image& image, const CanvasSpace& space);
  void DrawText(Painter& p, const Text& text, const CanvasSpace& space);
  void DrawGui(Painter& p, const ViewFit& fit);
  const Texture2D* Sprite(const std::string& path);

  // Built-in sprite paths already looked up, so a missing one is reported once.
  std::unordered_map<std::string, ObjectId> sprites_;
};

}  // namespace engine
