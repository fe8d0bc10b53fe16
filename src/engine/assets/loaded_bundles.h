#pragma once
// Bundles that scripts load themselves: kept by the engine until the script unloads them, as
// a loaded bundle stays loaded until someone says otherwise.
#include <memory>
#include <vector>

#include "engine/assets/asset_bundle.h"

namespace engine {

class LoadedBundles {
 public:
  // The current engine's.
  static LoadedBundles& Current();

  // Keeps `bundle` (none gives none) and returns it.
  AssetBundle* Keep(std::unique_ptr<AssetBundle> bundle);
  // Unloads a kept bundle and destroys it; handles to it then read as destroyed.
  void Unload(AssetBundle& bundle, bool unloadAllLoadedObjects);
  size_t Count() const { return bundles_.size(); }

 private:
  std::vector<std::unique_ptr<AssetBundle>> bundles_;
};

}  // namespace engine
