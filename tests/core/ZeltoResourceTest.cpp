#include "core/ZeltoResource.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"
#include "platform/gdi/ScreenMetrics.h"

namespace {

// Fixes the screen width for one test and puts the real metrics back after.
class ScopedScreenWidth {
 public:
  explicit ScopedScreenWidth(int32_t width) {
    platform::ScreenMetrics m;
    m.widthPixels = width;
    platform::SetScreenMetrics(m);
  }
  ~ScopedScreenWidth() { platform::ResetScreenMetrics(); }
};

TEST(ZeltoResource, PaletteColours) {
  struct Case { PaletteColor index; uint8_t r, g, b; };
  const Case kCases[] = {
      {0, 0, 0, 0},        {1, 0, 0, 255},      {2, 0, 255, 0},      {3, 0, 255, 255},
      {4, 255, 0, 0},      {5, 255, 0, 255},    {6, 255, 255, 0},    {7, 192, 192, 192},
      {8, 0, 0, 128},      {9, 0, 128, 0},      {10, 0, 128, 128},   {11, 128, 0, 0},
      {12, 128, 0, 128},   {13, 128, 128, 0},   {14, 128, 128, 128}, {15, 255, 255, 255},
      {16, 0, 0, 0},       {-1, 0, 0, 0},       {1000, 0, 0, 0},  // outside the palette: black
  };
  for (const auto& c : kCases) EXPECT_EQ(ZeltoResource::GetColor(c.index), platform::Colour(c.r, c.g, c.b)) << c.index;
  EXPECT_EQ(ZeltoResource::GetColor(4).Value(), 0x0000FFu);  // the packed form keeps red lowest
}

TEST(ZeltoResource, PensAndBrushesAreMadeOncePerColour) {
  ZeltoResource res;
  const platform::Pen& yellow = res.GetPen(6);
  EXPECT_EQ(yellow.style, platform::PenStyle::Solid);
  EXPECT_EQ(yellow.width, 1);
  EXPECT_EQ(yellow.colour, platform::Colour(255, 255, 0));
  const platform::Brush& grey = res.GetBrush(7);
  EXPECT_EQ(grey.style, platform::BrushStyle::Solid);
  EXPECT_EQ(grey.colour, platform::Colour(192, 192, 192));
  for (PaletteColor c = 0; c < kPaletteSize; ++c) {
    EXPECT_EQ(res.GetPen(c).colour, ZeltoResource::GetColor(c)) << c;
    EXPECT_EQ(res.GetBrush(c).colour, ZeltoResource::GetColor(c)) << c;
  }
  // The same object on every later request, whatever was asked in between.
  EXPECT_EQ(&res.GetPen(6), &yellow);
  EXPECT_EQ(&res.GetBrush(7), &grey);
  EXPECT_NE(&res.GetPen(5), &yellow);
  // A colour index from a damaged setting gets the black ones, never memory beside the table.
  EXPECT_EQ(&res.GetPen(16), &res.GetPen(0));
  EXPECT_EQ(&res.GetBrush(-3), &res.GetBrush(0));
}

TEST(ZeltoResource, ScreenFontsAreSizedFromTheScreenWidth) {
  // slack: how far the delivered cell may be from the request. The face the program uses
  // delivers the sizes of the usual screens exactly.
  struct Case { int32_t screenWidth; int32_t width; int32_t slack; };
  // 640 would give 7, which is raised to 8; an odd result is made even.
  const Case kCases[] = {{1024, 10, 0}, {800, 8, 0}, {640, 8, 0}, {1280, 14, 0},
                         {1600, 18, 1}, {1920, 20, 1}, {100, 8, 0}};
  for (const auto& c : kCases) {
    EXPECT_EQ(ZeltoResource::ScreenFontWidth(c.screenWidth), c.width) << c.screenWidth;
    ScopedScreenWidth screen(c.screenWidth);
    ZeltoResource res;
    const platform::FontSpec& font = res.GetFont(0);
    EXPECT_EQ(font.width, c.width) << c.screenWidth;
    EXPECT_EQ(font.height, 2 * c.width) << c.screenWidth;
    EXPECT_EQ(font.pitchAndFamily & 0x03, platform::kFixedPitch);
    EXPECT_EQ(font.charset, platform::kDefaultCharset);
    EXPECT_EQ(font.outPrecision, platform::kOutTrueTypePrecision);
    EXPECT_EQ(font.face, "?");
    // The cell is what the font mapper delivered.
    EXPECT_LE(std::abs(res.GetCellWidth(0) - c.width), c.slack) << c.screenWidth;
    EXPECT_LE(std::abs(res.GetCellHeight(0) - 2 * c.width), c.slack) << c.screenWidth;
    platform::Bitmap bitmap(1, 1);
    platform::ImageDc measure(bitmap);
    measure.SelectFont(font);
    EXPECT_EQ(res.GetCellWidth(0), measure.GetTextMetrics().averageCharWidth) << c.screenWidth;
    EXPECT_EQ(res.GetCellHeight(0), measure.GetTextMetrics().height) << c.screenWidth;
  }
}

TEST(ZeltoResource, FontKindsShareSlots) {
  ScopedScreenWidth screen(1024);
  ZeltoResource res;
  struct Case { int32_t kind; int32_t slot; };
  const Case kCases[] = {{0, 0}, {1, 2}, {2, 0}, {3, 1}, {4, 2}, {5, 0}, {-1, 0}, {99, 0}};
  for (const auto& c : kCases) EXPECT_EQ(res.FontSlotOf(c.kind), c.slot) << c.kind;
  EXPECT_EQ(&res.GetFont(1), &res.GetFont(4));
  EXPECT_EQ(res.GetCellWidth(1), res.GetCellWidth(4));
  EXPECT_EQ(&res.GetFont(0), &res.GetFont(2));
  EXPECT_EQ(&res.GetFont(0), &res.GetFont(5));
  EXPECT_EQ(res.GetFont(1), platform::SystemFont());
  // Slot 1 is the screen font with the pitch left to the mapper.
  EXPECT_EQ(res.GetFont(3).width, res.GetFont(0).width);
  EXPECT_EQ(res.GetFont(3).pitchAndFamily & 0x03, platform::kDefaultPitch);
  EXPECT_GT(res.GetCellWidth(1), 0);
  EXPECT_GT(res.GetCellHeight(3), 0);
}

TEST(ZeltoResource, ReleasedFontsAreMadeAgainFromTheScreenAsItIsThen) {
  ZeltoResource res;
  {
    ScopedScreenWidth screen(800);
    EXPECT_EQ(res.GetFont(0).width, 8);
    const int32_t narrow = res.GetCellWidth(0);
    ScopedScreenWidth wider(1280);
    EXPECT_EQ(res.GetCellWidth(0), narrow);  // kept until released
    res.ReleaseFonts();
    EXPECT_EQ(res.GetFont(0).width, 14);
    EXPECT_GT(res.GetCellWidth(0), narrow);
  }
}

}  // namespace
