/*
 * Decodes two PNG files and passes the comparison when few enough pixels differ. In update mode
 * the actual file is copied over the stored one and nothing is decoded. Otherwise the actual image
 * goes into the output folder before the stored one is loaded, so the later failure messages can
 * point at it. Failures come back in the result's message; a difference image is written just for
 * a mismatch in pixels.
 */
#include "support/image_compare.h"

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/assets/png_image.h"
#include "engine/assets/texture_2d.h"
#include "support/files.h"

namespace testsupport {
namespace {

// ReadFile gives an empty string for a file it can't open, so one check covers both missing and
// empty files. On null, `error` names the path.
std::unique_ptr<engine::Texture2D> Load(const std::string& path, std::string* error) {
  std::string bytes = ReadFile(path);
  if (bytes.empty()) {
    *error = path + " is missing or empty";
    return nullptr;
  }
  auto t = engine::Texture2D::Decode(path, std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
  if (!t) *error = path + ": " + *error;
  return t;
}

}  // namespace

ImageComparison CompareWithStored(const std::string& actualPng, const std::string& storedPng,
                                  const std::string& name, int tolerance, double allowedShare) {
  namespace fs = std::filesystem;
  ImageComparison r;
  if (const char* u = std::getenv("VUZ_UPDATE_SCREENSHOTS"); u && std::string(u) == "1") {
    std::error_code ec;
    fs::create_directories(fs::path(storedPng).parent_path(), ec);
    fs::copy_file(actualPng, storedPng, fs::copy_options::overwrite_existing, ec);
    r.matches = !ec;
    r.message = ec ? ec.message() : "stored " + storedPng;
    return r;
  }
  std::string error;
  auto actual = Load(actualPng, &error);
  if (!actual) {
    r.message = error;
    return r;
  }
  fs::path outDir = fs::path(VUZ_BINARY_DIR) / "screenshot-output";
  std::error_code ec;
  fs::create_directories(outDir, ec);
  std::string keptActual = (outDir / (name + "-actual.png")).string();
  fs::copy_file(actualPng, keptActual, fs::copy_options::overwrite_existing, ec);

  auto stored = Load(storedPng, &error);
  if (!stored) {
    r.message = error + "; the actual image is " + keptActual;
    return r;
  }
  // The loop below reads both images at the same offset, so their sizes must agree first.
  if (stored->Width() != actual->Width() || stored->Height() != actual->Height()) {
    r.message = "size " + std::to_string(actual->Width()) + "x" + std::to_string(actual->Height()) +
                " against the stored " + std::to_string(stored->Width()) + "x" +
                std::to_string(stored->Height()) + "; the actual image is " + keptActual;
    return r;
  }
  const auto& a = actual->Pixels();
  const auto& s = stored->Pixels();
  std::vector<uint8_t> diff(a.size());
  size_t bad = 0;
  for (size_t i = 0; i < a.size(); i += 4) {
    int worst = 0;
    // The worst of the four channels decides, alpha included.
    for (int c = 0; c < 4; ++c) worst = std::max(worst, std::abs(int(a[i + c]) - int(s[i + c])));
    bool off = worst > tolerance;
    bad += off;
    // A quarter of the average brightness: white gives 765 / 12 = 63, dark enough for the red to
    // stand out.
    uint8_t grey = uint8_t((int(s[i]) + s[i + 1] + s[i + 2]) / 12);
    diff[i] = off ? 255 : grey;
    diff[i + 1] = off ? 0 : grey;
    diff[i + 2] = off ? 0 : grey;
    diff[i + 3] = 255;
  }
  size_t total = a.size() / 4;
  // At a share of 0.002, a 1080 x 1920 image has 2073600 pixels and may have 4147 bad ones; 4148
  // fail.
  r.matches = double(bad) <= allowedShare * double(total);
  if (!r.matches) {
    std::string diffPath = (outDir / (name + "-diff.png")).string();
    engine::WritePngFile(diffPath, diff, actual->Width(), actual->Height(), &error);
    r.message = std::to_string(bad) + " of " + std::to_string(total) +
                " pixels differ by more than " + std::to_string(tolerance) + "; actual " +
                keptActual + ", difference " + diffPath;
  }
  return r;
}

}  // namespace testsupport
