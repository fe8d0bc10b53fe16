#pragma once
// What a peer can make the socket client hold: the bytes waiting to be sent, the events handed
// to the scripts per frame, and (optionally) how long a connection may go without a byte.
// Defaults, or the package's settings.json.
#include <cstddef>

namespace vuz {

struct SocketLimits {
  size_t sendLimitBytes = 4 * 1024 * 1024;
  size_t drainPerFrame = 256;
  double readIdleSeconds = 0;  // 0: no limit

  // From the settings in force, or the defaults before any are installed.
  static SocketLimits Current();
};

}  // namespace vuz
