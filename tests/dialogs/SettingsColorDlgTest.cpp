// The colour dialog: the closed combo boxes as the user sees them (each a swatch of its choice
// inside a 3-pixel margin), picks by keyboard and from the list, Initialize with Cancel and
// with OK, and the rows of the open list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ZeltoAppData.h"
#include "core/ZeltoResource.h"
#include "dialogs/ZeltoColorDlg.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "tests/dialogs/SettingsDialogFixture.h"

namespace {

using platform::Colour;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

const Colour kBlack{0, 0, 0};
const Colour kWhite{255, 255, 255};

// Combo boxes in template order: event marker, background, grid, traces 1..8.
const int32_t kCombos[kColorChoiceCount] = {2302, 2303, 2304, 2305, 2306, 2307, 2308, 2309, 2310, 2311, 2312};
const PaletteColor kDefaults[kColorChoiceCount] = {2, 0, 9, 6, 4, 3, 1, 5, 2, 15, 11};

std::string Text(Colour c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The closed box at place shows a swatch of colour: a black outline with that colour inside,
// and 3 pixels of the face's white between the outline and the face's edge, across and down.
::testing::AssertionResult ShowsSwatch(const platform::Bitmap& shot, const platform::Rect& place, PaletteColor color) {
  const Colour want = ZeltoResource::GetColor(color);
  const int32_t midY = (place.top + place.bottom) / 2;
  const int32_t probeX = place.left + (place.right - place.left) / 3;
  int32_t x = place.left + 1;
  while (x < probeX && shot.PixelAt(x, midY) != kBlack) ++x;
  int32_t y = place.top + 1;
  while (y < midY && shot.PixelAt(probeX, y) != kBlack) ++y;
  if (x >= probeX || y >= midY) return ::testing::AssertionFailure() << "no swatch outline";
  for (int32_t k = 1; k <= 3; ++k) {
    if (shot.PixelAt(x - k, midY) != kWhite || shot.PixelAt(probeX, y - k) != kWhite)
      return ::testing::AssertionFailure() << "the 3-pixel margin is not clear at " << k;
  }
  for (const Colour got : {shot.PixelAt(x + 1, midY), shot.PixelAt(probeX, y + 1), shot.PixelAt(probeX, midY)}) {
    if (got != want) return ::testing::AssertionFailure() << "shows " << Text(got) << " for " << Text(want);
  }
  return ::testing::AssertionSuccess();
}

void ExpectFaces(DialogDriver& d, const PaletteColor (&colors)[kColorChoiceCount], const char* when) {
  d.Focus(kIdDlgOk);  // no combo box draws its focus frame
  const platform::Bitmap shot = d.Grab();
  for (int32_t i = 0; i < kColorChoiceCount; ++i)
    EXPECT_TRUE(ShowsSwatch(shot, d.Place(kCombos[i]), colors[i])) << when << ", combo " << kCombos[i];
}

class SettingsColorDlg : public SettingsDialogFixture {
 protected:
  void StoreColors(const PaletteColor (&c)[kColorChoiceCount]) {
    Settings().EventMarkerColor = c[0];
    Settings().BackgroundColor = c[1];
    Settings().GridColor = c[2];
    for (int32_t t = 0; t < 8; ++t) Settings().WaveformColor[t] = c[3 + t];
    Settings().Modified = 0;
  }
  static std::vector<PaletteColor> ChoicesOf(const ZeltoColorDlg& dlg) {
    std::vector<PaletteColor> v = {dlg.EventMarkerColor(), dlg.BackgroundColor(), dlg.GridColor()};
    for (int32_t t = 0; t < 8; ++t) v.push_back(dlg.TraceColor(t));
    return v;
  }
};

TEST_F(SettingsColorDlg, InitializeThenCancelKeepsTheSettingsAndTheNextRunShowsThemAgain) {
  const PaletteColor kStored[kColorChoiceCount] = {4, 15, 8, 1, 2, 3, 12, 13, 10, 14, 0};
  StoreColors(kStored);
  ScriptedDialogs script;
  script.Expect(kColorDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Color");
    EXPECT_EQ(d.Text(2313), "Event Marker");
    EXPECT_EQ(d.Text(2314), "Background");
    EXPECT_EQ(d.Text(2316), "Trace 1");
    EXPECT_EQ(d.Text(2323), "Trace 8");
    EXPECT_EQ(d.Text(kIdDlgInitialize), "Initialize");
    EXPECT_EQ(d.Items(2305).size(), 16u);
    ExpectFaces(d, kStored, "the settings");
    d.Click(kIdDlgInitialize);
    ExpectFaces(d, kDefaults, "after Initialize");
    d.Click(kIdDlgCancel);
  }, 2);
  ZeltoColorDlg colors(nullptr);
  EXPECT_EQ(colors.Execute(), 2);
  EXPECT_EQ(Settings().BackgroundColor, 15);
  EXPECT_EQ(Settings().WaveformColor[3], 12);
  EXPECT_EQ(Settings().Modified, 0);

  // The cancelled run left nothing behind in the swatches.
  script.Expect(kColorDlgTemplateId, [&](DialogDriver& d) {
    ExpectFaces(d, kStored, "the next run");
    EXPECT_EQ(d.Selection(2303), std::vector<int32_t>{15});
    d.Click(kIdDlgInitialize);
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(colors.Execute(), 1);
  EXPECT_EQ(ChoicesOf(colors), std::vector<PaletteColor>(std::begin(kDefaults), std::end(kDefaults)));
}

TEST_F(SettingsColorDlg, APickByKeyboardOrFromTheListIsChosenAndShownOnTheClosedBox) {
  StoreColors(kDefaults);
  ScriptedDialogs script;
  script.Expect(kColorDlgTemplateId, [&](DialogDriver& d) {
    d.Select(2303, 4);        // background: red, with the arrow keys
    d.ChooseFromList(2312, 12);  // trace 8: from the open list
    PaletteColor expected[kColorChoiceCount];
    std::copy(std::begin(kDefaults), std::end(kDefaults), expected);
    expected[1] = 4;
    expected[10] = 12;
    ExpectFaces(d, expected, "after the picks");
    d.Click(kIdDlgOk);
  }, 1);
  ZeltoColorDlg colors(nullptr);
  EXPECT_EQ(colors.Execute(), 1);
  EXPECT_EQ(colors.BackgroundColor(), 4);
  EXPECT_EQ(colors.TraceColor(7), 12);
  EXPECT_EQ(colors.GridColor(), 9);
  EXPECT_EQ(Settings().BackgroundColor, 0) << "the dialog stores nothing";
}

// A row of the open list: the swatch of its own colour, framed when it is the selected row.
TEST_F(SettingsColorDlg, ListRowsAreSwatchesOfTheirOwnColourFramedWhenSelected) {
  TDrawableComboBox combo(nullptr, 2305);
  for (bool selected : {false, true}) {
    platform::Bitmap image(40, 16);
    platform::ImageDc dc(image);
    dc.FillRect(platform::Rect{0, 0, 40, 16}, platform::Brush{platform::BrushStyle::Solid, kWhite});
    platform::DrawItemInfo row;
    row.index = 13;
    row.rect = platform::Rect{0, 0, 40, 16};
    row.selected = selected;
    combo.DrawItem(dc, row);
    EXPECT_EQ(image.PixelAt(20, 8), ZeltoResource::GetColor(13));
    EXPECT_EQ(image.PixelAt(3, 8), kBlack) << "the outline 3 pixels in";
    EXPECT_EQ(image.PixelAt(2, 8), kWhite);
    int32_t framePixels = 0;
    for (int32_t x = 0; x < 40; ++x) framePixels += image.PixelAt(x, 0) == kBlack;
    if (selected) {
      EXPECT_GT(framePixels, 10) << "a dotted frame on the row's edge";
      EXPECT_LT(framePixels, 40) << "dotted, not solid";
    } else {
      EXPECT_EQ(framePixels, 0);
    }
  }
}

}  // namespace
