/*
 * Reads the host's name, model, network interfaces and time zone from Linux and the C library at
 * the time of the call, keeping no copy of its own. Failures turn into plain fallback values, such
 * as "localhost", an empty list or an offset of 0, so callers have no error path. The GUID text is
 * built from the GUID bytes, and the current offset from the one for a given moment.
 */
#include "engine/platform/system_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <fstream>

#include "engine/math/random.h"

namespace engine {
namespace {

// For " ab \n" the first kept index is 1 and the last is 2, so two characters are copied; text of
// blanks alone gives "".
std::string Trimmed(std::string text) {
  const char* space = " \t\r\n";
  size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

// Empty for families other than IPv4 and IPv6, which lets the caller skip link-layer entries.
std::string AddressText(const sockaddr* address) {
  char text[INET6_ADDRSTRLEN] = {};
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    if (inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text)) return text;
  } else if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    if (inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text)) return text;
  }
  return "";
}

// Finds the record for a name or appends one. The reference holds only until the next append to
// `list`, which may move the elements.
NetworkInterfaceInfo& InterfaceNamed(std::vector<NetworkInterfaceInfo>& list,
                                     const std::string& name) {
  for (auto& info : list) {
    if (info.name == name) return info;
  }
  list.push_back(NetworkInterfaceInfo{name, false, false, {}});
  return list.back();
}

}  // namespace

std::string SystemInfo::DeviceName() {
  char name[HOST_NAME_MAX + 1] = {};
  // The last byte stays zero, so a name cut off at the limit is still terminated.
  if (gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return "localhost";
  return name;
}

std::string SystemInfo::DeviceModel() {
  std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
  std::string line;
  if (in && std::getline(in, line)) {
    line = Trimmed(line);
    if (!line.empty()) return line;
  }
  return "Linux PC";
}

std::vector<NetworkInterfaceInfo> SystemInfo::NetworkInterfaces() {
  std::vector<NetworkInterfaceInfo> list;
  ifaddrs* head = nullptr;
  if (getifaddrs(&head) != 0) return list;
  for (ifaddrs* entry = head; entry; entry = entry->ifa_next) {
    if (!entry->ifa_name) continue;
    // getifaddrs gives one entry per address, so an interface with an IPv4 and an IPv6 address
    // comes up twice and is merged by name.
    NetworkInterfaceInfo& info = InterfaceNamed(list, entry->ifa_name);
    info.up = info.up || (entry->ifa_flags & IFF_UP) != 0;
    info.loopback = info.loopback || (entry->ifa_flags & IFF_LOOPBACK) != 0;
    // An entry without an address still puts its interface and flags in the list.
    if (!entry->ifa_addr) continue;
    std::string text = AddressText(entry->ifa_addr);
    if (!text.empty()) info.unicastAddresses.push_back(text);
  }
  freeifaddrs(head);
  return list;
}

bool SystemInfo::SupportsIPv6() {
  // Creating the socket is the whole test: it shows that the kernel offers IPv6, not that a
  // network can be reached with it.
  int fd = socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// Tells the two address forms apart by the colon, which dotted IPv4 text never has; it expects an
// address and does not validate one.
bool SystemInfo::IsIPv6Address(const std::string& text) {
  return text.find(':') != std::string::npos;
}

std::array<std::uint8_t, 16> SystemInfo::NewGuidBytes() {
  std::array<std::uint8_t, 16> bytes{};
  // From the run's seed, so that a repeated run makes the same identifiers.
  Random::IdBytes(bytes.data(), bytes.size());
  // Only the high four bits are replaced: 0xAB becomes 0x4B.
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  return bytes;
}

std::string SystemInfo::NewGuid() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(32);
  for (std::uint8_t b : NewGuidBytes()) {
    // High half first, so 0x4B becomes "4b".
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0x0F]);
  }
  return text;
}

long SystemInfo::LocalUtcOffsetSeconds() {
  return UtcOffsetSecondsAt(std::time(nullptr));
}

long SystemInfo::UtcOffsetSecondsAt(std::int64_t unixSeconds) {
  // localtime_r need not read the TZ setting itself, so tzset does it first.
  tzset();
  std::time_t at = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&at, &local)) return 0;
  // Positive east of Greenwich: one hour ahead of UTC gives 3600.
  return local.tm_gmtoff;
}

std::string SystemInfo::TimeZoneName() {
  tzset();
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) && local.tm_zone && *local.tm_zone) return local.tm_zone;
  // After a failed conversion `local` is still zeroed, so the standard-time name is taken.
  const char* name = tzname[local.tm_isdst > 0 ? 1 : 0];
  return name && *name ? name : "UTC";
}

}  // namespace engine
