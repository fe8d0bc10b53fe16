/*
 * Keeps scene object pools in a map by name and routes each request for a copy, or its return, to
 * the pool of that name. Idle copies are parked under one root object that is created on demand
 * below this manager. An unknown name is logged and nothing else happens: Get gives nullptr and
 * Release leaves the object as it is.
 */
#include "scripting/object_pool_manager.h"

#include "engine/core/component_registry.h"
#include "engine/log/log.h"

namespace vuz {

engine::Transform* ObjectPoolManager::PoolRootObject() {
  // The reference is weak: if the root was destroyed, the next call makes a new one, while pools
  // created earlier still refer to the old.
  if (!m_PoolRootObject) {
    engine::SceneObject* root = engine::SceneObject::Create("ObjectPool");
    engine::Transform& t = root->GetTransform();
    t.SetParent(&GetTransform(), true);
    // Scale and position are set after SetParent, so they overwrite whatever local values the
    // parenting left.
    t.SetLocalScale({1, 1, 1});
    t.SetLocalPosition({0, 0, 0});
    m_PoolRootObject = &t;
  }
  return m_PoolRootObject.Get();
}

std::shared_ptr<SceneObjectPool> ObjectPoolManager::CreatePool(
    const std::string& poolName, int initSize, int maxSize, engine::SceneObject* templateObject) {
  auto pool = std::make_shared<SceneObjectPool>(poolName, templateObject, initSize, maxSize,
                                                PoolRootObject());
  // Replacing a pool does not destroy its idle copies, since a pool refers to them only weakly.
  m_SceneObjectPools[poolName] = pool;
  return pool;
}

std::shared_ptr<SceneObjectPool> ObjectPoolManager::GetPool(const std::string& poolName) {
  auto it = m_SceneObjectPools.find(poolName);
  return it == m_SceneObjectPools.end() ? nullptr : it->second;
}

engine::SceneObject* ObjectPoolManager::Get(const std::string& poolName) {
  auto pool = GetPool(poolName);
  if (!pool) {
    engine::Log::Error("Invalid pool name specified: " + poolName);
    return nullptr;
  }
  engine::SceneObject* go = pool->NextAvailableObject();
  // The pool has already logged its own warning by now, so running dry logs two.
  if (!go)
    engine::Log::Warning("No object available in pool. Consider setting fixedSize to false.: " +
                         poolName);
  return go;
}

void ObjectPoolManager::Release(const std::string& poolName, engine::SceneObject* go) {
  auto pool = GetPool(poolName);
  if (!pool) {
    engine::Log::Warning("No pool available with name: " + poolName);
    return;
  }
  // CreatePool uses one string as both map key and pool name, so the pool's own name check passes
  // here.
  pool->ReturnObjectToPool(poolName, go);
}

VUZ_REGISTER_COMPONENT(ObjectPoolManager, Manager) {}

}  // namespace vuz
