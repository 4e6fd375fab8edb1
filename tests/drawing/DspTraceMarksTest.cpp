// Slope fit, masks and event labels on a recording context (font 8 wide, 16 high).
#include <gtest/gtest.h>

#include "DrawingTestSupport.h"
#include "drawing/DspEventMarker.h"
#include "drawing/DspFPMask.h"
#include "drawing/DspSlopeFit.h"
#include "drawing/DspWave.h"

using drawtest::BuildTrace;
using drawtest::Lines;
using drawtest::Segment;
using drawtest::Show;
using drawtest::Texts;
using drawtest::TraceShape;
using platform::DcOp;
using platform::Point;
using platform::Rect;
using platform::RecordingDc;

namespace {

const Rect kView{10, 20, 110, 120};

// Falls 5 (0.001 dB) per sample, 0.05 pixel, up to sample 400, then stays flat 80 pixels high.
TraceShape KinkShape() {
  TraceShape s;
  s.Level = [](int32_t i) { return i <= 400 ? 10000 - 5 * i : 8000; };
  return s;
}

TEST(DspSlopeFit, FitsBetweenTheMarkersAndCutsAtTheViewEdges) {
  struct Case {
    const char* what;
    int32_t m1, y1, y3, m2, y2, m3;
    double xZoom;
    int32_t originX;
    std::vector<Segment> lines;
  };
  const Case kCases[] = {
      // Fitted over Y1..Y3 on the falling part, drawn from M1 (height 90) to M2 (height 70).
      {"first line", 200000, 100000, 300000, 600000, -1, -1, 1, 0, {{{30, 29}, {70, 49}}}},
      {"both lines", 200000, 100000, 300000, 600000, 650000, 800000, 1, 0,
       {{{30, 29}, {70, 49}}, {{70, 39}, {90, 39}}}},
      {"no Y2: no second line", 200000, 100000, 300000, 600000, -1, 800000, 1, 0, {{{30, 29}, {70, 49}}}},
      // Zoom 2 from 300000: M1 lies 20 pixels left of the view; the line starts at the edge
      // at the height it has there.
      {"cut at the left edge", 200000, 100000, 300000, 600000, -1, -1, 2, 300000, {{{10, 34}, {70, 49}}}},
      {"cut at the right edge", 200000, 100000, 300000, 700000, -1, -1, 2, 100000, {{{30, 29}, {110, 49}}}},
      {"M1 at M2: nothing to fit", 200000, -1, -1, 200000, -1, -1, 1, 0, {}},
      {"no M2", 200000, 100000, 300000, -1, 650000, 800000, 1, 0, {}},
  };
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    BuildTrace(t, KinkShape());
    const int32_t positions[6] = {c.m1, c.y1, c.y3, c.m2, c.y2, c.m3};
    for (uint32_t k = 0; k < 6; ++k) t.SetMarker(k, positions[k]);
    DspWave w(&t, kView);
    w.XZoom = c.xZoom;
    w.OriginX = c.originX;
    DspSlopeFit fit(w);
    RecordingDc dc;
    fit.Draw(dc);
    EXPECT_EQ(fit.Dirty, 0);
    EXPECT_EQ(Lines(dc), c.lines) << c.what << ": " << Show(Lines(dc));
  }
}

// Without Y1 and Y3 the first line is fitted over M1..M2 itself, here across the kink, so it
// no longer runs through the falling part's heights.
TEST(DspSlopeFit, WithoutY1AndY3TheFitRunsFromM1ToM2) {
  ZeltoOtdrData t;
  BuildTrace(t, KinkShape());
  t.SetMarker(MarkerM1, 200000);
  t.SetMarker(MarkerM2, 600000);
  DspWave w(&t, kView);
  DspSlopeFit fit(w);
  fit.Update();
  ASSERT_EQ(fit.FirstValid, 1);
  EXPECT_EQ(fit.SecondValid, 0);
  EXPECT_EQ(fit.First.X1, 20);
  EXPECT_EQ(fit.First.X2, 60);
  EXPECT_LT(fit.First.Height1, 90);  // the flat part pulls the line's start down ...
  EXPECT_GT(fit.First.Height2, 70);  // ... and its end up
}

TEST(DspSlopeFit, EraseRepaintsInTheBackground) {
  ZeltoOtdrData t;
  BuildTrace(t, KinkShape());
  t.SetMarker(MarkerM1, 200000);
  t.SetMarker(MarkerM2, 600000);
  DspWave w(&t, kView);
  DspSlopeFit fit(w);
  RecordingDc dc;
  const platform::Pen mark{platform::PenStyle::Dash, 0, {255, 0, 255}};
  dc.SelectPen(mark);
  dc.SetBackColour({9, 9, 9});
  fit.Draw(dc);
  const auto drawn = Lines(dc);
  ASSERT_EQ(drawn.size(), 1u);
  t.SetMarker(MarkerM2, -1);  // gone from the trace; the erase still uses the drawn line
  dc.Clear();
  fit.Erase(dc);
  EXPECT_EQ(Lines(dc), drawn);
  EXPECT_EQ(dc.RecordsOf(DcOp::LineTo)[0].pen, (platform::Pen{platform::PenStyle::Solid, 1, {9, 9, 9}}));
  EXPECT_EQ(dc.CurrentPen(), mark);
}

TEST(DspFPMask, FrontMaskBarAndPointMaskStars) {
  struct Case {
    const char* what;
    int32_t front;
    std::vector<int32_t> points;
    std::vector<Segment> lines;
  };
  // Strip from x 10, base 200, 16 high: the marks sit at y 196 with half-height e = 2.
  const Case kCases[] = {
      {"front mask at 0: one tick, no bar", 0, {}, {{{10, 196}, {10, 196}}, {{10, 194}, {10, 199}}, {{10, 194}, {10, 199}}}},
      {"front mask", 500000, {}, {{{10, 196}, {60, 196}}, {{10, 194}, {10, 199}}, {{60, 194}, {60, 199}}}},
      {"front mask beyond the strip", 2000000, {}, {{{10, 196}, {109, 196}}, {{10, 194}, {10, 199}}}},
      {"point mask", -1, {300000},
       {{{40, 194}, {40, 199}}, {{38, 194}, {43, 199}}, {{42, 194}, {37, 199}}, {{38, 196}, {43, 196}}}},
      {"point mask beyond the strip", -1, {1500000}, {}},
      {"nothing set", -1, {}, {}},
  };
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    BuildTrace(t, KinkShape());
    t.Header->FixedPoints[FixedPointFrontMask] = c.front;
    for (size_t i = 0; i < c.points.size(); ++i) t.Header->FixedPoints[i] = c.points[i];
    DspWave w(&t, kView);
    DspFPMask mask(w);
    mask.Left = 10;
    mask.BaseY = 200;
    mask.Height = 16;
    RecordingDc dc;
    mask.Draw(dc);
    EXPECT_EQ(Lines(dc), c.lines) << c.what << ": " << Show(Lines(dc));
  }
}

// Events on a flat trace 10 pixels high in a view 100 high at the origin: the trace is at
// y 89, the pointer's tip at 92, the label's top at 97.
void BuildEventTrace(ZeltoOtdrData& t, int32_t count, int32_t pixelsApart) {
  TraceShape s;
  s.Samples = count * pixelsApart;
  s.Range = s.Samples * 1000;
  BuildTrace(t, s);
  t.EventCount = count;
  for (int32_t i = 0; i < count; ++i) {
    t.Events[i].Markers[3] = pixelsApart * i + pixelsApart / 2;  // M2
    t.Events[i].Role = i == 0 ? EventRoleStart : i == count - 1 ? EventRoleEnd : EventRoleEvent;
  }
}

TEST(DspEventMarker, LabelsByRoleWithAPointerAtTheTrace) {
  ZeltoOtdrData t;
  BuildEventTrace(t, 7, 100);
  DspWave w(&t, Rect{0, 0, 700, 100});
  DspEventMarker marks(w, &t);
  RecordingDc dc;
  marks.Draw(dc, -1);
  EXPECT_EQ(Texts(dc), (std::vector<std::string>{"E", "5", "4", "3", "2", "1", "S"}));

  const auto texts = dc.RecordsOf(DcOp::TextOut);
  EXPECT_EQ(texts[1].points[0].x, 550 - 4);
  EXPECT_EQ(texts[1].points[0].y, 97);
  const auto triangles = dc.RecordsOf(DcOp::Polygon);
  ASSERT_EQ(triangles.size(), 7u);
  const std::vector<Point>& tri = triangles[1].points;
  ASSERT_EQ(tri.size(), 4u);
  const int32_t kTriangle[4][2] = {{550, 92}, {547, 95}, {553, 95}, {550, 92}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(tri[i].x, kTriangle[i][0]) << i;
    EXPECT_EQ(tri[i].y, kTriangle[i][1]) << i;
  }
  const Rect r = marks.LabelRects[5];
  EXPECT_EQ(r.left, 546);
  EXPECT_EQ(r.top, 92);
  EXPECT_EQ(r.right, 554);
  EXPECT_EQ(r.bottom, 113);

  t.Events[0].Role = EventRoleRefStart;
  dc.Clear();
  marks.Draw(dc, 0);
  EXPECT_EQ(Texts(dc), (std::vector<std::string>{"R"}));
}

TEST(DspEventMarker, AllOfAFullTableAndOnlyTheMiddleDigitIsATarget) {
  ZeltoOtdrData t;
  BuildEventTrace(t, kMaxEventEntries, 30);
  t.EventCount = 500;  // a damaged count stops at the table's size
  DspWave w(&t, Rect{0, 0, 30 * kMaxEventEntries, 100});
  DspEventMarker marks(w, &t);
  EXPECT_EQ(marks.EventCount, kMaxEventEntries);
  RecordingDc dc;
  marks.Draw(dc, -1);
  const auto texts = Texts(dc);
  ASSERT_EQ(texts.size(), 102u);
  EXPECT_EQ(texts[0], "E");
  EXPECT_EQ(texts[1], "100");
  EXPECT_EQ(texts[101 - 42], "42");
  EXPECT_EQ(dc.RecordsOf(DcOp::TextOut)[1].points[0].x, 3015 - 12);  // "100" centred on 3015

  struct Hit {
    Point p;
    int32_t event;
  };
  const Hit kHits[] = {
      {{3015, 100}, 100}, {{3011, 92}, 100}, {{3018, 112}, 100},  // the middle digit
      {{3006, 100}, -1},  {{3022, 100}, -1},                       // the outer digits
      {{3019, 100}, -1},  {{3015, 113}, -1},  {{3015, 91}, -1},     // right and bottom exclusive
      {{15, 100}, 0},
  };
  for (const Hit& h : kHits) EXPECT_EQ(marks.HitTest(h.p), h.event) << h.p.x << "," << h.p.y;
}

TEST(DspEventMarker, RolesComeFromTheListsCurrentTraceUnlessAReversedCopy) {
  ZeltoOtdrData bound, current;
  BuildEventTrace(bound, 3, 100);
  BuildEventTrace(current, 3, 100);
  current.Events[1].Role = EventRoleEnd;
  current.Events[2].Role = EventRoleEvent;
  DspWave w(&bound, Rect{0, 0, 300, 100});
  struct Case {
    int32_t kind;
    const ZeltoOtdrData* listCurrent;
    std::vector<std::string> labels;
  };
  const Case kCases[] = {
      {TraceKindNormal, &current, {"2", "E", "S"}},
      {TraceKindNormal, nullptr, {}},
      {TraceKindReversedCopy, &current, {"E", "1", "S"}},
      {TraceKindReversedCopy, nullptr, {"E", "1", "S"}},
  };
  for (const Case& c : kCases) {
    bound.TraceKind = c.kind;
    DspEventMarker marks(w, c.listCurrent);
    RecordingDc dc;
    marks.Draw(dc, -1);
    EXPECT_EQ(Texts(dc), c.labels) << c.kind;
    EXPECT_EQ(marks.HitTest({150, 100}), c.labels.empty() ? -1 : 1) << c.kind;
  }
}

TEST(DspEventMarker, LabelAtAnyPositionOnTheSamples) {
  ZeltoOtdrData t;
  TraceShape s;
  s.StartOffset = 5000;
  BuildTrace(t, s);  // samples from 5000 to 1004000
  DspWave w(&t, kView);
  DspEventMarker marks(w, &t);
  struct Case {
    int32_t position;
    bool drawn;
  };
  const Case kCases[] = {{4999, false}, {5000, true}, {1004000, true}, {1004001, false}, {300000, true}};
  for (const Case& c : kCases) {
    RecordingDc dc;
    marks.DrawLabelAt(dc, c.position, "M");
    EXPECT_EQ(dc.RecordsOf(DcOp::TextOut).size(), c.drawn ? 1u : 0u) << c.position;
    EXPECT_EQ(dc.RecordsOf(DcOp::Polygon).size(), c.drawn ? 1u : 0u) << c.position;
  }
  RecordingDc dc;
  marks.DrawLabelAt(dc, 300000, "M12");
  const auto text = dc.RecordsOf(DcOp::TextOut);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].text, "M12");
  EXPECT_EQ(text[0].points[0].x, kView.left + 30 - 12);
  EXPECT_EQ(marks.HitTest({kView.left + 30, 110}), -1);  // no rectangle kept
}

}  // namespace
