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

 private:
  nlohmann::ordered_json properties_;
  std::string shader_;
};

}  // namespace engine
