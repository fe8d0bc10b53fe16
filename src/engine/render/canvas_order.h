#pragma once
// The canvases of the scene in drawing order: by sorting order, ties in hierarchy order. A
// canvas inside another canvas draws as a group of its own (its sorting order counts) but in
// the coordinates of the outermost canvas, as the screen-space UI is laid out.
#include <vector>

namespace engine {

class Canvas;
class SceneObject;

struct CanvasGroupDraw {
  const Canvas* canvas = nullptr;  // the group's own canvas: its subtree is drawn
  const Canvas* root = nullptr;    // the outermost canvas above it: its space is the screen
  int sortingOrder = 0;
};

std::vector<CanvasGroupDraw> CollectCanvases();

// The canvas (enabled) on this object, if any.
const Canvas* CanvasOn(const SceneObject& object);

}  // namespace engine
