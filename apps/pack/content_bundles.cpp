/*
 * Turns bundle folders into bundle files. WriteContentBundles first collects the folders in a map
 * keyed by bundle name, then reports files that lie outside them, and WriteBundle takes one folder
 * at a time: declarations, class of each file, trial decode, write. The first bad file throws, so
 * bundles finished before it are already on disk by then. Dependency names are passed on in
 * BundleSource without a check that such bundles exist.
 */
#include "content_bundles.h"

#include <algorithm>
#include <iostream>
#include <map>

#include "engine/assets/asset_decoder.h"
#include "engine/assets/bundle_writer.h"
#include "file_tree.h"
#include "json_check.h"
#include "pack_error.h"

namespace fs = std::filesystem;

namespace vuz::pack {

namespace {
const char* const kDeclarations = "bundle.json";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The suffix is 6 characters long and the name must be longer, so "UI.ZBUND" counts but a folder
// called just ".zbund" does not.
bool IsBundleFolder(const fs::path& p) {
  std::string n = Lower(p.filename().string());
  return n.size() > 6 && n.compare(n.size() - 6, 6, ".zbund") == 0;
}

struct Declarations {
  std::vector<std::string> dependencies;
  std::map<std::string, engine::AssetClass> classes;
};

Declarations ReadDeclarations(const fs::path& folder) {
  Declarations d;
  fs::path file = folder / kDeclarations;
  // The file is optional: without it the bundle has no dependencies and each class comes from the
  // extension.
  if (!fs::exists(file)) return d;
  std::string shown = file.string();
  auto doc = ParseJsonText(ReadFileText(file, shown), shown);
  if (!doc.is_object()) throw PackError(shown, "expected an object");
  for (const auto& [key, value] : doc.items()) {
    if (key == "dependencies") {
      if (!value.is_array()) throw PackError(shown, "dependencies: expected a list of bundles");
      for (const auto& dep : value) {
        if (!dep.is_string()) throw PackError(shown, "dependencies: expected bundle names");
        // Bundle names are lower case (see FindBundleFolders), so "Common.ZBUND" has to become
        // "common.zbund" to be found later.
        d.dependencies.push_back(Lower(dep.get<std::string>()));
      }
    } else if (key == "classes") {
      if (!value.is_object()) throw PackError(shown, "classes: expected an object");
      for (const auto& [asset, cls] : value.items()) {
        auto c = cls.is_string() ? engine::ParseAssetClass(cls.get<std::string>()) : std::nullopt;
        if (!c) throw PackError(shown, "classes." + asset + ": unknown class " + cls.dump());
        // The key keeps its case, because WriteBundle looks it up by the file's relative path
        // exactly as listed.
        d.classes[asset] = *c;
      }
    } else {
      throw PackError(shown, "unknown key \"" + key + "\"");
    }
  }
  return d;
}

// Decodes the asset the way the game will, so a damaged one stops the pack here.
void CheckAsset(const std::string& name, engine::AssetClass cls, const std::vector<uint8_t>& bytes,
                const std::string& shown) {
  // These two classes are parsed as JSON first, so that a syntax error is reported with its line
  // number.
  if (cls == engine::AssetClass::Material || cls == engine::AssetClass::Manifest)
    ParseJsonText(std::string(bytes.begin(), bytes.end()), shown);
  std::string error;
  if (engine::DecodeAsset(name, cls, bytes, shown, &error)) return;
  // Template errors already start with the file's name.
  if (error.compare(0, shown.size() + 2, shown + ": ") == 0) error.erase(0, shown.size() + 2);
  // PackError puts the file name in front again; with the prefix cut above, "a.txt: bad" reads
  // "a.txt: bad" and not "a.txt: a.txt: bad".
  throw PackError(shown, error);
}

BundleSource WriteBundle(const fs::path& folder, const std::string& name, const fs::path& out) {
  Declarations d = ReadDeclarations(folder);
  engine::BundleWriter writer;
  for (const std::string& rel : ListFiles(folder)) {
    // Matches at the top of the folder only; "sub/bundle.json" is packed as an asset like its
    // neighbours.
    if (rel == kDeclarations) continue;
    std::string shown = (folder / rel).string();
    auto declared = d.classes.find(rel);
    // A declared class wins over the one the extension suggests.
    std::optional<engine::AssetClass> cls = declared != d.classes.end()
                                                ? std::optional(declared->second)
                                                : engine::AssetClassFromExtension(rel);
    if (!cls) throw PackError(shown, "no asset class; name it under \"classes\" in bundle.json");
    std::vector<uint8_t> bytes = ReadBytes(folder / rel, shown);
    CheckAsset(rel, *cls, bytes, shown);
    writer.Add(rel, *cls, std::move(bytes));
  }
  // The loop above looks up files that exist, so a misspelt name under "classes" would go
  // unnoticed without this pass.
  for (const auto& [asset, cls] : d.classes)
    if (!fs::is_regular_file(folder / asset))
      throw PackError((folder / kDeclarations).string(), "classes: no file " + asset);
  fs::create_directories((out / name).parent_path());
  std::string error;
  if (!writer.Write((out / name).string(), &error)) throw PackError((out / name).string(), error);
  return {name, (folder / kDeclarations).string(), d.dependencies};
}

void FindBundleFolders(const fs::path& root, const fs::path& at,
                       std::map<std::string, fs::path>& found) {
  for (const std::string& sub : ListFolders(at)) {
    fs::path folder = at / sub;
    // The search stops at a bundle folder: "a.zbund/b.zbund/x.png" is the asset "b.zbund/x.png" of
    // "a.zbund", not a second bundle.
    if (!IsBundleFolder(folder)) {
      FindBundleFolders(root, folder, found);
      continue;
    }
    std::string name = Lower(fs::relative(folder, root).generic_string());
    // Lower-casing can make two folders collide, as "UI/x.zbund" and "ui/x.zbund" do on a
    // case-sensitive disk; emplace keeps the first, which the message then names.
    auto [it, fresh] = found.emplace(name, folder);
    if (!fresh)
      throw PackError(folder.string(),
                      "gives the same bundle " + name + " as " + it->second.string());
  }
}
}  // namespace

std::vector<BundleSource> WriteContentBundles(const fs::path& sources, const fs::path& shipped) {
  std::map<std::string, fs::path> folders;
  FindBundleFolders(sources, sources, folders);
  for (const std::string& rel : ListFiles(sources)) {
    fs::path p = sources / rel;
    bool owned = false;
    // Climbs from the file towards `sources`, and ends there because `p` was built by appending to
    // that same path.
    for (fs::path up = p.parent_path(); up != sources && !owned; up = up.parent_path())
      owned = IsBundleFolder(up);
    if (!owned)
      std::cout << "vuzozez-pack: skipping " << p.string() << " (not in a bundle folder)\n";
  }
  std::vector<BundleSource> written;
  for (const auto& [name, folder] : folders) written.push_back(WriteBundle(folder, name, shipped));
  return written;
}

}  // namespace vuz::pack
