#pragma once
// Frames read back from an SDL_Renderer (written as PNG files by engine/assets/png_image.h).
#include <cstdint>
#include <vector>

struct SDL_Renderer;

namespace engine {

// The renderer's current output as RGBA8 rows, top to bottom.
std::vector<uint8_t> SdlReadPixels(SDL_Renderer* renderer, int* width, int* height);

}  // namespace engine
