// The README's picture is what `make screenshot` makes: the committed docs/screenshot.png
// against a fresh one from the same script, pixel for pixel (the run is repeatable).
#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/image_compare.h"
#include "support/temp_dir.h"

namespace {

TEST(ReadmeScreenshotTest, TheCommittedPictureIsWhatMakeScreenshotMakes) {
  testsupport::TempDir dir;
  std::string fresh = dir / "screenshot.png";
  auto run = testsupport::RunProgram(VUZ_SOURCE_DIR "/scripts/screenshot", {VUZ_BINARY_DIR, fresh});
  ASSERT_EQ(run.exitCode, 0) << testsupport::Joined(run.lines);
  auto cmp = testsupport::CompareWithStored(fresh, VUZ_SOURCE_DIR "/docs/screenshot.png",
                                            "readme-screenshot", 0, 0);
  EXPECT_TRUE(cmp.matches) << cmp.message << " (make screenshot makes it again)";
}

}  // namespace
