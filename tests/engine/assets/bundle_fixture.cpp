/*
 * Makes the input for the asset tests: small PNG and WAV files built in memory, and bundles or
 * bare zips written under the fixture's temp folder. WriteSampleBundle goes through BundleWriter,
 * while WriteZip stores the entries exactly as given, so a test can write a faulty index or none.
 * Encoding and writing errors are reported as test failures, but the helpers still return.
 */
#include "engine/assets/bundle_fixture.h"

#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/assets/bundle_writer.h"
#include "engine/assets/png_image.h"
#include "engine/assets/zip_archive.h"

namespace fs = std::filesystem;

namespace assettest {

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::vector<uint8_t> PngBytes(int w, int h) {
  std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows run from the top without padding: in a 3 wide image, pixel (2, 1) starts at (1 * 3 +
      // 2) * 4 = 20.
      uint8_t* p = rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4;
      p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 7, p[3] = 255;
    }
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(engine::EncodePng(rgba, w, h, &out, &error)) << error;
  return out;
}

std::vector<uint8_t> WavBytes(double seconds) {
  const uint32_t rate = 8000, byteRate = rate * 2;
  // Two bytes a sample give 16000 bytes a second, so 0.5 s is 8000 bytes of data.
  const uint32_t data = static_cast<uint32_t>(seconds * byteRate);
  std::vector<uint8_t> b;
  auto tag = [&](const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
  };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
  // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, plus the data.
  tag("RIFF"), u32(36 + data), tag("WAVE");
  tag("fmt "), u32(16), u16(1), u16(1), u32(rate), u32(byteRate), u16(2), u16(16);
  tag("data"), u32(data);
  // The added bytes are zero, so the clip is silent.
  b.resize(b.size() + data);
  return b;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteAll(const fs::path& path, const std::vector<uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Relies on tmp being declared before dir, since members are built in that order.
BundleTest::BundleTest() : dir(tmp.path()) {}

BundleTest::~BundleTest() = default;

fs::path BundleTest::WriteSampleBundle(const std::string& name) {
  engine::BundleWriter w;
  w.Add("Bullet.json", engine::AssetClass::Template,
        Bytes(R"({"name": "Bullet", "children": [{"name": "Trail"}]})"));
  w.Add("Red.mat", engine::AssetClass::Material,
        Bytes(R"({"shader": "Sprites/Default", "color": [1, 0, 0, 1]})"));
  w.Add("Icon.png", engine::AssetClass::Texture, PngBytes(3, 2));
  w.Add("Shot.wav", engine::AssetClass::AudioClip, WavBytes(0.5));
  w.Add("Game.lua.bytes", engine::AssetClass::TextAsset, Bytes("Game = {}\n"));
  fs::path path = dir / name;
  fs::create_directories(path.parent_path());
  std::string error;
  EXPECT_TRUE(w.Write(path.string(), &error)) << error;
  return path;
}

fs::path BundleTest::WriteZip(const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& entries) {
  engine::ZipWriter zip;
  for (const auto& [entry, text] : entries) zip.Add(entry, Bytes(text));
  fs::path path = dir / name;
  std::string error;
  EXPECT_TRUE(zip.Write(path.string(), &error)) << error;
  return path;
}

}  // namespace assettest
