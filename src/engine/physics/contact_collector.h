#pragma once
// Notes the contacts that begin during a library step; nothing else runs inside the step.
#include <box2d/b2_world_callbacks.h>

#include <vector>

#include "engine/core/object.h"
#include "engine/math/vec.h"

namespace engine {

struct BeganContact {
  ObjectId a, b;          // the two colliders
  Vec2 relativeVelocity;  // b relative to a, scene units per second
};

class ContactCollector : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  // Hands the contacts noted so far to `out` (emptied first) and keeps its buffer for the
  // next step, so that steady stepping allocates nothing.
  void TakeInto(std::vector<BeganContact>& out) {
    out.clear();
    out.swap(began_);
  }

  // A collider's id packed into a fixture's user data, and back.
  static uintptr_t Pack(ObjectId id) { return (uintptr_t(id.generation) << 32) | id.slot; }
  static ObjectId Unpack(uintptr_t v) { return {uint32_t(v & 0xffffffffu), uint32_t(v >> 32)}; }

 private:
  std::vector<BeganContact> began_;
};

}  // namespace engine
