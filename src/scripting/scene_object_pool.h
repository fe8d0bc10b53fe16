#pragma once
// A pool of inactive copies of one object template, made when the pool is made; it never
// grows afterwards.
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/weak_ref.h"

namespace vuz {

class SceneObjectPool {
 public:
  SceneObjectPool(std::string poolName, engine::SceneObject* poolObjectTemplate, int initCount,
                  int maxSize, engine::Transform* pool);

  // The last returned copy, activated; nullptr (with a warning) when none is left.
  engine::SceneObject* NextAvailableObject();
  // `pool` is the name the caller believes this pool has; another name only logs.
  void ReturnObjectToPool(const std::string& pool, engine::SceneObject* po);

  const std::string& PoolName() const { return poolName; }
  size_t Available() const { return availableObjStack.size(); }

  int maxSize;  // kept, never consulted
  int poolSize;

 private:
  void AddObjectToPool(engine::SceneObject* go);

  std::string poolName;
  engine::WeakRef<engine::Transform> poolRoot;
  engine::WeakRef<engine::SceneObject> poolObjectTemplate;
  std::vector<engine::WeakRef<engine::SceneObject>> availableObjStack;  // top at the back
};

}  // namespace vuz
