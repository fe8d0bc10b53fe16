/*
 * Checks the host facts SystemInfo reports: GUIDs, network interfaces, host name and time zone.
 * The tests call SystemInfo directly, without a fixture, and compare its answers with the
 * operating system's or with fixed rules. The time zone test alone changes process state, by
 * setting TZ for the length of a scope.
 */
#include "engine/platform/system_info.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <set>

#include "scoped_env.h"

namespace {

using engine::SystemInfo;
using platformtest::ScopedEnv;

TEST(SystemInfoTest, GuidsAreVersionFourLowercaseHexAndDistinct) {
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    std::string guid = SystemInfo::NewGuid();
    ASSERT_EQ(guid.size(), 32u) << guid;
    ASSERT_TRUE(std::all_of(guid.begin(), guid.end(), [](char c) {
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    })) << guid;
    // Without dashes, index 12 is the version digit, and index 16 holds the variant in its top two
    // bits, binary 10, which allows just 8, 9, a and b.
    EXPECT_EQ(guid[12], '4') << guid;
    EXPECT_NE(std::string("89ab").find(guid[16]), std::string::npos) << guid;
    seen.insert(guid);
  }
  EXPECT_EQ(seen.size(), 2000u);
}

TEST(SystemInfoTest, InterfacesIncludeLoopbackWithItsAddress) {
  auto interfaces = SystemInfo::NetworkInterfaces();
  auto loopback = std::find_if(interfaces.begin(), interfaces.end(),
                               [](const auto& info) { return info.loopback; });
  ASSERT_NE(loopback, interfaces.end());
  EXPECT_TRUE(loopback->up);
  EXPECT_NE(
      std::find(loopback->unicastAddresses.begin(), loopback->unicastAddresses.end(), "127.0.0.1"),
      loopback->unicastAddresses.end());
  std::set<std::string> names;
  for (const auto& info : interfaces) {
    EXPECT_TRUE(names.insert(info.name).second) << "listed twice: " << info.name;
    for (const auto& address : info.unicastAddresses) EXPECT_FALSE(address.empty());
  }
  EXPECT_TRUE(SystemInfo::IsIPv6Address("::1"));
  EXPECT_FALSE(SystemInfo::IsIPv6Address("127.0.0.1"));
}

TEST(SystemInfoTest, DeviceNameIsTheHostNameAndModelIsNeverEmpty) {
  char host[HOST_NAME_MAX + 1] = {};
  // Passing one byte less keeps the last zero in place, so host ends in a terminator even if the
  // name fills the rest.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  EXPECT_EQ(SystemInfo::DeviceName(), host);
  EXPECT_FALSE(SystemInfo::DeviceModel().empty());
}

TEST(SystemInfoTest, TimeZoneFollowsTheEnvironment) {
  // POSIX zone rules need no zone database. The sign is inverted: "XYZ-3" is 3 hours east.
  const struct {
    const char* tz;
    // Seconds east of UTC, so "ABC+5:30" gives -19800.
    long offset;
    const char* name;
  } cases[] = {
      {"UTC0", 0, "UTC"}, {"XYZ-3", 3 * 3600, "XYZ"}, {"ABC+5:30", -(5 * 3600 + 1800), "ABC"}};
  for (const auto& c : cases) {
    ScopedEnv tz("TZ", c.tz);
    EXPECT_EQ(SystemInfo::LocalUtcOffsetSeconds(), c.offset) << c.tz;
    EXPECT_EQ(SystemInfo::UtcOffsetSecondsAt(0), c.offset) << c.tz;
    EXPECT_EQ(SystemInfo::TimeZoneName(), c.name) << c.tz;
  }
  {
    // Summer time: the offset depends on the moment asked about.
    ScopedEnv tz("TZ", "AAA-1BBB,M3.5.0,M10.5.0");
    EXPECT_EQ(SystemInfo::UtcOffsetSecondsAt(0), 3600);         // January 1970
    EXPECT_EQ(SystemInfo::UtcOffsetSecondsAt(15638400), 7200);  // July 1970
  }
  // Each ScopedEnv is out of scope by now; the C library rereads TZ here instead of keeping the
  // last case's zone.
  tzset();
}

}  // namespace
