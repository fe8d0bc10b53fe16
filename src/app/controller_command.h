#pragma once
// Base of the host's commands; executing it does nothing.
#include "app/i_command.h"

namespace vuz {

class ControllerCommand : public ICommand {
 public:
  void Execute(IMessage& message) override;
};

}  // namespace vuz
