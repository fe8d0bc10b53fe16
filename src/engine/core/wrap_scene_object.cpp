// Script face of scene objects, known to scripts as GameObject.
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"

namespace {

using engine::Component;
using engine::SceneObject;

// UI components live in a rectangle: adding one makes the object a UI element first.
bool NeedsRect(const engine::ComponentClass& cls) {
  // IsA accepts derived classes, so a subclass of a listed one needs no entry of its own. A new
  // family of UI components that derives from none of these has to be added here, or its objects
  // keep a plain transform.
  for (const char* ui :
       {"Graphic", "Button", "Canvas", "CanvasGroup", "ScrollRect", "HorizontalLayoutGroup"})
    if (cls.IsA(ui)) return true;
  return false;
}

// Checks come before changes: the class must exist and must not break the rule of one transform
// before the object is touched. Each refusal throws with its reason, so a script never receives
// nil from here.
Component* AddByName(SceneObject& go, const std::string& className) {
  const engine::ComponentClass* cls = engine::ComponentRegistry::Instance().Find(className);
  if (!cls) throw lua::ConversionError("no component class named " + className);
  // Among transform classes, only the exact name "UiTransform" on an object without one gets
  // through. "Transform" is refused on any object, and so is "UiTransform" on an object that
  // already is a UI element. Classes that are not transforms skip the test.
  if (cls->IsA("Transform") && !(className == "UiTransform" && !go.GetUiTransform()))
    throw lua::ConversionError("cannot add " + className + " to " + go.Name() +
                               ": an object has one transform (only a plain one can become a "
                               "UiTransform)");
  // Has to precede AddComponent: on an active object the component wakes inside that call and
  // should already find its rectangle. UiTransform itself is not in the NeedsRect list and gets
  // its place through AddComponent.
  if (NeedsRect(*cls)) go.UseUiTransform();
  Component* c = go.AddComponent(*cls);
  // A registered class can still be one that cannot be created by itself; AddComponent reports
  // that with null, which becomes a script error here.
  if (!c)
    throw lua::ConversionError("cannot add " + className + " to " + go.Name() +
                               ": it is a base class, not a component of its own");
  return c;
}

}  // namespace

// Binds SceneObject under the script name GameObject. Plain accessors are bound as member
// pointers, while lambdas wrap calls that take a string, have several forms or return a reference.
// AddComponent goes through AddByName rather than to SceneObject directly, so that scripts get its
// checks and the switch to a UiTransform.
VUZ_LUA_BINDING(GameObject) {
  // The two constructors are told apart by their arguments, and without a name the default of
  // SceneObject::Create applies. The transform property calls GetTransform on each read, so after
  // AddComponent has replaced a plain transform the next read gives the UiTransform; a script
  // should read it again rather than keep the earlier value. activeSelf and activeInHierarchy are
  // read-only, which leaves SetActive as the way to change the state, with the callbacks that
  // belong to it.
  lua::Class<SceneObject>("GameObject")
      .Doc(
          "A node of the scene: name, tag, layer, active flag, a transform, children and "
          "components.")
      .Base<engine::Object>()
      .Constructor([] { return SceneObject::Create(); })
      .Doc("A new empty, active object named \"GameObject\" at the root of the current scene.")
      .Constructor([](const std::string& name) { return SceneObject::Create(name); })
      .Params({"name"})
      .Doc(
          "A new empty, active object named `name` at the root of the current scene. To place it "
          "in a canvas, give it a UiTransform and set its parent "
          "(`transform:SetParent(canvasTransform, false)`).")
      .Static("Find", [](const std::string& name) { return SceneObject::Find(name); })
      .Params({"nameOrPath"})
      .Doc(
          "The active object named `nameOrPath` (\"Canvas/Panel\" for a path from a root) in the "
          "current scene; nil when none.")
      .Static("FindGameObjectsWithTag",
              [](const std::string& tag) { return SceneObject::FindGameObjectsWithTag(tag); })
      .Params({"tag"})
      .Doc("Every active object with this tag in the current scene (an empty array when none).")
      .Method("SetActive", &SceneObject::SetActive)
      .Params({"active"})
      .Doc(
          "Activates or deactivates the object; its subtree wakes or sleeps with it (enable and "
          "disable callbacks run; routines of a deactivated object end).")
      .Method("CompareTag", [](SceneObject& go, const std::string& t) { return go.CompareTag(t); })
      .Params({"tag"})
      .Doc("Whether the object's tag is `tag`.")
      .Method("AddComponent", AddByName)
      .Params({"className"})
      .Doc(
          "Adds a new component of class `className` and returns it; on an active object it wakes "
          "before the call returns. UiTransform replaces a plain Transform (keeping its local "
          "placement), and UI components (Image, Text, Button, CanvasGroup, Canvas, ...) do that "
          "first on their own. An unknown class, a base class or a second transform raises an "
          "error saying why.")
      .ClassByName("className")
      .Method("SendMessage",
              [](SceneObject& go, const std::string& name) { return go.SendMessage(name); })
      .Params({"methodName"})
      .Doc(
          "Calls the operation `methodName` on every component of this object that has it, in "
          "order; returns how many had it. An inactive object receives nothing; a message that no "
          "component has is logged as a warning.")
      .Method("GetComponent",
              [](SceneObject& go, const std::string& cls) { return go.GetComponent(cls); })
      .Params({"className"})
      .Doc(
          "The first component of class `className` (or derived from it) on this object; nil when "
          "none.")
      .ClassByName("className")
      .Method("FindDirectChild",
              [](SceneObject& go, const std::string& n) { return go.FindDirectChild(n); })
      .Params({"name"})
      .Doc(
          "The first direct child with exactly this name (\"/\" is part of the name); nil when "
          "none.")
      .ReadOnly("activeSelf", &SceneObject::ActiveSelf)
      .Doc("The object's own active flag.")
      .ReadOnly("activeInHierarchy", &SceneObject::ActiveInHierarchy)
      .Doc("Active itself and every ancestor active.")
      .Property("name", &SceneObject::Name, &SceneObject::SetName)
      .Doc("The object's name, as paths and GameObject.Find use it.")
      .Property("tag", &SceneObject::Tag, &SceneObject::SetTag)
      .Doc("The object's tag (\"Untagged\" when none was set).")
      .Property("layer", &SceneObject::Layer, &SceneObject::SetLayer)
      .Doc("The object's layer number (0 to 31); physics uses it for which layers collide.")
      .ReadOnly("transform", [](SceneObject& go) { return &go.GetTransform(); })
      .Doc("The object's transform (a UiTransform for UI objects).");
}
