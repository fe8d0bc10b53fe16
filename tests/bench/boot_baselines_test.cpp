// The boot benchmark's programs run to their end line on the sample content as it is: the
// bare baseline runs the sample's own scripts, so a change to them can stop it short.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/child_process.h"

namespace {

using testsupport::Joined;

TEST(BenchBoot, TheGameAndBothBaselinesReachTheirEnd) {
  testsupport::RunResult r = testsupport::RunProgram(
      VUZ_BINARY_DIR "/bench/bench_boot", {"--benchmark_filter=BootGame|BootBareLua|BootLuajit"},
      std::chrono::seconds(120), testsupport::ChildProcess::Capture::StdoutAndStderr);
  EXPECT_EQ(r.exitCode, 0) << Joined(r.lines);
  for (const char* name : {"BM_BootGame", "BM_BootBareLua", "BM_BootLuajitEmpty"}) {
    auto ran = std::find_if(r.lines.begin(), r.lines.end(), [&](const std::string& l) {
      return l.rfind(name, 0) == 0 && l.find("ERROR") == std::string::npos;
    });
    EXPECT_NE(ran, r.lines.end()) << name << "\n" << Joined(r.lines);
  }
}

}  // namespace
