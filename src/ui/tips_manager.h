#pragma once
// The tips manager (registered as "TipsManager"); shows toast tips.
#include "app/manager.h"

namespace vuz {

class TipsManager : public Manager {};

}  // namespace vuz
