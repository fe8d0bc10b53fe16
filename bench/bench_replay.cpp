// A replay against the same run played by itself: the game executable headless, 1,200 frames
// (20 s of the sample game: menu, demo level, shots and bursts) from the same installed data
// folder, once plain with --seed and once with --replay of a recording of that run (which
// also compares the scene's state hash every 60 frames and at the end). Whole processes,
// spawn to exit; the folder is copied afresh before each run, outside the timing.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/game_paths.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kFrames = "1200";

struct Folders {
  fs::path root = fs::temp_directory_path() / "vuz-bench-replay";
  fs::path installed = root / "installed";
  fs::path work = root / "work";
  fs::path recording = root / "session.rpl";
  bool ready = false;
};

std::vector<std::string> GameArgs(const Folders& f, std::vector<std::string> more) {
  std::vector<std::string> args = {"--headless",       "--package",     testsupport::BuiltPackage(),
                                   "--persistent-dir", f.work.string(), "--log-level",
                                   "warning"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

void FreshWork(const Folders& f) {
  fs::remove_all(f.work);
  fs::copy(f.installed, f.work, fs::copy_options::recursive);
}

// The data folder with the content installed by a first start, and the recording of the run
// the plain benchmark makes.
Folders& Prepared() {
  static Folders f;
  if (f.ready) return f;
  fs::remove_all(f.root);
  fs::create_directories(f.root);
  testsupport::RunProgram(testsupport::GameExecutable(), GameArgs(f, {"--frames", "300"}));
  fs::rename(f.work, f.installed);
  FreshWork(f);
  auto rec = testsupport::RunProgram(
      testsupport::GameExecutable(),
      GameArgs(f, {"--frames", kFrames, "--seed", "1", "--record", f.recording.string()}));
  f.ready = rec.exitCode == 0;
  return f;
}

double SecondsOf(const Folders& f, const std::vector<std::string>& more, bool* failed) {
  FreshWork(f);
  auto t0 = Clock::now();
  auto run = testsupport::RunProgram(testsupport::GameExecutable(), GameArgs(f, more));
  if (run.exitCode != 0) *failed = true;
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Each iteration runs the plain run and the replay one after the other, so both see the same
// load on a shared machine; the iteration's time is the replay's, and the counters give both
// and their ratio.
void BM_ReplayAgainstHeadless(benchmark::State& state) {
  Folders& f = Prepared();
  if (!f.ready) {
    state.SkipWithError("the recording could not be made");
    return;
  }
  double plain = 0, replay = 0;
  bool failed = false;
  for (auto _ : state) {
    double p = SecondsOf(f, {"--frames", kFrames, "--seed", "1"}, &failed);
    double r = SecondsOf(f, {"--replay", f.recording.string()}, &failed);
    state.SetIterationTime(r);
    plain += p;
    replay += r;
  }
  if (failed) state.SkipWithError("the game failed");
  double n = double(state.iterations());
  state.counters["plain_ms"] = 1000 * plain / n;
  state.counters["replay_ms"] = 1000 * replay / n;
  state.counters["ratio"] = replay / plain;
}
BENCHMARK(BM_ReplayAgainstHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
