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

// Registers two components with Lua, one that emits particles and one that draws a line behind a
// moving object. Both are plain builder chains in which Params and Doc describe the entry just
// before them. Settings are bound straight to data members, so nothing here checks or clamps what
// a script assigns. Actions go to the components' own methods, through a lambda where the script's
// arguments need adapting.
VUZ_LUA_BINDING(Effects) {
  // Stop takes an optional argument, so a script may leave out `clear` and gets false. Emit is
  // registered twice under one name, and the lambdas' parameter lists tell the form with a
  // position from the one without. After a Stop that keeps the particles, isPlaying is false while
  // IsAlive stays true until the last one fades; only then is isStopped true. With burstCount 10,
  // rateOverTime 20 and duration 2, one cycle asks for 10 + 20 * 2 = 50 particles, of which those
  // beyond maxParticles alive at once are dropped.
  lua::Class<ParticleSystem>("ParticleSystem")
      .Doc(
          "Simple particle effects: particles leave the object's position in random directions in "
          "the 2D plane, move at startSpeed and fade after startLifetime seconds.")
      .Base<engine::Component>()
      .Method("Play", &ParticleSystem::Play)
      .Doc(
          "Starts the effect: emits burstCount particles now, then rateOverTime per second for "
          "duration seconds (again each cycle when loop). Does nothing while playing.")
      .Method("Stop",
              [](ParticleSystem& p, std::optional<bool> clear) { p.Stop(clear.value_or(false)); })
      .Params({"clear"})
      .Doc(
          "Stops emitting; clear=true also removes the particles alive (default false: they live "
          "out).")
      .Method("Emit", [](ParticleSystem& p, int count) { p.Emit(count); })
      .Params({"count"})
      .Doc(
          "Emits `count` particles now at the object's position, playing or not; at most "
          "maxParticles live at once (the rest are dropped), and 0 or less emits none.")
      .Method("Emit",
              [](ParticleSystem& p, int count, engine::Vec3 position) { p.Emit(count, position); })
      .Params({"count", "position"})
      .Doc(
          "Emits a burst of `count` particles at world `position` (the system stays where it "
          "is): one system can burst wherever a block breaks.")
      .Method("Clear", &ParticleSystem::Clear)
      .Doc("Removes every particle alive.")
      .Method("IsAlive", &ParticleSystem::IsAlive)
      .Doc("Whether the effect is playing or particles are still alive.")
      .ReadOnly("isPlaying", &ParticleSystem::IsPlaying)
      .Doc("Whether the effect is emitting.")
      .ReadOnly("isStopped", &ParticleSystem::IsStopped)
      .Doc("Not playing and no particle alive.")
      .ReadOnly("particleCount", &ParticleSystem::ParticleCount)
      .Doc("The number of particles alive.")
      .Field("duration", &ParticleSystem::duration)
      .Doc("Seconds of one cycle.")
      .Field("loop", &ParticleSystem::loop)
      .Doc("Whether a cycle starts again when one ends.")
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Doc(
          "Whether the effect plays when enabled (true by default, so a system added with "
          "AddComponent to an active object starts at once; Stop(true) it to only Emit).")
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Doc("Seconds a particle lives.")
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Doc("Speed of a new particle in world units per second.")
      .Field("startSize", &ParticleSystem::startSize)
      .Doc("Size of a particle in world units.")
      .Field("startColor", &ParticleSystem::startColor)
      .Doc("Colour of a new particle.")
      .Field("burstCount", &ParticleSystem::burstCount)
      .Doc("Particles emitted at the start of each cycle.")
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Doc("Particles emitted per second while playing.")
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Doc("Most particles alive at once (the engine allows 10000 at most); emission beyond it is "
           "dropped.");
  // Points are added by distance moved and removed by age, so the trail's length depends on the
  // object's speed as well as on `time`. At 5 units per second and a `time` of 2, it reaches back
  // about 10 units. Without Clear, a teleport would leave a line drawn across the jump.
  lua::Class<TrailRenderer>("TrailRenderer")
      .Doc("A fading line behind a moving object.")
      .Base<engine::Component>()
      .Field("time", &TrailRenderer::time)
      .Doc("Seconds a point of the trail lives.")
      .Field("startWidth", &TrailRenderer::startWidth)
      .Doc("Width at the object, in world units.")
      .Field("endWidth", &TrailRenderer::endWidth)
      .Doc("Width at the trail's end.")
      .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .Doc("Distance the object moves before a new point is added.")
      .Field("color", &TrailRenderer::color)
      .Doc("Colour of the trail.")
      .Method("Clear", &TrailRenderer::Clear)
      .Doc(
          "Removes every point, so the trail starts again from where the object is (use after "
          "teleporting).");
}
