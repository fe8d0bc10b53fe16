#pragma once
// The socket client manager; the start-up does not register it.
#include "app/manager.h"

namespace vuz {

class NetworkManager : public Manager {};

}  // namespace vuz
