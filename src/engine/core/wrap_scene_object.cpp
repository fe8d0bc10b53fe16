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
  if (!engine::ComponentRegistry::Instance().Find(className))
    throw lua::ConversionError("no component class named " + className);
  return go.AddComponent(className);
}

}  // namespace

VUZ_LUA_BINDING(GameObject) {
  lua::Class<SceneObject>("GameObject")
      .Base<engine::Object>()
      .Constructor([] { return SceneObject::Create(); })
      .Constructor([](const std::string& name) { return SceneObject::Create(name); })
      .Params({"name"})
      .Static("Find", [](const std::string& name) { return SceneObject::Find(name); })
      .Params({"nameOrPath"})
      .Static("FindGameObjectsWithTag",
              [](const std::string& tag) { return SceneObject::FindGameObjectsWithTag(tag); })
      .Params({"tag"})
      .Method("SetActive", &SceneObject::SetActive)
      .Params({"active"})
      .Method("CompareTag", [](SceneObject& go, const std::string& t) { return go.CompareTag(t); })
      .Params({"tag"})
      .Method("AddComponent", AddByName)
      .Params({"className"})
      .Method("SendMessage",
              [](SceneObject& go, const std::string& name) { return go.SendMessage(name); })
      .Params({"methodName"})
      .Method("GetComponent",
              [](SceneObject& go, const std::string& cls) { return go.GetComponent(cls); })
      .Params({"className"})
      .Method("FindDirectChild",
              [](SceneObject& go, const std::string& n) { return go.FindDirectChild(n); })
      .Params({"name"})
      .ReadOnly("activeSelf", &SceneObject::ActiveSelf)
      .ReadOnly("activeInHierarchy", &SceneObject::ActiveInHierarchy)
      .Property("name", &SceneObject::Name, &SceneObject::SetName)
      .Property("tag", &SceneObject::Tag, &SceneObject::SetTag)
      .Property("layer", &SceneObject::Layer, &SceneObject::SetLayer)
      .ReadOnly("transform", [](SceneObject& go) { return &go.GetTransform(); });
}
