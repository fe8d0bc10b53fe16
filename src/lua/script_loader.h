#pragma once
// Where the runtime reads script files: registered script bundles (bundle mode) or the
// search paths. `require` and DoFile read through the current loader; the host's loader
// derives from this one.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle.h"

namespace lua {

class ScriptLoader {
 public:
  ScriptLoader();
  virtual ~ScriptLoader();
  ScriptLoader(const ScriptLoader&) = delete;
  ScriptLoader& operator=(const ScriptLoader&) = delete;

  // The loader that runtimes read through; nullptr when none was made current.
  static ScriptLoader* Current();
  void MakeCurrent();

  const std::vector<std::string>& SearchPaths() const { return searchPaths_; }
  // Throws LuaError "<path> is not a full path" for a relative path.
  void AddSearchPath(const std::string& fullPath);

  bool BundleMode() const { return bundleMode_; }
  void SetBundleMode(bool on) { bundleMode_ = on; }
  void AddBundle(const std::string& shortName, std::shared_ptr<engine::AssetBundle> bundle);
  const std::map<std::string, std::shared_ptr<engine::AssetBundle>>& Bundles() const {
    return bundles_;
  }

  // The bytes of one script file ("Logic/Game", "Main.lua"), or nothing when not found.
  virtual std::optional<std::vector<uint8_t>> ReadFile(const std::string& name);

  // Whether the script may be compiled code: only from a bundle that holds kCompiledMark,
  // which a packer writes when it compiled the bundle's scripts. Everything else is text.
  static constexpr const char* kCompiledMark = "compiled.mark.bytes";
  bool AcceptsCompiled(const std::string& name) const;

  // "Logic/Game" -> "lua_logic"; "Main.lua" -> "lua".
  static std::string BundleNameFor(const std::string& name);
  // "Logic/Game" -> "Game.lua.bytes".
  static std::string AssetNameFor(const std::string& name);
  static bool IsFullPath(const std::string& path);
  // The one form a script is named in, in tracebacks, reload messages and warnings: its path
  // inside the script root with its ending ("Logic/Game" and "./Logic/Game.lua" ->
  // "Logic/Game.lua"); ChunkName is the same as a chunk name ("@Logic/Game.lua").
  static std::string ScriptPath(std::string name);
  static std::string ChunkName(const std::string& name) { return "@" + ScriptPath(name); }

 protected:
  std::optional<std::vector<uint8_t>> ReadFromBundles(const std::string& name) const;
  std::optional<std::vector<uint8_t>> ReadFromSearchPaths(const std::string& name) const;

 private:
  std::vector<std::string> searchPaths_;
  std::map<std::string, std::shared_ptr<engine::AssetBundle>> bundles_;
  bool bundleMode_ = false;
};

}  // namespace lua
