#pragma once
// The engine's one random source, shared by every caller on any thread. A run seeds it once
// (SeedRun); every later draw, anywhere, then follows from that seed. It keeps three streams,
// so that one kind of draw does not shift another: the game's (Range, Value; scripts reseed it
// with InitState), Lua's math.random (reseeded by math.randomseed), and identifiers (GUIDs).
// Before SeedRun it is seeded from the system.
#include <cstddef>
#include <cstdint>

namespace engine {

class Random {
 public:
  // Every stream from `seed`; the same seed gives the same draws in every stream.
  static void SeedRun(int64_t seed);
  // A seed from the clock, for a run not told one.
  static int64_t ClockSeed();

  // The game stream.
  static void InitState(int32_t seed);
  // min..max-1; min when the range is empty.
  static int Range(int min, int maxExclusive);
  // min..max, both included (either order).
  static float Range(float min, float max);
  // 0..1, both included.
  static float Value() { return Range(0.0f, 1.0f); }

  // The stream behind Lua's math.random: 0 <= u < 1, and its reseeding.
  static double LuaUnit();
  static void SeedLua(double seed);

  // Bytes for identifiers.
  static void IdBytes(uint8_t* out, size_t size);
};

}  // namespace engine
