#pragma once
// The index a bundle archive carries as "index.json": which entry holds which asset.
//
//   {"assets": [{"name": "ShopPanel.json", "class": "Template", "entry": "assets/ShopPanel.json"}]}
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset.h"

namespace engine {

struct BundleIndexRecord {
  std::string name;
  AssetClass cls;
  std::string entry;
};

class BundleIndex {
 public:
  static constexpr const char* kEntryName = "index.json";

  // Nothing, with `error` set, for a damaged index (bad JSON, a record lacking a field, an
  // unknown class, an unsafe entry name).
  static std::optional<BundleIndex> Parse(std::string_view json, std::string* error);
  std::string ToJson() const;

  void Add(BundleIndexRecord record) { records_.push_back(std::move(record)); }
  const std::vector<BundleIndexRecord>& Records() const { return records_; }
  // The first record of the class whose name, or name without folders and last extension,
  // equals `name` ignoring case ("ShopPanel" finds "ui/ShopPanel.json"); -1 when none.
  int Find(const std::string& name, AssetClass cls) const;

 private:
  std::vector<BundleIndexRecord> records_;
};

}  // namespace engine
