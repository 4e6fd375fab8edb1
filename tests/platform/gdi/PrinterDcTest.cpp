#include <gtest/gtest.h>

#include <QPrinter>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "GdiTestSupport.h"
#include "tests/support/PdfTools.h"
#include "platform/Files.h"
#include "platform/gdi/PrinterDc.h"

namespace {

using platform::Brush;
using platform::BrushStyle;
using platform::Colour;
using platform::Extent;
using platform::MapMode;
using platform::PrinterDc;
using gditest::TempDir;
using testing_support::HaveTool;
using testing_support::PdfText;

testing_support::GreyImage Render(const std::string& pdf, int resolution) {
  return testing_support::RenderPdfPage(pdf, 1, resolution);
}

// A page laid out in screen-like units: 800 x 1131 logical units across the whole page.
void MapPage(PrinterDc& dc) {
  platform::DeviceCaps caps = dc.GetDeviceCaps();
  dc.SetMapMode(MapMode::Anisotropic);
  dc.SetWindowExt(Extent{800, 1131});
  dc.SetViewportExt(Extent{caps.widthPixels, caps.heightPixels});
}

platform::FontSpec PageFont() {
  platform::FontSpec f;
  f.height = 20;
  f.width = 10;
  f.charset = platform::kShiftJisCharset;
  f.pitchAndFamily = platform::kFixedPitch | platform::kFamilyRoman;
  return f;
}

TEST(PrinterDc, TwoPagePdfCarriesItsTextAndItsLayout) {
  ASSERT_TRUE(HaveTool("pdftotext") && HaveTool("pdftoppm")) << "poppler-utils is missing: scripts/setup installs it";
  TempDir dir;
  const std::string pdf = (dir.path / "out.pdf").string();
  auto dc = PrinterDc::CreatePdf(pdf.c_str(), "trace");
  ASSERT_TRUE(dc->IsOpen());
  platform::DeviceCaps caps = dc->GetDeviceCaps();
  EXPECT_TRUE(caps.isPrinter);
  EXPECT_EQ(caps.pixelsPerInchX, 600);
  EXPECT_NEAR(caps.widthPixels, 4960, 5);  // A4 at 600 per inch

  MapPage(*dc);
  dc->SetBackMode(platform::BackMode::Transparent);
  dc->SelectFont(PageFont());
  dc->TextOut({90, 40}, "Page      : 1", -1);
  // The lower left quarter of the page in black.
  dc->FillRect(platform::Rect{0, 565, 400, 1131}, Brush{BrushStyle::Solid, Colour(0, 0, 0)});
  ASSERT_TRUE(dc->NewPage());
  MapPage(*dc);
  dc->TextOut({90, 40}, "Label     : \x93\xFA\x96\x7B", -1);  // 日本
  dc->SelectPen(platform::Pen{platform::PenStyle::Solid, 0, Colour(0, 0, 0)});
  dc->MoveTo({90, 100});
  dc->LineTo({790, 100});
  ASSERT_TRUE(dc->EndDocument());
  ASSERT_TRUE(platform::FileExists(pdf.c_str()));

  const std::string text = PdfText(pdf);
  const size_t page1 = text.find("Page : 1");
  const size_t feed = text.find('\f');
  const size_t page2 = text.find("Label : \xE6\x97\xA5\xE6\x9C\xAC");
  ASSERT_NE(page1, std::string::npos) << text;
  ASSERT_NE(page2, std::string::npos) << text;
  EXPECT_LT(page1, feed);
  EXPECT_GT(page2, feed);

  // Page 1 at 10 pixels per inch (83 x 117): dark in the lower left quarter only.
  const testing_support::GreyImage g = Render(pdf, 10);
  ASSERT_GT(g.w, 0);
  auto at = [&](double fx, double fy) { return g.At(static_cast<int>(fx * g.w), static_cast<int>(fy * g.h)); };
  EXPECT_LT(at(0.25, 0.75), 64);   // inside the filled quarter
  EXPECT_LT(at(0.05, 0.52), 64);
  EXPECT_GT(at(0.75, 0.75), 192);  // right of it
  EXPECT_GT(at(0.55, 0.75), 192);
  EXPECT_GT(at(0.25, 0.45), 192);  // above it
}

TEST(PrinterDc, PensOfWidthZeroStayHairlinesWhileWiderPensScale) {
  ASSERT_TRUE(HaveTool("pdftoppm")) << "poppler-utils is missing: scripts/setup installs it";
  TempDir dir;
  const std::string pdf = dir.File("pens.pdf");
  auto dc = PrinterDc::CreatePdf(pdf.c_str(), "pens");
  MapPage(*dc);  // one logical unit is 6.2 device pixels across
  const int32_t kWidths[] = {0, 1, 2};
  for (int i = 0; i < 3; ++i) {
    dc->SelectPen(platform::Pen{platform::PenStyle::Solid, kWidths[i], Colour(0, 0, 0)});
    dc->MoveTo({100, 200 + 100 * i});
    dc->LineTo({700, 200 + 100 * i});
  }
  ASSERT_TRUE(dc->EndDocument());
  const testing_support::GreyImage g = Render(pdf, 300);
  ASSERT_GT(g.w, 0);
  // Dark rows across each line at 300 per inch: a logical unit is about 3 of them.
  auto thickness = [&](int logicalY) {
    const int x = g.w / 2;
    const int y0 = logicalY * g.h / 1131;
    int rows = 0;
    for (int y = std::max(0, y0 - 12); y < std::min(g.h, y0 + 12); ++y) rows += g.At(x, y) < 128;
    return rows;
  };
  EXPECT_EQ(thickness(200), 1);
  EXPECT_GE(thickness(300), 2);
  EXPECT_LE(thickness(300), 4);
  EXPECT_GE(thickness(400), 5);
  EXPECT_LE(thickness(400), 8);
}

// The painter keeps its state from one shape to the next: a changed, dropped and re-given clip
// and a scaled text between fills must each still reach the page.
TEST(PrinterDc, ClipChangesAndTextsBetweenShapesReachThePage) {
  ASSERT_TRUE(HaveTool("pdftoppm")) << "poppler-utils is missing: scripts/setup installs it";
  TempDir dir;
  const std::string pdf = dir.File("clips.pdf");
  auto dc = PrinterDc::CreatePdf(pdf.c_str(), "clips");
  MapPage(*dc);
  dc->SelectFont(PageFont());
  const Brush black{BrushStyle::Solid, Colour(0, 0, 0)};
  const platform::Rect page{0, 0, 800, 1131};
  dc->SetClipRect({0, 0, 400, 565});        // top left
  dc->FillRect(page, black);
  dc->TextOut({500, 800}, "A", 1);          // a scaled text: the fills after it are in device units again
  dc->SetClipRect({400, 565, 800, 1131});   // bottom right
  dc->FillRect(page, black);
  dc->ResetClip();
  dc->FillRect({600, 100, 700, 200}, black);  // in the top right, unclipped
  dc->SetClipRect({0, 0, 400, 565});        // the first clip again, after none
  dc->FillRect({0, 900, 100, 1000}, black);   // outside it: nothing
  ASSERT_TRUE(dc->EndDocument());
  const testing_support::GreyImage g = Render(pdf, 30);
  ASSERT_TRUE(g.Ok());
  auto dark = [&](int x, int y) { return g.At(x * g.w / 800, y * g.h / 1131) < 128; };
  struct Probe { int x, y; bool dark; };
  const Probe kProbes[] = {{200, 280, true},  {600, 850, true},  {650, 150, true},  {750, 400, false},
                           {200, 850, false}, {50, 950, false},  {390, 555, true},  {410, 575, true}};
  for (const Probe& p : kProbes) EXPECT_EQ(dark(p.x, p.y), p.dark) << p.x << "," << p.y;
}

TEST(PrinterDc, DrawsOnAPrinterItDoesNotOwn) {
  ASSERT_TRUE(HaveTool("pdftotext")) << "poppler-utils is missing: scripts/setup installs it";
  TempDir dir;
  const std::string pdf = dir.File("printer.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  {
    PrinterDc dc(printer);
    ASSERT_TRUE(dc.IsOpen());
    EXPECT_EQ(dc.GetDeviceCaps().pixelsPerInchY, printer.logicalDpiY());
    MapPage(dc);
    dc.SelectFont(PageFont());
    dc.TextOut({90, 40}, "<< Event List >>", -1);
    EXPECT_TRUE(dc.EndDocument());
  }
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("<< Event List >>"), std::string::npos) << text;
}

TEST(PrinterDc, AnAbandonedPdfWritesNoFile) {
  TempDir dir;
  const std::string pdf = (dir.path / "gone.pdf").string();
  {
    auto dc = PrinterDc::CreatePdf(pdf.c_str(), "x");
    ASSERT_TRUE(dc->IsOpen());
    dc->TextOut({10, 10}, "never written", -1);
  }
  EXPECT_FALSE(platform::FileExists(pdf.c_str()));
  // A document whose file cannot be written reports it.
  auto dc = PrinterDc::CreatePdf((dir.path / "no/such/dir.pdf").string().c_str(), "x");
  dc->TextOut({10, 10}, "text", -1);
  EXPECT_FALSE(dc->EndDocument());
  EXPECT_FALSE(dc->IsOpen());
}

}  // namespace
