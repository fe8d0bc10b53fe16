// Things a game script makes from code, through the script face alone: UI built from nothing
// and clicked through scripted input, particle bursts, one-shot sounds with volume and pitch,
// and blocks damaged or killed through the gameplay classes. The scripts hold the asserts.
#include <gtest/gtest.h>

#include "engine/assets/bundle_writer.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/scene_object.h"
#include "lua_test_fixture.h"
#include "support/temp_dir.h"
#include "support/wav_file.h"

namespace luatest {
namespace {

class MakingFromCodeTest : public LuaTest {
 protected:
  void Step(const std::string& name, int frames = 0) {
    Run("steps." + name + "()");
    engine.RunFrames(frames);
  }
};

TEST_F(MakingFromCodeTest, ALabelAndAButtonBuiltFromNothingAreClickedThroughScriptedInput) {
  RunScript("ui_from_code.lua");
  Step("Build", 3);
  Step("Check", 3);
  Step("CheckMiss");
  Step("Refusals");
}

TEST_F(MakingFromCodeTest, BurstsAtAPointAndOneShotSoundsWithVolumeAndPitch) {
  testsupport::TempDir tmp{"vuz-lua-effects"};
  std::string wav = testsupport::WavBytes(0.5);
  engine::BundleWriter w;
  w.Add("Shot.wav", engine::AssetClass::AudioClip, std::vector<uint8_t>(wav.begin(), wav.end()));
  ASSERT_TRUE(w.Write(tmp / "sound.zbund"));
  engine::AudioMixer::SetOutput(nullptr);
  engine::AudioMixer::ClearRecord();
  Run("folder = [[" + tmp.path() + "]]");
  RunScript("effects_from_code.lua");
  Step("Build");
  auto record = engine::AudioMixer::Record();
  ASSERT_EQ(record.size(), 2u);
  EXPECT_TRUE(record[0].oneShot);
  EXPECT_FLOAT_EQ(record[0].volume, 0.4f) << "the source's volume times the scale";
  EXPECT_FLOAT_EQ(record[0].pitch, 2);
  EXPECT_FLOAT_EQ(record[1].volume, 0.25f);
  EXPECT_FLOAT_EQ(record[1].pitch, 0.5f);
  EXPECT_FLOAT_EQ(record[1].position.y, 2);
  // At pitch 2 the half-second clip ends after a quarter second; at 0.5 after a whole one.
  engine.RunSeconds(0.4);
  Step("AfterLifetime");
  EXPECT_EQ(engine::AudioMixer::Record()[0].state, engine::VoiceState::Stopped);
  EXPECT_EQ(engine::AudioMixer::Record()[1].state, engine::VoiceState::Playing);
  engine.RunSeconds(0.7);
  EXPECT_EQ(engine::AudioMixer::Record()[1].state, engine::VoiceState::Stopped);
  EXPECT_EQ(engine::SceneObject::Find("One shot audio"), nullptr)
      << "the players remove themselves";
}

}  // namespace
}  // namespace luatest
