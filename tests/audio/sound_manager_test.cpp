// The sound manager: music on its audio source, effects as one-shots, the cache and the
// stored switches, observed through the engine's play record.
#include <gtest/gtest.h>

#include "app/app_facade.h"
#include "audio/sound_manager.h"
#include "delivery/resource_manager.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/bundle_writer.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/platform/stored_settings.h"
#include "scripting/lua_host_fixture.h"
#include "support/files.h"
#include "support/wav_file.h"

namespace vuz {
namespace {

using engine::AudioMixer;
using engine::VoiceState;

// Gives each test its own sound files, stored settings and play record, then puts a sound manager
// beside an audio source on the "GameManager" object. Music runs on that source and can be paused
// or replaced, while effects are one-shots. Tests call the manager directly or through a Lua
// script and read the result from the mixer's record, which has one entry for each sound started.
// Resource root, settings and record are shared by the process, so they are set up before the
// manager.
class SoundManagerTest : public scripttest::LuaHostTest {
 protected:
  SoundManagerTest() {
    engine::StoredSettings::Close();
    // A settings file in this test's own folder leaves both switches unset at the start.
    engine::StoredSettings::Open(resources_ / "settings.sqlite");
    AudioMixer::ClearRecord();
    // Half a second of sound each. The files carry the extension, while the manager is given the
    // name without it.
    for (const char* name : {"music/bg1", "music/bg10", "sfx/hit"})
      testsupport::WriteFile(resources_ / (std::string(name) + ".wav"), testsupport::WavBytes(0.5));
    engine::Resources::SetRoot(resources_.path());
    // The music source is in place before the manager is added and gets its first frame.
    engine::SceneObject::Find("GameManager")->AddComponent<engine::AudioSource>();
    sound = AppFacade::Instance().AddManager<SoundManager>("SoundManager");
    engine.RunFrame();
  }
  ~SoundManagerTest() override {
    // The destructor body runs before the members go, so the root is reset and the settings file
    // closed while the temporary folder still exists.
    engine::Resources::SetRoot("");
    engine::StoredSettings::Close();
  }
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    for (auto& r : AudioMixer::Record()) out.push_back(r.clip);
    return out;
  }

  testsupport::TempDir resources_;
  SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, SwitchesAreOnOnlyForOne) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  // A switch that was never stored counts as on. Any stored value but 1 counts as off, as 2 shows.
  for (const Case& c : {Case{std::nullopt, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
    // Clears the value of the case before, without which the unset case would depend on the order.
    engine::StoredSettings::DeleteAll();
    if (c.stored) {
      engine::StoredSettings::SetInt(SoundManager::kBackSoundKey, *c.stored);
      engine::StoredSettings::SetInt(SoundManager::kSoundEffectKey, *c.stored);
    }
    EXPECT_EQ(sound->CanPlayBackSound(), c.on);
    EXPECT_EQ(sound->CanPlaySoundEffect(), c.on);
  }
}

TEST_F(SoundManagerTest, TheSameTrackStartsOnceResumesWhenPausedAndOnlyTheWholeClipNameMatches) {
  sound->PlayBacksound("music/bg1", true);
  sound->PauseBacksound();
  EXPECT_EQ(AudioMixer::Record()[0].state, VoiceState::Paused);
  sound->PlayBacksound("music/bg1", true);  // the current track: resumed, not restarted
  EXPECT_FALSE(sound->Audio()->IsPaused());
  sound->PlayBacksound("bg1", true);
  EXPECT_EQ(Played(), (std::vector<std::string>{"bg1"}));
  EXPECT_EQ(AudioMixer::Record()[0].state, VoiceState::Playing);
  EXPECT_TRUE(AudioMixer::Record()[0].loop);
  // "bg1" is a part of "music/bg10" but not its clip.
  sound->PlayBacksound("music/bg10", true);
  EXPECT_EQ(Played(), (std::vector<std::string>{"bg1", "bg10"}));
  EXPECT_EQ(AudioMixer::Record()[0].state, VoiceState::Stopped);
  sound->PlayBacksound("music/bg1", false);
  EXPECT_EQ(sound->Audio()->Clip(), nullptr);
  EXPECT_EQ(AudioMixer::Record()[1].state, VoiceState::Stopped);
  // The cache survives the memory clean-up that stopping runs.
  EXPECT_NE(sound->LoadAudioClip("music/bg10"), nullptr);
  EXPECT_EQ(sound->LoadAudioClip("music/none"), nullptr);
  sound->PlayBacksound("music/none", true);  // a player with no clip: silence
  EXPECT_EQ(Played().size(), 2u);
}

TEST_F(SoundManagerTest, EffectsFollowTheirSwitchButPlaySoundDoesNot) {
  engine::AudioClip* hit = sound->LoadAudioClip("sfx/hit");
  sound->Add("sfx/hit", sound->LoadAudioClip("music/bg1"));  // the first clip stays
  EXPECT_EQ(sound->Get("sfx/hit"), hit);
  engine::StoredSettings::SetInt(SoundManager::kSoundEffectKey, 0);
  // Play asks the effect switch, which is off, so nothing sounds.
  sound->Play(hit, {4, 5, 6});
  EXPECT_TRUE(Played().empty());
  // PlaySound looks its clip up in the cache by name and ignores the switch. A name that is not
  // cached plays nothing.
  sound->PlaySound("sfx/hit");
  sound->PlaySound("not cached");
  ASSERT_EQ(Played(), (std::vector<std::string>{"hit"}));
  EXPECT_TRUE(AudioMixer::Record()[0].oneShot);
  // This scene has no camera to place the sound at; the lack is logged and the effect still plays.
  EXPECT_TRUE(log->Contains("no camera in use"));
  engine::StoredSettings::SetInt(SoundManager::kSoundEffectKey, 1);
  sound->Play(hit, {4, 5, 6});
  // With the switch on, the effect plays at the position passed in.
  EXPECT_EQ(AudioMixer::Record().back().position.x, 4);
}

TEST_F(SoundManagerTest, ScriptsReachItAndAMissingAudioSourceIsLogged) {
  LuaManager* lua = StartedManager();
  // The stored switches are unset and so read as on, which makes the flag handed to PlayBacksound
  // true.
  Run(lua, R"(
    local s = Harnwick.LuaHelper.GetSoundManager()
    s:PlayBacksound("music/bg1", s:CanPlayBackSound())
    s:Play(s:LoadAudioClip("sfx/hit"), Vector3.New(1, 1, 0))
  )");
  EXPECT_EQ(Played(), (std::vector<std::string>{"bg1", "hit"}));
  // The manager stays while its source goes: the music calls after this must log the lack and not
  // touch the destroyed component.
  engine::DestroyImmediate(sound->Audio());
  sound->PlayBacksound("music/bg10", true);
  sound->PauseBacksound();
  EXPECT_TRUE(log->Contains("no music audio source"));
}

TEST_F(SoundManagerTest, AsyncLoadCachesUnderTheNamesAndCallsItsFunctionOnce) {
  // A data directory with a manifest and the "sound_asset" bundle holding a and b.
  std::string data = Util::DataPath();
  std::string wav = testsupport::WavBytes(0.2);
  engine::BundleWriter sounds;
  for (const char* name : {"a", "b"})
    sounds.Add(name, engine::AssetClass::AudioClip, std::vector<uint8_t>(wav.begin(), wav.end()));
  std::filesystem::create_directories(data + "sound");
  ASSERT_TRUE(sounds.Write(data + "sound/sound_asset.zbund"));
  engine::BundleWriter manifest;
  // The manifest names the one bundle and gives it no dependencies.
  std::string json =
      engine::AssetBundleManifest("AssetBundleManifest", {{"sound/sound_asset.zbund", "h", {}}})
          .ToJson();
  manifest.Add(engine::AssetBundleManifest::kAssetName, engine::AssetClass::Manifest,
               std::vector<uint8_t>(json.begin(), json.end()));
  ASSERT_TRUE(manifest.Write(data + "StreamingAssets"));
  auto* resources = AppFacade::Instance().AddManager<ResourceManager>("ResourceManager");
  bool ready = false;
  resources->Initialize("StreamingAssets", [&] { ready = true; });
  // Initialising finishes over several frames. The limit makes a load that never completes fail at
  // the check below instead of hanging.
  for (int i = 0; i < 60 && !ready; ++i) engine.RunFrame();
  ASSERT_TRUE(ready);

  LuaManager* lua = StartedManager();
  // "c" is missing from the bundle and stands between two that exist, so "b" also shows that a
  // miss does not end the list.
  Run(lua, R"(
    calls = 0
    Harnwick.LuaHelper.GetSoundManager():AsyLoadAudioClip({"a", "c", "b"}, function() calls = calls + 1 end)
  )");
  // Always runs all 60 frames, so a second call of the function would show up in the count.
  for (int i = 0; i < 60; ++i) engine.RunFrame();
  EXPECT_EQ((*Run(lua, "return calls"))[0].Number(), 1);
  sound->PlaySound("b");
  sound->PlaySound("c");  // not in the bundle: nothing cached, nothing played
  EXPECT_EQ(Played(), (std::vector<std::string>{"b"}));
  // The clip is cached under the name asked for, without the bundle's path.
  EXPECT_NE(sound->Get("a"), nullptr);
}

// A long track decodes off the main thread; the music switch, a pause and another track asked
// for before it is ready hold when it is.
TEST_F(SoundManagerTest, WhatIsAskedWhileTheTrackDecodesHoldsWhenItIsReady) {
  struct Case {
    const char* meanwhile;
    int sounding;  // a few frames later
  };
  int n = 0;
  for (const Case& c : {Case{"", 1}, Case{"off", 0}, Case{"pause", 0}, Case{"other", 1}}) {
    SCOPED_TRACE(c.meanwhile);
    std::string track = "music/long" + std::to_string(n++);
    testsupport::WriteFile(resources_ / (track + ".wav"), testsupport::WavBytes(3));  // 24 KB
    sound->PlayBacksound(track, true);
    EXPECT_EQ(AudioMixer::Sounding(), 0);
    std::string meanwhile = c.meanwhile;
    if (meanwhile == "off") sound->PlayBacksound(track, false);
    if (meanwhile == "pause") sound->PauseBacksound();
    if (meanwhile == "other") sound->PlayBacksound("music/bg1", true);  // short: at once
    engine.RunFrames(3);
    EXPECT_EQ(AudioMixer::Sounding(), c.sounding);
    if (meanwhile == "other") {
      EXPECT_EQ(sound->Audio()->Clip()->Name(), "bg1");
    }
    if (meanwhile == "pause") {
      sound->PlayBacksound(track, true);  // the current track again: resumed
      EXPECT_EQ(AudioMixer::Sounding(), 1);
    }
    sound->PlayBacksound(track, false);
    EXPECT_EQ(AudioMixer::Sounding(), 0);
  }
}

// A track's file read when it is decoded: one removed after its load is a log line and silence,
// on the worker (a long one) as in the frame (a short one).
TEST_F(SoundManagerTest, ATrackWhoseFileWentBeforeItsDecodeIsSilentAndLogged) {
  for (double seconds : {3.0, 0.5}) {
    SCOPED_TRACE(seconds);
    std::string track = "music/gone" + std::to_string(int(seconds * 10));
    testsupport::WriteFile(resources_ / (track + ".wav"), testsupport::WavBytes(seconds));
    ASSERT_NE(sound->LoadAudioClip(track), nullptr);
    std::filesystem::remove(resources_ / (track + ".wav"));
    sound->PlayBacksound(track, true);  // the long one opens the device: the short one is read here
    engine.RunFrames(3);
    EXPECT_EQ(AudioMixer::Sounding(), 0);
    EXPECT_TRUE(log->Contains("cannot decode \"" + track.substr(6) + "\""));
  }
}

}  // namespace
}  // namespace vuz
