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
  if (type == "Sprite") return engine::Sprite::Load(path);
  AssetClass cls = AssetClass::Template;
  if (type) {
    auto c = engine::AssetClassOfTypeName(*type);
    if (!c) throw lua::ConversionError("Resources.Load: unknown asset type '" + *type + "'");
    cls = *c;
  } else if (auto c = engine::AssetClassFromExtension(path)) {
    cls = *c;
  }
  return engine::Resources::Load(path, cls);
}

}  // namespace

VUZ_LUA_BINDING(Resources) {
  lua::StaticClass("Resources")
      .Static("Load", &LoadResource)
      .Params({"path", "type"})
      .Static("UnloadUnusedAssets", [] { return int(engine::Resources::UnloadUnusedAssets()); });

  using engine::Texture2D;
  lua::Class<Texture2D>("Texture2D")
      .Base<engine::Object>()
      .ReadOnly("name", [](Texture2D& t) { return t.Name(); })
      .ReadOnly("width", &Texture2D::Width)
      .ReadOnly("height", &Texture2D::Height);

  using engine::TextAsset;
  lua::Class<TextAsset>("TextAsset")
      .Base<engine::Object>()
      .ReadOnly("name", [](TextAsset& t) { return t.Name(); })
      .ReadOnly("text", [](TextAsset& t) { return std::string(t.Text()); })
      .ReadOnly("bytes", [](TextAsset& t) { return t.Bytes(); });
}
