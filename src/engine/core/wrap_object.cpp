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
  lua_pushboolean(L, lua::ClassBinder::IsNull(L, 1));
  return 1;
}

// Starts a routine a host method returned; each one runs once.
void StartPending(Component& c, const std::shared_ptr<engine::PendingRoutine>& r) {
  if (!r) throw lua::ConversionError("Component.StartRoutine expects a Routine");
  if (!r->routine.Valid())
    throw lua::ConversionError("Component.StartRoutine: the routine was started already");
  c.StartRoutine(std::move(r->routine));
}

SceneObject* CopyOf(SceneObject& original, Transform* parent, bool worldPositionStays) {
  return engine::Instantiate(original, parent, worldPositionStays);
}

}  // namespace

VUZ_LUA_BINDING(Object) {
  lua::Class<Object>("Object")
      .RawMethod("IsNull", IsNull, {}, "boolean")
      .Static("Destroy", [](Object* o) { engine::Destroy(o); })
      .Params({"obj"})
      .Static("DestroyImmediate", [](Object* o) { engine::DestroyImmediate(o); })
      .Params({"obj"})
      .Static("DontDestroyOnLoad",
              [](SceneObject* go) {
                if (go) go->DontDestroyOnLoad();
              })
      .Params({"target"})
      .Static("Instantiate", [](SceneObject& o) { return CopyOf(o, nullptr, false); })
      .Params({"original"})
      .Static("Instantiate", [](SceneObject& o, Transform* p) { return CopyOf(o, p, false); })
      .Params({"original", "parent"})
      .Static("Instantiate",
              [](SceneObject& o, Transform* p, bool stays) { return CopyOf(o, p, stays); })
      .Params({"original", "parent", "instantiateInWorldSpace"})
      .Static("Instantiate",
              [](SceneObject& o, engine::Vec3 pos, engine::Quat rot, Transform* p) {
                return engine::SceneCopier::Instantiate(o, pos, rot, p);
              })
      .Params({"original", "position", "rotation", "parent"});

  lua::Class<Component>("Component")
      .Base<Object>()
      .ReadOnly("gameObject", [](Component& c) { return &c.GetGameObject(); })
      .ReadOnly("transform", [](Component& c) { return &c.GetTransform(); })
      .ReadOnly("name", [](Component& c) { return c.Name(); })
      .Property("enabled", &Component::Enabled, &Component::SetEnabled)
      .ReadOnly("isActiveAndEnabled", &Component::IsActiveAndEnabled)
      .ReadOnly("tag", [](Component& c) { return c.GetGameObject().Tag(); })
      .Method("StartRoutine", StartPending)
      .Params({"routine"})
      .Method(
          "GetComponent",
          [](Component& c, const std::string& cls) { return c.GetGameObject().GetComponent(cls); })
      .Params({"className"});
}
