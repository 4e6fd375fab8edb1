// The frame on the real X platform: its bar's pop-up opens on the X screen with a checked
// picture item drawn whole and ticked, and the status bar reads the lock keys through XKB.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QApplication>
#include <QScreen>

#include "platform/MdiChild.h"
#include "platform/MdiClient.h"
#include "platform/MdiFrame.h"
#include "platform/Menu.h"
#include "platform/ResponseTable.h"
#include "platform/StatusBar.h"
#include "platform/testing/MenuDriver.h"
#include "platform/testing/WindowDriver.h"

#include <X11/XKBlib.h>  // last: it defines macros such as None and Bool

namespace {

using platform::Colour;
using platform::testing::MenuDriver;
using platform::testing::WindowDriver;

// The table is a function-local static, built on the first call and shared by both overrides. A
// command and its enable query thus go through the same entries, so an id added to the table gets
// both handlers at once.
struct Client : platform::MdiClient {
  void CmSelect(int32_t) {}
  // Only 10053 gets true. 10054 goes through the same handler and gets false, so one tick is
  // expected in the menu.
  void CeSelect(platform::CommandEnabler& ce) { ce.SetCheck(ce.Id() == 10053); }
  static const platform::ResponseTable<Client>& Responses() {
    static const platform::ResponseTable<Client> table({{10053, &Client::CmSelect, &Client::CeSelect},
                                                        {10054, &Client::CmSelect, &Client::CeSelect}});
    return table;
  }
  bool EvCommand(int32_t id) override { return Responses().Dispatch(*this, id); }
  void EvCommandEnable(platform::CommandEnabler& ce) override { Responses().Enable(*this, ce); }
};

platform::Bitmap Block(int32_t w, int32_t h, Colour c) {
  platform::Bitmap b(w, h);
  b.Image().fill(QColor(c.r, c.g, c.b));
  return b;
}

// Counts pure red pixels in the half-open span fromX to toX. The mask drops the alpha byte, and a
// blended or dithered red does not count.
int RedInRow(const QImage& image, int y, int fromX, int toX) {
  int n = 0;
  for (int x = fromX; x < toX; ++x)
    if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF0000) ++n;
  return n;
}

TEST(PlatformXcbMdi, ThePopupOfTheBarShowsACheckedPictureItemOnTheScreen) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  auto* client = new Client;
  platform::MdiFrame frame("Zelto", *client);
  frame.SetPlacement(20, 20, 500, 360);
  auto view = std::make_unique<platform::Menu>();
  // The width of 90 is the count the screen check waits for. The other picture is blue, so it can
  // never add to that count.
  view->AppendBitmap(10053, Block(90, 14, Colour(255, 0, 0)));
  view->AppendBitmap(10054, Block(60, 14, Colour(0, 0, 255)));
  auto bar = std::make_unique<platform::Menu>();
  bar->AppendPopup(std::move(view), "&View");
  frame.SetMenu(std::move(bar));
  ASSERT_TRUE(frame.Create());
  frame.ShowWindow(platform::kSwShow);
  // Waits up to 3 seconds for an active window. Running out of time is not a failure in itself;
  // the checks that follow decide.
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 3000 && !QApplication::activeWindow()) WindowDriver::ProcessEvents();
  EXPECT_EQ(frame.GetWindowRect().left, 20);
  EXPECT_EQ(frame.GetWindowRect().right - frame.GetWindowRect().left, 500);

  MenuDriver menus(frame);
  ASSERT_TRUE(menus.OpenPopup(0));
  QMenu* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(open, nullptr);
  // The item's rectangle is relative to the menu, while the grab covers the whole screen, so its
  // corner is mapped to global coordinates. The row tested is the item's middle: a height of 20
  // gives top + 10.
  const platform::Rect item = menus.ItemRect(10053);
  const QPoint topLeft = open->mapToGlobal(QPoint(item.left, item.top));
  const int y = topLeft.y() + (item.bottom - item.top) / 2;
  // The X server draws in its own time.
  QImage screen;
  t.restart();
  // Grabs until the row holds all 90 red pixels or 5 seconds pass. The last grab stays in screen,
  // and both the red and the tick check read that one.
  while (t.elapsed() < 5000) {
    WindowDriver::ProcessEvents();
    screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (RedInRow(screen, y, topLeft.x(), topLeft.x() + item.right - item.left) == 90) break;
  }
  EXPECT_EQ(RedInRow(screen, y, topLeft.x(), topLeft.x() + item.right - item.left), 90);
  // The tick left of the picture: dark pixels in the check column of the checked item.
  int dark = 0;
  // Scans 13 rows by 23 columns, 299 pixels, of which 10 must be dark. Since all three channels
  // must be below 80, the red of the picture (255, 0, 0) is never taken for the tick.
  for (int dy = -6; dy <= 6; ++dy)
    for (int x = topLeft.x() + 1; x < topLeft.x() + 24; ++x) {
      const QRgb c = screen.pixel(x, y + dy);
      if (qRed(c) < 80 && qGreen(c) < 80 && qBlue(c) < 80) ++dark;
    }
  EXPECT_GE(dark, 10);
  menus.Close();
}

TEST(PlatformXcbMdi, LockKeysAreReadThroughXkb) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_NE(x11, nullptr);
  Display* display = x11->display();
  ASSERT_NE(display, nullptr);
  // The first LockMask selects the modifier to change and the second gives its new state. XSync
  // returns once the server has handled the request, so the read after it cannot come too early.
  XkbLockModifiers(display, XkbUseCoreKbd, LockMask, LockMask);
  XSync(display, False);
  EXPECT_TRUE(platform::ReadLockKeys().capsLock);
  // The same mask with the value 0 releases the lock, which also leaves Caps Lock off for whatever
  // uses this display next.
  XkbLockModifiers(display, XkbUseCoreKbd, LockMask, 0);
  XSync(display, False);
  EXPECT_FALSE(platform::ReadLockKeys().capsLock);
}

}  // namespace
