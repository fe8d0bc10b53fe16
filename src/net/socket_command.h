#pragma once
// Handles "DispatchMessage": hands a received socket message to the scripts.
#include "app/controller_command.h"

namespace vuz {

class SocketCommand : public ControllerCommand {};

}  // namespace vuz
