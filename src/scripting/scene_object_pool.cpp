/*
 * Holds idle copies of a template as a stack: the constructor fills it, NextAvailableObject pops
 * and activates a copy, and ReturnObjectToPool deactivates one and pushes it back. The entries are
 * weak references, so a copy destroyed while idle leaves an empty entry that is dropped once it
 * reaches the top.
 */
#include "scripting/scene_object_pool.h"

#include "engine/core/scene_copier.h"
#include "engine/log/log.h"

namespace vuz {

SceneObjectPool::SceneObjectPool(std::string poolName, engine::SceneObject* poolObjectTemplate,
                                 int initCount, int maxSize, engine::Transform* pool)
    : maxSize(maxSize),
      poolSize(initCount),
      poolName(std::move(poolName)),
      poolRoot(pool),
      poolObjectTemplate(poolObjectTemplate) {
  if (!poolObjectTemplate) {
    // A pool of zero copies may lack a template without an error. The message reads this->poolName
    // because the parameter of that name has been moved from.
    if (initCount > 0)
      engine::Log::Error("CreatePool: pool " + this->poolName + " has no template");
    return;
  }
  // Copies leave in reverse order: with initCount 3, the third one made is handed out first.
  for (int i = 0; i < initCount; ++i) AddObjectToPool(engine::Instantiate(*poolObjectTemplate));
}

void SceneObjectPool::AddObjectToPool(engine::SceneObject* go) {
  if (!go) return;
  go->SetActive(false);
  availableObjStack.emplace_back(go);
  go->GetTransform().SetParent(poolRoot.Get(), false);
}

engine::SceneObject* SceneObjectPool::NextAvailableObject() {
  // Copies destroyed by someone else while pooled are gone for good.
  while (!availableObjStack.empty()) {
    // Empty entries count in Available() until popped here: with a live copy below a destroyed one
    // it reports 2, yet a single call returns the live copy and leaves 0.
    engine::SceneObject* go = availableObjStack.back().Get();
    availableObjStack.pop_back();
    if (go) {
      go->SetActive(true);
      return go;
    }
  }
  engine::Log::Warning("No object available & cannot grow pool: " + poolName);
  return nullptr;
}

void SceneObjectPool::ReturnObjectToPool(const std::string& pool, engine::SceneObject* po) {
  if (pool == poolName) {
    AddObjectToPool(po);
  } else {
    engine::Log::Error("Trying to add object to incorrect pool " + poolName + " ");
  }
}

}  // namespace vuz
