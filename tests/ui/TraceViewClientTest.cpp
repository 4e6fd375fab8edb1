// The MDI client's part in the trace view: opening, placing and closing it from the View menu
// and the stored layouts, choosing the current trace, opening it for opened files, and a
// trace given on the command line drawn on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZeltoResource.h"
#include "platform/MessageBox.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "tests/ui/AppStartFixture.h"
#include "trace/OtdrDataList.h"
#include "ui/TraceViewGraph.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoMDIChildTraceView.h"

namespace {

using apptest::AppStart;
using platform::Point;
using platform::Rect;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;

// Where a window's outer rectangle lies in its parent's client area.
Rect InParent(const platform::Window& w) {
  // The platform gives the outer rectangle in screen coordinates, so its top left corner is
  // converted through the parent and the size is added back unchanged. A view at screen (120, 130)
  // in a client area that starts at (100, 100) comes out at (20, 30) with the same width and
  // height.
  const Rect screen = w.GetWindowRect();
  const Point at = w.Parent()->ScreenToClient({screen.left, screen.top});
  return Rect{at.x, at.y, at.x + screen.right - screen.left, at.y + screen.bottom - screen.top};
}

// The queue is drained after the command, so that the checks behind it see the windows after any
// posted messages have been handled.
void Command(platform::Window& target, int32_t id) {
  platform::SendCommand(target, id);
  WindowDriver::Drain();
}

TEST_F(AppStart, TheStartOpensTheTraceViewWithTheTraceOfTheCommandLine) {
  const std::string a = apptest::WriteTraceFile(dir.File("A.VTD"));
  Start({a});
  ZeltoMDIChildTraceView* view = ZeltoMDIChildTraceView::Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(Client().GetView(ViewTraceView), view);
  EXPECT_EQ(Client().GetView(ViewMainWindow), &Frame());
  EXPECT_NE(Client().GetView(ViewMarkerView), nullptr);
  // An id without a view of its own must give null, which callers can test for.
  EXPECT_EQ(Client().GetView(7), nullptr);
  EXPECT_EQ(view->Caption(), "Trace View - " + a);
  ASSERT_NE(view->GetWave(-1), nullptr);
  // Index -1 means the current trace in the view as well as in the list. Comparing the two
  // pointers proves that the view draws the list's own object and not another trace with equal
  // data.
  EXPECT_EQ(view->GetWave(-1)->Trace, gOtdrDataList->GetTrace(-1));
}

TEST_F(AppStart, ViewTraceViewClosesAnOpenViewAndOpensItNormalAtItsStoredPlace) {
  Start();
  ASSERT_NE(ZeltoMDIChildTraceView::Open(), nullptr);
  // The menu command is a toggle: with the view open it closes it, and the second command below
  // opens it again.
  Command(Client(), CmTraceViewId);
  EXPECT_EQ(ZeltoMDIChildTraceView::Open(), nullptr);
  EXPECT_EQ(Client().GetView(ViewTraceView), nullptr);

  // The layout is stored as maximised on purpose. Opening from the menu takes over the rectangle
  // (20, 30) with 640 x 420 but not the show state, so the view comes up normal.
  gAppData->WindowLayouts[ViewTraceView] = WindowLayout{20, 30, 640, 420, ShowMaximize};
  Command(Client(), CmTraceViewId);
  ZeltoMDIChildTraceView* view = ZeltoMDIChildTraceView::Open();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->IsZoomed());
  const Rect r = InParent(*view);
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right - r.left, 640);
  EXPECT_EQ(r.bottom - r.top, 420);
}

TEST_F(AppStart, DefaultExecutePlacesTheViewsAndPutsTheLastActiveOneOnTop) {
  Start();
  apptest::StandInView* marker = apptest::OpenStandInView(Frame(), ReceiverMarkerView);
  // The marker view is never maximised: it takes its stored rectangle.
  gAppData->WindowLayouts[ViewMarkerView] = WindowLayout{300, 200, 260, 180, ShowMaximize};
  gAppData->WindowLayouts[ViewTraceView] = WindowLayout{0, 0, 560, 380, ShowNormal};
  // CurrentWindow decides which view ends up active. The test runs the command once for each of
  // the two views, so the result cannot come from the order in which they are placed.
  gAppData->CurrentWindow = ViewTraceView;
  Command(Client(), CmDefaultExecuteId);
  EXPECT_EQ(Frame().GetActiveChild(), ZeltoMDIChildTraceView::Open());
  EXPECT_FALSE(marker->IsZoomed());
  EXPECT_EQ(InParent(*marker).left, 300);
  EXPECT_EQ(InParent(*marker).right - InParent(*marker).left, 260);

  gAppData->CurrentWindow = ViewMarkerView;
  Command(Client(), CmDefaultExecuteId);
  EXPECT_EQ(Frame().GetActiveChild(), marker);

  // A view stored as shown nothing is closed.
  gAppData->WindowLayouts[ViewTraceView].ShowState = ShowNothing;
  // CurrentWindow still names the marker view here, so closing the trace view does not take away
  // the view that is to be put on top.
  Command(Client(), CmDefaultExecuteId);
  EXPECT_EQ(ZeltoMDIChildTraceView::Open(), nullptr);
}

TEST_F(AppStart, SelectingATraceMakesItCurrentAndAnEmptySlotChangesNothing) {
  const std::string a = apptest::WriteTraceFile(dir.File("A.VTD"));
  const std::string b = apptest::WriteTraceFile(dir.File("B.VTD"));
  Start({a, b});
  ZeltoMDIChildTraceView* view = ZeltoMDIChildTraceView::Open();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(gOtdrDataList->GetCount(), 2);
  apptest::StandInView* listener = apptest::OpenStandInView(Frame(), ReceiverEventList);
  // Opening two files leaves slot 1 current. Selecting it explicitly makes sure that the command
  // for slot 0 has something to change.
  gOtdrDataList->Select(1);
  Command(Client(), CmSelectTrace0Id);
  EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 0);
  EXPECT_EQ(listener->codes, std::vector<int32_t>{UpdTraceList});
  EXPECT_EQ(view->Caption(), "Trace View - " + a);

  listener->codes.clear();
  // The slot is the distance of the command id from CmSelectTrace0Id. Slot 5 is empty with two
  // files open, so neither the selection nor the listener may notice the command.
  Command(Client(), CmSelectTrace0Id + 5);
  EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 0);
  EXPECT_TRUE(listener->codes.empty());

  // The pane's trace menu sends the same commands.
  Command(*view->Graph(), CmSelectTrace0Id + 1);
  EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 1);
  EXPECT_EQ(view->Caption(), "Trace View - " + b);
}

TEST_F(AppStart, TheRightButtonOffersTheTracesWithTheCurrentOneCheckedAndMakesTheChosenOneCurrent) {
  const std::string a = apptest::WriteTraceFile(dir.File("A.VTD"));
  const std::string b = apptest::WriteTraceFile(dir.File("B.VTD"));
  Start({a, b});
  ZeltoMDIChildTraceView* view = ZeltoMDIChildTraceView::Open();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(gOtdrDataList->GetCurrentSlot(), 1);
  WindowDriver pane(*view->Graph());
  // The script has to exist before the click: it takes the place of the real menu, records what
  // was offered and answers with the id chosen beforehand.
  platform::testing::ScriptedPopupMenus menus;
  menus.Choose(CmSelectTrace0Id);
  pane.RightClick({40, 30});
  WindowDriver::Drain();
  ASSERT_EQ(menus.Menus().size(), 1u);
  const auto& shown = menus.Menus()[0];
  ASSERT_EQ(shown.items.size(), 2u);
  EXPECT_EQ(shown.items[0].kind, platform::PopupItem::Picture);
  EXPECT_EQ(shown.items[0].id, CmSelectTrace0Id);
  EXPECT_EQ(shown.items[1].id, CmSelectTrace0Id + 1);
  // The check marks are those at the moment the menu was shown, when slot 1 was still current; the
  // choice of slot 0 takes effect afterwards.
  EXPECT_FALSE(shown.items[0].checked);
  EXPECT_TRUE(shown.items[1].checked);
  EXPECT_EQ(shown.button, platform::TrackButton::Right);
  // The menu is placed in screen coordinates, so the clicked pane point has to be converted before
  // the comparison.
  const Point at = view->Graph()->ClientToScreen({40, 30});
  EXPECT_EQ(shown.at.x, at.x);
  EXPECT_EQ(shown.at.y, at.y);
  EXPECT_EQ(gOtdrDataList->GetCurrentSlot(), 0);
  EXPECT_EQ(view->Caption(), "Trace View - " + a);

  // Without a trace the menu does not open.
  gOtdrDataList->CloseAll();
  // The list was emptied directly, so the view is told here before the next click.
  gZeltoLib->BroadcastUpdate(UpdTraceList);
  pane.RightClick({40, 30});
  EXPECT_EQ(menus.Menus().size(), 1u);
}

TEST_F(AppStart, OpeningFilesOpensTheClosedTraceView) {
  const std::string a = apptest::WriteTraceFile(dir.File("A.VTD"));
  Start();
  Command(Client(), CmTraceViewId);
  ASSERT_EQ(ZeltoMDIChildTraceView::Open(), nullptr);
  Client().OpenFiles(a.c_str());
  WindowDriver::Drain();
  ZeltoMDIChildTraceView* view = ZeltoMDIChildTraceView::Open();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Caption(), "Trace View - " + a);
  // Open already, it stays as it is.
  Client().OpenFiles(a.c_str());
  WindowDriver::Drain();
  // The same pointer as before shows that no second view was created and the first was not
  // replaced.
  EXPECT_EQ(ZeltoMDIChildTraceView::Open(), view);
}

// The first thing a user sees: the program started with a SOR file shows the trace in the
// trace view. The pixels are counted inside the graph pane only, since the band's colour key
// has the trace's colour too.
TEST(TraceViewEndToEnd, ATraceOnTheCommandLineIsDrawnInThePane) {
  testing_support::TempDir dir;
  const std::string sor = std::string(ZELTO_SOURCE_DIR) + "/fuzz/corpus/sor/demo_ab.sor";
  ScriptedMessageBoxes boxes;
  boxes.Expect("Closing this software. Are you sure ?", platform::kIdOk);
  // The counts start at -1 and become 0 just before the counting, so a script that stopped early
  // fails differently from a pane without trace pixels.
  int32_t tracePixels = -1;
  int32_t keyPixels = -1;
  bool opened = false;
  auto script = [&](ZeltoApp& app) {
    WindowDriver::Drain();
    ZeltoMDIChildTraceView* view = ZeltoMDIChildTraceView::Open();
    ASSERT_NE(view, nullptr);
    opened = gOtdrDataList->GetCount() == 1 && view->GetWave(-1) != nullptr;
    WindowDriver screen(*view);
    // Pane and view are separate windows, and both are painted before the grab so that the bitmap
    // holds the finished picture of each.
    WindowDriver(*view->Graph()).PaintNow();
    screen.PaintNow();
    const platform::Bitmap shown = screen.Grab();
    const platform::Colour colour = ZeltoResource::GetColor(gAppData->WaveformColor[0]);
    // The bitmap is that of the view, so the pane's rectangle is needed in the view's client
    // coordinates.
    const Rect pane = InParent(*view->Graph());
    const int32_t ch = gZeltoResource->GetCellHeight(0);
    // The inside of the colour key in the band. With L = 58 and cells 16 high it covers x 59 to 72
    // and y 1 to 14, well above the pane.
    const Rect key{view->Layout().L + 1, 1, view->Layout().L + ch - 1, ch - 1};
    tracePixels = keyPixels = 0;
    for (int32_t y = 0; y < shown.Height(); ++y) {
      for (int32_t x = 0; x < shown.Width(); ++x) {
        if (!(shown.PixelAt(x, y) == colour)) continue;
        if (x >= pane.left && x < pane.right && y >= pane.top && y < pane.bottom) ++tracePixels;
        if (x >= key.left && x < key.right && y >= key.top && y < key.bottom) ++keyPixels;
      }
    }
    // The close is put off until the script has returned, so that the window does not go away
    // beneath it.
    platform::testing::RunSoon([&app] { app.GetMainWindow()->PostClose(); });
  };
  // The program has ended when this returns. The checks below therefore use the values copied out
  // by the script and no longer touch the view or the global objects.
  EXPECT_EQ(apptest::RunOwlMain(dir.Path(), "TraceView", script, {sor}), 0);
  EXPECT_TRUE(opened);
  // A trace across the pane: hundreds of pixels, one or more per column it crosses.
  ::testing::Test::RecordProperty("TracePixels", tracePixels);
  EXPECT_GT(tracePixels, 200);
  EXPECT_GT(keyPixels, 0);
  // Nothing pending means that the closing question was really asked and answered.
  EXPECT_EQ(boxes.Pending(), 0u);
}

}  // namespace
