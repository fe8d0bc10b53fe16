/*
 * Serves a package's files from a folder or a zip archive behind one interface. Open chooses the
 * form once: archive_ stays null for a folder, and Exists, Read and Resolve branch on that. Paths
 * given to Exists and Read are checked before either form is touched. When a desktop platform
 * needs real files from an archive, Resolve calls Extract, whose folder is remembered in
 * extracted_ and deleted by the destructor, so paths into that folder must not be used after the
 * Package is gone.
 */
#include "engine/platform/package.h"

#include <stdlib.h>
#include "engine/platform/file_bytes.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/assets/zip_archive.h"
#include "engine/platform/file_bytes.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Normalises the text alone after adding the working directory: from /home/u, "pkg/../data"
// becomes "/home/u/data", without following links. If the absolute path cannot be formed, the
// given one is only normalised.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  return (ec ? fs::path(path) : p).lexically_normal().string();
}

// Archive entry name to the name it takes in a desktop folder.
std::string DesktopName(const std::string& entry) {
  // The slash belongs to the prefix, so "assets/a.txt" becomes "StreamingAssets/a.txt" while
  // "assets2/a.txt" keeps its name.
  std::string prefix = std::string(Package::kArchiveAssets) + "/";
  if (entry.compare(0, prefix.size(), prefix) == 0)
    return std::string(Package::kFolderAssets) + "/" + entry.substr(prefix.size());
  return entry;
}

}  // namespace

std::unique_ptr<Package> Package::Open(const std::string& path, std::string* error) {
  std::error_code ec;
  auto status = fs::status(path, ec);
  if (ec || !fs::exists(status)) {
    SetError(error, "\"" + path + "\" does not exist");
    return nullptr;
  }
  // The constructor is private, so std::make_unique cannot reach it.
  std::unique_ptr<Package> package(new Package());
  package->path_ = Absolute(path);
  if (fs::is_directory(status)) return package;
  std::string why;
  package->archive_ = ZipArchive::OpenFile(package->path_, &why);
  if (!package->archive_) {
    SetError(error, "\"" + path + "\" is neither a folder nor a zip archive (" + why + ")");
    return nullptr;
  }
  return package;
}

Package::~Package() {
  if (extracted_.empty()) return;
  std::error_code ec;
  fs::remove_all(extracted_, ec);
}

bool Package::IsSafeRelativePath(const std::string& relative) {
  return ZipArchive::IsSafeEntryName(relative);
}

bool Package::Exists(const std::string& relative) const {
  if (!IsSafeRelativePath(relative)) return false;
  if (archive_) return archive_->Has(relative);
  std::error_code ec;
  return fs::is_regular_file(fs::path(path_) / relative, ec);
}

std::string Package::ContentDigest() const {
  auto bytes = Read(kDigestName);
  if (!bytes) return "";
  std::string text(bytes->begin(), bytes->end());
  // Hex only, and short: anything else is not a digest the packer wrote.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  // A digest is 1 to 128 hex digits once the line end is cut; a space inside or a longer text
  // counts as no digest.
  if (text.empty() || text.size() > 128) return "";
  for (char c : text)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
  return text;
}

std::optional<std::vector<uint8_t>> Package::Read(const std::string& relative,
                                                  std::string* error) const {
  if (!IsSafeRelativePath(relative)) {
    SetError(error, "\"" + relative + "\" is not a relative path inside the package");
    return std::nullopt;
  }
  if (archive_) {
    if (!archive_->Has(relative)) {
      SetError(error, "not in the package");
      return std::nullopt;
    }
    std::string why;
    auto bytes = archive_->Read(relative, &why);
    if (!bytes) SetError(error, "cannot be read from the package archive (" + why + ")");
    return bytes;
  }
  fs::path file = fs::path(path_) / relative;
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    SetError(error, "not in the package");
    return std::nullopt;
  }
  auto bytes = ReadFileBytes(file.string());
  if (!bytes) SetError(error, "read failed");
  return bytes;
}

std::optional<PackagePaths> Package::Resolve(RuntimePlatform platform,
                                             const std::string& persistentDir, std::string* error) {
  auto folderPaths = [](const std::string& folder) {
    return PackagePaths{folder, folder + "/" + kFolderAssets};
  };
  auto archivePaths = [](const std::string& archive) {
    return PackagePaths{archive, "jar:file://" + archive + "!/" + kArchiveAssets};
  };
  if (platform == RuntimePlatform::Android) {
    if (archive_) return archivePaths(path_);
    std::string inner = path_ + "/" + kArchiveName;
    std::error_code ec;
    if (fs::is_regular_file(inner, ec)) return archivePaths(inner);
    return folderPaths(path_);
  }
  if (!archive_) return folderPaths(path_);
  // A second call reuses the first extraction, whatever persistentDir it passes.
  if (extracted_.empty() && !Extract(persistentDir, error)) return std::nullopt;
  return folderPaths(extracted_);
}

bool Package::Extract(const std::string& persistentDir, std::string* error) {
  std::error_code ec;
  fs::create_directories(persistentDir, ec);
  std::string pattern = Absolute(persistentDir) + "/package-XXXXXX";
  // mkdtemp creates the folder and overwrites the XXXXXX in pattern, so from here on pattern is
  // the folder's real name.
  if (ec || !mkdtemp(pattern.data())) {
    SetError(error, "cannot make a folder under \"" + persistentDir + "\" to extract the package");
    return false;
  }
  // Each failure in the loop deletes the half-filled folder, and extracted_ is still empty then,
  // so a later Resolve starts afresh.
  auto fail = [&](std::string text) {
    fs::remove_all(pattern, ec);
    SetError(error, std::move(text));
    return false;
  };
  for (const std::string& entry : archive_->EntryNames()) {
    if (!ZipArchive::IsSafeEntryName(entry))
      return fail("the package archive holds an unsafe entry name \"" + entry + "\"");
    fs::path target = fs::path(pattern) / DesktopName(entry);
    if (entry.back() == '/') {
      fs::create_directories(target, ec);
      if (ec) return fail("cannot create \"" + target.string() + "\": " + ec.message());
      continue;
    }
    std::string why;
    auto bytes = archive_->Read(entry, &why);
    if (!bytes) return fail("cannot read \"" + entry + "\" from the package archive (" + why + ")");
    // A zip archive need not list folders as entries of their own, so the parent is made for each
    // file. A folder that could not be made shows up as a failed open, which the test of out
    // reports.
    fs::create_directories(target.parent_path(), ec);
    std::ofstream out(target, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
    // Closing flushes the buffered bytes, so a late write error such as a full disk reaches the
    // stream state tested next.
    out.close();
    if (!out) return fail("cannot write \"" + target.string() + "\"");
  }
  extracted_ = pattern;
  return true;
}

}  // namespace engine
