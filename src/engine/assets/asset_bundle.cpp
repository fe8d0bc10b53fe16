/*
 * Opens a zip archive as a bundle, finds assets through its index and decodes each on first use.
 * Loading from a file or from memory meets in Open, which checks the archive and its index before
 * a bundle exists. Loads go through LoadAssetParsed, which keeps the decoded asset so that later
 * requests get the same object. Asynchronous loads do the same work on a later frame, with
 * template parsing started ahead. After Unload the bundle object remains but yields no more
 * assets.
 */
#include "engine/assets/asset_bundle.h"

#include <map>

#include "engine/assets/asset_decoder.h"
#include "engine/assets/bundle_index.h"
#include "engine/assets/loose_assets.h"
#include "engine/assets/template_parse.h"
#include "engine/assets/zip_archive.h"
#include "engine/core/weak_ref.h"
#include "engine/log/log.h"

namespace engine {

struct AssetBundle::Impl {
  std::string label;
  std::unique_ptr<ZipArchive> zip;
  BundleIndex index;
  // Keyed by the record's position in the index, so names that resolve to the same record share
  // one asset. The bundle owns these assets, and callers get plain pointers.
  std::map<int, std::unique_ptr<Asset>> loaded;  // by index record
  bool unloaded = false;
};

AssetBundle::AssetBundle(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Has no effect on assets already handed over by an earlier Unload(false), because a second Unload
// returns at once.
AssetBundle::~AssetBundle() {
  Unload(true);
}

std::unique_ptr<AssetBundle> AssetBundle::Open(std::unique_ptr<ZipArchive> zip,
                                               const std::string& error, const std::string& label) {
  auto refuse = [&](const std::string& why) {
    Log::Error("AssetBundle: cannot load " + label + ": " + why);
    return nullptr;
  };
  // `error` comes from opening the archive and matters only when there is none; later failures
  // report through `why`.
  if (!zip) return refuse("not a bundle (" + error + ")");
  if (!zip->Has(BundleIndex::kEntryName)) return refuse("not a bundle (no index)");
  std::string why;
  auto bytes = zip->Read(BundleIndex::kEntryName, &why);
  if (!bytes) return refuse("damaged index (" + why + ")");
  auto index = BundleIndex::Parse(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
  if (!index) return refuse("damaged index (" + why + ")");
  auto impl = std::make_unique<Impl>();
  impl->label = label;
  impl->zip = std::move(zip);
  impl->index = std::move(*index);
  return std::unique_ptr<AssetBundle>(new AssetBundle(std::move(impl)));
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
  std::string error;
  auto zip = ZipArchive::OpenFile(path, &error);
  return Open(std::move(zip), error, path);
}

std::unique_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<uint8_t> bytes,
                                                         const std::string& label) {
  std::string error;
  auto zip = ZipArchive::OpenMemory(std::move(bytes), &error);
  return Open(std::move(zip), error, label);
}

AssetBundleCreateRequest AssetBundle::LoadFromFileAsync(const std::string& path) {
  AssetBundleCreateRequest request;
  detail::RunOnLaterFrame([request, path] { request.Complete(LoadFromFile(path)); });
  return request;
}

AssetBundleCreateRequest AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes,
                                                          const std::string& label) {
  AssetBundleCreateRequest request;
  // The bytes are held through a shared pointer so that copies of the callback do not copy them.
  // They are moved out when it runs, so it can load only once.
  auto shared = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
  detail::RunOnLaterFrame(
      [request, shared, label] { request.Complete(LoadFromMemory(std::move(*shared), label)); });
  return request;
}

const std::string& AssetBundle::Label() const {
  return impl_->label;
}

bool AssetBundle::IsUnloaded() const {
  return impl_->unloaded;
}

std::vector<std::string> AssetBundle::AssetNames() const {
  std::vector<std::string> names;
  if (impl_->unloaded) return names;
  for (const BundleIndexRecord& r : impl_->index.Records()) names.push_back(r.name);
  return names;
}

bool AssetBundle::Contains(const std::string& name, AssetClass cls) const {
  return !impl_->unloaded && impl_->index.Find(name, cls) >= 0;
}

Asset* AssetBundle::LoadAsset(const std::string& name, AssetClass cls) {
  return LoadAssetParsed(name, cls, nullptr);
}

// Returns null without logging when there is nothing to parse ahead: the bundle is unloaded, the
// template is missing or already loaded, or its entry is unreadable. The later LoadAssetParsed
// looks again and reports the failure.
std::shared_ptr<TemplateParse> AssetBundle::StartParse(const std::string& name) {
  int at = impl_->unloaded ? -1 : impl_->index.Find(name, AssetClass::Template);
  if (at < 0 || impl_->loaded.count(at)) return nullptr;
  const BundleIndexRecord& record = impl_->index.Records()[at];
  std::string error;
  auto bytes = impl_->zip->Read(record.entry, &error);
  if (!bytes) return nullptr;
  // The entry has been read by now and its bytes are handed over, so the parse does not need the
  // archive, which Unload may close in the meantime.
  return TemplateParse::Start(std::move(*bytes), impl_->label + "/" + record.name);
}

Asset* AssetBundle::LoadAssetParsed(const std::string& name, AssetClass cls, TemplateParse* parse) {
  const std::string what = "AssetBundle " + impl_->label + ": ";
  const std::string asset = std::string(AssetClassName(cls)) + " \"" + name + "\"";
  if (impl_->unloaded) {
    Log::Error(what + "unloaded, no " + asset);
    return nullptr;
  }
  int at = impl_->index.Find(name, cls);
  if (at < 0) {
    Log::Error(what + "no " + asset);
    return nullptr;
  }
  auto it = impl_->loaded.find(at);
  // Two requests for one asset may be pending together. The first to run stores it; the second
  // gets the same object and leaves its own parse unused.
  if (it != impl_->loaded.end()) return it->second.get();
  const BundleIndexRecord& record = impl_->index.Records()[at];
  const std::string fileName = impl_->label + "/" + record.name;
  std::string error;
  std::unique_ptr<Asset> decoded;
  // Headless frames have waited for the worker already; a window's frame does not wait for a
  // worker busy with something else, but reads the template itself as it did before.
  if (parse && parse->Wait(0)) {
    if (parse->Document())
      decoded = DecodeTemplateDocument(record.name, *parse->Document(), fileName, &error);
    else
      error = parse->Error();
  } else {
    auto bytes = impl_->zip->Read(record.entry, &error);
    if (!bytes) {
      Log::Error(what + asset + ": entry " + record.entry + " unreadable (" + error + ")");
      return nullptr;
    }
    decoded = DecodeAsset(record.name, cls, std::move(*bytes), fileName, &error);
  }
  // A failed decode is not stored, so a later load of the same name tries again.
  if (!decoded) {
    Log::Error(what + asset + ": " + error);
    return nullptr;
  }
  Asset* raw = decoded.get();
  impl_->loaded.emplace(at, std::move(decoded));
  return raw;
}

AssetBundleRequest AssetBundle::LoadAssetAsync(const std::string& name, AssetClass cls) {
  AssetBundleRequest request;
  // The request does not keep the bundle alive, so the bundle may be destroyed before the later
  // frame.
  WeakRef<AssetBundle> self(this);
  std::shared_ptr<TemplateParse> parse = cls == AssetClass::Template ? StartParse(name) : nullptr;
  detail::RunOnLaterFrame([request, self, name, cls, parse] {
    AssetBundle* bundle = self.Get();
    if (!bundle) Log::Error("AssetBundle: gone before " + name + " was loaded");
    // The request is completed even when the bundle is gone, with null, so whoever waits for it is
    // not left hanging. The captured shared pointer keeps the parse alive until here.
    request.Complete(bundle ? bundle->LoadAssetParsed(name, cls, parse.get()) : nullptr);
  });
  return request;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (impl_->unloaded) return;
  impl_->unloaded = true;
  for (auto& [at, asset] : impl_->loaded) {
    // With false, the assets pass to LooseAssets and outlive the bundle. With true they stay in
    // the map, and clear() below destroys them, leaving pointers handed out earlier dangling.
    if (!unloadAllLoadedObjects) LooseAssets::Adopt(std::move(asset));
  }
  impl_->loaded.clear();
  impl_->zip.reset();
}

}  // namespace engine
