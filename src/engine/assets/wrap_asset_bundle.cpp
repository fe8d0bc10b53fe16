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
  // Holds the finished bundle until Bundle() takes it out; a script that never reads `assetBundle`
  // leaves it here, outside LoadedBundles.
  engine::AssetBundleCreateRequest request;
  // Weak because LoadedBundles owns the bundle: once that is unloaded, this reads as absent
  // instead of dangling.
  engine::WeakRef<AssetBundle> bundle;

  AssetBundle* Bundle() {
    // The first read after completion moves the bundle into LoadedBundles; while it lives there,
    // later reads return the same one without taking the result again. A failed load gives a null
    // result, which Keep passes through, so the script sees nil.
    if (request.IsDone() && !bundle) bundle = LoadedBundles::Current().Keep(request.TakeResult());
    return bundle.Get();
  }
};

// The class a load asks for: the one named, else the first the bundle holds under that name.
AssetClass ClassFor(const AssetBundle& b, const std::string& member, const std::string& name,
                    const std::optional<std::string>& type) {
  // A named type is decisive: it is not checked against the bundle's contents here, and an unknown
  // one raises an error that names the script method through `member`.
  if (type) {
    if (auto c = engine::AssetClassOfTypeName(*type)) return *c;
    throw lua::ConversionError("AssetBundle." + member + ": unknown asset type '" + *type + "'");
  }
  // The order settles names shared between classes: with both "Hero.json" as a template and
  // "Hero.png" as a texture, "Hero" without a type means the template.
  for (AssetClass c : {AssetClass::Template, AssetClass::Texture, AssetClass::AudioClip,
                       AssetClass::Material, AssetClass::TextAsset})
    if (b.Contains(name, c)) return c;
  // Nothing matched, yet a class is still needed. Template was already tried above, so Contains
  // answers false with it and LoadAsset treats the name as absent.
  return AssetClass::Template;
}

}  // namespace

// Registers the bundle class and the two request classes that its asynchronous calls return. The
// methods that take an optional type all resolve it through ClassFor, so they agree on what a bare
// name means. In the chains, Params and Doc describe the member registered just before them, so
// they must move together with it.
VUZ_LUA_BINDING(AssetBundle) {
  lua::Class<AssetBundle>("AssetBundle")
      .Doc(
          "A loaded bundle (a zip of assets with an index). A bundle a script loads stays loaded "
          "until `Unload`. Asset names match ignoring case, with or without folders and the last "
          "extension.")
      .Base<engine::Object>()
      .Static("LoadFromFile",
              [](const std::string& path) {
                // The script gets a bare pointer while LoadedBundles keeps ownership, so dropping
                // the Lua value does not unload the bundle.
                return LoadedBundles::Current().Keep(AssetBundle::LoadFromFile(path));
              })
      .Params({"path"})
      .Doc(
          "Loads the bundle file at `path` (a file path, e.g. under "
          "Application.persistentDataPath or streamingAssetsPath) now; nil, with a log line "
          "naming the reason, when it is not a readable bundle.")
      .Static("LoadFromFileAsync",
              [](const std::string& path) {
                // Shared ownership keeps the pending load alive for the script's handle. The weak
                // reference starts empty and is filled by the first successful read of
                // `assetBundle`.
                return std::make_shared<BundleLoad>(
                    BundleLoad{AssetBundle::LoadFromFileAsync(path), {}});
              })
      .Params({"path"})
      .Doc("The same done on a later frame: poll `isDone`, then read `assetBundle`.")
      .ReadOnly("name", &AssetBundle::Label)
      .Doc("The bundle's label (its file name).")
      .Method("GetAllAssetNames", &AssetBundle::AssetNames)
      .Doc("The names of every asset in the bundle.")
      .Method("Contains",
              [](AssetBundle& b, const std::string& name, std::optional<std::string> type) {
                // Without a type this searches twice: ClassFor finds the first class holding the
                // name, then Contains confirms it, or answers false for the fallback class.
                return b.Contains(name, ClassFor(b, "Contains", name, type));
              })
      .Params({"name", "type"})
      .Doc(
          "Whether the bundle holds an asset `name` of class `type` (\"GameObject\", "
          "\"TemplateAsset\", \"Texture2D\", \"Sprite\", \"AudioClip\", \"Material\", "
          "\"TextAsset\"); without a type, of any class. An unknown type raises an error.")
      .Method("LoadAsset",
              [](AssetBundle& b, const std::string& name,
                 std::optional<std::string> type) -> engine::Object* {
                // The explicit return type gives scripts the common base class, whichever asset
                // class was loaded.
                return b.LoadAsset(name, ClassFor(b, "LoadAsset", name, type));
              })
      .Params({"name", "type"})
      .Doc(
          "Loads (once) and returns the asset `name` of class `type`; without a type, the first "
          "class the bundle holds under that name (a template first). nil, logged, when absent or "
          "damaged. The bundle owns it until Unload(true).")
      .Method("LoadAssetAsync",
              [](AssetBundle& b, const std::string& name, std::optional<std::string> type) {
                // Moved to the heap so that the script can hold the request over several frames
                // and poll it. The class is settled now, so an unknown type raises an error here
                // and not on a later frame.
                return std::make_shared<AssetBundleRequest>(
                    b.LoadAssetAsync(name, ClassFor(b, "LoadAssetAsync", name, type)));
              })
      .Params({"name", "type"})
      .Doc("The same done on a later frame: poll `isDone`, then read `asset`.")
      .Method("Unload",
              [](AssetBundle& b, bool unloadAllLoadedObjects) {
                // Goes through LoadedBundles and not straight to the bundle, because the owner
                // must also drop it from its list. That destroys `b`, so nothing may use it after
                // this call.
                LoadedBundles::Current().Unload(b, unloadAllLoadedObjects);
              })
      .Params({"unloadAllLoadedObjects"})
      .Doc(
          "Unloads the bundle; with unloadAllLoadedObjects the assets taken from it are destroyed "
          "too, otherwise they live on (Resources.UnloadUnusedAssets frees them). Handles to the "
          "bundle then read as destroyed.");

  // Wraps BundleLoad, not the engine's own request, because reading `assetBundle` must also hand
  // the bundle to LoadedBundles. Polling `isDone` or `progress` does not do that.
  lua::Class<BundleLoad>("AssetBundleCreateRequest")
      .Doc("An asynchronous bundle load.")
      .NoEq()
      .ReadOnly("isDone", [](BundleLoad& l) { return l.request.IsDone(); })
      .Doc("True once the load has finished (well or not).")
      .ReadOnly("progress", [](BundleLoad& l) { return l.request.Progress(); })
      .Doc("From 0 to 1.")
      .ReadOnly("assetBundle", &BundleLoad::Bundle)
      .Doc("The bundle once done; nil before, or when the load failed.");

  // Needs no wrapper like BundleLoad: the asset belongs to its bundle, so reading it hands over no
  // ownership.
  lua::Class<AssetBundleRequest>("AssetBundleRequest")
      .Doc("An asynchronous asset load.")
      .NoEq()
      .ReadOnly("isDone", &AssetBundleRequest::IsDone)
      .Doc("True once the load has finished.")
      .ReadOnly("progress", &AssetBundleRequest::Progress)
      .Doc("From 0 to 1.")
      .ReadOnly("asset", [](AssetBundleRequest& r) -> engine::Object* { return r.asset(); })
      .Doc("The asset once done; nil before, or when it is absent.");
}
