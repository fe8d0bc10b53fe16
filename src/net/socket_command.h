#pragma once
// Handles "DispatchMessage": hands a received socket message to "Network"."OnSocket" of the
// scripts. A script error is logged; the drain goes on with the next message.
#include "app/controller_command.h"

namespace vuz {

class SocketCommand : public ControllerCommand {
 public:
  void Execute(IMessage& message) override;
};

}  // namespace vuz
