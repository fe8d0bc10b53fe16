#pragma once
// A weak reference to an engine object: reads as nullptr once the target is destroyed.
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(std::nullptr_t) {}
  WeakRef(T* target) : id_(target ? static_cast<const Object*>(target)->Id() : ObjectId{}) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
  WeakRef(const WeakRef<U>& o) : WeakRef(static_cast<T*>(o.Get())) {}

  T* Get() const { return dynamic_cast<T*>(Object::Resolve(id_)); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  bool operator==(const WeakRef& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  ObjectId id_;
};

}  // namespace engine
