// Durable replacement of a file: the new bytes in place, nothing left beside it, and on a
// failure the old file untouched.
#include "delivery/durable_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/files.h"
#include "support/temp_dir.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;

TEST(DurableFile, ReplacesTheFileAndLeavesNothingBeside) {
  testsupport::TempDir dir;
  std::string path = dir / "files.txt";
  std::string error;
  ASSERT_TRUE(ReplaceFileDurably(path, "a|1\n", &error)) << error;
  ASSERT_TRUE(ReplaceFileDurably(path, std::string(100000, 'x') + "\n", &error)) << error;
  EXPECT_EQ(testsupport::ReadFile(path), std::string(100000, 'x') + "\n");
  ASSERT_TRUE(ReplaceFileDurably(path, "", &error)) << error;
  EXPECT_EQ(testsupport::ReadFile(path), "");
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"files.txt"});
}

TEST(DurableFile, AFailureKeepsTheOldFile) {
  testsupport::TempDir dir;
  std::string error;
  EXPECT_FALSE(ReplaceFileDurably(dir / "no/such/folder/files.txt", "x", &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;

  // The target is a folder: the rename fails and the temporary file goes again.
  fs::create_directories(dir / "files.txt/inside");
  EXPECT_FALSE(ReplaceFileDurably(dir / "files.txt", "x", &error));
  EXPECT_NE(error.find("cannot move"), std::string::npos) << error;
  EXPECT_TRUE(fs::is_directory(dir / "files.txt/inside"));
  EXPECT_FALSE(fs::exists(dir / "files.txt.new"));
}

}  // namespace
}  // namespace vuz
