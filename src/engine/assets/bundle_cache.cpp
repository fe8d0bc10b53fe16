/*
 * Turns a URL into a bundle request, going through bytes kept by hash, the local file system or a
 * fetcher registered for the scheme. Successful downloads with a hash are stored for the next
 * load. Callbacks hold the store itself, not the cache object, so a load may finish after its
 * BundleCache is gone.
 */
#include "engine/assets/bundle_cache.h"

#include <fstream>
#include <iterator>

#include "engine/assets/asset_bundle.h"
#include "engine/log/log.h"

namespace engine {

BundleCache::BundleCache() : store_(std::make_shared<Store>()) {}

BundleCache& BundleCache::Shared() {
  // Never deleted, so it stays usable while other static objects are being destroyed at exit.
  static auto* cache = new BundleCache();
  return *cache;
}

void BundleCache::SetFetcher(const std::string& scheme, Fetcher fetcher) {
  store_->fetchers[scheme] = std::move(fetcher);
}

std::optional<std::string> BundleCache::FilePathOfUrl(const std::string& url) {
  static const std::string kFile = "file://";
  if (url.compare(0, kFile.size(), kFile) != 0) return std::nullopt;
  std::string path = url.substr(kFile.size());
  size_t first = path.find_first_not_of('/');
  if (first == std::string::npos) return std::nullopt;
  return first == 0 ? path : path.substr(first - 1);
}

// File URLs are settled before the fetcher table is consulted. An unknown scheme also reports
// through a later frame, so the caller gets its request back before the failure arrives, provided
// an engine is running.
void BundleCache::Fetch(const std::string& url, FetchDone done) {
  if (auto path = FilePathOfUrl(url)) {
    detail::RunOnLaterFrame([path = *path, done = std::move(done)] {
      std::ifstream in(path, std::ios::binary);
      if (!in) return done(std::nullopt, "cannot read " + path);
      done(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), "");
    });
    return;
  }
  size_t colon = url.find("://");
  auto it = colon == std::string::npos ? store_->fetchers.end()
                                       : store_->fetchers.find(url.substr(0, colon));
  if (it != store_->fetchers.end()) return it->second(url, std::move(done));
  detail::RunOnLaterFrame([done = std::move(done)] { done(std::nullopt, "no loader for it"); });
}

AssetBundleCreateRequest BundleCache::LoadFromUrl(const std::string& url) {
  return LoadFromCacheOrDownload(url, "");
}

AssetBundleCreateRequest BundleCache::LoadFromCacheOrDownload(const std::string& url,
                                                              const std::string& hash) {
  AssetBundleCreateRequest request;
  // An empty hash is mapped to end(), so it takes the download path without a lookup.
  auto cached = hash.empty() ? store_->bundles.end() : store_->bundles.find(hash);
  if (cached != store_->bundles.end()) {
    detail::RunOnLaterFrame([request, url, store = store_, hash] {
      // Looked up again because ClearCache may have run since the request was made, which would
      // leave the earlier iterator dangling. In that case the request completes with no bundle.
      auto again = store->bundles.find(hash);
      request.Complete(again == store->bundles.end()
                           ? nullptr
                           : AssetBundle::LoadFromMemory(again->second, url));
    });
    return request;
  }
  Fetch(url, [request, url, hash, store = store_](std::optional<std::vector<uint8_t>> bytes,
                                                  const std::string& error) {
    if (!bytes) {
      Log::Error("AssetBundle: cannot load " + url + ": " + error);
      return request.Complete(nullptr);
    }
    // Only bytes that opened as a bundle are kept, so a damaged download is fetched again.
    std::vector<uint8_t> keep = hash.empty() ? std::vector<uint8_t>{} : *bytes;
    // This moves the bytes away, so the copy to be cached has to be made beforehand; without a
    // hash that copy is skipped.
    auto bundle = AssetBundle::LoadFromMemory(std::move(*bytes), url);
    if (bundle && !hash.empty()) store->bundles[hash] = std::move(keep);
    request.Complete(std::move(bundle));
  });
  return request;
}

bool BundleCache::IsCached(const std::string& hash) const {
  return store_->bundles.count(hash);
}

// Fetchers stay registered. Bundles already opened from cached bytes are unaffected, since each
// load was given its own copy.
void BundleCache::ClearCache() {
  store_->bundles.clear();
}

}  // namespace engine
