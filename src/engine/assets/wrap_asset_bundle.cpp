// Script face of asset bundles loaded by scripts and of their pending loads:
//   local bundle = AssetBundle.LoadFromFile(path)
//   local request = bundle:LoadAssetAsync("Hero", "Texture2D")  -- later: request.asset
// A bundle stays loaded until the script calls Unload; its handle then reads as destroyed.
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/loaded_bundles.h"
#include "engine/core/weak_ref.h"
#include "lua/class_builder.h"
#include "lua/lua_error.h"

namespace {

using engine::AssetBundle;
using engine::AssetBundleRequest;
using engine::AssetClass;
using engine::LoadedBundles;

// A bundle's whole load as a script sees it: the bundle, once loaded, is kept for the script.
struct BundleLoad {
  engine::AssetBundleCreateRequest request;
  engine::WeakRef<AssetBundle> bundle;

  AssetBundle* Bundle() {
    if (request.IsDone() && !bundle) bundle = LoadedBundles::Current().Keep(request.TakeResult());
    return bundle.Get();
  }
};

// The class a load asks for: the one named, else the first the bundle holds under that name.
AssetClass ClassFor(const AssetBundle& b, const std::string& member, const std::string& name,
                    const std::optional<std::string>& type) {
  if (type) {
    if (auto c = engine::AssetClassOfTypeName(*type)) return *c;
    throw lua::ConversionError("AssetBundle." + member + ": unknown asset type '" + *type + "'");
  }
  for (AssetClass c : {AssetClass::Template, AssetClass::Texture, AssetClass::AudioClip,
                       AssetClass::Material, AssetClass::TextAsset})
    if (b.Contains(name, c)) return c;
  return AssetClass::Template;
}

}  // namespace

VUZ_LUA_BINDING(AssetBundle) {
  lua::Class<AssetBundle>("AssetBundle")
      .Base<engine::Object>()
      .Static("LoadFromFile",
              [](const std::string& path) {
                return LoadedBundles::Current().Keep(AssetBundle::LoadFromFile(path));
              })
      .Params({"path"})
      .Static("LoadFromFileAsync",
              [](const std::string& path) {
                return std::make_shared<BundleLoad>(
                    BundleLoad{AssetBundle::LoadFromFileAsync(path), {}});
              })
      .Params({"path"})
      .ReadOnly("name", &AssetBundle::Label)
      .Method("GetAllAssetNames", &AssetBundle::AssetNames)
      .Method("Contains",
              [](AssetBundle& b, const std::string& name, std::optional<std::string> type) {
                return b.Contains(name, ClassFor(b, "Contains", name, type));
              })
      .Params({"name", "type"})
      .Method("LoadAsset",
              [](AssetBundle& b, const std::string& name,
                 std::optional<std::string> type) -> engine::Object* {
                return b.LoadAsset(name, ClassFor(b, "LoadAsset", name, type));
              })
      .Params({"name", "type"})
      .Method("LoadAssetAsync",
              [](AssetBundle& b, const std::string& name, std::optional<std::string> type) {
                return std::make_shared<AssetBundleRequest>(
                    b.LoadAssetAsync(name, ClassFor(b, "LoadAssetAsync", name, type)));
              })
      .Params({"name", "type"})
      .Method("Unload",
              [](AssetBundle& b, bool unloadAllLoadedObjects) {
                LoadedBundles::Current().Unload(b, unloadAllLoadedObjects);
              })
      .Params({"unloadAllLoadedObjects"});

  lua::Class<BundleLoad>("AssetBundleCreateRequest")
      .NoEq()
      .ReadOnly("isDone", [](BundleLoad& l) { return l.request.IsDone(); })
      .ReadOnly("progress", [](BundleLoad& l) { return l.request.Progress(); })
      .ReadOnly("assetBundle", &BundleLoad::Bundle);

  lua::Class<AssetBundleRequest>("AssetBundleRequest")
      .NoEq()
      .ReadOnly("isDone", &AssetBundleRequest::IsDone)
      .ReadOnly("progress", &AssetBundleRequest::Progress)
      .ReadOnly("asset", [](AssetBundleRequest& r) -> engine::Object* { return r.asset(); });
}
