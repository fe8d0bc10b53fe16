#pragma once
// Builds the application package from the content folder: settings, first scene, built-in
// resources, the shipped content and the phone's package archive. Everything is staged beside
// the output first, so a failed run leaves the previous package untouched.
#include <cstddef>
#include <filesystem>
#include <string>

namespace vuz::pack {

// What a build wrote.
struct PackSummary {
  std::filesystem::path out;
  size_t bundles = 0;  // script and content bundles, as listed in the manifest
  size_t files = 0;    // every file of the package, the phone's archive included
};

class PackageBuilder {
 public:
  PackageBuilder(std::filesystem::path content, std::filesystem::path out);
  // Signs the shipped files.txt with this Ed25519 private key (PEM) into files.txt.sig beside
  // it, for update servers to serve; the settings' updatePublicKey, if any, must be its pair.
  void SetSignKey(std::filesystem::path privateKeyPem) { signKey_ = std::move(privateKeyPem); }
  // Throws PackError naming the offending content file, or the game's own error for settings
  // and first scene (AppSettingsError, engine::SceneFileError), after removing the staging.
  PackSummary Build();

 private:
  std::string ReadContentText(const std::string& name) const;
  void CopySettings();
  void CopyFirstScene();
  void CheckScripts() const;
  void CopyResources();
  void BuildShippedContent();
  void WriteFileList();
  void SignFileList(const std::string& list);
  void WriteArchive();
  void Commit();

  std::filesystem::path content_, out_, staging_, signKey_;
  size_t bundles_ = 0;
};

}  // namespace vuz::pack
