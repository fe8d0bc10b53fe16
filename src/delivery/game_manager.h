#pragma once
// The boot manager (registered as "GameManager", attached last by the start-up).
#include "app/manager.h"

namespace vuz {

class GameManager : public Manager {};

}  // namespace vuz
