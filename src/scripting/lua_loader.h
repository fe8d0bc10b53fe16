#pragma once
// The host's script file loader: reads the script bundles of the data directory into memory
// and registers each under its short name ("lua/lua_common_stdlib.zbund" -> "lua_common_stdlib").
#include <string>

#include "engine/core/weak_ref.h"
#include "lua/script_loader.h"

namespace vuz {

class ResourceManager;

class LuaLoader : public lua::ScriptLoader {
 public:
  // Becomes the loader every runtime reads through, in bundle mode, unless another is current.
  LuaLoader();

  // A missing file, or one that is no bundle, is skipped: its scripts are then not found.
  void AddBundle(const std::string& bundleName);
  std::optional<std::vector<uint8_t>> ReadFile(const std::string& fileName) override;

  // The manager registered as "ResourceManager", looked up on first use.
  ResourceManager* resMgr();

  // "lua/LUA_View.zbund" -> "lua_view".
  static std::string ShortName(const std::string& bundleName);

 private:
  engine::WeakRef<ResourceManager> m_resMgr;
};

}  // namespace vuz
