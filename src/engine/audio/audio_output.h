#pragma once
// Where voices are heard: a sound device behind a small interface, so that the audio library
// is touched only when a clip plays. Channels are the output's own numbers; -1 is no channel.
#include "engine/assets/audio_clip.h"

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // pitch scales the speed and the frequency (1 as recorded, 2 an octave up and twice as fast).
  virtual int Start(const AudioClip& clip, bool loop, float volume, float pitch) = 0;
  virtual void Pause(int channel) = 0;
  virtual void Resume(int channel) = 0;
  virtual void Stop(int channel) = 0;
};

}  // namespace engine
