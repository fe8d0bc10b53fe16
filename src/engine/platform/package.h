#pragma once
// The application package as the packer writes it: a folder, or a zip archive of the phone
// form. Reads its files by relative path and works out the paths Application is set up with.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/application.h"

namespace engine {

class ZipArchive;

struct PackagePaths {
  std::string dataPath;
  std::string streamingAssetsPath;
};

class Package {
 public:
  // The phone's package archive inside a package folder, and its shipped-content folder.
  static constexpr const char* kArchiveName = "vuzozez.apk";
  static constexpr const char* kArchiveAssets = "assets";
  static constexpr const char* kFolderAssets = "StreamingAssets";
  // The packer's digest of the shipped content, one line of hex.
  static constexpr const char* kDigestName = "content.digest";

  // nullptr (with `error` set) when `path` is neither a folder nor a readable zip archive.
  static std::unique_ptr<Package> Open(const std::string& path, std::string* error = nullptr);
  ~Package();
  Package(const Package&) = delete;
  Package& operator=(const Package&) = delete;

  const std::string& Path() const { return path_; }  // absolute
  bool IsArchive() const { return archive_ != nullptr; }

  // Relative paths only: absolute ones and ".." steps are refused (false / nothing).
  bool Exists(const std::string& relative) const;
  std::optional<std::vector<uint8_t>> Read(const std::string& relative,
                                           std::string* error = nullptr) const;

  // Android: the package archive and "jar:file://<archive>!/assets". Desktop: the folder and
  // its "StreamingAssets"; an archive is first extracted into a fresh folder under
  // `persistentDir` (assets/ becoming StreamingAssets/), removed again with this object.
  std::optional<PackagePaths> Resolve(RuntimePlatform platform, const std::string& persistentDir,
                                      std::string* error = nullptr);

  // The folder an archive was extracted to, empty when none was.
  const std::string& ExtractedFolder() const { return extracted_; }

  // The recorded digest of the shipped content; empty when the package has none.
  std::string ContentDigest() const;

  static bool IsSafeRelativePath(const std::string& relative);

 private:
  Package() = default;
  bool Extract(const std::string& persistentDir, std::string* error);

  std::string path_;
  std::unique_ptr<ZipArchive> archive_;
  std::string extracted_;
};

}  // namespace engine
