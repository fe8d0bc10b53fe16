#pragma once
// Run once by "StartUp": registers the socket command and attaches the managers, in their
// fixed order, to the "GameManager" scene object.
#include "app/controller_command.h"

namespace vuz {

class StartUpCommand : public ControllerCommand {
 public:
  void Execute(IMessage& message) override;
};

}  // namespace vuz
