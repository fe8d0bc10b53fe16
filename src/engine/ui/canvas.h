#pragma once
// The root of a UI tree; a root canvas's rectangle follows the screen. A nested canvas draws
// with its parent unless it overrides the sorting. Switching a canvas off and on rebuilds
// the graphics below it.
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
  int RebuildCount() const { return rebuilds_; }

 private:
  int rebuilds_ = 0;
};

}  // namespace engine
