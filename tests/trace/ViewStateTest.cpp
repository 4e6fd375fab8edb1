#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "trace/ZeltoOtdrData.h"

namespace {

constexpr double kKm = 1.0;
constexpr double kMile = 1.609344;

TEST(ViewState, HorizontalEdges) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case { double zoom; int32_t offset; int32_t left; int32_t right; };
  const Case kCases[] = {
      {1.0, 123456, 0, 5000000},          // the whole range always starts at 0
      {2.0, 1000000, 1000000, 3500000},   {2.0, 4000000, 2500000, 5000000},
      {2.0, -5, 0, 2500000},              {3.0, 0, 0, 1666667},
      {0.0, 777, 0, 5000000},             {-2.0, 777, 0, 5000000}, {nan, 777, 0, 5000000},  // no usable zoom: whole range
      {2.0, INT32_MAX, 2500000, 5000000}, {2.0, INT32_MIN, 0, 2500000},
  };
  for (const auto& c : kCases) {
    ZeltoOtdrData t;
    t.ViewState.XZoom = c.zoom;
    t.ViewState.XOffset = c.offset;
    EXPECT_EQ(t.GetDisplayLeft(), c.left) << c.zoom << " " << c.offset;
    EXPECT_EQ(t.GetDisplayRight(), c.right) << c.zoom << " " << c.offset;
  }
}

TEST(ViewState, VerticalEdges) {
  struct Case { double dbRange; double zoom; int32_t offset; int32_t bottom; int32_t top; };
  const Case kCases[] = {
      {70.0, 1.0, 500, 0, 70000},       {70.0, 2.0, 10000, 10000, 45000}, {70.0, 2.0, 50000, 35000, 70000},
      {70.0, 2.0, -100, 0, 35000},      {70.0, 3.0, 0, 0, 23333},         {0.0, 2.0, 100, 0, 0},
      {70.0, 0.0, 100, 0, 70000},       {35.5, 4.0, 40000, 26625, 35500},
  };
  for (const auto& c : kCases) {
    ZeltoOtdrData t;
    t.DbRange = c.dbRange;
    t.ViewState.YZoom = c.zoom;
    t.ViewState.YOffset = c.offset;
    EXPECT_EQ(t.GetDisplayBottom(), c.bottom) << c.dbRange << " " << c.zoom << " " << c.offset;
    EXPECT_EQ(t.GetDisplayTop(), c.top) << c.dbRange << " " << c.zoom << " " << c.offset;
  }
}

TEST(ViewState, SetZoomKeepsTheCentre) {
  ZeltoOtdrData t;
  EXPECT_EQ(t.SetZoom(1.0, 1.0), 0);
  EXPECT_EQ(t.ViewState, ViewState{});

  struct Step { double x; double y; int32_t changed; int32_t xOffset; int32_t yOffset; };
  const Step kSteps[] = {
      {2.0, 1.0, 1, 1250000, 0},  // centre 2500000 kept
      {4.0, 1.0, 1, 1875000, 0},
      {4.0, 1.0, 0, 1875000, 0},
      {1.0, 2.0, 1, 0, 17500},
      {0.0, 2.0, 0, 0, 17500},    // a zoom of 0 is refused
      {std::nan(""), -1.0, 0, 0, 17500},
  };
  for (const auto& s : kSteps) {
    EXPECT_EQ(t.SetZoom(s.x, s.y), s.changed) << s.x << " " << s.y;
    EXPECT_EQ(t.ViewState.XOffset, s.xOffset) << s.x;
    EXPECT_EQ(t.ViewState.YOffset, s.yOffset) << s.y;
  }
  EXPECT_EQ(t.ViewState.XZoom, 1.0);
  EXPECT_EQ(t.ViewState.YZoom, 2.0);
}

TEST(ViewState, DistanceZoomStopsAtBothEndsOfTheScale) {
  // The default 5 km range: stepping out at full view changes nothing.
  ZeltoOtdrData t;
  EXPECT_EQ(t.StepDistanceZoom(1, kKm), 0);
  EXPECT_EQ(t.ViewState.XZoom, 1.0);

  // Step in to the finest scale (50 m wide); one more step in keeps it.
  int32_t steps = 0;
  while (t.StepDistanceZoom(0, kKm) == 1) ASSERT_LT(++steps, 20);
  EXPECT_EQ(steps, 7);  // 500 m/div ... 5 m/div
  const double finest = t.ViewState.XZoom;
  EXPECT_NEAR(t.GetLengthBetween(0, t.GetVisibleWidth()), 50000.0, 10.0);  // 10^-6 km
  EXPECT_EQ(t.StepDistanceZoom(0, kKm), 0);
  EXPECT_EQ(t.ViewState.XZoom, finest);

  // Stepping out walks the same scales back to the whole range.
  steps = 0;
  while (t.StepDistanceZoom(1, kKm) == 1) ASSERT_LT(++steps, 20);
  EXPECT_EQ(steps, 7);
  EXPECT_EQ(t.ViewState.XZoom, 1.0);

  // A range wider than the coarsest scale stays at 200 km per division.
  ZeltoOtdrData wide;
  wide.Header->DistanceRange = 2000000000;  // about 2026 km
  EXPECT_EQ(wide.StepDistanceZoom(1, kKm), 1);
  const double coarsest = wide.ViewState.XZoom;
  EXPECT_GE(coarsest, 1.0);
  EXPECT_NEAR(wide.GetLengthBetween(0, wide.GetVisibleWidth()), 2e9, 1e4);
  EXPECT_EQ(wide.StepDistanceZoom(1, kKm), 0);
  EXPECT_EQ(wide.ViewState.XZoom, coarsest);
}

TEST(ViewState, DistanceZoomInOtherUnitsAndBadInputs) {
  // In miles the first step in from 5 km (3.15 mi) gives 0.2 mi per division.
  ZeltoOtdrData t;
  EXPECT_EQ(t.StepDistanceZoom(0, kMile), 1);
  EXPECT_NEAR(t.GetLengthBetween(0, t.GetVisibleWidth()) / kMile, 2000000.0, 10.0);
  // A unit of no length is taken as km; an IOR of 0 gives no length and so the whole range.
  ZeltoOtdrData a;
  ZeltoOtdrData b;
  EXPECT_EQ(a.StepDistanceZoom(0, 0.0), b.StepDistanceZoom(0, kKm));
  EXPECT_EQ(a.ViewState, b.ViewState);
  ZeltoOtdrData noIor;
  noIor.Ior = 0;
  noIor.StepDistanceZoom(0, kKm);
  EXPECT_TRUE(std::isfinite(noIor.ViewState.XZoom));
  EXPECT_GE(noIor.ViewState.XZoom, 1.0);
  ZeltoOtdrData noRange;
  noRange.Header->DistanceRange = 0;
  EXPECT_EQ(noRange.StepDistanceZoom(0, kKm), 0);
}

TEST(ViewState, LevelZoomStopsAtBothEndsOfTheScale) {
  ZeltoOtdrData t;
  // 8 x 10 dB exceeds 70 dB: the step out asks for a zoom below 1.0, which stays 1.0.
  EXPECT_EQ(t.StepLevelZoom(1), 0);
  EXPECT_EQ(t.ViewState.YZoom, 1.0);

  const double kIn[] = {70000.0 / 40000, 70000.0 / 16000, 70000.0 / 8000, 70000.0 / 4000, 70000.0 / 1600,
                        70000.0 / 800};
  for (double zoom : kIn) {
    EXPECT_EQ(t.StepLevelZoom(0), 1);
    EXPECT_DOUBLE_EQ(t.ViewState.YZoom, zoom);
  }
  EXPECT_EQ(t.StepLevelZoom(0), 0);  // 0.1 dB per division is the finest
  EXPECT_EQ(t.GetDisplayTop() - t.GetDisplayBottom(), 800);
  EXPECT_EQ(t.StepLevelZoom(1), 1);
  EXPECT_DOUBLE_EQ(t.ViewState.YZoom, 70000.0 / 1600);

  ZeltoOtdrData flat;
  flat.DbRange = 0.0;
  EXPECT_EQ(flat.StepLevelZoom(0), 0);
  EXPECT_EQ(flat.ViewState.YZoom, 1.0);
}

TEST(ViewState, CursorCentring) {
  ZeltoOtdrData t;
  t.Sampling->SampleCount = 3000;
  for (int i = 0; i < 3000; ++i) t.Samples[i] = 20000;  // level 32041
  t.ViewState.XZoom = 2.0;
  t.ViewState.YZoom = 2.0;
  t.ViewState.XOffset = 5;
  t.ViewState.YOffset = 6;

  // No cursor: nothing changes.
  EXPECT_EQ(t.CenterCursor(0.0), 0);
  EXPECT_EQ(t.ViewState.XOffset, 5);
  EXPECT_EQ(t.ViewState.YOffset, 6);

  struct Case { int32_t cursor; double levelOffset; int32_t pairRole; int32_t reversed; int32_t x; int32_t y; };
  const Case kCases[] = {
      {3000, 0.0, 0, 0, 3000 - 1250000, 32041 - 17500},
      {2000000, 12041.0, 0, 0, 750000, 2500},
      {2000000, 0.5, 0, 0, 750000, 14540},        // cut toward zero
      {2000000, 20000.5, 0, 0, 750000, -5459},
      {2000000, 0.0, PairRoleSite2, 1, 751000, 14541},  // second trace of a both-ends pair
      {2000000, 0.0, PairRoleSite2, 0, 750000, 14541},
      {4000000, 0.0, 0, 0, 2750000, -17500},  // beyond the samples: level 0
  };
  for (const auto& c : kCases) {
    t.Header->Cursor = c.cursor;
    t.PairRole = c.pairRole;
    t.Reversed = c.reversed;
    t.ReversedShift = 1000;
    t.CenterCursor(c.levelOffset);
    EXPECT_EQ(t.ViewState.XOffset, c.x) << c.cursor << " " << c.levelOffset;
    EXPECT_EQ(t.ViewState.YOffset, c.y) << c.cursor << " " << c.levelOffset;
    // Centring again changes nothing.
    EXPECT_EQ(t.CenterCursorX(), 0);
    EXPECT_EQ(t.CenterCursorY(c.levelOffset), 0);
    EXPECT_EQ(t.CenterCursor(c.levelOffset), 0);
  }
  // Either axis alone is enough for a change to be reported, and both are always run.
  t.ViewState.XOffset = 0;
  t.ViewState.YOffset = 0;
  EXPECT_EQ(t.CenterCursor(0.0), 1);
  EXPECT_NE(t.ViewState.XOffset, 0);
  EXPECT_NE(t.ViewState.YOffset, 0);
}

}  // namespace
