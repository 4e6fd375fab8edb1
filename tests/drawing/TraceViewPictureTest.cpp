// A whole trace view drawn into an image the way the graph pane does it: a 20000-sample trace
// with a splice, a connector and the fibre end, grid, cursor, ghost cursor, markers, REF, slope
// fit and event labels. The picture is left in the build tree (trace_view.bmp beside the test
// program's working directory) for a person to look at.
#include <gtest/gtest.h>

#include "DrawingTestSupport.h"
#include "drawing/DspCursor.h"
#include "drawing/DspEventMarker.h"
#include "drawing/DspFPMask.h"
#include "drawing/DspGridLine.h"
#include "drawing/DspMarker.h"
#include "drawing/DspReference.h"
#include "drawing/DspSlopeFit.h"
#include "drawing/DspWave.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"
#include "tests/support/SyntheticTrace.h"

namespace {

using platform::Colour;
using platform::Rect;

const Colour kBlack{0, 0, 0};
const Colour kWhite{255, 255, 255};
const Colour kYellow{255, 255, 0};

TEST(TraceViewPicture, DrawsTheWholeViewAndErasesMarks) {
  drawtest::ScopedSettings settings;
  settings->CursorType = 1;
  SyntheticTraceSetup setup;
  setup.Events = {Splice(5000, 0.5), Connector(9000, 0.3, 45.0)};
  setup.EndIndex = 15000;
  setup.NoiseDb = 0.02;
  setup.PointMasks = {3000, 12000};
  setup.FrontMaskIndex = 400;
  ZeltoOtdrData t;
  BuildSyntheticTrace(setup, t);
  auto at = [&](int32_t index) { return PositionOfIndex(setup, index); };
  t.Header->Cursor = at(9000);
  t.Header->FixedPoints[FixedPointRef] = at(2000);
  const int32_t markers[6] = {at(6000), at(2500), at(4500), at(9000), at(9300), at(13000)};
  for (uint32_t k = 0; k < 6; ++k) t.SetMarker(k, markers[k]);
  const int32_t events[4][2] = {{0, EventRoleStart}, {5000, EventRoleEvent}, {9000, EventRoleEvent}, {15000, EventRoleEnd}};
  t.EventCount = 4;
  for (int32_t i = 0; i < 4; ++i) {
    t.Events[i].Markers[3] = events[i][0];
    t.Events[i].Role = events[i][1];
  }

  platform::Bitmap bitmap(800, 500);
  ASSERT_TRUE(bitmap.IsValid());
  platform::ImageDc dc(bitmap);
  const Rect view{40, 20, 780, 440};
  dc.FillRect(Rect{0, 0, 800, 500}, platform::Brush{platform::BrushStyle::Solid, kBlack});
  dc.SetBackColour(kBlack);
  dc.SetBackMode(platform::BackMode::Transparent);

  dc.SelectPen(platform::Pen{platform::PenStyle::Dot, 0, {0, 128, 0}});
  DspGridLine(view.left, view.top, view.right, view.bottom, 10, 8).Draw(dc);
  DspWave wave(&t, view);
  wave.Draw(dc, view, 6, 0);  // yellow

  // The trace is continuous: every column of the view up to the fibre end holds trace pixels.
  int32_t traceColumns = 0;
  const int32_t endColumn = view.left + wave.PositionToX(at(15000));
  for (int32_t x = view.left; x < endColumn; ++x) {
    for (int32_t y = view.top; y < view.bottom; ++y) {
      if (bitmap.PixelAt(x, y) == kYellow) {
        ++traceColumns;
        break;
      }
    }
  }
  EXPECT_EQ(traceColumns, endColumn - view.left);

  // Marks in the complement of the background, as the graph pane draws them.
  dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, kWhite});
  dc.SetTextColour(kWhite);
  dc.SelectBrush(platform::Brush{platform::BrushStyle::Solid, kWhite});
  DspCursor cursor(wave);
  DspGhostCursor ghost(wave);
  DspMarker marks(wave);
  DspReference ref(wave);
  DspSlopeFit fit(wave);
  DspEventMarker labels(wave, &t);
  DspFPMask masks(wave);
  masks.Left = view.left;
  masks.BaseY = 470;
  masks.Height = 24;
  ghost.Draw(dc);
  marks.Draw(dc, -1);
  ref.Draw(dc);
  fit.Draw(dc);
  labels.Draw(dc, -1);
  masks.Draw(dc);
  cursor.Draw(dc);
  EXPECT_TRUE(platform::WriteBmpFile("trace_view.bmp", bitmap));

  EXPECT_TRUE(fit.FirstValid && fit.SecondValid);

  // The cursor line covers the view's height, and its erase leaves no trace of it.
  const int32_t cx = view.left + cursor.X;
  const int32_t cy = view.bottom - 1 - cursor.Height;
  ASSERT_TRUE(cursor.X >= 0 && cursor.X < wave.ViewWidth());
  int32_t before = 0;
  for (int32_t y = view.top; y < view.bottom; ++y) before += bitmap.PixelAt(cx, y) == kWhite ? 1 : 0;
  EXPECT_GE(before, view.bottom - view.top - 40);  // labels and markers may cross it
  cursor.Erase(dc);
  for (int32_t y = view.top; y < view.bottom; ++y) EXPECT_FALSE(bitmap.PixelAt(cx, y) == kWhite) << y;
  for (int32_t x = view.left; x < view.right; ++x) EXPECT_FALSE(bitmap.PixelAt(x, cy) == kWhite) << x;
}

}  // namespace
