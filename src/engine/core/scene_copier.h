#pragma once
// Copies of objects and templates: every object and registered component below the original
// is copied with its field values; references that point inside the original point into the
// copy, references to anything else keep their target.
#include <memory>

#include "engine/math/quat.h"
#include "engine/math/vec.h"

namespace engine {

class SceneObject;
class Transform;

class SceneCopier {
 public:
  // A detached copy (nothing wakes).
  static std::unique_ptr<SceneObject> CopyDetached(const SceneObject& original);
  // A copy placed in the scene under `parent` (or at the root), which wakes if active.
  // worldPositionStays keeps the original's world placement instead of its local one.
  static SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr,
                                  bool worldPositionStays = false);
  // A copy at a world position and rotation under `parent` (or at the root); it is placed
  // before it wakes, so its components start at that placement.
  static SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                  Transform* parent = nullptr);
  // Places a detached tree into the scene under `parent` (or at the root).
  static SceneObject* Place(std::unique_ptr<SceneObject> root, Transform* parent,
                            bool worldPositionStays = false);
};

// Shorthand for SceneCopier::Instantiate.
inline SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr,
                                bool worldPositionStays = false) {
  return SceneCopier::Instantiate(original, parent, worldPositionStays);
}

}  // namespace engine
