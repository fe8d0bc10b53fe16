#pragma once
// The sample game packed with a script appended to its Main.lua (scripted input, checks), for
// end-to-end runs of the game as a player would drive it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/files.h"

namespace testsupport {

// Packs the staged sample game plus `mainTail` into `dir`/package and returns its path.
inline std::filesystem::path PackWithScript(const std::filesystem::path& dir,
                                            const std::string& mainTail) {
  namespace fs = std::filesystem;
  fs::path content = dir / "content";
  fs::copy(VUZ_BINARY_DIR "/content-staged", content, fs::copy_options::recursive);
  WriteFile(content / "lua/Main.lua", ReadFile(content / "lua/Main.lua") + mainTail);
  fs::path package = dir / "package";
  auto pack = RunProgram(VUZ_BINARY_DIR "/apps/pack/vuzozez-pack", {content.string(), package});
  EXPECT_EQ(pack.exitCode, 0) << Joined(pack.lines);
  return package;
}

}  // namespace testsupport
