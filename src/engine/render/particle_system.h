#pragma once
// A particle system: while playing it emits (a burst at the start, then a rate per second)
// for `duration` seconds, once or looping; each particle lives `startLifetime` seconds and
// moves in a straight line. It is stopped when it is not playing and no particle lives, as
// before its first play. Driven by scaled game time in the frame callbacks; the painter
// draws `Particles()`.
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace engine {

struct Particle {
  Vec3 position;  // world
  Vec3 velocity;  // units per second
  float age = 0, lifetime = 1, size = 10;
  Color color;
};

class ParticleSystem : public Component {
 public:
  // The most particles one system keeps alive, whatever maxParticles, burstCount or
  // rateOverTime ask (with one warning per system).
  static constexpr int kMaxParticles = 10000;
  float duration = 1;
  bool loop = false;
  bool playOnAwake = true;
  float startLifetime = 0.5f;
  float startSpeed = 300;
  float startSize = 12;
  Color startColor{1, 1, 1, 1};
  int burstCount = 12;     // emitted when a cycle begins
  float rateOverTime = 0;  // particles per second after that
  int maxParticles = 200;

  void Play();
  // Ends emission; live particles run out their lifetime (or go at once with clear).
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  bool IsPlaying() const { return playing_; }
  bool IsStopped() const { return !playing_ && particles_.empty(); }
  bool IsAlive() const { return !IsStopped(); }
  int ParticleCount() const { return int(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }
  // Advances by `dt` seconds (the frame callback does it with the scaled frame time).
  void Simulate(float dt);

  void OnEnable() override;
  void Update() override;

  // n particles at the object's position, or at world point `at`; at most maxParticles (and
  // never more than kMaxParticles) live at once.
  void Emit(int n);
  void Emit(int n, Vec3 at);
  int Capacity();  // maxParticles within [0, kMaxParticles]

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitDebt_ = 0;
  bool warned_ = false;
};

}  // namespace engine
