#pragma once
// Removes an effect object once every particle system it had when it started has stopped
// (at once when it had none). Systems destroyed meanwhile count as stopped.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/weak_ref.h"

namespace engine {
class ParticleSystem;
}

namespace vuz {

class ParticleAutoDestruction : public engine::Component {
 public:
  std::vector<engine::WeakRef<engine::ParticleSystem>> particleSystems;

  void Start() override;
  void Update() override;
};

}  // namespace vuz
