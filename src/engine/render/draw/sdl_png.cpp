/*
 * Copies a renderer's output into memory and encodes such a buffer as a PNG through SDL_image.
 * Both functions use tightly packed rows of width * 4 bytes, so the result of the first can go
 * straight into the second.
 */
#include "engine/render/draw/sdl_png.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

std::vector<uint8_t> SdlReadPixels(SDL_Renderer* renderer, int* width, int* height) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  // A failed read still returns a full-size buffer, all zeros; an output without area skips the
  // read.
  if (w > 0 && h > 0 &&
      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) != 0)
    rgba.assign(rgba.size(), 0);
  if (width) *width = w;
  if (height) *height = h;
  return rgba;
}

bool SdlWritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                 std::string* error) {
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    if (error) *error = "no frame has been drawn";
    return false;
  }
  // The surface borrows the vector's pixels, so freeing it leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    if (error) *error = SDL_GetError();
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    if (error) *error = std::string("cannot write ") + path + ": " + IMG_GetError();
    return false;
  }
  return true;
}

}  // namespace engine
