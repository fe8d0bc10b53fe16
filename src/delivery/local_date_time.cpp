#include "delivery/local_date_time.h"

#include <ctime>
#include <limits>

namespace vuz {
namespace {

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The local wall clock at the epoch, as seconds after the epoch in universal time.
int64_t EpochOffsetSeconds() {
  std::time_t epoch = 0;
  std::tm local{};
  localtime_r(&epoch, &local);
  return DaysFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) * 86400 +
         local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

}  // namespace

int32_t LocalDateTime::UnixSeconds() const {
  int64_t wall = DaysFromCivil(year, month, day) * 86400 + int64_t{hour} * 3600 +
                 int64_t{minute} * 60 + second;
  int64_t s = wall - EpochOffsetSeconds();
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(s);
}

LocalDateTime LocalDateTime::Now() {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace vuz
