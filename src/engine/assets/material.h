#pragma once
// A material: a shader name and its properties, kept as the JSON they were written in so
// that renderers read what they understand and ignore the rest.
#include <nlohmann/json.hpp>

#include "engine/assets/asset.h"

namespace engine {

class Material : public Asset {
 public:
  Material(std::string name, nlohmann::ordered_json properties);
  // "shader" of the properties, empty when absent.
  const std::string& Shader() const { return shader_; }
  const nlohmann::ordered_json& Properties() const { return properties_; }
  // Where the material draws among others (lower first); "renderQueue" of the properties,
  // 3000 when absent. Every renderer sharing the material sees a change.
  int RenderQueue() const { return renderQueue_; }
  void SetRenderQueue(int queue) { renderQueue_ = queue; }

 private:
  nlohmann::ordered_json properties_;
  std::string shader_;
  int renderQueue_ = 3000;
};

}  // namespace engine
