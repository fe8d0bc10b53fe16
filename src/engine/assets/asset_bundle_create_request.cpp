/*
 * Holds the result of a pending bundle load in a state that copies of the request share, so a
 * loader can complete one copy while a routine waits on another.
 */
#include "engine/assets/asset_bundle_create_request.h"

#include "engine/assets/asset_bundle.h"

namespace engine {

struct AssetBundleCreateRequest::State : AsyncOperation::State {
  // Owned by the shared state: a bundle nobody takes is destroyed with the last copy of the
  // request.
  std::unique_ptr<AssetBundle> bundle;
};

AssetBundleCreateRequest::AssetBundleCreateRequest() : AsyncOperation(std::make_shared<State>()) {}

AssetBundle* AssetBundleCreateRequest::assetBundle() const {
  return static_cast<State&>(*state_).bundle.get();
}

std::unique_ptr<AssetBundle> AssetBundleCreateRequest::TakeResult() const {
  return std::move(static_cast<State&>(*state_).bundle);
}

void AssetBundleCreateRequest::Complete(std::unique_ptr<AssetBundle> bundle) const {
  // The bundle is stored before done is set, so whoever sees the request done also finds its
  // result.
  static_cast<State&>(*state_).bundle = std::move(bundle);
  state_->done = true;
}

}  // namespace engine
