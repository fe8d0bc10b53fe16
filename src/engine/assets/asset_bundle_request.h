#pragma once
// The pending load of one asset from a bundle; done on a later frame, with the asset or none.
#include "engine/assets/asset.h"
#include "engine/assets/async_operation.h"
#include "engine/core/weak_ref.h"

namespace engine {

class AssetBundleRequest : public AsyncOperation {
 public:
  // nullptr until done, and when the bundle had no such asset (or the asset is gone since).
  Asset* asset() const { return static_cast<const State&>(*state_).asset.Get(); }
  template <class T>
  T* Get() const {
    return dynamic_cast<T*>(asset());
  }

  Asset* TakeResult() const { return asset(); }
  OperationAwaiter<AssetBundleRequest> operator co_await() const { return {*this, WaitDone()}; }

 private:
  friend class AssetBundle;
  struct State : AsyncOperation::State {
    WeakRef<Asset> asset;
  };
  AssetBundleRequest() : AsyncOperation(std::make_shared<State>()) {}
  void Complete(Asset* a) const {
    static_cast<State&>(*state_).asset = a;
    state_->done = true;
  }
};

}  // namespace engine
