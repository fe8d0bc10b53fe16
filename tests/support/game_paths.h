#pragma once
// Where the build puts the game executable and the package made from content/.
#include <string>

namespace testsupport {

inline std::string GameExecutable() {
  return VUZ_BINARY_DIR "/apps/vuzozez/vuzozez";
}
inline std::string BuiltPackage() {
  return VUZ_BINARY_DIR "/package";
}

}  // namespace testsupport
