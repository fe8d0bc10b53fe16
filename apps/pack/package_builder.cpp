#include "package_builder.h"

#include <system_error>

#include "file_tree.h"
#include "json_check.h"
#include "pack_error.h"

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

void PackageBuilder::Commit() {
  fs::create_directories(out_);
  for (const char* name : kOwned) {
    fs::remove_all(out_ / name);
    if (fs::exists(staging_ / name)) fs::rename(staging_ / name, out_ / name);
  }
  fs::remove_all(staging_);
}

}  // namespace vuz::pack
