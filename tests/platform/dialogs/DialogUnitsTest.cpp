#include <gtest/gtest.h>

#include "platform/DialogTemplate.h"

namespace {

using platform::DialogBaseUnits;
using platform::DialogRectToPixels;
using platform::Rect;

bool operator==(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The rectangles of the About box (template 2000), in dialog units.
struct Place {
  int32_t x, y, cx, cy;
};
const Place kAboutDialog{10, 23, 222, 104};
const Place kDescription{45, 6, 132, 18};
const Place kOk{91, 81, 40, 14};

Rect Map(const Place& p, DialogBaseUnits base) { return DialogRectToPixels(p.x, p.y, p.cx, p.cy, base); }

TEST(DialogUnits, TemplateRectanglesToPixels) {
  struct Case {
    Place place;
    DialogBaseUnits base;
    Rect pixels;
  };
  const Case kCases[] = {
      // The classic 8 x 16 system font: two pixels per dialog unit both ways.
      {kAboutDialog, {8, 16}, {20, 46, 20 + 444, 46 + 208}},
      {kDescription, {8, 16}, {90, 12, 90 + 264, 12 + 36}},
      {kOk, {8, 16}, {182, 162, 182 + 80, 162 + 28}},
      // Each value on its own, halves away from zero: 45 x 7 / 4 = 78.75, 6 x 15 / 8 = 11.25,
      // 132 x 7 / 4 = 231, 18 x 15 / 8 = 33.75.
      {kDescription, {7, 15}, {79, 11, 79 + 231, 11 + 34}},
      // 91 x 6 / 4 = 136.5 and 81 x 12 / 8 = 121.5 round up; 14 x 12 / 8 = 21.
      {kOk, {6, 12}, {137, 122, 137 + 60, 122 + 21}},
  };
  for (const Case& c : kCases) {
    const Rect r = Map(c.place, c.base);
    EXPECT_TRUE(r == c.pixels) << c.place.x << "," << c.place.y << " at " << c.base.x << "x" << c.base.y << " -> "
                               << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  }
  EXPECT_EQ(platform::DialogXToPixels(-3, {6, 12}), -5);  // -4.5 rounds away from zero
}

TEST(DialogUnits, BaseUnitsComeFromTheDialogFont) {
  platform::TextMetrics m;
  m.averageCharWidth = 7;
  m.height = 15;
  const DialogBaseUnits base = platform::DialogBaseUnitsOf(m);
  EXPECT_EQ(base.x, 7);
  EXPECT_EQ(base.y, 15);
  // A font that reports nothing keeps the classic units rather than collapsing every control.
  const DialogBaseUnits none = platform::DialogBaseUnitsOf(platform::TextMetrics{});
  EXPECT_EQ(none.x, 8);
  EXPECT_EQ(none.y, 16);
}

TEST(DialogTemplates, RegistryFindsByIdAndKeepsTheFirstTable) {
  static const platform::ControlTemplate kControls[] = {{1, platform::ControlKind::Button, 34, "OK", 5, 5, 40, 14, 0}};
  static const platform::DialogTemplate kFirst{9701, platform::kNoText, "First", platform::kDsCaption, 0, 0, 100, 50,
                                               kControls, 1};
  static const platform::DialogTemplate kSecond{9701, platform::kNoText, "Second", platform::kDsCaption, 0, 0, 80, 40,
                                                kControls, 1};
  EXPECT_EQ(platform::FindDialogTemplate(9701), nullptr);
  EXPECT_TRUE(platform::RegisterDialogTemplate(kFirst));
  EXPECT_TRUE(platform::RegisterDialogTemplate(kFirst));
  EXPECT_FALSE(platform::RegisterDialogTemplate(kSecond));
  EXPECT_EQ(platform::FindDialogTemplate(9701), &kFirst);
}

TEST(DialogTemplates, TextsByIdComeFromTheTextSource) {
  EXPECT_STREQ(platform::DialogText(34, "OK"), "OK");
  EXPECT_STREQ(platform::DialogText(platform::kNoText, nullptr), "");
  platform::SetDialogTextSource([](int32_t id) -> const char* { return id == 34 ? "\x8A\x6D\x94\x46" : nullptr; });
  EXPECT_STREQ(platform::DialogText(34, "OK"), "\x8A\x6D\x94\x46");  // "確認"
  EXPECT_STREQ(platform::DialogText(35, "Cancel"), "Cancel");         // a text the source lacks
  EXPECT_STREQ(platform::DialogText(platform::kNoText, "km"), "km");
  platform::SetDialogTextSource(nullptr);
}

}  // namespace
