#include "audio/sound_manager.h"

#include "engine/core/component_registry.h"

namespace vuz {

VUZ_REGISTER_COMPONENT(SoundManager, Manager) {}

}  // namespace vuz
