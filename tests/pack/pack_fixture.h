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

class PackTest : public ::testing::Test {
 protected:
  PackTest();
  ~PackTest() override;

  // Writes `text` to content/<rel>, creating folders.
  void Put(const std::string& rel, const std::string& text);
  // Minimal valid content: settings, first scene, one resource.
  void PutMinimalContent();
  // PutMinimalContent plus scripts in three folders and two bundles, one depending on the other.
  void PutFullContent();
  PackRun Pack(const std::filesystem::path& out);
  std::string Slurp(const std::filesystem::path& path) const;

  testsupport::TempDir tmp{"vuzpack"};
  std::filesystem::path root, content;
};

}  // namespace packtest
