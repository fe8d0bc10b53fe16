#include "scripting/lua_loader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/app_facade.h"
#include "app/manager_name.h"
#include "delivery/resource_manager.h"
#include "delivery/util.h"
#include "engine/assets/asset_bundle.h"
#include "engine/platform/file_bytes.h"

namespace vuz {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative char values, which
// bytes above 127 may have.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The search resumes at the cut, so a match formed by joining both sides stays: removing "lua/"
// from "lualua//" leaves "lua/". `part` must not be empty, or the loop would not end.
void RemoveAll(std::string& s, const std::string& part) {
  for (size_t at = s.find(part); at != std::string::npos; at = s.find(part, at))
    s.erase(at, part.size());
}

}  // namespace

LuaLoader::LuaLoader() {
  // The first runtime's loader stays current: a second runtime must not take its scripts.
  if (!Current()) MakeCurrent();
  SetBundleMode(true);
}

std::string LuaLoader::ShortName(const std::string& bundleName) {
  std::string name = bundleName;
  // Both parts are cut before lowercasing, so only their lowercase spelling matches.
  RemoveAll(name, "lua/");
  RemoveAll(name, ".zbund");
  return Lower(name);
}

void LuaLoader::AddBundle(const std::string& bundleName) {
  const std::string path = Util::DataPath() + Lower(bundleName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  auto bytes = engine::ReadFileBytes(path);
  if (!bytes) return;
  std::shared_ptr<engine::AssetBundle> bundle =
      engine::AssetBundle::LoadFromMemory(std::move(*bytes), path);
  if (!bundle) return;
  ScriptLoader::AddBundle(ShortName(bundleName), std::move(bundle));
}

std::optional<std::vector<uint8_t>> LuaLoader::ReadFile(const std::string& fileName) {
  return ScriptLoader::ReadFile(fileName);
}

ResourceManager* LuaLoader::resMgr() {
  // The reference is weak, so a manager that has been destroyed is looked up again here.
  if (!m_resMgr)
    m_resMgr = AppFacade::Instance().GetManager<ResourceManager>(ManagerName::Resource);
  return m_resMgr.Get();
}

}  // namespace vuz
