#pragma once
// A trail behind a moving object: the world points it passed during the last `time` seconds,
// recorded while the component is enabled. The painter draws `Points()` as a strip narrowing
// from startWidth to endWidth.
#include <deque>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace engine {

class TrailRenderer : public Component {
 public:
  struct Point {
    Vec3 position;
    double time;
  };

  float time = 0.3f;
  float startWidth = 12;
  float endWidth = 0;
  float minVertexDistance = 4;
  Color color{1, 1, 1, 1};

  const std::deque<Point>& Points() const { return points_; }
  void Clear() { points_.clear(); }

  void OnDisable() override { points_.clear(); }
  void LateUpdate() override;

 private:
  std::deque<Point> points_;
};

}  // namespace engine
