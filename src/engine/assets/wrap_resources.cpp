// Script face of the built-in resources and of the asset kinds that have no face elsewhere
// (textures, text assets).
#include <optional>
#include <string>

#include "engine/assets/asset.h"
#include "engine/assets/resources.h"
#include "engine/assets/texture_2d.h"
#include "engine/ui/sprite.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"

namespace {

using engine::AssetClass;

// Resources.Load(path [, type]): without a type, the path's extension tells, else a template.
engine::Object* LoadResource(const std::string& path, const std::optional<std::string>& type) {
  // An absent type compares unequal to "Sprite", so a call without a type passes on to the
  // extension check. Sprites leave here because they have their own loader and do not go through
  // Resources::Load with an AssetClass.
  if (type == "Sprite") return engine::Sprite::Load(path);
  // This value survives only when no type was given and the extension tells nothing, as with a
  // bare "Prefabs/Loading".
  AssetClass cls = AssetClass::Template;
  // A given type wins over the extension, which is then not looked at: a path ending in ".png"
  // asked for as "TextAsset" is loaded as a text asset.
  if (type) {
    auto c = engine::AssetClassOfTypeName(*type);
    // Raised instead of falling back to Template, so that a misspelt type name is not mistaken for
    // a missing file.
    if (!c) throw lua::ConversionError("Resources.Load: unknown asset type '" + *type + "'");
    cls = *c;
  } else if (auto c = engine::AssetClassFromExtension(path)) {
    cls = *c;
  }
  return engine::Resources::Load(path, cls);
}

}  // namespace

// The optional second parameter of LoadResource is what lets scripts leave `type` out.
VUZ_LUA_BINDING(Resources) {
  lua::StaticClass("Resources")
      .Doc(
          "Built-in resources: files below the package's resources folder (content/resources), "
          "loaded by path and kept once loaded.")
      .Static("Load", &LoadResource)
      .Params({"path", "type"})
      .Doc(
          "The resource at `path` relative to the resources folder; the extension may be left out "
          "(\"Prefabs/Loading\" finds \"Prefabs/Loading.json\" as a template). `type` "
          "(\"Sprite\", \"Texture2D\", \"AudioClip\", \"TextAsset\", \"Material\", "
          "\"GameObject\") picks the class; without it, the extension tells, else a template. "
          "nil, with a log line, when absent or damaged; an unknown type raises an error.")
      .Static("UnloadUnusedAssets", [] { return int(engine::Resources::UnloadUnusedAssets()); })
      .Doc(
          "Destroys the assets left behind by bundles unloaded without their assets; returns how "
          "many.");

  using engine::Texture2D;
  lua::Class<Texture2D>("Texture2D")
      .Doc("A decoded PNG image.")
      .Base<engine::Object>()
      .ReadOnly("name", [](Texture2D& t) { return t.Name(); })
      .Doc("The texture's asset name.")
      .ReadOnly("width", &Texture2D::Width)
      .Doc("Width in pixels.")
      .ReadOnly("height", &Texture2D::Height)
      .Doc("Height in pixels.");

  using engine::TextAsset;
  // Reading `text` builds a new std::string each time, so a script that needs it repeatedly does
  // better to keep it in a local.
  lua::Class<TextAsset>("TextAsset")
      .Doc("A text or binary file from a bundle or the resources.")
      .Base<engine::Object>()
      .ReadOnly("name", [](TextAsset& t) { return t.Name(); })
      .Doc("The asset name.")
      .ReadOnly("text", [](TextAsset& t) { return std::string(t.Text()); })
      .Doc("The contents as text.")
      .ReadOnly("bytes", [](TextAsset& t) { return t.Bytes(); })
      .Doc("The contents as a byte string.");
}
