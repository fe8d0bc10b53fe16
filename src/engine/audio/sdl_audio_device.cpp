/*
 * Keeps one flag for whether the device is open, which makes repeated opens and closes harmless.
 * The functions ending in Locked do not take the mutex themselves: the caller must hold it.
 */
#include "engine/audio/sdl_audio_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

namespace engine {
namespace {
bool g_open = false;  // under SdlAudioDevice::Mutex()
}  // namespace

std::mutex& SdlAudioDevice::Mutex() {
  static std::mutex m;
  return m;
}

bool SdlAudioDevice::OpenLocked(std::string* error) {
  if (g_open) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    *error = SDL_GetError();
    // Undoes the SDL_InitSubSystem above, so a failed open leaves no audio subsystem reference
    // behind.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  g_open = true;
  return true;
}

void SdlAudioDevice::CloseLocked() {
  if (!g_open) return;
  // Channel -1 means all channels.
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

bool SdlAudioDevice::IsOpenLocked() {
  return g_open;
}

void SdlAudioDevice::ReleaseThreadData() {
  SDL_TLSCleanup();
}

}  // namespace engine
