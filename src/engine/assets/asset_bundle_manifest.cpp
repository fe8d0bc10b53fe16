/*
 * Reads the manifest's JSON into entries, writes entries back as JSON and answers lookups by
 * bundle name. Parse gives up on the whole text at the first entry it cannot accept, so a manifest
 * it returns names each bundle once. The hash and dependency queries go through Find, a linear
 * scan for the exact name, and give an empty answer for an unknown bundle.
 */
#include "engine/assets/asset_bundle_manifest.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/plain_json_reader.h"

namespace engine {

AssetBundleManifest::AssetBundleManifest(std::string name, std::vector<Entry> entries)
    : Asset(std::move(name), AssetClass::Manifest), entries_(std::move(entries)) {}

std::unique_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string name,
                                                                std::string_view json,
                                                                std::string* error) {
  // Callers may pass a null `error`; the nullptr returned here becomes the empty result of Parse.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  nlohmann::json doc = PlainJsonReader::ParseOrDiscarded(json);
  if (doc.is_discarded()) return fail("manifest is not JSON");
  if (!doc.is_object() || !doc.contains("bundles") || !doc["bundles"].is_array())
    return fail("manifest has no \"bundles\" list");
  std::vector<Entry> entries;
  std::set<std::string> seen;
  for (const auto& b : doc["bundles"]) {
    if (!b.is_object() || !b.contains("name") || !b["name"].is_string())
      return fail("manifest entry without a name");
    Entry e;
    e.name = b["name"].get<std::string>();
    // Find stops at the first match, so a second entry of the same name could never be looked up;
    // insert reports the repeat in `second`.
    if (!seen.insert(e.name).second) return fail("manifest names " + e.name + " twice");
    // A missing or non-string hash is tolerated and stays empty, so GetAssetBundleHash gives the
    // same answer for it as for an unknown bundle.
    if (b.contains("hash") && b["hash"].is_string()) e.hash = b["hash"].get<std::string>();
    if (b.contains("dependencies")) {
      if (!b["dependencies"].is_array()) return fail("dependencies of " + e.name + " not a list");
      for (const auto& d : b["dependencies"]) {
        if (!d.is_string()) return fail("dependency of " + e.name + " not a name");
        // Names are kept as written, without checking that the manifest has an entry for them,
        // since that entry may come later in the list.
        e.dependencies.push_back(d.get<std::string>());
      }
    }
    entries.push_back(std::move(e));
  }
  return std::make_unique<AssetBundleManifest>(std::move(name), std::move(entries));
}

std::string AssetBundleManifest::ToJson() const {
  // ordered_json writes keys in the order given here; the plain json type would sort them.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const Entry& e : entries_)
    list.push_back({{"name", e.name}, {"hash", e.hash}, {"dependencies", e.dependencies}});
  nlohmann::ordered_json doc;
  doc["bundles"] = std::move(list);
  return doc.dump(1) + "\n";
}

const AssetBundleManifest::Entry* AssetBundleManifest::Find(const std::string& bundle) const {
  for (const Entry& e : entries_)
    if (e.name == bundle) return &e;
  return nullptr;
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (const Entry& e : entries_) names.push_back(e.name);
  return names;
}

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(
    const std::string& bundle) const {
  const Entry* e = Find(bundle);
  return e ? e->dependencies : std::vector<std::string>{};
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& bundle) const {
  std::set<std::string> reached;
  std::vector<std::string> open = GetDirectDependencies(bundle);
  while (!open.empty()) {
    std::string next = std::move(open.back());
    open.pop_back();
    // Skipping the starting bundle and names already reached is what ends a cycle: with a -> b ->
    // c -> a, asking for a reaches b and c, then drops a.
    if (next == bundle || !reached.insert(next).second) continue;
    for (const std::string& d : GetDirectDependencies(next)) open.push_back(d);
  }
  std::vector<std::string> ordered;
  // Walking the entries restores manifest order, and drops dependencies that have no entry of
  // their own.
  for (const Entry& e : entries_)
    if (reached.count(e.name)) ordered.push_back(e.name);
  return ordered;
}

std::string AssetBundleManifest::GetAssetBundleHash(const std::string& bundle) const {
  const Entry* e = Find(bundle);
  return e ? e->hash : std::string{};
}

}  // namespace engine
