/*
 * Turns a script name into bytes, from registered bundles or from the search paths, whichever the
 * mode flag selects. A miss in the selected source is final: the other one isn't tried. For a
 * bundle, the folder part of the name gives the bundle's key and the rest gives the asset name, so
 * both lookups must split the name at the same slash. One loader at a time is current for the
 * process, through a plain pointer that owns nothing.
 */
#include "lua/script_loader.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/asset.h"
#include "engine/platform/file_bytes.h"
#include "lua/lua_error.h"

namespace lua {
namespace {

ScriptLoader* g_current = nullptr;

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// Position of the last '/' that is not the first character, or npos.
size_t FolderSplit(const std::string& name) {
  size_t p = name.rfind('/');
  return p == std::string::npos || p == 0 ? std::string::npos : p;
}

// The match is case-sensitive: "Game.lua" stays as it is, while "Game.LUA" becomes "Game.LUA.lua".
std::string WithLuaEnding(std::string name) {
  if (!EndsWith(name, ".lua")) name += ".lua";
  return name;
}

}  // namespace

ScriptLoader::ScriptLoader() = default;

ScriptLoader::~ScriptLoader() {
  // Destroying a loader that was already replaced must leave its successor current.
  if (g_current == this) g_current = nullptr;
}

ScriptLoader* ScriptLoader::Current() {
  return g_current;
}
void ScriptLoader::MakeCurrent() {
  g_current = this;
}

// The size test comes before path[2] is read. "C:/game" passes; "C:game" and "C:" do not.
bool ScriptLoader::IsFullPath(const std::string& path) {
  return !path.empty() &&
         (path[0] == '/' || (path.size() > 2 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                             path[1] == ':' && (path[2] == '/' || path[2] == '\\')));
}

void ScriptLoader::AddSearchPath(const std::string& fullPath) {
  if (!IsFullPath(fullPath)) throw LuaError(fullPath + " is not a full path");
  // Duplicates are found by exact text, so "/a" and "/a/" are both kept. A repeated path keeps its
  // first place in the search order.
  if (std::find(searchPaths_.begin(), searchPaths_.end(), fullPath) == searchPaths_.end())
    searchPaths_.push_back(fullPath);
}

void ScriptLoader::AddBundle(const std::string& shortName,
                             std::shared_ptr<engine::AssetBundle> bundle) {
  // A null bundle leaves an earlier registration in place; a non-null one replaces it.
  if (bundle) bundles_[shortName] = std::move(bundle);
}

std::string ScriptLoader::ScriptPath(std::string name) {
  // Slashes are unified first, so that ".\Logic\Game" also loses its "./" and ends as
  // "Logic/Game.lua".
  std::replace(name.begin(), name.end(), '\\', '/');
  while (name.rfind("./", 0) == 0) name.erase(0, 2);
  return WithLuaEnding(std::move(name));
}

std::string ScriptLoader::BundleNameFor(const std::string& name) {
  size_t split = FolderSplit(name);
  if (split == std::string::npos) return "lua";
  // Only the folder is lowercased; AssetNameFor keeps the file's case. "Logic/UI/Menu" splits at 8
  // and gives "lua_logic_ui".
  std::string folder = Lower(name.substr(0, split));
  std::replace(folder.begin(), folder.end(), '/', '_');
  return "lua_" + folder;
}

std::string ScriptLoader::AssetNameFor(const std::string& name) {
  size_t split = FolderSplit(name);
  std::string file = split == std::string::npos ? name : name.substr(split + 1);
  return WithLuaEnding(file) + ".bytes";
}

std::optional<std::vector<uint8_t>> ScriptLoader::ReadFile(const std::string& name) {
  return bundleMode_ ? ReadFromBundles(name) : ReadFromSearchPaths(name);
}

std::optional<std::vector<uint8_t>> ScriptLoader::ReadFromBundles(const std::string& name) const {
  auto it = bundles_.find(BundleNameFor(name));
  if (it == bundles_.end() || !it->second) return std::nullopt;
  std::string asset = AssetNameFor(name);
  if (!it->second->Contains(asset, engine::AssetClass::TextAsset)) return std::nullopt;
  auto* text =
      dynamic_cast<engine::TextAsset*>(it->second->LoadAsset(asset, engine::AssetClass::TextAsset));
  // A failed load or an asset of another type counts as not found.
  if (!text) return std::nullopt;
  return text->Bytes();
}

bool ScriptLoader::AcceptsCompiled(const std::string& name) const {
  if (!bundleMode_) return false;
  // The same key as in ReadFromBundles, so the mark is looked for in the bundle that would supply
  // the script.
  auto it = bundles_.find(BundleNameFor(name));
  return it != bundles_.end() && it->second &&
         it->second->Contains(kCompiledMark, engine::AssetClass::TextAsset);
}

std::optional<std::vector<uint8_t>> ScriptLoader::ReadFromSearchPaths(
    const std::string& name) const {
  std::string file = WithLuaEnding(name);
  for (const auto& dir : searchPaths_) {
    // The first directory that has the file wins, in the order they were added.
    if (auto bytes = engine::ReadFileBytes(dir + "/" + file)) return bytes;
  }
  return std::nullopt;
}

}  // namespace lua
