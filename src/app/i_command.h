#pragma once
// A command: made afresh for every message of its name, then executed once.
#include "app/i_message.h"

namespace vuz {

class ICommand {
 public:
  virtual ~ICommand() = default;
  virtual void Execute(IMessage& message) = 0;
};

}  // namespace vuz
