#pragma once
// The sound manager (registered as "SoundManager"): one looping music track on the audio
// source of its own scene object, one-shot effects at a position, a cache of clips by name
// that only grows, and the stored music and effect switches.
#include <string>
#include <unordered_map>
#include <vector>

#include "app/manager.h"
#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/weak_ref.h"
#include "engine/math/vec.h"
#include "lua/lua_function.h"

namespace vuz {

class SoundManager : public Manager {
 public:
  static constexpr const char* kBackSoundKey = "VuzOzez_BackSound";
  static constexpr const char* kSoundEffectKey = "VuzOzez_SoundEffect";
  static constexpr const char* kSoundBundle = "sound_asset";

  void Start() override;

  // Keeps the first clip under a key; none is not cached.
  void Add(const std::string& key, engine::AudioClip* value);
  engine::AudioClip* Get(const std::string& key) const;

  void PlaySound(const std::string& key);
  engine::AudioClip* LoadAudioClip(const std::string& path);
  void AsyLoadAudioClip(const std::vector<std::string>& soundName, lua::LuaFunction func);
  bool CanPlayBackSound() const;
  void PlayBacksound(const std::string& name, bool canPlay);
  void PauseBacksound();
  void UnPauseBacksound();
  bool CanPlaySoundEffect() const;
  void Play(engine::AudioClip* clip, engine::Vec3 position);

  engine::AudioSource* Audio() const { return audio.Get(); }

 private:
  // Whether the music player's clip is the track `name` names: the whole name, or its last
  // path part ("music/bg1" is the clip "bg1").
  static bool IsCurrentTrack(const std::string& clipName, const std::string& name);
  engine::AudioSource* AudioOrLog(const char* operation) const;

  engine::WeakRef<engine::AudioSource> audio;
  std::unordered_map<std::string, engine::WeakRef<engine::AudioClip>> sounds;
};

}  // namespace vuz
