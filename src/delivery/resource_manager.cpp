#include "delivery/resource_manager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "delivery/util.h"
#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_cache.h"
#include "engine/core/component_registry.h"
#include "engine/log/log.h"
#include "engine/loop/engine.h"
#include "lua/object_box.h"
#include "lua/script_place.h"

namespace vuz {

namespace {

constexpr const char* kExtName = ".zbund";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string FileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ResourceManager::~ResourceManager() {
  // The routines refer to the maps below, which go before the base class would stop them.
  if (engine::Engine::HasCurrent()) StopAllRoutines();
}

void ResourceManager::Initialize(const std::string& manifestName, std::function<void()> initOK) {
  m_BaseDownloadingURL = Util::GetRelativePath();
  auto onLoaded = [this, manifestName, initOK = std::move(initOK)](const AssetList& objs) {
    if (objs.empty()) return;
    auto* manifest = dynamic_cast<engine::AssetBundleManifest*>(objs.front());
    if (!manifest) {
      // Going on without a manifest would leave every other bundle unreachable.
      engine::Log::Error("ResourceManager: " + manifestName + " holds no " +
                         engine::AssetBundleManifest::kAssetName);
      return;
    }
    m_AssetBundleManifest = manifest;
    m_AllManifest = manifest->GetAllAssetBundles();
    if (initOK) initOK();
  };
  LoadAsset(engine::AssetClass::Manifest, manifestName, {engine::AssetBundleManifest::kAssetName},
            std::move(onLoaded), {});
}

void ResourceManager::LoadTemplate(const std::string& abName, const std::string& assetName,
                                   AssetCallback func) {
  LoadAsset(engine::AssetClass::Template, abName, {assetName}, std::move(func), {});
}

void ResourceManager::LoadTemplate(const std::string& abName,
                                   const std::vector<std::string>& assetNames, AssetCallback func) {
  LoadAsset(engine::AssetClass::Template, abName, assetNames, std::move(func), {});
}

void ResourceManager::LoadTemplate(const std::string& abName,
                                   const std::vector<std::string>& assetNames,
                                   lua::LuaFunction func) {
  LoadAsset(engine::AssetClass::Template, abName, assetNames, {}, std::move(func));
}

void ResourceManager::LoadMaterial(const std::string& abName,
                                   const std::vector<std::string>& assetNames,
                                   lua::LuaFunction func) {
  LoadAsset(engine::AssetClass::Material, abName, assetNames, {}, std::move(func));
}

void ResourceManager::LoadTexture(const std::string& abName,
                                  const std::vector<std::string>& assetNames,
                                  lua::LuaFunction func) {
  LoadAsset(engine::AssetClass::Texture, abName, assetNames, {}, std::move(func));
}

void ResourceManager::LoadWav(const std::string& abName, const std::vector<std::string>& assetNames,
                              AssetCallback func) {
  LoadAsset(engine::AssetClass::AudioClip, abName, assetNames, std::move(func), {});
}

std::optional<std::string> ResourceManager::GetRealAssetPath(const std::string& abName) const {
  if (abName == engine::AssetBundleManifest::kBundleName) return abName;
  std::string name = Lower(abName);
  if (!EndsWith(name, kExtName)) name += kExtName;
  if (name.find('/') != std::string::npos) return name;
  for (const std::string& path : m_AllManifest)
    if (FileName(path) == name) return path;
  // A misspelled name in a script: say which call it was.
  std::string place = lua::CallingScriptPlace();
  engine::Log::Error("GetRealAssetPath Error:>>" + abName +
                     (place.empty() ? "" : ", no such bundle, called at " + place));
  return std::nullopt;
}

AssetBundleInfo* ResourceManager::GetLoadedAssetBundle(const std::string& abName) {
  auto found = m_LoadedAssetBundles.find(abName);
  if (found == m_LoadedAssetBundles.end()) return nullptr;
  auto deps = m_Dependencies.find(abName);
  if (deps != m_Dependencies.end())
    for (const std::string& dep : deps->second)
      if (!m_LoadedAssetBundles.count(dep)) return nullptr;
  return &found->second;
}

void ResourceManager::LoadAsset(engine::AssetClass cls, const std::string& abName,
                                std::vector<std::string> assetNames, AssetCallback sharpFunc,
                                lua::LuaFunction luaFunc) {
  std::optional<std::string> path = GetRealAssetPath(abName);
  if (!path) return;
  LoadAssetRequest request{cls, std::move(assetNames), std::move(luaFunc), std::move(sharpFunc)};
  auto pending = m_LoadRequests.find(*path);
  if (pending != m_LoadRequests.end()) {
    pending->second.push_back(std::move(request));
    return;
  }
  m_LoadRequests[*path].push_back(std::move(request));
  StartRoutine(OnLoadAsset(*path), "OnLoadAsset");
}

engine::Routine ResourceManager::OnLoadAsset(std::string abName) {
  if (!GetLoadedAssetBundle(abName)) {
    co_await OnLoadAssetBundle(abName, m_LoadRequests[abName].front().assetType);
    // A dependency that another routine was loading may land after this bundle did.
    if (!GetLoadedAssetBundle(abName) && m_LoadedAssetBundles.count(abName)) {
      // Captures only pointers: GCC 12 mishandles a by-value string captured in a lambda made
      // inside a co_await expression. The name lives in this routine's frame.
      const std::string* name = &abName;
      co_await engine::WaitUntil([this, name] { return !DependencyStillLoading(*name); });
    }
    if (!GetLoadedAssetBundle(abName)) {
      m_LoadRequests.erase(abName);
      engine::Log::Error("OnLoadAsset--->>>" + abName);
      co_return;
    }
  }
  // Requests may join while earlier ones wait for their assets, so the length is read anew.
  for (size_t i = 0;; ++i) {
    auto list = m_LoadRequests.find(abName);
    if (list == m_LoadRequests.end() || i >= list->second.size()) break;
    LoadAssetRequest request = std::move(list->second[i]);
    std::vector<engine::WeakRef<engine::Asset>> loaded;
    for (const std::string& name : request.assetNames) {
      auto info = m_LoadedAssetBundles.find(abName);
      if (info == m_LoadedAssetBundles.end()) {
        loaded.emplace_back(nullptr);
        continue;
      }
      engine::AssetBundleRequest op =
          info->second.m_AssetBundle->LoadAssetAsync(name, request.assetType);
      loaded.emplace_back(co_await op);
    }
    AssetList results;
    for (const auto& asset : loaded) results.push_back(asset.Get());
    engine::WeakRef<ResourceManager> self(this);
    Deliver(request, results);
    // A callback may destroy this manager (its object, say): nothing of it is touched then.
    if (!self.Get()) co_return;
    auto info = m_LoadedAssetBundles.find(abName);
    if (info != m_LoadedAssetBundles.end()) ++info->second.m_ReferencedCount;
  }
  m_LoadRequests.erase(abName);
}

bool ResourceManager::DependencyStillLoading(const std::string& abName) const {
  auto deps = m_Dependencies.find(abName);
  if (deps == m_Dependencies.end()) return false;
  for (const std::string& dep : deps->second)
    if (!m_LoadedAssetBundles.count(dep) && m_LoadingBundles.count(dep)) return true;
  return false;
}

void ResourceManager::Deliver(LoadAssetRequest& request, const AssetList& results) {
  // A failing callback must not keep the requests behind it from being served.
  try {
    if (request.sharpFunc) request.sharpFunc(results);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("ResourceManager: load callback failed: ") + e.what());
  }
  request.sharpFunc = nullptr;
  if (request.luaFunc) {
    try {
      request.luaFunc.Invoke(results);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("ResourceManager: load callback failed: ") + e.what());
    }
    request.luaFunc.Dispose();
  }
}

engine::Routine ResourceManager::OnLoadAssetBundle(std::string abName, engine::AssetClass type) {
  const std::string url = m_BaseDownloadingURL + abName;
  m_LoadingBundles.insert(abName);
  if (type != engine::AssetClass::Manifest) {
    std::vector<std::string> dependencies;
    if (engine::AssetBundleManifest* manifest = m_AssetBundleManifest.Get())
      dependencies = manifest->GetAllDependencies(abName);
    if (!dependencies.empty()) {
      m_Dependencies[abName] = dependencies;
      for (const std::string& dep : dependencies) {
        // Every dependant holds one reference on each dependency, also on one that it loads
        // itself or that is still loading: otherwise unloading one of two dependants would
        // unload what the other still needs.
        auto recorded = m_LoadedAssetBundles.find(dep);
        if (recorded != m_LoadedAssetBundles.end())
          ++recorded->second.m_ReferencedCount;
        else
          ++m_PendingHolds[dep];
        if (GetLoadedAssetBundle(dep)) continue;
        if (m_LoadRequests.count(dep) || m_LoadingBundles.count(dep)) continue;
        co_await OnLoadAssetBundle(dep, engine::AssetClass::Template);
      }
    }
  }
  // A bundle whose dependencies went missing is still open: opening it again would give a
  // second bundle of the same assets.
  if (!m_LoadedAssetBundles.count(abName)) {
    engine::BundleCache& cache = engine::BundleCache::Shared();
    engine::AssetBundleCreateRequest load;
    if (type == engine::AssetClass::Manifest) {
      load = cache.LoadFromUrl(url);
    } else {
      engine::AssetBundleManifest* manifest = m_AssetBundleManifest.Get();
      load =
          cache.LoadFromCacheOrDownload(url, manifest ? manifest->GetAssetBundleHash(abName) : "");
    }
    std::unique_ptr<engine::AssetBundle> bundle = co_await load;
    if (bundle && !m_LoadedAssetBundles.count(abName))
      m_LoadedAssetBundles.emplace(abName, AssetBundleInfo(std::move(bundle)));
  }
  // Holds taken while it loaded join its count; a bundle that never came has nothing to hold.
  auto holds = m_PendingHolds.find(abName);
  if (holds != m_PendingHolds.end()) {
    auto recorded = m_LoadedAssetBundles.find(abName);
    if (recorded != m_LoadedAssetBundles.end()) recorded->second.m_ReferencedCount += holds->second;
    m_PendingHolds.erase(holds);
  }
  m_LoadingBundles.erase(abName);
}

void ResourceManager::UnloadAssetBundle(const std::string& abName, bool isThorough) {
  std::optional<std::string> path = GetRealAssetPath(abName);
  if (!path) return;
  engine::Log::Info(std::to_string(m_LoadedAssetBundles.size()) +
                    " assetbundle(s) in memory before unloading " + *path);
  ReleaseBundle(*path, isThorough);
  engine::Log::Info(std::to_string(m_LoadedAssetBundles.size()) +
                    " assetbundle(s) in memory after unloading " + *path);
}

bool ResourceManager::ReleaseBundle(const std::string& abName, bool isThorough) {
  AssetBundleInfo* info = GetLoadedAssetBundle(abName);
  if (!info) return false;
  if (--info->m_ReferencedCount > 0) return false;
  if (m_LoadRequests.count(abName)) return false;
  info->m_AssetBundle->Unload(isThorough);
  m_LoadedAssetBundles.erase(abName);
  engine::Log::Info(abName + " has been unloaded successfully");
  // Its holds on its dependencies go with it, once: its own count stood for its served
  // requests, not for those holds. A dependency unloaded this way gives back its own too.
  auto deps = m_Dependencies.find(abName);
  if (deps != m_Dependencies.end()) {
    std::vector<std::string> released = std::move(deps->second);
    m_Dependencies.erase(deps);
    for (const std::string& dep : released) ReleaseBundle(dep, isThorough);
  }
  return true;
}

VUZ_REGISTER_COMPONENT(ResourceManager, Manager) {}

}  // namespace vuz
