#pragma once
// Base of every engine object that others may refer to weakly (scene objects, components,
// assets). Each live object owns a slot in a process-wide table; a reference is the slot and
// its generation, so a reference to a destroyed object reads as absent instead of dangling.
// The table is not locked: objects are made, destroyed and resolved on the main thread.
#include <cstdint>
#include <string>

namespace engine {

struct ObjectId {
  uint32_t slot = 0;  // 0 means none
  uint32_t generation = 0;
  bool operator==(const ObjectId&) const = default;
  explicit operator bool() const { return slot != 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId Id() const { return id_; }
  // The live object behind an id, or nullptr once it has been destroyed.
  static Object* Resolve(ObjectId id);
  static size_t LiveCount();

 private:
  ObjectId id_;
};

}  // namespace engine
