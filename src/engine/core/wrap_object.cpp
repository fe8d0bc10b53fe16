// Script face of engine objects and components: the null test, destruction and copies.
#include "engine/core/component.h"
#include "engine/core/destruction.h"
#include "engine/core/object.h"
#include "engine/core/scene_copier.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/routine/pending_routine.h"
#include "lua/class_binder.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"
#include "lua/math_converters.h"

namespace {

using engine::Component;
using engine::Object;
using engine::SceneObject;
using engine::Transform;

// obj:IsNull() answers for destroyed objects too, so it takes self unchecked.
int IsNull(lua_State* L) {
  // Index 1 is self on the Lua stack. The test reads the raw stack value, because converting self
  // to an Object first would raise an error for the destroyed handles this method has to answer
  // for.
  lua_pushboolean(L, lua::ClassBinder::IsNull(L, 1));
  // Tells Lua that one value, the boolean just pushed, is the result.
  return 1;
}

// Starts a routine a host method returned; each one runs once.
void StartPending(Component& c, const std::shared_ptr<engine::PendingRoutine>& r) {
  // A null pointer has to be refused before the next test reads through it.
  if (!r) throw lua::ConversionError("Component.StartRoutine expects a Routine");
  // The PendingRoutine is shared, so several script values may name the same one. The routine is
  // moved out at the first start, and this test relies on a moved-from routine no longer being
  // Valid to refuse the second.
  if (!r->routine.Valid())
    throw lua::ConversionError("Component.StartRoutine: the routine was started already");
  // The const applies to the shared pointer, not to what it points at, so the routine can be moved
  // out for each holder at once.
  c.StartRoutine(std::move(r->routine));
}

// Shared by the three Instantiate forms without an explicit position, which differ only in the
// defaults they fill in: one argument means no parent and local placement, two add the parent,
// three also choose the placement.
SceneObject* CopyOf(SceneObject& original, Transform* parent, bool worldPositionStays) {
  return engine::Instantiate(original, parent, worldPositionStays);
}

}  // namespace

// Binds Object first and then Component, which names Object as its base and so takes IsNull from
// it. The four Instantiate entries share one name and differ in their parameter count, from one to
// four; a new form should stay distinct in the same way.
VUZ_LUA_BINDING(Object) {
  lua::Class<Object>("Object")
      .Doc(
          "Base of every engine object. A handle to a destroyed object stays a value: "
          "`obj:IsNull()` tells, and any other member raises an error naming the class and "
          "member.")
      .RawMethod("IsNull", IsNull, {}, "boolean")
      .Doc("True when the object is destroyed (or the value is nil); safe on any handle.")
      .Static("Destroy", [](Object* o) { engine::Destroy(o); })
      .Params({"obj"})
      .Doc(
          "Destroys a scene object (with its children) or a component at the end of this frame; "
          "it stays usable until then. nil does nothing.")
      .Static("DestroyImmediate", [](Object* o) { engine::DestroyImmediate(o); })
      .Params({"obj"})
      .Doc(
          "Destroys now: disable and destroy callbacks run, routines stop, and every handle reads "
          "as destroyed at once. nil does nothing.")
      .Static("DontDestroyOnLoad",
              [](SceneObject* go) {
                // The call goes through the pointer, so null must be caught here; the two destroy
                // entries above hand their pointer on to the engine as it is.
                if (go) go->DontDestroyOnLoad();
              })
      .Params({"target"})
      .Doc("Keeps this root object when another scene is loaded. nil does nothing.")
      .Static("Instantiate", [](SceneObject& o) { return CopyOf(o, nullptr, false); })
      .Params({"original"})
      .Doc(
          "A copy of `original` with all its children and components, at the root of the scene; "
          "references inside the copy point into the copy. The copy is active when the original "
          "is.")
      .Static("Instantiate", [](SceneObject& o, Transform* p) { return CopyOf(o, p, false); })
      .Params({"original", "parent"})
      .Doc("The copy under `parent` (nil: the root), keeping the original's local placement.")
      .Static("Instantiate",
              [](SceneObject& o, Transform* p, bool stays) { return CopyOf(o, p, stays); })
      .Params({"original", "parent", "instantiateInWorldSpace"})
      .Doc(
          "The copy under `parent`; instantiateInWorldSpace keeps the original's world placement "
          "instead of its local one.")
      .Static("Instantiate",
              [](SceneObject& o, engine::Vec3 pos, engine::Quat rot, Transform* p) {
                // Goes straight to SceneCopier because position and rotation are given in world
                // space, which CopyOf has no way to express.
                return engine::SceneCopier::Instantiate(o, pos, rot, p);
              })
      .Params({"original", "position", "rotation", "parent"})
      .Doc(
          "The copy under `parent` (nil: the root), placed at world `position` with world "
          "`rotation`.");

  // Name, tag and GetComponent are read from the owning object, so two components on one object
  // give the same answers. The gameObject and transform getters return addresses of the live
  // objects, not copies, so what a script changes through them changes the scene. The transform is
  // looked up on each read and is therefore the one the object has at that moment.
  lua::Class<Component>("Component")
      .Doc("Base of every component: a behaviour attached to one scene object.")
      .Base<Object>()
      .ReadOnly("gameObject", [](Component& c) { return &c.GetGameObject(); })
      .Doc("The object this component is attached to.")
      .ReadOnly("transform", [](Component& c) { return &c.GetTransform(); })
      .Doc("The transform of this component's object (a UiTransform under a canvas).")
      .ReadOnly("name", [](Component& c) { return c.Name(); })
      .Doc("The name of this component's object.")
      .Property("enabled", &Component::Enabled, &Component::SetEnabled)
      .Doc(
          "Whether the component runs its callbacks; setting false calls its disable callback, "
          "true its enable callback (on an active object).")
      .ReadOnly("isActiveAndEnabled", &Component::IsActiveAndEnabled)
      .Doc("Enabled and on an object active in the hierarchy.")
      .ReadOnly("tag", [](Component& c) { return c.GetGameObject().Tag(); })
      .Doc("The tag of this component's object.")
      .Method("StartRoutine", StartPending)
      .Params({"routine"})
      .Doc(
          "Starts a routine that a host method returned (a Routine); it runs on this component "
          "and ends with it. A routine starts once; a second start raises an error.")
      .Method(
          "GetComponent",
          [](Component& c, const std::string& cls) { return c.GetGameObject().GetComponent(cls); })
      .Params({"className"})
      .Doc(
          "The first component of class `className` (or derived from it) on this component's "
          "object; nil when none.")
      .ClassByName("className");
}
