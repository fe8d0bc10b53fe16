/*
 * Converts between PNG data and tightly packed RGBA8 pixels through libpng's png_image interface.
 * Decoding reads the header, checks the size, and only then allocates and reads the pixels. Both
 * writers first check the buffer with Fits and describe it with RgbaHeader. Failures return false
 * and leave a message when `error` is given.
 */
#include "engine/assets/png_image.h"

#include <png.h>

#include <cstring>

#include "engine/assets/texture_2d.h"

namespace engine {
namespace {

// Beyond this an image is refused before its pixels are allocated (a few bytes of header can
// claim gigabytes).
constexpr png_uint_32 kMaxSide = Texture2D::kMaxSide;
constexpr size_t kMaxPixels = Texture2D::kMaxPixels;

// Four bytes a pixel, so 2x2 needs 16; extra bytes are accepted. The sign tests come first because
// a negative side would become huge as size_t.
bool Fits(const std::vector<uint8_t>& rgba, int width, int height) {
  return width > 0 && height > 0 && rgba.size() >= size_t(width) * size_t(height) * 4;
}

png_image RgbaHeader(int width, int height) {
  png_image image;
  // libpng expects the struct zeroed and its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGBA;
  return image;
}

}  // namespace

bool DecodePng(const uint8_t* bytes, size_t size, RgbaImage* out, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, size)) {
    if (error) *error = image.message;
    return false;
  }
  // Both limits matter: 8192x4096 is exactly 2^25 pixels and passes, while 16384x16384 keeps to
  // the side limit but has too many pixels.
  if (image.width > kMaxSide || image.height > kMaxSide ||
      size_t(image.width) * image.height > kMaxPixels) {
    if (error)
      *error = "an image of " + std::to_string(image.width) + "x" + std::to_string(image.height) +
               " pixels is larger than the engine takes";
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  // Decoded apart from `out`, which stays untouched when reading fails.
  RgbaImage decoded;
  decoded.width = int(image.width);
  decoded.height = int(image.height);
  decoded.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr)) {
    if (error) *error = image.message;
    png_image_free(&image);
    return false;
  }
  *out = std::move(decoded);
  return true;
}

bool EncodePng(const std::vector<uint8_t>& rgba, int width, int height, std::vector<uint8_t>* png,
               std::string* error) {
  if (!Fits(rgba, width, height)) {
    if (error) *error = "the pixels do not fill the image";
    return false;
  }
  png_image image = RgbaHeader(width, height);
  // Two passes: without a buffer libpng only reports the bytes needed, and the second call writes
  // them.
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    if (error) *error = image.message;
    return false;
  }
  png->resize(size);
  if (!png_image_write_to_memory(&image, png->data(), &size, 0, rgba.data(), 0, nullptr)) {
    if (error) *error = image.message;
    return false;
  }
  png->resize(size);
  return true;
}

bool WritePngFile(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
                  std::string* error) {
  if (!Fits(rgba, width, height)) {
    if (error) *error = "no frame has been drawn";
    return false;
  }
  png_image image = RgbaHeader(width, height);
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr)) {
    if (error) *error = "cannot write " + path + ": " + image.message;
    return false;
  }
  return true;
}

}  // namespace engine
