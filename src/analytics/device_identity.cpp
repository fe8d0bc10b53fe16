/*
 * Makes and stores the device id and picks a local address from the platform's interface list.
 */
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
  bool wantV6 = family == ADDRESSFAM::IPv6;
  if (wantV6 && !engine::SystemInfo::SupportsIPv6()) return std::nullopt;
  std::string result;
  // Without a break, later matches overwrite earlier ones.
  for (const auto& nic : engine::SystemInfo::NetworkInterfaces())
    for (const auto& address : nic.unicastAddresses)
      if (engine::SystemInfo::IsIPv6Address(address) == wantV6) result = address;
  return result;
}

}  // namespace vuz
