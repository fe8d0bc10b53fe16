#pragma once
// Base of every engine object that others may refer to weakly (scene objects, components,
// assets). Each live object owns a slot in a process-wide table; a reference is the slot and
// its generation, so a reference to a destroyed object reads as absent instead of dangling.
// The table is not locked: objects are made, destroyed and resolved on the main thread.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
  uint32_t slot = 0;  // 0 means none
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return slot != 0; }
};

class Object;

namespace detail {
struct ObjectSlot {
  Object* object = nullptr;
  uint32_t generation = 0;
};
// The table's slots as Resolve reads them (kept by object.cpp as the table grows), so that a
// lookup, made for every script access to an object, is a few inline instructions.
struct ObjectSlots {
  const ObjectSlot* data = nullptr;
  size_t size = 0;
};
extern ObjectSlots g_objectSlots;
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // The live object behind an id, or nullptr once it has been destroyed.
  static Object* Resolve(ObjectId id) {
    const detail::ObjectSlots& t = detail::g_objectSlots;
    if (id.slot == 0 || id.slot >= t.size) return nullptr;
    const detail::ObjectSlot& s = t.data[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
  }
  static size_t LiveCount();

 private:
  ObjectId id_;
};

}  // namespace engine
