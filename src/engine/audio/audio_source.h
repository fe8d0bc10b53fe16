#pragma once
// Plays audio clips on its scene object: one voice at a time, looping or not, paused and
// resumed from where it was. PlayClipAtPoint makes a temporary player that removes itself
// when its clip has ended; at most kMaxOneShotsPerClip of one clip sound at once, so that
// a burst of the same effect does not add up past full scale.
#include "engine/assets/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec.h"

namespace engine {

class AudioSource : public Component {
 public:
  float volume = 1;
  // Speed and frequency together: 1 as recorded, 0.5 an octave down (twice as long), 2 an
  // octave up; values are clamped to 0.5..2 when a play starts.
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;

  AudioClip* Clip() const { return clip_.Get(); }
  // Stops what plays; the new clip (or none) starts with the next Play.
  void SetClip(AudioClip* clip);
  // From the start; with no clip nothing sounds.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Playing and not paused; a clip that is not looping stops at its end.
  bool IsPlaying() const { return state_ == State::Playing; }
  bool IsPaused() const { return state_ == State::Paused; }

  static constexpr int kMaxOneShotsPerClip = 4;
  // Plays `clip` once at `position` on a temporary object that removes itself at the clip's
  // end. False when nothing was started (no clip, or the clip's copies are at the cap).
  static bool PlayClipAtPoint(AudioClip* clip, Vec3 position, float volume = 1, float pitch = 1);
  // Plays `clip` once beside what this source plays, at its position, with its pitch and
  // volume times volumeScale.
  void PlayOneShot(AudioClip* clip, float volumeScale = 1);

  void Update() override;
  void OnDestroy() override;

 private:
  enum class State { Stopped, Playing, Paused };
  float Pitch() const;
  WeakRef<AudioClip> clip_;
  State state_ = State::Stopped;
  int voice_ = -1;
  double played_ = 0;
  bool oneShot_ = false;
  const AudioClip* countedClip_ = nullptr;  // the one-shot count this player holds a place in
};

}  // namespace engine
