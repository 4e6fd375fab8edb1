// Level and distance texts, units, fibre types, averaging and the default window placement.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GlobalFixture.h"
#include "platform/Cursor.h"
#include "platform/gdi/ScreenMetrics.h"
#include "trace/ZeltoOtdrData.h"

namespace {

class ZeltoLibFormat : public GlobalFixture {};

TEST_F(ZeltoLibFormat, LevelTextsByScaleAndWidth) {
  const int32_t none = ZeltoLib::kNoLevel;
  struct Case { int32_t scale; int32_t mode; int32_t v; const char* text; };
  const Case kCases[] = {
      // 0.001 dB
      {0, 0, none, " ---.---"},    {0, 0, 999999, " 999.999"},  {0, 0, 1000000, " ***.***"},
      {0, 0, -999999, "-999.999"}, {0, 0, -1000000, " ***.***"}, {0, 0, 1234, "   1.234"},
      {0, 1, 1234, "1.234"},       {0, 1, -50, "-0.050"},       {0, 1, none, " ---.---"},
      // 0.01 dB
      {1, 0, 1234, "   1.23 "},    {1, 1, 1234, "1.23 "},       {1, 0, 999994, " 999.99 "},
      {1, 0, 999995, " ***.** "},  {1, 0, -999995, " ***.** "}, {1, 0, none, " ---.-- "},
      // 0.1 dB
      {2, 0, none, " ---.-  "},    {2, 0, 999949, " 999.9  "},  {2, 1, 999949, "999.9  "},
      {2, 0, 999950, " ***.*  "},  {2, 1, 999950, " ***.*  "},  {2, 0, -999950, " ***.*  "},
      {2, 0, 0, "   0.0  "},
      // the two-decimal form ignores the scale setting
      {0, -1, 1234, "1.23 "},      {2, -1, -1234, "-1.23 "},    {7, -1, 999995, " ***.** "},
      {1, -1, none, " ---.-- "},
      // an unknown scale gives nothing
      {3, 0, 1234, ""},            {-1, 1, 1234, ""},
  };
  for (const auto& c : kCases) {
    Settings().DbScale = c.scale;
    EXPECT_STREQ(Lib().FormatLevel(c.v, c.mode), c.text) << "scale " << c.scale << " mode " << c.mode << " v " << c.v;
  }
}

// A trace without events whose lengths follow the IOR 1.48 alone.
struct TraceFixture {
  explicit TraceFixture(int32_t resolution) {
    trace.Header->Resolution = resolution;
    trace.Ior = 1480000;
    trace.Header->FixedPoints[FixedPointRef] = -1;
  }
  // The position difference that makes km along the fibre.
  static int32_t Span(double km) { return static_cast<int32_t>(km * 1e6 * 1.48 / 1.49896229 + 0.5); }
  ZeltoOtdrData trace;
};

TEST_F(ZeltoLibFormat, DistanceTextsInTheCurrentUnitWithinTheField) {
  const int32_t coarse = 20000;
  const int32_t fine = 5000;
  struct Case { int32_t unit; int32_t resolution; bool fineFlag; double km; const char* text; };
  const Case kCases[] = {
      {0, coarse, false, 1.5, "   1.500"},      {0, coarse, false, 1500, " 999.999"},
      {0, coarse, false, -1500, "-999.999"},    {1, coarse, false, 2, "   1.243"},
      {2, coarse, false, 0.3048, "   1.000"},   {0, fine, true, 1.23456, "   1.23456"},
      {0, fine, true, 1500, " 999.99999"},      {0, fine, true, -1500, "-999.99999"},
      {0, fine, false, 1.23456, "   1.235"},    // fine trace, coarse request
      {0, coarse, true, 1.23456, "   1.235"},   // fine request, coarse trace
      {0, 10000, true, 1.23456, "   1.235"},    // 10000 is the first coarse resolution
  };
  for (const auto& c : kCases) {
    Settings().DistanceUnit = c.unit;
    TraceFixture t(c.resolution);
    const int32_t span = TraceFixture::Span(c.km);
    const char* text = Lib().FormatDistance(&t.trace, 100, 100 + span, c.fineFlag);
    EXPECT_EQ(text, global_->GetScratchBuffer());
    EXPECT_STREQ(text, c.text) << c.km << " km unit " << c.unit;
  }
}

TEST_F(ZeltoLibFormat, DistanceFromTheReferencePoint) {
  TraceFixture t(20000);
  const int32_t span = TraceFixture::Span(2.0);
  EXPECT_STREQ(Lib().FormatDistanceFromReference(span, &t.trace, false), "   2.000");  // REF unset: from 0
  t.trace.Header->FixedPoints[FixedPointRef] = 3 * span;
  EXPECT_STREQ(Lib().FormatDistanceFromReference(span, &t.trace, false), "  -4.000");
  EXPECT_STREQ(Lib().FormatDistanceFromReference(4 * span, &t.trace, false), "   2.000");
}

TEST_F(ZeltoLibFormat, MissingDistanceTexts) {
  TraceFixture fineTrace(5000);
  TraceFixture coarseTrace(20000);
  EXPECT_STREQ(Lib().NoDistanceText(&fineTrace.trace, true), " ---.-----");
  EXPECT_STREQ(Lib().NoDistanceText(&fineTrace.trace, false), " ---.---");
  EXPECT_STREQ(Lib().NoDistanceText(&coarseTrace.trace, true), " ---.---");
  EXPECT_STREQ(Lib().NoDistanceText(nullptr, true), " ---.---");
}

TEST_F(ZeltoLibFormat, UnitFactorsAndTexts) {
  struct Case { int32_t unit; double factor; const char* text; };
  const Case kCases[] = {{0, 1.0, "km"}, {1, 1.609344, "mile"}, {2, 0.3048, "kf"}, {3, 1.0, ""}};
  for (const auto& c : kCases) {
    Settings().DistanceUnit = c.unit;
    EXPECT_DOUBLE_EQ(Lib().DistanceUnitFactor(c.unit), c.factor) << c.unit;
    EXPECT_DOUBLE_EQ(Lib().DistanceUnitFactor(-1), c.factor) << c.unit;  // -1: the setting
    EXPECT_STREQ(Lib().DistanceUnitText(), c.text) << c.unit;
  }
  Settings().DistanceUnit = 1;
  EXPECT_DOUBLE_EQ(Lib().KmToUnit(1.609344, -1), 1.0);
  EXPECT_DOUBLE_EQ(Lib().UnitToKm(10.0, 2), 3.048);
  EXPECT_DOUBLE_EQ(Lib().KmToUnit(5.0, 0), 5.0);
}

TEST_F(ZeltoLibFormat, FiberTypeByWavelength) {
  struct Case { int32_t wavelength; int32_t fiber; };
  const Case kCases[] = {{0, FiberGi},       {8500, FiberGi},   {8501, FiberGi},   {13000, FiberGi},
                         {13001, FiberSm},   {13100, FiberSm},  {15500, FiberSm},  {16500, FiberSm},
                         {16501, FiberSm},   {-5, FiberGi}};
  for (const auto& c : kCases) EXPECT_EQ(ZeltoLib::FiberTypeForWavelength(c.wavelength), c.fiber) << c.wavelength;
}

TEST_F(ZeltoLibFormat, AveragingTakesTheLargerOfDoneAndSet) {
  ZeltoOtdrData t;
  t.AverageDone = 1024;
  t.AverageSet = 512;
  t.AveragingTimeDone = 30;
  t.AveragingTimeSet = 180;
  EXPECT_EQ(ZeltoLib::GetAverageCount(t), 1024);
  EXPECT_EQ(ZeltoLib::GetAveragingTime(t), 180);
}

MdiClientArea TestClientArea() { return MdiClientArea{1202, 802, 2, 20}; }

TEST_F(ZeltoLibFormat, DefaultViewLayoutsTileTheClient) {
  Lib().SetMdiClientAreaSource(TestClientArea);
  const int32_t cw = gZeltoResource->GetCellWidth(0);
  const int32_t ch = gZeltoResource->GetCellHeight(0);
  ASSERT_GT(cw, 0);
  const int32_t w = 1200, h = 800;  // the client less 2 each
  const int32_t mw = 60 * cw + 2, mh = 7 * ch + 20 + 7;
  const int32_t traceHeight = h - mh - 2;
  const int32_t traceWidth = traceHeight * 3 / 2;
  ASSERT_GT(traceHeight, 50 * cw * 2 / 3);  // the minimums do not apply to this client
  ASSERT_GT(traceWidth, 50 * cw);
  struct Case { int32_t kind; WindowLayout layout; };
  const Case kCases[] = {
      {ViewMainWindow, {10, 10, 600, 360, ShowNormal}},
      {ViewTraceView, {0, 0, traceWidth, traceHeight, ShowNormal}},
      {ViewMarkerView, {0, traceHeight, mw, mh, ShowNormal}},
      {ViewOverview, {mw, traceHeight, w - mw - 2, mh, ShowNormal}},
      {ViewEventList, {traceWidth, 0, std::max(w - traceWidth - 2, 18 * cw), traceHeight, ShowNormal}},
  };
  for (const auto& c : kCases) {
    WindowLayout out;
    EXPECT_EQ(Lib().DefaultWindowLayout(c.kind, &out), &out);
    EXPECT_EQ(out, c.layout) << c.kind;
  }
  WindowLayout* shared = Lib().DefaultWindowLayout(ViewTraceView, nullptr);
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(*shared, kCases[1].layout);
}

TEST_F(ZeltoLibFormat, SmallClientKeepsTheMinimumViewSizes) {
  // No client yet (or a tiny one): the trace view keeps two thirds of 50 cells in height and
  // 50 cells in width, the event list 18 cells.
  const int32_t cw = gZeltoResource->GetCellWidth(0);
  WindowLayout trace, list;
  Lib().DefaultWindowLayout(ViewTraceView, &trace);
  Lib().DefaultWindowLayout(ViewEventList, &list);
  EXPECT_EQ(trace.Height, static_cast<int32_t>(50 * cw * 2.0 / 3.0));
  EXPECT_EQ(trace.Width, std::max(static_cast<int32_t>(1.5 * trace.Height), 50 * cw));
  EXPECT_EQ(list.Width, 18 * cw);
  EXPECT_EQ(list.X, trace.Width);
}

TEST_F(ZeltoLibFormat, StoredLayoutsAreUsedOnlyWithASize) {
  Lib().SetMdiClientAreaSource(TestClientArea);
  const WindowLayout stored{5, 6, 700, 400, ShowMaximize};
  Settings().WindowLayouts[ViewMainWindow] = stored;
  EXPECT_EQ(Lib().GetWindowLayout(ViewMainWindow), stored);
  const WindowLayout noWidth{5, 6, 0, 400, ShowNormal};
  const WindowLayout noHeight{5, 6, 700, -1, ShowNormal};
  WindowLayout markerDefault;
  Lib().DefaultWindowLayout(ViewMarkerView, &markerDefault);
  EXPECT_EQ(Lib().CheckWindowLayout(ViewMainWindow, noWidth), (WindowLayout{10, 10, 600, 360, ShowNormal}));
  EXPECT_EQ(Lib().CheckWindowLayout(ViewMarkerView, noHeight), markerDefault);
  Settings().WindowLayouts[ViewMarkerView] = noWidth;
  EXPECT_EQ(Lib().GetWindowLayout(ViewMarkerView), markerDefault);
}

TEST_F(ZeltoLibFormat, AViewWhollyOutsideTheClientTakesItsDefaultPlace) {
  Lib().SetMdiClientAreaSource(TestClientArea);  // 1202 x 802
  WindowLayout overviewDefault;
  Lib().DefaultWindowLayout(ViewOverview, &overviewDefault);
  struct Case {
    int32_t kind;
    WindowLayout layout;
    bool kept;
  };
  const Case cases[] = {
      {ViewOverview, {1100, 700, 400, 300, ShowNormal}, true},   // partly inside
      {ViewOverview, {-399, -299, 400, 300, ShowNormal}, true},  // one pixel inside
      {ViewOverview, {1202, 10, 400, 300, ShowNormal}, false},   // right of it
      {ViewOverview, {10, 802, 400, 300, ShowNormal}, false},    // below it
      {ViewOverview, {-400, 10, 400, 300, ShowMaximize}, false}, // left of it
      {ViewOverview, {10, -300, 400, 300, ShowNormal}, false},   // above it
      {ViewMainWindow, {3000, 3000, 400, 300, ShowNormal}, true},  // the main window is on the screen
  };
  for (const Case& c : cases) {
    const WindowLayout got = Lib().CheckWindowLayout(c.kind, c.layout);
    EXPECT_EQ(got, c.kept ? c.layout : overviewDefault) << c.layout.X << "," << c.layout.Y;
  }
  // Beyond the client but on a larger screen, where the client can grow: kept.
  platform::ScreenMetrics large;
  large.widthPixels = 1920;
  large.heightPixels = 1080;
  platform::SetScreenMetrics(large);
  const WindowLayout onScreen{1300, 900, 400, 300, ShowNormal};
  const WindowLayout offScreen{1920, 10, 400, 300, ShowNormal};
  EXPECT_EQ(Lib().CheckWindowLayout(ViewOverview, onScreen), onScreen);
  EXPECT_EQ(Lib().CheckWindowLayout(ViewOverview, offScreen), overviewDefault);
  platform::ResetScreenMetrics();
  // Without a client there is nothing to be outside of.
  Lib().SetMdiClientAreaSource(nullptr);
  const WindowLayout far{5000, 5000, 400, 300, ShowNormal};
  EXPECT_EQ(Lib().CheckWindowLayout(ViewOverview, far), far);
}

TEST(WindowHelpers, WaitCursorDoesNotNest) {
  const int32_t before = platform::WaitCursor::Depth();
  BeginWaitCursor();
  BeginWaitCursor();
  EXPECT_EQ(platform::WaitCursor::Depth(), before + 1);
  EndWaitCursor();  // the first end ends it
  EXPECT_EQ(platform::WaitCursor::Depth(), before);
  EndWaitCursor();
  EXPECT_EQ(platform::WaitCursor::Depth(), before);
}

TEST(WindowHelpers, CentredOriginKeepsTheTopOnScreen) {
  platform::ScreenMetrics screen;
  screen.widthPixels = 1024;
  screen.heightPixels = 768;
  platform::SetScreenMetrics(screen);
  struct Case { int32_t w, h, x, y; };
  const Case kCases[] = {{400, 300, 312, 234}, {1024, 768, 0, 0}, {401, 301, 311, 233}, {1200, 1000, -88, 0}};
  for (const auto& c : kCases) {
    const platform::Point p = CenteredWindowOrigin(c.w, c.h);
    EXPECT_EQ(p.x, c.x) << c.w;
    EXPECT_EQ(p.y, c.y) << c.h;
  }
  platform::ResetScreenMetrics();
}

}  // namespace
