#include "live_reload.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <lua.hpp>

#include "app/app_facade.h"
#include "app/manager_name.h"
#include "delivery/util.h"
#include "engine/assets/bundle_writer.h"
#include "engine/log/log.h"
#include "lua/lua_state.h"
#include "lua/protected_call.h"
#include "scripting/lua_manager.h"
#include "scripting/script_bundle_name.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;

// Runs the compiled chunk (second argument) as module `name` (first). Tables that the chunk
// puts in place of existing global or loaded-module tables are merged into the old ones
// (functions replaced, new members added, state kept) and the old tables put back.
constexpr const char* kReloadScript = R"lua(
local name, chunk = ...
local before = {}
for k, v in pairs(_G) do
  if type(v) == "table" then before[k] = v end
end
local oldModule = package.loaded[name]
local function merge(old, new)
  for k, v in pairs(new) do
    if type(v) == "function" or old[k] == nil then old[k] = v end
  end
end
local ok, result = pcall(chunk)
for k, old in pairs(before) do
  local now = rawget(_G, k)
  if now ~= old and type(now) == "table" and k ~= "_G" then
    if ok then merge(old, now) end
    rawset(_G, k, old)
  end
end
if not ok then error(result, 0) end
if type(oldModule) == "table" and type(result) == "table" and result ~= oldModule then
  merge(oldModule, result)
  result = oldModule
end
if result ~= nil then package.loaded[name] = result end
)lua";

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

lua::LuaState* LiveState() {
  auto* mgr = AppFacade::Instance().GetManager<LuaManager>(ManagerName::Lua);
  lua::LuaState* state = mgr ? mgr->State() : nullptr;
  return state && !state->Disposed() ? state : nullptr;
}

}  // namespace

LiveReload::LiveReload(fs::path contentDir) : root_(std::move(contentDir)) {
  Scan();
  engine::Log::Info("live reload: watching " + (root_ / "lua").string());
}

void LiveReload::Poll(double wallSeconds) {
  if (wallSeconds < nextPoll_) return;
  nextPoll_ = wallSeconds + 0.25;
  Scan();
}

void LiveReload::ReloadNow() {
  int before = reloaded_;
  Scan();
  if (reloaded_ == before) {
    // Nothing changed on disk: run everything again, as a reload by hand means.
    for (auto& [rel, seen] : seen_) Reload(root_ / "lua" / rel, seen.text);
  }
}

void LiveReload::RebuildInstalledBundle(const std::string& folder) {
  fs::path installed = fs::path(Util::DataPath()) / ScriptBundleName(folder);
  std::error_code ec;
  if (!fs::is_regular_file(installed, ec)) return;  // not installed (yet): nothing to keep
  // The folder's scripts as last reloaded (or as found at the start): a broken edit that was
  // refused stays out of the installed copy too.
  engine::BundleWriter writer;
  for (const auto& [rel, seen] : seen_) {
    fs::path p(rel);
    if (p.parent_path().generic_string() != folder) continue;
    writer.Add(p.filename().string() + ".bytes", engine::AssetClass::TextAsset,
               std::vector<uint8_t>(seen.text.begin(), seen.text.end()));
  }
  // Written beside it and renamed over it: the running game may still read the old file.
  fs::path fresh = installed;
  fresh += ".live";
  std::string error;
  if (!writer.Write(fresh.string(), &error) || (fs::rename(fresh, installed, ec), ec)) {
    engine::Log::Warning("live reload: " + installed.string() +
                         " not rebuilt: " + (error.empty() ? ec.message() : error));
    fs::remove(fresh, ec);
    return;
  }
  engine::Log::Info("live reload: rebuilt " + installed.string());
}

void LiveReload::Scan() {
  std::error_code ec;
  fs::path lua = root_ / "lua";
  for (fs::recursive_directory_iterator it(lua, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".lua") continue;
    std::string rel = fs::relative(it->path(), lua).generic_string();
    auto time = fs::last_write_time(it->path(), ec);
    if (ec) continue;
    auto found = seen_.find(rel);
    if (found != seen_.end() && found->second.time == time) continue;
    std::string text = ReadText(it->path());
    bool isNew = found == seen_.end();
    if (!isNew && found->second.text == text) {
      found->second.time = time;
      continue;
    }
    if (isNew && !initialised_) {
      seen_[rel] = {time, text};
      continue;
    }
    if (Reload(it->path(), text)) {
      seen_[rel] = {time, text};
      RebuildInstalledBundle(fs::path(rel).parent_path().generic_string());
    } else
      seen_[rel].time = time;  // keep the old text: the next good edit reloads it
  }
  initialised_ = true;
}

bool LiveReload::Reload(const fs::path& file, const std::string& text) {
  lua::LuaState* state = LiveState();
  if (!state) {
    engine::Log::Warning("live reload: no script runtime yet for " + file.string());
    return false;
  }
  lua_State* L = state->L();
  int top = lua_gettop(L);
  std::string chunkName = "@" + file.string();
  if (luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), "t") != 0) {
    engine::Log::Error(std::string("live reload: ") + lua_tostring(L, -1) +
                       "; the old code goes on");
    lua_settop(L, top);
    return false;
  }
  int chunk = lua_gettop(L);
  // The handler gives any error value as located text with its traceback.
  lua::PushTraceback(L);
  int handler = lua_gettop(L);
  if (luaL_loadbuffer(L, kReloadScript, std::strlen(kReloadScript), "=live reload") != 0) {
    lua_settop(L, top);
    return false;
  }
  std::string module = fs::relative(file, root_ / "lua").replace_extension().generic_string();
  lua_pushstring(L, module.c_str());
  lua_pushvalue(L, chunk);
  if (lua_pcall(L, 2, 0, handler) != 0) {
    engine::Log::Error(std::string("live reload: ") + file.string() + ": " +
                       (lua_tostring(L, -1) ? lua_tostring(L, -1) : "error") +
                       "; the old tables are kept");
    lua_settop(L, top);
    return false;
  }
  lua_settop(L, top);
  ++reloaded_;
  engine::Log::Info("live reload: " + module + " reloaded");
  return true;
}

}  // namespace vuz
