// The version service exchange: the request address and the reading of answers, good and
// damaged; and the Unix time of a local date-time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "delivery/game_manager.h"
#include "delivery/version_check.h"

namespace vuz {
namespace {

TEST(VersionCheckTest, RequestIsPlainConcatenationInTheFixedOrder) {
  VersionRequest r{"http://h/version/info?", 3, true, "k", "C-1", "1700000000"};
  EXPECT_EQ(VersionCheck::RequestUrl(r),
            "http://h/version/info?game_id=1002&version_code=3&platform=2&key=k&cid=C-1"
            "&time=1700000000");
  r.android = false;
  EXPECT_NE(VersionCheck::RequestUrl(r).find("&platform=1&"), std::string::npos);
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
  for (std::string text :
       {"", "<html>", "[1,2]", R"({"a":"200"})", R"({"a":"2x","b":""})",
        R"({"a":"99999999999","b":""})", R"({"a":"200","b":""})", R"({"a":"200","b":"","data":{}})",
        R"({"a":"200","b":"","data":{"update_type":"9000"}})",
        R"({"a":"200","b":"","data":{"update_type":1e300}})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(VersionCheck::ParseAnswer(text), VersionCheckError);
  }
}

TEST(ConvertDateTimeIntTest, LocalDateTimeToUnixSeconds) {
  // The epoch in universal time, written as the device's local wall clock.
  std::time_t epoch = 0;
  std::tm local{};
  localtime_r(&epoch, &local);
  LocalDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour,        local.tm_min,     local.tm_sec};
  EXPECT_EQ(GameManager::ConvertDateTimeInt(t), 0);
  t.second += 90;
  EXPECT_EQ(GameManager::ConvertDateTimeInt(t), 90);

  int32_t now = GameManager::ConvertDateTimeInt(LocalDateTime::Now());
  EXPECT_LE(std::abs(now - static_cast<int64_t>(std::time(nullptr))), 3600 * 2);
  EXPECT_EQ(GameManager::ConvertDateTimeInt({9999, 1, 1, 0, 0, 0}), INT32_MAX);
}

}  // namespace
}  // namespace vuz
