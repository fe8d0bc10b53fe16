/*
 * Converts a bundle's index between JSON and records, and finds a record by asset name and class.
 * Parse accepts all records or none: the first one with a missing field, unknown class or refused
 * entry name fails the whole index. Find returns a position in the record list, or -1.
 */
#include "engine/assets/bundle_index.h"

#include <strings.h>

#include <nlohmann/json.hpp>

#include "engine/assets/zip_archive.h"
#include "engine/core/plain_json_reader.h"

namespace engine {

std::optional<BundleIndex> BundleIndex::Parse(std::string_view json, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<BundleIndex> {
    if (error) *error = why;
    return std::nullopt;
  };
  nlohmann::json doc = PlainJsonReader::ParseOrDiscarded(json);
  if (doc.is_discarded()) return fail("index is not JSON");
  if (!doc.is_object() || !doc.contains("assets") || !doc["assets"].is_array())
    return fail("index has no \"assets\" list");
  BundleIndex index;
  int n = 0;
  for (const auto& a : doc["assets"]) {
    // Counted from 1, and only for messages, since a record lacking its name can be identified
    // only by position.
    ++n;
    // Gives a pointer into `doc`, not a copy, or nullptr for a missing or non-string field. The
    // checks come before the lookup because indexing a const value by an absent key is undefined.
    auto text = [&](const char* key) -> const std::string* {
      if (!a.is_object() || !a.contains(key) || !a[key].is_string()) return nullptr;
      return a[key].get_ptr<const std::string*>();
    };
    const std::string *name = text("name"), *cls = text("class"), *entry = text("entry");
    if (!name || !cls || !entry || name->empty())
      return fail("index record " + std::to_string(n) + " lacks a name, class or entry");
    std::optional<AssetClass> c = ParseAssetClass(*cls);
    if (!c) return fail("index record " + *name + " has unknown class " + *cls);
    if (!ZipArchive::IsSafeEntryName(*entry))
      return fail("index record " + *name + " names unsafe entry " + *entry);
    index.Add({*name, *c, *entry});
  }
  return index;
}

std::string BundleIndex::ToJson() const {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const BundleIndexRecord& r : records_)
    list.push_back({{"name", r.name}, {"class", AssetClassName(r.cls)}, {"entry", r.entry}});
  nlohmann::ordered_json doc;
  doc["assets"] = std::move(list);
  return doc.dump(1) + "\n";
}

namespace {
// The folders go first, so a dot in a folder name is not taken for an extension: "v1.2/shop" gives
// "shop", and "ui/shop.tar.gz" gives "shop.tar".
std::string_view Stem(std::string_view name) {
  size_t slash = name.rfind('/');
  if (slash != std::string_view::npos) name = name.substr(slash + 1);
  size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// A string_view need not end in a NUL, so the sizes are compared first and then bound the
// comparison.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}
}  // namespace

// Full names are tried over the whole list before stems, so with "ui/shop.json" and "shop" of one
// class, "shop" finds the second record. Only the recorded name is shortened, never the one asked
// for; among equal matches the earliest record wins.
int BundleIndex::Find(const std::string& name, AssetClass cls) const {
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i].cls == cls && SameIgnoringCase(records_[i].name, name))
      return static_cast<int>(i);
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i].cls == cls && SameIgnoringCase(Stem(records_[i].name), name))
      return static_cast<int>(i);
  return -1;
}

}  // namespace engine
