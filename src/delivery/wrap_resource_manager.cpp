// Script face of the asset bundle manager. Script functions handed to the loads are called
// once with the array of assets and then disposed; LoadWav and Initialize keep theirs as host
// callbacks.
#include <string>
#include <vector>

#include "delivery/resource_manager.h"
#include "lua/class_builder.h"
#include "lua/object_box.h"

namespace {

using vuz::ResourceManager;
using Names = std::vector<std::string>;

}  // namespace

// Both script forms of LoadTemplate end in the same native call. A single name such as "Item" is
// first wrapped as Names{"Item"}, so the manager sees a list either way and the callback's
// argument has one shape. The function handle is moved on to the manager, so the wrapper keeps no
// reference to the script's callback once the call is made. Materials and textures have no
// single-name form here: their methods are bound directly and take the list.
VUZ_LUA_BINDING(ResourceManager) {
  // Params and TypeOf both name a callback by its text, so renaming `func` or `initOK` means
  // changing the two together. LoadWav has no TypeOf because its callback is a host one with no
  // script signature to describe. A load takes a use of its bundle that UnloadAssetBundle gives
  // back, so a script that loads from a bundle should pair the calls by the same short name; the
  // callback does not do this for it.
  lua::Class<ResourceManager>("ResourceManager")
      .Doc(
          "Loads templates, materials, textures and sounds out of the bundles in the data folder. "
          "Bundle names are short names from the manifest (\"Shop\" is ui/shop.zbund); a bundle "
          "stays loaded until its last user calls UnloadAssetBundle. Every load returns at once; "
          "the callback hears on a later frame.")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("Initialize", &ResourceManager::Initialize)
      .Params({"manifestName", "initOK"})
      .Doc(
          "Loads the manifest from bundle `manifestName` (\"StreamingAssets\" at boot), then "
          "calls `initOK()`; neither happens when the bundle cannot be loaded.")
      .TypeOf("initOK", "fun()")
      .Method("LoadTemplate",
              [](ResourceManager& r, const std::string& ab, const Names& names,
                 lua::LuaFunction func) { r.LoadTemplate(ab, names, std::move(func)); })
      .Params({"abName", "assetNames", "func"})
      .Doc(
          "Loads the templates `assetNames` of bundle `abName` (with its dependencies) and calls "
          "`func(assets)` once with one entry per name in order (nil where the bundle lacks it). "
          "Copy one with Object.Instantiate.")
      .TypeOf("func", "fun(assets: TemplateAsset[])")
      // One name, as a one-entry array.
      .Method("LoadTemplate",
              [](ResourceManager& r, const std::string& ab, const std::string& name,
                 lua::LuaFunction func) { r.LoadTemplate(ab, Names{name}, std::move(func)); })
      .Params({"abName", "assetName", "func"})
      .Doc("The same for one name; `func` still gets an array.")
      .TypeOf("func", "fun(assets: TemplateAsset[])")
      .Method("LoadMaterial", &ResourceManager::LoadMaterial)
      .Params({"abName", "assetNames", "func"})
      .Doc("As LoadTemplate, for materials.")
      .TypeOf("func", "fun(assets: Material[])")
      .Method("LoadTexture", &ResourceManager::LoadTexture)
      .Params({"abName", "assetNames", "func"})
      .Doc("As LoadTemplate, for textures.")
      .TypeOf("func", "fun(assets: Texture2D[])")
      .Method("LoadWav", &ResourceManager::LoadWav)
      .Params({"abName", "assetNames", "func"})
      .Doc("As LoadTemplate, for audio clips (native callers only: the callback is a host one).")
      .Method("UnloadAssetBundle", &ResourceManager::UnloadAssetBundle)
      .Params({"abName", "isThorough"})
      .Doc(
          "Releases one reference to bundle `abName` and its dependencies; a bundle no one uses "
          "any more is unloaded, with the assets taken from it when isThorough.");
}
