// The boot of the real executable from installed content to the end of "Game"."OnInitOK"
// (spawn to the line the host logs when that call has returned, whole process, headless),
// beside bare_lua_boot, a program of LuaJIT and libzip alone that runs the same scripts out of
// the same bundles and prints the same line, and beside `luajit -e ''` (spawn to exit).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "game_app.h"
#include "program_main.h"
#include "run_options.h"
#include "support/game_paths.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kBooted = "I boot: the game's start returned";

// Seconds from spawning `args` to the first output line equal to `line` (or, for an empty
// `line`, to the end of its output); the child is then killed. Negative when the line never
// came.
double SecondsToLine(const std::vector<std::string>& args, const std::string& line) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto t0 = Clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  double seconds = -1;
  if (rc == 0) {
    std::string pending;
    char buf[4096];
    ssize_t n = 0;
    while (seconds < 0 && (n = read(out[0], buf, sizeof buf)) > 0) {
      if (line.empty()) continue;
      pending.append(buf, static_cast<size_t>(n));
      for (size_t nl; seconds < 0 && (nl = pending.find('\n')) != std::string::npos;) {
        if (pending.compare(0, nl, line) == 0)
          seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        pending.erase(0, nl + 1);
      }
    }
    if (line.empty() && n == 0) seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  close(out[0]);
  return seconds;
}

struct Installed {
  Installed() {
    dir = (fs::temp_directory_path() / ("vuz-bench-boot-" + std::to_string(getpid()))).string();
    // One run extracts; every measured run then starts from the installed content.
    SecondsToLine(GameArgs(), kBooted);
  }
  ~Installed() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  std::vector<std::string> GameArgs() const {
    return {testsupport::GameExecutable(),
            "--headless",
            "--package",
            testsupport::BuiltPackage(),
            "--persistent-dir",
            dir,
            "--seconds",
            "600"};
  }
  std::string dir;
};

Installed& Content() {
  static Installed i;
  return i;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args,
             const std::string& line = kBooted) {
  for (auto _ : state) {
    double s = SecondsToLine(args, line);
    if (s < 0) {
      state.SkipWithError(("no line \"" + line + "\" from " + args[0]).c_str());
      break;
    }
    state.SetIterationTime(s);
  }
}

void BM_BootGame(benchmark::State& state) {
  Measure(state, Content().GameArgs());
}
BENCHMARK(BM_BootGame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The part before the boot manager: process start, libraries, package, settings, first scene
// (the social SDK starts from the first scene).
void BM_GameUpToFirstScene(benchmark::State& state) {
  Measure(state, Content().GameArgs(), "I social SDK starting");
}
BENCHMARK(BM_GameUpToFirstScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_BootBareLua(benchmark::State& state) {
  Measure(state, {VUZ_BINARY_DIR "/bench/bare_lua_boot", Content().dir + "/vuzozez/"});
}
BENCHMARK(BM_BootBareLua)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The floor of any program on LuaJIT: the interpreter starting and exiting.
void BM_BootLuajitEmpty(benchmark::State& state) {
  Measure(state, {"/usr/bin/luajit", "-e", ""}, "");
}
BENCHMARK(BM_BootLuajitEmpty)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The first frames after the game's start, in a child: this program again, with
// $VUZ_BENCH_FIRST_FRAMES_CHILD naming the data folder, at the pace of the game (60 frames a
// second, as played). Each frame's CPU time of the main thread (the load's noise is in wall
// times, not in this), from the frame after the one whose end-of-boot line came; one line of
// microseconds.
constexpr int kFirstFrames = 60;
constexpr const char* kChildVariable = "VUZ_BENCH_FIRST_FRAMES_CHILD";

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

class BootEndSink : public engine::LogSink {
 public:
  void Write(const engine::LogEntry& e) override {
    if (e.text == std::string_view(kBooted).substr(2)) booted = true;
  }
  std::atomic<bool> booted = false;
};

int RunFirstFramesChild(const std::string& dir) {
  auto sink = std::make_shared<BootEndSink>();
  engine::Log::AddSink(sink);
  vuz::RunOptions o;
  o.package = testsupport::BuiltPackage();
  o.persistentDir = dir;
  o.headless = true;  // and no bound: the frames keep the game's pace, 60 a second
  vuz::GameApp app(o);
  if (!app.Start()) return 1;
  std::vector<double> starts;
  // Called before every frame: the frames after the boot's are timed.
  app.Run([&] {
    if (!sink->booted) return false;
    starts.push_back(ThreadCpuSeconds());
    return starts.size() > size_t(kFirstFrames);
  });
  if (starts.size() != size_t(kFirstFrames) + 1) return 1;
  std::string line = "frames_us";
  for (int i = 0; i < kFirstFrames; ++i)
    line += " " + std::to_string((starts[i + 1] - starts[i]) * 1e6);
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
  std::_Exit(0);  // the figures are out; the game's shutdown is not measured
}

// The frame times a child printed, or none.
std::vector<double> FirstFrames(const std::string& dir) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> env{std::string(kChildVariable) + "=" + dir};
  for (char** e = environ; *e; ++e) env.push_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  char* argv[] = {self.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buf[4096];
  for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
  close(out[0]);
  if (rc == 0) waitpid(pid, nullptr, 0);
  std::vector<double> frames;
  size_t at = text.find("frames_us ");
  if (at == std::string::npos) return frames;
  std::istringstream s(text.substr(at + 10));
  for (double us; frames.size() < size_t(kFirstFrames) && s >> us;) frames.push_back(us);
  return frames;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Counters: the median over the runs of each run's longest frame over its median frame, and
// the medians of the longest and the median frame in microseconds.
void BM_FirstFrames(benchmark::State& state) {
  std::vector<double> ratios, longest, median;
  for (auto _ : state) {
    std::vector<double> frames = FirstFrames(Content().dir);
    if (frames.size() != size_t(kFirstFrames)) {
      state.SkipWithError("the game's child printed no frame times");
      return;
    }
    double m = Median(frames), l = *std::max_element(frames.begin(), frames.end());
    ratios.push_back(m > 0 ? l / m : 0);
    longest.push_back(l);
    median.push_back(m);
  }
  state.counters["longest_over_median"] = Median(ratios);
  state.counters["longest_us"] = Median(longest);
  state.counters["median_us"] = Median(median);
}
BENCHMARK(BM_FirstFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

void BenchSetUp() {
  if (const char* dir = std::getenv(kChildVariable)) std::exit(RunFirstFramesChild(dir));
}
