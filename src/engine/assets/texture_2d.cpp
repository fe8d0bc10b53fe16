/*
 * Decodes PNG bytes into tightly packed RGBA pixels, using SDL_image to read and SDL to convert.
 * Each failure ends the decoding with a null result and a message.
 */
#include "engine/assets/texture_2d.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

Texture2D::Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : Asset(std::move(name), AssetClass::Texture),
      width_(width),
      height_(height),
      rgba_(std::move(rgba)) {}

std::unique_ptr<Texture2D> Texture2D::Decode(std::string name, const std::vector<uint8_t>& bytes,
                                             std::string* error) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The size test comes first, so memcmp never reads past a short input.
  if (bytes.size() < sizeof kPng || std::memcmp(bytes.data(), kPng, sizeof kPng) != 0) {
    if (error) *error = "not a PNG image";
    return nullptr;
  }
  // The stream reads straight from bytes without copying; the 1 passed to the loader closes it,
  // even on failure.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!loaded) {
    if (error) *error = std::string("damaged PNG image: ") + IMG_GetError();
    return nullptr;
  }
  // RGBA32 means the bytes lie as R, G, B, A in memory on any byte order.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    if (error) *error = std::string("cannot convert image: ") + SDL_GetError();
    return nullptr;
  }
  const size_t row = static_cast<size_t>(rgba->w) * 4;
  std::vector<uint8_t> pixels(row * static_cast<size_t>(rgba->h));
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may exceed width * 4, while pixels has no padding.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(pixels.data() + row * static_cast<size_t>(y),
                static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
                row);
  SDL_UnlockSurface(rgba);
  auto texture = std::make_unique<Texture2D>(std::move(name), rgba->w, rgba->h, std::move(pixels));
  SDL_FreeSurface(rgba);
  return texture;
}

}  // namespace engine
