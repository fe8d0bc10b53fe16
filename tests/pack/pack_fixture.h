#pragma once
// A content folder in a temp dir and a way to run the real packer on it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace packtest {

struct PackRun {
  int exitCode = -1;
  std::string output;  // stdout and stderr together
};

// Settings the game accepts: every required key, addresses with their endings.
inline constexpr const char* kSettings = R"({
  "appKeyIos": "ios-key", "appKeyAndroid": "android-key",
  "webUrl": "http://127.0.0.1:1/StreamingAssets/", "versionUrl": "http://127.0.0.1:1/version/info?",
  "versionApiKey": "api", "versionClientId": "cid", "versionTime": "1"
}
)";

class PackTest : public ::testing::Test {
 protected:
  PackTest();
  ~PackTest() override;

  // Writes `text` to content/<rel>, creating folders.
  void Put(const std::string& rel, const std::string& text);
  // Minimal valid content: settings, first scene, one resource, Main.lua.
  void PutMinimalContent();
  // PutMinimalContent plus scripts in three folders and two bundles, one depending on the other.
  void PutFullContent();
  PackRun Pack(const std::filesystem::path& out);
  // The packer with `args` as the shell splits them; its exit code, all output in `output`.
  static int RunPacker(const std::string& args, std::string* output);
  std::string Slurp(const std::filesystem::path& path) const;

  testsupport::TempDir tmp{"vuzpack"};
  std::filesystem::path root, content;
};

}  // namespace packtest
