#pragma once
// What a component hears when a 2D contact of its object begins.
#include "engine/math/vec.h"

namespace engine {

class SceneObject;
class Collider2D;

struct Collision2D {
  SceneObject* gameObject = nullptr;    // the other collider's object (it may be inactive)
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // this object's collider
  Vec2 relativeVelocity;                // scene units per second
};

}  // namespace engine
