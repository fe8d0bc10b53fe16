#pragma once
// The screen a window shows when the game's scripts failed at start, instead of a loading
// screen that never ends: the message, the file and line, the traceback, and what the keys
// do (F5 reload, Escape quit), the way other Lua game runtimes show it.
#include <string>
#include <vector>

namespace engine {
class Painter;
struct ViewFit;
}  // namespace engine

namespace vuz {

class ErrorScreen {
 public:
  // `error` is the script's message, then its traceback ("FILE:LINE: text\nstack
  // traceback:\n\t…"); `canReload` says whether F5 can run the start again.
  void Show(const std::string& error, bool canReload);
  void Hide() { lines_.clear(); }
  bool Showing() const { return !lines_.empty(); }
  // The lines as drawn: title, place, message, traceback, keys.
  const std::vector<std::string>& Lines() const { return lines_; }
  void Draw(engine::Painter& p, const engine::ViewFit& fit) const;

 private:
  std::vector<std::string> lines_;
};

}  // namespace vuz
