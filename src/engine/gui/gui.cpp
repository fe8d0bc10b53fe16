/*
 * Passes labels to the current engine's GuiRecord and reads back its last finished pass.
 */
#include "engine/gui/gui.h"

#include "engine/loop/engine.h"

namespace engine {

void GUI::Label(Rect rect, std::string text, GUIStyle style) {
  Engine::Current().Gui().Add({rect, std::move(text), style});
}

const std::vector<GuiLabel>& GUI::LastFrame() {
  return Engine::Current().Gui().Last();
}

}  // namespace engine
