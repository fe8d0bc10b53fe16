#pragma once
// The scene's named layers: "Default" is 0; unknown names are -1.
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class LayerNames {
 public:
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);  // "" for an unnamed layer
  // The pairs of layers whose objects pass through each other in a new 2D world.
  static std::span<const std::pair<int, int>> IgnoredCollisions();
};

}  // namespace engine
