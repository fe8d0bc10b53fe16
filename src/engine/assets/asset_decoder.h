#pragma once
// Turns an entry's bytes into an asset of the class its index record names.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/asset.h"

namespace engine {

// nullptr with `error` set when the bytes are not a valid asset of that class. `fileName`
// names the source in template errors.
std::unique_ptr<Asset> DecodeAsset(const std::string& name, AssetClass cls,
                                   std::vector<uint8_t> bytes, const std::string& fileName,
                                   std::string* error);
// A template from its JSON, read beforehand (SceneFile::ReadDocument).
std::unique_ptr<Asset> DecodeTemplateDocument(const std::string& name, const nlohmann::json& doc,
                                              const std::string& fileName, std::string* error);

}  // namespace engine
