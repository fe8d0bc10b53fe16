#pragma once
// The engine's voices: every play goes to the output (SDL_mixer by default, opened on the
// first play) and into a record of what played (clip, position, loop, state) that tests and
// headless runs read. The record keeps the last kRecordLimit plays only; voices that are still
// playing or paused are controlled whether or not they are still in it. Main thread only.
#include <cstddef>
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
  float volume = 1;
  float pitch = 1;
};

class AudioMixer {
 public:
  static constexpr size_t kRecordLimit = 256;

  // A voice id, never used again in the process.
  static int Play(const AudioClip& clip, bool loop, float volume, Vec3 position, bool oneShot,
                  float pitch = 1);
  static void Pause(int voice);
  static void Resume(int voice);
  static void Stop(int voice);
  // The voices the device sounds now (0 with no output): a voice whose clip still decodes,
  // a paused one and an ended one are silent.
  static int Sounding();

  // The last plays, oldest first.
  static std::vector<AudioPlayRecord> Record();
  // Stops every voice and empties the record.
  static void ClearRecord();
  // Replaces the output (nullptr: record only). The default is made on the first play.
  static void SetOutput(std::unique_ptr<AudioOutput> output);
  // Back to the default output, made again at the next play.
  static void UseDefaultOutput();
};

}  // namespace engine
