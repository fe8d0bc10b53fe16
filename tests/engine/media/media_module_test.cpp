// The media library is found beside the engine's library; one that cannot be loaded, or is
// not a media library, is refused with the reason instead of ending the process.
#include "engine/media/media_module.h"

#include <gtest/gtest.h>

#include <filesystem>

using engine::MediaModule;

namespace {

TEST(MediaModuleTest, LoadsBesideTheEngineAndRefusesWhatItCannotUse) {
  EXPECT_EQ(std::filesystem::path(MediaModule::DefaultPath()),
            std::filesystem::canonical(VUZ_BINARY_DIR "/src") / "libvuz_media.so");
  std::string error;
  EXPECT_NE(MediaModule::LoadFrom(MediaModule::DefaultPath(), &error), nullptr) << error;

  struct Case {
    std::string path;
    std::string error;
  };
  const std::string missing = VUZ_BINARY_DIR "/src/libvuz_no_such_media.so";
  const std::string notMedia = VUZ_BINARY_DIR "/src/libvuz_engine.so";
  const Case cases[] = {
      {missing, "cannot load the media library: " + missing},
      {notMedia, notMedia + " is not a media library of this build"},
  };
  for (const Case& c : cases) {
    error.clear();
    EXPECT_EQ(MediaModule::LoadFrom(c.path, &error), nullptr) << c.path;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

}  // namespace
