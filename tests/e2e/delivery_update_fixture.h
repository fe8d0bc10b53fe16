#pragma once
// The update download against the devserver as a real process: a booted game in its own
// persistent folder, a served copy of the built package's shipped content that a test changes,
// and what the update did (downloads, leftovers).
#include <gtest/gtest.h>

#include "app/app_const.h"
#include "app/app_settings.h"
#include "delivery/thread_manager.h"
#include "delivery/util.h"
#include "delivery_game.h"
#include "engine/web/dev_server_process.h"
#include "support/temp_dir.h"

namespace deliverytest {

class DeliveryUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(testsupport::BuiltPackage() + "/vuzozez.apk"))
        << "the package is not built";
    fs::copy(testsupport::BuiltPackage() + "/StreamingAssets", served, fs::copy_options::recursive);
    game = std::make_unique<DeliveryGame>(dir / "persistent");
    ASSERT_TRUE(game->Boot()) << game->LogText();
    data = vuz::Util::DataPath();
  }
  void TearDown() override {
    game.reset();
    vuz::AppConst::UpdateMode = false;
    vuz::AppConst::WebUrl = vuz::AppSettings::Current().Get(vuz::AppSettings::kWebUrl);
  }

  // Serves `served` (with the devserver's `flags`, unless a server runs already) and runs the
  // update to its end.
  void Update(std::vector<std::string> flags = {}, const std::string& webUrl = {}) {
    flags.insert(flags.begin(), {"--content", served});
    if (!server) server = std::make_unique<webtest::DevServerProcess>(flags);
    vuz::AppConst::UpdateMode = true;
    vuz::AppConst::WebUrl = webUrl.empty() ? server->Url("/StreamingAssets/") : webUrl;
    auto* worker = vuz::AppFacade::Instance().GetManager<vuz::ThreadManager>("ThreadManager");
    ASSERT_NE(worker, nullptr);
    worker->downloadOptions.stallSeconds = 1;
    vuz::GameManager* gm = game->Manager();
    ASSERT_NE(gm, nullptr);
    gm->StartRoutine(gm->OnUpdateResource(), "OnUpdateResource");
    bool ended = game->RunUntil(
        [&] {
          for (const std::string& b : messages.Bodies("UpdateMessage"))
            if (b == "更新完成!!" || b.rfind("更新失败!>", 0) == 0) return true;
          return false;
        },
        20000, true);
    ASSERT_TRUE(ended) << game->LogText();
    game->RunUntil([] { return false; }, 30, true);
  }

  // The file list of the served folder, written again with one file's new bytes.
  void Serve(const std::string& rel, const std::string& bytes, bool listIt = true) {
    WriteFile(served + "/" + rel, bytes);
    std::string list;
    bool listed = false;
    std::istringstream in(ReadFile(served + "/files.txt"));
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(rel + "|", 0) == 0) {
        line = rel + "|" + vuz::Util::md5(bytes);
        listed = true;
      }
      list += line + "\n";
    }
    if (!listed && listIt) list += rel + "|" + vuz::Util::md5(bytes) + "\n";
    WriteFile(served + "/files.txt", list);
  }

  std::vector<std::string> Downloads() const {
    std::vector<std::string> out;
    for (const std::string& b : messages.Bodies("UpdateMessage"))
      if (b.rfind("downloading>>", 0) == 0) out.push_back(b.substr(0, b.find('?')));
    return out;
  }
  std::string Url(const std::string& rel) const {
    return "downloading>>" + server->Url("/StreamingAssets/" + rel);
  }
  // Every temporary name the delivery uses: downloads not yet checked, partial downloads,
  // files being replaced, the staging folder and the journal of a switch.
  static bool LeftoversIn(const std::string& folder) {
    for (auto& e : fs::recursive_directory_iterator(folder)) {
      std::string name = e.path().filename().string();
      if (name.ends_with(".unverified") || name.ends_with(".new") ||
          name.find(".part-") != std::string::npos || name == ".update-staging" ||
          name == ".update-journal")
        return true;
    }
    return false;
  }

  testsupport::TempDir dir;
  std::string served = dir / "served";
  std::string data;
  MessageRecorder messages;
  std::unique_ptr<DeliveryGame> game;
  std::unique_ptr<webtest::DevServerProcess> server;
};

}  // namespace deliverytest
