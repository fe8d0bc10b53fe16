// Script face of object templates: loaded from bundles, copied into the scene.
#include "engine/assets/template_asset.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "lua/class_builder.h"

namespace {
using engine::TemplateAsset;
using engine::Transform;
}  // namespace

// Offers one operation, TemplateAsset::Instantiate, both as a method of the template and as a
// static function of Object. Each face has two overloads under the same name, one without a parent
// and one with it.
VUZ_LUA_BINDING(TemplateAsset) {
  // The name is read from the root object of the tree, not from the asset itself, so it is also
  // the name to expect on the template's own root.
  lua::Class<TemplateAsset>("TemplateAsset")
      .Doc(
          "A template (prefab): a detached object tree loaded from a JSON file, copied with "
          "Instantiate.")
      .Base<engine::Object>()
      .ReadOnly("name", [](TemplateAsset& t) { return t.Root().Name(); })
      .Doc("The name of the template's root object.")
      .Method("Instantiate", [](TemplateAsset& t) { return t.Instantiate(); })
      .Doc("A new copy of the template at the root of the current scene, woken at once.")
      .Method("Instantiate", [](TemplateAsset& t, Transform* p) { return t.Instantiate(p); })
      .Params({"parent"})
      .Doc("A new copy under `parent` (nil: the root), keeping the template's local placement.");
  // Here the template is an explicit first argument, so Object.Instantiate(t, p) ends in the same
  // call as the method form with parent p.
  lua::Class<engine::Object>("Object")
      .Static("Instantiate", [](TemplateAsset& t) { return t.Instantiate(); })
      .Params({"original"})
      .Doc("Object.Instantiate of a template: a new copy at the root.")
      .Static("Instantiate", [](TemplateAsset& t, Transform* p) { return t.Instantiate(p); })
      .Params({"original", "parent"})
      .Doc("Object.Instantiate of a template: a new copy under `parent`.");
}
