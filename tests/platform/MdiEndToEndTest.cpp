// End to end on the offscreen platform: a frame with its bar built at run time, a tool bar, a
// status bar and two views, driven as a user drives it.
#include <gtest/gtest.h>

#include <vector>

#include "MdiTestSupport.h"
#include "platform/Input.h"
#include "platform/PopupMenu.h"
#include "platform/testing/MenuDriver.h"

namespace {

using namespace mditest;
using platform::AppMessage;
using platform::Colour;
using platform::Rect;
using platform::testing::MenuDriver;
using platform::testing::WindowDriver;

using MdiEndToEnd = MdiProgramTest;

TEST_F(MdiEndToEnd, ToolBarMenusAndHelpKeyThroughTheWholeFrame) {
  View* overview = AddView("Overview", Rect{0, 0, 260, 180});
  View* trace = AddView("Trace View", Rect{30, 30, 330, 230});
  Control* pane = FocusedControlIn(*trace);
  ASSERT_EQ(frame->GetActiveChild(), trace);
  ASSERT_EQ(frame->CommandTarget(), pane);
  WindowDriver screen(*frame);

  // A tool-bar click reaches the client's handler through the focused pane and its view.
  WindowDriver::RunIdle();
  const Rect zoom = tools->FindButton(kCmZoomIn)->Bounds();
  const Rect bar = InParent(*tools);
  WindowDriver(*tools).Click({(zoom.left + zoom.right) / 2, (zoom.top + zoom.bottom) / 2});
  WindowDriver::Drain();
  EXPECT_EQ(client->ran, (std::vector<int32_t>{kCmZoomIn}));

  // Its button greys at the next wait when the enabler says so; the frame shows it grey.
  const int32_t gx = bar.left + (zoom.left + zoom.right) / 2;
  const int32_t gy = bar.top + (zoom.top + zoom.bottom) / 2;
  EXPECT_EQ(screen.Grab().PixelAt(gx, gy), Colour(0, 0, 0));
  client->zoomable = false;
  WindowDriver::RunIdle();
  WindowDriver::Drain();
  EXPECT_EQ(screen.Grab().PixelAt(gx, gy), Colour(128, 128, 128));

  // F1 on a highlighted menu item: the pre-dispatch hook hears the key in the open menu and
  // the highlighted item's id, and takes the command instead of running it.
  std::vector<int32_t> helpFor;
  bool helpMode = false;
  auto previous = platform::Application::SetPreDispatchHook([&](const AppMessage& m) {
    if (m.kind == AppMessage::MenuIdle && static_cast<uint32_t>(m.value) == platform::kVkF1) {
      helpMode = true;
      platform::ChooseHighlightedMenuItem();
      return true;
    }
    if (m.kind == AppMessage::Command && helpMode) {
      helpMode = false;
      helpFor.push_back(m.value);
      return true;
    }
    return false;
  });
  MenuDriver menus(*frame);
  ASSERT_TRUE(menus.OpenPopup(0));
  ASSERT_TRUE(menus.Highlight(kCmExit));
  menus.PressKey(platform::kVkF1);
  WindowDriver::Drain();
  platform::Application::SetPreDispatchHook(previous);
  EXPECT_EQ(helpFor, (std::vector<int32_t>{kCmExit}));
  EXPECT_FALSE(menus.IsOpen());
  EXPECT_EQ(client->ran, (std::vector<int32_t>{kCmZoomIn})) << "Exit did not run";

  // The same item chosen without F1 runs; the overview was never in the way.
  ASSERT_TRUE(menus.OpenPopup(0));
  ASSERT_TRUE(menus.Choose(kCmExit));
  WindowDriver::Drain();
  EXPECT_EQ(client->ran, (std::vector<int32_t>{kCmZoomIn, kCmExit}));
  EXPECT_EQ(frame->GetActiveChild(), trace);
  EXPECT_TRUE(overview->IsCreated());
}

}  // namespace
