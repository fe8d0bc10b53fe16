/*
 * Holds decoded pixels whose size has been checked. Decode tests the PNG signature, lets DecodePng
 * produce the pixels and passes them to the constructor, which enforces the limits for direct
 * callers too.
 */
#include "engine/assets/texture_2d.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/assets/png_image.h"

namespace engine {

Texture2D::Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : Asset(std::move(name), AssetClass::Texture),
      width_(width),
      height_(height),
      rgba_(std::move(rgba)) {
  // Negative sides are ruled out before the casts, which would turn them huge. The pixels are
  // measured on `rgba_` because `rgba` has been moved from; 100x50 needs 20000 bytes. A zero side
  // is accepted.
  if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide ||
      size_t(width) * size_t(height) > kMaxPixels ||
      rgba_.size() < size_t(width) * size_t(height) * 4)
    throw std::invalid_argument("a texture of " + std::to_string(width) + "x" +
                                std::to_string(height) + " is refused (at most " +
                                std::to_string(kMaxSide) + " a side)");
}

std::unique_ptr<Texture2D> Texture2D::Decode(std::string name, const std::vector<uint8_t>& bytes,
                                             std::string* error) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The length is tested first so that memcmp stays inside the buffer. This check tells other
  // formats apart from a damaged PNG.
  if (bytes.size() < sizeof kPng || std::memcmp(bytes.data(), kPng, sizeof kPng) != 0) {
    if (error) *error = "not a PNG image";
    return nullptr;
  }
  RgbaImage image;
  std::string why;
  if (!DecodePng(bytes.data(), bytes.size(), &image, &why)) {
    if (error) *error = "damaged PNG image: " + why;
    return nullptr;
  }
  return std::make_unique<Texture2D>(std::move(name), image.width, image.height,
                                     std::move(image.rgba));
}

}  // namespace engine
