/*
 * Counts frames behind RawBase's virtual Update; callers get the hidden type through the factory.
 */
#include "raw_counter.h"

#include <benchmark/benchmark.h>

namespace {
struct RawCounter : RawBase {
  void Update() override { benchmark::DoNotOptimize(++frames); }
  int frames = 0;
};
}  // namespace

std::unique_ptr<RawBase> MakeRawCounter() {
  return std::make_unique<RawCounter>();
}
