#pragma once
// The game booted in-process, headless, the way a fresh process would boot it: the facade's
// one-shot start-up command is registered again and the stored settings are reopened in the
// run's persistent folder. Also a recorder of the facade messages of the boot and the update.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_facade.h"
#include "app/controller.h"
#include "app/i_view.h"
#include "app/manager_name.h"
#include "app/noti_const.h"
#include "app/start_up_command.h"
#include "delivery/game_manager.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/platform/stored_settings.h"
#include "engine/ui/text.h"
#include "game_app.h"
#include "scripting/lua_manager.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/game_paths.h"

namespace deliverytest {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Every "UpdateMessage", "UpdateProgress" and "UpdateDownload" with its body; for those sent
// on the main thread also the loading screen's progress text at that moment.
class MessageRecorder : public vuz::IView {
 public:
  struct Entry {
    std::string name;
    std::string body;
    std::string progress;
  };

  MessageRecorder() : main_(std::this_thread::get_id()) {
    vuz::Controller::Instance().RegisterViewCommand(
        this, {vuz::NotiConst::UPDATE_MESSAGE, vuz::NotiConst::UPDATE_PROGRESS,
               vuz::NotiConst::UPDATE_DOWNLOAD});
  }
  void OnMessage(vuz::IMessage& m) override {
    Entry e{m.Name(), m.Body().HasValue() ? m.Body().ToString() : "", ""};
    if (std::this_thread::get_id() == main_) e.progress = ProgressText();
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(e));
  }
  std::vector<Entry> Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }
  std::vector<std::string> Bodies(const std::string& name) const {
    std::vector<std::string> out;
    for (const Entry& e : Entries())
      if (e.name == name) out.push_back(e.body);
    return out;
  }
  static std::string ProgressText() {
    engine::SceneObject* go = engine::SceneObject::Find("Canvas/LoadingRoot/TextProgress");
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "";
  }

 private:
  std::thread::id main_;
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

// The stored "UnPackCode" of a persistent folder (0 when none), and setting it.
inline int StoredUnPackCode(const std::string& persistent) {
  engine::StoredSettings::Open(persistent + "/settings.sqlite");
  int code = engine::StoredSettings::GetInt("UnPackCode", 0);
  engine::StoredSettings::Close();
  return code;
}

inline void StoreUnPackCode(const std::string& persistent, int code) {
  engine::StoredSettings::Open(persistent + "/settings.sqlite");
  engine::StoredSettings::SetInt("UnPackCode", code);
  engine::StoredSettings::Close();
}

// The sample content packed with some of its files replaced (path under content/ -> text).
inline std::string PackWith(const std::string& root,
                            const std::map<std::string, std::string>& files) {
  fs::create_directories(root);
  fs::copy(VUZ_BINARY_DIR "/content-staged", root + "/content", fs::copy_options::recursive);
  for (const auto& [path, text] : files) WriteFile(root + "/content/" + path, text);
  auto run = testsupport::RunProgram(VUZ_BINARY_DIR "/apps/pack/vuzozez-pack",
                                     {root + "/content", root + "/out"});
  EXPECT_EQ(run.exitCode, 0);
  return root + "/out/StreamingAssets";
}

// The sample content packed with other scripts for "Version" and "Logic/Game".
inline std::string PackVariant(const std::string& root, const std::string& versionBody,
                               const std::string& initOkLog) {
  return PackWith(
      root, {{"lua/Version.lua", "Version = {}\nfunction Version.GetVersion()\n  " + versionBody +
                                     "\nend\nreturn Version\n"},
             {"lua/Logic/Game.lua", "Game = {}\nfunction Game.OnInitOK()\n  Harnwick.Util.Log(\"" +
                                        initOkLog + "\")\nend\nreturn Game\n"}});
}

class DeliveryGame {
 public:
  DeliveryGame(const std::string& persistent,
               engine::RuntimePlatform platform = engine::RuntimePlatform::Android,
               const std::string& package = testsupport::BuiltPackage())
      : log(std::make_shared<engine::MemorySink>()) {
    engine::Log::AddSink(log);
    vuz::AppFacade::Instance().RegisterCommand<vuz::StartUpCommand>(vuz::NotiConst::START_UP);
    vuz::GameManager::initialize = false;
    engine::StoredSettings::Close();
    vuz::RunOptions o;
    o.package = package;
    o.persistentDir = persistent;
    o.platform = platform;
    o.headless = true;
    app = std::make_unique<vuz::GameApp>(o);
    started = app->Start();
  }
  ~DeliveryGame() {
    app.reset();
    engine::StoredSettings::Close();
    engine::Log::RemoveSink(log);
  }

  // Frames until `done` holds, at most `maxFrames`. With `pace`, each frame also gives the
  // background threads a millisecond of wall time (for answers from the network).
  bool RunUntil(const std::function<bool()>& done, long maxFrames = 2000, bool pace = false) {
    for (long i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      app->Frame();
      if (pace) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  bool Boot(long maxFrames = 2000) {
    return started && RunUntil([this] { return log->Count("Game.OnInitOK") > 0; }, maxFrames);
  }

  vuz::GameManager* Manager() {
    return vuz::AppFacade::Instance().GetManager<vuz::GameManager>(vuz::ManagerName::Game);
  }
  // Runs a chunk in the game's script runtime, as a game script would; false when it fails.
  bool RunScript(const std::string& chunk) {
    auto* lua = vuz::AppFacade::Instance().GetManager<vuz::LuaManager>(vuz::ManagerName::Lua);
    if (!lua || !lua->State()) return false;
    try {
      lua->State()->DoString(chunk, "test");
      return true;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      return false;
    }
  }
  int Count(const std::string& text) const {
    int n = 0;
    for (const auto& e : log->Entries())
      if (e.text == text) ++n;
    return n;
  }
  std::string LogText() const {
    std::string s;
    for (const auto& e : log->Entries())
      s += std::string(1, engine::LogLevelLetter(e.level)) + " " + e.text + "\n";
    return s;
  }

  std::shared_ptr<engine::MemorySink> log;
  std::unique_ptr<vuz::GameApp> app;
  bool started = false;
};

}  // namespace deliverytest
