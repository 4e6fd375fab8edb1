/*
 * Checks that fonts come out at the cell size asked for and that text lands on the expected
 * pixels. Most tests select a font into a device context over a small bitmap, draw, and then
 * compare the bounding box of the inked pixels with the measured extent. The last test goes
 * further and compares whole images with a reference drawn directly through Qt. Texts are CP932
 * bytes, and lengths passed with them count bytes, with -1 standing for the whole string. Tests
 * that change the global screen metrics reset them before finishing.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <cstdlib>
#include <string>

#include "GdiTestSupport.h"
#include "platform/gdi/FontMapper.h"
#include "platform/gdi/ImageDc.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/Text.h"

namespace {

using namespace gditest;
using platform::BackMode;
using platform::FontSpec;
using platform::ImageDc;
using platform::TextMetrics;

const Colour kBlack(0, 0, 0);
const Colour kRed(255, 0, 0);
const Colour kWhite(255, 255, 255);

// Describes a font by its character cell in pixels. A height or width of 0 leaves that value to
// the font mapper, which the test of the defaults uses.
FontSpec CellFont(int32_t height, int32_t width, uint8_t pitchAndFamily = platform::kFixedPitch,
                  uint8_t charset = platform::kShiftJisCharset, const char* face = "") {
  FontSpec f;
  f.height = height;
  f.width = width;
  f.charset = charset;
  f.pitchAndFamily = pitchAndFamily;
  f.face = face;
  return f;
}

TEST(GdiFonts, MadeFontKeepsTheCellSizeAskedFor) {
  struct Case { int32_t height, width; uint8_t pitchAndFamily, charset; const char* face; };
  const uint8_t kFixed = platform::kFixedPitch, kSjis = platform::kShiftJisCharset;
  // Screen fonts (twice as high as wide, a face no font carries), print cells in the
  // families the print commands choose, narrow and wide marks fonts, a face asked by name.
  const Case kCases[] = {{16, 8, kFixed, platform::kDefaultCharset, "?"},
                         {20, 10, kFixed, platform::kDefaultCharset, "?"},
                         {28, 14, kFixed, platform::kDefaultCharset, "?"},
                         {11, 6, kFixed | platform::kFamilyRoman, kSjis, ""},
                         {30, 10, kFixed | platform::kFamilySwiss, kSjis, ""},
                         {24, 20, kFixed | platform::kFamilyModern, kSjis, ""},
                         {64, 32, kFixed | platform::kFamilyScript, kSjis, ""},
                         {9, 4, kFixed | platform::kFamilyDecorative, kSjis, ""},
                         {18, 9, platform::kVariablePitch, kSjis, "IPAMincho"},
                         {22, 11, kFixed | platform::kFamilyModern, platform::kAnsiCharset, ""}};
  // Nothing is drawn here; the bitmap just carries the device context used for measuring.
  Bitmap bmp(4, 4);
  ImageDc dc(bmp);
  for (const Case& c : kCases) {
    const FontSpec spec = CellFont(c.height, c.width, c.pitchAndFamily, c.charset, c.face);
    dc.SelectFont(spec);
    TextMetrics m = dc.GetTextMetrics();
    // A missing font shows as another family here, not only as a wrong size.
    const std::string got = QFontInfo(platform::RealiseFont(spec).font).family().toStdString();
    // One pixel of difference is allowed, since a real face cannot hit each cell size exactly. The
    // sum of ascent and descent below has no such tolerance.
    EXPECT_LE(std::abs(m.averageCharWidth - c.width), 1) << c.height << "x" << c.width << " in " << got;
    EXPECT_LE(std::abs(m.height - c.height), 1) << c.height << "x" << c.width << " in " << got;
    EXPECT_EQ(m.height, m.ascent + m.descent);
    // A half-width character is one cell and a full-width one two, on the same font.
    EXPECT_LE(std::abs(dc.GetTextExtent("ABCD", 4).cx - 4 * m.averageCharWidth), 2)
        << c.height << "x" << c.width << " in " << got;
    // These four bytes are two full-width characters of two cells each, so the expected width is
    // four cells, the same as for the four letters above.
    EXPECT_LE(std::abs(dc.GetTextExtent("\x93\xFA\x96\x7B", 4).cx - 4 * m.averageCharWidth), 2)
        << c.height << "x" << c.width << " in " << got;
  }
}

TEST(GdiFonts, DefaultsFollowTheScreenAndTheFaceProportion) {
  platform::SetScreenMetrics(platform::ScreenMetrics{1280, 1024, 120, 120});
  Bitmap bmp(4, 4);
  ImageDc dc(bmp);
  EXPECT_EQ(dc.GetDeviceCaps().pixelsPerInchY, 120);
  FontSpec natural = CellFont(0, 0);
  dc.SelectFont(natural);
  const TextMetrics big = dc.GetTextMetrics();
  platform::SetScreenMetrics(platform::ScreenMetrics{800, 600, 96, 96});
  // The font is not selected again after the change of screen, so the same device context must
  // work out its default size from the current metrics. The default of 16 pixels at 96 per inch
  // becomes 16 x 120 / 96 = 20 on the first screen.
  const TextMetrics small = dc.GetTextMetrics();
  platform::ResetScreenMetrics();
  EXPECT_LE(std::abs(big.height - 20), 1);     // 16 pixels at 96 per inch
  EXPECT_LE(std::abs(small.height - 16), 1);
  // With no width the face keeps its own proportion: half-width cells are half as wide as high.
  EXPECT_LE(std::abs(small.averageCharWidth * 2 - small.height), 2);
}

TEST(GdiText, JapaneseAndHalfWidthKatakanaAreDrawnWithInk) {
  const char* const kTexts[] = {"\x93\xFA\x96\x7B\x8C\xEA",  // 日本語
                                "\xB1\xB2\xB3",              // ｱｲｳ
                                "AVG'NG"};
  for (const char* text : kTexts) {
    Bitmap bmp(120, 40);
    ImageDc dc(bmp);
    dc.SelectFont(CellFont(20, 10));
    dc.SetBackMode(BackMode::Transparent);
    dc.TextOut({4, 4}, text, -1);
    std::vector<Point> ink = Ink(bmp);
    // Stops the test when there is hardly any ink, because the box taken next would say nothing
    // about the text.
    ASSERT_GT(ink.size(), 20u) << text;
    InkBox box = BoxOf(ink);
    const int32_t width = dc.GetTextExtent(text, -1).cx;
    EXPECT_GE(box.left, 4) << text;
    // The box's right and bottom are the last inked pixels, so they must lie strictly below the
    // end of the cell.
    EXPECT_LT(box.right, 4 + width) << text;
    EXPECT_GE(box.top, 4) << text;
    EXPECT_LT(box.bottom, 4 + dc.GetTextMetrics().height) << text;
    // Antialiasing is off: every inked pixel is the text colour.
    for (const Point& p : ink) ASSERT_EQ(bmp.PixelAt(p.x, p.y), kBlack) << text;
  }
}

TEST(GdiText, AlignmentPlacesTheTextCellAroundThePoint) {
  struct Case { uint32_t align; int32_t left, top; };  // the cell's top-left from the point
  Bitmap probe(4, 4);
  ImageDc measure(probe);
  measure.SelectFont(CellFont(20, 10));
  // The expected offsets are built from this measured width and the metrics, not from the 20 x 10
  // asked for, since the real font may differ by a pixel.
  const int32_t w = measure.GetTextExtent("MMMM", 4).cx;
  const TextMetrics m = measure.GetTextMetrics();
  // Offsets from the point (80, 40). If w were 40, right alignment would cover columns 40 to 79
  // and centring 60 to 99. Baseline alignment raises the cell by the ascent, bottom alignment by
  // its full height.
  const Case kCases[] = {{platform::kAlignLeft | platform::kAlignTop, 0, 0},
                         {platform::kAlignRight | platform::kAlignTop, -w, 0},
                         {platform::kAlignCenter | platform::kAlignTop, -w / 2, 0},
                         {platform::kAlignLeft | platform::kAlignBaseline, 0, -m.ascent},
                         {platform::kAlignRight | platform::kAlignBottom, -w, -m.height}};
  for (const Case& c : kCases) {
    Bitmap bmp(160, 80);
    ImageDc dc(bmp);
    dc.SelectFont(CellFont(20, 10));
    dc.SetBackColour(kRed);  // opaque: the whole cell is filled, so its box is exact
    dc.SetTextAlign(c.align);
    dc.TextOut({80, 40}, "MMMM", 4);
    InkBox box = BoxOf(Ink(bmp));
    EXPECT_EQ(box.left, 80 + c.left) << c.align;
    EXPECT_EQ(box.top, 40 + c.top) << c.align;
    EXPECT_EQ(box.right, 80 + c.left + w - 1) << c.align;
    EXPECT_EQ(box.bottom, 40 + c.top + m.height - 1) << c.align;
  }
}

TEST(GdiText, TransparentTextLeavesTheBackgroundAndOpaqueFillsIt) {
  Bitmap bmp(60, 30);
  ImageDc dc(bmp);
  dc.SelectFont(CellFont(20, 10));
  dc.SetBackColour(kRed);
  dc.SetBackMode(BackMode::Transparent);
  dc.TextOut({2, 2}, "  ", 2);  // blanks have no ink
  // Without ink and without a filled cell, the bitmap must be untouched.
  EXPECT_TRUE(Ink(bmp).empty());
  dc.SetBackMode(BackMode::Opaque);
  dc.TextOut({2, 2}, "  ", 2);
  EXPECT_EQ(bmp.PixelAt(2, 2), kRed);
  // The first column past the measured width is still white, so the fill stops exactly at the
  // extent. For a width of 20 that is column 22.
  EXPECT_EQ(bmp.PixelAt(2 + dc.GetTextExtent("  ", 2).cx, 2), kWhite);
}

// The text as drawn by measuring it and then drawing it, each on its own: what the device context's
// text must look like, however it comes by the width.
void DrawMeasuredThenDrawn(QImage& image, const FontSpec& spec, platform::Point at, uint32_t align, bool opaque,
                           const char* cp932) {
  const platform::RealisedFont& font = platform::RealiseFont(spec);
  const QString s = QString::fromStdString(platform::Cp932ToUtf8(cp932));
  const int width = QFontMetrics(font.font).horizontalAdvance(s);
  int left = 0, top = 0;
  // The point stays fixed and the cell moves: left and top are the shift from the point to the
  // cell's top-left corner. Left and top alignment match none of these tests and keep 0.
  if ((align & platform::kAlignHorizontalMask) == platform::kAlignRight) left = -width;
  // Integer division drops the fraction, so a width of 25 shifts by 12. The device context has to
  // round the same way or the images differ by a column.
  if ((align & platform::kAlignHorizontalMask) == platform::kAlignCenter) left = -width / 2;
  if ((align & platform::kAlignVerticalMask) == platform::kAlignBaseline) top = -font.metrics.ascent;
  if ((align & platform::kAlignVerticalMask) == platform::kAlignBottom) top = -font.metrics.height;
  QPainter painter(&image);
  // Both kinds of smoothing are switched off, as the device context draws hard pixels; blended
  // edges would break the exact comparison.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  QTransform t;
  t.translate(at.x + left, at.y + top);
  painter.setTransform(t);
  // The fill comes before the text, or it would cover it. Its red is the back colour the test sets
  // on the device context.
  if (opaque) painter.fillRect(QRect(0, 0, width, font.metrics.height), QColor(255, 0, 0));
  painter.setFont(font.font);
  painter.setPen(QColor(0, 0, 0));
  // Qt places text by its baseline, so drawing one ascent down puts the top of the cell at the
  // translated origin.
  painter.drawText(QPoint(0, font.metrics.ascent), s);
}

// Runs four fonts, two back modes, three alignments and eight texts, 192 combinations, and demands
// identical images with no tolerance. A width remembered for the wrong font or text would move the
// aligned text or change the filled area.
TEST(GdiText, TextDrawsTheSamePixelsAsMeasuringAndDrawingApart) {
  const FontSpec kFonts[] = {CellFont(20, 10), CellFont(16, 8, platform::kVariablePitch | platform::kFamilySwiss),
                             CellFont(24, 12, platform::kFixedPitch | platform::kFamilyRoman),
                             CellFont(13, 6, platform::kVariablePitch, platform::kAnsiCharset)};
  const char* const kTexts[] = {"0.12", "-45.67", "AVG'NG", "W", "  12  ",
                                "\x93\xFA\x96\x7B\x8C\xEA",    // 日本語
                                "\xB1\xB2\xB3 km",             // ｱｲｳ km
                                "\x83\x52\x83\x41 No.1"};     // コア No.1
  const uint32_t kAligns[] = {platform::kAlignLeft | platform::kAlignTop, platform::kAlignCenter | platform::kAlignBaseline,
                              platform::kAlignRight | platform::kAlignBottom};
  for (const FontSpec& font : kFonts) {
    for (const bool opaque : {false, true}) {
      for (const uint32_t align : kAligns) {
        for (const char* text : kTexts) {
          Bitmap bmp(240, 80);
          ImageDc dc(bmp);
          dc.SelectFont(font);
          dc.SetBackColour(kRed);
          dc.SetBackMode(opaque ? BackMode::Opaque : BackMode::Transparent);
          dc.SetTextAlign(align);
          // Twice over one place: the second draw finds the width already known.
          for (int pass = 0; pass < 2; ++pass) dc.TextOut({120, 40}, text, -1);
          // Takes over the bitmap's pixel format, because comparing two QImages also compares
          // their formats.
          QImage expected(240, 80, bmp.Image().format());
          expected.fill(QColor(255, 255, 255));
          // Drawn twice as well, so both images have gone through the same overdrawing.
          for (int pass = 0; pass < 2; ++pass) DrawMeasuredThenDrawn(expected, font, {120, 40}, align, opaque, text);
          // Two blank images would be equal, so the comparison below counts for something just
          // when there is ink.
          ASSERT_FALSE(Ink(bmp).empty()) << text;
          EXPECT_TRUE(bmp.Image() == expected) << text << " height " << font.height << " opaque " << opaque
                                                << " align " << align;
          const std::string utf8 = platform::Cp932ToUtf8(text);
          // The measured extent must equal Qt's advance for the converted string exactly, also
          // after the width has been used for drawing.
          EXPECT_EQ(dc.GetTextExtent(text, -1).cx,
                    QFontMetrics(platform::RealiseFont(font).font).horizontalAdvance(QString::fromStdString(utf8)))
              << text;
        }
      }
    }
  }
}

}  // namespace
