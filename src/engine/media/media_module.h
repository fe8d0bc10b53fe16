#pragma once
// Loads the media library beside the engine's own library the first time something draws,
// opens a window or plays a clip. A library that cannot be loaded is one error line; callers
// then go on without pictures or sound.
#include <string>

#include "engine/media/media_functions.h"

namespace engine {

class MediaModule {
 public:
  // The library's functions, or nullptr with `error` set (the same reason on every call).
  static const MediaFunctions* Get(std::string* error);
  // Loads a media library from `path`: nullptr with `error` set when it cannot be loaded or
  // is not one.
  static const MediaFunctions* LoadFrom(const std::string& path, std::string* error);
  // Where Get looks: the folder of the library (or program) holding the engine.
  static std::string DefaultPath();
};

}  // namespace engine
