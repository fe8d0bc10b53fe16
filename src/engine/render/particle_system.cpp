/*
 * Emits particles and moves them along straight lines until their lifetime ends. Play starts a
 * cycle with a burst, and Update passes the frame time to Simulate, which ages and removes
 * particles before it emits new ones. Every emission ends in the positional Emit, where the
 * capacity is enforced.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/component_registry.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/loop/time.h"
#include "engine/math/random.h"

namespace engine {

// Does nothing while already playing; after a Stop it begins a fresh cycle, and particles still
// alive stay.
void ParticleSystem::Play() {
  if (playing_) return;
  playing_ = true;
  cycleTime_ = 0;
  emitDebt_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) Play();
}

void ParticleSystem::Update() {
  Simulate(float(Time::DeltaTime()));
}

int ParticleSystem::Capacity() {
  if (maxParticles <= kMaxParticles) return std::max(maxParticles, 0);
  if (!warned_) {
    warned_ = true;
    Log::Warning("ParticleSystem on " + Name() + ": maxParticles " + std::to_string(maxParticles) +
                 " is more than the limit of " + std::to_string(kMaxParticles) +
                 "; the limit holds");
  }
  return kMaxParticles;
}

void ParticleSystem::Emit(int n) {
  Emit(n, GetTransform().Position());
}

void ParticleSystem::Emit(int n, Vec3 at) {
  if (n <= 0) return;
  // With 195 of 200 alive, a burst of 12 is cut to 5. The result is negative if maxParticles was
  // lowered below the live count, and then the loop does not run.
  n = std::min(n, Capacity() - int(particles_.size()));
  for (int i = 0; i < n; ++i) {
    float a = Random::Range(0.0f, 6.2831853f);
    Particle p;
    p.position = at;
    p.velocity = Vec3{std::cos(a), std::sin(a), 0} * startSpeed;
    p.lifetime = startLifetime;
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
  }
}

void ParticleSystem::Simulate(float dt) {
  // Written this way round so that a NaN step is rejected along with zero and negative ones.
  if (!(dt > 0)) return;
  for (Particle& p : particles_) {
    p.age += dt;
    p.position = p.position + p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;
  cycleTime_ += dt;
  if (cycleTime_ >= duration) {
    if (!loop) {
      playing_ = false;
      return;
    }
    // Keeps the overshoot: with a duration of 1, a cycle time of 2.3 becomes 0.3, with one burst
    // however many cycles the step spanned. The floor avoids fmod by zero.
    cycleTime_ = std::fmod(cycleTime_, std::max(duration, 1e-3f));
    Emit(burstCount);
  }
  // The debt stays within what could be emitted, so that its conversion cannot overflow
  // (a rate of 1e30, or infinity).
  emitDebt_ += rateOverTime * dt;
  // Also resets a NaN debt, which would fail any comparison.
  if (!(emitDebt_ >= 0)) emitDebt_ = 0;
  emitDebt_ = std::min(emitDebt_, float(kMaxParticles));
  // Whole particles are emitted and the fraction carried over: 0.8 per step gives none, then one
  // with 0.6 left.
  int n = int(emitDebt_);
  emitDebt_ -= float(n);
  Emit(n);
}

VUZ_REGISTER_COMPONENT(ParticleSystem, Component) {
  c.Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("maxParticles", &ParticleSystem::maxParticles);
}

}  // namespace engine
