// The headless display: SDL's software renderer on a surface in memory. Needs no video
// driver, so it works without a display and gives the same pixels on every machine.
#include <SDL.h>

#include "engine/assets/png_image.h"
#include "engine/media/sdl_media.h"
#include "engine/render/display.h"
#include "engine/render/draw/sdl_painter.h"
#include "engine/render/draw/sdl_png.h"

namespace engine {
namespace {

// Owns the surface and the renderer that draws into it; the painter only borrows the renderer.
class SdlOffscreenDisplay : public Display {
 public:
  SdlOffscreenDisplay(SDL_Surface* surface, SDL_Renderer* renderer)
      : surface_(surface), renderer_(renderer), painter_(std::make_unique<SdlPainter>(renderer)) {}
  ~SdlOffscreenDisplay() override {
    // The painter goes first because it destroys its cached textures, which needs a living
    // renderer; the surface goes last because the renderer draws into it.
    painter_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }

  Painter& GetPainter() override { return *painter_; }
  std::vector<DisplayEvent> PollEvents() override { return {}; }
  // With no window to show, finishing a frame means running the queued draw commands into the
  // surface.
  void Present() override { SDL_RenderFlush(renderer_); }
  bool SavePng(const std::string& path, std::string* error) override {
    int w = 0, h = 0;
    // Fills in w and h, which the PNG writer needs, so it has to run first.
    auto rgba = ReadPixels(&w, &h);
    return WritePngFile(path, rgba, w, h, error);
  }
  std::vector<uint8_t> ReadPixels(int* width, int* height) override {
    // Commands still queued would otherwise be absent from the pixels read.
    SDL_RenderFlush(renderer_);
    return SdlReadPixels(renderer_, width, height);
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlPainter> painter_;
};

}  // namespace

std::unique_ptr<Display> SdlOpenOffscreenDisplay(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0) {
    if (error) *error = "the surface size must be positive";
    return nullptr;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  // A failed surface skips this step, so the one check below covers both failures.
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  if (!renderer) {
    if (error) *error = std::string("cannot make a software surface: ") + SDL_GetError();
    // Reached with a surface when only the renderer failed; no display exists yet to free it.
    if (surface) SDL_FreeSurface(surface);
    return nullptr;
  }
  // From here on the display's destructor frees both.
  return std::make_unique<SdlOffscreenDisplay>(surface, renderer);
}

}  // namespace engine
