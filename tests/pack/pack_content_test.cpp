/*
 * Runs the packer on complete content trees and checks what it ships by reading the result back
 * with the engine's own loaders. Scripts become one bundle per folder, and the manifest, the file
 * list and the archive must all agree with the bundle files on disk. Digests are compared with
 * those of the system's md5sum, so a fault in the packer's own hashing cannot confirm itself. The
 * remaining tests pack twice to compare bytes, or spoil one file at a time and look for exit code
 * 2 and a message that names the culprit.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/template_asset.h"
#include "engine/assets/zip_archive.h"
#include "engine/core/scene_object.h"
#include "md5.h"
#include "pack/pack_fixture.h"
#include "script_bundles.h"
#include "support/child_process.h"

namespace fs = std::filesystem;
using namespace engine;

namespace packtest {
namespace {

using Strings = std::vector<std::string>;

// The digest as coreutils computes it, independent of the packer's own code.
std::string Md5sum(const fs::path& file) {
  // md5sum prints 32 hex digits, then the file name, so the first 32 characters are the digest. On
  // failure the helper returns a sentence instead, which can match no digest and so fails the
  // caller's comparison with the file named.
  testsupport::RunResult run = testsupport::RunProgram("/usr/bin/md5sum", {file.string()});
  if (run.exitCode != 0 || run.lines.empty()) return "md5sum failed on " + file.string();
  return run.lines[0].substr(0, 32);
}

TEST(Md5Hex, KnownVectors) {
  struct Case {
    std::string text, digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      // Longer than one 64-byte block.
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vuz::pack::Md5Hex(std::vector<uint8_t>(c.text.begin(), c.text.end())), c.digest)
        << c.text;
}

// The folder is lowercased and its slashes become underscores, so "System/Reflection" gives
// "system_reflection". The top folder has no suffix.
TEST(ScriptBundleName, FollowsTheFolder) {
  EXPECT_EQ(vuz::pack::ScriptBundleName(""), "lua/lua.zbund");
  EXPECT_EQ(vuz::pack::ScriptBundleName("Logic"), "lua/lua_logic.zbund");
  EXPECT_EQ(vuz::pack::ScriptBundleName("common/stdlib"), "lua/lua_common_stdlib.zbund");
  EXPECT_EQ(vuz::pack::ScriptBundleName("3rd/cjson"), "lua/lua_3rd_cjson.zbund");
  EXPECT_EQ(vuz::pack::ScriptBundleName("System/Reflection"), "lua/lua_system_reflection.zbund");
}

TEST_F(PackTest, ShipsScriptsBundlesManifestFileListAndArchive) {
  PutFullContent();
  PackRun run = Pack(root / "out");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  fs::path shipped = root / "out/StreamingAssets";

  auto main = AssetBundle::LoadFromFile((shipped / "lua/lua.zbund").string());
  ASSERT_TRUE(main);
  // The top bundle holds only the scripts lying directly in the folder; those of subfolders go to
  // their own bundles. Assets keep their full file name with ".bytes" added.
  EXPECT_EQ(main->AssetNames(), (Strings{"Main.lua.bytes", "Version.lua.bytes"}));
  auto* text = main->LoadAsset<TextAsset>("Main.lua.bytes", AssetClass::TextAsset);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text(), "function Main() end\n");
  auto logic = AssetBundle::LoadFromFile((shipped / "lua/lua_logic.zbund").string());
  ASSERT_TRUE(logic);
  EXPECT_EQ(logic->AssetNames(), Strings{"Game.lua.bytes"});
  auto stdlib = AssetBundle::LoadFromFile((shipped / "lua/lua_common_stdlib.zbund").string());
  ASSERT_TRUE(stdlib);
  EXPECT_EQ(stdlib->AssetNames(), Strings{"list.lua.bytes"});

  auto shop = AssetBundle::LoadFromFile((shipped / "ui/shop.zbund").string());
  ASSERT_TRUE(shop);
  auto* panel = shop->LoadAsset<TemplateAsset>("ShopPanel", AssetClass::Template);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->Root().Name(), "ShopPanel");
  EXPECT_TRUE(shop->LoadAsset("prices.cfg", AssetClass::TextAsset));

  auto manifestBundle = AssetBundle::LoadFromFile((shipped / "StreamingAssets").string());
  ASSERT_TRUE(manifestBundle);
  auto* manifest =
      manifestBundle->LoadAsset<AssetBundleManifest>("AssetBundleManifest", AssetClass::Manifest);
  ASSERT_TRUE(manifest);
  // Bundle names are lowercase even where the content folder is not: bundles/ui/Shop.zbund ships
  // as ui/shop.zbund. The bundle that carries the manifest does not list itself.
  EXPECT_EQ(manifest->GetAllAssetBundles(),
            (Strings{"common.zbund", "lua/lua.zbund", "lua/lua_common_stdlib.zbund",
                     "lua/lua_logic.zbund", "ui/shop.zbund"}));
  EXPECT_EQ(manifest->GetAllDependencies("ui/shop.zbund"), Strings{"common.zbund"});
  std::string shopText = Slurp(shipped / "ui/shop.zbund");
  // The manifest's hash is the MD5 of the bundle file as shipped, the same value that the file
  // list gives for it.
  EXPECT_EQ(manifest->GetAssetBundleHash("ui/shop.zbund"), Md5sum(shipped / "ui/shop.zbund"));

  // The file list: every shipped file but itself, in byte order, with its digest.
  std::istringstream list(Slurp(shipped / "files.txt"));
  Strings paths;
  for (std::string line; std::getline(list, line);) {
    // Each line is the path, a bar and the digest. Without the bar the split below would make no
    // sense, so the test stops there.
    size_t bar = line.find('|');
    ASSERT_NE(bar, std::string::npos) << line;
    std::string rel = line.substr(0, bar);
    EXPECT_EQ(line.substr(bar + 1), Md5sum(shipped / rel)) << rel;
    paths.push_back(rel);
  }
  // Byte order puts capitals before small letters, 'S' being 0x53 and 'c' 0x63, so StreamingAssets
  // comes ahead of common.zbund.
  EXPECT_EQ(paths,
            (Strings{"StreamingAssets", "common.zbund", "lua/lua.zbund",
                     "lua/lua_common_stdlib.zbund", "lua/lua_logic.zbund", "ui/shop.zbund"}));
  EXPECT_EQ(Slurp(shipped / "files.txt").find('\r'), std::string::npos);

  // The archive carries the same tree, shipped content under assets/.
  auto apk = ZipArchive::OpenFile((root / "out/vuzozez.apk").string());
  ASSERT_TRUE(apk);
  for (const char* entry :
       {"settings.json", "first_scene.json", "resources/Font/readme.txt", "assets/files.txt",
        "assets/StreamingAssets", "assets/lua/lua.zbund", "assets/ui/shop.zbund"})
    EXPECT_TRUE(apk->Has(entry)) << entry;
  // The archived bundle must equal the loose one byte for byte, so the digests in the file list
  // hold for both.
  auto inApk = apk->Read("assets/ui/shop.zbund");
  ASSERT_TRUE(inApk);
  EXPECT_EQ(std::string(inApk->begin(), inApk->end()), shopText);
}

TEST_F(PackTest, SameInputGivesTheSameBytes) {
  PutFullContent();
  ASSERT_EQ(Pack(root / "a").exitCode, 0);
  ASSERT_EQ(Pack(root / "b").exitCode, 0);
  Strings files;
  // Paths are taken relative to the first output, so that the same name can be looked up in the
  // second.
  for (const auto& e : fs::recursive_directory_iterator(root / "a"))
    if (e.is_regular_file()) files.push_back(fs::relative(e.path(), root / "a").string());
  // Guards against an empty or nearly empty walk, for which the comparison below would pass
  // without proving anything.
  ASSERT_GT(files.size(), 8u);
  for (const std::string& f : files) EXPECT_EQ(Slurp(root / "a" / f), Slurp(root / "b" / f)) << f;
}

TEST_F(PackTest, BadContentStopsWithExitTwoNamingTheFile) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;
    const char* said;                // after "<content>/<file>: "
    // Only the cycle case sets this. The edit to common.zbund closes a loop with the dependency
    // that ui/shop.zbund already has, and the message names the shop's bundle.json, where the
    // reported chain starts.
    const char* reported = nullptr;  // the file named, when not `file`
  } cases[] = {
      {"script syntax", "lua/Logic/Broken.lua", "function x(\n  return\n", "line 2: "},
      {"template JSON", "bundles/common.zbund/Bad.json", "{\"name\": ", "line 1: "},
      {"unknown component", "bundles/common.zbund/Bad.json",
       R"({"name": "X", "components": [{"class": "NoSuchComponent"}]})", "NoSuchComponent"},
      {"two roots", "bundles/common.zbund/Bad.json",
       R"({"objects": [{"name": "A"}, {"name": "B"}]})", "2 root objects"},
      {"material JSON", "bundles/common.zbund/Bad.mat", "{,}", "line 1: "},
      {"number beyond a double", "bundles/common.zbund/Bad.mat", "{\n\"alpha\": 1e400}",
       "line 2: number overflow"},
      {"image", "bundles/common.zbund/Bad.png", "not a png", "not a PNG image"},
      {"no class", "bundles/common.zbund/Bad.xyz", "?", "no asset class"},
      {"missing dependency", "bundles/ui/Shop.zbund/bundle.json",
       R"({"dependencies": ["nowhere.zbund"], "classes": {"prices.cfg": "TextAsset"}})",
       "missing dependency nowhere.zbund"},
      {"cycle", "bundles/common.zbund/bundle.json", R"({"dependencies": ["ui/shop.zbund"]})",
       "dependency cycle ui/shop.zbund -> common.zbund -> ui/shop.zbund",
       "bundles/ui/Shop.zbund/bundle.json"},
      {"self dependency", "bundles/common.zbund/bundle.json",
       R"({"dependencies": ["common.zbund"]})", "dependency cycle common.zbund -> common.zbund"},
      {"declarations JSON", "bundles/common.zbund/bundle.json", "{\n\"dependencies\": [\n",
       "line 3: "},
      {"declared class", "bundles/common.zbund/bundle.json",
       R"({"classes": {"Bullet.json": "Mesh"}})", "unknown class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole tree is rebuilt because a case may add a file or overwrite a bundle.json, and
    // either would spoil the cases after it.
    fs::remove_all(content);
    PutFullContent();
    Put(c.file, c.text);
    PackRun run = Pack(root / "out");
    EXPECT_EQ(run.exitCode, 2);
    std::string expected = (content / (c.reported ? c.reported : c.file)).string() + ": ";
    // The search for the reason starts at this position, so it has to come after the file name and
    // not merely somewhere in the output.
    size_t at = run.output.find(expected);
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_NE(run.output.find(c.said, at), std::string::npos) << run.output;
  }
}

TEST_F(PackTest, FolderCaseCollisionStops) {
  PutFullContent();
  // lua/Logic from the full content and lua/logic both map to lua/lua_logic.zbund. The packer must
  // stop instead of merging them or letting one replace the other.
  Put("lua/logic/Other.lua", "x = 1\n");
  PackRun run = Pack(root / "out");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("lua/lua_logic.zbund"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace packtest
