/*
 * Finds, decodes and caches built-in resources below one root, which is a disk folder or a folder
 * inside a zip archive. All state sits in one Loaded object; a set `archive` there switches
 * Exists, Find and ReadAt from files to entries. Load checks the path, resolves it with Find,
 * looks in the cache, and decodes only on a miss. Changing the root empties the cache, so pointers
 * from Load last no longer than the root.
 */
#include "engine/assets/resources.h"

#include <filesystem>
#include <map>
#include <memory>

#include "engine/assets/asset_decoder.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/loose_assets.h"
#include "engine/assets/zip_archive.h"
#include "engine/log/log.h"
#include "engine/platform/file_bytes.h"

namespace engine {

namespace {
struct Loaded {
  std::string root;
  std::unique_ptr<ZipArchive> archive;  // set for an archive root
  std::string archivePath;
  std::string archiveFolder;  // its entry prefix, ending in '/'
  std::map<std::pair<AssetClass, std::string>, std::unique_ptr<Asset>> assets;
};

// Never destroyed, like the loose assets: see there.
Loaded& State() {
  static auto* state = new Loaded();
  return *state;
}

bool Exists(const std::string& location) {
  if (State().archive) return State().archive->Has(location);
  return std::filesystem::is_regular_file(location);
}

// Where a resource path is: the path itself when it carries an extension of the class,
// otherwise the path with the first of the class's extensions that exists. A file path, or
// an entry name of the archive.
std::optional<std::string> Find(const std::string& path, AssetClass cls) {
  // Archive names are joined as plain text, which works because `archiveFolder` is empty or ends
  // in '/'.
  std::string base = State().archive ? State().archiveFolder + path
                                     : (std::filesystem::path(State().root) / path).string();
  // An extension of another class counts as part of the name: "Icon.v2" can still be found by
  // appending one. The order of the class's extensions decides when several files match.
  if (AssetClassFromExtension(path) == cls && Exists(base)) return base;
  for (std::string_view ext : AssetClassExtensions(cls)) {
    std::string candidate = base + std::string(ext);
    if (Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadAt(const std::string& location, std::string* error) {
  if (State().archive) return State().archive->Read(location, error);
  auto bytes = ReadFileBytes(location);
  if (!bytes) *error = "cannot be read";
  return bytes;
}
}  // namespace

void Resources::SetRoot(const std::string& folder) {
  // Destroys the assets, so pointers that Load handed out dangle from here on.
  State().assets.clear();
  State().archive.reset();
  State().archivePath.clear();
  State().archiveFolder.clear();
  State().root = folder;
}

bool Resources::SetArchiveRoot(const std::string& archive, const std::string& folder,
                               std::string* error) {
  // Clears first, so a failed open leaves no root instead of the previous one.
  SetRoot("");
  std::string why;
  auto zip = ZipArchive::OpenFile(archive, &why);
  if (!zip) {
    if (error) *error = archive + ": " + why;
    return false;
  }
  State().archive = std::move(zip);
  State().archivePath = archive;
  // "res" becomes "res/", while an empty folder stays empty and means the top of the archive.
  State().archiveFolder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  State().root = archive + "!/" + folder;
  return true;
}

const std::string& Resources::Root() {
  return State().root;
}

Asset* Resources::Load(const std::string& path, AssetClass cls) {
  const std::string what = std::string("Resources: ") + AssetClassName(cls) + " \"" + path + "\"";
  // Checked before any lookup, for disk folders as well as archives, so a refused path reaches
  // neither.
  if (!ZipArchive::IsSafeEntryName(path)) {
    Log::Error(what + ": not a path inside the resources folder");
    return nullptr;
  }
  auto location = Find(path, cls);
  if (!location) {
    Log::Warning(what + ": no such resource under " + State().root);
    return nullptr;
  }
  // Keyed by the file, so "Prefabs/Loading" and "Prefabs/Loading.json" share one asset.
  auto key = std::make_pair(cls, *location);
  auto it = State().assets.find(key);
  if (it != State().assets.end()) return it->second.get();
  std::string error;
  // The asset is named after the file alone: "Prefabs/Loading.json" gives "Loading".
  std::string name = std::filesystem::path(*location).stem().string();
  std::unique_ptr<Asset> asset;
  // Only a disk file can be opened by path later; a clip inside an archive is read now and decoded
  // like the other classes.
  if (cls == AssetClass::AudioClip && !State().archive) {
    asset = AudioClip::FromFile(std::move(name), *location, &error);  // the bytes come later
  } else {
    auto bytes = ReadAt(*location, &error);
    if (!bytes) {
      Log::Error(what + ": " + error);
      return nullptr;
    }
    std::string shown = State().archive ? State().archivePath + "!/" + *location : *location;
    asset = DecodeAsset(std::move(name), cls, std::move(*bytes), shown, &error);
  }
  if (!asset) {
    Log::Error(what + ": " + error);
    return nullptr;
  }
  Asset* raw = asset.get();
  // Stored only after success, so a failed load is tried again, and logged again, on the next
  // call.
  State().assets.emplace(key, std::move(asset));
  return raw;
}

size_t Resources::UnloadUnusedAssets() {
  // Touches only assets left by bundles; those cached here stay until the root changes.
  return LooseAssets::DestroyAll();
}

}  // namespace engine
