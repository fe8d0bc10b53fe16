// The local address walk: the last address of the family over every interface in order.
#include "analytics/device_identity.h"

#include <gtest/gtest.h>

namespace vuz {
namespace {

using engine::NetworkInterfaceInfo;
using Interfaces = std::vector<NetworkInterfaceInfo>;

NetworkInterfaceInfo Nic(const std::string& name, std::vector<std::string> addresses) {
  NetworkInterfaceInfo nic;
  nic.name = name;
  nic.unicastAddresses = std::move(addresses);
  return nic;
}

TEST(DeviceIdentityTest, TheLastAddressOfTheFamilyOverEveryInterface) {
  const Interfaces several = {Nic("lo", {"127.0.0.1", "::1"}),
                              Nic("eth0", {"10.0.0.5", "fe80::1", "10.0.0.6"}),
                              Nic("docker0", {"172.17.0.1", "fe80::2"}), Nic("wlan0", {})};
  struct Case {
    const char* what;
    Interfaces interfaces;
    std::string v4, v6;
  };
  const Case cases[] = {
      {"no interfaces", {}, "", ""},
      {"interfaces without addresses", {Nic("lo", {}), Nic("eth0", {})}, "", ""},
      {"IPv6 only", {Nic("eth0", {"fe80::1", "2001:db8::7"})}, "", "2001:db8::7"},
      {"one IPv4 address", {Nic("eth0", {"192.168.1.20"})}, "192.168.1.20", ""},
      // Not the first match: the walk goes on to the last interface that has one.
      {"several", several, "172.17.0.1", "fe80::2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeviceIdentity::LastAddress(ADDRESSFAM::IPv4, c.interfaces), c.v4) << c.what;
    EXPECT_EQ(DeviceIdentity::LastAddress(ADDRESSFAM::IPv6, c.interfaces), c.v6) << c.what;
  }
  // GetIP makes the same walk over this machine's interfaces, loopback included.
  std::string here = DeviceIdentity::GetIP(ADDRESSFAM::IPv4).value_or("none");
  EXPECT_EQ(here,
            DeviceIdentity::LastAddress(ADDRESSFAM::IPv4, engine::SystemInfo::NetworkInterfaces()));
  EXPECT_FALSE(here.empty());
}

}  // namespace
}  // namespace vuz
