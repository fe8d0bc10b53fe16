#pragma once
// Plays audio clips on its scene object.
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;
  bool mute = false;
};

}  // namespace engine
