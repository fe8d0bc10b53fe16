/*
 * Keeps a running game's scripts in step with their files on disk. A scan of the lua folder
 * compares a script's write time, then its text, with what was last seen; a changed script is
 * compiled and handed to RerunModule in the live Lua state. When that succeeds, the installed
 * bundle of the script's folder is rewritten as well. The scan made by the constructor runs
 * nothing and just records the starting texts, against which later edits are judged. Poll spaces
 * the scans out, while ReloadNow scans at once. A refused script is logged and does not raise the
 * reload count.
 */
#include "live_reload.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include <lua.hpp>

#include "app/app_facade.h"
#include "app/manager_name.h"
#include "delivery/game_manager.h"
#include "delivery/util.h"
#include "engine/assets/bundle_index.h"
#include "engine/assets/bundle_writer.h"
#include "engine/assets/zip_archive.h"
#include "engine/log/log.h"
#include "lua/lua_state.h"
#include "lua/protected_call.h"
#include "lua/script_loader.h"
#include "module_reload.h"
#include "scripting/lua_manager.h"
#include "scripting/script_bundle_name.h"

namespace vuz {
namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Looked up afresh for each reload, because the manager may not exist yet and its state may
// already be disposed. Null in both cases, which makes Reload refuse.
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
  // A scan at 10.0 s puts the next one at 10.25 s or later, so calling Poll every frame does not
  // walk the folder every frame.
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
  // The installed copy with only the scripts reloaded in this run replaced: a script that
  // was refused, or found broken at the start, keeps its installed text.
  std::string error;
  auto zip = engine::ZipArchive::OpenFile(installed.string(), &error);
  std::optional<std::vector<uint8_t>> indexBytes;
  if (zip) indexBytes = zip->Read(engine::BundleIndex::kEntryName, &error);
  std::optional<engine::BundleIndex> index;
  if (indexBytes)
    index = engine::BundleIndex::Parse(
        std::string_view(reinterpret_cast<const char*>(indexBytes->data()), indexBytes->size()),
        &error);
  if (!index) {
    engine::Log::Warning("live reload: " + installed.string() + " not rebuilt: " + error);
    return;
  }
  // Keys must match the record names in the bundle index: "Logic/PlayField.lua" belongs to folder
  // "Logic" and becomes "PlayField.lua.bytes". The parent path is compared whole, so a script in a
  // subfolder of "Logic" is left out.
  std::map<std::string, std::string> replaced;  // asset name -> text
  for (const auto& [rel, text] : reloadedText_) {
    fs::path p(rel);
    if (p.parent_path().generic_string() == folder)
      replaced[p.filename().string() + ".bytes"] = text;
  }
  engine::BundleWriter writer;
  for (const engine::BundleIndexRecord& r : index->Records()) {
    auto own = replaced.find(r.name);
    if (own != replaced.end()) {
      writer.Add(r.name, r.cls, std::vector<uint8_t>(own->second.begin(), own->second.end()));
      // Erasing what was used leaves in the map just the scripts that have no record in the index,
      // which the loop further down appends.
      replaced.erase(own);
      continue;
    }
    auto bytes = zip->Read(r.entry, &error);
    if (!bytes) {
      engine::Log::Warning("live reload: " + installed.string() + " not rebuilt: " + error);
      return;
    }
    writer.Add(r.name, r.cls, std::move(*bytes));
  }
  for (auto& [name, text] : replaced)  // scripts new in this run
    writer.Add(name, engine::AssetClass::TextAsset, std::vector<uint8_t>(text.begin(), text.end()));
  zip.reset();
  // Written beside it and renamed over it: the running game may still read the old file.
  fs::path fresh = installed;
  fresh += ".live";
  // A failed write skips the rename. The rename reports through ec, and the comma makes ec the
  // tested value, so either failure ends here with the installed file not replaced.
  if (!writer.Write(fresh.string(), &error) || (fs::rename(fresh, installed, ec), ec)) {
    engine::Log::Warning("live reload: " + installed.string() +
                         " not rebuilt: " + (error.empty() ? ec.message() : error));
    fs::remove(fresh, ec);
    return;
  }
  // The data folder no longer holds the package's content: the next start installs it again.
  GameManager::ForgetInstalledDigest();
  engine::Log::Info("live reload: rebuilt " + installed.string());
}

void LiveReload::Scan() {
  std::error_code ec;
  fs::path lua = root_ / "lua";
  // With an error code the walk ends quietly when the folder is missing, instead of throwing.
  for (fs::recursive_directory_iterator it(lua, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".lua") continue;
    std::string rel = fs::relative(it->path(), lua).generic_string();
    auto time = fs::last_write_time(it->path(), ec);
    // The file may vanish between being listed and being asked for its time; it is skipped, and
    // the increment sets ec anew.
    if (ec) continue;
    auto found = seen_.find(rel);
    // Times are compared for equality, not order, so putting back an older copy counts as a change
    // too.
    if (found != seen_.end() && found->second.time == time) continue;
    std::string text = ReadText(it->path());
    bool isNew = found == seen_.end();
    // Saved again with the same text: remember the new time, so that the file is not read at every
    // scan, and run nothing.
    if (!isNew && found->second.text == text) {
      found->second.time = time;
      continue;
    }
    // On the first scan a file is only recorded, as its text is the baseline. Later an unknown
    // file is a new script and is run like an edited one.
    if (isNew && !initialised_) {
      seen_[rel] = {time, text};
      continue;
    }
    if (Reload(it->path(), text)) {
      seen_[rel] = {time, text};
      reloadedText_[rel] = text;
      RebuildInstalledBundle(fs::path(rel).parent_path().generic_string());
    } else
      seen_[rel].time = time;  // keep the old text: the next good edit reloads it
  }
  initialised_ = true;
}

bool LiveReload::Reload(const fs::path& file, const std::string& text) {
  // Named as everywhere else: the path inside content/lua with its ending.
  std::string shown =
      lua::ScriptLoader::ScriptPath(fs::relative(file, root_ / "lua").generic_string());
  lua::LuaState* state = LiveState();
  if (!state) {
    engine::Log::Warning("live reload: no script runtime yet for " + shown);
    return false;
  }
  lua_State* L = state->L();
  int top = lua_gettop(L);
  // The leading "@" tells Lua that the name is a file name, and SourceIsModule requires it when
  // deciding which functions a script defined.
  std::string chunkName = "@" + shown;
  // Mode "t" accepts source text and refuses precompiled chunks. On success the compiled chunk
  // stays on top of the stack, where RerunModule expects it.
  if (luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), "t") != 0) {
    engine::Log::Error(std::string("live reload: ") + lua_tostring(L, -1) +
                       "; the old code goes on");
    lua_settop(L, top);
    return false;
  }
  // The name without its ending, such as "Logic/PlayField", is the key under which RerunModule
  // looks in package.loaded.
  std::string module = fs::relative(file, root_ / "lua").replace_extension().generic_string();
  std::string error = RerunModule(L, module);
  if (!error.empty()) {
    engine::Log::Error("live reload: " + shown + ": " + error +
                       "; the old tables are kept");
    lua_settop(L, top);
    return false;
  }
  lua_settop(L, top);
  ++reloaded_;
  engine::Log::Info("live reload: " + shown + " reloaded");
  return true;
}

}  // namespace vuz
