#include "analytics/device_identity.h"

#include "engine/platform/stored_settings.h"
#include "engine/platform/system_info.h"

namespace vuz {

std::string DeviceIdentity::GetUdid() {
  std::string udid = engine::StoredSettings::GetString(kUdidKey);
  if (!udid.empty()) return udid;
  udid = engine::SystemInfo::NewGuid();
  // Stored before returning, so the next call leaves at the check above instead of making a new
  // id.
  engine::StoredSettings::SetString(kUdidKey, udid);
  return udid;
}

std::optional<std::string> DeviceIdentity::GetIP(ADDRESSFAM family) {
  if (family == ADDRESSFAM::IPv6 && !engine::SystemInfo::SupportsIPv6()) return std::nullopt;
  return LastAddress(family, engine::SystemInfo::NetworkInterfaces());
}

std::string DeviceIdentity::LastAddress(
    ADDRESSFAM family, const std::vector<engine::NetworkInterfaceInfo>& interfaces) {
  const bool wantV6 = family == ADDRESSFAM::IPv6;
  std::string result;
  for (const auto& nic : interfaces)
    for (const auto& address : nic.unicastAddresses)
      if (engine::SystemInfo::IsIPv6Address(address) == wantV6) result = address;
  return result;
}

}  // namespace vuz
