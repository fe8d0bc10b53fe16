#pragma once
// The other bundles: every folder "<path>.zbund" below the bundle sources becomes the bundle
// "<path>.zbund" (lower case) of the files in it. An optional "bundle.json" in the folder names
// the bundles it depends on and the class of files whose extension does not say it:
//
//   {"dependencies": ["common.zbund"], "classes": {"Config.json": "TextAsset"}}
#include <filesystem>
#include <string>
#include <vector>

namespace vuz::pack {

struct BundleSource {
  std::string name;        // relative path in the shipped content
  std::string declaredIn;  // the file that names the dependencies, for messages
  std::vector<std::string> dependencies;
};

// Checks every asset (templates parse, images decode, ...) and writes the bundles below
// `shipped`, in byte order of their names. Throws PackError.
std::vector<BundleSource> WriteContentBundles(const std::filesystem::path& sources,
                                              const std::filesystem::path& shipped);

}  // namespace vuz::pack
