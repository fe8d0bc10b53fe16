#pragma once
// A bundle: a zip archive holding assets and an index of them (name, class, entry). Assets
// are decoded on first load and owned by the bundle until it is unloaded.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/assets/asset_bundle_create_request.h"
#include "engine/assets/asset_bundle_request.h"
#include "engine/core/object.h"

namespace engine {

class TemplateParse;

class AssetBundle : public Object {
 public:
  // nullptr, with one log line naming the source and the reason, for anything that is not a
  // readable bundle.
  static std::unique_ptr<AssetBundle> LoadFromFile(const std::string& path);
  static std::unique_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes,
                                                     const std::string& label = "memory");
  // The same, done on a later frame.
  static AssetBundleCreateRequest LoadFromFileAsync(const std::string& path);
  static AssetBundleCreateRequest LoadFromMemoryAsync(std::vector<uint8_t> bytes,
                                                      const std::string& label = "memory");
  ~AssetBundle() override;

  const std::string& Label() const;
  std::vector<std::string> AssetNames() const;
  // Names match ignoring case, with or without folders and the last extension.
  bool Contains(const std::string& name, AssetClass cls) const;
  // Loads (or returns the already loaded) asset; nullptr, logged, when absent or damaged.
  // The bundle owns what it returns until Unload(true) or its destruction.
  Asset* LoadAsset(const std::string& name, AssetClass cls);
  template <class T>
  T* LoadAsset(const std::string& name, AssetClass cls) {
    return dynamic_cast<T*>(LoadAsset(name, cls));
  }
  // The same, done on a later frame; `co_await bundle.LoadAssetAsync(...)` in a routine. A
  // template's JSON is read on the engine's worker meanwhile.
  AssetBundleRequest LoadAssetAsync(const std::string& name, AssetClass cls);
  // Unloads the bundle's data; with `unloadAllLoadedObjects` the assets taken from it go too,
  // otherwise they live on (see LooseAssets). Later loads from it yield none.
  void Unload(bool unloadAllLoadedObjects);
  bool IsUnloaded() const;

 private:
  struct Impl;
  explicit AssetBundle(std::unique_ptr<Impl> impl);
  // The template's entry, read now and parsed on the worker; nullptr when there is nothing to
  // parse (absent, loaded already, unreadable: LoadAsset then says so).
  std::shared_ptr<TemplateParse> StartParse(const std::string& name);
  Asset* LoadAssetParsed(const std::string& name, AssetClass cls, TemplateParse* parse);
  static std::unique_ptr<AssetBundle> Open(std::unique_ptr<class ZipArchive> zip,
                                           const std::string& error, const std::string& label);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
