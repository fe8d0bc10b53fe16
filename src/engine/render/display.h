#pragma once
// Where frames go: a window on the desktop or an offscreen surface (headless screenshots).
// Both draw through the same Painter. The implementations are the SDL files in render/draw/,
// reached only through the two factories below.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/key_code.h"
#include "engine/render/painter.h"

namespace engine {

// Input from the window, pointer positions already in game units (origin bottom left). The
// mouse moves while up too (hover); only the left button presses. Keys the game has no code
// for are not reported; held keys repeat no presses.
struct DisplayEvent {
  enum class Kind { Quit, PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusLost };
  Kind kind = Kind::Quit;
  Vec2 position;
  KeyCode key = KeyCode::None;
};

struct WindowOptions {
  std::string title = "VuzOzez";
  int gameWidth = 1080, gameHeight = 1920;
  float scale = 0;  // window size relative to the game's screen; 0: fit the desktop (at most 0.5)
  bool vsync = true;
  bool hidden = false;  // tests: a real window that is never shown
};

class Display {
 public:
  virtual ~Display() = default;
  virtual Painter& GetPainter() = 0;
  // Window events since the last call; none offscreen.
  virtual std::vector<DisplayEvent> PollEvents() = 0;
  // Shows the frame (a window) or finishes it (offscreen).
  virtual void Present() = 0;
  // The frame drawn so far as a PNG; false with `error` set when it cannot be written. In a
  // window, call it after drawing and before Present.
  virtual bool SavePng(const std::string& path, std::string* error) = 0;
  // The frame drawn so far as RGBA8 rows, top to bottom (same timing as SavePng).
  virtual std::vector<uint8_t> ReadPixels(int* width, int* height) = 0;
};

// A window of the game's screen times `scale`, letterboxed when resized; nullptr with `error`
// set when no window can be opened.
std::unique_ptr<Display> OpenWindowDisplay(const WindowOptions& options, std::string* error);
// A software surface of width x height pixels.
std::unique_ptr<Display> OpenOffscreenDisplay(int width, int height, std::string* error);

}  // namespace engine
