#pragma once
// Base of every manager on the "GameManager" scene object; adds nothing to Base.
#include "app/base.h"

namespace vuz {

class Manager : public Base {};

}  // namespace vuz
