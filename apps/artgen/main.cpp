// vuzozez-artgen CONTENT: draws the game's sprites into CONTENT/resources/Sprites/*.png and
// makes its sounds into CONTENT/resources/Sounds/*.wav and the bundle source
// CONTENT/bundles/sound_asset.zbund/, the same bytes on every run, so the build downloads no
// art. A file the content already has is the game's own art and is kept.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/assets/png_image.h"
#include "raster.h"
#include "sounds.h"
#include "sprites.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vuzozez-artgen CONTENT_DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  fs::path content = argv[1];
  fs::path out = content / "resources";
  fs::path bundle = content / "bundles" / "sound_asset.zbund";
  std::error_code ec;
  fs::create_directories(out / "Sprites", ec);
  if (!ec) fs::create_directories(out / "Sounds", ec);
  if (!ec) fs::create_directories(bundle, ec);
  if (ec) {
    std::fprintf(stderr, "vuzozez-artgen: cannot make %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  for (const artgen::SpriteArt& s : artgen::Sprites()) {
    std::string error, path = (out / "Sprites" / (s.name + ".png")).string();
    if (fs::exists(path, ec)) continue;
    artgen::Raster r(s.width, s.height);
    s.draw(r);
    if (!engine::WritePngFile(path, r.Bytes(), s.width, s.height, &error)) {
      std::fprintf(stderr, "vuzozez-artgen: %s\n", error.c_str());
      return 1;
    }
  }
  for (const artgen::SoundArt& s : artgen::Sounds()) {
    auto bytes = artgen::WaveFile(s.make());
    for (const fs::path& path : {out / "Sounds" / (s.name + ".wav"), bundle / (s.name + ".wav")}) {
      if (fs::exists(path, ec)) continue;
      std::ofstream f(path, std::ios::binary);
      f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
      if (!f) {
        std::fprintf(stderr, "vuzozez-artgen: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}
