// Script face of scene objects, known to scripts as GameObject.
#include "engine/core/component_registry.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"

namespace {

using engine::Component;
using engine::SceneObject;

Component* AddByName(SceneObject& go, const std::string& className) {
  // Checked up front because SceneObject::AddComponent answers an unknown class with nullptr;
  // throwing here reports the wrong name at the call that used it.
  if (!engine::ComponentRegistry::Instance().Find(className))
    throw lua::ConversionError("no component class named " + className);
  return go.AddComponent(className);
}

}  // namespace

VUZ_LUA_BINDING(GameObject) {
  // Create has default arguments and GetComponent is overloaded with a template, so lambdas pick
  // the exact form to bind. Both constructors put the new object in the current scene, never a
  // detached one. AddComponent wakes the component before it returns when the object is active, so
  // values a script assigns to the result come after that wake. activeSelf is changed through
  // SetActive, while activeInHierarchy also depends on the ancestors.
  lua::Class<SceneObject>("GameObject")
      .Base<engine::Object>()
      .Constructor([] { return SceneObject::Create(); })
      .Constructor([](const std::string& name) { return SceneObject::Create(name); })
      .Static("Find", [](const std::string& name) { return SceneObject::Find(name); })
      .Static("FindGameObjectsWithTag",
              [](const std::string& tag) { return SceneObject::FindGameObjectsWithTag(tag); })
      .Method("SetActive", &SceneObject::SetActive)
      .Method("CompareTag", [](SceneObject& go, const std::string& t) { return go.CompareTag(t); })
      .Method("AddComponent", AddByName)
      .Method("SendMessage",
              [](SceneObject& go, const std::string& name) { return go.SendMessage(name); })
      .Method("GetComponent",
              [](SceneObject& go, const std::string& cls) { return go.GetComponent(cls); })
      .Method("FindDirectChild",
              [](SceneObject& go, const std::string& n) { return go.FindDirectChild(n); })
      .ReadOnly("activeSelf", &SceneObject::ActiveSelf)
      .ReadOnly("activeInHierarchy", &SceneObject::ActiveInHierarchy)
      .Property("name", &SceneObject::Name, &SceneObject::SetName)
      .Property("tag", &SceneObject::Tag, &SceneObject::SetTag)
      .Property("layer", &SceneObject::Layer, &SceneObject::SetLayer)
      .ReadOnly("transform", [](SceneObject& go) { return &go.GetTransform(); });
}
