#pragma once
// Named pools of template copies under one "ObjectPool" root, and pools of plain objects
// keyed by their type.
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <unordered_map>

#include "app/manager.h"
#include "scripting/object_pool.h"
#include "scripting/scene_object_pool.h"

namespace vuz {

class ObjectPoolManager : public Manager {
 public:
  // Made on first read under this manager's object, at its origin with scale 1.
  engine::Transform* PoolRootObject();

  // Replaces a pool of the same name (holders of the old one keep it).
  std::shared_ptr<SceneObjectPool> CreatePool(const std::string& poolName, int initSize,
                                              int maxSize, engine::SceneObject* templateObject);
  std::shared_ptr<SceneObjectPool> GetPool(const std::string& poolName);
  engine::SceneObject* Get(const std::string& poolName);
  void Release(const std::string& poolName, engine::SceneObject* go);

  template <class T>
  std::shared_ptr<ObjectPool<T>> CreatePool(typename ObjectPool<T>::Action actionOnGet,
                                            typename ObjectPool<T>::Action actionOnRelease) {
    auto pool = std::make_shared<ObjectPool<T>>(std::move(actionOnGet), std::move(actionOnRelease));
    m_ObjectPools[typeid(T).name()] = pool;
    return pool;
  }
  template <class T>
  std::shared_ptr<ObjectPool<T>> GetPool() {
    auto it = m_ObjectPools.find(typeid(T).name());
    return it == m_ObjectPools.end() ? nullptr
                                     : std::dynamic_pointer_cast<ObjectPool<T>>(it->second);
  }
  // Empty when there is no pool for T.
  template <class T>
  std::optional<T> Get() {
    if (auto pool = GetPool<T>()) return pool->Get();
    return std::nullopt;
  }
  template <class T>
  void Release(T obj) {
    if (auto pool = GetPool<T>()) pool->Release(std::move(obj));
  }

 private:
  engine::WeakRef<engine::Transform> m_PoolRootObject;
  std::unordered_map<std::string, std::shared_ptr<ObjectPoolBase>> m_ObjectPools;
  std::unordered_map<std::string, std::shared_ptr<SceneObjectPool>> m_SceneObjectPools;
};

}  // namespace vuz
