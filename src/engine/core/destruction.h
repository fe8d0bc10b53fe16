#pragma once
// Destroying scene objects and components: deferred to the end of the frame, or at once.
#include <vector>

#include "engine/core/object.h"

namespace engine {

class SceneObject;

// Destroys at the end of the current frame (the object stays usable until then).
void Destroy(Object* object);
// Destroys now: disable and destroy callbacks, routines stopped, memory freed.
void DestroyImmediate(Object* object);

class Destruction {
 public:
  static void Now(Object* object);
  // Destroys these in order as Now does, except that the scene objects among them are freed
  // together at the end, one pass over each list that holds them, so that destroying many in
  // one frame stays linear. Until then they are inactive and take no callbacks.
  static void Batch(const std::vector<ObjectId>& ids);

 private:
  // The callbacks of destroying `go`: the object to free after, or nullptr if there is none.
  static SceneObject* End(SceneObject* go);
  static void Free(SceneObject* go);
  static void Freeze(SceneObject& go);
};

}  // namespace engine
