#include "delivery/test_exit_point.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace vuz {

void TestExitPoint::Reached(std::string_view step) {
  static const std::string wanted = [] {
    const char* v = std::getenv(kVariable);
    return std::string(v ? v : "");
  }();
  if (!wanted.empty() && step == wanted) ::_exit(kExitCode);
}

}  // namespace vuz
