#pragma once
// Destroying scene objects and components: deferred to the end of the frame, or at once.
namespace engine {

class Object;
class SceneObject;

// Destroys at the end of the current frame (the object stays usable until then).
void Destroy(Object* object);
// Destroys now: disable and destroy callbacks, routines stopped, memory freed.
void DestroyImmediate(Object* object);

class Destruction {
 public:
  static void Now(Object* object);

 private:
  static void Freeze(SceneObject& go);
};

}  // namespace engine
