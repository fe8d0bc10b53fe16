/*
 * Keeps a voice for every play and passes its changes on to an audio output. A voice's id is its
 * index in the list, so voices that stop stay there until the record is cleared. Pause, Resume and
 * Stop act only from a fitting state, so repeating one has no effect.
 */
#include "engine/audio/audio_mixer.h"

#include "engine/audio/sdl_mixer_output.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {

struct Voice {
  AudioPlayRecord record;
  int channel = -1;
};

struct Mixer {
  std::vector<Voice> voices;
  std::unique_ptr<AudioOutput> output;
  // Kept apart from output, because a null output is a valid choice and must not bring back the
  // default.
  bool outputChosen = false;
};

Mixer& M() {
  static Mixer m;
  return m;
}

AudioOutput* Output() {
  if (!M().outputChosen) {
    M().outputChosen = true;
    // With no engine running, the output is made as for a headless run.
    bool headless = !Engine::HasCurrent() || Engine::Current().Options().headless;
    M().output = MakeSdlMixerOutput(headless);
  }
  return M().output.get();
}

// An unknown id, such as -1, gives null, which callers treat as nothing to do. The pointer holds
// only until the list changes.
Voice* Find(int voice) {
  return voice >= 0 && size_t(voice) < M().voices.size() ? &M().voices[size_t(voice)] : nullptr;
}

}  // namespace

int AudioMixer::Play(const AudioClip& clip, bool loop, float volume, Vec3 position, bool oneShot) {
  Voice v;
  v.record = AudioPlayRecord{clip.Name(), position, loop, oneShot, VoiceState::Playing};
  // Without an output, or when it cannot start the clip, the channel is -1 and the play is still
  // recorded.
  if (AudioOutput* out = Output()) v.channel = out->Start(clip, loop, volume);
  M().voices.push_back(std::move(v));
  return int(M().voices.size() - 1);
}

void AudioMixer::Pause(int voice) {
  Voice* v = Find(voice);
  if (!v || v->record.state != VoiceState::Playing) return;
  v->record.state = VoiceState::Paused;
  if (M().output) M().output->Pause(v->channel);
}

void AudioMixer::Resume(int voice) {
  Voice* v = Find(voice);
  if (!v || v->record.state != VoiceState::Paused) return;
  v->record.state = VoiceState::Playing;
  if (M().output) M().output->Resume(v->channel);
}

void AudioMixer::Stop(int voice) {
  Voice* v = Find(voice);
  if (!v || v->record.state == VoiceState::Stopped) return;
  v->record.state = VoiceState::Stopped;
  if (M().output) M().output->Stop(v->channel);
}

std::vector<AudioPlayRecord> AudioMixer::Record() {
  std::vector<AudioPlayRecord> out;
  for (auto& v : M().voices) out.push_back(v.record);
  return out;
}

void AudioMixer::ClearRecord() {
  // Stopped first, since clearing drops the channel numbers needed to silence them. Ids given out
  // before are void afterwards.
  for (size_t i = 0; i < M().voices.size(); ++i) Stop(int(i));
  M().voices.clear();
}

void AudioMixer::SetOutput(std::unique_ptr<AudioOutput> output) {
  M().output = std::move(output);
  M().outputChosen = true;
}

}  // namespace engine
