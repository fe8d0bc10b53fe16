#pragma once
// Keeps the assets of bundles unloaded without their assets alive, until the engine is asked
// to unload unused assets. Main thread only.
#include <memory>

#include "engine/assets/asset.h"

namespace engine {

class LooseAssets {
 public:
  static void Adopt(std::unique_ptr<Asset> asset);
  static size_t Count();
  // Destroys every adopted asset; weak references to them then read as absent.
  static size_t DestroyAll();
};

}  // namespace engine
