#pragma once
// The socket client manager; the start-up does not register it.
#include "app/manager.h"

namespace vuz {

class NetworkManager : public Manager {
 public:
  // Closes the connection; there is none until the socket client is built.
  void Unload() {}
};

}  // namespace vuz
