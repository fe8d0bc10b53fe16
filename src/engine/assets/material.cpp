/*
 * Reads the shader name and render queue out of a material's JSON once, at construction; a missing
 * or wrongly typed value leaves the default.
 */
#include "engine/assets/material.h"

namespace engine {

Material::Material(std::string name, nlohmann::ordered_json properties)
    : Asset(std::move(name), AssetClass::Material), properties_(std::move(properties)) {
  auto it = properties_.find("shader");
  if (it != properties_.end() && it->is_string()) shader_ = it->get<std::string>();
  auto q = properties_.find("renderQueue");
  if (q != properties_.end() && q->is_number_integer()) renderQueue_ = q->get<int>();
}

}  // namespace engine
