#pragma once
// The script runtime manager (registered as "LuaManager"); its runtime is attached later.
#include "app/manager.h"

namespace vuz {

class LuaManager : public Manager {};

}  // namespace vuz
