// The MDI frame on the offscreen platform: decorations, children, placement, command routing
// and the menu bar built at run time.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include "MdiTestSupport.h"
#include "platform/CommandRoute.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Text.h"
#include "platform/WindowImpl.h"
#include "platform/testing/MenuDriver.h"

namespace {

using namespace mditest;
using platform::Colour;
using platform::MenuItem;
using platform::Rect;
using platform::testing::MenuDriver;
using platform::testing::WindowDriver;

using MdiFrameTest = MdiProgramTest;

TEST_F(MdiFrameTest, ToolBarClientAndStatusBarFillTheClientAreaBelowTheMenuBar) {
  const Rect area = frame->GetClientRect();
  const Rect t = InParent(*tools);
  const Rect c = InParent(*client);
  const Rect s = InParent(*status);
  EXPECT_TRUE(Same(t, Rect{0, 0, area.right, tools->DesiredHeight()})) << Show(t);
  EXPECT_TRUE(Same(c, Rect{0, t.bottom, area.right, s.top})) << Show(c);
  EXPECT_TRUE(Same(s, Rect{0, area.bottom - status->DesiredHeight(), area.right, area.bottom})) << Show(s);
  // The menu bar takes its height off the frame's client area, as a menu does.
  const QWidget* top = platform::detail::FrameWidgetOf(*frame);
  EXPECT_LT(area.bottom, top->height());
  EXPECT_EQ(area.right, top->width());

  // Without a bar the client area grows; the caller gets the old bar back.
  std::unique_ptr<platform::Menu> old = frame->SetMenu(nullptr);
  ASSERT_NE(old, nullptr);
  WindowDriver::Drain();
  EXPECT_EQ(frame->GetClientRect().bottom, top->height());
  EXPECT_EQ(InParent(*status).bottom, frame->GetClientRect().bottom);
}

TEST_F(MdiFrameTest, ClientBackgroundAndIconsAreShown) {
  // A client of its own colour, in a frame of its own.
  auto* black = new Client;
  black->SetBkgndColour(Colour(0, 0, 0));
  platform::MdiFrame other("Other", *black);
  other.SetPlacement(100, 100, 300, 200);
  ASSERT_TRUE(other.Create());
  other.ShowWindow(platform::kSwShow);
  WindowDriver::Drain();
  const platform::Bitmap shot = WindowDriver(*black).Grab();
  ASSERT_TRUE(shot.IsValid());
  EXPECT_EQ(shot.PixelAt(shot.Width() / 2, shot.Height() / 2), Colour(0, 0, 0));

  // Icons by resource id, for the frame and for a view.
  platform::RegisterIconResource(111, Block(16, 16, Colour(0, 128, 0)));
  frame->SetIcon(111);
  View* v = AddView("Trace View", Rect{0, 0, 200, 150});
  v->SetIcon(111);
  const QImage icon = SubOf(*v)->windowIcon().pixmap(16, 16).toImage();
  EXPECT_EQ(QColor(icon.pixel(8, 8)), QColor(0, 128, 0));
  EXPECT_FALSE(platform::detail::FrameWidgetOf(*frame)->windowIcon().isNull());
}

TEST_F(MdiFrameTest, PlacementRoundTrip) {
  // The outer rectangle that goes in comes out: the frame's on the screen, a child's in the
  // client, also while shown maximised. The frame was placed before the window system had
  // told the size of its border; its outer rectangle is still the one asked for.
  EXPECT_TRUE(Same(frame->GetWindowRect(), Rect{40, 30, 680, 510})) << Show(frame->GetWindowRect());
  const QWidget* top = platform::detail::FrameWidgetOf(*frame);
  EXPECT_LT(top->width(), 640) << "the inner size is less";
  frame->MoveWindow(60, 50, 700, 520);
  WindowDriver::Drain();
  EXPECT_TRUE(Same(frame->GetWindowRect(), Rect{60, 50, 760, 570})) << Show(frame->GetWindowRect());
  EXPECT_TRUE(Same(frame->GetPlacement(), Rect{60, 50, 760, 570}));

  const Rect kRects[] = {{10, 10, 310, 210}, {0, 0, 120, 90}, {35, 20, 400, 300}};
  for (const Rect& r : kRects) {
    View* v = AddView("View", r);
    EXPECT_TRUE(Same(InParent(*v), r)) << Show(InParent(*v));
    EXPECT_TRUE(Same(v->GetPlacement(), r)) << Show(v->GetPlacement());
    v->ShowWindow(platform::kSwShowMaximized);
    WindowDriver::Drain();
    EXPECT_TRUE(v->IsZoomed());
    EXPECT_TRUE(Same(v->GetPlacement(), r)) << "kept while maximised " << Show(v->GetPlacement());
    v->ShowWindow(platform::kSwShowMinimized);
    WindowDriver::Drain();
    EXPECT_TRUE(v->IsIconic());
    EXPECT_TRUE(Same(v->GetPlacement(), r)) << "kept while minimised " << Show(v->GetPlacement());
    v->ShowWindow(platform::kSwShowNormal);
    WindowDriver::Drain();
    EXPECT_FALSE(v->IsIconic());
    EXPECT_TRUE(Same(InParent(*v), r)) << "restored " << Show(InParent(*v));
    // The client area is what is left inside the sub-window's frame and caption.
    const Rect inner = v->GetClientRect();
    EXPECT_LT(inner.right, r.right - r.left);
    EXPECT_LT(inner.bottom, r.bottom - r.top);
    v->MoveWindow(r.left + 5, r.top + 7, r.right - r.left + 11, r.bottom - r.top + 13);
    WindowDriver::Drain();
    EXPECT_TRUE(Same(v->GetPlacement(), Rect{r.left + 5, r.top + 7, r.right + 16, r.bottom + 20}));
  }

  frame->ShowWindow(platform::kSwShowMaximized);
  WindowDriver::Drain();
  EXPECT_TRUE(frame->IsZoomed());
  EXPECT_TRUE(Same(frame->GetPlacement(), Rect{60, 50, 760, 570})) << Show(frame->GetPlacement());
  frame->ShowWindow(platform::kSwShowNormal);
  WindowDriver::Drain();
  EXPECT_TRUE(Same(frame->GetWindowRect(), Rect{60, 50, 760, 570})) << Show(frame->GetWindowRect());
}

struct SizeProbe : View {
  using View::View;
  std::vector<uint32_t> kinds;
  void EvSize(uint32_t kind, const platform::Extent&) override { kinds.push_back(kind); }
};

TEST_F(MdiFrameTest, AChildMadeMaximisedShowsMaximisedAndHearsSo) {
  auto* v = new SizeProbe(*client, "Total");
  v->SetStyle(v->Style() | platform::kWsMaximize);
  v->SetPlacement(16, 16, 300, 200);
  ASSERT_TRUE(v->Create());
  WindowDriver::Drain();
  EXPECT_TRUE(v->IsZoomed());
  ASSERT_FALSE(v->kinds.empty());
  EXPECT_EQ(v->kinds.back(), platform::kSizeMaximized);
  EXPECT_EQ(frame->GetActiveChild(), v);
  // Its normal place is the one it was made with.
  EXPECT_TRUE(Same(v->GetPlacement(), Rect{16, 16, 316, 216}));
}

TEST_F(MdiFrameTest, AFixedSizeChildHasNoSizingBorder) {
  View* fixed = AddView("Marker View", Rect{10, 10, 210, 160}, nullptr, 0);
  fixed->SetStyle(fixed->Style());  // as made: sizable
  EXPECT_FALSE(SubOf(*fixed)->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
  auto* marker = new View(*client, "Marker View");
  marker->SetStyle(marker->Style() & ~(platform::kWsThickFrame | platform::kWsMaximizeBox));
  marker->SetPlacement(20, 20, 200, 150);
  ASSERT_TRUE(marker->Create());
  WindowDriver::Drain();
  QMdiSubWindow* sub = SubOf(*marker);
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(sub->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
  EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
  // A drag on its bottom-right corner leaves the size as it is; the program still sizes it.
  WindowDriver drive(*client);
  const Rect at = InParent(*marker);
  drive.Drag({{at.right - 2, at.bottom - 2}, {at.right + 40, at.bottom + 30}, {at.right + 60, at.bottom + 50}});
  WindowDriver::Drain();
  EXPECT_TRUE(Same(InParent(*marker), at)) << Show(InParent(*marker));
  marker->MoveWindow(20, 20, 260, 180);
  WindowDriver::Drain();
  EXPECT_TRUE(Same(InParent(*marker), Rect{20, 20, 280, 200}));
}

TEST_F(MdiFrameTest, TheLastViewShownNormalIsActiveAndOnTop) {
  View* a = AddView("A", Rect{0, 0, 200, 150});
  View* b = AddView("B", Rect{20, 20, 220, 170});
  View* c = AddView("C", Rect{40, 40, 240, 190});
  // Placing views does not activate them or change their order.
  a->SetWindowPos(platform::ZOrder::Top, 5, 5, 200, 150, platform::kSwpNoZOrder | platform::kSwpNoActivate);
  WindowDriver::Drain();
  EXPECT_EQ(frame->GetActiveChild(), c);
  // As the default layout is applied: every view shown normal, the remembered one last.
  for (View* v : {c, a, b}) v->ShowWindow(platform::kSwShowNormal);
  WindowDriver::Drain();
  EXPECT_EQ(frame->GetActiveChild(), b);
  QMdiArea* area = SubOf(*b)->mdiArea();
  const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
  ASSERT_FALSE(order.isEmpty());
  EXPECT_EQ(order.last(), SubOf(*b));
  // Showing without activation keeps the active one.
  a->ShowWindow(platform::kSwShowNA);
  WindowDriver::Drain();
  EXPECT_EQ(frame->GetActiveChild(), b);
}

TEST_F(MdiFrameTest, TheActiveChildIsKnownWhileTheFrameIsNotActive) {
  View* a = AddView("A", Rect{0, 0, 200, 150});
  View* b = AddView("B", Rect{20, 20, 220, 170});
  a->ShowWindow(platform::kSwShowNormal);
  WindowDriver::Drain();
  EXPECT_EQ(frame->GetActiveChild(), a);
  // Another program takes the activation (the frame closing asks then, too).
  QWidget* top = platform::detail::FrameWidgetOf(*frame);
  QApplication::setActiveWindow(nullptr);
  QEvent away(QEvent::ApplicationDeactivate);
  QCoreApplication::sendEvent(qApp, &away);
  ASSERT_FALSE(top->isActiveWindow());
  // The area itself forgets its active child then; the frame still answers with it.
  EXPECT_EQ(SubOf(*a)->mdiArea()->activeSubWindow(), nullptr);
  EXPECT_EQ(frame->GetActiveChild(), a);
  QEvent back(QEvent::ApplicationActivate);
  QCoreApplication::sendEvent(qApp, &back);
  QApplication::setActiveWindow(top);
  EXPECT_EQ(frame->GetActiveChild(), a);
  (void)b;
}

TEST_F(MdiFrameTest, TheCloseBoxAsksCanCloseAndCleansUpLikeAPostedClose) {
  bool gone = false;
  std::vector<std::string> log;
  View* v = AddView("Event List", Rect{0, 0, 200, 150}, &gone);
  v->outliving = &log;
  v->canClose = false;
  SubOf(*v)->close();  // what the close box and the system menu's Close do
  WindowDriver::Drain();
  ASSERT_FALSE(gone);
  EXPECT_EQ(v->log, (std::vector<std::string>{"CanClose"}));
  EXPECT_TRUE(v->IsCreated());
  v->canClose = true;
  SubOf(*v)->close();
  WindowDriver::Drain();
  EXPECT_TRUE(gone) << "closed, cleaned up and deleted";
  EXPECT_EQ(log, (std::vector<std::string>{"CanClose", "CanClose", "Cleanup"}));

  bool postedGone = false;
  std::vector<std::string> postedLog;
  View* w = AddView("Overview", Rect{0, 0, 200, 150}, &postedGone);
  w->outliving = &postedLog;
  w->PostClose();
  WindowDriver::Drain();
  EXPECT_TRUE(postedGone);
  EXPECT_EQ(postedLog, (std::vector<std::string>{"CanClose", "Cleanup"}));
}

TEST_F(MdiFrameTest, TheFrameHidesAndShowsAgainWithItsViewsAndBar) {
  View* a = AddView("A", Rect{10, 10, 210, 160});
  const Rect before = frame->GetWindowRect();
  frame->ShowWindow(platform::kSwHide);
  WindowDriver::Drain();
  EXPECT_FALSE(frame->IsWindowVisible());
  frame->ShowWindow(platform::kSwShow);
  WindowDriver::Drain();
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_TRUE(Same(frame->GetWindowRect(), before));
  EXPECT_TRUE(a->IsCreated());
  EXPECT_EQ(frame->GetActiveChild(), a);
  MenuDriver menus(*frame);
  EXPECT_TRUE(menus.OpenPopup(0));
}

TEST_F(MdiFrameTest, CommandsAndEnablersRouteFromAControlInAViewToTheClientAndTheApplication) {
  View* v = AddView("Trace View", Rect{0, 0, 300, 200});
  Control* control = FocusedControlIn(*v);
  ASSERT_EQ(platform::Window::GetFocus(), control);
  ASSERT_EQ(frame->CommandTarget(), control);

  // Each command reaches the first table along control, view, client, frame, application.
  EXPECT_TRUE(platform::SendCommand(*frame->CommandTarget(), kCmViewLocal));
  EXPECT_TRUE(platform::SendCommand(*frame->CommandTarget(), kCmNew));
  EXPECT_TRUE(platform::SendCommand(*frame->CommandTarget(), kCmHelpAbout));
  EXPECT_FALSE(platform::SendCommand(*frame->CommandTarget(), kCmNoHandler));
  EXPECT_EQ(v->log, (std::vector<std::string>{"local"}));
  EXPECT_EQ(client->ran, (std::vector<int32_t>{kCmNew}));
  EXPECT_EQ(app.ran, (std::vector<int32_t>{kCmHelpAbout}));

  struct Case {
    int32_t id;
    bool enabled;
  };
  auto enabled = [&](int32_t id) {
    CommandEnabler ce(id);
    platform::RouteCommandEnable(*frame->CommandTarget(), ce);
    return ce.Enabled();
  };
  const Case kWithView[] = {{kCmViewLocal, true}, {kCmNew, true}, {kCmSave, false}, {kCmHelpAbout, true}, {kCmNoHandler, false}};
  for (const Case& c : kWithView) EXPECT_EQ(enabled(c.id), c.enabled) << c.id;
  client->traceOpen = true;
  EXPECT_TRUE(enabled(kCmSave));

  // With the view gone the route starts at the client: the view's command greys.
  v->CloseWindow();
  WindowDriver::Drain();
  EXPECT_EQ(frame->CommandTarget(), client);
  EXPECT_FALSE(enabled(kCmViewLocal));
  EXPECT_TRUE(enabled(kCmHelpAbout));
}

std::vector<MenuItem> Only(const std::vector<MenuItem>& items, MenuItem::Kind kind) {
  std::vector<MenuItem> out;
  for (const MenuItem& i : items)
    if (i.kind == kind) out.push_back(i);
  return out;
}

TEST_F(MdiFrameTest, APopupThatOpensAsksTheEnablersOfItsItems) {
  MenuDriver menus(*frame);
  struct Row {
    int32_t id;
    const char* text;
    bool grayed;
  };
  auto expect = [&](const std::vector<Row>& rows) {
    const std::vector<MenuItem> items = Only(menus.Items(), MenuItem::Text);
    ASSERT_EQ(items.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(items[i].id, rows[i].id);
      EXPECT_EQ(items[i].text, rows[i].text);
      EXPECT_EQ(items[i].grayed, rows[i].grayed) << rows[i].id;
    }
  };
  ASSERT_TRUE(menus.OpenPopup(0));
  // Save was built grey and its enabler keeps it so; the command nobody handles is grey.
  expect({{kCmNew, "&New\tCtrl+N", false},
          {kCmSave, "&Save\tCtrl+S", true},
          {kCmNoHandler, "File Con&vert...", true},
          {kCmExit, "E&xit\tAlt+F4", false}});
  menus.Close();
  client->traceOpen = true;
  ASSERT_TRUE(menus.OpenPopup(0));
  expect({{kCmNew, "&New\tCtrl+N", false},
          {kCmSave, "&Save\tCtrl+S", false},
          {kCmNoHandler, "File Con&vert...", true},
          {kCmExit, "E&xit\tAlt+F4", false}});
  menus.Close();

  // Check marks come from the enablers too; a check-only enabler leaves its item enabled.
  client->traceOpen = false;
  client->traceViewOpen = true;
  client->current = 1;
  ASSERT_TRUE(menus.OpenPopup(1));
  const std::vector<MenuItem> view = menus.Items();
  ASSERT_EQ(view.size(), 5u);
  EXPECT_TRUE(view[0].checked);
  EXPECT_FALSE(view[0].grayed);
  EXPECT_EQ(view[1].kind, MenuItem::Separator);
  EXPECT_EQ(view[2].kind, MenuItem::Picture);
  EXPECT_FALSE(view[2].checked);
  EXPECT_TRUE(view[3].checked);
  EXPECT_EQ(view[4].kind, MenuItem::Popup);
  EXPECT_EQ(view[4].text, "&Default");
  // A pop-up inside asks its own items' enablers when it opens.
  ASSERT_TRUE(menus.OpenSubPopup(4));
  ASSERT_EQ(menus.Items().size(), 1u);
  EXPECT_TRUE(menus.Items()[0].grayed);
  menus.Close();
  client->traceOpen = true;
  ASSERT_TRUE(menus.OpenPopup(1));
  ASSERT_TRUE(menus.OpenSubPopup(4));
  EXPECT_FALSE(menus.Items()[0].grayed);
  ASSERT_TRUE(menus.Choose(kCmDefaultExecute));
  WindowDriver::Drain();
  EXPECT_EQ(client->ran, (std::vector<int32_t>{kCmDefaultExecute}));
  ASSERT_TRUE(menus.OpenPopup(2));
  EXPECT_FALSE(menus.Items().at(0).grayed) << "the application's command";
}

// Whether a dark pixel lies in the columns of the item's rectangle between the two fractions
// of its width.
bool InkBetween(const platform::Bitmap& shot, const Rect& item, double from, double to) {
  const int32_t w = item.right - item.left;
  for (int32_t y = item.top + 2; y < item.bottom - 2; ++y)
    for (int32_t x = item.left + static_cast<int32_t>(w * from); x < item.left + static_cast<int32_t>(w * to); ++x) {
      const Colour c = shot.PixelAt(x, y);
      if (c.r < 100 && c.g < 100 && c.b < 100) return true;
    }
  return false;
}

TEST_F(MdiFrameTest, AcceleratorLabelsShowRightAlignedAndBindNoKey) {
  MenuDriver menus(*frame);
  ASSERT_TRUE(menus.OpenPopup(0));
  const platform::Bitmap shot = menus.Grab();
  const Rect fresh = menus.ItemRect(kCmNew);
  const Rect convert = menus.ItemRect(kCmNoHandler);
  const Rect exit = menus.ItemRect(kCmExit);
  EXPECT_TRUE(InkBetween(shot, fresh, 0.1, 0.4)) << "the text at the left";
  EXPECT_TRUE(InkBetween(shot, fresh, 0.75, 0.97)) << "Ctrl+N at the right";
  EXPECT_TRUE(InkBetween(shot, exit, 0.75, 0.97)) << "Alt+F4 at the right";
  EXPECT_FALSE(InkBetween(shot, convert, 0.75, 0.97)) << "no label, nothing at the right";
  menus.Close();
  // Ctrl+N typed in a view is no shortcut for New.
  View* v = AddView("Trace View", Rect{0, 0, 300, 200});
  Control* control = FocusedControlIn(*v);
  WindowDriver(*control).KeyPress('N', platform::kMkControl);
  WindowDriver::Drain();
  EXPECT_TRUE(client->ran.empty());
}

TEST_F(MdiFrameTest, ChoosingAnItemPostsItsCommandToTheRoute) {
  MenuDriver menus(*frame);
  ASSERT_TRUE(menus.OpenPopup(0));
  bool openWhileRunning = true;
  client->onRun = [&](int32_t) { openWhileRunning = menus.IsOpen(); };
  ASSERT_TRUE(menus.Choose(kCmNew));
  WindowDriver::Drain();
  EXPECT_FALSE(openWhileRunning) << "the command runs once the menu has closed";
  EXPECT_EQ(client->ran, (std::vector<int32_t>{kCmNew}));
  // A grey item sends nothing.
  ASSERT_TRUE(menus.OpenPopup(0));
  ASSERT_TRUE(menus.Choose(kCmSave));
  menus.Close();
  WindowDriver::Drain();
  EXPECT_EQ(client->ran, (std::vector<int32_t>{kCmNew}));
  // Keys work in an open menu: down from New to Save (enabled now), then Enter.
  client->traceOpen = true;
  ASSERT_TRUE(menus.OpenPopup(0));
  ASSERT_TRUE(menus.Highlight(kCmNew));
  menus.PressKey(platform::kVkDown);
  menus.PressKey(platform::kVkReturn);
  WindowDriver::Drain();
  EXPECT_EQ(client->ran, (std::vector<int32_t>{kCmNew, kCmSave}));
}

TEST_F(MdiFrameTest, AGreyTitleDoesNotOpen) {
  MenuDriver menus(*frame);
  frame->GetMenu()->EnableItemByPosition(1, false);
  frame->DrawMenuBar();
  const std::vector<MenuItem> titles = menus.BarItems();
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[1].text, "&View");
  EXPECT_TRUE(titles[1].grayed);
  EXPECT_FALSE(menus.OpenPopup(1));
  EXPECT_FALSE(menus.IsOpen());
  // Changed in place without DrawMenuBar, the bar shows the change after the next wait.
  frame->GetMenu()->EnableItemByPosition(1, true);
  WindowDriver::RunIdle();
  EXPECT_TRUE(menus.OpenPopup(1));
}

TEST_F(MdiFrameTest, JapaneseTitlesShowAndAreFoundByTheirMnemonic) {
  const std::string file = platform::Utf8ToCp932("ファイル(&F)");
  const std::string view = platform::Utf8ToCp932("表示(&V)");
  frame->SetMenu(MakeBar(file.c_str(), view.c_str()));
  MenuDriver menus(*frame);
  const std::vector<MenuItem> titles = menus.BarItems();
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles[0].text, file);
  EXPECT_EQ(titles[1].text, view);
  int32_t found = -1;
  for (int32_t i = 0; i < frame->GetMenu()->ItemCount() && found < 0; ++i)
    if (frame->GetMenu()->ItemText(i, 32).find("&V") != std::string::npos) found = i;
  EXPECT_EQ(found, 1);
  ASSERT_TRUE(menus.OpenPopup(found));
  EXPECT_EQ(menus.Items().at(0).id, kCmTraceView);
}

// The pixels of one colour in a row of an image between two columns.
int CountOf(const platform::Bitmap& b, int y, Colour c, int fromX, int toX) {
  int n = 0;
  for (int x = fromX; x < toX && x < b.Width(); ++x)
    if (b.PixelAt(x, y) == c) ++n;
  return n;
}

TEST_F(MdiFrameTest, ACheckedPictureItemShowsItsCheckAndItsWholePicture) {
  client->current = 0;
  MenuDriver menus(*frame);
  ASSERT_TRUE(menus.OpenPopup(1));
  const platform::Bitmap shot = menus.Grab();
  ASSERT_TRUE(shot.IsValid());
  const Rect checked = menus.ItemRect(kCmSelect0);
  const Rect unchecked = menus.ItemRect(kCmSelect0 + 1);
  const int yc = (checked.top + checked.bottom) / 2;
  const int yu = (unchecked.top + unchecked.bottom) / 2;
  // Each picture at its own width: a full row of 90 red and of 120 blue pixels.
  EXPECT_EQ(CountOf(shot, yc, Colour(255, 0, 0), checked.left, checked.right), 90);
  EXPECT_EQ(CountOf(shot, yu, Colour(0, 0, 255), unchecked.left, unchecked.right), 120);
  // The picture starts after the check column, where the tick is drawn for the checked item.
  int firstRed = checked.left;
  while (firstRed < checked.right && shot.PixelAt(firstRed, yc) != Colour(255, 0, 0)) ++firstRed;
  const Colour face = shot.PixelAt(checked.left + 2, checked.top + 1);
  auto marks = [&](const Rect& item) {
    int n = 0;
    const int middle = (item.top + item.bottom) / 2;
    for (int y = middle - 6; y <= middle + 6; ++y)
      for (int x = item.left + 1; x < firstRed - 1; ++x)
        if (shot.PixelAt(x, y) != face) ++n;
    return n;
  };
  EXPECT_GE(marks(checked), 10);
  EXPECT_EQ(marks(unchecked), 0);

  // Picture items highlight under the pointer and answer the keys as text items do.
  ASSERT_TRUE(menus.Highlight(kCmSelect0));
  const platform::Bitmap lit = menus.Grab();
  EXPECT_NE(lit.PixelAt(checked.right - 3, yc), shot.PixelAt(checked.right - 3, yc)) << "highlighted";
  EXPECT_EQ(CountOf(lit, yc, Colour(255, 0, 0), checked.left, checked.right), 90);
  menus.PressKey(platform::kVkDown);
  menus.PressKey(platform::kVkReturn);
  WindowDriver::Drain();
  EXPECT_EQ(client->ran, (std::vector<int32_t>{kCmSelect0 + 1}));
}

TEST_F(MdiFrameTest, HighlightedItemsShowTheirHintAndOthersClearIt) {
  frame->SetHint(kCmNew, "Starts afresh");
  MenuDriver menus(*frame);
  ASSERT_TRUE(menus.OpenPopup(0));
  ASSERT_TRUE(menus.Highlight(kCmNew));
  EXPECT_EQ(status->HintText(), "Starts afresh");
  ASSERT_TRUE(menus.Highlight(kCmExit));
  EXPECT_EQ(status->HintText(), "") << "an id without a hint leaves no stale text";
  ASSERT_TRUE(menus.Highlight(kCmNew));
  menus.Close();
  EXPECT_EQ(status->HintText(), "");
}

}  // namespace
