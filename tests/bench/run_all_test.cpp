// `make bench`'s runner end to end on one real benchmark program: a benchmark that cannot run
// fails the run, the worlds come from the repository, the goals table closes the output, and
// the library's DEBUG warning is explained once instead of printed by each program.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Joined;

// env takes the leading NAME=value arguments as variables and runs the first argument without "="
// as the command, so the assignments must come before the run-all path and the benchmark flags
// after it. With an empty worlds argument the variable is not set here and the runner finds the
// worlds itself.
testsupport::RunResult RunAll(const std::string& worlds, const testsupport::TempDir& results) {
  std::vector<std::string> args{"BENCH=bench_gameplay", "BENCH_RESULTS=" + results.path()};
  if (!worlds.empty()) args.push_back("VUZ_BENCH_WORLDS=" + worlds);
  for (std::string a : {VUZ_SOURCE_DIR "/bench/run-all", VUZ_BINARY_DIR,
                        "--benchmark_filter=world-200-50", "--benchmark_min_time=0"})
    args.push_back(a);
  return testsupport::RunProgram("/usr/bin/env", args, std::chrono::seconds(120),
                                 testsupport::ChildProcess::Capture::StdoutAndStderr);
}

// Counts lines that contain the text, not occurrences: two on one line count once.
size_t Count(const std::vector<std::string>& lines, const std::string& text) {
  return std::count_if(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

// Matches the whole first cell, so a goal ending in world-200-50 does not pick up a row for
// world-200-500.
std::string RowOf(const std::vector<std::string>& lines, const std::string& goal) {
  for (const std::string& l : lines)
    if (l.rfind("| " + goal + " |", 0) == 0) return l;
  // An empty row contains no text, so the checks that search it fail when the goal is absent.
  return "";
}

TEST(BenchRunAll, RunsTheRepositoryWorldsAndEndsWithTheGoalsTable) {
  testsupport::TempDir results("vuz-bench-results");
  testsupport::RunResult r = RunAll("", results);
  ASSERT_EQ(r.exitCode, 0) << Joined(r.lines);
  EXPECT_EQ(Count(r.lines, "ERROR OCCURRED"), 0u) << Joined(r.lines);
  EXPECT_EQ(Count(r.lines, "Library was built as DEBUG"), 1u) << Joined(r.lines);
  EXPECT_EQ(Count(r.lines, "***WARNING***"), 0u) << Joined(r.lines);
  std::string row = RowOf(r.lines, "gameplay step / bare Box2D, world-200-50");
  // Either verdict passes, because the timing depends on the machine; what matters is that a
  // figure was made.
  EXPECT_TRUE(row.find("× | ≤ 1.10× | met |") != std::string::npos ||
              row.find("× | ≤ 1.10× | missed |") != std::string::npos)
      << Joined(r.lines);
  // The filter leaves this world out, yet its goal keeps a row and does not fail the run.
  EXPECT_NE(RowOf(r.lines, "gameplay step / bare Box2D, world-500-100").find("not run"),
            std::string::npos);
  EXPECT_EQ(r.lines.back().rfind("| ", 0), 0u) << "the table ends the output";
}

TEST(BenchRunAll, ABenchmarkThatCannotRunFailsTheRun) {
  testsupport::TempDir results("vuz-bench-results");
  // An empty folder, so the benchmark starts but finds no world to load.
  testsupport::TempDir noWorlds("vuz-no-worlds");
  testsupport::RunResult r = RunAll(noWorlds.path(), results);
  EXPECT_EQ(r.exitCode, 1) << Joined(r.lines);
  EXPECT_GE(Count(r.lines, "ERROR OCCURRED: 'no world world-200-50.txt"), 1u) << Joined(r.lines);
  EXPECT_EQ(Count(r.lines, "make bench: failed: bench_gameplay"), 1u) << Joined(r.lines);
  // The table is still printed after a failure, with the failed benchmark's goal as not run.
  EXPECT_NE(RowOf(r.lines, "gameplay step / bare Box2D, world-200-50").find("| not run |"),
            std::string::npos)
      << Joined(r.lines);
}

}  // namespace
