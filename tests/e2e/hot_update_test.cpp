// `--update-from URL` as the README shows it: any static HTTP server (here Python's) holding a
// changed copy of the package's shipped content updates the game; the sample starts the
// update by name, its loading screen shows the progress, and the next start runs the update.
#include <gtest/gtest.h>

#include <regex>

#include "app/app_const.h"
#include "app/app_settings.h"
#include "delivery_game.h"
#include "scripted_game.h"
#include "support/temp_dir.h"

namespace deliverytest {
namespace {

TEST(HotUpdateTest, AStaticServerWithAChangedCopyUpdatesTheGame) {
  testsupport::TempDir dir;
  fs::create_directories(dir / "a");
  fs::create_directories(dir / "b");
  const std::string package = e2etest::PackScriptedGame(dir / "a", "");
  const std::string changed =
      e2etest::PackScriptedGame(dir / "b", "\nHarnwick.Util.Log('the updated Main runs')\n");
  ASSERT_FALSE(package.empty() || changed.empty());
  const std::string served = dir / "served";
  fs::copy(changed + "/StreamingAssets", served, fs::copy_options::recursive);

  testsupport::ChildProcess server("/usr/bin/python3", {"-u", "-m", "http.server", "0", "--bind",
                                                        "127.0.0.1", "--directory", served});
  ASSERT_TRUE(server.WaitForLine("Serving HTTP on", std::chrono::seconds(20)));
  std::smatch m;
  std::string first = server.Lines().front();
  ASSERT_TRUE(std::regex_search(first, m, std::regex("port ([0-9]+)"))) << first;
  const std::string url = "http://127.0.0.1:" + m[1].str() + "/";

  const std::string persistent = dir / "persistent";
  {
    MessageRecorder messages;
    DeliveryGame game(persistent, engine::RuntimePlatform::Android, package);
    ASSERT_TRUE(game.started);
    vuz::AppConst::WebUrl = url;  // what --update-from sets
    vuz::AppConst::UpdateMode = true;
    bool applied =
        game.RunUntil([&] { return game.log->Contains("Game: update applied"); }, 20000, true);
    vuz::AppConst::UpdateMode = false;
    vuz::AppConst::WebUrl = vuz::AppSettings::Current().Get(vuz::AppSettings::kWebUrl);
    ASSERT_TRUE(applied) << game.LogText();
    EXPECT_TRUE(game.log->Contains("Game: updating from " + url));
    int downloads = 0;
    for (const auto& e : messages.Entries())
      if (e.body.rfind("downloading>>" + url, 0) == 0) {
        ++downloads;
        EXPECT_EQ(e.progress.rfind("Updating: ", 0), 0u) << e.progress;
      }
    EXPECT_GE(downloads, 1) << game.LogText();
    EXPECT_EQ(messages.Bodies("UpdateMessage").back(), "更新完成!!");
  }
  // The next start keeps the update (the package did not change) and runs its scripts.
  auto next = e2etest::RunHeadlessGame(package, persistent, "2");
  EXPECT_EQ(next.exitCode, 0);
  std::string all = testsupport::Joined(next.lines);
  EXPECT_NE(all.find("I the updated Main runs"), std::string::npos) << all;
  EXPECT_EQ(all.find("installing it again"), std::string::npos) << all;
}

}  // namespace
}  // namespace deliverytest
