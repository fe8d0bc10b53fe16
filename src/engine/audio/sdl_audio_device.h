#pragma once
// The one SDL_mixer device of the process, opened and closed from any thread under one lock,
// which decodes on the worker hold too (they read the device's format).
#include <mutex>
#include <string>

namespace engine {

class SdlAudioDevice {
 public:
  static std::mutex& Mutex();
  // Under Mutex(): opens the device (44.1 kHz, 16 bits, stereo, 32 channels) unless open;
  // false with `error` set when there is none.
  static bool OpenLocked(std::string* error);
  static void CloseLocked();
  static bool IsOpenLocked();
  // Frees SDL's data of the calling thread (its error text): SDL frees it by itself only for
  // threads it started, so jobs on the engine's worker call this when done.
  static void ReleaseThreadData();
  static constexpr int kChannels = 32;
};

}  // namespace engine
