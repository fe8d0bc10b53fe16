/*
 * Records where the object has been, adding points at the back and expiring them from the front,
 * so they stay ordered oldest first.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/loop/time.h"

namespace engine {

void TrailRenderer::LateUpdate() {
  double now = Time::GameTime();
  Vec3 at = GetTransform().Position();
  // A resting object adds no points, yet old ones still expire, so its trail shrinks.
  if (points_.empty() || (at - points_.back().position).Magnitude() >= minVertexDistance)
    points_.push_back({at, now});
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
}

VUZ_REGISTER_COMPONENT(TrailRenderer, Component) {
  c.Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("color", &TrailRenderer::color);
}

}  // namespace engine
