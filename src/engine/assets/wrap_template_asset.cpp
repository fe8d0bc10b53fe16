// Script face of object templates: loaded from bundles, copied into the scene.
#include "engine/assets/template_asset.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "lua/class_builder.h"

namespace {
using engine::TemplateAsset;
using engine::Transform;
}  // namespace

VUZ_LUA_BINDING(TemplateAsset) {
  lua::Class<TemplateAsset>("TemplateAsset")
      .Base<engine::Object>()
      .ReadOnly("name", [](TemplateAsset& t) { return t.Root().Name(); })
      .Method("Instantiate", [](TemplateAsset& t) { return t.Instantiate(); })
      .Method("Instantiate", [](TemplateAsset& t, Transform* p) { return t.Instantiate(p); })
      .Params({"parent"});
  lua::Class<engine::Object>("Object")
      .Static("Instantiate", [](TemplateAsset& t) { return t.Instantiate(); })
      .Params({"original"})
      .Static("Instantiate", [](TemplateAsset& t, Transform* p) { return t.Instantiate(p); })
      .Params({"original", "parent"});
}
