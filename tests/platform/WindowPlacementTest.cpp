// Placement, styles, captions, cursors, the main window and the screen's part sizes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "tests/platform/WindowTestSupport.h"

namespace {

using namespace wintest;
using platform::testing::RunSoon;
using platform::testing::WindowDriver;
using Log = std::vector<std::string>;

// Flattens a rectangle to left, top, right, bottom so that one expectation compares all four edges
// and prints them on failure; the last two are edges, not a width and height.
std::vector<int32_t> Corners(const Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The rows run in sequence on one child, so each expected rectangle builds on what the row before
// it left behind. Reordering or removing a row changes the results of those after it.
TEST(PlatformWindowPlacement, SetWindowPosDoesOnlyWhatItsFlagsAllow) {
  Probe top;
  top.SetStyle(platform::kWsPopup | platform::kWsVisible);
  top.SetPlacement(0, 0, 300, 200);
  Probe child(&top);
  child.SetPlacement(10, 20, 50, 40);
  WindowDriver drive(top);
  drive.Show();
  struct Case {
    uint32_t flags;
    std::vector<int32_t> placed;  // in the parent's client coordinates
  };
  const Case cases[] = {
      {platform::kSwpNoZOrder, {5, 6, 75, 86}},
      {platform::kSwpNoMove | platform::kSwpNoZOrder, {5, 6, 45, 36}},
      {platform::kSwpNoSize | platform::kSwpNoZOrder | platform::kSwpNoActivate, {30, 31, 70, 61}},
      {platform::kSwpNoMove | platform::kSwpNoSize | platform::kSwpNoRedraw, {30, 31, 70, 61}},
  };
  // Arguments are x, y, width, height, and a flag makes its pair ignored. Row 1 passes 99, 99
  // under no-move, so the child stays at 5,6 and only becomes 40x30, ending at 45,36. Row 2 moves
  // it to 30,31 and ignores the 1x1 size, giving 70,61. Row 3 ignores both pairs.
  const int32_t sizes[][4] = {{5, 6, 70, 80}, {99, 99, 40, 30}, {30, 31, 1, 1}, {0, 0, 1, 1}};
  for (size_t i = 0; i < std::size(cases); ++i) {
    child.SetWindowPos(platform::ZOrder::Top, sizes[i][0], sizes[i][1], sizes[i][2], sizes[i][3], cases[i].flags);
    // The window rectangle is in screen coordinates, so the parent's client origin is subtracted
    // before comparing. This keeps the expectation independent of where the top window really
    // sits.
    const Rect screen = child.GetWindowRect();
    const Point origin = top.ClientToScreen({0, 0});
    EXPECT_EQ(Corners(Rect{screen.left - origin.x, screen.top - origin.y, screen.right - origin.x,
                           screen.bottom - origin.y}),
              cases[i].placed)
        << "case " << i;
  }
  // Growing without redraw paints nothing new; growing with it paints the new part.
  WindowDriver childDrive(child);
  childDrive.PaintNow();  // what the moves above left to paint
  childDrive.ClearPaintCalls();
  // The child grows from 40x30 to 60x40 here. With no redraw, the added area must not become
  // invalid, which shows as an empty pending rectangle and no paint call.
  child.SetWindowPos(platform::ZOrder::Top, 0, 0, 60, 40, platform::kSwpNoMove | platform::kSwpNoRedraw);
  EXPECT_EQ(childDrive.PendingInvalid().right, 0);
  childDrive.PaintNow();
  EXPECT_TRUE(childDrive.PaintCalls().empty());
  // Same position and height, width 60 to 80: just the new strip from x 60 to 80 is painted. The
  // strip from 40 to 60, added without redraw above, must not turn up in this paint either.
  child.MoveWindow(30, 31, 80, 40, true);
  childDrive.PaintNow();
  ASSERT_EQ(childDrive.PaintCalls().size(), 1u);
  EXPECT_EQ(Corners(childDrive.PaintCalls()[0].rect), (std::vector<int32_t>{60, 0, 80, 40}));
}

// The placement given to a captioned window counts the caption and frame, so 240x160 at 100,50
// reads back as 100,50,340,210 rather than as a larger outer rectangle.
TEST(PlatformWindowPlacement, TopLevelWindowsAreMovedByTheirOuterRectangle) {
  Probe w;
  w.SetStyle(platform::kWsPopup | platform::kWsCaption | platform::kWsVisible);
  w.SetPlacement(100, 50, 240, 160);
  WindowDriver drive(w);
  drive.Show();
  EXPECT_EQ(Corners(w.GetWindowRect()), (std::vector<int32_t>{100, 50, 340, 210}));
  // As a window is centred on the screen: keep its size, change its place.
  const Rect r = w.GetWindowRect();
  // The zero width and height are ignored because of the no-size flag; the window stays 240x160
  // and ends at 10,0,250,160.
  w.SetWindowPos(platform::ZOrder::Top, 10, 0, 0, 0, platform::kSwpNoSize | platform::kSwpNoZOrder | platform::kSwpNoActivate);
  EXPECT_EQ(Corners(w.GetWindowRect()), (std::vector<int32_t>{10, 0, 10 + r.right - r.left, r.bottom - r.top}));
}

// Both windows are created but not shown, since the widget behind a window exists once Create
// succeeds. Cursor and font are set after creation, so they must reach a widget that is already
// there.
TEST(PlatformWindowStyle, CaptionCloseButtonCursorAndFontReachTheWidget) {
  Probe withMenu, withoutMenu;
  withMenu.SetStyle(platform::kWsPopup | platform::kWsCaption | platform::kWsSysMenu);
  withoutMenu.SetStyle(platform::kWsPopup | platform::kWsCaption);
  withMenu.SetCaption("\x83\x67\x83\x8C\x81\x5B\x83\x58");  // トレース in CP932
  ASSERT_TRUE(withMenu.Create());
  ASSERT_TRUE(withoutMenu.Create());
  QWidget* a = platform::detail::WidgetOf(withMenu);
  QWidget* b = platform::detail::WidgetOf(withoutMenu);
  EXPECT_EQ(a->windowTitle().toStdString(), "\xE3\x83\x88\xE3\x83\xAC\xE3\x83\xBC\xE3\x82\xB9");
  // The window hands back the CP932 bytes it was given, while the widget title above holds the
  // same text converted to Unicode, compared here as UTF-8.
  EXPECT_EQ(withMenu.Caption(), "\x83\x67\x83\x8C\x81\x5B\x83\x58");
  EXPECT_TRUE(a->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(b->windowFlags() & Qt::WindowCloseButtonHint) << "only its buttons close it";
  EXPECT_TRUE(b->windowFlags() & Qt::WindowTitleHint);
  const struct {
    platform::CursorShape shape;
    Qt::CursorShape qt;
  } cursors[] = {{platform::CursorShape::Wait, Qt::WaitCursor},
                 {platform::CursorShape::Help, Qt::WhatsThisCursor},
                 {platform::CursorShape::Arrow, Qt::ArrowCursor}};
  for (const auto& c : cursors) {
    withMenu.SetCursor(c.shape);
    EXPECT_EQ(a->cursor().shape(), c.qt);
  }
  platform::FontSpec font;
  font.height = 24;
  withMenu.SetWindowFont(font);
  ASSERT_NE(withMenu.WindowFont(), nullptr);
  EXPECT_EQ(withMenu.WindowFont()->height, 24);
  EXPECT_EQ(withoutMenu.WindowFont(), nullptr);
  // Qt reports a pixel size of -1 for a font set in points, so this also requires the height to be
  // passed on in pixels. The bound is loose because the exact pixel size for a height of 24 is not
  // pinned down.
  EXPECT_GT(a->font().pixelSize(), 12);
}

// The handler receives a structure already filled with defaults, so leaving it untouched yields
// the screen height plus a frame on both sides, and assigning to it replaces that answer.
TEST(PlatformWindowStyle, GetMinMaxInfoAnswersWhatTheHandlerSays) {
  struct Printable : Window {
    bool printing = false;
    void EvGetMinMaxInfo(platform::MinMaxInfo& info) override {
      if (printing) info.maxTrackSize = info.maxSize = Extent{32000, 32000};
    }
  } w;
  platform::SetScreenMetrics(platform::ScreenMetrics{800, 600, 96, 96});
  EXPECT_EQ(w.QueryMinMaxInfo().maxTrackSize.cy, 600 + 2 * platform::GetScreenMetrics().frameWidth);
  w.printing = true;
  EXPECT_EQ(w.QueryMinMaxInfo().maxTrackSize.cy, 32000);
  // The metrics are shared by the whole process, so an override left in place would reach later
  // tests, such as the one that compares them with the Qt style.
  platform::ResetScreenMetrics();
}

TEST(PlatformScreenMetrics, PartSizesComeFromTheStyleAndTestsMaySetThem) {
  const platform::ScreenMetrics m = platform::GetScreenMetrics();
  EXPECT_EQ(m.verticalScrollBarWidth, QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent));
  EXPECT_EQ(m.horizontalScrollBarHeight, m.verticalScrollBarWidth);
  platform::ScreenMetrics fixed;
  fixed.verticalScrollBarWidth = 17;
  // A negative frame width is stored as 0, while the scroll bar width of 17 comes back unchanged.
  fixed.frameWidth = -3;
  platform::SetScreenMetrics(fixed);
  EXPECT_EQ(platform::GetScreenMetrics().verticalScrollBarWidth, 17);
  EXPECT_EQ(platform::GetScreenMetrics().frameWidth, 0);
  platform::ResetScreenMetrics();
}

// The window lives on the heap because delete-on-close makes it destroy itself during the run; the
// test must not touch or delete it afterwards.
TEST(PlatformApplicationLoop, RunEndsWhenTheMainWindowGoes) {
  auto* w = new Probe;
  w->SetStyle(platform::kWsPopup | platform::kWsVisible);
  w->SetPlacement(0, 0, 50, 50);
  w->SetDeleteOnClose(true);
  ASSERT_TRUE(w->Create());
  platform::Application::SetMainWindow(w);
  // Queued before Run, which blocks until the loop ends, so the close is posted from inside the
  // running loop.
  RunSoon([w] { w->PostClose(); });
  // Should the close never come, the run still ends.
  QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
  // 0 means the main window ended the run; the fallback timer exits with 1, so a close that never
  // arrives fails here instead of hanging.
  EXPECT_EQ(platform::Application::Run(), 0);
  EXPECT_EQ(platform::Application::MainWindow(), nullptr);
}

// Deleting the main window outside a loop must clear the registration without leaving an end
// request behind. Such a leftover would cut short the modal run below, which has to last until
// EndModal supplies its 7.
TEST(PlatformApplicationLoop, AMainWindowGoneWhileNoLoopRunsLeavesLaterModalRunsAlone) {
  {
    auto* w = new Probe;
    w->SetStyle(platform::kWsPopup | platform::kWsVisible);
    w->SetPlacement(0, 0, 50, 50);
    ASSERT_TRUE(w->Create());
    platform::Application::SetMainWindow(w);
    delete w;
  }
  EXPECT_EQ(platform::Application::MainWindow(), nullptr);
  Probe modal;
  modal.SetStyle(platform::kWsPopup | platform::kWsVisible);
  modal.SetPlacement(0, 0, 50, 50);
  RunSoon([&modal] { modal.EndModal(7); });
  EXPECT_EQ(modal.Execute(), 7);
}

// The box is asked for with the child as owner, but its Qt parent must be the widget of the
// top-level window.
TEST(PlatformWindowStyle, AMessageBoxOwnedByAWindowOpensOverIt) {
  Probe w;
  w.SetStyle(platform::kWsPopup | platform::kWsVisible);
  w.SetPlacement(0, 0, 80, 60);
  Probe child(&w);
  WindowDriver drive(w);
  drive.Show();
  // Real boxes are let through just for this call and forbidden again straight after it, so that
  // another test cannot block on one.
  platform::testing::ForbidRealMessageBoxes(false);
  QWidget* parent = nullptr;
  // ShowMessageBox does not return until the box is dismissed, so this has to be queued first and
  // run in the box's own event loop. If no message box is active by then, parent stays null and
  // the final check fails.
  RunSoon([&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      parent = box->parentWidget();
      box->reject();
    }
  });
  platform::ShowMessageBox(&child, "text", "caption", platform::kMbOk);
  platform::testing::ForbidRealMessageBoxes(true);
  EXPECT_EQ(parent, platform::detail::WidgetOf(w));
}

}  // namespace
