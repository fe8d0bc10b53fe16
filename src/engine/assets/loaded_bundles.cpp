/*
 * Owns the bundles that scripts load, in one list per engine: Keep appends, Unload removes and
 * destroys.
 */
#include "engine/assets/loaded_bundles.h"

#include <algorithm>

#include "engine/loop/engine.h"

namespace engine {

LoadedBundles& LoadedBundles::Current() {
  return Engine::Current().Service<LoadedBundles>();
}

AssetBundle* LoadedBundles::Keep(std::unique_ptr<AssetBundle> bundle) {
  if (!bundle) return nullptr;
  bundles_.push_back(std::move(bundle));
  return bundles_.back().get();
}

void LoadedBundles::Unload(AssetBundle& bundle, bool unloadAllLoadedObjects) {
  bundle.Unload(unloadAllLoadedObjects);
  // Found by address. Erasing destroys the bundle, so `bundle` dangles afterwards; one not in the
  // list is only unloaded.
  auto it = std::find_if(bundles_.begin(), bundles_.end(),
                         [&](const auto& b) { return b.get() == &bundle; });
  if (it != bundles_.end()) bundles_.erase(it);
}

}  // namespace engine
