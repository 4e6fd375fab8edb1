// Wall-clock time and local calendar time (honours TZ).
#pragma once

#include <cstdint>

namespace platform {

struct LocalTime {
  int32_t year = 1970;   // e.g. 2026
  int32_t month = 1;     // 1..12
  int32_t day = 1;       // 1..31
  int32_t hour = 0;      // 0..23
  int32_t minute = 0;    // 0..59
  int32_t second = 0;    // 0..60
  int32_t weekday = 4;   // 0 Sunday .. 6 Saturday
};

// Seconds since 1970-01-01 00:00 UTC.
int64_t NowSeconds();
// Time stamp -> local calendar time; false when the stamp cannot be represented.
bool ToLocalTime(int64_t seconds, LocalTime& out);
// Local calendar time -> time stamp (fields out of range are normalised as mktime does);
// false when it cannot be represented.
bool FromLocalTime(const LocalTime& in, int64_t& seconds);

}  // namespace platform
