#pragma once
// Base of the drawn UI elements (images, texts): colour, whether it takes pointer hits, and
// its mesh, built in the element's own rectangle and rebuilt when marked dirty or when its
// rectangle or colour changed. Subclasses shape the mesh in OnPopulateMesh.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace engine {

class Camera;
class Canvas;
class UiTransform;

struct UIVertex {
  Vec3 position;
  Color color;
  Vec2 uv;
};

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  UiTransform* UiTransformOf() const;
  // The nearest canvas on this object or its ancestors.
  Canvas* GetCanvas() const;

  // Marks layout, vertices and material for rebuild.
  void SetAllDirty();
  void SetVerticesDirty() { verticesDirty_ = true; }
  bool VerticesDirty() const { return verticesDirty_; }
  // The mesh in local coordinates, rebuilt first when needed.
  const std::vector<UIVertex>& Mesh();
  int RebuildCount() const { return rebuilds_; }

  // Whether a screen point over this element hits it: raycast target, canvas groups that
  // block raycasts and raycast filters on the object and its ancestors.
  bool Raycast(Vec2 screenPoint, Camera* eventCamera) const;
  // Whether the point lies inside the element's rectangle.
  bool Contains(Vec2 screenPoint, Camera* eventCamera) const;
  // The alpha of the canvas groups above, multiplied.
  float InheritedAlpha() const;

  void OnEnable() override { SetAllDirty(); }

 protected:
  // The vertices of a simple quad: bottom-left, top-left, top-right, bottom-right.
  virtual void OnPopulateMesh(std::vector<UIVertex>& vertices);
  void PopulateQuad(std::vector<UIVertex>& vertices, Rect r) const;

 private:
  std::vector<UIVertex> mesh_;
  bool verticesDirty_ = true;
  Rect builtRect_;
  Color builtColor_;
  int rebuilds_ = 0;
};

}  // namespace engine
