/*
 * Maps asset classes to their names and file extensions and back. One static table, built on first
 * use, serves the lookups in both directions, so a new class or extension needs a change there and
 * the functions follow. Each lookup scans the table in order and takes the first match.
 */
#include "engine/assets/asset.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {
struct ClassInfo {
  AssetClass cls;
  const char* name;
  std::vector<std::string_view> extensions;
};

const std::vector<ClassInfo>& Classes() {
  static const std::vector<ClassInfo> classes = {
      {AssetClass::Template, "Template", {".json"}},
      {AssetClass::Material, "Material", {".mat"}},
      {AssetClass::Texture, "Texture", {".png"}},
      {AssetClass::AudioClip, "AudioClip", {".wav", ".ogg"}},
      {AssetClass::TextAsset, "TextAsset", {".bytes", ".txt"}},
      {AssetClass::Manifest, "Manifest", {}},
  };
  return classes;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}
}  // namespace

const char* AssetClassName(AssetClass c) {
  for (const ClassInfo& i : Classes())
    if (i.cls == c) return i.name;
  return "Unknown";
}

std::optional<AssetClass> ParseAssetClass(std::string_view name) {
  for (const ClassInfo& i : Classes())
    if (name == i.name) return i.cls;
  return std::nullopt;
}

std::optional<AssetClass> AssetClassOfTypeName(std::string_view name) {
  // Script type names that differ from the class names are translated first; both "Texture2D" and
  // "Sprite" give Texture.
  if (name == "Texture2D" || name == "Sprite") return AssetClass::Texture;
  if (name == "TemplateAsset" || name == "GameObject") return AssetClass::Template;
  // Refused here because ParseAssetClass below would accept it.
  if (name == "Manifest") return std::nullopt;
  return ParseAssetClass(name);
}

// The folder part is cut off first, so a dot in a folder name is not taken for an extension. Only
// the last dot counts, and case does not: "Game.lua.BYTES" gives ".bytes", a text asset.
std::optional<AssetClass> AssetClassFromExtension(std::string_view fileName) {
  size_t slash = fileName.rfind('/');
  std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string ext = Lower(base.substr(dot));
  for (const ClassInfo& i : Classes())
    for (std::string_view e : i.extensions)
      if (ext == e) return i.cls;
  return std::nullopt;
}

std::vector<std::string_view> AssetClassExtensions(AssetClass c) {
  for (const ClassInfo& i : Classes())
    if (i.cls == c) return i.extensions;
  return {};
}

}  // namespace engine
