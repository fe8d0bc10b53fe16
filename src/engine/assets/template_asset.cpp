/*
 * Keeps a template's object tree and hands copying to the engine's free Instantiate function.
 */
#include "engine/assets/template_asset.h"

#include "engine/core/scene_copier.h"
#include "engine/core/scene_object.h"

namespace engine {

TemplateAsset::TemplateAsset(std::string name, std::unique_ptr<SceneObject> root)
    : Asset(std::move(name), AssetClass::Template), root_(std::move(root)) {}

// Defined here because deleting root_ needs the complete SceneObject, which the header only
// declares.
TemplateAsset::~TemplateAsset() = default;

SceneObject* TemplateAsset::Instantiate(Transform* parent) const {
  return engine::Instantiate(*root_, parent);
}

}  // namespace engine
