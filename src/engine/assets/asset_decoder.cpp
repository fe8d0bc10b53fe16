/*
 * Builds an asset from raw bytes by switching on its class, or a template from JSON that is
 * already parsed. Both routes to a template end in TemplateOfRoots and run under GuardedTemplate,
 * so exceptions from parsing or building come back as nullptr with a message. The helpers write
 * through `error` unchecked, which is why both entry points first swap a null pointer for a local
 * string.
 */
#include "engine/assets/asset_decoder.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_bundle_manifest.h"
#include "engine/assets/audio_clip.h"
#include "engine/assets/material.h"
#include "engine/assets/template_asset.h"
#include "engine/assets/texture_2d.h"
#include "engine/core/scene_file.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
// Runs `build` (which throws a scene file's errors or the JSON library's) into an asset.
template <class Build>
std::unique_ptr<Asset> GuardedTemplate(const Build& build, std::string* error) {
  // A SceneFileError is caught first so that its message goes out as it stands; other standard
  // exceptions get a prefix saying that the template failed.
  try {
    return build();
  } catch (const SceneFileError& e) {
    *error = e.what();
  } catch (const std::exception& e) {
    *error = std::string("template does not parse: ") + e.what();
  }
  return nullptr;
}

std::unique_ptr<Asset> TemplateOfRoots(const std::string& name,
                                       std::vector<std::unique_ptr<SceneObject>> roots,
                                       std::string* error) {
  // A template is a single object tree, so an empty document fails here just as one with two roots
  // does.
  if (roots.size() != 1) {
    *error = "template holds " + std::to_string(roots.size()) + " root objects, not one";
    return nullptr;
  }
  return std::make_unique<TemplateAsset>(name, std::move(roots.front()));
}

std::unique_ptr<Asset> DecodeTemplate(const std::string& name, std::string_view text,
                                      const std::string& fileName, std::string* error) {
  // Parsing happens inside the lambda so that it runs within GuardedTemplate's try; done
  // beforehand, its exceptions would escape to the caller.
  return GuardedTemplate(
      [&] { return TemplateOfRoots(name, SceneFile::Parse(text, fileName), error); }, error);
}
}  // namespace

std::unique_ptr<Asset> DecodeAsset(const std::string& name, AssetClass cls,
                                   std::vector<uint8_t> bytes, const std::string& fileName,
                                   std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  // A view into `bytes`, not a copy: the cases that move `bytes` away must not use `text`
  // afterwards.
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  switch (cls) {
    case AssetClass::Template:
      return DecodeTemplate(name, text, fileName, error);
    case AssetClass::Material: {
      // The `false` turns exceptions off, so bad text yields a discarded value to test for; this
      // case has no GuardedTemplate around it.
      nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
      if (doc.is_discarded() || !doc.is_object()) {
        *error = "material is not a JSON object";
        return nullptr;
      }
      return std::make_unique<Material>(name, std::move(doc));
    }
    case AssetClass::Texture:
      return Texture2D::Decode(name, bytes, error);
    case AssetClass::AudioClip:
      return AudioClip::FromBytes(name, std::move(bytes), error);
    case AssetClass::TextAsset:
      return std::make_unique<TextAsset>(name, std::move(bytes));
    case AssetClass::Manifest:
      return AssetBundleManifest::Parse(name, text, error);
  }
  *error = "unknown asset class";
  // Reached only when `cls` matches none of the cases, as each of those returns.
  return nullptr;
}

std::unique_ptr<Asset> DecodeTemplateDocument(const std::string& name, const nlohmann::json& doc,
                                              const std::string& fileName, std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  return GuardedTemplate(
      [&] { return TemplateOfRoots(name, SceneFile::Build(doc, fileName), error); }, error);
}

}  // namespace engine
