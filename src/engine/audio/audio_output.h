#pragma once
// Where voices are heard: a sound device behind a small interface, so that the audio library
// is touched only when a clip plays. A play is the output's own number (-1: none); an output
// may start it later than asked (its clip still decoding), and holds what was asked meanwhile
// (paused, resumed, stopped) until then.
#include "engine/assets/audio_clip.h"

namespace engine {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // pitch scales the speed and the frequency (1 as recorded, 2 an octave up and twice as fast).
  virtual int Start(const AudioClip& clip, bool loop, float volume, float pitch) = 0;
  virtual void Pause(int play) = 0;
  virtual void Resume(int play) = 0;
  virtual void Stop(int play) = 0;
  // The plays the device sounds now: started, not paused, not ended.
  virtual int Sounding() const = 0;
};

}  // namespace engine
