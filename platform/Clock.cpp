/*
 * Converts between epoch seconds and local calendar fields through the C library's time zone
 * rules. Both conversions return false on failure and leave their output untouched.
 */
#include "platform/Clock.h"

#include <ctime>

namespace platform {

int64_t NowSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

bool ToLocalTime(int64_t seconds, LocalTime& out) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  // localtime_r need not reread TZ itself.
  tzset();
  if (!localtime_r(&t, &tm)) return false;
  out.year = tm.tm_year + 1900;
  out.month = tm.tm_mon + 1;
  out.day = tm.tm_mday;
  out.hour = tm.tm_hour;
  out.minute = tm.tm_min;
  out.second = tm.tm_sec;
  out.weekday = tm.tm_wday;
  return true;
}

// Out-of-range fields are normalised by mktime, not rejected: 31 April becomes 1 May.
bool FromLocalTime(const LocalTime& in, int64_t& seconds) {
  std::tm tm{};
  tm.tm_year = in.year - 1900;
  tm.tm_mon = in.month - 1;
  tm.tm_mday = in.day;
  tm.tm_hour = in.hour;
  tm.tm_min = in.minute;
  tm.tm_sec = in.second;
  // Negative lets mktime work out whether daylight saving applies.
  tm.tm_isdst = -1;
  // mktime fills the weekday only on success; -1 is also the valid stamp of 1969-12-31 23:59:59 UTC.
  tm.tm_wday = -1;
  tzset();
  std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1) && tm.tm_wday == -1) return false;
  seconds = static_cast<int64_t>(t);
  return true;
}

}  // namespace platform
