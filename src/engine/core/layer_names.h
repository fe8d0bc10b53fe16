#pragma once
// The scene's named layers: "Default" is 0; unknown names are -1.
#include <string>
#include <string_view>

namespace engine {

class LayerNames {
 public:
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);  // "" for an unnamed layer
};

}  // namespace engine
