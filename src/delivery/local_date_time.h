#pragma once
// A wall-clock date and time in the device's time zone, as scripts hand it over (the fields of
// Lua's os.date("*t")), and its Unix seconds.
#include <cstdint>

namespace vuz {

struct LocalDateTime {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
  int hour = 0;
  int minute = 0;
  int second = 0;

  // Seconds since 1970-01-01 00:00 of this date-time, less the device's offset from universal
  // time at that epoch; truncated to the 32-bit range.
  int32_t UnixSeconds() const;
  static LocalDateTime Now();
};

}  // namespace vuz
