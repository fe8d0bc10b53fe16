// Bundles on disk, built-in resources and audio as a game script reaches them; the assertions
// are in the Lua script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/bundle_writer.h"
#include "engine/assets/loaded_bundles.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio_mixer.h"
#include "lua_test_fixture.h"
#include "support/temp_dir.h"
#include "support/wav_file.h"

namespace {

namespace fs = std::filesystem;

// Goes through iterators rather than a C string, so a zero byte inside WAV data does not cut the
// content short.
std::vector<uint8_t> AssetBytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Reads in binary mode so image bytes arrive unchanged. A path that cannot be opened yields an
// empty vector, not an error.
std::vector<uint8_t> ContentFile(const std::string& relative) {
  std::ifstream in(std::string(VUZ_SOURCE_DIR) + "/content/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return AssetBytes(s.str());
}

class AssetApiTest : public luatest::LuaTest {
 protected:
  // The mixer record and the resource root are static state that outlives a test, so the record is
  // cleared here before the test counts its entries, and the destructor resets the root.
  AssetApiTest() {
    engine::AudioMixer::SetOutput(nullptr);
    engine::AudioMixer::ClearRecord();
    engine::Resources::SetRoot(std::string(VUZ_SOURCE_DIR) + "/content/resources");
    Write("art.zbund",
          {{"Hero.png", engine::AssetClass::Texture, ContentFile("resources/Texture/RO_lv0.png")},
           {"Notes.txt", engine::AssetClass::TextAsset, AssetBytes("hello notes")}});
    Write("sound.zbund",
          {{"Shot.wav", engine::AssetClass::AudioClip, AssetBytes(testsupport::WavBytes(0.5))}});
    // The long bracket quotes keep a backslash in the path from being read as a Lua escape.
    Run("folder = [[" + tmp.path() + "]]");
  }
  ~AssetApiTest() override { engine::Resources::SetRoot(""); }

  struct Entry {
    std::string name;
    engine::AssetClass cls;
    std::vector<uint8_t> bytes;
  };
  // A fatal gtest assertion needs a function returning void, which a constructor is not. A failed
  // write marks the test as failed and leaves only this helper.
  void Write(const std::string& name, const std::vector<Entry>& entries) {
    engine::BundleWriter w;
    for (const Entry& e : entries) w.Add(e.name, e.cls, e.bytes);
    ASSERT_TRUE(w.Write(tmp / name));
  }

  testsupport::TempDir tmp{"vuz-lua-assets"};
};

TEST_F(AssetApiTest, AScriptLoadsArtAndSoundFromBundlesOnDisk) {
  RunScript("asset_api.lua");
  Run("StartAsyncLoads()");
  // The frames run between the two script calls, so loads started by the first can progress before
  // the second looks at them.
  engine.RunFrames(2);
  Run("FinishAsyncLoads()");
  auto record = engine::AudioMixer::Record();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].clip, "Shot.wav");
  EXPECT_TRUE(record[0].loop);
  EXPECT_EQ(record[0].state, engine::VoiceState::Playing);
  Run("UnloadAll()");
  // The count covers the bundles loaded at this point, so one that UnloadAll leaves behind fails
  // here.
  EXPECT_EQ(engine::LoadedBundles::Current().Count(), 0u);
  EXPECT_TRUE(log->Contains("missing.zbund", engine::LogLevel::Error) ||
              log->Contains("missing.zbund", engine::LogLevel::Warning));
}

}  // namespace
