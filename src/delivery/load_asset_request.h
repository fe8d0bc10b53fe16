#pragma once
// One request waiting for a bundle: which assets of which class to load, and who hears about
// them (a host callback, a script function, both or neither).
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"
#include "lua/lua_function.h"

namespace vuz {

// One entry per requested name, in request order; nullptr where the bundle lacks the asset.
using AssetList = std::vector<engine::Asset*>;
using AssetCallback = std::function<void(const AssetList&)>;

struct LoadAssetRequest {
  engine::AssetClass assetType = engine::AssetClass::Template;
  std::vector<std::string> assetNames;
  // Called with the results, then disposed.
  lua::LuaFunction luaFunc;
  AssetCallback sharpFunc;
};

}  // namespace vuz
