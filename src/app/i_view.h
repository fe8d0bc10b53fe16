#pragma once
// A receiver of the facade messages that have no command. A view that goes away leaves the
// controller's view map, so a message can never reach a dead view.
#include "app/i_message.h"

namespace vuz {

class IView {
 public:
  virtual ~IView();
  virtual void OnMessage(IMessage& message) = 0;
};

}  // namespace vuz
