#pragma once
// A coloured (optionally textured) rectangle of the UI.
#include <string>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace engine {

class Image : public Component {
 public:
  Color color{1, 1, 1, 1};
  std::string sprite;  // built-in resource path of the texture, empty for a plain rectangle
  bool raycastTarget = true;
};

}  // namespace engine
