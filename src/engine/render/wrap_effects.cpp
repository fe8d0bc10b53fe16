// Script face of particle systems and trail renderers.
#include <optional>

#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

namespace {
using engine::ParticleSystem;
using engine::TrailRenderer;
}  // namespace

VUZ_LUA_BINDING(Effects) {
  lua::Class<ParticleSystem>("ParticleSystem")
      .Base<engine::Component>()
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop",
              [](ParticleSystem& p, std::optional<bool> clear) { p.Stop(clear.value_or(false)); })
      .Params({"clear"})
      .Method("Clear", &ParticleSystem::Clear)
      .Method("IsAlive", &ParticleSystem::IsAlive)
      .ReadOnly("isPlaying", &ParticleSystem::IsPlaying)
      .ReadOnly("isStopped", &ParticleSystem::IsStopped)
      .ReadOnly("particleCount", &ParticleSystem::ParticleCount)
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("maxParticles", &ParticleSystem::maxParticles);
  lua::Class<TrailRenderer>("TrailRenderer")
      .Base<engine::Component>()
      .Field("time", &TrailRenderer::time)
      .Field("startWidth", &TrailRenderer::startWidth)
      .Field("endWidth", &TrailRenderer::endWidth)
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Field("color", &TrailRenderer::color)
      .Method("Clear", &TrailRenderer::Clear);
}
