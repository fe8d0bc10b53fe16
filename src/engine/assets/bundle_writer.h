#pragma once
// Writes a bundle archive: the assets' entries under "assets/" and the index, in the order
// added, with fixed timestamps, so the same assets always give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/bundle_index.h"

namespace engine {

class BundleWriter {
 public:
  void Add(const std::string& name, AssetClass cls, std::vector<uint8_t> bytes);
  // Returns false (with `error` set) when the file cannot be written.
  bool Write(const std::string& path, std::string* error = nullptr) const;

 private:
  BundleIndex index_;
  std::vector<std::vector<uint8_t>> bytes_;
};

}  // namespace engine
