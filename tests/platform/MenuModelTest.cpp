// The menu model the program builds at run time, read back as the program reads it.
#include "platform/Menu.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <memory>
#include <string>

#include "platform/Text.h"
#include "platform/gdi/Bitmap.h"

namespace {

using platform::Menu;
using platform::MenuItem;

std::string Sjis(const char* utf8) { return platform::Utf8ToCp932(utf8); }

// A bar shaped like the program's: File with an accelerator label, View with a nested pop-up.
std::unique_ptr<Menu> MakeBar(const std::string& fileTitle, const std::string& viewTitle) {
  auto file = std::make_unique<Menu>();
  file->AppendString(10021, "&New\tCtrl+N");
  file->AppendSeparator();
  file->AppendString(10025, "&Save\tCtrl+S", platform::kMfGrayed);
  auto view = std::make_unique<Menu>();
  view->AppendString(10041, "&Trace View");
  auto defaults = std::make_unique<Menu>();
  defaults->AppendString(10050, "&Execute");
  defaults->AppendString(10051, "&Memory");
  view->AppendPopup(std::move(defaults), "&Default");
  auto bar = std::make_unique<Menu>();
  bar->AppendPopup(std::move(file), fileTitle.c_str());
  bar->AppendPopup(std::move(view), viewTitle.c_str());
  return bar;
}

// The first top-level title that holds the mnemonic, read as the program reads titles.
int32_t FindTitle(const Menu& bar, const std::string& mnemonic) {
  for (int32_t i = 0; i < bar.ItemCount(); ++i)
    if (bar.ItemText(i, 32).find(mnemonic) != std::string::npos) return i;
  return -1;
}

TEST(PlatformMenuModel, ItemsReadBackByPosition) {
  auto bar = MakeBar("&File", "&View");
  ASSERT_EQ(bar->ItemCount(), 2);
  EXPECT_EQ(bar->ItemId(0), platform::kPopupItemId);
  EXPECT_EQ(bar->ItemId(5), -2);
  const Menu* file = bar->SubMenu(0);
  ASSERT_NE(file, nullptr);
  struct Row {
    int32_t position;
    MenuItem::Kind kind;
    int32_t id;
    const char* text;
    bool grayed;
  };
  const Row kRows[] = {
      {0, MenuItem::Text, 10021, "&New\tCtrl+N", false},
      {1, MenuItem::Separator, 0, "", false},
      {2, MenuItem::Text, 10025, "&Save\tCtrl+S", true},
  };
  ASSERT_EQ(file->ItemCount(), 3);
  for (const Row& r : kRows) {
    const MenuItem* item = file->ItemAt(r.position);
    ASSERT_NE(item, nullptr) << r.position;
    EXPECT_EQ(item->kind, r.kind) << r.position;
    EXPECT_EQ(file->ItemId(r.position), r.id) << r.position;
    EXPECT_EQ(item->text, r.text) << r.position;
    EXPECT_EQ(item->grayed, r.grayed) << r.position;
  }
  EXPECT_EQ(bar->SubMenu(1)->SubMenu(1)->ItemId(1), 10051);
  EXPECT_EQ(file->SubMenu(0), nullptr);  // a text item has no pop-up
}

TEST(PlatformMenuModel, JapaneseTitlesAreFoundByTheirMnemonic) {
  const std::string file = Sjis("ファイル(&F)");
  const std::string view = Sjis("表示(&V)");
  auto bar = MakeBar(file, view);
  EXPECT_EQ(bar->ItemText(1, 32), view);
  EXPECT_EQ(FindTitle(*bar, "&V"), 1);
  EXPECT_EQ(FindTitle(*bar, "&F"), 0);
  EXPECT_EQ(FindTitle(*bar, "&R"), -1);

  // A title past 32 bytes loses its mnemonic when read, as the program reads it.
  const std::string longTitle = Sjis("とても長い表示メニューの題名です(&V)");
  ASSERT_GT(longTitle.size(), 32u);
  auto longBar = MakeBar(file, longTitle);
  EXPECT_EQ(FindTitle(*longBar, "&V"), -1);
  // The cut never leaves half of a double-byte character.
  for (int32_t max = 0; max <= 40; ++max) {
    const std::string cut = longBar->ItemText(1, max);
    EXPECT_LE(cut.size(), static_cast<size_t>(max));
    EXPECT_EQ(longTitle.compare(0, cut.size(), cut), 0);
    EXPECT_EQ(platform::Utf8ToCp932(platform::Cp932ToUtf8(cut)), cut) << max;
    EXPECT_GE(cut.size() + 1, std::min<size_t>(max, longTitle.size())) << max;
  }
}

TEST(PlatformMenuModel, GreyCheckAndDeleteByIdAndPosition) {
  auto bar = MakeBar("&File", "&View");
  Menu* view = bar->SubMenu(1);
  const uint64_t before = bar->Revision();

  // By id, the search goes into nested pop-ups; each change reaches the bar's revision.
  EXPECT_TRUE(bar->CheckItem(10051, true));
  EXPECT_TRUE(bar->FindItem(10051)->checked);
  EXPECT_GT(bar->Revision(), before);
  EXPECT_TRUE(bar->EnableItem(10025, true));
  EXPECT_FALSE(bar->FindItem(10025)->grayed);
  EXPECT_FALSE(bar->EnableItem(4242, false));
  EXPECT_FALSE(bar->CheckItem(4242, true));

  // By position, a pop-up title is greyed like any item.
  EXPECT_TRUE(bar->EnableItemByPosition(1, false));
  EXPECT_TRUE(bar->ItemAt(1)->grayed);
  EXPECT_TRUE(view->CheckItemByPosition(0, true));
  EXPECT_TRUE(view->ItemAt(0)->checked);
  EXPECT_FALSE(view->CheckItemByPosition(7, true));

  // An unchanged flag is no change.
  const uint64_t settled = bar->Revision();
  EXPECT_TRUE(bar->EnableItemByPosition(1, false));
  EXPECT_EQ(bar->Revision(), settled);

  // Deleting a pop-up item takes its pop-up along; later items move up.
  EXPECT_TRUE(view->DeleteItemByPosition(1));
  EXPECT_EQ(view->ItemCount(), 1);
  EXPECT_EQ(bar->FindItem(10050), nullptr);
  EXPECT_FALSE(view->DeleteItemByPosition(1));
  EXPECT_TRUE(bar->DeleteItemByPosition(0));
  EXPECT_EQ(bar->ItemText(0, 32), "&View");
}

TEST(PlatformMenuModel, PictureItemsKeepTheirOwnCopy) {
  platform::Bitmap picture(40, 12);
  picture.Image().fill(Qt::red);
  Menu menu;
  menu.AppendBitmap(10053, picture, platform::kMfChecked);
  picture.Image().fill(Qt::blue);  // the caller may reuse or free its bitmap at once
  const MenuItem* item = menu.ItemAt(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->kind, MenuItem::Picture);
  EXPECT_TRUE(item->checked);
  ASSERT_TRUE(item->picture);
  EXPECT_EQ(item->picture->Width(), 40);
  EXPECT_EQ(item->picture->PixelAt(5, 5), (platform::Colour{255, 0, 0}));
  EXPECT_EQ(menu.ItemText(0, 32), "");
}

}  // namespace
