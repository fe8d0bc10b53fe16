#pragma once
// The sound manager (registered as "SoundManager"): music and sound effects.
#include "app/manager.h"

namespace vuz {

class SoundManager : public Manager {};

}  // namespace vuz
