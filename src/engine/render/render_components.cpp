/*
 * Registers the camera and the two audio components with the component registry, pairing each
 * exposed field's name with its member; AudioListener is registered without fields.
 */
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component_registry.h"
#include "engine/render/camera.h"

namespace engine {

VUZ_REGISTER_COMPONENT(Camera, Component) {
  c.Field("orthographicSize", &Camera::orthographicSize)
      .Field("depth", &Camera::depth)
      .Field("backgroundColor", &Camera::backgroundColor);
}
VUZ_REGISTER_COMPONENT(AudioListener, Component) {}
VUZ_REGISTER_COMPONENT(AudioSource, Component) {
  c.Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute)
      .Field("pitch", &AudioSource::pitch);
}

}  // namespace engine
