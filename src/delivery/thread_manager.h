#pragma once
// The background file worker (registered as "ThreadManager").
#include "app/manager.h"

namespace vuz {

class ThreadManager : public Manager {};

}  // namespace vuz
