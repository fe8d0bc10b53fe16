/*
 * Checks the manifest that lists bundles with their hashes and dependencies, and the cache that
 * loads bundles by URL. The manifest tests parse JSON, once through a real bundle, and compare the
 * dependency lists. The cache tests start requests, run frames to finish them and then look at
 * which hashes were kept. No network is used: the http fetcher is a lambda that answers on a later
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/bundle_cache.h"
#include "engine/assets/bundle_fixture.h"
#include "engine/assets/bundle_writer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace assettest {
namespace {

using Strings = std::vector<std::string>;

// The sample covers the odd records too: fonts.zbund has no dependency list, the loop bundles have
// no hash, and the two of them depend on each other.
TEST_F(BundleTest, ManifestDependenciesAreDirectAndIndirectInManifestOrder) {
  const char* json = R"({"bundles": [
    {"name": "common.zbund", "hash": "c1", "dependencies": []},
    {"name": "fonts.zbund", "hash": "f1"},
    {"name": "ui/shop.zbund", "hash": "s1", "dependencies": ["ui/panel.zbund"]},
    {"name": "ui/panel.zbund", "hash": "p1", "dependencies": ["fonts.zbund", "common.zbund"]},
    {"name": "loop/a.zbund", "dependencies": ["loop/b.zbund"]},
    {"name": "loop/b.zbund", "dependencies": ["loop/a.zbund", "common.zbund"]}]})";
  // Carried the way it ships: as the asset "AssetBundleManifest" of the manifest bundle.
  BundleWriter w;
  w.Add(AssetBundleManifest::kAssetName, AssetClass::Manifest, Bytes(json));
  ASSERT_TRUE(w.Write((dir / "StreamingAssets").string()));
  auto bundle = AssetBundle::LoadFromFile((dir / "StreamingAssets").string());
  ASSERT_TRUE(bundle);
  auto* m = bundle->LoadAsset<AssetBundleManifest>("AssetBundleManifest", AssetClass::Manifest);
  ASSERT_TRUE(m);

  EXPECT_EQ(m->GetAllAssetBundles(), (Strings{"common.zbund", "fonts.zbund", "ui/shop.zbund",
                                              "ui/panel.zbund", "loop/a.zbund", "loop/b.zbund"}));
  // shop needs panel, and panel needs fonts and common. The result follows the order of the
  // manifest, not the order in which they are found, so common comes first.
  EXPECT_EQ(m->GetAllDependencies("ui/shop.zbund"),
            (Strings{"common.zbund", "fonts.zbund", "ui/panel.zbund"}));
  EXPECT_EQ(m->GetDirectDependencies("ui/shop.zbund"), (Strings{"ui/panel.zbund"}));
  EXPECT_EQ(m->GetAllDependencies("fonts.zbund"), Strings{});
  EXPECT_EQ(m->GetAllDependencies("unknown.zbund"), Strings{});
  // a needs b, and b needs a again. The walk has to end on such a ring, and the bundle asked about
  // is left out of its own list.
  EXPECT_EQ(m->GetAllDependencies("loop/a.zbund"), (Strings{"common.zbund", "loop/b.zbund"}));
  EXPECT_EQ(m->GetAssetBundleHash("ui/panel.zbund"), "p1");
  EXPECT_EQ(m->GetAssetBundleHash("unknown.zbund"), "");

  // Writing the manifest out and parsing it again must keep the dependencies.
  auto again = AssetBundleManifest::Parse("copy", m->ToJson(), nullptr);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetAllDependencies("ui/shop.zbund"), m->GetAllDependencies("ui/shop.zbund"));
}

TEST_F(BundleTest, DamagedManifestsAreRefused) {
  // In order: no text, a list at the top, bundles that are no list, a record without a name, a
  // name used twice and a dependency that is no string.
  for (const char* json : {"", "[]", R"({"bundles": 3})", R"({"bundles": [{"hash": "x"}]})",
                           R"({"bundles": [{"name": "a"}, {"name": "a"}]})",
                           R"({"bundles": [{"name": "a", "dependencies": [1]}]})"}) {
    SCOPED_TRACE(json);
    std::string error;
    EXPECT_EQ(AssetBundleManifest::Parse("m", json, &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

TEST(BundleCacheUrl, FileUrlsGiveAbsolutePaths) {
  EXPECT_EQ(BundleCache::FilePathOfUrl("file:///data/x.zbund"), "/data/x.zbund");
  EXPECT_EQ(BundleCache::FilePathOfUrl("file:////data/x.zbund"), "/data/x.zbund");
  EXPECT_EQ(BundleCache::FilePathOfUrl("file://rel/x"), "rel/x");
  EXPECT_EQ(BundleCache::FilePathOfUrl("http://host/x"), std::nullopt);
  // A file URL without a path gives nothing, just like another scheme.
  EXPECT_EQ(BundleCache::FilePathOfUrl("file://"), std::nullopt);
}

TEST_F(BundleTest, CacheLoadsByUrlAndKeepsBundlesByHash) {
  fs::path path = WriteSampleBundle("ui/shop.zbund");
  const std::string url = "file:///" + path.string();
  BundleCache cache;
  AssetBundleCreateRequest first = cache.LoadFromCacheOrDownload(url, "h1");
  // Loads the same file by plain URL in the same frame; both requests must get a bundle.
  AssetBundleCreateRequest direct = cache.LoadFromUrl(url);
  EXPECT_FALSE(first.IsDone());
  engine.RunFrame();
  ASSERT_TRUE(first.IsDone() && direct.IsDone());
  ASSERT_TRUE(first.assetBundle() && direct.assetBundle());
  EXPECT_TRUE(cache.IsCached("h1"));

  // With the hash cached, the file is not read again.
  fs::remove(path);
  AssetBundleCreateRequest cached = cache.LoadFromCacheOrDownload(url, "h1");
  // The new hash is not cached, so the removed file is looked for and the load fails. That gives
  // the one log line below, and "h2" is not kept.
  AssetBundleCreateRequest gone = cache.LoadFromCacheOrDownload(url, "h2");
  engine.RunFrame();
  ASSERT_TRUE(cached.assetBundle());
  EXPECT_TRUE(cached.assetBundle()->LoadAsset("Bullet", AssetClass::Template));
  EXPECT_EQ(gone.assetBundle(), nullptr);
  EXPECT_FALSE(cache.IsCached("h2"));
  EXPECT_EQ(log->Entries().size(), 1u);
  cache.ClearCache();
  EXPECT_FALSE(cache.IsCached("h1"));
}

TEST_F(BundleTest, CacheHandsOtherSchemesToTheirFetcherAndKeepsOnlyGoodBundles) {
  auto good = ReadAll(WriteSampleBundle("good.zbund"));
  BundleCache cache;
  std::vector<std::string> asked;
  cache.SetFetcher("http", [&](const std::string& url, BundleCache::FetchDone done) {
    asked.push_back(url);
    // The answer comes after the fetcher has returned, so url, done and the good bytes are
    // captured by copy.
    detail::RunOnLaterFrame([url, done, good] {
      if (url.find("good") != std::string::npos) return done(good, "");
      // This download succeeds but its bytes are no bundle, which must fail the request and leave
      // "j" out of the cache.
      if (url.find("junk") != std::string::npos) return done(Bytes("junk"), "");
      done(std::nullopt, "HTTP 404");
    });
  });
  auto ok = cache.LoadFromCacheOrDownload("http://h/good.zbund", "g");
  auto junk = cache.LoadFromCacheOrDownload("http://h/junk.zbund", "j");
  auto missing = cache.LoadFromCacheOrDownload("http://h/missing.zbund", "m");
  auto unknown = cache.LoadFromUrl("ftp://h/x.zbund");
  // More than one frame, because the fetcher itself answers only on a later one.
  engine.RunFrames(2);
  // The ftp request has no fetcher, so it does not reach the http one; it still completes, without
  // a bundle.
  EXPECT_EQ(asked.size(), 3u);
  EXPECT_TRUE(ok.assetBundle());
  EXPECT_EQ(junk.assetBundle(), nullptr);
  EXPECT_EQ(missing.assetBundle(), nullptr);
  EXPECT_TRUE(unknown.IsDone());
  EXPECT_EQ(unknown.assetBundle(), nullptr);
  EXPECT_TRUE(cache.IsCached("g"));
  EXPECT_FALSE(cache.IsCached("j"));
  EXPECT_TRUE(log->Contains("HTTP 404"));
  EXPECT_TRUE(log->Contains("ftp://h/x.zbund: no loader"));
}

}  // namespace
}  // namespace assettest
