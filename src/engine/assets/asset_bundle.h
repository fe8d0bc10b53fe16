#pragma once
// A bundle: a zip archive holding assets and an index of them (name, class, entry).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/core/object.h"

namespace engine {

class AssetBundle : public Object {
 public:
  // nullptr, with one log line naming the source and the reason, for anything that is not a
  // readable bundle.
  static std::unique_ptr<AssetBundle> LoadFromFile(const std::string& path);
  static std::unique_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes,
                                                     const std::string& label = "memory");
  ~AssetBundle() override;

  const std::string& Label() const;
  std::vector<std::string> AssetNames() const;
  bool Contains(const std::string& name, AssetClass cls) const;
  // Loads (or returns the already loaded) asset; nullptr, logged, when absent or damaged.
  // The bundle owns what it returns until Unload(true) or its destruction.
  Asset* LoadAsset(const std::string& name, AssetClass cls);
  // Unloads the bundle's data; with `unloadAllLoadedObjects` the assets taken from it go too.
  void Unload(bool unloadAllLoadedObjects);

 private:
  struct Impl;
  explicit AssetBundle(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
