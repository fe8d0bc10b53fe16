// The version service exchange: the request address and the reading of answers, good and
// damaged; and the Unix time of a local date-time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "delivery/game_manager.h"
#include "delivery/version_check.h"
#include "engine/platform/scoped_env.h"

namespace vuz {
namespace {

// Checks both halves of the version exchange, the address that is asked for and the answer that is
// read, and the conversion of a local date-time to Unix seconds. An answer either becomes a
// VersionAnswer or throws VersionCheckError, so callers have one error type to handle. The
// conversion depends on the process's time zone, which its test changes for each case.
TEST(VersionCheckTest, RequestIsPlainConcatenationInTheFixedOrder) {
  VersionRequest r{"http://h/version/info?", 3, true, "k", "C-1", "1700000000"};
  EXPECT_EQ(VersionCheck::RequestUrl(r),
            "http://h/version/info?game_id=1002&version_code=3&platform=2&key=k&cid=C-1"
            "&time=1700000000");
  r.android = false;
  EXPECT_NE(VersionCheck::RequestUrl(r).find("&platform=1&"), std::string::npos);
  // Every backslash goes, both those that escape a slash and the doubled pair before ".example".
  EXPECT_EQ(VersionCheck::CleanUrl("https:\\/\\/store\\\\.example/a"), "https://store.example/a");
}

TEST(VersionCheckTest, ReadsMembersByPositionAndKey) {
  struct Case {
    std::string text;
    int status;
    std::string message;
    int type;
    std::optional<std::string> url;
  };
  // The first member is the status and the second the message, whatever their keys are; "data" and
  // its members are found by key. A fractional type is cut, so 9000.9 gives 9000, and an address
  // that is not text counts as absent.
  std::vector<Case> cases = {
      {R"({"code":"200","msg":"ok","data":{"update_type":9001,"update_url":"u"}})", 200, "ok", 9001,
       "u"},
      {R"({"x":200,"y":"hi","data":{"update_type":9000.9}})", 200, "hi", 9000, std::nullopt},
      {R"({"x":"200","y":5,"data":{"update_type":9001,"update_url":7}})", 200, "5", 9001,
       std::nullopt},
      {R"({"x":"503","y":"busy"})", 503, "busy", 0, std::nullopt},
      {R"({"x":null,"y":"none"})", 0, "none", 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    VersionAnswer a = VersionCheck::ParseAnswer(c.text);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.message, c.message);
    EXPECT_EQ(a.updateType, c.type);
    EXPECT_EQ(a.updateUrl, c.url);
  }
}

TEST(VersionCheckTest, DamagedAnswersAreErrors) {
  // Status 200 requires a data object with a numeric update_type within range, whereas the 503
  // answer in the test above is accepted without data.
  for (std::string text :
       {"", "<html>", "[1,2]", R"({"a":"200"})", R"({"a":"2x","b":""})",
        R"({"a":"99999999999","b":""})", R"({"a":"200","b":""})", R"({"a":"200","b":"","data":{}})",
        R"({"a":"200","b":"","data":{"update_type":"9000"}})",
        R"({"a":"200","b":"","data":{"update_type":1e300}})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(VersionCheck::ParseAnswer(text), VersionCheckError);
  }
}

TEST(ConvertDateTimeIntTest, LocalDateTimeToUnixSecondsInEachZone) {
  // Wall clock less the zone's offset at the epoch (summer time later in the year included).
  struct Case {
    const char* tz;
    LocalDateTime t;
    int32_t seconds;
  } cases[] = {
      {"UTC0", {1970, 1, 1, 0, 0, 0}, 0},
      {"UTC0", {2000, 1, 1, 0, 0, 0}, 946684800},
      {"UTC0", {1970, 1, 1, 0, 0, 90}, 90},
      {"XYZ-3", {1970, 1, 1, 3, 0, 0}, 0},
      {"XYZ-3", {2000, 1, 1, 0, 0, 0}, 946674000},
      {"ABC+5:30", {1969, 12, 31, 18, 30, 0}, 0},
      {"ABC+5:30", {2000, 1, 1, 0, 0, 0}, 946704600},
      {"AAA-1BBB,M3.5.0,M10.5.0", {2000, 7, 1, 12, 0, 0}, 962449200},
      {"XYZ-3", {9999, 1, 1, 0, 0, 0}, INT32_MAX},
      {"XYZ-3", {1800, 1, 1, 0, 0, 0}, INT32_MIN},
  };
  for (const Case& c : cases) {
    platformtest::ScopedEnv tz("TZ", c.tz);
    // The C library rereads TZ here, so the new zone applies before the conversion.
    tzset();
    EXPECT_EQ(GameManager::ConvertDateTimeInt(c.t), c.seconds)
        << c.tz << " " << c.t.year << "-" << c.t.month << "-" << c.t.day << " " << c.t.hour;
  }
  tzset();
  int32_t now = GameManager::ConvertDateTimeInt(LocalDateTime::Now());
  // Because summer time is ignored, the result can differ from the real clock by an hour in some
  // zones.
  EXPECT_LE(std::abs(now - static_cast<int64_t>(std::time(nullptr))), 3600 * 2);
}

}  // namespace
}  // namespace vuz
