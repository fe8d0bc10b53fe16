/*
 * Checks the dependency graph of the written bundles, then records name, hash and dependencies of
 * each in a manifest bundle. WriteManifest first proves that each dependency exists; Visit relies
 * on this when it walks the graph for cycles. Hashing comes last and reads the bundles back from
 * disk.
 */
#include "manifest_writer.h"

#include <algorithm>
#include <map>

#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/bundle_writer.h"
#include "file_tree.h"
#include "md5.h"
#include "pack_error.h"

namespace fs = std::filesystem;

namespace vuz::pack {

namespace {
using Graph = std::map<std::string, const BundleSource*>;

// Depth-first walk; `path` holds the bundles on the way down, so meeting one again closes a
// cycle.
void Visit(const Graph& graph, const BundleSource& b, std::vector<std::string>& path,
           std::map<std::string, bool>& finished) {
  // `finished` is shared by the walks from all starting bundles, so a bundle reached by several
  // routes is explored once.
  if (finished[b.name]) return;
  path.push_back(b.name);
  for (const std::string& dep : b.dependencies) {
    auto at = std::find(path.begin(), path.end(), dep);
    if (at != path.end()) {
      // Told from the bundle whose declaration closes the cycle.
      std::string cycle = b.name;
      // If a needs b and b needs a, the walk from a has path [a, b] when b names a again, and the
      // message reads "b -> a -> b".
      for (auto it = at; it != path.end(); ++it) cycle += " -> " + *it;
      throw PackError(b.declaredIn, "dependency cycle " + cycle);
    }
    Visit(graph, *graph.at(dep), path, finished);
  }
  path.pop_back();
  finished[b.name] = true;
}
}  // namespace

void WriteManifest(std::vector<BundleSource> bundles, const fs::path& shipped) {
  // Sorting comes before the graph is built because the graph keeps pointers into this vector; it
  // must not be reordered or resized afterwards.
  std::sort(bundles.begin(), bundles.end(),
            [](const BundleSource& a, const BundleSource& b) { return a.name < b.name; });
  Graph graph;
  for (const BundleSource& b : bundles) graph[b.name] = &b;
  // Must run before Visit, whose graph.at would otherwise throw std::out_of_range without naming a
  // file.
  for (const BundleSource& b : bundles)
    for (const std::string& dep : b.dependencies)
      if (!graph.count(dep)) throw PackError(b.declaredIn, "missing dependency " + dep);
  std::map<std::string, bool> finished;
  for (const BundleSource& b : bundles) {
    std::vector<std::string> path;
    Visit(graph, b, path, finished);
  }

  std::vector<engine::AssetBundleManifest::Entry> entries;
  for (const BundleSource& b : bundles) {
    std::string hash = Md5Hex(ReadBytes(shipped / b.name, (shipped / b.name).string()));
    entries.push_back({b.name, hash, b.dependencies});
  }
  engine::AssetBundleManifest manifest(engine::AssetBundleManifest::kAssetName, entries);
  std::string json = manifest.ToJson();
  engine::BundleWriter writer;
  writer.Add(engine::AssetBundleManifest::kAssetName, engine::AssetClass::Manifest,
             std::vector<uint8_t>(json.begin(), json.end()));
  // The manifest bundle is written after the entries are gathered and has no entry for itself.
  fs::path out = shipped / engine::AssetBundleManifest::kBundleName;
  std::string error;
  if (!writer.Write(out.string(), &error)) throw PackError(out.string(), error);
}

}  // namespace vuz::pack
