// PNG files through libpng: every colour type a content tool may write comes back as RGBA8,
// and what cannot be read or written says why.
#include "engine/assets/png_image.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>

#include "engine/assets/texture_2d.h"
#include "support/files.h"
#include "support/temp_dir.h"

using namespace engine;

namespace {

// A file written by libpng itself in `format`, from `pixels` (one byte per channel, or colour
// indices with a `colormap` of RGB entries).
std::vector<uint8_t> PngOfFormat(png_uint_32 format, int width, int height,
                                 const std::vector<uint8_t>& pixels,
                                 const std::vector<uint8_t>& colormap = {}) {
  png_image image;
  // libpng's simplified interface wants a zeroed structure with the version set before the first
  // call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = format;
  // Three bytes an entry: the six-byte palette below has 2 entries. Without a colormap this is 0
  // and map is null.
  image.colormap_entries = png_uint_32(colormap.size() / 3);
  png_alloc_size_t size = 0;
  const void* map = colormap.empty() ? nullptr : colormap.data();
  // The first call has no buffer and only reports the size needed; the second writes into a buffer
  // of that size. The 0 for the row stride means rows packed without gaps.
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, map));
  // The second call sets size to the bytes really written, so whatever is left over is cut off.
  out.resize(size);
  return out;
}

TEST(PngImageTest, EveryColourTypeDecodesToRgba) {
  struct Case {
    const char* name;
    std::vector<uint8_t> png;
    std::vector<uint8_t> rgba;
  };
  // Alpha must stay separate from colour. The blue pixel with alpha 0 and the last one, 9, 8, 7
  // with alpha 6, would both lose their colour if it were multiplied by alpha on the way.
  const std::vector<uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 8, 7, 6};
  std::vector<uint8_t> encoded;
  std::string error;
  ASSERT_TRUE(EncodePng(rgba, 2, 2, &encoded, &error)) << error;
  // Sources without alpha come back with 255, and grey is repeated in all three channels. In the
  // palette case the indices 1, 0, 1 pick (200, 150, 100), (1, 2, 3), (200, 150, 100).
  const Case cases[] = {
      {"RGBA, our own encoder", encoded, rgba},
      {"RGB without alpha",
       PngOfFormat(PNG_FORMAT_RGB, 2, 1, {10, 20, 30, 40, 50, 60}),
       {10, 20, 30, 255, 40, 50, 60, 255}},
      {"grey",
       PngOfFormat(PNG_FORMAT_GRAY, 3, 1, {0, 100, 255}),
       {0, 0, 0, 255, 100, 100, 100, 255, 255, 255, 255, 255}},
      {"palette",
       PngOfFormat(PNG_FORMAT_RGB_COLORMAP, 3, 1, {1, 0, 1}, {1, 2, 3, 200, 150, 100}),
       {200, 150, 100, 255, 1, 2, 3, 255, 200, 150, 100, 255}},
  };
  for (const Case& c : cases) {
    RgbaImage image;
    ASSERT_TRUE(DecodePng(c.png.data(), c.png.size(), &image, &error)) << c.name << ": " << error;
    EXPECT_EQ(image.rgba, c.rgba) << c.name;
    EXPECT_EQ(size_t(image.width) * size_t(image.height) * 4, c.rgba.size()) << c.name;
  }
}

TEST(PngImageTest, UnreadableImagesAreRefusedWithTheReason) {
  std::vector<uint8_t> good;
  std::string error;
  ASSERT_TRUE(EncodePng(std::vector<uint8_t>(16 * 16 * 4, 90), 16, 16, &good, &error));
  // The header claims 100000 x 100000 pixels (its checksum mended): refused before 40 GB are
  // asked for.
  std::vector<uint8_t> huge = good;
  // 100000 is 0x000186A0, high byte first as PNG stores it. Width is at byte 16 and height at byte
  // 20, after the 8-byte signature and the chunk's length and type.
  const uint8_t side[4] = {0x00, 0x01, 0x86, 0xA0};
  std::memcpy(&huge[16], side, 4);
  std::memcpy(&huge[20], side, 4);
  // The checksum covers the chunk's type and its 13 data bytes, 17 from byte 12, and is stored at
  // byte 29. Left as it was, it would have the image refused for the checksum and not for its
  // size.
  uLong crc = crc32(0, &huge[12], 17);
  for (int i = 0; i < 4; ++i) huge[29 + i] = uint8_t(crc >> (24 - 8 * i));
  std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() / 2));
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  const Case cases[] = {
      {"larger than allowed", huge, "damaged PNG image: an image of 100000x100000 pixels"},
      {"cut in half", cut, "damaged PNG image: "},
      {"no PNG at all", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0}, "not a PNG image"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_EQ(Texture2D::Decode("T", c.bytes, &error), nullptr) << c.name;
    // Compares only the start of the message, so the detail after "damaged PNG image: " in the cut
    // case is left open.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.name << ": " << error;
  }
}

TEST(PngImageTest, WritingAFileSaysWhyItCannot) {
  testsupport::TempDir dir;
  std::string error;
  const std::vector<uint8_t> rgba = {1, 2, 3, 4};
  EXPECT_FALSE(WritePngFile(dir / "none.png", {}, 0, 0, &error));
  EXPECT_EQ(error, "no frame has been drawn");
  // The folder is not made on demand: writing into a missing one fails, and the message names the
  // full path before the reason.
  EXPECT_FALSE(WritePngFile(dir / "missing/folder.png", rgba, 1, 1, &error));
  EXPECT_EQ(error.rfind("cannot write " + (dir / "missing/folder.png") + ": ", 0), 0u) << error;

  ASSERT_TRUE(WritePngFile(dir / "one.png", rgba, 1, 1, &error)) << error;
  std::string bytes = testsupport::ReadFile(dir / "one.png");
  RgbaImage back;
  ASSERT_TRUE(
      DecodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &back, &error));
  EXPECT_EQ(back.rgba, rgba);
}

}  // namespace
