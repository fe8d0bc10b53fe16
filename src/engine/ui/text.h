#pragma once
// A text label of the UI.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

class Text : public Graphic {
 public:
  const std::string& GetText() const { return text; }
  void SetText(std::string t) {
    text = std::move(t);
    SetVerticesDirty();
  }

  std::string text;
  int fontSize = 28;
};

}  // namespace engine
