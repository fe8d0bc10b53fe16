#pragma once
// Frames read back from an SDL_Renderer and written as PNG files.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Renderer;

namespace engine {

// The renderer's current output as RGBA8 rows, top to bottom.
std::vector<uint8_t> SdlReadPixels(SDL_Renderer* renderer, int* width, int* height);
// RGBA8 rows to a PNG file; false with `error` set when it cannot be written.
bool SdlWritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                 std::string* error);

}  // namespace engine
