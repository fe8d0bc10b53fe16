/*
 * Drives one mixer voice through the states stopped, playing and paused, and works out by itself
 * when a clip has ended by adding up frame time in Update. Play always goes through Stop first, so
 * a source does not hold two voices. One-shots are ordinary sources on a temporary object: Update
 * destroys that object at the clip's end, and OnDestroy then gives back the place held in the
 * per-clip count.
 */
#include "engine/audio/audio_source.h"

#include <unordered_map>
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_mixer.h"
#include "engine/core/destruction.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/loop/time.h"

namespace engine {

void AudioSource::SetClip(AudioClip* clip) {
  if (clip_.Get() == clip) return;
  Stop();
  clip_ = clip;
}

void AudioSource::Play() {
  Stop();
  AudioClip* clip = clip_.Get();
  if (!clip) return;
  // Volume, mute, position and pitch are read once here; changing the fields later does not alter
  // the voice already handed to the mixer.
  voice_ = AudioMixer::Play(*clip, loop, mute ? 0.0f : volume, GetTransform().Position(), oneShot_,
                            Pitch());
  state_ = State::Playing;
  played_ = 0;
}

void AudioSource::Stop() {
  if (state_ == State::Stopped) return;
  AudioMixer::Stop(voice_);
  state_ = State::Stopped;
  voice_ = -1;
}

void AudioSource::Pause() {
  if (state_ != State::Playing) return;
  AudioMixer::Pause(voice_);
  state_ = State::Paused;
}

void AudioSource::UnPause() {
  if (state_ != State::Paused) return;
  AudioMixer::Resume(voice_);
  state_ = State::Playing;
}

namespace {
// Sounding one-shot players by clip (main thread only).
std::unordered_map<const AudioClip*, int>& OneShots() {
  static std::unordered_map<const AudioClip*, int> counts;
  return counts;
}
}  // namespace

bool AudioSource::PlayClipAtPoint(AudioClip* clip, Vec3 position, float volume, float pitch) {
  // With four players of the clip counted, a fifth is refused. A place comes free when a player is
  // destroyed, not at the moment its sound ends.
  if (!clip || OneShots()[clip] >= kMaxOneShotsPerClip) return false;
  SceneObject* holder = SceneObject::Create("One shot audio");
  holder->GetTransform().SetPosition(position);
  auto* source = holder->AddComponent<AudioSource>();
  // These fields are set before Play, which passes them on to the mixer.
  source->oneShot_ = true;
  source->volume = volume;
  source->pitch = pitch;
  source->clip_ = clip;
  source->Play();
  // With no clip there is nothing to wait for.
  if (!source->IsPlaying()) {
    Destroy(holder);
    return false;
  }
  source->countedClip_ = clip;
  ++OneShots()[clip];
  return true;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
  if (mute) return;
  PlayClipAtPoint(clip, GetTransform().Position(), volume * volumeScale, pitch);
}

float AudioSource::Pitch() const {
  // A NaN pitch plays as recorded rather than reaching the resampler.
  return std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.5f, 2.0f);
}

void AudioSource::Update() {
  if (state_ != State::Playing) return;
  // Counts seconds of the clip, not of the clock: at pitch 2 a frame of 0.02 s adds 0.04, so a 3 s
  // clip ends after 1.5 s.
  played_ += Time::DeltaTime() * Pitch();
  AudioClip* clip = clip_.Get();
  bool ended = !clip || (!loop && clip->Length() >= 0 && played_ >= clip->Length()) ||
               (!loop && clip->Length() < 0);
  if (!ended) return;
  AudioMixer::Stop(voice_);
  state_ = State::Stopped;
  voice_ = -1;
  if (oneShot_) Destroy(&GetGameObject());
}

void AudioSource::OnDestroy() {
  Stop();
  if (countedClip_) {
    // The pointer serves only as a map key and is not dereferenced, so the clip itself may already
    // be gone.
    auto it = OneShots().find(countedClip_);
    if (it != OneShots().end() && --it->second <= 0) OneShots().erase(it);
    countedClip_ = nullptr;
  }
}

}  // namespace engine
