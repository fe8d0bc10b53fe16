#pragma once
// The record of every shipped bundle: relative path, content hash and direct dependencies, in
// manifest order. Stored as the asset "AssetBundleManifest" of the bundle "StreamingAssets".
//
//   {"bundles": [{"name": "ui/shop.zbund", "hash": "<md5>", "dependencies": ["common.zbund"]}]}
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace engine {

class AssetBundleManifest : public Asset {
 public:
  struct Entry {
    std::string name;
    std::string hash;
    std::vector<std::string> dependencies;
  };
  static constexpr const char* kAssetName = "AssetBundleManifest";
  static constexpr const char* kBundleName = "StreamingAssets";

  AssetBundleManifest(std::string name, std::vector<Entry> entries);
  // nullptr with `error` set for text that is not a manifest.
  static std::unique_ptr<AssetBundleManifest> Parse(std::string name, std::string_view json,
                                                    std::string* error);
  std::string ToJson() const;

  const std::vector<Entry>& Entries() const { return entries_; }
  std::vector<std::string> GetAllAssetBundles() const;
  // Direct dependencies, as recorded.
  std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;
  // Direct and indirect dependencies, each once, in manifest order (a damaged manifest's
  // cycles end where they close).
  std::vector<std::string> GetAllDependencies(const std::string& bundle) const;
  // Empty for a bundle the manifest does not name.
  std::string GetAssetBundleHash(const std::string& bundle) const;

 private:
  const Entry* Find(const std::string& bundle) const;
  std::vector<Entry> entries_;
};

}  // namespace engine
