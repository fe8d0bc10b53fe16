#pragma once
// The SDL_mixer output: opens the audio device on the first clip played (SDL's dummy driver
// when `dummyDriver`), decodes each clip once and plays it on a free channel. It lives in the
// media library, loaded by this call; nullptr when that library cannot be loaded (logged).
#include <memory>

#include "engine/audio/audio_output.h"

namespace engine {

std::unique_ptr<AudioOutput> MakeSdlMixerOutput(bool dummyDriver);

}  // namespace engine
