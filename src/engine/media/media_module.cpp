/*
 * Finds the media library, loads it with dlopen and forwards window, offscreen and mixer requests
 * to the function table it hands out. The load runs on the first request, and its outcome, a table
 * or an error text, is shared by the whole process from then on. The factory functions at the end
 * fetch that table first and return nullptr when there is none, so their callers have to check the
 * result.
 */
#include "engine/media/media_module.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <memory>

#include "engine/audio/audio_output.h"
#include "engine/log/log.h"
#include "engine/render/display.h"

#ifndef VUZ_MEDIA_LIBRARY
#define VUZ_MEDIA_LIBRARY "libvuz_media.so"
#endif

namespace engine {
namespace {

struct Loaded {
  const MediaFunctions* functions = nullptr;
  std::string error;
};

// The static's initializer runs once even if several threads arrive together, so a failed load is
// logged a single time and not tried again.
const Loaded& Once() {
  static const Loaded loaded = [] {
    Loaded l;
    std::string path = MediaModule::DefaultPath();
    l.functions = MediaModule::LoadFrom(path, &l.error);
    if (!l.functions) Log::Error("no window, text or sound in this run: " + l.error);
    return l;
  }();
  return loaded;
}

}  // namespace

std::string MediaModule::DefaultPath() {
  // The file holding this code: a library's link map has its full path; the program's is
  // empty (dladdr would give argv[0], which is a bare name when started through PATH).
  Dl_info info{};
  link_map* map = nullptr;
  std::string self = "/proc/self/exe";
  if (dladdr1(reinterpret_cast<void*>(&MediaModule::DefaultPath), &info,
              reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0 &&
      map && map->l_name && map->l_name[0] != '\0')
    self = map->l_name;
  std::error_code ec;
  auto file = std::filesystem::canonical(self, ec);
  // Without a folder to look in, the default name has no slash, and dlopen then goes through its
  // usual search path.
  if (ec) return VUZ_MEDIA_LIBRARY;
  return (file.parent_path() / VUZ_MEDIA_LIBRARY).string();
}

const MediaFunctions* MediaModule::LoadFrom(const std::string& path, std::string* error) {
  // Kept loaded for the life of the process: SDL registers exit handlers and threads.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    if (error) *error = std::string("cannot load the media library: ") + dlerror();
    return nullptr;
  }
  auto entry = reinterpret_cast<decltype(&vuz_media_functions)>(dlsym(handle, VUZ_MEDIA_ENTRY));
  // The size works as a build check: the entry returns nullptr unless its own MediaFunctions is
  // just as large, so a table with more or fewer entries is refused before it is used.
  const MediaFunctions* functions = entry ? entry(sizeof(MediaFunctions)) : nullptr;
  if (!functions) {
    if (error) *error = path + " is not a media library of this build";
    dlclose(handle);
    return nullptr;
  }
  return functions;
}

const MediaFunctions* MediaModule::Get(std::string* error) {
  const Loaded& l = Once();
  if (!l.functions && error) *error = l.error;
  return l.functions;
}

std::unique_ptr<Display> OpenWindowDisplay(const WindowOptions& options, std::string* error) {
  std::string why;
  const MediaFunctions* media = MediaModule::Get(&why);
  if (!media) {
    if (error) *error = "cannot open a window: " + why;
    return nullptr;
  }
  return media->openWindow(options, error);
}

std::unique_ptr<Display> OpenOffscreenDisplay(int width, int height, std::string* error) {
  std::string why;
  const MediaFunctions* media = MediaModule::Get(&why);
  if (!media) {
    if (error) *error = "cannot draw offscreen: " + why;
    return nullptr;
  }
  return media->openOffscreen(width, height, error);
}

std::unique_ptr<AudioOutput> MakeSdlMixerOutput(bool dummyDriver) {
  // There is no error parameter here because Once has already logged the reason.
  const MediaFunctions* media = MediaModule::Get(nullptr);
  if (!media) return nullptr;
  return media->makeMixerOutput(dummyDriver);
}

}  // namespace engine
