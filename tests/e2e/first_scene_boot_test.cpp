// The first scene booted in-process through the executable's own start-up, once for the suite,
// recorded frame by frame; the tests read the record. The package is the built one without its
// shipped content.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "ads/rewarded_video_mgr.h"
#include "app/app_facade.h"
#include "app/defult_object_manager.h"
#include "app/loading_component.h"
#include "app/noti_const.h"
#include "app/start_up_command.h"
#include "delivery/game_manager.h"
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "engine/platform/stored_settings.h"
#include "game_app.h"
#include "sdk/ads/ad_sdk.h"
#include "support/files.h"
#include "support/game_paths.h"
#include "support/temp_dir.h"

namespace {

using engine::SceneObject;

// What one frame showed of the loading animation: the active frame numbers.
struct FrameShot {
  // The FramesRun value read right after the frame ran, the same counter bootFrame uses, so the
  // two can be subtracted.
  long frame;
  std::vector<int> active;
};

// Filled once by SetUpTestSuite and only read by the tests. It holds copies and names, never scene
// pointers, because the GameApp is a local of SetUpTestSuite and is gone before the first test
// body runs. The two ad flags start at the opposite of what the test expects, so a run that never
// sampled them fails.
struct BootRecord {
  bool started = false;
  std::vector<std::string> gameManagerComponents;
  long bootFrame = -1;  // the frame in which Main started the facade and the ad SDK
  std::vector<FrameShot> shots;
  std::vector<bool> pauseNotices;
  bool adPlayingWhilePaused = false;
  bool adPlayingAfterResume = true;
  std::vector<engine::LogEntry> log;
  std::map<std::string, std::string> registry;  // field to the name of the object it names
};

// Seconds on the app's clock. At 60 frames a second these are frames 72 and 90, well inside the
// two-second run, so the record has frames before, during and after the pause.
constexpr double kPauseAt = 1.2, kResumeAt = 1.5;

// Looks the children up by their names "1" to "3" and returns those that are switched on. A
// missing animation object gives an empty list, and two frames shown together give two entries, so
// both differ from the single number the test expects.
std::vector<int> ActiveLoadingFrames() {
  std::vector<int> active;
  SceneObject* anim = SceneObject::Find("Canvas/LoadingRoot/LoadAnimation");
  for (int i = 1; anim && i <= 3; ++i)
    if (SceneObject* f = anim->FindChild(std::to_string(i)); f && f->ActiveSelf())
      active.push_back(i);
  return active;
}

// The tests share one boot through the static record_, so none of them may change it, and their
// order does not matter.
class FirstSceneBootTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    record_ = std::make_unique<BootRecord>();
    dir_ = std::make_unique<testsupport::TempDir>();
    // Added before the app is built, so that messages from the start-up itself, including a failed
    // one, end up in the record.
    auto log = std::make_shared<engine::MemorySink>();
    engine::Log::AddSink(log);
    // The loop below takes bootFrame from the first positive InitCount. A count left by an earlier
    // suite would make it the very first frame, whatever this boot did.
    vuz::AdSdk::ResetRecord();
    // As a fresh process would start: other suites of this program may have booted already.
    vuz::AppFacade::Instance().RegisterCommand<vuz::StartUpCommand>(vuz::NotiConst::START_UP);
    vuz::GameManager::initialize = false;
    engine::StoredSettings::Close();

    // Without its shipped content the boot cannot finish, so the loading screen stays up
    // and animates for the whole run (a finished boot stops the animation).
    std::string package = *dir_ / "package";
    std::filesystem::copy(testsupport::BuiltPackage(), package,
                          std::filesystem::copy_options::recursive);
    // Only the file list stays, so that the folder still reads as a package.
    std::filesystem::remove(package + "/vuzozez.apk");
    // Held in memory across remove_all, which deletes the list together with its folder; it is
    // then written back alone.
    std::string list = testsupport::ReadFile(package + "/StreamingAssets/files.txt");
    std::filesystem::remove_all(package + "/StreamingAssets");
    testsupport::WriteFile(package + "/StreamingAssets/files.txt", list);

    vuz::RunOptions options;
    options.package = package;
    options.persistentDir = *dir_ / "persistent";
    options.headless = true;
    options.pauseAt = kPauseAt;
    options.resumeAt = kResumeAt;
    vuz::GameApp app(options);
    // On failure the frames are skipped but the log is still collected below, so SetUp can print
    // it as the reason.
    record_->started = app.Start();
    if (record_->started) {
      // The clock is a sum of frame steps and can end a hair below 2.0. The small tolerance keeps
      // such a rounding error from adding one more frame.
      while (app.Clock() < 2.0 - 1e-9) {
        app.Frame();
        if (record_->bootFrame < 0 && vuz::AdSdk::InitCount() > 0)
          record_->bootFrame = app.FramesRun();
        record_->shots.push_back({app.FramesRun(), ActiveLoadingFrames()});
        // Both flags are overwritten on each frame that fits, so the last one counts. The unpaused
        // branch also runs before the pause; its value stands for the time after the resume
        // because later frames replace the earlier ones.
        auto* ads = vuz::RewardedVideoMgr::getInstance();
        if (ads && app.GetEngine().Paused()) record_->adPlayingWhilePaused = ads->isAdPlaying;
        if (ads && !app.GetEngine().Paused()) record_->adPlayingAfterResume = ads->isAdPlaying;
      }
      // Keeps the order in which Components() lists them. The Transform is left out, since the
      // test is about what the start-up attached.
      if (SceneObject* gm = SceneObject::Find("GameManager"))
        for (auto& c : gm->Components())
          if (c->Class() && !c->Class()->IsA("Transform"))
            record_->gameManagerComponents.push_back(c->Class()->Name());
      // Has to run while app is alive, since it reads live scene objects.
      RecordRegistry();
    }
    engine::StoredSettings::Close();
    record_->pauseNotices = vuz::AdSdk::PauseNotices();
    record_->log = log->Entries();
    engine::Log::RemoveSink(log);
  }
  // Writes down the name behind each registry field. Without a manager the map stays empty and the
  // comparison in the test fails as a whole.
  static void RecordRegistry() {
    auto* r = vuz::DefultObjectManager::getInstance();
    if (!r) return;
    // An unset field becomes "(none)", so the failed comparison shows which field it was instead
    // of the run crashing on a null pointer.
    auto name = [](SceneObject* o) { return o ? o->Name() : std::string("(none)"); };
    auto& m = record_->registry;
    m["MainCanvas"] = name(r->MainCanvas.Get());
    m["UIRoot"] = name(r->UIRoot.Get());
    m["GuiCameraObject"] = name(r->GuiCameraObject.Get());
    m["MapContainer"] = name(r->MapContainer.Get());
    m["MainGameParent"] = name(r->MainGameParent.Get());
    m["GoMainCamera"] = name(r->GoMainCamera.Get());
    m["TipsRoot"] = name(r->TipsRoot.Get());
    m["LoadingRoot"] = name(r->LoadingRoot.Get());
    // This field and the next refer to components, so the name comes from the object each one sits
    // on. The null check must come first, because GetGameObject gives a reference.
    m["GuideUI"] = name(r->GuideUI ? &r->GuideUI->GetGameObject() : nullptr);
    m["GuideGame"] = name(r->GuideGame ? &r->GuideGame->GetGameObject() : nullptr);
    m["UseCamera"] = name(r->GetUseCamera());
    // The component is searched on the LoadingRoot object itself, so the name "LoadingRoot" in the
    // map proves that it is attached there.
    SceneObject* loading = r->LoadingRoot.Get();
    auto* lc = loading ? loading->GetComponent<vuz::LoadingComponent>() : nullptr;
    m["LoadingComponent"] = name(lc ? &lc->GetGameObject() : nullptr);
    SceneObject* tips = r->GetTipsRoot();
    m["TipItem/Text"] = name(tips ? tips->FindChild("TipItem/Text") : nullptr);
  }

  static void TearDownTestSuite() {
    record_.reset();
    dir_.reset();
  }

  // A fatal failure in SetUp makes gtest skip the test body, so no test compares an empty record.
  void SetUp() override { ASSERT_TRUE(record_->started) << LogText(); }

  // One line per entry, made of level letter, space and text, such as "E some message".
  static std::string LogText() {
    std::string s;
    for (auto& e : record_->log)
      s += std::string(1, engine::LogLevelLetter(e.level)) + " " + e.text + "\n";
    return s;
  }

  static inline std::unique_ptr<BootRecord> record_;
  static inline std::unique_ptr<testsupport::TempDir> dir_;
};

TEST_F(FirstSceneBootTest, ManagersAttachToGameManagerInTheStartUpOrder) {
  std::vector<std::string> expected = {
      "AudioSource",     "LuaManager",    "PanelManager",      "SoundManager", "TimerManager",
      "ResourceManager", "ThreadManager", "ObjectPoolManager", "TipsManager",  "GameManager"};
  EXPECT_EQ(record_->gameManagerComponents, expected);
}

TEST_F(FirstSceneBootTest, LoadingAnimationStepsEveryThreeTenthsOfASecond) {
  // Still -1 if the ad SDK was never started; every offset below would then be wrong.
  ASSERT_GE(record_->bootFrame, 1);
  // 0.3 s is 18 frames of 1/60 s: frame 1 at once, 2 after 18 frames, 3 after 36, 1 after 54.
  for (const FrameShot& shot : record_->shots) {
    if (shot.frame < record_->bootFrame) continue;
    long since = shot.frame - record_->bootFrame;
    // Game time stands still while paused, and the animation with it.
    long pausedFrames = 0;
    // Adding 0.5 before the cut to long rounds to the nearest frame, so a product just under 72 or
    // 90 does not lose one.
    long pauseStart = long(kPauseAt * 60 + 0.5), pauseEnd = long(kResumeAt * 60 + 0.5);
    // Counts the paused frames up to this shot: frame 72 has none, frame 80 has 8, and from frame
    // 90 on it stays at 18.
    if (shot.frame > pauseStart) pausedFrames = std::min(shot.frame, pauseEnd) - pauseStart;
    // With a boot in frame 1, frame 100 is 99 frames later; less 18 paused ones that is 81, 81 /
    // 18 is 4, 4 % 3 is 1, so frame 2 of the animation must show.
    int expected = int((since - pausedFrames) / 18 % 3) + 1;
    ASSERT_EQ(shot.active, std::vector<int>{expected}) << "frame " << shot.frame;
  }
}

TEST_F(FirstSceneBootTest, PauseAndResumeReachTheAdSide) {
  // Compares the whole list, so a repeated notice fails as much as a missing one.
  EXPECT_EQ(record_->pauseNotices, (std::vector<bool>{true, false}));
  EXPECT_TRUE(record_->adPlayingWhilePaused);
  EXPECT_FALSE(record_->adPlayingAfterResume);
}

TEST_F(FirstSceneBootTest, RegistryIsWiredToTheSceneObjects) {
  std::map<std::string, std::string> expected = {{"MainCanvas", "Canvas"},
                                                 {"UIRoot", "UIRoot"},
                                                 {"GuiCameraObject", "GuiCamera"},
                                                 {"MapContainer", "MapContainer"},
                                                 {"MainGameParent", "MainGameParent"},
                                                 {"GoMainCamera", "MainCamera"},
                                                 {"TipsRoot", "TipsRoot"},
                                                 {"LoadingRoot", "LoadingRoot"},
                                                 {"GuideUI", "GuideUI"},
                                                 {"GuideGame", "GuideGame"},
                                                 {"UseCamera", "GuiCamera"},
                                                 {"LoadingComponent", "LoadingRoot"},
                                                 {"TipItem/Text", "Text"}};
  // Whole maps are compared: a field added to RecordRegistry needs its line here too.
  EXPECT_EQ(record_->registry, expected);
}

}  // namespace
