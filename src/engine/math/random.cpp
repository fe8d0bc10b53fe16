#include "engine/math/random.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <random>

namespace engine {
namespace {

// Stream numbers mixed into the run seed, so the streams differ from each other.
enum Stream : uint32_t { kGame = 0, kLua = 1, kIds = 2 };

std::mt19937 Seeded(int64_t seed, uint32_t stream) {
  uint64_t u = static_cast<uint64_t>(seed);
  std::seed_seq seq{uint32_t(u), uint32_t(u >> 32), stream};
  return std::mt19937(seq);
}

struct RandomStreams {
  std::mutex mutex;
  std::mt19937 game, lua, ids;
  RandomStreams() {
    std::random_device device;
    int64_t seed = (int64_t(device()) << 32) | device();
    game = Seeded(seed, kGame);
    lua = Seeded(seed, kLua);
    ids = Seeded(seed, kIds);
  }
};

RandomStreams& Streams() {
  static RandomStreams s;
  return s;
}

}  // namespace

void Random::SeedRun(int64_t seed) {
  auto& s = Streams();
  std::lock_guard lock(s.mutex);
  s.game = Seeded(seed, kGame);
  s.lua = Seeded(seed, kLua);
  s.ids = Seeded(seed, kIds);
}

int64_t Random::ClockSeed() {
  using namespace std::chrono;
  // Microseconds keep two runs started in the same second apart.
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count() %
         1000000000000LL;
}

void Random::InitState(int32_t seed) {
  auto& s = Streams();
  std::lock_guard lock(s.mutex);
  s.game.seed(static_cast<uint32_t>(seed));
}

int Random::Range(int min, int maxExclusive) {
  if (min >= maxExclusive) return min;
  auto& s = Streams();
  std::lock_guard lock(s.mutex);
  // In 64 bits, so that the full int range has no overflow.
  int64_t hi = int64_t(maxExclusive) - 1;
  return int(std::uniform_int_distribution<int64_t>(min, hi)(s.game));
}

float Random::Range(float min, float max) {
  auto& s = Streams();
  double u;
  {
    std::lock_guard lock(s.mutex);
    u = double(s.game() - s.game.min()) / double(s.game.max() - s.game.min());
  }
  float r = static_cast<float>(min + (double(max) - double(min)) * u);
  return std::clamp(r, std::min(min, max), std::max(min, max));
}

double Random::LuaUnit() {
  auto& s = Streams();
  std::lock_guard lock(s.mutex);
  // 53 bits from two draws: every double below 1 that a step of 2^-53 reaches.
  uint64_t hi = s.lua() >> 5, lo = s.lua() >> 6;
  return double((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

void Random::SeedLua(double seed) {
  int64_t bits;
  static_assert(sizeof bits == sizeof seed);
  std::memcpy(&bits, &seed, sizeof bits);
  auto& s = Streams();
  std::lock_guard lock(s.mutex);
  s.lua = Seeded(bits, kLua);
}

void Random::IdBytes(uint8_t* out, size_t size) {
  auto& s = Streams();
  std::lock_guard lock(s.mutex);
  for (size_t i = 0; i < size; ++i) out[i] = uint8_t(s.ids() >> 24);
}

}  // namespace engine
