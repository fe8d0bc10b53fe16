#include <gtest/gtest.h>

#include <fstream>

#include "pack/pack_fixture.h"

namespace fs = std::filesystem;

namespace packtest {
namespace {

TEST_F(PackTest, CopiesSettingsSceneAndResources) {
  PutMinimalContent();
  PackRun run = Pack(root / "out");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Slurp(root / "out/settings.json"), Slurp(content / "settings.json"));
  EXPECT_EQ(Slurp(root / "out/first_scene.json"), Slurp(content / "first_scene.json"));
  EXPECT_EQ(Slurp(root / "out/resources/Font/readme.txt"), "built-in\n");
  EXPECT_FALSE(fs::exists(root / "out.staging"));
}

TEST_F(PackTest, RepackDropsStaleOutputButKeepsForeignFiles) {
  PutMinimalContent();
  ASSERT_EQ(Pack(root / "out").exitCode, 0);
  fs::remove(content / "resources/Font/readme.txt");
  Put("resources/Other/a.txt", "a");
  std::ofstream(root / "out/notes.txt") << "mine";
  ASSERT_EQ(Pack(root / "out").exitCode, 0);
  EXPECT_FALSE(fs::exists(root / "out/resources/Font/readme.txt"));
  EXPECT_TRUE(fs::exists(root / "out/resources/Other/a.txt"));
  EXPECT_EQ(Slurp(root / "out/notes.txt"), "mine");
}

TEST_F(PackTest, BrokenJsonStopsWithFileAndLineAndKeepsOldPackage) {
  struct Case {
    const char* file;
    const char* text;
    const char* line;
  } cases[] = {
      {"settings.json", "{\n  \"a\": 1,\n  \"b\": ]\n}\n", "line 3: "},
      {"first_scene.json", "{\"objects\": [\n\n\n", "line 4: "},
      {"settings.json", "", "line 1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    PutMinimalContent();
    ASSERT_EQ(Pack(root / "out").exitCode, 0);
    Put(c.file, c.text);
    PackRun run = Pack(root / "out");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find((content / c.file).string() + ": " + c.line), std::string::npos)
        << run.output;
    EXPECT_EQ(Slurp(root / "out/resources/Font/readme.txt"), "built-in\n");
  }
}

TEST_F(PackTest, MissingSettingsStops) {
  Put("first_scene.json", "{}");
  PackRun run = Pack(root / "out");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("settings.json: missing"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace packtest
