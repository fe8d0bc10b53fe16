#pragma once
// The asset bundle manager (registered as "ResourceManager"): loads object templates,
// materials, textures and audio clips out of the bundles in the data directory. It reads the
// manifest once, resolves short bundle names, loads each bundle with its dependencies, serves
// every request for one bundle from one routine and counts references, so that a bundle goes
// only when its last user has released it. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/manager.h"
#include "delivery/asset_bundle_info.h"
#include "delivery/load_asset_request.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/core/weak_ref.h"
#include "engine/routine/routine.h"

namespace vuz {

class ResourceManager : public Manager {
 public:
  using LoadAssetRequest = vuz::LoadAssetRequest;

  ~ResourceManager() override;

  // Loads the manifest out of the bundle `manifestName` ("StreamingAssets" at boot), then
  // calls `initOK`. Neither happens when the bundle cannot be loaded or holds no manifest.
  void Initialize(const std::string& manifestName, std::function<void()> initOK);

  // Every load returns at once; the callback hears later, on the main thread, with one entry
  // per name in request order (nullptr where the bundle lacks that asset of that class).
  // A script function is disposed after its call.
  void LoadTemplate(const std::string& abName, const std::string& assetName, AssetCallback func);
  void LoadTemplate(const std::string& abName, const std::vector<std::string>& assetNames,
                    AssetCallback func);
  void LoadTemplate(const std::string& abName, const std::vector<std::string>& assetNames,
                    lua::LuaFunction func);
  void LoadMaterial(const std::string& abName, const std::vector<std::string>& assetNames,
                    lua::LuaFunction func);
  void LoadTexture(const std::string& abName, const std::vector<std::string>& assetNames,
                   lua::LuaFunction func);
  void LoadWav(const std::string& abName, const std::vector<std::string>& assetNames,
               AssetCallback func);

  // Releases one reference to the bundle and one to each dependency recorded for it; a bundle
  // whose count runs out and has no request waiting is unloaded (with the assets taken from it
  // when `isThorough`).
  void UnloadAssetBundle(const std::string& abName, bool isThorough);

  // The relative path of a bundle name ("Shop" -> "ui/shop.zbund"); none, logged, when the
  // manifest has no such bundle.
  std::optional<std::string> GetRealAssetPath(const std::string& abName) const;
  // The record of a bundle that is loaded together with every dependency recorded for it.
  AssetBundleInfo* GetLoadedAssetBundle(const std::string& abName);

  const std::string& BaseDownloadingURL() const { return m_BaseDownloadingURL; }
  engine::AssetBundleManifest* Manifest() const { return m_AssetBundleManifest.Get(); }
  const std::vector<std::string>& AllManifest() const { return m_AllManifest; }
  size_t LoadedBundleCount() const { return m_LoadedAssetBundles.size(); }
  // Whether a loading routine runs for the bundle (requests wait for it).
  bool HasPendingRequests(const std::string& abPath) const {
    return m_LoadRequests.count(abPath) != 0;
  }

 private:
  void LoadAsset(engine::AssetClass cls, const std::string& abName,
                 std::vector<std::string> assetNames, AssetCallback sharpFunc,
                 lua::LuaFunction luaFunc);
  engine::Routine OnLoadAsset(std::string abName);
  engine::Routine OnLoadAssetBundle(std::string abName, engine::AssetClass type);
  bool DependencyStillLoading(const std::string& abName) const;
  // True when the bundle was unloaded (its count reached 0 with no request waiting); it then
  // releases its dependencies in turn.
  bool ReleaseBundle(const std::string& abName, bool isThorough);
  static void Deliver(LoadAssetRequest& request, const AssetList& results);

  std::string m_BaseDownloadingURL;
  std::vector<std::string> m_AllManifest;
  engine::WeakRef<engine::AssetBundleManifest> m_AssetBundleManifest;
  std::unordered_map<std::string, std::vector<std::string>> m_Dependencies;
  std::unordered_map<std::string, AssetBundleInfo> m_LoadedAssetBundles;
  std::unordered_map<std::string, std::vector<LoadAssetRequest>> m_LoadRequests;
  // Bundles whose loader runs right now. A dependency found here is not loaded a second
  // time, which also ends the walk through a damaged manifest's dependency cycle.
  std::set<std::string> m_LoadingBundles;
  // References that dependants took on a dependency before its record existed (it was still
  // loading); they join its count when it lands.
  std::unordered_map<std::string, int32_t> m_PendingHolds;
};

}  // namespace vuz
