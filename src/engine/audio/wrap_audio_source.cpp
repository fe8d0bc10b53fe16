// Script faces of audio clips, audio sources and listeners.
#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

VUZ_LUA_BINDING(AudioSource) {
  using engine::AudioClip;
  using engine::AudioSource;
  lua::Class<AudioClip>("AudioClip").Base<engine::Object>().ReadOnly("length", [](AudioClip& c) {
    return c.Length();
  });
  lua::Class<AudioSource>("AudioSource")
      .Base<engine::Component>()
      .Property("clip", &AudioSource::Clip, &AudioSource::SetClip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .ReadOnly("isPlaying", &AudioSource::IsPlaying)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop)
      .Method("Pause", &AudioSource::Pause)
      .Method("UnPause", &AudioSource::UnPause)
      .Static("PlayClipAtPoint", &AudioSource::PlayClipAtPoint)
      .Params({"clip", "position"});
  lua::Class<engine::AudioListener>("AudioListener").Base<engine::Component>();
}
