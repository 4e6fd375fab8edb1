// Trace-to-view mapping and the point cache of DspWave.
#include "drawing/DspWave.h"

#include <gtest/gtest.h>

#include "DrawingTestSupport.h"

using drawtest::BuildTrace;
using drawtest::ScopedSettings;
using drawtest::TraceShape;
using platform::DcOp;
using platform::Point;
using platform::Rect;
using platform::RecordingDc;

namespace {

// 100 x 100 pixels with its top-left corner at (10, 20): a point of height h is at y 119 - h.
const Rect kView{10, 20, 110, 120};

// 1000 samples, one per 1000 position units over a range of 10^6: ten samples per column at
// zoom 1; 10 dB over 100 pixels: a level of L (0.001 dB) is L / 100 pixels high.
TraceShape ColumnShape() {
  TraceShape s;
  s.Level = [](int32_t i) { return i == 505 ? 3000 : i == 705 ? 200 : i == 3 ? 5000 : 1000; };
  return s;
}

std::vector<Point> CachedPoints(const DspWave& w) { return {w.Points.get(), w.Points.get() + w.PointCount}; }

TEST(DspWave, InitTakesTheTracesViewState) {
  ZeltoOtdrData t;
  BuildTrace(t, ColumnShape());
  t.ViewState = {2.5, 3.0, 12345, 678};
  DspWave w(&t, kView);
  EXPECT_EQ(w.XZoom, 2.5);
  EXPECT_EQ(w.YZoom, 3.0);
  EXPECT_EQ(w.OriginX, 12345);
  EXPECT_EQ(w.OriginY, 678);
  EXPECT_EQ(w.LevelShift, 0.0);
  EXPECT_EQ(w.KeepInRange, 1);
  EXPECT_EQ(w.Dirty, 1);
  EXPECT_EQ(w.PointCapacity, 104);
  EXPECT_EQ(w.GetVirtualWidth(), 250);
  EXPECT_EQ(w.GetVirtualHeight(), 300);
}

TEST(DspWave, PositionsAndLevelsMapToViewPixels) {
  struct Case {
    double xZoom, yZoom, shift;
    int32_t originX, originY, position, level, x, height;
  };
  const Case kCases[] = {
      {1, 1, 0, 0, 0, 300000, 2500, 30, 25},
      {2, 1, 0, 200000, 0, 300000, 2500, 20, 25},     // left edge at virtual x 40
      {2, 1, 0, 900000, 0, 300000, 2500, -40, 25},    // origin held at 500000, the last full view
      {1, 2, 0, 0, 2000, 300000, 2500, 30, 10},       // lower edge at virtual height 40
      {1, 1, 0.5, 0, 0, 300000, 2500, 30, 30},        // 0.5 dB shift lifts the level 5 pixels
      {1, 1, 0, 0, 0, 300000, 10000000, 30, 32767},   // far above: off the 16-bit range
      {1000, 1, 0, 0, 0, 999000, 2500, 32767, 25},    // far right at a huge zoom
  };
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    BuildTrace(t, ColumnShape());
    DspWave w(&t, kView);
    w.XZoom = c.xZoom;
    w.YZoom = c.yZoom;
    w.LevelShift = c.shift;
    w.OriginX = c.originX;
    w.OriginY = c.originY;
    EXPECT_EQ(w.PositionToX(c.position), c.x) << c.xZoom << " " << c.originX;
    EXPECT_EQ(w.LevelToY(c.level), c.height) << c.yZoom << " " << c.originY << " " << c.shift;
    if (c.height != 32767) {
      EXPECT_EQ(w.YToLevel(c.height), c.level);
    }
  }
}

// The screen rule: a sample is drawn at (View.left + PositionToX, View.bottom - 1 - LevelToY),
// the same place every mark computes for it.
TEST(DspWave, CachedPointsFollowTheScreenRule) {
  ZeltoOtdrData t;
  TraceShape s;
  s.Level = [](int32_t i) { return 1000 + 20 * (i % 7); };
  BuildTrace(t, s);
  DspWave w(&t, kView);
  w.XZoom = 20;  // two pixels per sample: one point per sample
  w.OriginX = 500000;
  w.BuildPoints();
  ASSERT_EQ(w.PointCount, 54);  // samples 498..551: two beyond the left edge, one beyond the right
  for (int32_t k = 0; k < w.PointCount; ++k) {
    const int32_t i = 498 + k;
    const int32_t position = t.IndexToDistance(i);
    EXPECT_EQ(w.Points[k].x, kView.left + w.PositionToX(position)) << i;
    EXPECT_EQ(w.Points[k].y, kView.bottom - 1 - w.LevelToY(t.GetLevel(i))) << i;
  }
  EXPECT_LT(w.Points[0].x, kView.left);
  EXPECT_GE(w.Points[w.PointCount - 1].x, kView.right);
}

TEST(DspWave, ColumnModeKeepsOneSamplePeaksAndDips) {
  for (int32_t reversed = 0; reversed <= 1; ++reversed) {
    ZeltoOtdrData t;
    BuildTrace(t, ColumnShape());
    t.Reversed = reversed;
    DspWave w(&t, kView);
    w.BuildPoints();
    ASSERT_EQ(w.PointCount, 100) << reversed;
    // Columns are ten samples wide; the reversed trace runs from the right.
    const int32_t peakColumn = reversed ? 49 : 50;
    const int32_t dipColumn = reversed ? 29 : 70;
    for (int32_t k = 0; k < 100; ++k) {
      int32_t height = 10;
      if (k == peakColumn) height = 30;
      if (k == dipColumn) height = 2;
      if (reversed && k == 99) height = 50;  // the reversed column of sample 0 is not the first entry
      EXPECT_EQ(w.Points[k].x, kView.left + k) << reversed << " column " << k;
      EXPECT_EQ(w.Points[k].y, kView.bottom - 1 - height) << reversed << " column " << k;
    }
  }
}

// Sample 3 (5000) shares the first column with sample 0: that column plots sample 0.
TEST(DspWave, FirstColumnPlotsSampleZero) {
  ZeltoOtdrData t;
  BuildTrace(t, ColumnShape());
  DspWave w(&t, kView);
  w.BuildPoints();
  ASSERT_GT(w.PointCount, 1);
  EXPECT_EQ(w.Points[0].y, kView.bottom - 1 - 10);
}

TEST(DspWave, SampleModeDrawsEverySampleAndTwoBeyondTheEdges) {
  ZeltoOtdrData t;
  TraceShape s;
  s.Samples = 50;
  s.Spacing = 2000;
  s.Range = 100000;
  s.Level = [](int32_t i) { return i == 20 ? 3000 : 1000; };
  BuildTrace(t, s);
  DspWave w(&t, kView);
  w.BuildPoints();
  ASSERT_EQ(w.PointCount, 50);
  EXPECT_EQ(w.Points[20].x, kView.left + 40);
  EXPECT_EQ(w.Points[20].y, kView.bottom - 1 - 30);
  EXPECT_EQ(w.Points[19].y, kView.bottom - 1 - 10);

  w.XZoom = 4;  // 8 pixels per sample, samples 20..32 in view
  w.OriginX = 40000;
  w.Dirty = 1;
  w.BuildPoints();
  ASSERT_EQ(w.PointCount, 17);  // samples 18..34
  EXPECT_EQ(w.Points[0].x, kView.left - 16);
  EXPECT_EQ(w.Points[16].x, kView.left + 112);
  EXPECT_EQ(w.Points[2].y, kView.bottom - 1 - 30);  // sample 20
}

TEST(DspWave, TracesThatCannotBeMappedDrawNothing) {
  struct Case {
    const char* what;
    std::function<void(ZeltoOtdrData&)> spoil;
    Rect view;
  };
  const Case kCases[] = {
      {"zero distance range", [](ZeltoOtdrData& t) { t.Header->DistanceRange = 0; }, kView},
      {"zero dB range", [](ZeltoOtdrData& t) { t.DbRange = 0.0; }, kView},
      {"no samples", [](ZeltoOtdrData& t) { t.Sampling->SampleCount = 0; }, kView},
      {"no block", [](ZeltoOtdrData& t) { t.FreeBuffers(); }, kView},
      {"zero resolution", [](ZeltoOtdrData& t) { t.Header->Resolution = 0; }, kView},
      {"empty view", [](ZeltoOtdrData&) {}, Rect{10, 20, 10, 120}},
      {"inverted view", [](ZeltoOtdrData&) {}, Rect{110, 20, 10, 120}},
  };
  ScopedSettings settings;
  for (int32_t lineType = 0; lineType <= 1; ++lineType) {
    settings->LineType = lineType;
    for (const Case& c : kCases) {
      ZeltoOtdrData t;
      BuildTrace(t, ColumnShape());
      c.spoil(t);
      DspWave w(&t, c.view);
      RecordingDc dc;
      w.Draw(dc, c.view, 4, 1);
      // The conversions answer without dividing by zero.
      (void)w.PositionToX(5000);
      (void)w.LevelToY(5000);
      (void)w.YToLevel(5);
      (void)w.XToPosition(5, 1);
      (void)w.XToPosition(5, 0);
      (void)w.GetVisibleRange();
      w.SetViewOrigin(w.GetViewRect());
      const bool zeroResolution = std::string(c.what) == "zero resolution";
      if (zeroResolution) {
        // Every sample maps to index 0: the trace collapses to a point, but nothing breaks.
        EXPECT_LE(w.PointCount, 104) << c.what;
        continue;
      }
      EXPECT_EQ(w.PointCount, 0) << c.what;
      EXPECT_TRUE(dc.RecordsOf(DcOp::LineTo).empty()) << c.what;
      EXPECT_TRUE(dc.RecordsOf(DcOp::SetPixel).empty()) << c.what;
    }
  }
}

TEST(DspWave, DrawsLinesOrDotsFromTheCache) {
  ScopedSettings settings;
  ZeltoOtdrData t;
  BuildTrace(t, ColumnShape());
  DspWave w(&t, kView);

  settings->LineType = 0;
  RecordingDc lines;
  const platform::Pen before{platform::PenStyle::Dot, 0, {1, 2, 3}};
  lines.SelectPen(before);
  lines.Clear();
  w.Draw(lines, Rect{}, 4, 1);
  EXPECT_EQ(w.Dirty, 0);
  const auto moves = lines.RecordsOf(DcOp::MoveTo);
  const auto strokes = lines.RecordsOf(DcOp::LineTo);
  ASSERT_EQ(moves.size(), 1u);
  ASSERT_EQ(strokes.size(), 99u);
  EXPECT_EQ(moves[0].points[0].x, w.Points[0].x);
  EXPECT_EQ(strokes[98].points[1].x, w.Points[99].x);
  EXPECT_EQ(strokes[0].pen, (platform::Pen{platform::PenStyle::Solid, 1, {255, 0, 0}}));
  EXPECT_EQ(lines.CurrentPen(), before);
  EXPECT_TRUE(lines.RecordsOf(DcOp::Ellipse).empty());

  settings->LineType = 1;
  for (int32_t circles = 0; circles <= 1; ++circles) {
    RecordingDc dots;
    w.Draw(dots, Rect{}, 4, circles);
    const auto pixels = dots.RecordsOf(DcOp::SetPixel);
    const auto rings = dots.RecordsOf(DcOp::Ellipse);
    ASSERT_EQ(pixels.size(), 100u);
    EXPECT_EQ(pixels[50].colour, (platform::Colour{255, 0, 0}));
    EXPECT_EQ(pixels[50].points[0].y, kView.bottom - 1 - 30);
    ASSERT_EQ(rings.size(), circles ? 100u : 0u);
    if (circles) {
      const Point p = w.Points[7];
      EXPECT_EQ(rings[7].points[0].x, p.x - 1);
      EXPECT_EQ(rings[7].points[0].y, p.y - 1);
      EXPECT_EQ(rings[7].points[1].x, p.x + 1);
      EXPECT_EQ(rings[7].points[1].y, p.y + 1);
      EXPECT_EQ(rings[7].brush.colour, (platform::Colour{255, 0, 0}));
    }
    EXPECT_EQ(dots.CurrentPen(), platform::Pen{});
    EXPECT_EQ(dots.CurrentBrush(), platform::Brush{});
  }
}

TEST(DspWave, TheCacheIsRebuiltOnlyWhenDirty) {
  ScopedSettings settings;
  ZeltoOtdrData t;
  BuildTrace(t, ColumnShape());
  DspWave w(&t, kView);
  RecordingDc dc;
  w.Draw(dc, kView, 0, 0);
  const std::vector<Point> first = CachedPoints(w);
  t.Samples[505] = 1000;  // the peak goes, but nobody said so
  w.Draw(dc, kView, 0, 0);
  EXPECT_EQ(CachedPoints(w)[50].y, first[50].y);
  w.Dirty = 1;
  w.Draw(dc, kView, 0, 0);
  EXPECT_EQ(CachedPoints(w)[50].y, kView.bottom - 1 - 10);
}

TEST(DspWave, XToPositionClampsAndSnapsToPeaks) {
  ZeltoOtdrData t;
  BuildTrace(t, ColumnShape());
  ZeltoOtdrData shifted;  // samples 0..499 from position 5000
  TraceShape s;
  s.Samples = 500;
  s.StartOffset = 5000;
  BuildTrace(shifted, s);
  struct Case {
    ZeltoOtdrData* trace;
    int32_t x;
    uint8_t snap;
    int32_t position;
  };
  const Case kCases[] = {
      {&t, 50, 0, 500000},
      {&t, 50, 1, 505000},   // the column's one-sample peak
      {&t, 70, 1, 705000},   // and its dip
      {&t, 30, 1, 300000},   // a flat run stays where it is
      {&t, 0, 1, 0},         // no snapping at sample 0, though sample 3 is higher
      {&t, -5, 0, 0},        // held inside the range
      {&t, 150, 0, 1000000},
      {&shifted, 0, 1, 5000},     // before sample 0: the first sample
      {&shifted, 80, 1, 504000},  // beyond the last sample: the last sample
  };
  for (const Case& c : kCases) {
    DspWave w(c.trace, kView);
    EXPECT_EQ(w.XToPosition(c.x, c.snap), c.position) << c.x << " snap " << int{c.snap};
  }
}

TEST(DspWave, OriginIsKeptInsideTheTraceOnlyWhenAsked) {
  ZeltoOtdrData t;
  BuildTrace(t, ColumnShape());
  DspWave w(&t, kView);
  w.LevelShift = 0.2;
  w.OriginX = 30000;
  w.OriginY = 700;
  Point o = w.ClampOrigin({w.OriginX, w.OriginY});
  EXPECT_EQ(o.x, 0);  // zoom 1 shows everything from 0
  EXPECT_EQ(o.y, -200);

  w.KeepInRange = 0;
  o = w.ClampOrigin({w.OriginX, w.OriginY});
  EXPECT_EQ(o.x, 30000);
  EXPECT_EQ(o.y, 700);
  w.LevelShift = 0.0;
  w.OriginX = -20000;
  EXPECT_EQ(w.PositionToX(0), 2);  // the trace starts two pixels into the view

  w.KeepInRange = 1;
  w.XZoom = 2;
  w.YZoom = 2;
  w.OriginX = 200000;
  w.OriginY = 1000;
  const Rect r = w.GetVisibleRange();
  EXPECT_EQ(r.left, 200000);
  EXPECT_EQ(r.right, 700000);
  EXPECT_EQ(r.top, 1000);
  EXPECT_EQ(r.bottom, 6000);
}

TEST(DspWave, ReversedTraceRunsFromTheRightEdge) {
  ZeltoOtdrData t;
  BuildTrace(t, ColumnShape());
  t.Reversed = 1;
  t.ReversedShift = 10000;
  DspWave w(&t, kView);
  EXPECT_EQ(w.PositionToX(300000), 69);
  EXPECT_EQ(w.PositionToX(400000), 59);  // further along the fibre is further left
  EXPECT_EQ(w.XToRawPosition(69), 300000);

  w.XZoom = 2;
  w.YZoom = 2;
  w.OriginX = 200000;
  w.OriginY = 2000;
  const Rect vw = w.GetViewRect();
  EXPECT_EQ(vw.left, 60);
  EXPECT_EQ(vw.top, 40);
  w.Dirty = 0;
  w.SetViewOrigin(vw);
  EXPECT_EQ(w.OriginX, 200000);
  EXPECT_EQ(w.OriginY, 2000);
  EXPECT_EQ(w.Dirty, 1);
}

TEST(DspWave, FindMinMaxKeepsTheEarlierOfEqualSamples) {
  const uint16_t run[] = {5, 9, 2, 9, 2, 7};
  int32_t hi = -1, lo = -1;
  DspWave::FindMinMax(run, 6, hi, lo);
  EXPECT_EQ(hi, 1);
  EXPECT_EQ(lo, 2);
  DspWave::FindMinMax(run, 0, hi, lo);
  EXPECT_EQ(hi, 0);
  EXPECT_EQ(lo, 0);
}

}  // namespace

namespace {

// A *.TRB trace with level steps shows its levels without the level offset; the wave and the
// marks take it off alike.
TEST(DspWave, InstrumentLevelOffsetIsTakenOffWaveAndMarks) {
  struct Case {
    int32_t fileType, steps, height;
  };
  const Case kCases[] = {{1, 1, 10}, {1, 0, 130}, {0, 1, 130}};  // raw 1000 + 12041 = 130.41 px
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    TraceShape s;
    s.DbRange = 10.0;
    BuildTrace(t, s);
    t.LevelOffset = kStandardLevelOffset;
    t.FileType = c.fileType;
    t.LevelStepData.Count = c.steps;
    DspWave w(&t, Rect{0, 0, 100, 100});
    w.BuildPoints();
    ASSERT_GT(w.PointCount, 0);
    EXPECT_EQ(w.Points[0].y, 99 - c.height) << c.fileType << " " << c.steps;
    EXPECT_EQ(w.HeightAt(300000), c.height) << c.fileType << " " << c.steps;
  }
}

}  // namespace
