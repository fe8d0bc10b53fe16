#pragma once
// A weak reference to an engine object: reads as nullptr once the target is destroyed.
#include <type_traits>
#include <typeinfo>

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

  T* Get() const {
    Object* o = Object::Resolve(id_);
    // Most references name an object of exactly T: a type check instead of a hierarchy walk.
    // During destruction typeid sees the part still alive, as dynamic_cast would.
    if (o && &typeid(*o) == &typeid(T)) return static_cast<T*>(o);
    return dynamic_cast<T*>(o);
  }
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
