#pragma once
// The root of a UI tree; a root canvas's rectangle follows the screen, in canvas units of
// `ScaleFactor()` screen pixels each (a CanvasScaler beside it sets the factor). A nested
// canvas keeps its own rectangle and draws with its parent unless it overrides the sorting.
// Switching a canvas off and on rebuilds the graphics below it.
#include "engine/core/component.h"
#include "engine/core/weak_ref.h"

namespace engine {

class Camera;
class SceneObject;

class Canvas : public Component {
 public:
  void Awake() override;
  void OnEnable() override;

  int sortingOrder = 0;
  bool overrideSorting = false;
  WeakRef<Camera> worldCamera;  // none: screen overlay

  // The nearest canvas on `go` or its ancestors.
  static Canvas* FindInParents(const SceneObject& go);
  // Whether this canvas starts a drawing batch of its own (a root, or overriding sorting).
  bool IsSortingRoot() const;
  // The canvas whose sorting this one draws with.
  Canvas* SortingCanvas();
  // No canvas above it: it takes the screen.
  bool IsRootCanvas() const;
  // The outermost canvas above this one (itself for a root).
  const Canvas* RootCanvas() const;
  // The root canvas above `go`'s nearest canvas, or nullptr.
  static const Canvas* RootOf(const SceneObject& go);
  // Screen pixels per unit of the UI under `go` (1 outside a canvas).
  static float ScreenScaleOf(const SceneObject& go);
  // The screen's width and height in the units of the UI under `go`.
  static float ScreenWidthIn(const SceneObject& go);
  static float ScreenHeightIn(const SceneObject& go);
  float ScaleFactor() const { return scaleFactor_; }
  // A root canvas is laid out again over the screen at the new factor.
  void SetScaleFactor(float factor);
  // Lays a root canvas out over the screen; a nested one is left as it is.
  void FitScreen();
  int RebuildCount() const { return rebuilds_; }

 private:
  int rebuilds_ = 0;
  float scaleFactor_ = 1;
};

}  // namespace engine
