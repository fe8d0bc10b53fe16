#pragma once
// Builds the application package from the content folder: settings, first scene, built-in
// resources, the shipped content and the phone's package archive. Everything is staged beside
// the output first, so a failed run leaves the previous package untouched.
#include <filesystem>

namespace vuz::pack {

class PackageBuilder {
 public:
  PackageBuilder(std::filesystem::path content, std::filesystem::path out);
  // Throws PackError naming the offending content file.
  void Build();

 private:
  void CopyCheckedJson(const std::string& name);
  void CopyResources();
  void BuildShippedContent();
  void WriteFileList();
  void WriteArchive();
  void Commit();

  std::filesystem::path content_, out_, staging_;
};

}  // namespace vuz::pack
