/*
 * Collects the particle systems of an object and its children once, then polls them each frame and
 * destroys the whole object when none is still running.
 */
#include "gameplay/particle_auto_destruction.h"

#include "engine/core/component_registry.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_system.h"

namespace vuz {

void ParticleAutoDestruction::Start() {
  // The list is public, so entries put there before the start are dropped.
  particleSystems.clear();
  for (auto* ps : GetGameObject().GetComponentsInChildren<engine::ParticleSystem>())
    particleSystems.emplace_back(ps);
}

void ParticleAutoDestruction::Update() {
  for (auto& ref : particleSystems)
    if (engine::ParticleSystem* ps = ref.Get(); ps && !ps->IsStopped()) return;
  engine::Destroy(&GetGameObject());
}

VUZ_REGISTER_COMPONENT(ParticleAutoDestruction, engine::Component) {}

}  // namespace vuz
