// The overview: where the frame of the trace view's part goes, and the drags and clicks that
// move the trace view's part from it.
#include <gtest/gtest.h>

#include "core/NumericHelpers.h"
#include "core/ZeltoResource.h"
#include "drawing/DspWave.h"
#include "tests/ui/ViewsTestSupport.h"
#include "ui/ZeltoMDIChildOverview.h"

namespace {

using namespace views_test;

// Tests the overview in two layers: first the calculations, where ComputeOverviewFrame turns a
// view state into a frame and OverviewOffsetsFor turns a pointer position back into offsets, then
// the window driven by mouse input. Frame heights count upwards from the bottom while client
// coordinates count downwards, so the tests convert with height - 1 - y. The window tests share
// the trace's ViewState: mouse input changes it, and the frame follows it.
constexpr int32_t kRange = 20000000;  // the synthetic trace's distance range
constexpr int32_t kFull = 70000;      // its 70 dB in 0.001 dB

// Writes left,bottom-right,top, so a case can state its frame as one string and a failure prints
// both frames in full.
std::string Show(const std::optional<OverviewFrame>& f) {
  if (!f) return "none";
  return std::to_string(f->Left) + "," + std::to_string(f->Bottom) + "-" + std::to_string(f->Right) + "," +
         std::to_string(f->Top);
}

TEST(OverviewFrame, FollowsTheViewStateInsideTheArea) {
  struct Case {
    const char* what;
    double xZoom, yZoom;
    int32_t xOffset, yOffset;
    int32_t reversed;
    // In dB, whereas yOffset is in 0.001 dB: a shift of 35.0 cancels an offset of -35000, and the
    // frame starts at height 0.
    double shiftDb;
    const char* frame;
  };
  // A 200 x 100 area.
  const Case cases[] = {
      {"zoom 1: just outside, nothing shows", 1.0, 1.0, 0, 0, 0, 0.0, "-1,-1-200,100"},
      {"a quarter of the width at the start; the full height held inside", 4.0, 1.0, 0, 0, 0, 0.0, "0,0-50,99"},
      {"from the middle", 4.0, 1.0, kRange / 2, 0, 0, 0.0, "100,0-150,99"},
      {"narrower than a pixel keeps one", 1e6, 1.0, 0, 0, 0, 0.0, "0,0-1,99"},
      {"reversed: the start at the right edge", 4.0, 1.0, 0, 0, 1, 0.0, "149,0-199,99"},
      {"past the end is pushed back inside", 4.0, 1.0, kRange, 0, 0, 0.0, "149,0-199,99"},
      {"half the height at the top is pushed down", 1.0, 2.0, 0, kFull / 2, 0, 0.0, "0,49-199,99"},
      {"a difference trace's shift lifts the frame", 1.0, 2.0, 0, -kFull / 2, 0, 35.0, "0,0-199,50"},
      {"a negative offset without shift is pushed up", 1.0, 2.0, 0, -kFull / 4, 0, 0.0, "0,0-199,50"},
  };
  ZeltoOtdrData t;
  t.AllocateDataBlock();
  BuildSyntheticTrace(SyntheticTraceSetup{}, t);
  ASSERT_EQ(t.Header->DistanceRange, kRange);
  for (const Case& c : cases) {
    // The frame's width is the area's width divided by the zoom, 200 / 4 = 50, and its left edge
    // is the offset's share of the range, so half the range gives 100. On a reversed trace this is
    // mirrored: 0 to 50 becomes 149 to 199. An offset of the whole range would start at 200 and is
    // moved back to 149, keeping the width.
    t.ViewState = ViewState{c.xZoom, c.yZoom, c.xOffset, c.yOffset};
    t.Reversed = c.reversed;
    EXPECT_EQ(Show(ComputeOverviewFrame(t, c.shiftDb, Rect{0, 0, 200, 100})), c.frame) << c.what;
  }
  // A trace without a range to map onto has no frame, rather than a division by zero.
  t.Reversed = 0;
  t.ViewState = ViewState{2.0, 2.0, 0, 0};
  t.DbRange = 0.0;
  EXPECT_FALSE(ComputeOverviewFrame(t, 0.0, Rect{0, 0, 200, 100}));
  // Restored so that the next check can fail only through the distance range.
  t.DbRange = 70.0;
  t.Header->DistanceRange = 0;
  EXPECT_FALSE(ComputeOverviewFrame(t, 0.0, Rect{0, 0, 200, 100}));
}

TEST(OverviewFrame, AnEmptyAreaMovesNothing) {
  ZeltoOtdrData t;
  t.AllocateDataBlock();
  BuildSyntheticTrace(SyntheticTraceSetup{}, t);
  // Arbitrary start values: they must still be there after the refused calls, which shows that the
  // outputs are left alone.
  int32_t x = 7, y = 8;
  const OverviewFrame f{0, 0, 10, 10};
  EXPECT_FALSE(OverviewOffsetsFor(t, 0.0, f, {5, 5}, {20, 20}, 0, 100, x, y));
  EXPECT_FALSE(OverviewOffsetsFor(t, 0.0, f, {5, 5}, {20, 20}, 100, 0, x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
  // The lower edge as a height, less the wave's shift.
  ASSERT_TRUE(OverviewOffsetsFor(t, 35.0, f, {0, 0}, {0, 49}, 100, 100, x, y));
  // Client y 49 in a height of 100 is 100 - 1 - 49 = 50 from the bottom. That share of 70000 is
  // 35000, and taking off the shift of 35 dB leaves 0.
  EXPECT_EQ(y, RoundToInt(50.0 / 100 * kFull) - 35000);
}

class OverviewWindow : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    trace_ = traceview_test::AddTrace(0);
    ASSERT_NE(trace_, nullptr);
    gOtdrDataList->Select(0);
    // Set before the view opens, so its first frame covers the left quarter at full height.
    trace_->ViewState = ViewState{4.0, 1.0, 0, 0};
    view_ = &Open<ZeltoMDIChildOverview>();
    const Rect c = view_->GetClientRect();
    width_ = c.right;
    height_ = c.bottom;
    ASSERT_GT(width_, 100);
    ASSERT_TRUE(view_->Frame());
  }
  // The frame's middle in client coordinates.
  Point Middle() const {
    // Needs a frame, as SetUp asserts; do not call it once the trace is closed. In a height of
    // 100, a frame from 0 to 99 has its middle at height 49, which is client y 50.
    const OverviewFrame& f = *view_->Frame();
    return Point{(f.Left + f.Right) / 2, height_ - 1 - (f.Bottom + f.Top) / 2};
  }

  ZeltoOtdrData* trace_ = nullptr;
  ZeltoMDIChildOverview* view_ = nullptr;
  int32_t width_ = 0, height_ = 0;
};

TEST_F(OverviewWindow, ShowsTheWholeTraceAndTheFrameInTheMarkColour) {
  ASSERT_NE(view_->Wave(), nullptr);
  // The overview's wave has its own zoom of 1, independent of the trace's zoom of 4.
  EXPECT_EQ(view_->Wave()->XZoom, 1.0);
  EXPECT_EQ(view_->Caption(), "Overview");
  WindowDriver driver(*view_);
  driver.PaintNow();
  const OverviewFrame& f = *view_->Frame();
  const platform::Colour back = view_->BkgndColour();
  // The frame's right edge, half-way up: the mark colour; just beyond it the background.
  const int32_t y = height_ - 1 - (f.Bottom + f.Top) / 2;
  EXPECT_EQ(driver.Pixel(f.Right, y), back.Complement());
  EXPECT_EQ(driver.Pixel(f.Right + 3, y), back);
  // The whole trace is drawn in its slot's colour, at both ends of the area.
  const platform::Colour wave = ZeltoResource::GetColor(Settings().WaveformColor[0]);
  // Scans the whole column, since the height of the curve at x is not known here.
  auto drawnInColumn = [&](int32_t x) {
    for (int32_t yy = 0; yy < height_; ++yy)
      if (driver.Pixel(x, yy) == wave) return true;
    return false;
  };
  EXPECT_TRUE(drawnInColumn(5));
  EXPECT_TRUE(drawnInColumn(width_ - 5));
}

TEST_F(OverviewWindow, ClickingBesideTheFrameCentresItThere) {
  WindowDriver driver(*view_);
  const Point at{width_ * 3 / 4, height_ / 2};
  const int32_t fw = view_->Frame()->Right - view_->Frame()->Left;
  driver.Click(at);
  WindowDriver::Drain();
  // The frame is centred, so its left edge lies half its width before the click. In a window 400
  // wide, a click at 300 with a frame of 100 gives 250 / 400 of the range, 12500000.
  EXPECT_EQ(trace_->ViewState.XOffset, TruncateToInt(static_cast<double>(at.x - fw / 2) / width_ * kRange));
  EXPECT_NEAR(Middle().x, at.x, 1);
  EXPECT_FALSE(view_->Dragging());
}

TEST_F(OverviewWindow, DraggingToTheRightEdgeShowsTheLastPage) {
  WindowDriver driver(*view_);
  const Point grab = Middle();
  driver.Drag({grab, {grab.x + 20, grab.y}, {width_ + 40, grab.y}});
  // The offset reaches the full range, although the frame itself comes to rest a quarter of the
  // width before the edge, because it is pushed back inside.
  EXPECT_EQ(trace_->ViewState.XOffset, kRange);
  // Back to the left edge: the start again.
  driver.Drag({Middle(), {-30, grab.y}});
  EXPECT_EQ(trace_->ViewState.XOffset, 0);
}

TEST_F(OverviewWindow, OnAReversedTraceDraggingRightMovesTowardsTheStart) {
  trace_->Reversed = 1;
  trace_->ViewState.XOffset = kRange / 2;
  // The fields above were written directly, so the view has to be told before its frame is read.
  gZeltoLib->BroadcastUpdate(UpdTraceList);
  WindowDriver::Drain();
  WindowDriver driver(*view_);
  // Grabbed off its middle, the frame does not jump while the pointer stays.
  const Point grab{view_->Frame()->Left + 2, Middle().y};
  driver.LButtonDown(grab);
  driver.MouseMove(grab);
  // One pixel stands for kRange / width_ of distance, so the tolerance is one pixel and a rounding
  // unit.
  EXPECT_NEAR(trace_->ViewState.XOffset, kRange / 2, kRange / width_ + 1);
  driver.MouseMove({grab.x + 30, grab.y});
  driver.LButtonUp({grab.x + 30, grab.y});
  // The pointer moved 30 pixels; asking for more than 25 leaves room for rounding.
  EXPECT_LT(trace_->ViewState.XOffset, kRange / 2 - kRange / width_ * 25);
}

TEST_F(OverviewWindow, WithoutATraceItShowsItsBackgroundAndIgnoresTheMouse) {
  gOtdrDataList->CloseAll();
  gZeltoLib->BroadcastUpdate(UpdTraceList);
  WindowDriver driver(*view_);
  driver.PaintNow();
  EXPECT_EQ(view_->Wave(), nullptr);
  EXPECT_FALSE(view_->Frame());
  // With no frame to grab or centre, a click must not begin a drag.
  driver.Click({10, 10});
  EXPECT_FALSE(view_->Dragging());
  EXPECT_EQ(driver.Pixel(width_ / 2, height_ / 2), view_->BkgndColour());
}

}  // namespace
