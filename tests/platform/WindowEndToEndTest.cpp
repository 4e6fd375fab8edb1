// End to end on the offscreen platform: a real window shown, painted, dragged and grabbed.
#include <gtest/gtest.h>

#include "platform/testing/WindowDriver.h"
#include "tests/platform/DragViewSupport.h"

namespace {

using wintest::DragView;

struct Expected {
  int32_t x, y;
  platform::Colour colour;
};
// After the cursor was dragged from 20 past the right edge and back to 70.
const Expected kAfterDrag[] = {
    {70, 10, DragView::kMark},       {70, 69, DragView::kMark},  {70, 70, DragView::kBackground},
    {20, 10, DragView::kBackground}, {159, 10, DragView::kBackground}, {20, 80, DragView::kTrace},
    {70, 80, DragView::kTrace},      {5, 5, DragView::kBackground},
};

TEST(PlatformWindowEndToEnd, ADraggedCursorShowsWhereItWasLetGoAndNothingWhereItWas) {
  DragView view;
  platform::testing::WindowDriver drive(view);
  drive.Show();
  EXPECT_EQ(drive.Grab().PixelAt(20, 10), DragView::kMark);
  drive.Drag({{20, 10}, {60, 30}, {400, 30}, {70, 300}});
  platform::testing::WindowDriver::Drain();
  EXPECT_EQ(view.cursorX, 70);
  const platform::Bitmap screen = drive.Grab();
  for (const Expected& e : kAfterDrag)
    EXPECT_EQ(screen.PixelAt(e.x, e.y), e.colour) << "at " << e.x << "," << e.y;
}

}  // namespace
