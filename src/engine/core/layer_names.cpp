#include "engine/core/layer_names.h"

#include <array>
#include <utility>

namespace engine {
namespace {
// The engine's built-in layers, then the game's own from 8 on ("Bullet": bullets do not meet
// each other on the play field).
constexpr std::array<std::pair<int, std::string_view>, 6> kLayers{{{0, "Default"},
                                                                   {1, "TransparentFX"},
                                                                   {2, "Ignore Raycast"},
                                                                   {4, "Water"},
                                                                   {5, "UI"},
                                                                   {8, "Bullet"}}};
constexpr std::pair<int, int> kIgnored[] = {{8, 8}};
}  // namespace

std::span<const std::pair<int, int>> LayerNames::IgnoredCollisions() {
  return kIgnored;
}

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
