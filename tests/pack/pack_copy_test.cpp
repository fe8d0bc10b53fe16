/*
 * Runs the packer on a small content folder and checks its exit code, what it prints and what it
 * leaves on disk. A test writes content through the fixture, packs it into a folder under `root`,
 * then compares that folder with the content. A good pack exits 0; bad content, a bad target or
 * bad arguments exit 2. The tests also look for `<out>.staging` beside the target, which must be
 * gone after a success and after a refusal. Several tests pack twice, because what happens to an
 * existing package is part of what is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

// The second pack has to tell its own earlier files from foreign ones. readme.txt came from the
// first pack and has left the content, so it goes; notes.txt was put into the output by hand, so
// it stays.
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
      {"settings.json", "{\n  \"a\": 1,\n  \"b\": ]\n}\n", "line 3"},
      {"first_scene.json", "{\"objects\": [\n\n\n", "line 4"},
      {"settings.json", "", "line 1"},
      {"first_scene.json", "{\"objects\": [\n{\"name\": \"A\", \"layer\": 1e400}]}", "line 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Restores the file the previous case broke; otherwise the pack that sets up the old package
    // would fail.
    PutMinimalContent();
    ASSERT_EQ(Pack(root / "out").exitCode, 0);
    Put(c.file, c.text);
    PackRun run = Pack(root / "out");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find((content / c.file).string() + ": " + c.line), std::string::npos)
        << run.output;
    // This file comes from the good pack above, so finding it shows that the failed pack left the
    // old package in place.
    EXPECT_EQ(Slurp(root / "out/resources/Font/readme.txt"), "built-in\n");
  }
}

// The game's own readers: what the packer accepts, the game starts, and a refusal reads as the
// game's would (file, place, reason).
TEST_F(PackTest, ContentTheGameWouldRefuseStopsThePack) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;  // nullptr: remove the file
    std::string said;  // the whole message after "<content>/"
  } cases[] = {
      {"key missing", "settings.json", R"({"webUrl": "http://h/StreamingAssets/"})",
       "settings.json: key \"appKeyIos\": missing"},
      {"wrong ending", "settings.json",
       R"({"appKeyIos": "i", "appKeyAndroid": "a", "webUrl": "http://h/assets/",
           "versionUrl": "http://h/version/info?", "versionApiKey": "k",
           "versionClientId": "c", "versionTime": "1"})",
       "settings.json: key \"webUrl\": must end in \"/StreamingAssets/\""},
      {"unknown class", "first_scene.json",
       R"({"objects": [{"name": "A", "components": [{"class": "NoSuchThing"}]}]})",
       "first_scene.json: objects[0].components[0].class: unknown component class "
       "\"NoSuchThing\""},
      {"no Main.lua", "lua/Main.lua", nullptr, "lua/Main.lua: missing: the game runs it first"},
      {"no lua folder", "lua", nullptr,
       "lua: missing: the game's scripts, Main.lua first, go here"},
      // A resource named but not there would be a white screen: the first one is named.
      {"missing sprite", "first_scene.json",
       R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [
           {"class": "Image", "fields": {"sprite": "Sprites/none"}}]}]}]})",
       "first_scene.json: objects[0].children[0].components[0].fields.sprite: the sprite "
       "\"Sprites/none\" is not in " +
           (content / "resources").string() +
           " (the sample's art is drawn by vuzozez-artgen CONTENT before packing)"},
      {"missing sprite in a template", "bundles/ui.zbund/Panel.json",
       R"({"name": "Panel", "components": [{"class": "Image", "fields": {"sprite": "x"}}]})",
       "bundles/ui.zbund/Panel.json: components[0].fields.sprite: the sprite \"x\" is not in " +
           (content / "resources").string() +
           " (the sample's art is drawn by vuzozez-artgen CONTENT before packing)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases remove files and folders or add bundles, so each starts from an empty content folder
    // and no output. That also lets the checks below demand that no output exists at all.
    fs::remove_all(content);
    fs::remove_all(root / "out");
    PutMinimalContent();
    // remove_all serves both removal cases: the single file lua/Main.lua and the whole lua folder.
    if (c.text)
      Put(c.file, c.text);
    else
      fs::remove_all(content / c.file);
    PackRun run = Pack(root / "out");
    EXPECT_EQ(run.exitCode, 2);
    // Appending an empty path adds the trailing separator, which gives "<content>/" before the
    // message. Comparing the whole output also proves that nothing else was printed.
    EXPECT_EQ(run.output, (content / "").string() + c.said + "\n");
    EXPECT_FALSE(fs::exists(root / "out"));
    EXPECT_FALSE(fs::exists(root / "out.staging"));
  }
}

TEST_F(PackTest, SaysWhatItWroteAndCleansUpOnEveryFailure) {
  PutFullContent();
  PackRun run = Pack(root / "out");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  size_t files = 0;
  // Counted from the disk so that the printed number has to match the real tree. is_regular_file()
  // adds 1 for a file and 0 for a folder.
  for (const auto& e : fs::recursive_directory_iterator(root / "out")) files += e.is_regular_file();
  EXPECT_EQ(run.output, "vuzozez-pack: wrote " + (root / "out").string() + ": 5 bundles, " +
                            std::to_string(files) + " files\n");

  // An OUT that is a file: nothing staged is left beside it, the file stays.
  std::ofstream(root / "plain") << "mine";
  run = Pack(root / "plain");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.output, (root / "plain").string() + ": is not a folder\n");
  EXPECT_EQ(Slurp(root / "plain"), "mine");
  EXPECT_FALSE(fs::exists(root / "plain.staging"));
}

TEST_F(PackTest, UsageErrorsExitTwoWithOneLine) {
  // No path, one path and three paths are wrong counts; the last entry has the right two paths, so
  // the unknown flag alone must cause the refusal.
  for (std::string args : {"", "only-one", "a b c", "--no-such-flag a b"}) {
    SCOPED_TRACE(args);
    std::string output;
    int code = RunPacker(args, &output);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  }
}

TEST_F(PackTest, MissingSettingsStops) {
  // Put also creates the content folder, so the packer finds a folder that lacks settings.json
  // rather than no folder.
  Put("first_scene.json", "{}");
  PackRun run = Pack(root / "out");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("settings.json: missing"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace packtest
