/*
 * Copies the renderer's current output into a tightly packed RGBA buffer; a failed read still
 * returns the full-sized buffer, zeroed, and still reports the dimensions.
 */
#include "engine/render/draw/sdl_png.h"

#include <SDL.h>

namespace engine {

std::vector<uint8_t> SdlReadPixels(SDL_Renderer* renderer, int* width, int* height) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  if (w > 0 && h > 0 &&
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0)
    rgba.assign(rgba.size(), 0);
  if (width) *width = w;
  if (height) *height = h;
  return rgba;
}

}  // namespace engine
