#include "analysis/AnalysisRange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "analysis/AnalysisParams.h"

namespace {

constexpr int32_t kLevel = 10000;

// A flat trace at 20000 with runs of samples set to another value.
struct SampleRun {
  int32_t from;
  int32_t length;  // -1: to the last sample
  uint16_t value;
};

std::vector<uint16_t> FlatTrace(int32_t n, const std::vector<SampleRun>& runs) {
  std::vector<uint16_t> s(static_cast<size_t>(n), 20000);
  for (const SampleRun& r : runs) {
    const int32_t to = r.length < 0 ? n : r.from + r.length;
    for (int32_t i = r.from; i < to && i < n; ++i) s[static_cast<size_t>(i)] = r.value;
  }
  return s;
}

AnalysisParams NoMasks() {
  AnalysisParams p;
  for (auto& m : p.PointMaskIndexes) m = -1;
  p.MaskRangeCount = 0;
  p.MaskRanges[0] = MaskRange{0, 0};
  return p;
}

}  // namespace

TEST(FindFiberEnd, OnlyADropThatStaysUnderTheLevelEndsTheFibre) {
  constexpr int32_t kCount = 4000, kLast = kCount - 1;
  struct Case {
    const char* name;
    std::vector<SampleRun> runs;
    int32_t end;
  };
  const Case cases[] = {
      {"no drop", {}, kLast},
      {"dip of 2 samples", {{1000, 2, 5000}}, kLast},
      {"dip of 10 samples", {{1000, 10, 5000}}, kLast},
      {"dip of 44 samples", {{1000, 44, 5000}}, kLast},
      // The signal must stay under for all of the 45 samples that follow the first five.
      {"dip of 49 samples", {{1000, 49, 5000}}, kLast},
      {"drop of 50 samples", {{1000, 50, 5000}}, 999},
      {"drop of 60 samples", {{1000, 60, 5000}}, 999},
      {"real end", {{1000, -1, 5000}}, 999},
      {"real end at the level itself is no drop", {{1000, -1, kLevel}}, kLast},
      {"dips before a real end", {{500, 10, 5000}, {700, 44, 0}, {2500, -1, 3000}}, 2499},
      {"a short rise inside a lasting drop does not bring it back", {{1000, -1, 5000}, {1003, 2, 20000}}, 999},
      {"a single sample back above inside the 45 brings it back", {{1000, 60, 5000}, {1030, 1, 20000}}, kLast},
  };
  const AnalysisParams p = NoMasks();
  for (const Case& c : cases) {
    const std::vector<uint16_t> s = FlatTrace(kCount, c.runs);
    EXPECT_EQ(FindFiberEnd(100, kLast, kLevel, Samples(s), p), c.end) << c.name;
  }
}

TEST(FindFiberEnd, StartAndMaskedDrops) {
  constexpr int32_t kCount = 4000, kLast = kCount - 1;
  AnalysisParams p = NoMasks();
  // No three samples above the level: the end is the start.
  const std::vector<uint16_t> low(kCount, 5000);
  EXPECT_EQ(FindFiberEnd(100, kLast, kLevel, Samples(low), p), 100);

  // A lasting drop inside a mask range is passed over; the end is the next one after it.
  const std::vector<uint16_t> s = FlatTrace(kCount, {{1000, 100, 5000}, {3000, -1, 5000}});
  p.MaskRanges[0] = MaskRange{950, 1150};
  p.MaskRanges[1] = MaskRange{0, 0};
  p.MaskRangeCount = 1;
  EXPECT_EQ(FindFiberEnd(100, kLast, kLevel, Samples(s), p), 2999);
}

TEST(BuildMaskRanges, CloseRangesMergeAndAFarOneStaysSeparate) {
  // On a flat trace a mask at m hides m - 2 .. m + 1 + 4c + 2 (the dip search runs to its limit).
  constexpr int32_t kShort = 20;
  const std::vector<uint16_t> s(3000, 20000);
  struct Case {
    const char* name;
    std::vector<int32_t> masks;
    std::vector<MaskRange> ranges;
  };
  const Case cases[] = {
      {"none", {}, {}},
      {"one", {1000}, {{998, 1083}}},
      {"two closer than two short windows merge, covering both", {1050, 1000}, {{998, 1133}}},
      {"a far one stays separate", {1000, 1050, 1300}, {{998, 1133}, {1298, 1383}}},
      {"near the start the range begins at the start", {120}, {{100, 203}}},
      {"near the end the range ends at the end", {2900}, {{2898, 2950}}},
      {"masks outside the range are ignored", {100, 2950, 40000}, {}},
  };
  for (const Case& c : cases) {
    AnalysisParams p = NoMasks();
    for (size_t k = 0; k < c.masks.size(); ++k) p.PointMaskIndexes[k] = c.masks[k];
    BuildMaskRanges(100, 2950, kShort, kLevel, Samples(s), p);
    ASSERT_EQ(p.MaskRangeCount, static_cast<int32_t>(c.ranges.size())) << c.name;
    for (size_t k = 0; k < c.ranges.size(); ++k) {
      EXPECT_EQ(p.MaskRanges[k].First, c.ranges[k].First) << c.name << " " << k;
      EXPECT_EQ(p.MaskRanges[k].Last, c.ranges[k].Last) << c.name << " " << k;
    }
    EXPECT_EQ(p.MaskRanges[p.MaskRangeCount].First, 0) << c.name;
    EXPECT_EQ(p.MaskRanges[p.MaskRangeCount].Last, 0) << c.name;
  }
}
