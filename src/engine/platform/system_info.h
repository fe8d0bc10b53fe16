#pragma once
// Device information: name and model, network interfaces and their unicast addresses,
// random GUIDs from the operating system, the local time zone.
#include <string>
#include <vector>

namespace engine {

struct NetworkInterfaceInfo {
  std::string name;
  bool up = false;
  bool loopback = false;
  std::vector<std::string> unicastAddresses;  // IPv4 and IPv6, as text
};

class SystemInfo {
 public:
  static std::string DeviceName();
  static std::string DeviceModel();
  static std::vector<NetworkInterfaceInfo> NetworkInterfaces();
  // 32 lowercase hexadecimal digits from the operating system's random source, in the
  // "N" form of a version-4 GUID.
  static std::string NewGuid();
  // Offset of local time from universal time, in seconds, now.
  static long LocalUtcOffsetSeconds();
  static std::string TimeZoneName();
};

}  // namespace engine
