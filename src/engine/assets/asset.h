#pragma once
// Assets that bundles and built-in resources hold. Each is an engine object, so scripts and
// callbacks can refer to it weakly.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class SceneObject;

enum class AssetClass { Template, Material, Texture, AudioClip, TextAsset, Manifest };

const char* AssetClassName(AssetClass c);

class Asset : public Object {
 public:
  Asset(std::string name, AssetClass cls) : name_(std::move(name)), class_(cls) {}
  const std::string& Name() const { return name_; }
  AssetClass Class() const { return class_; }

 private:
  std::string name_;
  AssetClass class_;
};

// Raw bytes, such as a script ("Game.lua.bytes").
class TextAsset : public Asset {
 public:
  TextAsset(std::string name, std::vector<uint8_t> bytes)
      : Asset(std::move(name), AssetClass::TextAsset), bytes_(std::move(bytes)) {}
  const std::vector<uint8_t>& Bytes() const { return bytes_; }
  std::string_view Text() const {
    return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()};
  }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace engine
