// Preview pages against the printed page, and the page windows that are printed without ever
// being shown.
#include "platform/Preview.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <string>
#include <vector>

#include "PrintTestSupport.h"
#include "platform/Window.h"
#include "platform/WindowImpl.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/testing/WindowDriver.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace printtest;
using platform::Bitmap;
using platform::testing::WindowDriver;

constexpr int kPreviewWidth = 496, kPreviewHeight = 701;  // A4 at 60 pixels per inch

PageMarks MarksOfBitmap(const Bitmap& b) {
  return MarksOf(b.Width(), b.Height(), [&](int x, int y) { return b.PixelAt(x, y).r; });
}

PageMarks MarksOfPdfPage(const std::string& pdf, int page, int w, int h) {
  const testing_support::GreyImage g = testing_support::RenderPdfPageSized(pdf, page, w, h);
  EXPECT_EQ(g.w, w);
  EXPECT_EQ(g.h, h);
  if (g.w != w || g.h != h) return PageMarks{};
  return MarksOf(w, h, [&](int x, int y) { return g.At(x, y); });
}

TEST(PlatformPreview, APreviewImageLooksLikeThePrintedPage) {
  ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext and pdftoppm are missing: scripts/setup installs poppler-utils";
  testing_support::TempDir dir;
  ScopedPrinterList list({});
  Printer printer;
  PagePrintout printed(printer, 3);
  ASSERT_TRUE(PrintToFile(printer, printed, dir.File("preview.pdf")));

  PagePrintout printout(printer, 3);
  Bitmap page2(kPreviewWidth, kPreviewHeight);
  ASSERT_TRUE(platform::RenderPreviewPage(printout, printer.PageCaps(), 2, page2));
  EXPECT_EQ(printout.Pages(), std::vector<int32_t>{2});
  ExpectSameMarks(MarksOfBitmap(page2), MarksOfPdfPage(dir.File("preview.pdf"), 2, kPreviewWidth, kPreviewHeight));

  Bitmap beyond(kPreviewWidth, kPreviewHeight);
  EXPECT_FALSE(platform::RenderPreviewPage(printout, printer.PageCaps(), 4, beyond));  // past MaxPage: white
  EXPECT_LT(MarksOfBitmap(beyond).lineRow, 0);
  EXPECT_LT(MarksOfBitmap(beyond).text.left, 0);
}

// A page window as the program's print layouts are: never shown, it paints only while a print
// runs, takes its page from the printer's From page, and fixes the page count on page 1.
class PageWindow : public platform::Window {
 public:
  PageWindow(Window* parent, Printer& printer) : Window(parent), printer_(printer) {}

  bool printing = false;
  std::vector<bool> paintedOnPrinter;  // per Paint call: whether the context was a printer's

  void EvGetMinMaxInfo(platform::MinMaxInfo& info) override {
    if (!printing) return;
    info.maxSize = info.maxTrackSize = platform::Extent{32000, 32000};
  }
  void Paint(platform::Dc& dc, bool, const platform::Rect& rect) override {
    paintedOnPrinter.push_back(dc.GetDeviceCaps().isPrinter);
    if (!printing || rect.right <= rect.left || rect.bottom <= rect.top) return;
    platform::PrintData& data = printer_.Data();
    const int32_t page = data.FromPage == -1 ? 1 : data.FromPage;
    if (page == 1) data.MaxPage = 3;
    // The printout maps the client area onto the page; the page is drawn in 800 x 1131 units.
    const platform::Extent window = dc.SetWindowExt({800, 1131});
    PagePrintout::Draw(dc, page);
    dc.SetWindowExt(window);
  }

 private:
  Printer& printer_;
};

// The program's printout of a page window, in small: the window is sized to the printer page
// in screen pixels (without being shown, redrawn or activated), the page is mapped onto it,
// and Paint runs once per page with From and To set to that page.
class WindowPrintout : public platform::Printout {
 public:
  WindowPrintout(PageWindow& window, Printer& printer) : Printout("window"), window_(window), printer_(printer) {}

  void BeginPrinting() override {
    printer_.Data().MinPage = 1;
    printer_.Data().MaxPage = window_.QueryMinMaxInfo().maxTrackSize.cy / 65 + 1;
  }
  bool HasPage(int32_t page) override { return printer_.Data().MinPage <= page && page <= printer_.Data().MaxPage; }
  void PrintPage(int32_t page, platform::Rect& band, uint32_t) override {
    platform::Dc& dc = *GetDc();
    const platform::DeviceCaps caps = dc.GetDeviceCaps();
    const platform::ScreenMetrics screen = platform::GetScreenMetrics();
    const platform::Extent client{PageSize().cx * screen.pixelsPerInchX / caps.pixelsPerInchX,
                                  PageSize().cy * screen.pixelsPerInchY / caps.pixelsPerInchY};
    const platform::Rect before = window_.GetWindowRect();
    window_.SetRedraw(false);
    const uint32_t quiet = platform::kSwpNoMove | platform::kSwpNoZOrder | platform::kSwpNoRedraw | platform::kSwpNoActivate;
    window_.SetWindowPos(platform::ZOrder::Top, 0, 0, client.cx, client.cy, quiet);
    dc.SetMapMode(platform::MapMode::Anisotropic);
    dc.SetWindowExt(client);
    dc.SetViewportExt(PageSize());
    platform::PrintData& data = printer_.Data();
    const int32_t from = data.FromPage, to = data.ToPage;
    data.FromPage = data.ToPage = page;
    window_.Paint(dc, false, platform::DeviceToLogical(dc, band));
    data.FromPage = from;
    data.ToPage = to;
    window_.SetWindowPos(platform::ZOrder::Top, 0, 0, before.right - before.left, before.bottom - before.top, quiet);
    window_.SetRedraw(true);
  }

 private:
  PageWindow& window_;
  Printer& printer_;
};

// A preview window standing in for the program's: the page area holds the preview page.
struct PreviewHost {
  platform::Window frame;
  platform::PreviewPage* page;
  PreviewHost(platform::Printout& printout, const Printer& printer, int32_t pageNumber)
      : page(new platform::PreviewPage(&frame, printout, printer, pageNumber)) {
    frame.SetStyle(platform::kWsPopup | platform::kWsVisible);
    frame.SetPlacement(0, 0, kPreviewWidth + 40, kPreviewHeight + 40);
    page->SetPlacement(20, 20, kPreviewWidth, kPreviewHeight);
  }
};

TEST(PlatformPreview, AHiddenPageWindowPrintsToPdfAndPreviewsItsSecondPage) {
  ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext and pdftoppm are missing: scripts/setup installs poppler-utils";
  testing_support::TempDir dir;
  ScopedPrinterList list({});
  Printer printer;

  // The page window lives under a client window, made but never shown, like the program's.
  platform::Window client;
  client.SetStyle(platform::kWsPopup);
  auto* pages = new PageWindow(&client, printer);
  pages->SetStyle(platform::kWsChild);
  ASSERT_TRUE(client.Create());
  ASSERT_TRUE(pages->IsCreated());
  EXPECT_EQ(pages->QueryMinMaxInfo().maxTrackSize.cy, platform::GetScreenMetrics().heightPixels +
                                                            2 * platform::GetScreenMetrics().frameWidth);
  pages->printing = true;
  EXPECT_EQ(pages->QueryMinMaxInfo().maxTrackSize.cy, 32000);
  {
    WindowPrintout printout(*pages, printer);
    ASSERT_TRUE(PrintToFile(printer, printout, dir.File("window.pdf")));
  }
  const std::string pdf = dir.File("window.pdf");
  EXPECT_EQ(testing_support::PdfPageCount(pdf), 3);  // page 1 fixed the count
  const std::string text = testing_support::PdfText(pdf);
  EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 3"), std::string::npos) << text;
  EXPECT_FALSE(pages->IsWindowVisible());
  EXPECT_FALSE(platform::detail::WidgetOf(*pages)->isVisible());
  EXPECT_EQ(pages->paintedOnPrinter, std::vector<bool>(3, true));  // painted only on the printer

  // Page 2 in a preview page on the screen, grabbed.
  WindowPrintout printout(*pages, printer);
  PreviewHost host(printout, printer, 2);
  WindowDriver driver(host.frame);
  driver.Show();
  WindowDriver pageDriver(*host.page);
  pageDriver.PaintNow();
  const Bitmap shown = pageDriver.Grab();
  ASSERT_EQ(shown.Width(), kPreviewWidth);
  ASSERT_EQ(shown.Height(), kPreviewHeight);
  ExpectSameMarks(MarksOfBitmap(shown), MarksOfPdfPage(pdf, 2, kPreviewWidth, kPreviewHeight));
  EXPECT_EQ(pages->paintedOnPrinter.size(), 4u);
  EXPECT_FALSE(pages->IsWindowVisible());
  pages->printing = false;
}

TEST(PlatformPreview, RepaintsReuseThePageUntilItsNumberOrSizeChanges) {
  ScopedPrinterList list({});
  Printer printer;
  PagePrintout printout(printer, 3);
  PreviewHost host(printout, printer, 2);
  WindowDriver driver(host.frame);
  driver.Show();
  WindowDriver pageDriver(*host.page);
  pageDriver.PaintNow();
  ASSERT_EQ(host.page->RenderCount(), 1);
  const int row2 = MarksOfBitmap(pageDriver.Grab()).lineRow;
  ASSERT_GT(row2, 0);

  host.page->Invalidate();
  pageDriver.PaintNow();
  EXPECT_EQ(host.page->RenderCount(), 1);
  EXPECT_EQ(MarksOfBitmap(pageDriver.Grab()).lineRow, row2);

  host.page->SetPageNumber(3);
  pageDriver.PaintNow();
  EXPECT_EQ(host.page->RenderCount(), 2);
  EXPECT_EQ(host.page->PageNumber(), 3);
  const int row3 = MarksOfBitmap(pageDriver.Grab()).lineRow;
  EXPECT_GT(row3, row2);  // page 3's line lies lower

  host.page->MoveWindow(20, 20, kPreviewWidth / 2, kPreviewHeight / 2);
  pageDriver.PaintNow();
  EXPECT_EQ(host.page->RenderCount(), 3);
  const Bitmap half = pageDriver.Grab();
  EXPECT_EQ(half.Width(), kPreviewWidth / 2);
  EXPECT_NEAR(MarksOfBitmap(half).lineRow, row3 / 2, 1);
  host.page->Rebuild();
  pageDriver.PaintNow();
  EXPECT_EQ(host.page->RenderCount(), 4);
  EXPECT_EQ(printout.Pages(), (std::vector<int32_t>{2, 3, 3, 3}));
}

}  // namespace
