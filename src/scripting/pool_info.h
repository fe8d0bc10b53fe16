#pragma once
// A plain description of a pool; nothing in the host reads it.
#include <string>

#include "engine/core/scene_object.h"
#include "engine/core/weak_ref.h"

namespace vuz {

struct PoolInfo {
  std::string poolName;
  engine::WeakRef<engine::SceneObject> templateObject;
  int poolSize = 0;
  bool fixedSize = false;
};

}  // namespace vuz
