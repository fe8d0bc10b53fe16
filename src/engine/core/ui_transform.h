#pragma once
// Placement of a UI element inside its parent's rectangle: anchors, pivot and size.
#include "engine/core/transform.h"

namespace engine {

enum class Axis { Horizontal = 0, Vertical = 1 };

class UiTransform : public Transform {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 v) { anchorMin_ = v; }
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 v) { anchorMax_ = v; }
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 v) { pivot_ = v; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 v) { sizeDelta_ = v; }

  // The pivot's position relative to the anchor reference point.
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 p);

  // The rectangle in local coordinates (its origin at the pivot).
  Rect GetRect() const;
  float Width() const { return GetRect().width; }
  float Height() const { return GetRect().height; }
  // Sets the size along one axis to `size`, keeping the current anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

 private:
  Rect ParentRect() const;
  Vec2 AnchorReference() const;

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
