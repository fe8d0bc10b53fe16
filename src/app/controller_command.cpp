#include "app/controller_command.h"

namespace vuz {

void ControllerCommand::Execute(IMessage& /*message*/) {}

}  // namespace vuz
