// The page drawer on a recording context: the print graph's texts, boxes, pens and state
// marks, the empty frame, the difference shift, the scroll origins the multi-trace graph
// hands to the other traces, when the cursor is drawn, the caller's state given back, and the
// text positions of the three trace cells.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "DrawingTestSupport.h"
#include "tests/core/GlobalFixture.h"
#include "drawing/DrawWaveForm.h"
#include "formats/DataFileRW.h"
#include "platform/testing/TempDir.h"
#include "platform/gdi/RecordingDc.h"
#include "report/ReportData.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::DcOp;
using platform::DcRecord;
using platform::Point;
using platform::Rect;
using platform::RecordingDc;

// The text drawn from p on: the TextOut there and those that follow it without a gap on the
// same row (the cell grid draws one character per call). "" when nothing starts at p.
std::string TextFrom(const RecordingDc& dc, Point p) {
  std::string text;
  int32_t next = 0;
  bool started = false;
  for (const DcRecord& r : dc.Records()) {
    if (r.op != DcOp::TextOut) continue;
    const Point at = r.points[0];
    if (!started) {
      if (at.x != p.x || at.y != p.y) continue;
      started = true;
    } else if (at.y != p.y || at.x != next) {
      break;
    }
    text += r.text;
    next = at.x + r.textWidth;
  }
  return text;
}

bool HasRect(const RecordingDc& dc, DcOp op, Rect r) {
  for (const DcRecord& rec : dc.RecordsOf(op))
    if (rec.points[0].x == r.left && rec.points[0].y == r.top && rec.points[1].x == r.right &&
        rec.points[1].y == r.bottom)
      return true;
  return false;
}

// The y of every solid-pen line end of the trace, in call order.
std::vector<int32_t> SolidLineYs(const RecordingDc& dc) {
  std::vector<int32_t> ys;
  for (const DcRecord& r : dc.RecordsOf(DcOp::LineTo))
    if (r.pen.style == platform::PenStyle::Solid) ys.push_back(r.points[1].y);
  return ys;
}

class DrawWaveFormTest : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    Settings().Grid = 1;
    Settings().Average = 0;
  }

  // A trace of 1000 samples over a range of 1000000 at IOR 1.48, level 1000 everywhere, put
  // into the slot (the list owns it).
  ZeltoOtdrData* AddTrace(int32_t slot, drawtest::TraceShape shape = {}) {
    auto* t = new ZeltoOtdrData;
    drawtest::BuildTrace(*t, shape);
    std::snprintf(t->Path, sizeof t->Path, "/data/site/fibre%d.sor", slot);
    t->SetLabel("LBL");
    EXPECT_EQ(gOtdrDataList->Attach(t, slot), 1);
    return t;
  }

  DrawWaveForm drawer;
};

TEST_F(DrawWaveFormTest, PrintGraphTextsBoxesAndStateMarks) {
  struct Case {
    int32_t cursorLink, slopeFit, twoPoint, applied, ref, average;
    const char* rightText;
    std::vector<std::string> marks;  // rows 11 and below
  };
  const Case kCases[] = {
      {0, 0, 0, 0, -1, 0, "   1.013km", {"LSA"}},
      {1, 1, 1, 1, 0, 1, "AVG'NG 50%", {"LNK", "SFT", "TPA", "FIL", "REF"}},
      {0, 1, 0, 1, -1, 0, "   1.013km", {"SFT", "LSA", "FIL"}},
  };
  for (const Case& c : kCases) {
    gOtdrDataList->CloseAll();
    ZeltoOtdrData* t = AddTrace(0);
    Settings().CursorLink = c.cursorLink;
    Settings().SlopeFit = c.slopeFit;
    Settings().Average = c.average;
    t->SetApproximationMethod(c.twoPoint);
    t->ApproximationApplied = c.applied;
    t->Header->FixedPoints[FixedPointRef] = c.ref;
    t->AverageSet = 64;
    t->AverageDone = 32;

    RecordingDc dc;
    // 80 x 22 cells of 10 x 20.
    EXPECT_EQ(drawer.DrawTraceGraph(dc, Rect{0, 0, 800, 440}, nullptr, 0), 1);
    const std::string at = std::string("case ") + c.rightText;
    EXPECT_EQ(TextFrom(dc, {800, -6}), "   1km") << at;
    EXPECT_EQ(TextFrom(dc, {40, 420}), "   0.000km") << at;
    EXPECT_EQ(TextFrom(dc, {800, 420}), c.rightText) << at;
    EXPECT_EQ(TextFrom(dc, {0, 120}), "1.25") << at;
    EXPECT_EQ(TextFrom(dc, {0, 140}), "dB/div") << at;
    // 0.101 km per division, centred under the wave area from x = 70 to 800.
    EXPECT_EQ(TextFrom(dc, {380, 425}), "0.101km/div") << at;
    EXPECT_TRUE(HasRect(dc, DcOp::Rectangle, {-2, 118, 62, 162})) << at;
    EXPECT_TRUE(HasRect(dc, DcOp::Rectangle, {378, 423, 492, 447})) << at;
    for (size_t i = 0; i < c.marks.size(); ++i)
      EXPECT_EQ(TextFrom(dc, {0, 220 + 20 * static_cast<int32_t>(i)}), c.marks[i]) << at << " mark " << i;
    EXPECT_EQ(TextFrom(dc, {0, 220 + 20 * static_cast<int32_t>(c.marks.size())}), "") << at;

    // The wave area's frame in a solid one-pixel pen, its grid dotted, all of it black.
    bool frame = false;
    for (const DcRecord& r : dc.RecordsOf(DcOp::Rectangle))
      if (r.points[0].x == 70 && r.points[0].y == 20 && r.points[1].x == 800 && r.points[1].y == 420)
        frame = r.pen.style == platform::PenStyle::Solid && r.pen.width == 1 && r.brush.style == platform::BrushStyle::Null;
    EXPECT_TRUE(frame) << at;
    int32_t dotted = 0;
    for (const DcRecord& r : dc.RecordsOf(DcOp::LineTo)) {
      if (r.pen.style == platform::PenStyle::Dot) ++dotted;
      EXPECT_EQ(r.pen.colour, (platform::Colour{0, 0, 0})) << at;
    }
    EXPECT_EQ(dotted, 9 + 7) << at;
    for (const DcRecord& r : dc.RecordsOf(DcOp::TextOut)) EXPECT_EQ(r.backMode, platform::BackMode::Transparent);
  }
}

TEST_F(DrawWaveFormTest, NoTraceOrAFileThatDoesNotLoadDrawsTheEmptyFrame) {
  for (const char* file : {static_cast<const char*>(nullptr), "/no/such/file.sor"}) {
    RecordingDc dc;
    EXPECT_EQ(drawer.DrawTraceGraph(dc, Rect{5, 5, 808, 450}, file, 1), 0);
    ASSERT_EQ(dc.RecordsOf(DcOp::Rectangle).size(), 1u);
    EXPECT_TRUE(HasRect(dc, DcOp::Rectangle, {5, 5, 805, 445}));
    EXPECT_TRUE(dc.RecordsOf(DcOp::TextOut).empty());
    EXPECT_TRUE(dc.RecordsOf(DcOp::LineTo).empty());
  }
  EXPECT_STREQ(drawer.FileName, "/no/such/file.sor");
}

TEST_F(DrawWaveFormTest, DifferenceTraceIsRaisedByTheShiftDrawnOrOther) {
  Settings().Grid = 0;
  Settings().DiffYShift = 0.25;
  const Rect view{0, 0, 1000, 400};
  // The same samples drawn as an ordinary trace, then as a difference trace: 0.25 of the
  // height (100 pixels) higher, each point.
  ZeltoOtdrData* t = AddTrace(0);
  RecordingDc plain;
  drawer.DrawWave(t, plain, view, EventMarkNone, 0, 0, 0);
  t->TraceKind = TraceKindDifference;
  RecordingDc raised;
  drawer.DrawWave(t, raised, view, EventMarkNone, 0, 0, 0);
  const std::vector<int32_t> a = SolidLineYs(plain);
  const std::vector<int32_t> b = SolidLineYs(raised);
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i] - b[i], 100) << i;

  // As the other trace of a multi-trace graph it is raised the same way.
  t->TraceKind = TraceKindNormal;
  ZeltoOtdrData* diff = AddTrace(1);
  diff->TraceKind = TraceKindDifference;
  gOtdrDataList->Select(0);
  RecordingDc both;
  drawer.DrawWave(t, both, view, EventMarkNone, 0, 1, 0);
  EXPECT_EQ(diff->ViewState.YOffset, -2500);
  const std::vector<int32_t> ys = SolidLineYs(both);
  ASSERT_EQ(ys.size(), 2 * a.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(ys[a.size() + i] - ys[i], 100) << i;
}

TEST_F(DrawWaveFormTest, MultiTraceGraphMovesTheOtherOriginsOnly) {
  ZeltoOtdrData* current = AddTrace(0);
  drawtest::TraceShape wide;
  wide.Range = 2000000;
  wide.DbRange = 20.0;
  ZeltoOtdrData* other = AddTrace(2, wide);
  ZeltoOtdrData* diff = AddTrace(5);
  diff->TraceKind = TraceKindDifference;
  gOtdrDataList->Select(0);
  current->ViewState = ViewState{2.0, 2.0, 300000, 1000};
  other->ViewState = ViewState{1.0, 1.0, 0, 0};
  Settings().YShift[0] = 0.2;
  Settings().YShift[2] = 0.1;
  Settings().DiffYShift = 0.25;

  // The single-trace graph leaves the others alone.
  RecordingDc single;
  EXPECT_EQ(drawer.DrawTraceGraph(single, Rect{0, 0, 800, 440}, nullptr, 0), 1);
  EXPECT_EQ(other->ViewState, (ViewState{1.0, 1.0, 0, 0}));

  // Shown span 500000 and 5000 (0.001 dB): the other takes the current origin plus the
  // shift difference, 5000 x 0.2 - 5000 x 0.1 + 1000; the difference trace -5000 x 0.25.
  RecordingDc dc;
  EXPECT_EQ(drawer.DrawTraceGraph(dc, Rect{0, 0, 800, 440}, nullptr, 1), 1);
  EXPECT_EQ(other->ViewState.XOffset, 300000);
  EXPECT_EQ(other->ViewState.YOffset, 1500);
  EXPECT_EQ(other->ViewState.XZoom, 1.0);
  EXPECT_EQ(diff->ViewState.XOffset, 300000);
  EXPECT_EQ(diff->ViewState.YOffset, -1250);
  EXPECT_EQ(current->ViewState, (ViewState{2.0, 2.0, 300000, 1000}));
}

TEST_F(DrawWaveFormTest, CursorAndGhostFollowMarkersReportAndBitmapSet) {
  Settings().GhostCursor = 1;
  Settings().Grid = 0;
  ZeltoOtdrData* t = AddTrace(0);
  t->Header->Cursor = 250000;  // x = 250 in a 1000-pixel view
  struct Case {
    int32_t markers, allTraces, eventPrint, bitmapSet;
    bool drawn;
  };
  const Case kCases[] = {
      {1, 0, 0, -1, true}, {0, 1, 0, -1, true}, {1, 0, 1, -1, false},
      {0, 0, 0, -1, false}, {0, 0, 1, 0, true}, {1, 0, 1, 1, false},
  };
  for (const Case& c : kCases) {
    GlobalReportData()->SetEventPrint(c.eventPrint);
    Settings().BitmapSetInUse = c.bitmapSet;
    RecordingDc dc;
    drawer.DrawWave(t, dc, Rect{0, 0, 1000, 400}, EventMarkNone, c.markers, c.allTraces, 0);
    bool cursor = false, ghost = false;
    for (const DcRecord& r : dc.RecordsOf(DcOp::LineTo)) {
      if (r.points[0].x == 250 && r.points[1].x == 250 && r.pen.style == platform::PenStyle::Solid) cursor = true;
      if (r.points[0].x == 500 && r.pen.style == platform::PenStyle::Dash) ghost = true;
    }
    EXPECT_EQ(cursor, c.drawn) << c.markers << c.allTraces << c.eventPrint << c.bitmapSet;
    EXPECT_EQ(ghost, c.drawn) << c.markers << c.allTraces << c.eventPrint << c.bitmapSet;
  }
  Settings().BitmapSetInUse = -1;
}

TEST_F(DrawWaveFormTest, CallerStateAndClipAreGivenBack) {
  ZeltoOtdrData* t = AddTrace(0);
  t->Header->FixedPoints[FixedPointRef] = 100000;
  for (bool clipped : {false, true}) {
    RecordingDc dc;
    const platform::Pen pen{platform::PenStyle::Dash, 0, {1, 2, 3}};
    dc.SelectPen(pen);
    dc.SetTextAlign(platform::kAlignBaseline);
    if (clipped) dc.SetClipRect(Rect{10, 10, 500, 300});
    drawer.DrawWave(t, dc, Rect{20, 20, 620, 320}, EventMarkOwn, 1, 0, 0);
    // The wave itself was clipped to its area, within the caller's clip.
    bool inArea = false;
    for (const DcRecord& r : dc.RecordsOf(DcOp::LineTo))
      if (r.clipped && r.clip.left == 20 && r.clip.top == 20 && r.clip.right == (clipped ? 500 : 620) &&
          r.clip.bottom == (clipped ? 300 : 320))
        inArea = true;
    EXPECT_TRUE(inArea);
    EXPECT_EQ(dc.CurrentPen(), pen);
    EXPECT_EQ(dc.TextAlign(), platform::kAlignBaseline);
    const DcRecord& last = dc.Records().back();
    if (clipped) {
      ASSERT_EQ(last.op, DcOp::SetClipRect);
      const Rect box = dc.GetClipBox();
      EXPECT_EQ(box.left, 10);
      EXPECT_EQ(box.top, 10);
      EXPECT_EQ(box.right, 500);
      EXPECT_EQ(box.bottom, 300);
    } else {
      EXPECT_EQ(last.op, DcOp::ResetClip);
    }
  }
}

TEST_F(DrawWaveFormTest, FullRangeHasNoInnerGridAndShowsTheWholeTrace) {
  ZeltoOtdrData* t = AddTrace(0);
  t->ViewState = ViewState{4.0, 2.0, 500000, 0};
  RecordingDc dc;
  drawer.DrawWave(t, dc, Rect{0, 0, 500, 200}, EventMarkNone, 0, 0, 1);
  int32_t minX = 1 << 30, maxX = -(1 << 30);
  for (const DcRecord& r : dc.RecordsOf(DcOp::LineTo)) {
    EXPECT_NE(r.pen.style, platform::PenStyle::Dot);
    minX = std::min({minX, r.points[0].x, r.points[1].x});
    maxX = std::max({maxX, r.points[0].x, r.points[1].x});
  }
  // 1000 samples over 500 pixels: the line runs from the left edge to the right one.
  EXPECT_LE(minX, 1);
  EXPECT_GE(maxX, 498);
  EXPECT_TRUE(HasRect(dc, DcOp::Rectangle, {0, 0, 500, 200}));
  // The trace's own view is not touched.
  EXPECT_EQ(t->ViewState, (ViewState{4.0, 2.0, 500000, 0}));
}

TEST_F(DrawWaveFormTest, MasterEventsByDirectoryAndMasterMode) {
  ZeltoOtdrData* t = AddTrace(0);
  t->Header->FixedPoints[FixedPointRef] = 100000;
  ReportData& report = *GlobalReportData();
  report.SetSiteDirectory(0, "/data/up");
  report.SetSiteDirectory(1, "/data/down");
  // Master distances of three events (the last is the fibre end), in km x 1e6: 1.01281 km per
  // 1000000 position units at IOR 1.48.
  report.SetEventNum(2);
  const int32_t km[2][3] = {{202562, 405125, 607687}, {303844, 506406, 708968}};
  for (int32_t d = 0; d < 2; ++d)
    for (int32_t n = 0; n < 3; ++n) report.SetEventDistance(d, n, km[d][n]);
  // The reference traces of the sites, entries 1 to 3 at their positions.
  for (int32_t d = 0; d < 2; ++d) {
    ZeltoOtdrData* ref = report.GetRefTrace(d);
    ASSERT_NE(ref, nullptr);
    ref->EventCount = 4;
    for (int32_t i = 1; i < 4; ++i) ref->Events[i].Position = (d == 0 ? 100000 : 150000) * (i + 1);
  }
  struct Case {
    const char* file;
    int32_t reportMode, masterMode;
    std::vector<int32_t> apexes;  // x of each pointer, REF first
  };
  const Case kCases[] = {
      {"/data/up/a.sor", 0, 0, {100, 200, 400, 600}},
      {"/DATA/DOWN/a.sor", 0, 0, {100, 300, 500, 700}},  // the directory compares without case
      {"/elsewhere/a.sor", 0, 0, {100, 200, 400, 600}},  // neither: site 1
      {"/data/down/a.sor", 1, 1, {100, 300, 450, 600}},
      {"/data/up/a.sor", 1, 1, {100, 200, 300, 400}},
  };
  static int32_t mode = 0;
  Lib().SetReportModeSource([] { return mode; });
  for (const Case& c : kCases) {
    mode = c.reportMode;
    report.SetMasterMode(c.reportMode, c.masterMode);
    std::snprintf(drawer.FileName, sizeof drawer.FileName, "%s", c.file);
    RecordingDc dc;
    drawer.DrawWave(t, dc, Rect{0, 0, 1000, 400}, EventMarkMaster, 1, 0, 0);
    std::vector<int32_t> apexes;
    for (const DcRecord& r : dc.RecordsOf(DcOp::Polygon)) apexes.push_back(r.points[0].x);
    EXPECT_EQ(apexes, c.apexes) << c.file << " " << c.reportMode;
    EXPECT_EQ(drawtest::Texts(dc), (std::vector<std::string>{"R", "1", "2", "E"})) << c.file;
  }
}

// ---- Trace cells ----

class TraceCellTest : public DrawWaveFormTest {
 protected:
  ZeltoOtdrData* Cell() {
    drawtest::TraceShape shape;
    shape.DbRange = 8.0;
    ZeltoOtdrData* t = AddTrace(0, shape);
    t->AverageSet = 1024;
    return t;
  }
};

TEST_F(TraceCellTest, NormalLayoutTextPositions) {
  struct Case {
    int32_t wavelength, pulse, ref, applied;
    Point wavelengthAt;
    const char* wavelengthText;
    const char* pulseText;
    const char* leftEdge;
  };
  const Case kCases[] = {
      {13100, 1000, -1, 0, {30, 40}, "1.31um", "  1us", "   0.000   km"},
      {16250, 500, 100000, 1, {20, 40}, "1.625um", "500ns", "  -0.101   km"},
  };
  for (const Case& c : kCases) {
    gOtdrDataList->CloseAll();
    ZeltoOtdrData* t = Cell();
    t->Header->Wavelength = static_cast<int16_t>(c.wavelength);
    t->Header->PulseWidth = static_cast<int16_t>(c.pulse);
    t->Header->FixedPoints[FixedPointRef] = c.ref;
    t->ApproximationApplied = c.applied;
    RecordingDc dc;
    drawer.DrawNormalImage(0, dc, Rect{0, 0, 640, 400}, nullptr, 0, -1);  // cells 10 x 20
    const std::string at = c.wavelengthText;
    EXPECT_EQ(TextFrom(dc, {120, 0}), "TRACE FILE:fibre0:LBL") << at;
    EXPECT_EQ(TextFrom(dc, {90, 20}), "  40.160dB") << at;
    EXPECT_EQ(TextFrom(dc, c.wavelengthAt), c.wavelengthText) << at;
    EXPECT_EQ(TextFrom(dc, {40, 60}), "  1km") << at;
    EXPECT_EQ(TextFrom(dc, {30, 80}), "    1m") << at;
    EXPECT_EQ(TextFrom(dc, {40, 100}), c.pulseText) << at;
    EXPECT_EQ(TextFrom(dc, {20, 120}), "1.48000") << at;
    EXPECT_EQ(TextFrom(dc, {20, 140}), " 0.00dB") << at;
    EXPECT_EQ(TextFrom(dc, {20, 180}), " 1.0dB/") << at;
    EXPECT_EQ(TextFrom(dc, {20, 200}), "101.3m/") << at;
    EXPECT_EQ(TextFrom(dc, {20, 240}), c.ref >= 0 ? "REF" : "") << at;
    EXPECT_EQ(TextFrom(dc, {60, 240}), c.applied ? "FIL" : "") << at;
    EXPECT_EQ(TextFrom(dc, {10, 260}), "AVE 2^10") << at;
    EXPECT_EQ(TextFrom(dc, {60, 280}), "LSA") << at;
    EXPECT_EQ(TextFrom(dc, {80, 380}), c.leftEdge) << at;
    // The wave area and the two range indicators.
    EXPECT_TRUE(HasRect(dc, DcOp::Rectangle, {120, 60, 640, 380})) << at;
    EXPECT_TRUE(HasRect(dc, DcOp::Rectangle, {110, 60, 120, 380})) << at;
    EXPECT_TRUE(HasRect(dc, DcOp::FillRect, {110, 60, 120, 380})) << at;
    EXPECT_TRUE(HasRect(dc, DcOp::Rectangle, {120, 40, 640, 50})) << at;
    EXPECT_TRUE(HasRect(dc, DcOp::FillRect, {120, 40, 640, 50})) << at;
  }

  // Too low for the grid: the height decides, cells of 5 x 10 from the left edge.
  RecordingDc low;
  drawer.DrawNormalImage(0, low, Rect{0, 0, 640, 200}, nullptr, 0, -1);
  EXPECT_EQ(TextFrom(low, {20, 30}), "  1km");
  EXPECT_TRUE(HasRect(low, DcOp::Rectangle, {60, 30, 320, 190}));
}

TEST_F(TraceCellTest, KX4340LayoutPanelAndAverage) {
  ZeltoOtdrData* t = Cell();
  t->Header->FixedPoints[FixedPointRef] = 100000;
  t->Header->Cursor = 300000;
  t->SetMarker(MarkerM1, 200000);
  t->SetMarker(MarkerM2, 500000);
  struct Case {
    int32_t average, returnLossMode;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}}) {
    Settings().Average = c.average;
    t->SetReturnLossMode(c.returnLossMode);
    RecordingDc dc;
    drawer.DrawKX4340Image(0, dc, Rect{0, 0, 640, 480}, nullptr, 0, -1);  // cells 16 x 24
    EXPECT_EQ(TextFrom(dc, {256, 0}), "LBL");
    EXPECT_EQ(TextFrom(dc, {256, 24}), "FILE F:fibre0W");
    EXPECT_EQ(TextFrom(dc, {80, 24}), "  40.160dB");
    EXPECT_EQ(TextFrom(dc, {128, 384}), "  -0.101   km");
    // The cursor counts from REF, the marker span does not.
    EXPECT_EQ(TextFrom(dc, {16, 408}), "   0.203");
    EXPECT_EQ(TextFrom(dc, {192, 408}), "km");
    EXPECT_TRUE(HasRect(dc, DcOp::Rectangle, {0, 408, 640, 480}));
    if (c.average) {
      EXPECT_EQ(TextFrom(dc, {432, 384}), "");
      // The exponent follows at column 38 in a half-size font.
      EXPECT_EQ(TextFrom(dc, {528, 384}), "AVE 210");
      for (const DcRecord& r : dc.RecordsOf(DcOp::TextOut))
        if (r.points[0].x == 608 && r.points[0].y == 384) {
          EXPECT_EQ(r.font.height, 12);
        }
    } else {
      EXPECT_EQ(TextFrom(dc, {432, 384}), "   0.912   km");
    }
    if (c.returnLossMode) {
      EXPECT_EQ(TextFrom(dc, {0, 432}), "RETURN LOSS");
      // Marker 1's distance from the trace start, not from REF.
      EXPECT_EQ(TextFrom(dc, {224, 432}), "   0.203");
      EXPECT_TRUE(HasRect(dc, DcOp::Ellipse, {228, 412, 244, 428}));
      EXPECT_TRUE(HasRect(dc, DcOp::Ellipse, {436, 412, 452, 428}));
    } else {
      EXPECT_EQ(TextFrom(dc, {0, 432}), "SPLICE LOSS");
      EXPECT_EQ(TextFrom(dc, {224, 432}), "   0.304");
      EXPECT_EQ(TextFrom(dc, {400, 432}), "km");
      EXPECT_TRUE(dc.RecordsOf(DcOp::Ellipse).empty());
    }
  }
}

TEST_F(TraceCellTest, KX5850LayoutTextsAndOverview) {
  ZeltoOtdrData* t = Cell();
  t->Header->FixedPoints[FixedPointRef] = 100000;
  t->SetMarker(MarkerM1, 200000);
  t->SetMarker(MarkerM2, 500000);
  t->AveragingMode = 1;
  t->AveragingTimeSet = 3725;
  Settings().GhostCursor = 0;
  RecordingDc dc;
  drawer.DrawKX5850Image(0, dc, Rect{0, 0, 594, 425}, nullptr, 0, -1);  // cells 9 x 17
  EXPECT_EQ(TextFrom(dc, {0, 0}), "  40.160dB");
  EXPECT_TRUE(HasRect(dc, DcOp::Rectangle, {0, 0, 90, 17}));
  EXPECT_EQ(TextFrom(dc, {153, 0}), "fibre0.sor:LBL");
  // The label is cut at 36 bytes, never inside a double-byte character.
  t->SetLabel((std::string(35, 'A') + "\x82\xa0" + "BBB").c_str());
  RecordingDc cut;
  drawer.DrawKX5850Image(0, cut, Rect{0, 0, 594, 425}, nullptr, 0, -1);
  EXPECT_EQ(TextFrom(cut, {153, 0}), "fibre0.sor:" + std::string(35, 'A'));
  EXPECT_EQ(TextFrom(dc, {549, 0}), "  1km");
  EXPECT_EQ(TextFrom(dc, {0, 38}), "1.0");
  EXPECT_EQ(TextFrom(dc, {0, 55}), "dB/");
  EXPECT_EQ(TextFrom(dc, {0, 323}), "Distance");
  // Splice and return loss are always shown, dashes when there is no value; the value
  // starts at column 40 and "dB" at 49, right after the title.
  EXPECT_EQ(TextFrom(dc, {261, 323}), "Splice Loss: ---.---dB");
  EXPECT_EQ(TextFrom(dc, {360, 340}), ": ---.---dB");
  EXPECT_EQ(TextFrom(dc, {108, 340}), "1.31um");
  EXPECT_EQ(TextFrom(dc, {90, 357}), ":    1us");
  EXPECT_EQ(TextFrom(dc, {225, 391}), "   0.304");
  EXPECT_EQ(TextFrom(dc, {90, 408}), ":1:02:05     ");
  EXPECT_EQ(TextFrom(dc, {252, 306}), "   101.3 m/1m");
  bool heading = false;
  for (const DcRecord& r : dc.RecordsOf(DcOp::TextOut))
    if (r.text == "Marker 1-2" && r.points[0].x == 279 && r.points[0].y == 357 && r.align == platform::kAlignCenter)
      heading = true;
  EXPECT_TRUE(heading);

  // The overview: frame, whole trace, REF, but no grid lines, markers or cursor.
  const Rect overview{468, 323, 594, 425};
  EXPECT_TRUE(HasRect(dc, DcOp::Rectangle, overview));
  int32_t overviewLines = 0;
  bool refFoot = false;
  for (const DcRecord& r : dc.Records()) {
    if (!r.clipped || r.clip.left != overview.left || r.clip.top != overview.top) continue;
    EXPECT_NE(r.op, DcOp::Arc);
    EXPECT_NE(r.pen.style, platform::PenStyle::Dot);
    if (r.op == DcOp::LineTo) ++overviewLines;
    if (r.op == DcOp::LineTo && r.points[1].y == overview.bottom) refFoot = true;
  }
  EXPECT_GT(overviewLines, 10);
  EXPECT_TRUE(refFoot);
}

TEST_F(TraceCellTest, NoTraceDrawsTheEmptyGrid) {
  RecordingDc dc;
  drawer.DrawKX5850Image(0, dc, Rect{3, 4, 597, 429}, nullptr, 0, -1);
  ASSERT_EQ(dc.RecordsOf(DcOp::Rectangle).size(), 1u);
  EXPECT_TRUE(dc.RecordsOf(DcOp::TextOut).empty());
  EXPECT_TRUE(HasRect(dc, DcOp::Rectangle, {3, 4, 597, 429}));
}

TEST_F(TraceCellTest, PreparationBySetInUse) {
  platform::testing::TempDir dir;
  ZeltoOtdrData* current = Cell();
  const std::string file = dir.File("stored.vtd");
  DataFileRW rw;
  ASSERT_EQ(rw.Save(file.c_str(), *current), 1);
  current->Modified = 0;
  // The view as the user left it: cursor, a marker, REF and the two-point method.
  current->Header->Cursor = 500000;
  current->SetMarker(MarkerM1, 300000);
  current->Header->FixedPoints[FixedPointRef] = 100000;
  current->SetApproximationMethod(1);
  current->Modified = 0;
  auto cursorDrawn = [](const RecordingDc& dc) {
    for (const DcRecord& r : dc.RecordsOf(DcOp::LineTo))
      if (r.pen.style == platform::PenStyle::Solid && r.points[0].x == 380 && r.points[1].x == 380 &&
          r.points[0].y == 60 && r.points[1].y == 380)
        return true;
    return false;
  };
  struct Case {
    int32_t set;
    bool copied;
  };
  for (const Case c : {Case{0, true}, Case{1, false}}) {
    Settings().BitmapSetInUse = c.set;
    RecordingDc dc;
    drawer.DrawNormalImage(0, dc, Rect{0, 0, 640, 400}, file.c_str(), 0, -1);
    // Save As shows the reloaded file with the marks of the view; Convert as it was stored.
    EXPECT_EQ(cursorDrawn(dc), c.copied) << c.set;
    EXPECT_EQ(TextFrom(dc, {20, 240}), c.copied ? "REF" : "") << c.set;
    EXPECT_EQ(TextFrom(dc, {60, 280}), c.copied ? "TPA" : "LSA") << c.set;
    EXPECT_EQ(current->Modified, 0) << c.set;
  }

  // A report page in waveform print against the master takes the master's REF of the cell's
  // direction into the trace it draws.
  Settings().BitmapSetInUse = -1;
  ReportData& report = *GlobalReportData();
  report.SetMasterMode(1, 1);
  report.RefSet[1] = 1;
  report.RefPosition[1] = 200000;
  Lib().SetReportModeSource([] { return 1; });
  RecordingDc page;
  drawer.DrawNormalImage(1, page, Rect{0, 0, 640, 400}, nullptr, 0, -1);
  EXPECT_EQ(current->Header->FixedPoints[FixedPointRef], 200000);
  EXPECT_EQ(current->Modified, 1);
  EXPECT_EQ(TextFrom(page, {80, 380}), "  -0.203   km");
}

}  // namespace
