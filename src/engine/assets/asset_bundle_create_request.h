#pragma once
// The pending load of a whole bundle (from a file, bytes or a URL); done on a later frame.
// The loaded bundle stays with the request until someone takes it.
#include <memory>

#include "engine/assets/async_operation.h"

namespace engine {

class AssetBundle;

class AssetBundleCreateRequest : public AsyncOperation {
 public:
  AssetBundleCreateRequest();
  // nullptr until done, when loading failed, and once taken.
  AssetBundle* assetBundle() const;
  std::unique_ptr<AssetBundle> TakeResult() const;
  OperationAwaiter<AssetBundleCreateRequest> operator co_await() const {
    return {*this, WaitDone()};
  }

  // For loaders: marks the request done with `bundle` (or none).
  void Complete(std::unique_ptr<AssetBundle> bundle) const;

 private:
  struct State;
};

}  // namespace engine
