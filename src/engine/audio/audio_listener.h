#pragma once
// Where sound is heard from; one enabled listener at a time.
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {};

}  // namespace engine
