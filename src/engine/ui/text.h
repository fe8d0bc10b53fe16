#pragma once
// A text label of the UI.
#include <string>

#include "engine/core/component.h"
#include "engine/math/vec.h"

namespace engine {

class Text : public Component {
 public:
  const std::string& GetText() const { return text; }
  void SetText(std::string t) { text = std::move(t); }

  std::string text;
  int fontSize = 28;
  Color color{1, 1, 1, 1};
};

}  // namespace engine
