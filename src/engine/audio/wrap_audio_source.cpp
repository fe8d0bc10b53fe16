// Script faces of audio clips, audio sources and listeners.
#include <optional>

#include "engine/assets/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "lua/class_builder.h"
#include "lua/math_converters.h"

// Each Doc describes the entry named just before it in its chain, or the class itself when it
// follows Class directly, so an entry and its text must be moved together.
VUZ_LUA_BINDING(AudioSource) {
  using engine::AudioClip;
  using engine::AudioSource;
  // The Doc that ends this chain belongs to length.
  lua::Class<AudioClip>("AudioClip")
      .Base<engine::Object>()
      .ReadOnly("length", [](AudioClip& c) { return c.Length(); })
      .Doc("Length in seconds; negative when unknown.");
  // Opening AudioClip a second time gives the class its own text, since a Doc added to the chain
  // above would follow length.
  lua::Class<AudioClip>("AudioClip").Doc("A decoded sound (WAV or OGG).");
  // clip goes through SetClip because a change has to stop the voice. loop, volume, pitch and mute
  // are bound straight to the members, so writing one runs no code of the source and a sounding
  // clip keeps the values it started with.
  lua::Class<AudioSource>("AudioSource")
      .Doc("Plays clips on its object, one voice at a time.")
      .Base<engine::Component>()
      .Property("clip", &AudioSource::Clip, &AudioSource::SetClip)
      .Doc("The clip Play starts; setting stops what plays.")
      .Field("loop", &AudioSource::loop)
      .Doc("Whether Play repeats the clip until Stop.")
      .Field("volume", &AudioSource::volume)
      .Doc("Loudness from 0 to 1, taken when a play starts.")
      .Field("pitch", &AudioSource::pitch)
      .Doc(
          "Speed and frequency together: 1 as recorded, 0.5 an octave down and twice as long, 2 "
          "an octave up; clamped to 0.5..2 when a play starts.")
      .Field("mute", &AudioSource::mute)
      .Doc("Plays at volume 0 while true (taken when a play starts).")
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Doc("Whether the clip plays when the component wakes (a scene file field).")
      .ReadOnly("isPlaying", &AudioSource::IsPlaying)
      .Doc("Playing and not paused; a clip that does not loop stops at its end.")
      .Method("Play", &AudioSource::Play)
      .Doc(
          "Plays the clip from the start (stopping what played) with volume and pitch; with no "
          "clip nothing sounds.")
      .Method("Stop", &AudioSource::Stop)
      .Doc("Stops the clip.")
      .Method("Pause", &AudioSource::Pause)
      .Doc("Pauses the clip where it is.")
      .Method("UnPause", &AudioSource::UnPause)
      .Doc("Resumes a paused clip.")
      .Method("PlayOneShot",
              [](AudioSource& s, AudioClip* clip, std::optional<float> volumeScale) {
                // Only a missing scale becomes 1; an explicit 0 stays 0. With volume 0.8, a scale
                // of 0.5 plays at 0.4 and no scale at 0.8. The clip is passed on unchecked, so the
                // nil rule is up to AudioSource::PlayOneShot.
                s.PlayOneShot(clip, volumeScale.value_or(1));
              })
      .Params({"clip", "volumeScale"})
      .Doc(
          "Plays `clip` once at this source's position, beside what it plays (the clip property "
          "is left alone), with its pitch and volume times volumeScale (default 1). nil, or a "
          "muted source, plays nothing.")
      .Static("PlayClipAtPoint",
              [](AudioClip* clip, engine::Vec3 position, std::optional<float> volume,
                 std::optional<float> pitch) {
                // A static call has no source to take settings from, hence a default for each of
                // the two values. Neither is clamped here.
                AudioSource::PlayClipAtPoint(clip, position, volume.value_or(1), pitch.value_or(1));
              })
      .Params({"clip", "position", "volume", "pitch"})
      .Doc(
          "Plays `clip` once at world `position` on a temporary object that removes itself when "
          "the clip ends, with `volume` (0 to 1, default 1) and `pitch` (0.5 to 2, default 1). "
          "nil plays nothing.");
  lua::Class<engine::AudioListener>("AudioListener").Base<engine::Component>();
  // Reopened for the class text, as with AudioClip.
  lua::Class<engine::AudioListener>("AudioListener")
      .Doc("Marks the object that hears; the sample game's camera has one.");
}
