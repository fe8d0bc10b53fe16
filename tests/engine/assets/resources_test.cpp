/*
 * Runs the same checks on Resources twice, once over a folder and once over an archive, so both
 * forms must find, share and refuse assets alike. The fixture's constructor writes both and sets
 * the root that the parameter names; the tests then load by path and class. The root and the
 * loaded assets are shared by the whole process, so the destructor clears the root for whatever
 * test comes next.
 */
#include <gtest/gtest.h>

#include "engine/assets/bundle_fixture.h"
#include "engine/assets/resources.h"
#include "engine/assets/template_asset.h"
#include "engine/assets/texture_2d.h"
#include "engine/assets/zip_archive.h"
#include "engine/core/scene_object.h"
#include "engine/core/weak_ref.h"

using namespace engine;

namespace assettest {
namespace {

// The same resources from a folder on disk and from the folder "resources" inside a package
// archive (the phone form), read without extracting it.
enum class Source { Folder, Archive };

class ResourcesTest : public BundleTest, public ::testing::WithParamInterface<Source> {
 protected:
  ResourcesTest() {
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"Prefabs/Loading.json", Bytes(R"({"name": "Loading"})")},
        {"Prefabs/Broken.json", Bytes(R"({"name": )")},
        {"Textures/Logo.png", PngBytes(4, 4)},
        {"Data/notes.txt", Bytes("hello")},
    };
    ZipWriter zip;
    for (const auto& [name, bytes] : files) {
      WriteAll(dir / "res" / name, bytes);
      zip.Add(std::string("resources/") + name, bytes);
    }
    // Placed just outside the root in both forms, so "../secret" names a file that exists and its
    // refusal is not merely a failed search.
    WriteAll(dir / "secret.txt", Bytes("outside"));
    zip.Add("secret.txt", Bytes("outside"));
    EXPECT_TRUE(zip.Write((dir / "game.apk").string()));
    UseRoot();
  }
  // Runs before the base class removes the temp folder, so the root never points at a folder that
  // has gone.
  ~ResourcesTest() override { Resources::SetRoot(""); }
  // Separate from the constructor because ASSERT_TRUE returns from the function it stands in,
  // which a constructor does not allow.
  void UseRoot() {
    if (GetParam() == Source::Folder)
      Resources::SetRoot((dir / "res").string());
    else
      ASSERT_TRUE(Resources::SetArchiveRoot((dir / "game.apk").string(), "resources"));
  }
};

// The parameter's name ends each test's name, so a failure shows which form broke.
INSTANTIATE_TEST_SUITE_P(Sources, ResourcesTest, ::testing::Values(Source::Folder, Source::Archive),
                         [](const auto& info) {
                           return info.param == Source::Folder ? "Folder" : "Archive";
                         });

// With or without its extension, a path gives the same object on every load.
TEST_P(ResourcesTest, LoadsByPathAndClassOnce) {
  auto* loading = Resources::Load<TemplateAsset>("Prefabs/Loading", AssetClass::Template);
  ASSERT_TRUE(loading);
  EXPECT_EQ(loading->Root().Name(), "Loading");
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
  // Setting the root again, even to the same place, destroys what was loaded; plain pointers such
  // as loading and logo must not be used after this.
  UseRoot();
  EXPECT_FALSE(held);
}

TEST_P(ResourcesTest, AbsentDamagedOrOutsideIsNoneWithOneLogLine) {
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
  // The template asked for as a Texture gets the same message as a missing file, whereas the
  // broken one is found and so its log line names the file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log->Clear();
    EXPECT_EQ(Resources::Load(c.path, c.cls), nullptr);
    ASSERT_EQ(log->Entries().size(), 1u);
    EXPECT_NE(log->Entries()[0].text.find(c.logged), std::string::npos) << log->Entries()[0].text;
  }
}

// A failed open reports the archive's path through error and leaves the root empty.
TEST(ResourcesArchiveTest, AnArchiveThatCannotBeOpenedLeavesNoRoot) {
  std::string error;
  EXPECT_FALSE(Resources::SetArchiveRoot("/nonexistent/game.apk", "resources", &error));
  EXPECT_NE(error.find("/nonexistent/game.apk"), std::string::npos) << error;
  EXPECT_EQ(Resources::Root(), "");
}

}  // namespace
}  // namespace assettest
