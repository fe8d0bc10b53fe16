#pragma once
// A scroll view: drags move its content inside its own rectangle (the viewport) along the
// enabled axes. Pulled past an end the content follows at a rubber band and springs back
// once released; let go while moving it coasts and slows down. Its drag handlers are public,
// so that components on the content (a card that decides a drag is a scroll) forward to it.
#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class UiTransform;

class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

  WeakRef<UiTransform> content;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept after one second

  void OnBeginDrag(const PointerEventData& data) override;
  void OnDrag(const PointerEventData& data) override;
  void OnEndDrag(const PointerEventData& data) override;
  void LateUpdate() override;

  void StopMovement() { velocity_ = {}; }
  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 v) { velocity_ = v; }
  bool Dragging() const { return dragging_; }

  // 0 at the left end, 1 at the right end; below 0 or above 1 while pulled past an end.
  // Not finite when the content is no wider than the viewport.
  float HorizontalNormalizedPosition() const;
  float VerticalNormalizedPosition() const;

 private:
  struct Bounds {
    Vec2 min, max;
  };
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  // How far the content must move to be back inside the view, per axis.
  Vec2 Offset(Vec2 delta) const;
  void SetContentPosition(Vec2 p);
  Vec2 ContentPosition() const;
  bool LocalCursor(const PointerEventData& data, Vec2& out) const;

  bool dragging_ = false;
  Vec2 velocity_;
  Vec2 pointerStart_;
  Vec2 contentStart_;
  Vec2 prevPosition_;
  bool hasPrev_ = false;
};

}  // namespace engine
