#pragma once
// The engine's voices: every play goes to the output (SDL_mixer by default, opened on the
// first play) and into a record of what played (clip, position, loop, state) that tests and
// headless runs read. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_output.h"
#include "engine/math/vec.h"

namespace engine {

enum class VoiceState { Playing, Paused, Stopped };

struct AudioPlayRecord {
  std::string clip;
  Vec3 position;
  bool loop = false;
  bool oneShot = false;
  VoiceState state = VoiceState::Playing;
};

class AudioMixer {
 public:
  // A voice id (an index into the record).
  static int Play(const AudioClip& clip, bool loop, float volume, Vec3 position, bool oneShot);
  static void Pause(int voice);
  static void Resume(int voice);
  static void Stop(int voice);

  static std::vector<AudioPlayRecord> Record();
  static void ClearRecord();
  // Replaces the output (nullptr: record only). The default is made on the first play.
  static void SetOutput(std::unique_ptr<AudioOutput> output);
};

}  // namespace engine
