/*
 * Groups the .lua files below the script root by folder and writes one bundle per group. The first
 * pass sorts every file into its bundle and rejects name clashes; the second reads, checks and
 * writes bundle by bundle. A clash therefore stops the run before anything is written, while a
 * script that fails its check can leave earlier bundles on disk.
 */
#include "script_bundles.h"

#include <algorithm>
#include <iostream>
#include <map>

#include "engine/assets/bundle_writer.h"
#include "file_tree.h"
#include "json_check.h"
#include "lua_check.h"
#include "pack_error.h"

namespace fs = std::filesystem;

namespace vuz::pack {

std::vector<std::string> WriteScriptBundles(const fs::path& scriptRoot, const fs::path& shipped) {
  struct Folder {
    std::string source;  // as found, for messages
    std::vector<std::string> scripts;
  };
  std::map<std::string, Folder> bundles;  // by bundle name, so output order is fixed
  for (const std::string& rel : ListFiles(scriptRoot)) {
    fs::path file(rel);
    if (file.extension() != ".lua") {
      std::cout << "vuzozez-pack: skipping " << (scriptRoot / rel).string() << " (not a script)\n";
      continue;
    }
    std::string folder = file.parent_path().generic_string();
    Folder& f = bundles[ScriptBundleName(folder)];
    // The first script claims the bundle name for its folder. The claim is tested by the script
    // list, not by an empty source, because scripts directly in the root have "" as their folder.
    if (f.scripts.empty()) f.source = folder;
    if (f.source != folder)
      throw PackError((scriptRoot / folder).string(), "gives the same bundle " +
                                                          ScriptBundleName(folder) + " as folder " +
                                                          (scriptRoot / f.source).string());
    f.scripts.push_back(rel);
  }
  std::vector<std::string> written;
  for (const auto& [name, folder] : bundles) {
    engine::BundleWriter writer;
    for (const std::string& rel : folder.scripts) {
      std::string shown = (scriptRoot / rel).string();
      std::string text = ReadFileText(scriptRoot / rel, shown);
      CheckLuaScript(text, rel, shown);
      // The bare file name is enough, since all scripts of a bundle share one folder:
      // "ui/Main.lua" is stored as "Main.lua.bytes".
      writer.Add(fs::path(rel).filename().string() + ".bytes", engine::AssetClass::TextAsset,
                 std::vector<uint8_t>(text.begin(), text.end()));
    }
    fs::create_directories((shipped / name).parent_path());
    std::string error;
    if (!writer.Write((shipped / name).string(), &error))
      throw PackError((shipped / name).string(), error);
    written.push_back(name);
  }
  return written;
}

}  // namespace vuz::pack
