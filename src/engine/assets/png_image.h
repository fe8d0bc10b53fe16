#pragma once
// PNG files to and from RGBA8 pixels (rows top to bottom, no padding), through libpng alone:
// decoding a texture or writing a screenshot needs no window or image library.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Any PNG (palette, grey, 16-bit, with or without alpha) as RGBA8; false with `error` set when
// the bytes are not a readable PNG.
bool DecodePng(const uint8_t* bytes, size_t size, RgbaImage* image, std::string* error);
// The pixels as PNG bytes; false with `error` set when the size does not fit the pixels.
bool EncodePng(const std::vector<uint8_t>& rgba, int width, int height, std::vector<uint8_t>* png,
               std::string* error);
// The pixels as a PNG file; false with `error` set ("no frame has been drawn" for no pixels).
bool WritePngFile(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                  std::string* error);

}  // namespace engine
