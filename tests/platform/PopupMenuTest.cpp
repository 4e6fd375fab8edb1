// Pop-up menus: what is chosen (id 0 apart from nothing), the command after the menu, the check
// mark on a picture item, and the menu hooks.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>

#include "platform/Application.h"
#include "platform/MenuImpl.h"
#include "platform/PopupMenu.h"
#include "platform/gdi/Bitmap.h"
#include "platform/testing/WindowDriver.h"
#include "tests/platform/WindowTestSupport.h"

namespace {

using namespace wintest;
using platform::PopupMenu;
using platform::TrackResult;
using platform::testing::RunSoon;
using platform::testing::ScriptedPopupMenus;
using platform::testing::WindowDriver;
using Log = std::vector<std::string>;

struct Owner : Probe {
  Owner() {
    SetStyle(platform::kWsPopup | platform::kWsVisible);
    SetPlacement(0, 0, 100, 100);
    onCommand = [](int32_t) { return true; };
  }
};

platform::Bitmap Solid(int32_t w, int32_t h, Colour c) {
  platform::Bitmap b(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) b.Image().setPixel(x, y, qRgb(c.r, c.g, c.b));
  return b;
}

PopupMenu ConnectionMenu() {
  // Items 0 to 3, as the event list's connection-type menu has them.
  PopupMenu menu;
  menu.AppendString(0, "Connector");
  menu.AppendString(1, "Splice", platform::kMfChecked);
  menu.AppendString(2, "*(Connector)", platform::kMfGrayed);
  menu.AppendString(3, "*(Splice)");
  return menu;
}

TEST(PlatformPopupMenu, ChoosingIdZeroIsToldApartFromChoosingNothing) {
  Owner owner;
  ASSERT_TRUE(owner.Create());
  PopupMenu menu = ConnectionMenu();
  ScriptedPopupMenus script;
  script.Choose(0).Dismiss().Choose(3);
  const TrackResult zero = menu.Track(owner, {10, 20});
  const TrackResult none = menu.Track(owner, {10, 20});
  const TrackResult three = menu.Track(owner, {10, 20}, platform::TrackButton::Left);
  EXPECT_TRUE(zero.chosen);
  EXPECT_EQ(zero.id, 0);
  EXPECT_FALSE(none.chosen);
  EXPECT_TRUE(three.chosen);
  EXPECT_EQ(three.id, 3);
  // The owner gets the chosen commands, none for the dismissed menu.
  EXPECT_EQ(Only(owner.Log(), "Command"), (Log{"Command 0", "Command 3"}));
  ASSERT_EQ(script.Menus().size(), 3u);
  const auto& items = script.Menus()[0].items;
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items[1].checked);
  EXPECT_TRUE(items[2].grayed);
  EXPECT_EQ(items[3].text, "*(Splice)");
  EXPECT_EQ(script.Menus()[0].at.y, 20);
}

TEST(PlatformPopupMenu, AScriptedChoiceOfAGreyItemFailsTheTest) {
  Owner owner;
  ASSERT_TRUE(owner.Create());
  PopupMenu menu = ConnectionMenu();
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedPopupMenus script;
        script.Choose(2);
        EXPECT_FALSE(menu.Track(owner, {0, 0}).chosen);
      },
      "not an item that can be chosen");
  EXPECT_TRUE(Only(owner.Log(), "Command").empty());
}

TEST(PlatformPopupMenu, ARealMenuReturnsTheHighlightedItemChosenByEnterAndTellsTheHook) {
  Owner owner;
  WindowDriver drive(owner);
  drive.Show();
  PopupMenu menu;
  menu.AppendString(0, "First");
  menu.AppendBitmap(10053, Solid(40, 12, Colour(200, 0, 0)), platform::kMfChecked);
  Log hook;
  auto previous = platform::Application::SetPreDispatchHook([&](const platform::AppMessage& m) {
    if (m.kind == platform::AppMessage::InitMenu) hook.push_back("InitMenu");
    if (m.kind == platform::AppMessage::MenuIdle) hook.push_back("MenuIdle " + std::to_string(m.value));
    return false;
  });
  RunSoon([&] {
    auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(open, nullptr);
    // A key pressed in the open menu: the hook hears of it, the menu stays open.
    drive.KeyPress(platform::kVkF1);
    open->setActiveAction(open->actions().at(1));
    EXPECT_TRUE(platform::ChooseHighlightedMenuItem());
  });
  const TrackResult r = menu.Track(owner, owner.ClientToScreen({5, 5}));
  platform::Application::SetPreDispatchHook(previous);
  EXPECT_TRUE(r.chosen);
  EXPECT_EQ(r.id, 10053);
  EXPECT_EQ(hook, (Log{"InitMenu", "MenuIdle 112"}));
  EXPECT_EQ(Only(owner.Log(), "Command"), (Log{"Command 10053"}));
  EXPECT_FALSE(platform::ChooseHighlightedMenuItem()) << "no menu open any more";
}

// The colours of a row of the menu's image, left to right.
int CountOf(const QImage& image, int y, QRgb colour, int fromX, int toX) {
  int n = 0;
  for (int x = fromX; x < toX && x < image.width(); ++x)
    if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
  return n;
}

TEST(PlatformPopupMenu, ACheckedPictureItemShowsItsCheckMarkBesideThePictureAtFullSize) {
  const Colour red(200, 0, 0);
  PopupMenu menu;
  menu.AppendBitmap(1, Solid(60, 14, red), platform::kMfChecked);
  menu.AppendBitmap(2, Solid(60, 14, red));
  QMenu q;
  platform::detail::FillQMenu(q, menu);
  q.adjustSize();
  const QImage shot = q.grab().toImage();
  const QRect checked = q.actionGeometry(q.actions().at(0));
  const QRect unchecked = q.actionGeometry(q.actions().at(1));
  const QRgb mark = q.palette().color(QPalette::Active, QPalette::Text).rgb();
  const QRgb picture = qRgb(red.r, red.g, red.b);
  // The picture is not squeezed to an icon's size: a full 60-pixel row of it on each item.
  EXPECT_EQ(CountOf(shot, checked.center().y(), picture, checked.left(), checked.right()), 60);
  EXPECT_EQ(CountOf(shot, unchecked.center().y(), picture, unchecked.left(), unchecked.right()), 60);
  // Mark pixels left of the picture on the checked item only.
  int markChecked = 0, markUnchecked = 0;
  for (int dy = -5; dy <= 5; ++dy) {
    markChecked += CountOf(shot, checked.center().y() + dy, mark, checked.left(), checked.left() + 40);
    markUnchecked += CountOf(shot, unchecked.center().y() + dy, mark, unchecked.left(), unchecked.left() + 40);
  }
  EXPECT_GE(markChecked, 10);
  EXPECT_EQ(markUnchecked, 0);
}

}  // namespace
