#pragma once
// The immediate-mode debug GUI: components draw labels from their OnGUI callback. Every
// frame's labels are recorded so a headless run (and a test) can read what was drawn.
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace engine {

struct GUIStyle {
  int fontSize = 14;
  Color color{1, 1, 1, 1};
};

struct GuiLabel {
  Rect rect;
  std::string text;
  GUIStyle style;
};

class GUI {
 public:
  static void Label(Rect rect, std::string text, GUIStyle style = {});
  // Labels drawn in the last completed GUI pass.
  static const std::vector<GuiLabel>& LastFrame();
};

class GuiRecord {
 public:
  void BeginFrame() { current_.clear(); }
  void Add(GuiLabel l) { current_.push_back(std::move(l)); }
  void EndFrame() { last_.swap(current_); }
  const std::vector<GuiLabel>& Last() const { return last_; }

 private:
  std::vector<GuiLabel> current_, last_;
};

}  // namespace engine
