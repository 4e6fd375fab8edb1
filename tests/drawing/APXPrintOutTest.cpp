// The printout of a page window: the first guess of the page range, and one page painted on
// the window mapped to the printer page with From and To set to it.
#include "drawing/APXPrintOut.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Printer.h"
#include "platform/Window.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/testing/PrinterSeam.h"

namespace {

using platform::Extent;
using platform::Rect;

// A page window that may take any size and notes what each Paint was given.
class NotingWindow : public platform::Window {
 public:
  explicit NotingWindow(platform::Printer& printer) : printer_(printer) {}
  struct Seen {
    Rect rect;
    int32_t from, to;
    Extent windowExt, viewportExt;
  };
  std::vector<Seen> seen;

  void EvGetMinMaxInfo(platform::MinMaxInfo& info) override { info.maxSize = info.maxTrackSize = {32000, 32000}; }
  void Paint(platform::Dc& dc, bool, const Rect& rect) override {
    seen.push_back({rect, printer_.Data().FromPage, printer_.Data().ToPage, dc.WindowExt(), dc.ViewportExt()});
  }

 private:
  platform::Printer& printer_;
};

// A context whose font metrics cannot be read.
class NoMetricsDc : public platform::RecordingDc {
 public:
  using RecordingDc::RecordingDc;
  platform::TextMetrics GetTextMetrics() override { return platform::TextMetrics{}; }
};

class PrintOut : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ScreenMetrics screen;
    screen.pixelsPerInchX = screen.pixelsPerInchY = 96;
    platform::SetScreenMetrics(screen);
  }
  void TearDown() override { platform::ResetScreenMetrics(); }

  platform::testing::ScopedPrinterList list{std::vector<platform::PrinterEntry>{}};
  platform::Printer printer;
};

TEST_F(PrintOut, TheFirstGuessOfThePagesComesFromTheLargestWindow) {
  struct Case {
    const char* what;
    Extent page;
    int32_t ppi;
    bool metrics;
    int32_t maxPage;
  };
  const Case cases[] = {
      // A4 at 600 ppi is 793 x 1122 screen pixels: 70 lines of 16 (the recording font).
      {"A4", {4960, 7016}, 600, true, 32000 / 70 + 1},
      // Unreadable metrics count as lines of 10.
      {"no metrics", {4960, 7016}, 600, false, 32000 / 112 + 1},
      // A page shorter than a line is one page, and no division by nothing.
      {"a sliver of a page", {600, 60}, 600, true, 1},
      {"no page", {0, 0}, 600, false, 1},
  };
  for (const Case& c : cases) {
    NotingWindow window(printer);
    ASSERT_TRUE(window.Create());
    APXPrintOut printout(printer, "t", &window);
    const platform::DeviceCaps caps{c.page.cx, c.page.cy, c.ppi, c.ppi, true, 0};
    platform::RecordingDc recording(caps);
    NoMetricsDc blind(caps);
    platform::Dc& dc = c.metrics ? static_cast<platform::Dc&>(recording) : blind;
    printout.SetPrintParams(&dc, c.page);
    printout.BeginPrinting();
    EXPECT_EQ(printer.Data().MinPage, 1) << c.what;
    EXPECT_EQ(printer.Data().MaxPage, c.maxPage) << c.what;
    EXPECT_TRUE(printout.HasPage(1)) << c.what;
    EXPECT_FALSE(printout.HasPage(c.maxPage + 1)) << c.what;
    EXPECT_EQ(dc.GetMapMode(), platform::MapMode::Text) << c.what << ": the mapping is put back";
    EXPECT_TRUE(window.seen.empty());
  }
}

TEST_F(PrintOut, APageIsPaintedOnTheWindowMappedToThePage) {
  NotingWindow window(printer);
  ASSERT_TRUE(window.Create());
  APXPrintOut printout(printer, "t", &window);
  const platform::DeviceCaps caps{4960, 7016, 600, 600, true, 0};
  platform::RecordingDc dc(caps);
  printout.SetPrintParams(&dc, Extent{4960, 7016});
  printer.Data().FromPage = printer.Data().ToPage = -1;
  printer.Data().MaxPage = 5;
  EXPECT_TRUE(printout.HasPage(5));
  printer.Data().MaxPage = 2;  // the window changed it: asked afresh
  EXPECT_FALSE(printout.HasPage(3));

  Rect band{0, 0, 4960, 7016};
  printout.PrintPage(2, band, 0);
  ASSERT_EQ(window.seen.size(), 1u);
  const NotingWindow::Seen& s = window.seen[0];
  EXPECT_EQ(s.rect.right, 4960 * 96 / 600);  // logical units are screen pixels
  EXPECT_EQ(s.rect.bottom, 7016 * 96 / 600);
  EXPECT_EQ(s.from, 2);
  EXPECT_EQ(s.to, 2);
  EXPECT_EQ(s.windowExt, (Extent{793, 1122}));
  EXPECT_EQ(s.viewportExt, (Extent{4960, 7016}));
  // Afterwards: the band in device units, the range and the mapping as they were.
  EXPECT_EQ(band.right, 4960);
  EXPECT_EQ(band.bottom, 7016);
  EXPECT_EQ(printer.Data().FromPage, -1);
  EXPECT_EQ(printer.Data().ToPage, -1);
  EXPECT_EQ(dc.GetMapMode(), platform::MapMode::Text);
  EXPECT_FALSE(window.IsWindowVisible());

  int32_t minPage = 9, maxPage = 9, fromPage = 9, toPage = 9;
  printout.GetDialogInfo(minPage, maxPage, fromPage, toPage);
  EXPECT_EQ(minPage + maxPage + fromPage + toPage, 0) << "no page range to offer";
}

}  // namespace
