#include "package_builder.h"

#include <system_error>

#include "content_bundles.h"
#include "engine/assets/zip_archive.h"
#include "file_tree.h"
#include "json_check.h"
#include "manifest_writer.h"
#include "md5.h"
#include "pack_error.h"
#include "script_bundles.h"

namespace fs = std::filesystem;

namespace vuz::pack {

namespace {
// The parts of OUT that the packer owns; anything else in OUT is left alone.
const char* const kOwned[] = {"settings.json", "first_scene.json", "resources", "StreamingAssets",
                              "vuzozez.apk"};

fs::path Normalized(const fs::path& p) {
  fs::path n = fs::absolute(p).lexically_normal();
  return n.has_filename() ? n : n.parent_path();
}
}  // namespace

PackageBuilder::PackageBuilder(fs::path content, fs::path out)
    : content_(Normalized(content)), out_(Normalized(out)) {
  staging_ = out_.parent_path() / (out_.filename().string() + ".staging");
}

void PackageBuilder::Build() {
  if (!fs::is_directory(content_)) throw PackError(content_.string(), "is not a folder");
  fs::remove_all(staging_);
  fs::create_directories(staging_);
  try {
    CopyCheckedJson("settings.json");
    CopyCheckedJson("first_scene.json");
    CopyResources();
    BuildShippedContent();
    WriteFileList();
    WriteArchive();
  } catch (...) {
    std::error_code ec;
    fs::remove_all(staging_, ec);
    throw;
  }
  Commit();
}

void PackageBuilder::CopyCheckedJson(const std::string& name) {
  fs::path src = content_ / name;
  std::string shown = src.string();
  if (!fs::is_regular_file(src)) throw PackError(shown, "missing");
  std::string text = ReadFileText(src, shown);
  ParseJsonText(text, shown);
  WriteText(staging_ / name, text);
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
  for (const std::string& name : WriteScriptBundles(content_ / "lua", shipped))
    bundles.push_back({name, (content_ / "lua").string(), {}});
  for (BundleSource& b : WriteContentBundles(content_ / "bundles", shipped))
    bundles.push_back(std::move(b));
  WriteManifest(std::move(bundles), shipped);
}

void PackageBuilder::WriteFileList() {
  fs::path shipped = staging_ / "StreamingAssets";
  std::string list;
  for (const std::string& rel : ListFiles(shipped)) {
    if (rel == "files.txt") continue;
    list += rel + "|" + Md5Hex(ReadBytes(shipped / rel, (shipped / rel).string())) + "\n";
  }
  WriteText(shipped / "files.txt", list);
}

// The phone's package: the same tree with the shipped content under assets/.
void PackageBuilder::WriteArchive() {
  std::vector<std::pair<std::string, fs::path>> entries;
  for (const std::string& rel : ListFiles(staging_)) {
    std::string name = rel;
    if (name.rfind("StreamingAssets/", 0) == 0) name = "assets/" + name.substr(16);
    entries.emplace_back(name, staging_ / rel);
  }
  std::sort(entries.begin(), entries.end());
  engine::ZipWriter zip;
  for (const auto& [name, file] : entries) zip.Add(name, ReadBytes(file, file.string()));
  fs::path out = staging_ / "vuzozez.apk";
  std::string error;
  if (!zip.Write(out.string(), &error)) throw PackError(out.string(), error);
}

void PackageBuilder::Commit() {
  fs::create_directories(out_);
  for (const char* name : kOwned) {
    fs::remove_all(out_ / name);
    if (fs::exists(staging_ / name)) fs::rename(staging_ / name, out_ / name);
  }
  fs::remove_all(staging_);
}

}  // namespace vuz::pack
