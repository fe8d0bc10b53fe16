// The desktop display: an SDL window with a renderer (vsync where the driver has it), the
// game's screen letterboxed into whatever size the window has, the mouse as one finger.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/assets/png_image.h"
#include "engine/log/log.h"
#include "engine/media/sdl_media.h"
#include "engine/render/display.h"
#include "engine/render/draw/sdl_painter.h"
#include "engine/render/draw/sdl_png.h"
#include "engine/render/view_fit.h"

namespace engine {
namespace {

// Letters, digits and function keys are mapped by their offset within a run: SDLK_c is SDLK_a + 2,
// so it becomes KeyCode::A + 2. This needs the KeyCode enumerators of each run to stay consecutive
// and in the same order. Keys without a mapping give None, which PollEvents drops.
KeyCode KeyOf(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return KeyCode::Escape;
    case SDLK_BACKSPACE:
      return KeyCode::Backspace;
    case SDLK_TAB:
      return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Return;
    case SDLK_SPACE:
      return KeyCode::Space;
    case SDLK_DELETE:
      return KeyCode::Delete;
    case SDLK_UP:
      return KeyCode::UpArrow;
    case SDLK_DOWN:
      return KeyCode::DownArrow;
    case SDLK_RIGHT:
      return KeyCode::RightArrow;
    case SDLK_LEFT:
      return KeyCode::LeftArrow;
    default:
      return KeyCode::None;
  }
}

// Owns the window, the renderer and one reference to SDL's video subsystem, all handed over by
// SdlOpenWindowDisplay once every step has succeeded. A frame is drawn through GetPainter,
// optionally read back, then shown with Present.
class SdlWindowDisplay : public Display {
 public:
  SdlWindowDisplay(const WindowOptions& o, SDL_Window* window, SDL_Renderer* renderer)
      : options_(o),
        window_(window),
        renderer_(renderer),
        painter_(std::make_unique<SdlPainter>(renderer)) {}
  // Tears down in reverse order of creation: the painter was built on the renderer, and the
  // renderer on the window. The explicit reset is needed because members are destroyed only after
  // this body, when the renderer would already be gone.
  ~SdlWindowDisplay() override {
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  Painter& GetPainter() override { return *painter_; }

  // Drains SDL's queue without waiting and returns the events in arrival order, with pointer
  // positions already converted to game units.
  std::vector<DisplayEvent> PollEvents() override {
    std::vector<DisplayEvent> out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          out.push_back({DisplayEvent::Kind::Quit, {}, KeyCode::None});
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT) {
            pressed_ = true;
            out.push_back(
                {DisplayEvent::Kind::PointerDown, ToGame(e.button.x, e.button.y), KeyCode::None});
          }
          break;
        case SDL_MOUSEMOTION:
          out.push_back(
              {DisplayEvent::Kind::PointerMove, ToGame(e.motion.x, e.motion.y), KeyCode::None});
          break;
        case SDL_MOUSEBUTTONUP:
          // A release is reported only after a press seen here, so a PointerUp always has a
          // PointerDown before it. Moves are reported whether or not the button is held.
          if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
            pressed_ = false;
            out.push_back(
                {DisplayEvent::Kind::PointerUp, ToGame(e.button.x, e.button.y), KeyCode::None});
          }
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          // Auto-repeat is dropped, so holding a key gives one KeyDown.
          if (!e.key.repeat) {
            if (KeyCode k = KeyOf(e.key.keysym.sym); k != KeyCode::None)
              out.push_back(
                  {e.type == SDL_KEYDOWN ? DisplayEvent::Kind::KeyDown : DisplayEvent::Kind::KeyUp,
                   {},
                   k});
          }
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            out.push_back({DisplayEvent::Kind::FocusLost, {}, KeyCode::None});
          break;
        default:
          break;
      }
    }
    return out;
  }

  void Present() override { SDL_RenderPresent(renderer_); }

  // Reads the back buffer through ReadPixels, so it too belongs after drawing and before Present.
  bool SavePng(const std::string& path, std::string* error) override {
    int w = 0, h = 0;
    auto rgba = ReadPixels(&w, &h);
    return WritePngFile(path, rgba, w, h, error);
  }

  std::vector<uint8_t> ReadPixels(int* width, int* height) override {
    // Asked between drawing and presenting: after a present the back buffer is undefined.
    int w = 0, h = 0;
    auto rgba = SdlReadPixels(renderer_, &w, &h);
    if (width) *width = w;
    if (height) *height = h;
    return rgba;
  }

 private:
  // Converts window points to output pixels, then to game units by the same kind of fit the frame
  // is drawn with. The final clamp puts a pointer on the letterbox bars at the nearest edge of the
  // game's screen.
  Vec2 ToGame(int x, int y) const {
    // Mouse positions are in window points; the output may have more pixels (high DPI).
    int ww = 1, wh = 1, ow = 1, oh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    // With a window 800 points wide and an output of 1600 pixels, x = 400 becomes 400 * 1600 / 800
    // = 800. The max keeps a zero-sized window from dividing by zero.
    float px = x * float(ow) / std::max(ww, 1), py = y * float(oh) / std::max(wh, 1);
    Vec2 g = ViewFit::Fit(options_.gameWidth, options_.gameHeight, ow, oh).ToGame({px, py});
    return {std::clamp(g.x, 0.f, float(options_.gameWidth)),
            std::clamp(g.y, 0.f, float(options_.gameHeight))};
  }

  WindowOptions options_;
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlPainter> painter_;
  bool pressed_ = false;
};

}  // namespace

// Acquires the video subsystem, the window and the renderer in that order. A failure releases what
// was acquired before it, fills `error` if given and returns null; on success the returned display
// owns all three.
std::unique_ptr<Display> SdlOpenWindowDisplay(const WindowOptions& o, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  float scale = o.scale;
  if (scale <= 0) {
    // Half the game's screen, smaller when the desktop is not that tall.
    scale = 0.5f;
    SDL_Rect usable{};
    // For a 1080 x 1920 game on a usable area of 1920 x 1040, the limits are 0.5, 1.64 and 0.498,
    // so the height decides and the window becomes 538 x 957. If the bounds cannot be read, 0.5
    // stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
      scale = std::min({scale, usable.w * 0.92f / o.gameWidth, usable.h * 0.92f / o.gameHeight});
  }
  // A very small scale could round to zero, hence the minimum of one point per side.
  int w = std::max(1, int(std::lround(o.gameWidth * scale)));
  int h = std::max(1, int(std::lround(o.gameHeight * scale)));
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  SDL_Window* window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) {
    // The error text is taken before the cleanup, since later SDL calls may replace it.
    if (error) *error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, rflags);
  // Falls back to software rendering without asking for vsync, even when the options want it.
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    if (error) *error = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  // Vsync is logged from the flags the renderer reports, not from the request, because the driver
  // or the fallback may not provide it. The size is in window points, not output pixels.
  Log::Info(std::string("window ") + std::to_string(w) + "x" + std::to_string(h) + " on " +
            (info.name ? info.name : "?") +
            ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? " with vsync" : " without vsync"));
  return std::make_unique<SdlWindowDisplay>(o, window, renderer);
}

}  // namespace engine
