#pragma once
// Assets that bundles and built-in resources hold. Each is an engine object, so scripts and
// callbacks can refer to it weakly.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class SceneObject;

enum class AssetClass { Template, Material, Texture, AudioClip, TextAsset, Manifest };

const char* AssetClassName(AssetClass c);
// The class written as AssetClassName gives it; nothing for any other text.
std::optional<AssetClass> ParseAssetClass(std::string_view name);
// The class a script names when it loads an asset: an asset class name or the script name of
// what it loads ("Texture2D", "TemplateAsset", "GameObject"); nothing for any other text.
std::optional<AssetClass> AssetClassOfTypeName(std::string_view name);
// The class a file's extension implies (".json" template, ".mat" material, ".png" texture,
// ".wav"/".ogg" audio clip, ".bytes"/".txt" text asset); nothing for other extensions.
std::optional<AssetClass> AssetClassFromExtension(std::string_view fileName);
// The extensions, with their dot, that files of a class may carry.
std::vector<std::string_view> AssetClassExtensions(AssetClass c);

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
