// Grid, cursor, ghost cursor, markers and REF on a recording context. The recording font is
// 8 pixels wide and 16 high, so cw / 2 = 4 and th / 2 = 8.
#include <gtest/gtest.h>

#include "DrawingTestSupport.h"
#include "drawing/DspCursor.h"
#include "drawing/DspGridLine.h"
#include "drawing/DspMarker.h"
#include "drawing/DspReference.h"
#include "drawing/DspWave.h"

using drawtest::BuildTrace;
using drawtest::Lines;
using drawtest::ScopedSettings;
using drawtest::Segment;
using drawtest::Show;
using drawtest::Texts;
using drawtest::TraceShape;
using platform::DcOp;
using platform::Point;
using platform::Rect;
using platform::RecordingDc;

namespace {

// 100 x 100 at (10, 20); 1000 samples over 10^6 position units, 10 pixels per 100000; flat at
// 10 pixels high except a peak 30 high at 505000.
const Rect kView{10, 20, 110, 120};

// One pixel of height is 100 level units at zoom 1, so level 1000 lies at y 120 - 1 - 10 = 109.
// The peak at sample 505 gives the cursor test a level that leaves the view when zoomed.
TraceShape FlatShape() {
  TraceShape s;
  s.Level = [](int32_t i) { return i == 505 ? 3000 : 1000; };
  return s;
}

// Column line i lies at i * 105 / 10 cut to whole pixels, so the steps alternate between 10 and 11
// and the error does not add up. Just the inner lines are drawn, 9 for ten columns and 7 for eight
// rows. Left 100 shows that the division is done on the width, not on the absolute x.
TEST(DspGridLine, SpreadsTheRemainderOverTheColumns) {
  for (int32_t left : {0, 100}) {
    RecordingDc dc;
    DspGridLine(left, 5, left + 105, 85, 10, 8).Draw(dc);
    const auto lines = Lines(dc);
    ASSERT_EQ(lines.size(), 9u + 7u);
    const int32_t kColumns[] = {10, 21, 31, 42, 52, 63, 73, 84, 94};
    for (int32_t i = 0; i < 9; ++i)
      EXPECT_EQ(lines[i], (Segment{{left + kColumns[i], 5}, {left + kColumns[i], 85}})) << Show(lines);
    for (int32_t j = 0; j < 7; ++j)
      EXPECT_EQ(lines[9 + j], (Segment{{left, 5 + 10 * (j + 1)}, {left + 105, 5 + 10 * (j + 1)}})) << Show(lines);
  }
  RecordingDc none;
  // One column has no inner line, and zero rows must draw nothing rather than be divided by.
  DspGridLine(0, 0, 100, 100, 1, 0).Draw(none);
  EXPECT_TRUE(none.Records().empty());
}

// The two lines are dropped independently. With the cursor left of the view the level line stays
// in cross mode; at the peak with YZoom 4 the level is 30 * 4 = 120 pixels, too high for a view of
// 100, and the vertical line stays.
TEST(DspCursor, DrawsItsLineAndInCrossModeTheLevelLine) {
  struct Case {
    const char* what;
    int32_t cursor, cursorType;
    double xZoom, yZoom;
    int32_t originX;
    std::vector<Segment> lines;
  };
  // The position maps to x 10 + 300000 / 10000 = 40.
  const Segment kVertical{{40, 20}, {40, 120}};
  const Segment kLevel{{10, 109}, {110, 109}};
  const Case kCases[] = {
      {"cross", 300000, 1, 1, 1, 0, {kVertical, kLevel}},
      {"plain", 300000, 0, 1, 1, 0, {kVertical}},
      {"left of the view, cross", 200000, 1, 2, 1, 500000, {kLevel}},
      {"left of the view, plain", 200000, 0, 2, 1, 500000, {}},
      {"level above the view", 505000, 1, 1, 4, 0, {Segment{{61, 20}, {61, 120}}}},  // x 50.5 rounds up
      {"no cursor", -1, 1, 1, 1, 0, {}},
  };
  for (const Case& c : kCases) {
    ScopedSettings settings;
    settings->CursorType = c.cursorType;
    ZeltoOtdrData t;
    BuildTrace(t, FlatShape());
    t.Header->Cursor = c.cursor;
    DspWave w(&t, kView);
    w.XZoom = c.xZoom;
    w.YZoom = c.yZoom;
    w.OriginX = c.originX;
    DspCursor cursor(w);
    RecordingDc dc;
    cursor.Draw(dc);
    // Dirty is cleared even when there was nothing to draw.
    EXPECT_EQ(cursor.Dirty, 0);
    EXPECT_EQ(Lines(dc), c.lines) << c.what << ": " << Show(Lines(dc));
  }
}

TEST(DspCursor, EraseRepaintsTheLastGeometryInTheBackground) {
  ScopedSettings settings;
  settings->CursorType = 1;
  ZeltoOtdrData t;
  BuildTrace(t, FlatShape());
  t.Header->Cursor = 300000;
  DspWave w(&t, kView);
  DspCursor cursor(w);
  RecordingDc dc;
  const platform::Pen mark{platform::PenStyle::Solid, 1, {0, 255, 0}};
  dc.SelectPen(mark);
  // A background other than black shows that Erase takes its colour from the context.
  dc.SetBackColour({0, 0, 64});
  cursor.Draw(dc);
  const auto drawn = Lines(dc);
  t.Header->Cursor = 700000;  // moved, but the old lines are what must go
  dc.Clear();
  cursor.Erase(dc);
  EXPECT_EQ(Lines(dc), drawn);
  for (const auto& r : dc.RecordsOf(DcOp::LineTo))
    EXPECT_EQ(r.pen, (platform::Pen{platform::PenStyle::Solid, 1, {0, 0, 64}}));
  // Erase draws with a pen of its own and has to put the caller's back.
  EXPECT_EQ(dc.CurrentPen(), mark);
}

TEST(DspGhostCursor, MirrorsReferenceAboutTheCursor) {
  struct Case {
    int32_t cursor, ref;
    std::vector<Segment> lines;
  };
  const Case kCases[] = {
      {200000, -1, {Segment{{50, 20}, {50, 120}}}},      // twice the cursor without REF
      {200000, 100000, {Segment{{40, 20}, {40, 120}}}},  // 2 x 200000 - 100000
      {600000, -1, {}},                                  // beyond the view
      {-1, 100000, {}},
  };
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    BuildTrace(t, FlatShape());
    t.Header->Cursor = c.cursor;
    t.Header->FixedPoints[FixedPointRef] = c.ref;
    DspWave w(&t, kView);
    DspGhostCursor ghost(w);
    RecordingDc dc;
    ghost.Draw(dc);
    EXPECT_EQ(Lines(dc), c.lines) << c.cursor << " " << c.ref << ": " << Show(Lines(dc));
    dc.Clear();
    // Erase repeats the last drawing, so after an empty Draw it must draw nothing either.
    ghost.Erase(dc);
    EXPECT_EQ(Lines(dc), c.lines);
  }
}

TEST(DspMarker, MainAndFitMarkersHaveTheirShapes) {
  ZeltoOtdrData t;
  BuildTrace(t, FlatShape());
  t.SetMarker(MarkerM1, 300000);  // M1: x 40, foot at y 109
  t.SetMarker(MarkerY1, 600000);  // Y1: x 70
  DspWave w(&t, kView);
  DspMarker markers(w);
  RecordingDc dc;
  // -1 stands for all markers; a slot number picks a single one.
  markers.Draw(dc, -1);

  const auto texts = dc.RecordsOf(DcOp::TextOut);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "1");  // Y1 first: M1 is drawn last, on top
  EXPECT_EQ(texts[0].points[0].x, 71);
  EXPECT_EQ(texts[0].points[0].y, 93);
  // The digit is centred on the marker, 40 - 4 = 36, and starts at the ring's top. Y1's digit
  // instead stands one pixel right of its stem.
  EXPECT_EQ(texts[1].points[0].x, 36);
  EXPECT_EQ(texts[1].points[0].y, 85);
  // Heights count up from the trace at y 109. Y1's stem is 16 long, up to 93, and its barbs go 8
  // out and 8 up. M1's stem is 8 long and ends at 101, where the ring begins.
  const std::vector<Segment> kStrokes = {
      {{62, 85}, {70, 93}}, {{78, 85}, {70, 93}}, {{70, 93}, {70, 109}},  // Y1 arrowhead and stem
      {{40, 101}, {40, 109}},                                              // M1 stem
  };
  EXPECT_EQ(Lines(dc), kStrokes) << Show(Lines(dc));
  const auto arcs = dc.RecordsOf(DcOp::Arc);
  ASSERT_EQ(arcs.size(), 1u);
  const std::vector<Point> ring = arcs[0].points;
  ASSERT_EQ(ring.size(), 4u);
  EXPECT_EQ(ring[0].x, 32);
  EXPECT_EQ(ring[0].y, 85);
  EXPECT_EQ(ring[1].x, 48);
  EXPECT_EQ(ring[1].y, 101);
  EXPECT_EQ(ring[2].x, 40);
  EXPECT_EQ(ring[2].y, 101);
  // Equal start and end points make the arc a full ring.
  EXPECT_EQ(ring[3].x, ring[2].x);
  EXPECT_EQ(ring[3].y, ring[2].y);
  // Slot 0 is M1. Its target covers ring and stem together, from y 85 down to the trace.
  const Rect r = markers.LabelRects[0];
  EXPECT_EQ(r.left, 32);
  EXPECT_EQ(r.top, 85);
  EXPECT_EQ(r.right, 48);
  EXPECT_EQ(r.bottom, 109);
}

// A marker shows from the first sample's position to the last one's, here 999 * 1000 = 999000 with
// StartOffset 0. The value -1 means unset and wins even where a StartOffset of -5000 would make it
// a real position.
TEST(DspMarker, ShownOnlyOnTheSamples) {
  struct Case {
    int32_t startOffset, position;
    bool shown;
  };
  const Case kCases[] = {
      {0, 999000, true},     // the last sample
      {0, 1000000, false},   // the position of sample SampleCount
      {0, 0, true},
      {0, -1, false},
      {-5000, -1, false},    // unset, though the samples start before 0
      {-5000, 0, true},
      {5000, 4999, false},
  };
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    TraceShape s = FlatShape();
    s.StartOffset = c.startOffset;
    BuildTrace(t, s);
    t.SetMarker(MarkerM2, c.position);
    DspWave w(&t, kView);
    DspMarker markers(w);
    RecordingDc dc;
    markers.Draw(dc, -1);
    // Slot 3 is M2; -1 in Positions marks a marker that is not shown.
    EXPECT_EQ(markers.Positions[3] != -1, c.shown) << c.startOffset << " " << c.position;
    EXPECT_EQ(dc.RecordsOf(DcOp::TextOut).size(), c.shown ? 1u : 0u) << c.startOffset << " " << c.position;
  }
}

// All six markers share x 40, so their targets overlap. Drawing runs from the last slot and the
// hit test from the first, so a hit goes to the marker drawn on top.
TEST(DspMarker, OverlappingMarkersHitTheFirstKind) {
  ZeltoOtdrData t;
  BuildTrace(t, FlatShape());
  for (uint32_t k = 0; k < 6; ++k) t.SetMarker(k, 300000);
  DspWave w(&t, kView);
  DspMarker markers(w);
  RecordingDc dc;
  markers.Draw(dc, -1);
  EXPECT_EQ(Texts(dc), (std::vector<std::string>{"3", "2", "2", "3", "1", "1"}));  // M3 .. M1
  struct Hit {
    Point p;
    int32_t kind;
  };
  // The target is 32 to 48 by 85 to 109, with left and top inside, right and bottom outside: (47,
  // 108) hits, while x 48 or y 109 misses.
  const Hit kHits[] = {{{32, 85}, 0}, {{47, 108}, 0}, {{48, 100}, -1}, {{40, 109}, -1}, {{31, 100}, -1}};
  for (const Hit& h : kHits) EXPECT_EQ(markers.HitTest(h.p), h.kind) << h.p.x << "," << h.p.y;

  t.SetMarker(MarkerM1, -1);
  // SetMarker was called on the trace, not on the markers object; Dirty makes the next Draw take
  // the positions from the trace again.
  markers.Dirty = 1;
  markers.Draw(dc, -1);
  EXPECT_EQ(markers.HitTest({40, 100}), 1);  // M1 gone: Y1 is next in slot order
}

TEST(DspMarker, EraseDrawsAllInTheBackgroundFromM1) {
  ZeltoOtdrData t;
  BuildTrace(t, FlatShape());
  for (uint32_t k = 0; k < 6; ++k) t.SetMarker(k, 100000 + 100000 * k);
  DspWave w(&t, kView);
  DspMarker markers(w);
  RecordingDc dc;
  const platform::Pen mark{platform::PenStyle::Solid, 1, {255, 255, 0}};
  dc.SelectPen(mark);
  dc.SetBackColour({0, 0, 0});
  dc.SetTextColour({255, 255, 0});
  markers.Draw(dc, -1);
  dc.Clear();
  markers.Erase(dc, -1);
  // The slots run M1, Y1, Y3, M2, Y2, M3, the reverse of the drawing order.
  EXPECT_EQ(Texts(dc), (std::vector<std::string>{"1", "1", "3", "2", "2", "3"}));
  for (const auto& r : dc.RecordsOf(DcOp::TextOut)) EXPECT_EQ(r.textColour, (platform::Colour{0, 0, 0}));
  for (const auto& r : dc.RecordsOf(DcOp::LineTo)) EXPECT_EQ(r.pen.colour, (platform::Colour{0, 0, 0}));
  EXPECT_EQ(dc.CurrentPen(), mark);
  // The pen comes back but the text colour stays at the background, so a caller has to set it
  // again before drawing visible labels.
  EXPECT_EQ(dc.TextColour(), (platform::Colour{0, 0, 0}));
  dc.Clear();
  markers.Erase(dc, 3);
  EXPECT_EQ(Texts(dc), (std::vector<std::string>{"2"}));
}

// A marker zoomed off the 16-bit range is not drawn, and its old label is no longer a target.
TEST(DspMarker, MarkerOffTheMappingRangeIsNeitherDrawnNorHit) {
  ZeltoOtdrData t;
  BuildTrace(t, FlatShape());
  t.SetMarker(MarkerM1, 999000);
  DspWave w(&t, kView);
  DspMarker markers(w);
  RecordingDc dc;
  markers.Draw(dc, -1);
  // A copy, because the next Draw changes LabelRects.
  const Rect old = markers.LabelRects[0];
  ASSERT_EQ(markers.HitTest({old.left, old.top}), 0);
  // Position 999000 now maps 99900 pixels right of the view's left edge, far above 32767.
  w.XZoom = 1000;
  markers.Dirty = 1;
  dc.Clear();
  markers.Draw(dc, -1);
  EXPECT_TRUE(dc.Records().empty());
  EXPECT_EQ(markers.HitTest({old.left, old.top}), -1);
}

// The REF arrow stands on the bottom edge of the view, y 120, and not on the trace. Its tip is 24
// pixels up at y 96, with barbs 8 out and 8 down, and it carries no text.
TEST(DspReference, ArrowheadAtTheFootOfTheView) {
  struct Case {
    int32_t ref;
    double xZoom;
    std::vector<Segment> lines;
  };
  const Case kCases[] = {
      {300000, 1, {Segment{{32, 104}, {40, 96}}, Segment{{48, 104}, {40, 96}}, Segment{{40, 96}, {40, 120}}}},
      {-1, 1, {}},
      {999000, 1000, {}},  // off the 16-bit range
  };
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    BuildTrace(t, FlatShape());
    t.Header->FixedPoints[FixedPointRef] = c.ref;
    DspWave w(&t, kView);
    w.XZoom = c.xZoom;
    DspReference ref(w);
    RecordingDc dc;
    ref.Draw(dc);
    EXPECT_EQ(Lines(dc), c.lines) << c.ref << ": " << Show(Lines(dc));
    EXPECT_TRUE(dc.RecordsOf(DcOp::TextOut).empty());
    // The rectangle is compared just for the row that draws a mark; it spans the barbs and the
    // whole stem.
    if (!c.lines.empty()) {
      EXPECT_EQ(ref.LabelRect.left, 32);
      EXPECT_EQ(ref.LabelRect.top, 96);
      EXPECT_EQ(ref.LabelRect.right, 48);
      EXPECT_EQ(ref.LabelRect.bottom, 120);
      dc.Clear();
      ref.Erase(dc);
      EXPECT_EQ(Lines(dc), c.lines);
    }
  }
}

}  // namespace
