/*
 * Checks number conversion, number formatting, path-list splitting and small geometry helpers
 * mainly at their limits. Conversions saturate instead of wrapping, and the formatters and the
 * splitter write into room supplied by the caller. Most tests run a table of inputs with literal
 * results, so a new edge case is usually one more row.
 */
#include "core/NumericHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(NumericHelpers, RoundToInt) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case { double in; int32_t out; };
  // Halves go away from zero, so 2.5 gives 3 and -2.5 gives -3. The range has to be checked before
  // the cast, because converting an out-of-range double or a NaN to an integer is undefined in
  // C++.
  const Case kCases[] = {
      {2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-2.4999, -2}, {0.0, 0}, {-0.5, -1}, {0.5, 1},
      {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {inf, INT32_MAX}, {-inf, INT32_MIN},
      {std::nan(""), 0}, {2147483646.6, INT32_MAX}, {-2147483648.4, INT32_MIN},
  };
  for (const auto& c : kCases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
}

TEST(NumericHelpers, TruncateToInt) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case { double in; int32_t out; };
  const Case kCases[] = {{2.9, 2}, {-2.9, -2}, {0.0, 0}, {1e12, INT32_MAX}, {-1e12, INT32_MIN},
                         {inf, INT32_MAX}, {-inf, INT32_MIN}, {std::nan(""), 0}};
  for (const auto& c : kCases) EXPECT_EQ(TruncateToInt(c.in), c.out) << c.in;
}

TEST(NumericHelpers, Clamps) {
  struct Case { int64_t in; int16_t s; uint16_t w; };
  // The INT64 rows catch a cut to 32 bits before the comparison: INT64_MAX would become -1 and no
  // longer reach the upper limits.
  const Case kCases[] = {
      {40000, 32767, 40000}, {-5, -5, 0}, {32767, 32767, 32767}, {32768, 32767, 32768},
      {-32768, -32768, 0}, {-32769, -32768, 0}, {65535, 32767, 65535}, {65536, 32767, 65535},
      {INT64_MAX, 32767, 65535}, {INT64_MIN, -32768, 0},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ClampToShort(c.in), c.s) << c.in;
    EXPECT_EQ(ClampToWord(c.in), c.w) << c.in;
  }
}

TEST(NumericHelpers, IntLog2) {
  struct Case { int64_t in; int32_t out; };
  // The result is rounded down: 1023 lies between 512 and 1024 and gives 9. Inputs below 1 give 0,
  // the same answer as for 1.
  const Case kCases[] = {{-8, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {1023, 9}, {1024, 10},
                         {65536, 16}, {INT32_MAX, 30}};
  for (const auto& c : kCases) EXPECT_EQ(IntLog2(c.in), c.out) << c.in;
}

TEST(NumericHelpers, FormatSiNumber) {
  struct Case { int32_t in; const char* out; };
  // Three digits are kept, and the unit is settled after rounding: 999500 would round to 1000K and
  // so becomes 1.00M. Likewise 9995 rounds up to 10.0K and loses a decimal. INT32_MIN needs a
  // wider type for its magnitude, as its negation does not fit in 32 bits.
  const Case kCases[] = {
      {999499, "999K"}, {999500, "1.00M"}, {12345, "12.3K"}, {-5, "-5"}, {0, "0"}, {999, "999"},
      {1000, "1.00K"}, {9994, "9.99K"}, {9995, "10.0K"}, {99950, "100K"}, {-12345, "-12.3K"},
      {INT32_MAX, "2.15G"}, {INT32_MIN, "-2.15G"},
  };
  char buf[kSiNumberSize];
  for (const auto& c : kCases) {
    EXPECT_STREQ(FormatSiNumber(c.in, buf), c.out) << c.in;
    EXPECT_STREQ(FormatSiNumber(c.in), c.out) << c.in;
  }
}

TEST(NumericHelpers, FormatShortestDecimal) {
  struct Case { int32_t a, b; const char* out; };
  // The text is a divided by b with trailing zeros removed, so 1500 over 1000 gives "1.5". A
  // divisor of 0 leaves a undivided.
  const Case kCases[] = {
      {1480000, 1000000, "1.48"}, {1500, 1000, "1.5"}, {2000, 1000, "2"}, {1467700, 1000000, "1.4677"},
      {1, 1000000, "0.000001"}, {0, 1000, "0"}, {-1500, 1000, "-1.5"}, {-2000, 1000, "-2"},
      {123456, 100000, "1.23456"}, {7, 0, "7"},
  };
  for (const auto& c : kCases) {
    char out[64];
    FormatShortestDecimal(out, sizeof out, c.a, c.b);
    EXPECT_STREQ(out, c.out) << c.a << "/" << c.b;
  }
}

TEST(NumericHelpers, SplitPathList) {
  std::vector<PathListEntry> out(10);
  // The first field is the directory and the later ones are names in it. The empty field between
  // the two semicolons is skipped, so the count is 2.
  EXPECT_EQ(SplitPathList("/d;A.TRA;;B.TRA", out.data(), 10), 2);
  EXPECT_STREQ(out[0], "/d/A.TRA");
  EXPECT_STREQ(out[1], "/d/B.TRA");
  EXPECT_EQ(SplitPathList("/d/;A.TRA", out.data(), 10), 1);  // no second separator added
  EXPECT_STREQ(out[0], "/d/A.TRA");
  EXPECT_EQ(SplitPathList("/data/x.sor", out.data(), 10), 1);  // a single full path
  EXPECT_STREQ(out[0], "/data/x.sor");
  EXPECT_EQ(SplitPathList("", out.data(), 10), 0);
  EXPECT_EQ(SplitPathList(";a;b", out.data(), 10), 2);  // an empty directory adds no separator
  EXPECT_STREQ(out[0], "a");
  EXPECT_EQ(SplitPathList(nullptr, out.data(), 10), 0);
}

TEST(NumericHelpers, SplitPathListStopsAtCapacityAndLength) {
  std::string list = "/d";
  for (int i = 0; i < 150; ++i) list += ";f" + std::to_string(i);
  std::vector<PathListEntry> out(100);
  EXPECT_EQ(SplitPathList(list.c_str(), out.data(), 10), 10);  // never past the caller's room
  EXPECT_STREQ(out[9], "/d/f9");
  // The stated room of 1000 is larger than the 100 entries out really has, so this call relies on
  // the function's own limit. Raising that limit means growing out too.
  EXPECT_EQ(SplitPathList(list.c_str(), out.data(), 1000), 100);  // at most 100 entries
  std::string longName(3000, 'n');
  EXPECT_EQ(SplitPathList(("/d;" + longName).c_str(), out.data(), 1), 1);
  // The directory prefix counts towards the length, but the closing null does not, so an entry
  // occupies one character more than the constant.
  EXPECT_EQ(std::string(out[0]).size(), static_cast<size_t>(kPathListEntryLength));
}

TEST(NumericHelpers, PointsAndRects) {
  ZPoint p;
  PointSet(p, 3, 4);
  PointOffset(p, -1, 2);
  EXPECT_TRUE(PointEqual(p, ZPoint{2, 6}));
  ZRect r;
  RectSet(r, 10, 20, 30, 40);
  // The first offset moves both x edges and the second both y edges: 10 and 30 become 15 and 35,
  // 20 and 40 become 15 and 35. The width is the plain difference, 35 - 15 = 20.
  RectOffset(r, 5, -5);
  EXPECT_TRUE(RectEqual(r, ZRect{15, 15, 35, 35}));
  EXPECT_EQ(RectWidth(r), 20);
  ZRect c;
  RectCopy(c, r);
  EXPECT_TRUE(RectEqual(c, r));
}

}  // namespace
