/*
 * Hands out voice ids and keeps two views of them: a map of voices that can still be controlled,
 * and a bounded queue of past plays. Play starts the clip on the output, if there is one, and
 * enters the new id in both. Pause, Resume and Stop look the id up in the map, do nothing when it
 * is not there or in the wrong state, then update the queue and tell the output. A voice whose
 * clip has run out stays in the map until someone calls Stop.
 */
#include "engine/audio/audio_mixer.h"

#include <deque>
#include <unordered_map>

#include "engine/audio/sdl_mixer_output.h"
#include "engine/loop/engine.h"

namespace engine {
namespace {

// A voice that has not stopped: what the output needs to pause, resume or stop it.
struct LiveVoice {
  int channel = -1;
  VoiceState state = VoiceState::Playing;
};

struct Mixer {
  std::unordered_map<int, LiveVoice> live;
  std::deque<AudioPlayRecord> record;  // the plays of ids firstRecorded .. nextId - 1
  int firstRecorded = 0;
  int nextId = 0;
  std::unique_ptr<AudioOutput> output;
  bool outputChosen = false;
};

Mixer& M() {
  static Mixer m;
  return m;
}

AudioOutput* Output() {
  if (!M().outputChosen) {
    // Set before the output is made, so that a null result counts as a choice too and is not tried
    // again on every play.
    M().outputChosen = true;
    bool headless = !Engine::HasCurrent() || Engine::Current().Options().headless;
    M().output = MakeSdlMixerOutput(headless);
  }
  return M().output.get();
}

LiveVoice* Find(int voice) {
  auto it = M().live.find(voice);
  return it == M().live.end() ? nullptr : &it->second;
}

void Note(int voice, VoiceState state) {
  Mixer& m = M();
  // The record is indexed by id minus firstRecorded. After 300 plays with a limit of 256,
  // firstRecorded is 44, so voice 50 is entry 6, while voice 10 has dropped out and is skipped.
  if (voice >= m.firstRecorded && voice < m.nextId)
    m.record[size_t(voice - m.firstRecorded)].state = state;
}

}  // namespace

int AudioMixer::Play(const AudioClip& clip, bool loop, float volume, Vec3 position, bool oneShot,
                     float pitch) {
  LiveVoice v;
  if (AudioOutput* out = Output()) v.channel = out->Start(clip, loop, volume, pitch);
  Mixer& m = M();
  const int id = m.nextId++;
  m.live.emplace(id, v);
  m.record.push_back(
      AudioPlayRecord{clip.Name(), position, loop, oneShot, VoiceState::Playing, volume, pitch});
  if (m.record.size() > kRecordLimit) {
    m.record.pop_front();
    ++m.firstRecorded;
  }
  return id;
}

void AudioMixer::Pause(int voice) {
  LiveVoice* v = Find(voice);
  if (!v || v->state != VoiceState::Playing) return;
  v->state = VoiceState::Paused;
  Note(voice, VoiceState::Paused);
  if (M().output) M().output->Pause(v->channel);
}

void AudioMixer::Resume(int voice) {
  LiveVoice* v = Find(voice);
  if (!v || v->state != VoiceState::Paused) return;
  v->state = VoiceState::Playing;
  Note(voice, VoiceState::Playing);
  if (M().output) M().output->Resume(v->channel);
}

void AudioMixer::Stop(int voice) {
  LiveVoice* v = Find(voice);
  if (!v) return;
  // Copied first, because the erase below destroys the LiveVoice that v points to.
  const int channel = v->channel;
  M().live.erase(voice);
  Note(voice, VoiceState::Stopped);
  if (M().output) M().output->Stop(channel);
}

int AudioMixer::Sounding() {
  return M().output ? M().output->Sounding() : 0;
}

std::vector<AudioPlayRecord> AudioMixer::Record() {
  return {M().record.begin(), M().record.end()};
}

void AudioMixer::ClearRecord() {
  Mixer& m = M();
  if (m.output)
    for (auto& [id, v] : m.live) m.output->Stop(v.channel);
  m.live.clear();
  m.record.clear();
  // Keeps the index rule true for the empty record: the next play gets id nextId and becomes entry
  // 0.
  m.firstRecorded = m.nextId;
}

void AudioMixer::SetOutput(std::unique_ptr<AudioOutput> output) {
  M().output = std::move(output);
  M().outputChosen = true;
}

void AudioMixer::UseDefaultOutput() {
  M().output.reset();
  M().outputChosen = false;
}

}  // namespace engine
