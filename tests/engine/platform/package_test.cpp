/*
 * Checks that a game package reads the same whether it is a plain folder or a zip archive, and
 * that it resolves to the paths each platform expects. The fixture builds both forms in a
 * temporary folder, and the tests open them through Package::Open, then read entries or call
 * Resolve. On a desktop platform, resolving an archive unpacks it into a folder that lives only as
 * long as the Package object.
 */
#include "engine/platform/package.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/zip_archive.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Package;
using engine::RuntimePlatform;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

std::vector<uint8_t> Bytes(const std::string& s) {
  return {s.begin(), s.end()};
}
std::string Text(const std::vector<uint8_t>& b) {
  return {b.begin(), b.end()};
}

// The two forms differ in one place: streaming files lie under StreamingAssets/ in the folder but
// under assets/ in the archive.
class PackageTest : public ::testing::Test {
 protected:
  // A package folder and the phone-form archive of the same content.
  PackageTest() {
    WriteFile(dir / "pkg/settings.json", "{}");
    WriteFile(dir / "pkg/resources/ui/a.txt", "A");
    WriteFile(dir / "pkg/StreamingAssets/files.txt", "x|0");
    // Lies beside the package, so a path that climbs out of it would find a real file.
    WriteFile(dir / "secret.txt", "outside");
    engine::ZipWriter zip;
    zip.Add("settings.json", Bytes("{}"));
    zip.Add("resources/ui/a.txt", Bytes("A"));
    // A folder entry without content, as archives may hold beside their files.
    zip.Add("assets/", {});
    zip.Add("assets/files.txt", Bytes("x|0"));
    // EXPECT rather than ASSERT, because ASSERT returns from the function and can't be used in a
    // constructor.
    EXPECT_TRUE(zip.Write(dir / "phone.zip"));
  }

  TempDir dir;
};

TEST_F(PackageTest, ReadsFilesOfAFolderAndOfAnArchiveAlike) {
  for (std::string path : {dir / "pkg", dir / "phone.zip"}) {
    SCOPED_TRACE(path);
    std::string error;
    auto package = Package::Open(path, &error);
    ASSERT_TRUE(package) << error;
    EXPECT_EQ(package->IsArchive(), path.ends_with(".zip"));
    EXPECT_TRUE(package->Exists("settings.json"));
    EXPECT_TRUE(package->Exists("resources/ui/a.txt"));
    auto bytes = package->Read("resources/ui/a.txt", &error);
    ASSERT_TRUE(bytes) << error;
    EXPECT_EQ(Text(*bytes), "A");

    EXPECT_FALSE(package->Exists("first_scene.json"));
    // The name is well formed but absent, which gives a different error from a path that is
    // refused.
    EXPECT_FALSE(package->Read("first_scene.json", &error));
    EXPECT_EQ(error, "not in the package");
    EXPECT_FALSE(package->Exists("resources"));  // a folder is not a file
  }
}

TEST_F(PackageTest, RefusesPathsThatLeaveThePackage) {
  std::string absolute = dir / "secret.txt";
  for (std::string path : {dir / "pkg", dir / "phone.zip"}) {
    auto package = Package::Open(path);
    ASSERT_TRUE(package);
    // "resources/../settings.json" would end at a file inside the package and is still refused:
    // the ".." itself is enough, wherever the path leads. The empty path gets the same error.
    for (std::string bad :
         {absolute, std::string("../secret.txt"), std::string("resources/../../secret.txt"),
          std::string("resources/../settings.json"), std::string("")}) {
      SCOPED_TRACE(path + " " + bad);
      std::string error;
      EXPECT_FALSE(package->Exists(bad));
      EXPECT_FALSE(package->Read(bad, &error));
      EXPECT_NE(error.find("not a relative path inside the package"), std::string::npos) << error;
    }
  }
}

TEST_F(PackageTest, OpenNamesWhatIsWrong) {
  WriteFile(dir / "not-a-zip", "plain text");
  struct Case {
    std::string path, expected;
  } cases[] = {{dir / "missing", "does not exist"},
               {dir / "not-a-zip", "is neither a folder nor a zip archive"}};
  // Each message has to carry both the reason and the path, so that a failed start can be traced
  // to its file.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Package::Open(c.path, &error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
}

TEST_F(PackageTest, ResolvesThePathsEachPlatformSees) {
  std::string folder = dir / "pkg", zip = dir / "phone.zip";
  WriteFile(dir / "with-apk/settings.json", "{}");
  // Makes a folder that holds an archive as well; on Android the paths must then point into that
  // archive instead of the folder.
  fs::copy_file(zip, dir / "with-apk/vuzozez.apk");
  struct Case {
    std::string package;
    RuntimePlatform platform;
    std::string dataPath, streamingAssets;
  } cases[] = {
      {zip, RuntimePlatform::Android, zip, "jar:file://" + zip + "!/assets"},
      {dir / "with-apk", RuntimePlatform::Android, dir / "with-apk/vuzozez.apk",
       "jar:file://" + (dir / "with-apk/vuzozez.apk") + "!/assets"},
      {folder, RuntimePlatform::Android, folder, folder + "/StreamingAssets"},
      {folder, RuntimePlatform::LinuxPlayer, folder, folder + "/StreamingAssets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.package);
    auto package = Package::Open(c.package);
    ASSERT_TRUE(package);
    std::string error;
    auto paths = package->Resolve(c.platform, dir / "persistent", &error);
    ASSERT_TRUE(paths) << error;
    EXPECT_EQ(paths->dataPath, c.dataPath);
    EXPECT_EQ(paths->streamingAssetsPath, c.streamingAssets);
    // None of these cases needs unpacking: an archive is used in place on Android, and a folder is
    // used in place on both platforms.
    EXPECT_TRUE(package->ExtractedFolder().empty());
  }
}

TEST_F(PackageTest, DesktopExtractsAnArchiveIntoAFreshFolderRemovedAfterwards) {
  std::string persistent = dir / "persistent";
  std::string extracted;
  {
    auto package = Package::Open(dir / "phone.zip");
    ASSERT_TRUE(package);
    std::string error;
    auto paths = package->Resolve(RuntimePlatform::LinuxPlayer, persistent, &error);
    ASSERT_TRUE(paths) << error;
    extracted = package->ExtractedFolder();
    EXPECT_EQ(fs::path(extracted).parent_path(), fs::path(persistent));
    EXPECT_EQ(paths->dataPath, extracted);
    EXPECT_EQ(paths->streamingAssetsPath, extracted + "/StreamingAssets");
    EXPECT_EQ(ReadFile(extracted + "/StreamingAssets/files.txt"), "x|0");
    EXPECT_EQ(ReadFile(extracted + "/resources/ui/a.txt"), "A");
    // Unpacking moves assets/ to StreamingAssets/, the layout of a package folder, and leaves
    // nothing under the old name.
    EXPECT_FALSE(fs::exists(extracted + "/assets"));

    // A second package of the same archive gets its own folder.
    auto other = Package::Open(dir / "phone.zip");
    ASSERT_TRUE(other->Resolve(RuntimePlatform::LinuxPlayer, persistent));
    // With a shared folder, the package destroyed first would delete files the other still uses.
    EXPECT_NE(other->ExtractedFolder(), extracted);
  }
  EXPECT_FALSE(fs::exists(extracted));
  // Both unpacked folders are gone, while the persistent folder, first made by Resolve, stays.
  EXPECT_TRUE(fs::is_empty(persistent));
}

TEST_F(PackageTest, DesktopExtractionFailsCleanlyWhenThePersistentDirCannotBeMade) {
  WriteFile(dir / "blocker", "a file where a folder should be");
  auto package = Package::Open(dir / "phone.zip");
  std::string error;
  // The parent of "sub" is a regular file, so no folder can be made there, whatever rights the
  // test runs with.
  EXPECT_FALSE(package->Resolve(RuntimePlatform::LinuxPlayer, dir / "blocker/sub", &error));
  EXPECT_NE(error.find("cannot make a folder"), std::string::npos) << error;
  // After a failure no folder is reported, so a caller can't mistake a partial result for an
  // unpacked package.
  EXPECT_TRUE(package->ExtractedFolder().empty());
}

}  // namespace
