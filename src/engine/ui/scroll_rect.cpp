/*
 * Turns drags into positions of the content and moves it on after release. OnBeginDrag stores
 * where pointer and content started, OnDrag places the content relative to that start, and
 * LateUpdate measures the velocity during the drag, then uses it to coast or spring back. Offset
 * is the shared measure of how far the content is out of place, and SetContentPosition is where
 * the position is written, so the axis switches hold for both paths.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/ui_transform.h"
#include "engine/loop/time.h"
#include "engine/ui/ui_transform_utility.h"

namespace engine {
namespace {
// How far the content may stay past its end for a given pull, with the sign of the pull. In a view
// of 100, a pull of 100 gives (1 - 1 / 1.55) * 100, about 35.5; the result approaches the view
// size but does not reach it.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
         (overStretching < 0 ? -1.f : 1.f);
}

// Moves `current` towards `target` like a critically damped spring.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  // Approximates e to the power of -x. From 100 towards 0 at rest, with smoothTime 0.1 and dt
  // 0.02, x is 0.4 and exp about 0.67, so the step ends near 93.8.
  float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // True when the step reached past the target; it then ends exactly there, at rest, instead of
  // swinging back.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}
}  // namespace

Vec2 ScrollRect::ContentPosition() const {
  UiTransform* c = content.Get();
  return c ? c->LocalPosition().xy() : Vec2{};
}

void ScrollRect::SetContentPosition(Vec2 p) {
  UiTransform* c = content.Get();
  if (!c) return;
  Vec3 lp = c->LocalPosition();
  // A disabled axis keeps its present value, whatever the caller worked out for it.
  if (!horizontal) p.x = lp.x;
  if (!vertical) p.y = lp.y;
  c->SetLocalPosition({p.x, p.y, lp.z});
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  UiTransform* v = GetGameObject().GetUiTransform();
  Rect r = v ? v->GetRect() : Rect{};
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  UiTransform* c = content.Get();
  UiTransform* v = GetGameObject().GetUiTransform();
  // Without content the view stands in for it, so nothing appears out of place.
  if (!c || !v) return ViewBounds();
  Rect r = c->GetRect();
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  Vec2 corners[4] = {
      {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  // All four corners are converted and enclosed, so a scaled or rotated content still gets an
  // upright box in the viewport's space.
  for (Vec2 k : corners) {
    Vec2 p = v->InverseTransformPoint(c->TransformPoint(Vec3(k))).xy();
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// The delta is a move not yet made, so callers can test a position before setting it. With a view
// of 0 to 100 and content from -20 to 180, a delta of 30 puts the start at 10 and gives -10; a
// delta of -90 puts the end at 90 and gives 10. Disabled axes give 0.
Vec2 ScrollRect::Offset(Vec2 delta) const {
  Bounds view = ViewBounds(), cb = ContentBounds();
  Vec2 off;
  for (int i = 0; i < 2; ++i) {
    if (i == 0 ? !horizontal : !vertical) continue;
    float min = cb.min[i] + delta[i], max = cb.max[i] + delta[i];
    // A content smaller than the view keeps to its start (left, or top).
    float size = max - min, viewSize = view.max[i] - view.min[i];
    if (size < viewSize) {
      float target = i == 0 ? view.min[i] - min : view.max[i] - max;
      off[i] = target;
      continue;
    }
    if (min > view.min[i])
      off[i] = view.min[i] - min;
    else if (max < view.max[i])
      off[i] = view.max[i] - max;
  }
  return off;
}

// The share of the hidden width that lies left of the view: content from -50 to 250 in a view of 0
// to 100 hides 200, 50 of it on the left, which gives 0.25.
float ScrollRect::HorizontalNormalizedPosition() const {
  Bounds view = ViewBounds(), cb = ContentBounds();
  float hidden = (cb.max.x - cb.min.x) - (view.max.x - view.min.x);
  return (view.min.x - cb.min.x) / hidden;
}

// Measured from the bottom, so 1 means the top of the content is showing.
float ScrollRect::VerticalNormalizedPosition() const {
  Bounds view = ViewBounds(), cb = ContentBounds();
  float hidden = (cb.max.y - cb.min.y) - (view.max.y - view.min.y);
  return (view.min.y - cb.min.y) / hidden;
}

// Measured in the viewport's space, which stays put while the content moves; the content's own
// space would shift under the pointer during the drag.
bool ScrollRect::LocalCursor(const PointerEventData& data, Vec2& out) const {
  UiTransform* v = GetGameObject().GetUiTransform();
  return v && UiTransformUtility::ScreenPointToLocalPointInRectangle(
                  *v, data.position, data.pressEventCamera.Get(), out);
}

void ScrollRect::OnBeginDrag(const PointerEventData& data) {
  if (!IsActiveAndEnabled()) return;
  // From the press, so the content keeps under the finger across the drag threshold.
  PointerEventData atPress = data;
  atPress.position = data.pressPosition;
  // On failure dragging_ is not set here, so the start values are not used by OnDrag before they
  // are known.
  if (!LocalCursor(atPress, pointerStart_)) return;
  velocity_ = {};
  contentStart_ = ContentPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& data) {
  if (!dragging_ || !IsActiveAndEnabled()) return;
  Vec2 cursor;
  if (!LocalCursor(data, cursor)) return;
  // Taken from the start of the drag rather than added up per event, so the pull past an end
  // unwinds exactly when the pointer comes back.
  Vec2 pos = contentStart_ + (cursor - pointerStart_);
  Vec2 off = Offset(pos - ContentPosition());
  // Puts the content at its end first; the elastic case then adds the rubber share back. Pulled
  // 100 too far right in a view of 100, off is -100 and the content rests about 35.5 past its end.
  if (movementType != MovementType::Unrestricted) pos = pos + off;
  if (movementType == MovementType::Elastic) {
    // Past an end the content keeps a share of the pull that shrinks as the pull grows.
    Bounds view = ViewBounds();
    if (off.x != 0) pos.x -= RubberDelta(off.x, view.max.x - view.min.x);
    if (off.y != 0) pos.y -= RubberDelta(off.y, view.max.y - view.min.y);
  }
  SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  float dt = float(Time::UnscaledDeltaTime());
  Vec2 pos = ContentPosition();
  if (!dragging_) {
    Vec2 off = Offset({});
    if (!(off == Vec2{}) || !(velocity_ == Vec2{})) {
      for (int i = 0; i < 2; ++i) {
        // The spring takes over the coasting velocity, so content thrown past an end slows and
        // returns without a jump. It runs even with inertia off.
        if (movementType == MovementType::Elastic && off[i] != 0) {
          float v = velocity_[i];
          pos[i] = SmoothDamp(pos[i], pos[i] + off[i], v, elasticity, dt);
          velocity_[i] = std::fabs(v) < 1 ? 0 : v;
        } else if (inertia) {
          // The power of dt makes the slowdown independent of frame rate: at 0.135, a speed of
          // 1000 is 135 after one second. Speeds under 1 become 0, so the content comes to rest.
          velocity_[i] *= std::pow(decelerationRate, dt);
          if (std::fabs(velocity_[i]) < 1) velocity_[i] = 0;
          pos[i] += velocity_[i] * dt;
        } else {
          velocity_[i] = 0;
        }
      }
      if (movementType == MovementType::Clamped) pos = pos + Offset(pos - ContentPosition());
      SetContentPosition(pos);
    }
  } else if (inertia && hasPrev_ && dt > 0) {
    Vec2 now = (pos - prevPosition_) / dt;
    // Blends the new speed in by a tenfold share of dt, all of it from 0.1 seconds up. A pointer
    // held still before release thus lets the velocity fade.
    float k = std::min(1.f, dt * 10);
    velocity_ = velocity_ + (now - velocity_) * k;
  }
  // Stored after the move, so the next frame measures only what happens from here on.
  prevPosition_ = ContentPosition();
  hasPrev_ = true;
}

VUZ_REGISTER_COMPONENT(ScrollRect, Component) {
  c.Field("content", &ScrollRect::content)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}

}  // namespace engine
