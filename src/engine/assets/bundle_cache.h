#pragma once
// Loads bundles by URL. "file://" URLs are read here; any other scheme goes to the fetcher
// plugged in for it (the web layer adds HTTP). A load by content hash keeps the bytes of the
// bundle under that hash, so later loads of the same hash fetch nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_bundle_create_request.h"

namespace engine {

class BundleCache {
 public:
  using FetchDone =
      std::function<void(std::optional<std::vector<uint8_t>> bytes, const std::string& error)>;
  // Fetches the URL's bytes and calls `done` once, on the main thread, on a later frame.
  using Fetcher = std::function<void(const std::string& url, FetchDone done)>;

  BundleCache();
  // The engine's cache.
  static BundleCache& Shared();

  // `scheme` without "://", e.g. "http" or "jar".
  void SetFetcher(const std::string& scheme, Fetcher fetcher);
  // Loads without the cache.
  AssetBundleCreateRequest LoadFromUrl(const std::string& url);
  // An empty hash loads without the cache.
  AssetBundleCreateRequest LoadFromCacheOrDownload(const std::string& url, const std::string& hash);
  bool IsCached(const std::string& hash) const;
  void ClearCache();

  // "file:///a/b" and "file:////a/b" both give "/a/b"; nothing for other URLs.
  static std::optional<std::string> FilePathOfUrl(const std::string& url);

 private:
  struct Store {
    std::map<std::string, Fetcher> fetchers;
    std::map<std::string, std::vector<uint8_t>> bundles;  // by hash
  };
  void Fetch(const std::string& url, FetchDone done);
  std::shared_ptr<Store> store_;
};

}  // namespace engine
