#pragma once
// For the crash tests of the update only: when the environment variable VUZOZEZ_TEST_EXIT_AT
// names a step, the process ends at once (_exit, no clean-up) when it reaches that step, as a
// kill or a power cut would end it there. Unset, as in every real run, it does nothing.
#include <string_view>

namespace vuz {

struct TestExitPoint {
  static constexpr const char* kVariable = "VUZOZEZ_TEST_EXIT_AT";
  static constexpr int kExitCode = 86;
  static void Reached(std::string_view step);
};

}  // namespace vuz
