// Script face of particle systems and trail renderers.
#include <optional>

#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "lua/class_builder.h"

namespace {
using engine::ParticleSystem;
using engine::TrailRenderer;
}  // namespace

// Stop goes through a lambda so that scripts may leave out its argument: Stop() and Stop(false)
// both pass false. The playing and stopped states and the particle count come from getters and
// can't be assigned; playback is changed through the methods.
VUZ_LUA_BINDING(Effects) {
  lua::Class<ParticleSystem>("ParticleSystem")
      .Base<engine::Component>()
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop",
              [](ParticleSystem& p, std::optional<bool> clear) { p.Stop(clear.value_or(false)); })
      .Method("Clear", &ParticleSystem::Clear)
      .Method("IsAlive", &ParticleSystem::IsAlive)
      .ReadOnly("isPlaying", &ParticleSystem::IsPlaying)
      .ReadOnly("isStopped", &ParticleSystem::IsStopped)
      .ReadOnly("particleCount", &ParticleSystem::ParticleCount)
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake);
  // Binds time as a plain member, so a script's assignment bypasses any setter.
  lua::Class<TrailRenderer>("TrailRenderer")
      .Base<engine::Component>()
      .Field("time", &TrailRenderer::time)
      .Method("Clear", &TrailRenderer::Clear);
}
