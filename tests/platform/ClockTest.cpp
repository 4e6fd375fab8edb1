/*
 * Checks the conversion between second stamps and local calendar fields in several time zones, in
 * both directions. Each case sets TZ through ZoneScope for as long as it runs, then compares the
 * fields and converts them back to the same stamp.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneScope {
 public:
  // The old value is copied before setenv, because the pointer from getenv may no longer be valid
  // afterwards.
  explicit ZoneScope(const char* tz) {
    const char* old = std::getenv("TZ");
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv("TZ", tz, 1);
  }
  // An unset variable is removed again, not left empty. The tzset call makes the C library take up
  // the restored zone at once.
  ~ZoneScope() {
    if (had_) setenv("TZ", old_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  bool had_ = false;
  std::string old_;
};

// POSIX zone rules, so that the test needs no zone database.
constexpr const char* kTokyo = "JST-9";
// Signs count westward, so CET-1 is one hour ahead of UTC. Summer time runs from the last Sunday
// of March to the last Sunday of October at 3:00.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";

TEST(PlatformClock, StampsAndLocalTimeFollowTz) {
  struct Case {
    const char* tz;
    int64_t stamp;
    platform::LocalTime local;
  };
  // The last field is the weekday with Sunday as 0; 1 January 1970 was a Thursday, hence 4.
  const Case kCases[] = {
      {kTokyo, 0, {1970, 1, 1, 9, 0, 0, 4}},
      {kTokyo, -1, {1970, 1, 1, 8, 59, 59, 4}},           // the stamp -1 is a valid time
      {kBerlin, 1782907200, {2026, 7, 1, 14, 0, 0, 3}},   // summer time: UTC + 2
      {kBerlin, 1768478400, {2026, 1, 15, 13, 0, 0, 4}},  // winter time: UTC + 1
      {"UTC0", 2208988800, {2040, 1, 1, 0, 0, 0, 0}},     // past 2038
  };
  for (const auto& c : kCases) {
    ZoneScope zone(c.tz);
    platform::LocalTime got;
    ASSERT_TRUE(platform::ToLocalTime(c.stamp, got)) << c.tz << " " << c.stamp;
    EXPECT_EQ(got.year, c.local.year);
    EXPECT_EQ(got.month, c.local.month);
    EXPECT_EQ(got.day, c.local.day);
    EXPECT_EQ(got.hour, c.local.hour) << c.tz << " " << c.stamp;
    EXPECT_EQ(got.minute, c.local.minute);
    EXPECT_EQ(got.second, c.local.second);
    EXPECT_EQ(got.weekday, c.local.weekday);
    int64_t back = 0;
    ASSERT_TRUE(platform::FromLocalTime(c.local, back)) << c.tz << " " << c.stamp;
    EXPECT_EQ(back, c.stamp) << c.tz;
  }
}

TEST(PlatformClock, OutOfRangeFieldsAreNormalised) {
  ZoneScope zone(kTokyo);
  int64_t a = 0, b = 0;
  ASSERT_TRUE(platform::FromLocalTime({2026, 2, 30, 10, 0, 0, 0}, a));  // 30 February is 2 March
  ASSERT_TRUE(platform::FromLocalTime({2026, 3, 2, 10, 0, 0, 0}, b));
  EXPECT_EQ(a, b);
  const int64_t now = platform::NowSeconds();
  // One second is allowed, as the clock may tick between the two calls.
  EXPECT_LE(std::llabs(now - static_cast<int64_t>(std::time(nullptr))), 1);
}

}  // namespace
