// Script face of the sound manager (Add and Get stay host-only).
#include "audio/sound_manager.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

VUZ_LUA_BINDING(SoundManager) {
  using vuz::SoundManager;
  lua::Class<SoundManager>("SoundManager")
      .Doc(
          "The sound manager: one looping music track, one-shot effects at a position, a cache of "
          "clips by name that only grows, and the stored music and effect switches.")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("PlaySound", &SoundManager::PlaySound)
      .Params({"key"})
      .Doc(
          "Plays the cached clip `key` once at the camera in use (the effects switch is not "
          "read here); an unknown key plays nothing.")
      .Method("LoadAudioClip", &SoundManager::LoadAudioClip)
      .Params({"path"})
      .Doc("The clip at resource `path`, cached under its path; nil, logged, when absent.")
      .Method("AsyLoadAudioClip", &SoundManager::AsyLoadAudioClip)
      .Params({"soundName", "func"})
      .Doc(
          "Loads the named clips from the sound bundle into the cache, then calls `func()` once "
          "on a later frame.")
      .TypeOf("func", "fun()")
      .Method("CanPlayBackSound", &SoundManager::CanPlayBackSound)
      .Doc("Whether music is switched on (a stored setting).")
      .Method("PlayBacksound", &SoundManager::PlayBacksound)
      .Params({"name", "canPlay"})
      .Doc(
          "Starts the looping music track `name` when canPlay (stops the music when not); the "
          "same track already playing is left as it is.")
      .Method("PauseBacksound", &SoundManager::PauseBacksound)
      .Doc("Pauses the music.")
      .Method("UnPauseBacksound", &SoundManager::UnPauseBacksound)
      .Doc("Resumes the music.")
      .Method("CanPlaySoundEffect", &SoundManager::CanPlaySoundEffect)
      .Doc("Whether effects are switched on (a stored setting).")
      .Method("Play", &SoundManager::Play)
      .Params({"clip", "position"})
      .Doc("Plays `clip` once at world `position` when effects are on (nil plays nothing).");
}
