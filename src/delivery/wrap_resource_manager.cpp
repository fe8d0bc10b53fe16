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

VUZ_LUA_BINDING(ResourceManager) {
  lua::Class<ResourceManager>("ResourceManager")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("Initialize", &ResourceManager::Initialize)
      .Params({"manifestName", "initOK"})
      .Method("LoadTemplate",
              [](ResourceManager& r, const std::string& ab, const Names& names,
                 lua::LuaFunction func) { r.LoadTemplate(ab, names, std::move(func)); })
      .Params({"abName", "assetNames", "func"})
      // One name, as a one-entry array.
      .Method("LoadTemplate",
              [](ResourceManager& r, const std::string& ab, const std::string& name,
                 lua::LuaFunction func) { r.LoadTemplate(ab, Names{name}, std::move(func)); })
      .Params({"abName", "assetName", "func"})
      .Method("LoadMaterial", &ResourceManager::LoadMaterial)
      .Params({"abName", "assetNames", "func"})
      .Method("LoadTexture", &ResourceManager::LoadTexture)
      .Params({"abName", "assetNames", "func"})
      .Method("LoadWav", &ResourceManager::LoadWav)
      .Params({"abName", "assetNames", "func"})
      .Method("UnloadAssetBundle", &ResourceManager::UnloadAssetBundle)
      .Params({"abName", "isThorough"});
}
