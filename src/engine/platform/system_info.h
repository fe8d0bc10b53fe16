#pragma once
// Device information: name and model, network interfaces and their unicast addresses,
// random GUIDs from the operating system, the local time zone.
#include <array>
#include <cstdint>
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
  static std::string DeviceName();   // the host name
  static std::string DeviceModel();  // the machine's product name, else "Linux PC"
  // In the order the system lists them; each interface once, its addresses in order.
  static std::vector<NetworkInterfaceInfo> NetworkInterfaces();
  static bool SupportsIPv6();
  static bool IsIPv6Address(const std::string& text);

  // 16 random bytes with the version-4 and variant bits set; NewGuid is their hexadecimal text.
  static std::array<std::uint8_t, 16> NewGuidBytes();
  // 32 lowercase hexadecimal digits from the operating system's random source, in the
  // "N" form of a version-4 GUID.
  static std::string NewGuid();

  // Offset of local time from universal time, in seconds, now.
  static long LocalUtcOffsetSeconds();
  // The same at a given moment (seconds since 1970-01-01 UTC): zones change their offsets.
  static long UtcOffsetSecondsAt(std::int64_t unixSeconds);
  static std::string TimeZoneName();
};

}  // namespace engine
