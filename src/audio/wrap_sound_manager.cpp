// Script face of the sound manager (Add and Get stay host-only).
#include "audio/sound_manager.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

VUZ_LUA_BINDING(SoundManager) {
  using vuz::SoundManager;
  lua::Class<SoundManager>("SoundManager")
      .Module("Harnwick")
      .Base<vuz::Manager>()
      .Method("PlaySound", &SoundManager::PlaySound)
      .Params({"key"})
      .Method("LoadAudioClip", &SoundManager::LoadAudioClip)
      .Params({"path"})
      .Method("AsyLoadAudioClip", &SoundManager::AsyLoadAudioClip)
      .Params({"soundName", "func"})
      .Method("CanPlayBackSound", &SoundManager::CanPlayBackSound)
      .Method("PlayBacksound", &SoundManager::PlayBacksound)
      .Params({"name", "canPlay"})
      .Method("PauseBacksound", &SoundManager::PauseBacksound)
      .Method("UnPauseBacksound", &SoundManager::UnPauseBacksound)
      .Method("CanPlaySoundEffect", &SoundManager::CanPlaySoundEffect)
      .Method("Play", &SoundManager::Play)
      .Params({"clip", "position"});
}
