#pragma once
// One bundle the asset bundle manager holds: the engine bundle and how many served requests
// and dependants still use it.
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/assets/asset_bundle.h"

namespace vuz {

struct AssetBundleInfo {
  explicit AssetBundleInfo(std::unique_ptr<engine::AssetBundle> bundle)
      : m_AssetBundle(std::move(bundle)) {}

  std::unique_ptr<engine::AssetBundle> m_AssetBundle;
  int32_t m_ReferencedCount = 0;
};

}  // namespace vuz
