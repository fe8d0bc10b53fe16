#pragma once
// A pool of plain objects of type T. It never makes objects: Get() on an empty pool throws.
#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/log/log.h"

namespace vuz {

// Lets the pool manager keep pools of every type in one map.
class ObjectPoolBase {
 public:
  virtual ~ObjectPoolBase() = default;
};

template <class T>
class ObjectPool : public ObjectPoolBase {
 public:
  using Action = std::function<void(T&)>;
  ObjectPool(Action actionOnGet, Action actionOnRelease)
      : m_ActionOnGet(std::move(actionOnGet)), m_ActionOnRelease(std::move(actionOnRelease)) {}

  int countAll() const { return countAll_; }
  void setCountAll(int n) { countAll_ = n; }
  int countInactive() const { return static_cast<int>(m_Stack.size()); }
  int countActive() const { return countAll_ - countInactive(); }

  T Get() {
    if (m_Stack.empty()) throw std::out_of_range("ObjectPool.Get: the pool is empty");
    T element = std::move(m_Stack.back());
    m_Stack.pop_back();
    if (m_ActionOnGet) m_ActionOnGet(element);
    return element;
  }

  void Release(T element) {
    if (!m_Stack.empty() && m_Stack.back() == element)
      engine::Log::Error(
          "Internal error. Trying to destroy object that is already released to pool.");
    if (m_ActionOnRelease) m_ActionOnRelease(element);
    m_Stack.push_back(std::move(element));
  }

 private:
  std::vector<T> m_Stack;
  Action m_ActionOnGet;
  Action m_ActionOnRelease;
  int countAll_ = 0;
};

}  // namespace vuz
