/*
 * Translates between layer numbers and names by scanning one small fixed table. Names must match
 * exactly, including case; number 3 has no entry, so LayerToName(3) returns "".
 */
#include "engine/core/layer_names.h"

#include <array>
#include <utility>

namespace engine {
namespace {
constexpr std::array<std::pair<int, std::string_view>, 5> kLayers{
    {{0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"}}};
}  // namespace

int LayerNames::NameToLayer(std::string_view name) {
  for (auto& [layer, n] : kLayers)
    if (n == name) return layer;
  return -1;
}

std::string LayerNames::LayerToName(int layer) {
  for (auto& [l, n] : kLayers)
    if (l == layer) return std::string(n);
  return {};
}

}  // namespace engine
