#pragma once
// Bundles written into a fresh temp folder, and sample bytes of each asset kind.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace assettest {

std::vector<uint8_t> Bytes(const std::string& text);
// A w x h PNG whose pixel (x, y) is (x, y, 7, 255).
std::vector<uint8_t> PngBytes(int w, int h);
// PCM 16-bit mono at 8000 Hz lasting `seconds`.
std::vector<uint8_t> WavBytes(double seconds);
std::vector<uint8_t> ReadAll(const std::filesystem::path& path);
void WriteAll(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

class BundleTest : public testsupport::EngineTest {
 protected:
  BundleTest();
  ~BundleTest() override;

  // Writes a bundle with one asset of each kind: "Bullet.json" (template of "Bullet" with a
  // child "Trail"), "Red.mat", "Icon.png" (3x2), "Shot.wav" (0.5 s), "Game.lua.bytes".
  std::filesystem::path WriteSampleBundle(const std::string& name);
  // Writes a zip with the given entries as they are (no index added).
  std::filesystem::path WriteZip(const std::string& name,
                                 const std::vector<std::pair<std::string, std::string>>& entries);

  testsupport::TempDir tmp{"vuzbundle"};
  std::filesystem::path dir;
};

}  // namespace assettest
