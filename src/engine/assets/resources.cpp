#include "engine/assets/resources.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "engine/assets/asset_decoder.h"
#include "engine/assets/loose_assets.h"
#include "engine/assets/zip_archive.h"
#include "engine/log/log.h"

namespace engine {

namespace {
struct Loaded {
  std::string root;
  std::map<std::pair<AssetClass, std::string>, std::unique_ptr<Asset>> assets;
};

// Never destroyed, like the loose assets: see there.
Loaded& State() {
  static auto* state = new Loaded();
  return *state;
}

// The file a resource path names: the path itself when it carries an extension of the
// class, otherwise the path with the first of the class's extensions that exists.
std::optional<std::filesystem::path> FindFile(const std::string& path, AssetClass cls) {
  namespace fs = std::filesystem;
  fs::path base = fs::path(State().root) / path;
  if (AssetClassFromExtension(path) == cls && fs::is_regular_file(base)) return base;
  for (std::string_view ext : AssetClassExtensions(cls)) {
    fs::path candidate = base;
    candidate += ext;
    if (fs::is_regular_file(candidate)) return candidate;
  }
  return std::nullopt;
}
}  // namespace

void Resources::SetRoot(const std::string& folder) {
  State().assets.clear();
  State().root = folder;
}

const std::string& Resources::Root() {
  return State().root;
}

Asset* Resources::Load(const std::string& path, AssetClass cls) {
  const std::string what = std::string("Resources: ") + AssetClassName(cls) + " \"" + path + "\"";
  if (!ZipArchive::IsSafeEntryName(path)) {
    Log::Error(what + ": not a path inside the resources folder");
    return nullptr;
  }
  auto file = FindFile(path, cls);
  if (!file) {
    Log::Warning(what + ": no such resource under " + State().root);
    return nullptr;
  }
  // Keyed by the file, so "Prefabs/Loading" and "Prefabs/Loading.json" share one asset.
  auto key = std::make_pair(cls, file->string());
  auto it = State().assets.find(key);
  if (it != State().assets.end()) return it->second.get();
  std::ifstream in(*file, std::ios::binary);
  std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::string error;
  auto asset = DecodeAsset(file->stem().string(), cls, std::move(bytes), file->string(), &error);
  if (!asset) {
    Log::Error(what + ": " + error);
    return nullptr;
  }
  Asset* raw = asset.get();
  State().assets.emplace(key, std::move(asset));
  return raw;
}

size_t Resources::UnloadUnusedAssets() {
  return LooseAssets::DestroyAll();
}

}  // namespace engine
