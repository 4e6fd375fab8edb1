// Texts on a character grid drawn a run at a time must put every pixel where drawing them a
// character at a time did: on images, in every font, back mode and mapping, and in a printed
// total table, read back from its PDF as text and as pages at two resolutions.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "drawing/APXPrintOut.h"
#include "platform/Printer.h"
#include "platform/Printout.h"
#include "platform/Text.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"
#include "platform/gdi/PrinterDc.h"
#include "platform/testing/CellTextSeam.h"
#include "platform/testing/PrinterSeam.h"
#include "report/ReportData.h"
#include "tables/ReportPrint.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestFiles.h"
#include "ui/ZeltoApp.h"

namespace {

using platform::BackMode;
using platform::Bitmap;
using platform::Colour;

// The grid text as it was drawn before runs: one TextOut per character at its cell.
void DrawCharacterByCharacter(const ZeltoLib& lib, platform::Dc& dc, int32_t x, int32_t y, const char* text,
                              bool ownFont, int32_t maxCount) {
  // Read before another font is selected, so the cell size is that of the grid font the caller
  // chose, also when the characters are drawn in a font of their own.
  const platform::TextMetrics metrics = dc.GetTextMetrics();
  const int32_t cw = metrics.averageCharWidth;
  const int32_t ch = metrics.height;
  std::optional<platform::FontSpec> font;
  std::optional<platform::FontSpec> halfFont;
  if (ownFont) {
    font.emplace();
    lib.MakePrintFont(*font, dc, ch, cw);
  }
  // Here d is the column of the next character and count is what maxCount limits. Both grow by the
  // same amounts, while p moves by bytes.
  int32_t d = 0;
  int32_t count = 0;
  const char* p = text;
  while (*p && (maxCount < 0 || count < maxCount)) {
    // A lead byte right before the closing NUL is taken as a single character. Taken as a pair, it
    // would move p past the NUL and the loop would read beyond the text.
    const bool twoBytes = platform::IsCp932LeadByte(static_cast<unsigned char>(*p)) && p[1] != 0;
    const platform::Point at{x + d * cw, y};
    if (!twoBytes) {
      if (font) {
        // The grid font is put back after each character, so the caller finds its own selection
        // unchanged.
        const platform::FontSpec old = dc.SelectFont(*font);
        dc.TextOut(at, p, 1);
        dc.SelectFont(old);
      } else {
        dc.TextOut(at, p, 1);
      }
      count += 1, d += 1, p += 1;
    } else if (font) {
      // Made at the first double-byte character and kept for the rest of the text. It asks for
      // half the cell width because a double-byte glyph is about two average characters wide, so
      // the whole glyph fits one cell.
      if (!halfFont) {
        halfFont.emplace();
        lib.MakePrintFont(*halfFont, dc, ch, cw / 2);
      }
      const platform::FontSpec old = dc.SelectFont(*halfFont);
      dc.TextOut(at, p, 2);
      dc.SelectFont(old);
      // In its own font a double-byte character takes one column and counts once; in the grid
      // font, below, it takes two columns and counts twice. With "AB", a double-byte character and
      // a maxCount of 3, this branch ends at exactly 3. The other one goes from 2 to 4, because
      // the limit is tested before a character is drawn and the last one is not cut in half.
      count += 1, d += 1, p += 2;
    } else {
      dc.TextOut(at, p, 2);
      count += 2, d += 2, p += 2;
    }
  }
}

// Exists to give the tests the Lib() and Settings() of GlobalFixture under a name of their own.
class CellTextTogether : public GlobalFixture {};

// One way of setting up the drawing context; Prepare applies it alike to both images of a
// comparison.
struct Look {
  int32_t cellWidth, cellHeight;
  BackMode back;
  bool scaled;  // an anisotropic mapping of 3 device units to 2 logical across, 5 to 4 down
  uint32_t align;
};

// The white fill comes before the mapping is set, so its rectangle is in plain pixels and covers
// the 480 x 90 image. In a scaled look a cell 10 wide and 20 high becomes 15 x 25 device units,
// and the start at x = 5 falls on 7.5, so rounding is put to the test as well.
void Prepare(platform::ImageDc& dc, const Look& look) {
  dc.FillRect(platform::Rect{0, 0, 2000, 2000}, platform::Brush{platform::BrushStyle::Solid, Colour(255, 255, 255)});
  platform::FontSpec f;
  f.height = look.cellHeight;
  f.width = look.cellWidth;
  dc.SelectFont(f);
  dc.SetBackMode(look.back);
  dc.SetBackColour(Colour(200, 230, 255));
  dc.SetTextColour(Colour(30, 60, 140));
  dc.SetTextAlign(look.align);
  if (look.scaled) {
    dc.SetMapMode(platform::MapMode::Anisotropic);
    dc.SetWindowExt(platform::Extent{2, 4});
    dc.SetViewportExt(platform::Extent{3, 5});
  }
}

// Counts what is not pure white, which includes the background colour behind opaque text and the
// soft edges of glyphs.
int32_t InkOf(const Bitmap& b) {
  int32_t n = 0;
  for (int32_t y = 0; y < b.Height(); ++y)
    for (int32_t x = 0; x < b.Width(); ++x)
      if (!(b.PixelAt(x, y) == Colour(255, 255, 255))) ++n;
  return n;
}

// Two languages, six looks, nine texts and both font choices give 216 comparisons, each on a fresh
// pair of images.
TEST_F(CellTextTogether, ImagesArePixelEqualToCharacterByCharacter) {
  struct Text { const char* text; int32_t maxCount; };
  const Text kTexts[] = {
      {"Loss 0.25 dB", -1},
      {"1234567890-+.", -1},
      {"\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x95\xB6", -1},        // double-byte Japanese
      {"\xB1\xB2\xB3\xB4\xB5 \xB6\xDE", -1},                    // half-width katakana
      {"AB\x93\xFA C\xB1 12\x8C\xEA", -1},                      // mixed
      {"AB\x93\xFA C\xB1 12\x8C\xEA", 4},                       // clipped within and after a double-byte one
      {"AB\x93\xFA C\xB1 12\x8C\xEA", 3},
      {"fi ff WAVE Tj", 5},
      {"A\x93", -1},                                            // a lead byte at the end
  };
  const Look kLooks[] = {
      {8, 16, BackMode::Transparent, false, platform::kAlignLeft | platform::kAlignTop},
      {7, 13, BackMode::Transparent, false, platform::kAlignLeft | platform::kAlignBaseline},
      {8, 16, BackMode::Opaque, false, platform::kAlignLeft | platform::kAlignTop},
      {10, 20, BackMode::Transparent, true, platform::kAlignLeft | platform::kAlignTop},
      {10, 20, BackMode::Opaque, true, platform::kAlignLeft | platform::kAlignBottom},
      {9, 18, BackMode::Transparent, false, platform::kAlignRight | platform::kAlignTop},
  };
  for (const int32_t language : {LanguageJapanese, LanguageEnglish}) {
    Settings().Language = language;
    for (const Look& look : kLooks) {
      for (const Text& t : kTexts) {
        for (const bool ownFont : {false, true}) {
          Bitmap before(480, 90), after(480, 90);
          platform::ImageDc old(before), now(after);
          Prepare(old, look);
          Prepare(now, look);
          // Right-aligned characters extend to the left of their point, so they start further in,
          // where the first one is not cut off by the image edge.
          const int32_t x = look.align & platform::kAlignRight ? 300 : 5;
          DrawCharacterByCharacter(Lib(), old, x, 30, t.text, ownFont, t.maxCount);
          Lib().DrawCellText(now, x, 30, t.text, ownFont, t.maxCount);
          const std::string what = std::string(t.text) + " own " + std::to_string(ownFont) + " cell " +
                                   std::to_string(look.cellWidth) + " scaled " + std::to_string(look.scaled) +
                                   " back " + std::to_string(static_cast<int>(look.back)) + " language " +
                                   std::to_string(language);
          // Two empty images would be equal too, so the reference must first show that it holds
          // text.
          ASSERT_GT(InkOf(before), 20) << what;
          int32_t differing = 0;
          for (int32_t y = 0; y < before.Height(); ++y)
            for (int32_t xx = 0; xx < before.Width(); ++xx)
              if (!(before.PixelAt(xx, y) == after.PixelAt(xx, y))) ++differing;
          EXPECT_EQ(differing, 0) << what;
        }
      }
    }
  }
}

// A small cable's total table, loss and reflection in every cell.
void Fill(ReportData& r) {
  // Small numbers that still vary the table: connectors at events 0, 7, 14 and 21, the end at
  // event 23, and cores 5, 18 and 31 unusable.
  constexpr int32_t kCores = 40, kEvents = 24;
  r.NumberOfCore = kCores;
  r.ReportLossData::Reset(kCores);
  r.SetEventNum(kEvents - 1);
  // Clears the whole event array first; the connector and end marks below would be lost if this
  // ran after them.
  for (int32_t j = 0; j < kMaxMasterEvents; ++j) r.Event[j].Init();
  for (int32_t j = 0; j < kEvents; j += 7) r.Event[j].Connector[0] = 1;
  r.Event[kEvents - 1].End[0] = 1;
  r.SetMasterMode(0, 0);
  r.SetTableFormat(1);
  r.SetTableTotalLoss(1);
  r.SetTableAddition(1);
  r.SetRequirePrint(1);
  r.SetTtmChkPage(1);
  for (int32_t c = 0; c < kCores; ++c) {
    r.SetCoreUsable(c, c % 13 != 5);
    // Every third core name starts with a double-byte character, so the cells mix both kinds of
    // text. Core index 1 is named "C2", which the test looks for in the PDF.
    const std::string name = c % 3 == 0 ? "\x90\xFC" + std::to_string(c + 1) : "C" + std::to_string(c + 1);
    r.SetCoreName(c, name.c_str());
    for (int32_t e = 0; e < kEvents; ++e) {
      // Losses stay between -50 and 349, so signs and digit counts differ from cell to cell: core
      // 1 at event 2 gets 7 + 26 - 50 = -17.
      r.SetLoss(0, c, e, (c * 7 + e * 13) % 400 - 50);
      r.SetReflect(0, c, e, -40000 - (c + e) % 9000);
    }
    r.SetFiberLength(c, 24000000 + c * 10);
    r.SetTotalLoss(c, 9000 + c);
  }
}

// Returns the number of pages, or -1 when the document could not be finished, so one comparison
// with 3 covers both the page count and the written file.
int32_t PrintTable(ZeltoApp& app, ReportData& report, const std::string& pdf) {
  ReportPrint window(nullptr, report);
  window.Create();
  APXPrintOut printout(app.GetPrinter(), "Total table", &window);
  std::unique_ptr<platform::PrinterDc> dc = platform::PrinterDc::CreatePdf(pdf.c_str(), "Total table");
  // Raised for the duration of the printing and lowered right after it, so the second print starts
  // from the same count as the first.
  ++app.PrintingCount;
  const int32_t pages = platform::PrintPages(printout, *dc, 1, 3, platform::Printer::kMaxPages);
  --app.PrintingCount;
  return dc->EndDocument() ? pages : -1;
}

TEST_F(CellTextTogether, PrintedTotalTableReadsAndRendersAsCharacterByCharacter) {
  ASSERT_TRUE(testing_support::HavePdfTools()) << "poppler-utils missing: scripts/setup installs them";
  Settings().Language = LanguageJapanese;
  platform::testing::ScopedPrinterList printers({});
  ZeltoApp app;
  ReportData report;
  Fill(report);
  testing_support::TempDir dir;
  const std::string before = dir.Path() + "/before.pdf", after = dir.Path() + "/after.pdf";
  {
    // Lives to the end of this block. The print after the block therefore uses the runs, with the
    // same report and application, and text drawing is what differs between the two files.
    platform::testing::ScopedCharacterByCharacter oneByOne;
    ASSERT_EQ(PrintTable(app, report, before), 3);
  }
  ASSERT_EQ(PrintTable(app, report, after), 3);
  const std::string text = testing_support::PdfText(before);
  // Shows that real text came out of the reference file; two empty extractions would also compare
  // equal.
  EXPECT_NE(text.find("C2 "), std::string::npos) << text.substr(0, 400);
  EXPECT_EQ(testing_support::PdfText(after), text);
  for (int page = 1; page <= 3; ++page) {
    for (const int dpi : {100, 300}) {
      const testing_support::GreyImage a = testing_support::RenderPdfPage(before, page, dpi);
      const testing_support::GreyImage b = testing_support::RenderPdfPage(after, page, dpi);
      ASSERT_TRUE(a.Ok() && b.Ok()) << page << " at " << dpi;
      // The sizes must agree before the loop, which reads both images at the coordinates of the
      // first.
      ASSERT_EQ(a.w, b.w);
      ASSERT_EQ(a.h, b.h);
      int64_t differing = 0, ink = 0;
      for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
          if (a.At(x, y) != b.At(x, y)) ++differing;
          if (a.At(x, y) < 128) ++ink;
        }
      // Guards against two blank pages passing as equal. Ink is a grey value below 128, while the
      // comparison counts a difference of one grey step.
      EXPECT_GT(ink, 1000) << page << " at " << dpi;
      EXPECT_EQ(differing, 0) << page << " at " << dpi;
    }
  }
}

}  // namespace
