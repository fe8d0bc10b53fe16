// The boot of the real executable from installed content to the end of "Game"."OnInitOK"
// (spawn to the line the host logs when that call has returned, whole process, headless),
// beside bare_lua_boot, a program of LuaJIT and libzip alone that runs the same scripts out of
// the same bundles and prints the same line, and beside `luajit -e ''` (spawn to exit).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace
