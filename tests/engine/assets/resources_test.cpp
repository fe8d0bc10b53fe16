/*
 * Checks that assets load by path below one root folder and by asset class, and that a failed load
 * gives null and one log line. The fixture writes a small file tree and then points the shared
 * root at its res folder. The root is static state, so the destructor empties it for whatever runs
 * next.
 */
#include <gtest/gtest.h>

#include "engine/assets/bundle_fixture.h"
#include "engine/assets/resources.h"
#include "engine/assets/template_asset.h"
#include "engine/assets/texture_2d.h"
#include "engine/core/scene_object.h"
#include "engine/core/weak_ref.h"

using namespace engine;

namespace assettest {
namespace {

class ResourcesTest : public BundleTest {
 protected:
  ResourcesTest() {
    WriteAll(dir / "res/Prefabs/Loading.json", Bytes(R"({"name": "Loading"})"));
    WriteAll(dir / "res/Prefabs/Broken.json", Bytes(R"({"name": )"));
    WriteAll(dir / "res/Textures/Logo.png", PngBytes(4, 4));
    WriteAll(dir / "res/Data/notes.txt", Bytes("hello"));
    // Lies beside res, not in it, so "../secret" names a real file and must be turned down for its
    // path.
    WriteAll(dir / "secret.txt", Bytes("outside"));
    Resources::SetRoot((dir / "res").string());
  }
  ~ResourcesTest() override { Resources::SetRoot(""); }
};

TEST_F(ResourcesTest, LoadsByPathAndClassOnce) {
  auto* loading = Resources::Load<TemplateAsset>("Prefabs/Loading", AssetClass::Template);
  ASSERT_TRUE(loading);
  EXPECT_EQ(loading->Root().Name(), "Loading");
  // With or without the extension the same pointer comes back, so the asset was loaded once.
  EXPECT_EQ(Resources::Load("Prefabs/Loading.json", AssetClass::Template), loading);
  EXPECT_EQ(Resources::Load("Prefabs/Loading", AssetClass::Template), loading);
  auto* logo = Resources::Load<Texture2D>("Textures/Logo", AssetClass::Texture);
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->Width(), 4);
  auto* notes = Resources::Load<TextAsset>("Data/notes", AssetClass::TextAsset);
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->Text(), "hello");
  EXPECT_EQ(log->Entries().size(), 0u);

  WeakRef<Asset> held = loading;
  // Setting the root drops what was loaded, even for the same folder; the raw pointers above
  // dangle from here on.
  Resources::SetRoot((dir / "res").string());
  EXPECT_FALSE(held);
}

TEST_F(ResourcesTest, AbsentDamagedOrOutsideIsNoneWithOneLogLine) {
  // The second case names a file that exists, but as a template, so a texture lookup must not find
  // it.
  struct Case {
    const char* path;
    AssetClass cls;
    const char* logged;
  } cases[] = {
      {"Prefabs/Missing", AssetClass::Template, "no such resource"},
      {"Prefabs/Loading", AssetClass::Texture, "no such resource"},
      {"Prefabs/Broken", AssetClass::Template, "Broken.json"},
      {"../secret", AssetClass::TextAsset, "not a path inside"},
      {"/etc/passwd", AssetClass::TextAsset, "not a path inside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log->Clear();
    EXPECT_EQ(Resources::Load(c.path, c.cls), nullptr);
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_NE(log->Entries()[0].text.find(c.logged), std::string::npos) << log->Entries()[0].text;
  }
}

}  // namespace
}  // namespace assettest
