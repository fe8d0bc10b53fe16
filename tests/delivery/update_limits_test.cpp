// The update's limits from settings.json: defaults when a key is absent, the value otherwise.
#include "delivery/update_limits.h"

#include <gtest/gtest.h>

#include "app/app_settings.h"

namespace vuz {
namespace {

// Holds no braces, so that each test can add further keys before closing the object.
const std::string kRequired = R"("appKeyIos": "i", "appKeyAndroid": "a",
  "webUrl": "http://u.test/StreamingAssets/", "versionUrl": "http://v.test/version/info?",
  "versionApiKey": "k", "versionClientId": "c", "versionTime": "1")";

TEST(UpdateLimitsTest, SettingsOverrideTheDefaultsKeyByKey) {
  // Only the required keys are given, so these values are the defaults.
  UpdateLimits defaults =
      UpdateLimits::FromSettings(AppSettings::Parse("{" + kRequired + "}", "s"));
  EXPECT_EQ(defaults.maxEntries, 100'000);
  // 2 GiB, 2147483648 bytes, is one more than a 32-bit int holds, hence the int64_t before the
  // shift.
  EXPECT_EQ(defaults.maxBytes, int64_t{2} << 30);
  EXPECT_EQ(defaults.idleSeconds, 30);
  EXPECT_EQ(defaults.publicKeyPem, "");

  // 5000000000 does not fit in 32 bits and 2.5 has a fraction, so a narrower type would change
  // either. In the raw string \n is JSON's escape, which parsing turns into a real line break.
  UpdateLimits set = UpdateLimits::FromSettings(AppSettings::Parse(
      "{" + kRequired +
          R"(, "updateMaxEntries": 12, "updateMaxBytes": 5000000000, "updateIdleSeconds": 2.5,
          "updateDeadlineSeconds": 60, "updatePublicKey": "-----BEGIN PUBLIC KEY-----\nx\n"})",
      "s"));
  EXPECT_EQ(set.maxEntries, 12);
  EXPECT_EQ(set.maxBytes, 5'000'000'000);
  EXPECT_EQ(set.idleSeconds, 2.5);
  EXPECT_EQ(set.deadlineSeconds, 60);
  EXPECT_EQ(set.publicKeyPem, "-----BEGIN PUBLIC KEY-----\nx\n");
}

}  // namespace
}  // namespace vuz
