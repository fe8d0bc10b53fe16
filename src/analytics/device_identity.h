#pragma once
// The device identity that analytics and the leaderboard send: a device id made once and kept
// in the stored settings, and the local address of a family. Scripts reach both as the
// GameTools statics GetUdid and GetIP.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/system_info.h"

namespace vuz {

enum class ADDRESSFAM { IPv4 = 0, IPv6 = 1 };

class DeviceIdentity {
 public:
  static constexpr const char* kUdidKey = "udid";
  // 32 lower-case hexadecimal digits, the same in every call and across runs.
  static std::string GetUdid();
  // The last address of the family over every interface (loopback and down ones included),
  // or empty text; none for IPv6 when the platform has no IPv6.
  static std::optional<std::string> GetIP(ADDRESSFAM family);
  // The walk GetIP makes over the system's interfaces, here over a given list.
  static std::string LastAddress(ADDRESSFAM family,
                                 const std::vector<engine::NetworkInterfaceInfo>& interfaces);
};

}  // namespace vuz
