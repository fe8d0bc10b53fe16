#include "engine/assets/loose_assets.h"

#include <vector>

namespace engine {

namespace {
// Never destroyed: assets still held at exit must not outlive the object table they use.
std::vector<std::unique_ptr<Asset>>& Pool() {
  static auto* pool = new std::vector<std::unique_ptr<Asset>>();
  return *pool;
}
}  // namespace

void LooseAssets::Adopt(std::unique_ptr<Asset> asset) {
  if (asset) Pool().push_back(std::move(asset));
}

size_t LooseAssets::Count() {
  return Pool().size();
}

size_t LooseAssets::DestroyAll() {
  std::vector<std::unique_ptr<Asset>> doomed;
  doomed.swap(Pool());
  return doomed.size();
}

}  // namespace engine
