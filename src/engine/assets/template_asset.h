#pragma once
// An object template: a detached scene object tree kept as the original that copies are made
// from. Nothing in it wakes; copies placed in the scene do.
#include <memory>

#include "engine/assets/asset.h"

namespace engine {

class SceneObject;
class Transform;

class TemplateAsset : public Asset {
 public:
  TemplateAsset(std::string name, std::unique_ptr<SceneObject> root);
  ~TemplateAsset() override;

  const SceneObject& Root() const { return *root_; }
  // A copy in the scene under `parent` (or at the root).
  SceneObject* Instantiate(Transform* parent = nullptr) const;

 private:
  std::unique_ptr<SceneObject> root_;
};

}  // namespace engine
