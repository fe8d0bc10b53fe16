/*
 * Builds the package in a staging folder beside OUT and moves it into place once every step has
 * succeeded. Settings, first scene, scripts and resources are checked before the bundles are
 * built. The later steps depend on their order: the file list needs the finished bundles, the
 * archive needs the list and its digest, and Commit needs all of them. Failures travel as
 * exceptions to Build, which clears the staging folder and passes them on.
 */
#include "package_builder.h"

#include <optional>
#include <system_error>

#include "app/app_settings.h"
#include "content_bundles.h"
#include "engine/assets/zip_archive.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_object.h"
#include "engine/platform/package.h"
#include "engine/crypto/ed25519_signature.h"
#include "file_tree.h"
#include "json_check.h"
#include "manifest_writer.h"
#include "md5.h"
#include "pack_error.h"
#include "resource_check.h"
#include "script_bundles.h"

namespace fs = std::filesystem;

namespace vuz::pack {

namespace {
constexpr const char* kSettings = "settings.json";
constexpr const char* kFirstScene = "first_scene.json";
// The parts of OUT that the packer owns; anything else in OUT is left alone.
const char* const kOwned[] = {kSettings,         kFirstScene,   "resources",
                              "StreamingAssets", "vuzozez.apk", engine::Package::kDigestName};

// Drops a trailing slash: "/a/out/" has an empty file name, so its parent "/a/out" is used.
// Otherwise the staging name would come out as "/a/out/.staging", inside OUT itself.
fs::path Normalized(const fs::path& p) {
  fs::path n = fs::absolute(p).lexically_normal();
  return n.has_filename() ? n : n.parent_path();
}
}  // namespace

PackageBuilder::PackageBuilder(fs::path content, fs::path out)
    : content_(Normalized(content)), out_(Normalized(out)) {
  // "/a/out" gives "/a/out.staging". Being a sibling of OUT, it lets Commit rename the results
  // instead of copying them.
  staging_ = out_.parent_path() / (out_.filename().string() + ".staging");
}

PackSummary PackageBuilder::Build() {
  if (!fs::is_directory(content_)) throw PackError(content_.string(), "is not a folder");
  if (fs::exists(out_) && !fs::is_directory(out_))
    throw PackError(out_.string(), "is not a folder");
  // Clears what an interrupted run may have left, so that no stale file gets into the list or the
  // archive.
  fs::remove_all(staging_);
  fs::create_directories(staging_);
  try {
    // The game's readers, so that a package written here is one the game starts.
    CopySettings();
    CopyFirstScene();
    CheckScripts();
    CheckNamedResources(content_);
    CopyResources();
    BuildShippedContent();
    WriteFileList();
    WriteArchive();
    Commit();
  } catch (...) {
    // With an error code remove_all does not throw for a file system error, so a failed clean-up
    // cannot hide the original exception.
    std::error_code ec;
    fs::remove_all(staging_, ec);
    throw;
  }
  PackSummary summary{out_, bundles_, 0};
  // Counted in OUT after Commit: a folder adds the files below it, a plain file adds 1 and a
  // missing name adds 0.
  for (const char* name : kOwned)
    summary.files += fs::is_directory(out_ / name) ? ListFiles(out_ / name).size()
                                                   : size_t(fs::is_regular_file(out_ / name));
  return summary;
}

std::string PackageBuilder::ReadContentText(const std::string& name) const {
  fs::path src = content_ / name;
  if (!fs::is_regular_file(src)) throw PackError(src.string(), "missing");
  return ReadFileText(src, src.string());
}

void PackageBuilder::CopySettings() {
  std::string text = ReadContentText(kSettings);
  // Parsed only for its exception; the result is dropped and the text is written as it was read.
  AppSettings::Parse(text, (content_ / kSettings).string());
  WriteText(staging_ / kSettings, text);
}

void PackageBuilder::CopyFirstScene() {
  std::string text = ReadContentText(kFirstScene);
  // As with the settings, a bad scene throws here and the text itself is what gets written.
  engine::SceneFile::Parse(text, (content_ / kFirstScene).string());
  WriteText(staging_ / kFirstScene, text);
}

// The game starts by running Main.lua from the script bundles.
void PackageBuilder::CheckScripts() const {
  fs::path scripts = content_ / "lua";
  if (!fs::is_directory(scripts))
    throw PackError(scripts.string(), "missing: the game's scripts, Main.lua first, go here");
  if (!fs::is_regular_file(scripts / "Main.lua"))
    throw PackError((scripts / "Main.lua").string(), "missing: the game runs it first");
}

void PackageBuilder::CopyResources() {
  fs::path root = content_ / "resources";
  fs::create_directories(staging_ / "resources");
  for (const std::string& rel : ListFiles(root)) {
    WriteBytes(staging_ / "resources" / rel, ReadBytes(root / rel, (root / rel).string()));
  }
}

void PackageBuilder::BuildShippedContent() {
  fs::path shipped = staging_ / "StreamingAssets";
  fs::create_directories(shipped);
  std::vector<BundleSource> bundles;
  // Script bundles declare no dependencies; the script folder stands as their declaring file in
  // messages.
  for (const std::string& name : WriteScriptBundles(content_ / "lua", shipped))
    bundles.push_back({name, (content_ / "lua").string(), {}});
  for (BundleSource& b : WriteContentBundles(content_ / "bundles", shipped))
    bundles.push_back(std::move(b));
  // Taken before the list is moved away on the next line; Build reports it in the summary.
  bundles_ = bundles.size();
  WriteManifest(std::move(bundles), shipped);
}

void PackageBuilder::WriteFileList() {
  fs::path shipped = staging_ / "StreamingAssets";
  std::string list;
  for (const std::string& rel : ListFiles(shipped)) {
    if (rel == "files.txt") continue;
    // One line per file, such as "common.zbund|" followed by 32 hexadecimal digits. files.txt
    // cannot list its own digest, and files.txt.sig is written later, so neither appears.
    list += rel + "|" + Md5Hex(ReadBytes(shipped / rel, (shipped / rel).string())) + "\n";
  }
  WriteText(shipped / "files.txt", list);
  // The list names every shipped file with its MD5, so its own digest changes with any of
  // them: the game installs the content again when it differs from what it installed.
  WriteText(staging_ / engine::Package::kDigestName,
            Md5Hex(std::vector<uint8_t>(list.begin(), list.end())) + "\n");
  // Signs the same string that was written to files.txt; any change to the list after this point
  // would invalidate the signature.
  if (!signKey_.empty()) SignFileList(list);
}

void PackageBuilder::SignFileList(const std::string& list) {
  std::string why;
  // An empty result means the key could not sign, and why then holds the reason.
  std::optional<std::string> signature =
      engine::Ed25519Signature::Sign(ReadFileText(signKey_, signKey_.string()), list, &why);
  if (!signature) throw PackError(signKey_.string(), why);
  // A package whose own key refuses its signature could never take an update.
  AppSettings settings = AppSettings::Parse(ReadContentText(kSettings), kSettings);
  if (settings.Has(AppSettings::kUpdatePublicKey) &&
      !engine::Ed25519Signature::Verify(settings.Get(AppSettings::kUpdatePublicKey), list,
                                        *signature, &why))
    throw PackError(signKey_.string(), "does not match updatePublicKey in " +
                                           (content_ / kSettings).string() + " (" + why + ")");
  WriteBytes(staging_ / "StreamingAssets" / "files.txt.sig",
             std::vector<uint8_t>(signature->begin(), signature->end()));
}

// The phone's package: the same tree with the shipped content under assets/.
void PackageBuilder::WriteArchive() {
  std::vector<std::pair<std::string, fs::path>> entries;
  for (const std::string& rel : ListFiles(staging_)) {
    std::string name = rel;
    // The prefix "StreamingAssets/" is 16 characters long, so "StreamingAssets/files.txt" becomes
    // "assets/files.txt".
    if (name.rfind("StreamingAssets/", 0) == 0) name = "assets/" + name.substr(16);
    entries.emplace_back(name, staging_ / rel);
  }
  // The new prefix can break the order ListFiles gave, so the entries are sorted again by archive
  // name.
  std::sort(entries.begin(), entries.end());
  engine::ZipWriter zip;
  for (const auto& [name, file] : entries) zip.Add(name, ReadBytes(file, file.string()));
  // Written into the staging folder only after that folder was listed, so the archive does not
  // contain itself.
  fs::path out = staging_ / "vuzozez.apk";
  std::string error;
  if (!zip.Write(out.string(), &error)) throw PackError(out.string(), error);
}

void PackageBuilder::Commit() {
  fs::create_directories(out_);
  for (const char* name : kOwned) {
    // The old entry goes first because a rename cannot replace a folder that has files in it. An
    // owned name that this build did not produce therefore disappears from OUT.
    fs::remove_all(out_ / name);
    if (fs::exists(staging_ / name)) fs::rename(staging_ / name, out_ / name);
  }
  fs::remove_all(staging_);
}

}  // namespace vuz::pack
