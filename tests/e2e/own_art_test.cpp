// Making a game from the sample's sources by hand, as the README's "Make your own game" says:
// a sprite of the game's own replaces the generated one, the rest is drawn, and the packer
// takes the result (and refuses the sources without art, naming the missing sprite).
#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Joined;
using testsupport::ReadFile;

TEST(OwnArtTest, TheGamesOwnSpriteIsKeptAndTheRestIsDrawn) {
  testsupport::TempDir dir;
  const fs::path content = fs::path(dir.path()) / "mygame";
  fs::copy(VUZ_SOURCE_DIR "/content", content, fs::copy_options::recursive);
  const std::string pack = VUZ_BINARY_DIR "/apps/pack/vuzozez-pack";
  auto bare =
      testsupport::RunProgram(pack, {content.string(), dir / "out"}, std::chrono::seconds(60),
                              testsupport::ChildProcess::Capture::StdoutAndStderr);
  EXPECT_EQ(bare.exitCode, 2);
  EXPECT_NE(Joined(bare.lines).find("the sprite \"Sprites/"), std::string::npos)
      << Joined(bare.lines);

  // Any PNG will do as "our own" button: the generated coin.
  const std::string own = ReadFile(VUZ_BINARY_DIR "/content-staged/resources/Sprites/coin.png");
  testsupport::WriteFile(content / "resources/Sprites/button.png", own);
  auto art =
      testsupport::RunProgram(VUZ_BINARY_DIR "/apps/artgen/vuzozez-artgen", {content.string()});
  ASSERT_EQ(art.exitCode, 0);
  EXPECT_EQ(ReadFile(content / "resources/Sprites/button.png"), own);
  EXPECT_EQ(ReadFile(content / "resources/Sprites/panel.png"),
            ReadFile(VUZ_BINARY_DIR "/content-staged/resources/Sprites/panel.png"));
  auto packed = testsupport::RunProgram(pack, {content.string(), dir / "out"});
  EXPECT_EQ(packed.exitCode, 0) << Joined(packed.lines);
  EXPECT_EQ(ReadFile(dir / "out/resources/Sprites/button.png"), own);
}

}  // namespace
