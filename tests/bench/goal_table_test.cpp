// The goals table made from a run's JSON results: each way a figure is made, the median when
// there are repetitions, met against missed at the printed figure, and goals whose benchmarks
// did not run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using testsupport::Joined;

// The stream is a temporary, so it flushes and closes at the end of the statement, and the bytes
// are on disk before the program under test is started.
void Write(const std::string& path, const std::string& text) {
  std::ofstream(path) << text;
}

// Tab-separated, one goal a line. For cpu and real the baseline column names a second benchmark,
// while for counter and share it names a counter of the measured benchmark itself. BM_Raw is given
// bare although the results call it BM_Raw/iterations:10/manual_time, so such suffixes have to be
// ignored in the match, but held:0 must still be told from held:1.
const char* kGoals =
    "# goal\tprogram\thow\tmeasured\tbaseline\top\ttarget\n"
    "cpu ratio, suffixes\tprog\tcpu\tBM_Host/held:0\tBM_Raw\t<=\t1.5\n"
    "wall ratio\tprog\treal\tBM_Host/held:0\tBM_Raw\t<=\t1.5\n"
    "counter at the target\tprog\tcounter\tBM_Rate\tratio\t>=\t0.9\n"
    "share, median of repetitions\tprog\tshare\tGame/w\tlib_us\t<=\t0.1\n"
    "errored benchmark\tprog\tcpu\tBM_Broken\tBM_Raw\t<=\t2\n"
    "missing program\tother\tcpu\tBM_Host\tBM_Raw\t<=\t2\n";

// BM_Host 3 µs CPU, 4 µs wall; BM_Raw 2 µs both; BM_Rate's counter exactly at its target;
// Game/w's median repetition 1,200 µs of which 1,000 µs in the library.
const char* kResults = R"({"benchmarks": [
  {"name": "BM_Host/held:0", "run_name": "BM_Host/held:0", "run_type": "iteration",
   "real_time": 4000, "cpu_time": 3000, "time_unit": "ns"},
  {"name": "BM_Host/held:1", "run_name": "BM_Host/held:1", "run_type": "iteration",
   "real_time": 9000, "cpu_time": 9000, "time_unit": "ns"},
  {"name": "BM_Raw/iterations:10/manual_time", "run_name": "BM_Raw/iterations:10/manual_time",
   "run_type": "iteration", "real_time": 2, "cpu_time": 2, "time_unit": "us"},
  {"name": "BM_Rate", "run_name": "BM_Rate", "run_type": "iteration", "real_time": 1,
   "cpu_time": 1, "time_unit": "ns", "ratio": 0.9},
  {"name": "Game/w_mean", "run_name": "Game/w", "run_type": "aggregate", "aggregate_name": "mean",
   "real_time": 5000, "cpu_time": 5000, "time_unit": "us", "lib_us": 1000},
  {"name": "Game/w_median", "run_name": "Game/w", "run_type": "aggregate",
   "aggregate_name": "median", "real_time": 1.2, "cpu_time": 1.2, "time_unit": "ms",
   "lib_us": 1000},
  {"name": "BM_Broken", "run_name": "BM_Broken", "run_type": "iteration",
   "error_occurred": true, "error_message": "no data"}
]})";

TEST(BenchGoalTable, MakesEachFigureAndSaysWhetherItsGoalIsMet) {
  testsupport::TempDir dir("vuz-goal-table");
  Write(dir / "goals.tsv", kGoals);
  Write(dir / "prog.json", kResults);
  testsupport::RunResult r = testsupport::RunProgram(VUZ_BINARY_DIR "/bench/bench-goal-table",
                                                     {dir / "goals.tsv", dir.path()});
  // Missed goals and goals that did not run still exit with 0; they show only in the table.
  ASSERT_EQ(r.exitCode, 0) << Joined(r.lines);
  // The time units differ between benchmarks and must be brought together: 3000 ns over 2 us is
  // 1.50, which equals its target and is met, and 4000 ns over 2 us is 2.00. The share is the time
  // beyond the library's, over the library's: (1200 - 1000) / 1000 = 20.0 %. The mean row's 5000
  // us would give 400 % instead.
  std::vector<std::string> want{
      "| goal | figure | target | met |",
      "| --- | --- | --- | --- |",
      "| cpu ratio, suffixes | 1.50× | ≤ 1.50× | met |",
      "| wall ratio | 2.00× | ≤ 1.50× | missed |",
      "| counter at the target | 0.90× | ≥ 0.90× | met |",
      "| share, median of repetitions | 20.0 % | ≤ 10.0 % | missed |",
      "| errored benchmark | not run | ≤ 2.00× | — |",
      "| missing program | not run | ≤ 2.00× | — |",
  };
  EXPECT_EQ(r.lines, want) << Joined(r.lines);
}

TEST(BenchGoalTable, RefusesABadGoalLine) {
  testsupport::TempDir dir("vuz-goal-table");
  // Seven fields as in a good line; only the operator "<" differs from the "<=" and ">=" of the
  // goals above.
  Write(dir / "goals.tsv", "a goal\tprog\tcpu\tBM_A\tBM_B\t<\t1\n");
  testsupport::RunResult r = testsupport::RunProgram(
      VUZ_BINARY_DIR "/bench/bench-goal-table", {dir / "goals.tsv", dir.path()},
      std::chrono::seconds(10), testsupport::ChildProcess::Capture::StdoutAndStderr);
  EXPECT_EQ(r.exitCode, 2);
  // Stops the test here if nothing was printed, since the next line indexes the first entry.
  ASSERT_EQ(r.lines.size(), 1u) << Joined(r.lines);
  EXPECT_NE(r.lines[0].find("goals.tsv:1: not a goal line"), std::string::npos);
}

}  // namespace
