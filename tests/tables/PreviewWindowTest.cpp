// The waveform print preview in the started program: run by the MDI client as the report does,
// driven through its buttons, checked by what it shows (counter, enabled buttons, the page's
// place and pixels) and by the PDF files it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "platform/Preview.h"
#include "platform/Printer.h"
#include "platform/ScrollBar.h"
#include "platform/Input.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/WindowDriver.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ZeltoNoInputDlg.h"
#include "tables/PreviewWindow.h"
#include "tables/WaveForm.h"
#include "tests/support/PdfTools.h"
#include "tests/tables/TteEditorHost.h"
#include "tests/tables/TteTraceFiles.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::PrinterDialog;
using platform::testing::PrinterDialogAnswer;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedPrinterDialogs;

// The cast is to a reference, so a driver on another kind of window throws std::bad_cast instead
// of handing back a null pointer.
PreviewWindow& Preview(DialogDriver& d) { return dynamic_cast<PreviewWindow&>(d.Target()); }

// Dark pixels of a bitmap inside a box.
int32_t Ink(const platform::Bitmap& image, const platform::Rect& box) {
  // A pixel is dark when its channels average below 128: (100, 100, 100) sums to 300, under the
  // limit of 384, and counts. The box is clipped to the image, so one that reaches outside is not
  // read there.
  int32_t n = 0;
  for (int32_t y = std::max(box.top, 0); y < std::min(box.bottom, image.Height()); ++y)
    for (int32_t x = std::max(box.left, 0); x < std::min(box.right, image.Width()); ++x) {
      const platform::Colour c = image.PixelAt(x, y);
      if (c.r + c.g + c.b < 3 * 128) ++n;
    }
  return n;
}

// Starts from the program fixture and puts the report into waveform printing. Report then writes
// the traces and Run drives the preview; the tests that script further dialogs call PreviewReport
// themselves.
class PreviewTest : public tte_testing::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    report_ = GlobalReportData();
    ASSERT_NE(report_, nullptr);
    // The mode is set on the global report flow, so TearDown sets it to the total table again
    // before the program is taken down.
    gReportFlow->SetMode(ReportModeWavePrint);
    report_->SetWaveChkPage(0);
    // Gives each part of the core number its own item and empties the first text, so that a test
    // starts from known entries.
    for (int32_t k = 0; k < kCoreNoParts; ++k) report_->SetCoreNoItem(k, k);
    report_->SetCoreNoText(0, "");
  }
  void TearDown() override {
    gReportFlow->SetMode(ReportModeTotalTable);
    ProgramFixture::TearDown();
  }

  // cores x sites trace files, 4 cells a page, image kind 1 (with event markers).
  void Report(int32_t cores, bool twoWay) {
    // Each core gets one trace with the same markers, and a second one from the other site when
    // twoWay is set; an empty list stands for no second site. Pages follow from cells: 10 cores
    // two ways are 20 cells, at 4 a page 5 pages.
    std::vector<tte_testing::TraceMarkers> site(static_cast<size_t>(cores), {1000, 9000});
    tte_testing::WriteCoreTraces(*report_, dir_, site, twoWay ? site : std::vector<tte_testing::TraceMarkers>{});
    report_->SetWaveFormat(2);
    report_->SetWaveImage(1);
    report_->SetEventPrint(0);
    for (int32_t core = 0; core < cores; ++core) report_->SetCoreUsable(core, 1);
  }

  // Runs the preview through the MDI client with the steps; 1 when it ran.
  int32_t Run(const std::function<void(DialogDriver&)>& steps) {
    ScriptedDialogs script;
    // The 2 is the result expected from a preview left through its close button, which is why the
    // steps given to Run end with kPvClose.
    script.ExpectWindow("PreviewWindow", steps, 2);
    const int32_t ran = gMdiClient->PreviewReport();
    // A preview that did not open leaves its script pending, so the steps cannot be skipped
    // unnoticed.
    EXPECT_EQ(script.Pending(), 0u);
    return ran;
  }

  // The files lie in the test's temporary directory and go away with it.
  std::string Pdf(const char* name) { return dir_.File(name); }

  // Borrowed from the program's global report; the fixture does not own it.
  ReportData* report_ = nullptr;
  testing_support::TempDir dir_;
};

// With one page there is nowhere to step to, and at the first zoom level nothing to reduce, so the
// focus starts on Print.
TEST_F(PreviewTest, OnePageDisablesStepping) {
  Report(2, false);  // two cells on the one page
  EXPECT_EQ(Run([](DialogDriver& d) {
              EXPECT_EQ(d.Text(kPvCounter), " 1/ 1");
              EXPECT_FALSE(d.IsEnabled(kPvPrior));
              EXPECT_FALSE(d.IsEnabled(kPvNext));
              EXPECT_FALSE(d.IsEnabled(kPvReduction));
              EXPECT_EQ(d.FocusId(), kPvPrint);
              EXPECT_EQ(d.Text(kPvDevice), gZeltoApp->GetPrinter().DeviceName());
              d.Click(kPvClose);
            }),
            1);
  // After the preview the printing count is back at zero and the client window, hidden during the
  // run, is visible again.
  EXPECT_EQ(gZeltoApp->PrintingCount, 0);
  EXPECT_TRUE(gMdiClient->IsWindowVisible());
  EXPECT_EQ(report_->GetWaveLastPage(), 0);
}

// The clicks go 1, 2, 3, back to 2, then 3, 4, 5. The counter, the current page and the number
// held by the page window are read at different points, so that one lagging behind the others
// shows.
TEST_F(PreviewTest, SteppingAndTabKeepToTheUsableButtons) {
  Report(10, true);  // 5 pages
  Run([](DialogDriver& d) {
    PreviewWindow& w = Preview(d);
    EXPECT_EQ(d.Text(kPvCounter), " 1/ 5");
    d.Click(kPvNext);
    d.Click(kPvNext);
    EXPECT_EQ(d.Text(kPvCounter), " 3/ 5");
    EXPECT_EQ(w.Page()->PageNumber(), 3);
    EXPECT_TRUE(d.IsEnabled(kPvPrior));
    d.Click(kPvPrior);
    EXPECT_EQ(w.CurrentPage(), 2);
    for (int i = 0; i < 3; ++i) d.Click(kPvNext);
    EXPECT_EQ(d.Text(kPvCounter), " 5/ 5");
    EXPECT_FALSE(d.IsEnabled(kPvNext));
    // Tab runs the buttons in their order, passing the disabled Next and Reduction.
    d.Focus(kPvPrior);
    d.PressEnter();  // a press from the keyboard acts
    EXPECT_EQ(w.CurrentPage(), 4);
    // From the page number, Tab reaches Expansion and then Prior, passing over Reduction, which is
    // disabled while the whole page is shown. Shift with Tab goes the same way back.
    d.Focus(kPvPageNumber);
    d.Key(platform::kVkTab);
    EXPECT_EQ(d.FocusId(), kPvExpansion);
    d.Key(platform::kVkTab);
    EXPECT_EQ(d.FocusId(), kPvPrior);
    d.Key(platform::kVkTab, platform::kMkShift);
    EXPECT_EQ(d.FocusId(), kPvExpansion);
    EXPECT_EQ(w.CurrentPage(), 4) << "Tab moves the focus only";
    d.Click(kPvClose);
  });
}

// Walks the zoom from 0 to 2 and back. Expansion is disabled at the top level and Reduction at the
// bottom one.
TEST_F(PreviewTest, ZoomStepsShowTheBarsAndFitTheWholePageAgain) {
  Report(2, false);
  Run([](DialogDriver& d) {
    PreviewWindow& w = Preview(d);
    const platform::Rect area = w.PageArea()->GetClientRect();
    const platform::Extent page = gZeltoApp->GetPrinter().PageSize();
    // A fitted page starts at the corner, stays inside the area and touches it in at least one
    // direction. A client rectangle starts at 0, so its right and bottom are the width and height.
    auto fitted = [&](const platform::Rect& r) {
      return r.left == 0 && r.top == 0 && r.right - r.left <= area.right && r.bottom - r.top <= area.bottom &&
             (r.right - r.left == area.right || r.bottom - r.top == area.bottom);
    };
    EXPECT_TRUE(fitted(w.PagePlace()));
    d.Click(kPvExpansion);
    EXPECT_EQ(w.Zoom(), 1);
    EXPECT_TRUE(d.IsVisible(kPvVScroll));
    d.Click(kPvExpansion);
    EXPECT_EQ(w.Zoom(), 2);
    EXPECT_FALSE(d.IsEnabled(kPvExpansion));
    const platform::Rect big = w.PagePlace();
    // At zoom 2 the shorter side of the paper is twice the area: in an area 400 wide, an upright
    // page is 800 wide. For a page lying on its side the height is compared instead.
    if (page.cy >= page.cx) EXPECT_EQ(big.right - big.left, 2 * area.right);
    else EXPECT_EQ(big.bottom - big.top, 2 * area.bottom);
    // Scrolling moves the page by the bar's position.
    auto* bar = dynamic_cast<platform::ScrollBar*>(d.Find(kPvVScroll));
    ASSERT_NE(bar, nullptr);
    d.Spin(kPvVScroll, false);
    // The first check proves that the page moved at all. Without it the second would also hold
    // with the bar and the page both at 0.
    EXPECT_LT(w.PagePlace().top, 0);
    EXPECT_EQ(w.PagePlace().top, -bar->GetPosition());
    d.Click(kPvReduction);
    d.Click(kPvReduction);
    EXPECT_EQ(w.Zoom(), 0);
    EXPECT_FALSE(d.IsVisible(kPvVScroll));
    EXPECT_FALSE(d.IsVisible(kPvHScroll));
    EXPECT_FALSE(d.IsEnabled(kPvReduction));
    EXPECT_TRUE(fitted(w.PagePlace()));
    d.Click(kPvClose);
  });
}

// The id entry follows the layout format, 2 or 4, and the core number entry follows the kinds: one
// usable kind among the three is enough, as {9, 2, 9} shows, and {9, 9, 9} has none.
TEST_F(PreviewTest, EntryButtonsFollowTheLayout) {
  const struct {
    int32_t format;
    int32_t kinds[3];
    bool idEntry, coreNoEntry;
  } kCases[] = {{2, {0, 1, 2}, true, true}, {4, {0, 1, 2}, false, true}, {2, {9, 9, 9}, true, false},
                {4, {9, 2, 9}, false, true}};
  // Written once and used by the four cases. It sets format 2 itself, so it has to run before the
  // loop chooses the format.
  Report(2, false);
  for (const auto& c : kCases) {
    report_->SetWaveFormat(c.format);
    for (int32_t k = 0; k < 3; ++k) report_->SetCoreNoItem(k, c.kinds[k]);
    Run([&](DialogDriver& d) {
      EXPECT_EQ(d.IsEnabled(kPvIdEntry), c.idEntry) << c.format;
      EXPECT_EQ(d.IsEnabled(kPvCoreNoEntry), c.coreNoEntry) << c.kinds[0] << c.kinds[1] << c.kinds[2];
      d.Click(kPvClose);
    });
  }
}

TEST_F(PreviewTest, ViewsCloseForThePreviewAndStayWithoutAPrinter) {
  Report(2, false);
  // ToggleView would close a view that is already open, so it is called just when there is none.
  if (!gMdiClient->GetView(ViewTraceView)) gMdiClient->ToggleView(ViewTraceView);
  platform::testing::WindowDriver::Drain();
  ASSERT_NE(gMdiClient->GetView(ViewTraceView), nullptr);
  Run([](DialogDriver& d) {
    // Handles the waiting messages first, so that a view still on its way out is gone before it is
    // looked for.
    platform::testing::WindowDriver::Drain();
    EXPECT_EQ(gMdiClient->GetView(ViewTraceView), nullptr) << "closed inside the preview's run";
    EXPECT_FALSE(gMdiClient->IsWindowVisible());
    EXPECT_EQ(gZeltoApp->PrintingCount, 1);
    d.Click(kPvClose);
  });
  EXPECT_TRUE(gMdiClient->IsWindowVisible());
}

TEST_F(PreviewTest, WithoutAReadyPrinterNothingRunsAndTheViewsStay) {
  // The only printer is the default one, and it is in error.
  platform::PrinterEntry broken;
  broken.device = "Office";
  broken.state = platform::PrinterState::Error;
  broken.isDefault = true;
  // The new list reaches the program in steps: it is set, the platform reads it again, and the
  // application is told of the change. The assertion after them makes sure the case really has no
  // ready printer.
  printers_.Set({broken});
  platform::RereadPrinters();
  gZeltoApp->EvWinIniChange("windows");
  ASSERT_FALSE(gMdiClient->IsPrinterReady());
  if (!gMdiClient->GetView(ViewTraceView)) gMdiClient->ToggleView(ViewTraceView);
  platform::testing::WindowDriver::Drain();
  ASSERT_NE(gMdiClient->GetView(ViewTraceView), nullptr);
  ScriptedDialogs script;  // no preview may open
  EXPECT_EQ(gMdiClient->PreviewReport(), 0);
  platform::testing::WindowDriver::Drain();
  EXPECT_NE(gMdiClient->GetView(ViewTraceView), nullptr);
  // Together with the return value of 0 this shows that no window was opened and closed again on
  // the way.
  EXPECT_TRUE(script.Runs().empty());
  EXPECT_EQ(gZeltoApp->PrintingCount, 0);
}

// Starts the range from page 6, outside the pages printed, so a preview left standing on page 3
// would show.
TEST_F(PreviewTest, PrintingARangeFromTheLastPageReturnsToIt) {
  Report(12, true);  // 6 pages
  const std::string pdf = Pdf("range.pdf");
  Run([&](DialogDriver& d) {
    PreviewWindow& w = Preview(d);
    for (int i = 0; i < 5; ++i) d.Click(kPvNext);
    ASSERT_EQ(w.CurrentPage(), 6);
    // PrintPages is called directly and not through the Print button, so the file name is the one
    // question to answer.
    ScriptedPrinterDialogs dialogs;
    PrinterDialogAnswer file;
    file.file = pdf;
    dialogs.Expect(PrinterDialog::FileName, file);
    EXPECT_TRUE(w.PrintPages(2, 3));
    EXPECT_EQ(w.CurrentPage(), 6);
    EXPECT_EQ(w.Page()->PageNumber(), 6);
    EXPECT_EQ(d.Text(kPvCounter), " 6/ 6");
    // The printer's own page data must name the page on show again, not the start of the range.
    EXPECT_EQ(gZeltoApp->GetPrinter().Data().FromPage, 6);
    EXPECT_FALSE(d.IsEnabled(kPvNext));
    d.Click(kPvClose);
  });
  ASSERT_TRUE(testing_support::HavePdfTools());
  EXPECT_EQ(testing_support::PdfPageCount(pdf), 2);
  // Document pages 2 and 3 hold cores 3 and 4, 5 and 6.
  const std::string text = testing_support::PdfText(pdf);
  const std::string core = report_->GetCoreNoItemName(0, 0);
  for (int n : {3, 4, 5, 6}) EXPECT_NE(text.find(core + " " + std::to_string(n)), std::string::npos) << n;
  // The character after the 2 keeps a longer number that starts with 2 from matching. Core 2 is on
  // page 1, so finding it would mean that a page outside the range was printed.
  for (const char* after : {" ", "\n"}) EXPECT_EQ(text.find(core + " 2" + after), std::string::npos);
}

// One preview prints three times, and the scripted dialogs are used up in the order they were
// added: a range, the whole document, and a cancel.
TEST_F(PreviewTest, PrintButtonPrintsTheChosenPagesOrTheWholeDocument) {
  Report(12, true);  // 6 pages
  // With the page and chapter numbers switched on, a page carries text such as "7 - 2", by which
  // the printed pages can be told apart.
  report_->SetWaveStartPage(1);
  report_->SetWaveChkPage(1);
  report_->SetWaveChkChapter(1);
  report_->SetWaveChapterNum(7);
  const std::string range = Pdf("pages.pdf"), all = Pdf("every.pdf");
  ScriptedPrinterDialogs files;
  PrinterDialogAnswer first, second;
  first.file = range;
  second.file = all;
  // Two file names for three presses of Print: the cancelled one must not get as far as asking for
  // a file.
  files.Expect(PrinterDialog::FileName, first).Expect(PrinterDialog::FileName, second);
  ScriptedDialogs script;
  script.ExpectWindow("PreviewWindow", [&](DialogDriver& d) {
    for (int i = 0; i < 5; ++i) d.Click(kPvNext);
    d.Click(kPvPrint);  // pages 2 to 3
    EXPECT_EQ(Preview(d).CurrentPage(), 6);
    EXPECT_EQ(d.Text(kPvCounter), " 6/ 6");
    d.Click(kPvPrint);  // all
    d.Click(kPvPrint);  // cancelled: nothing printed
    d.Click(kPvClose);
  }, 2);
  script.Expect(2500, [](DialogDriver& d) {
    // Chooses the range, types 2 and 3 as its ends and accepts with button 1. The next script
    // accepts the dialog as it opens, which prints the whole document.
    d.Click(2504);
    d.Paste(2505, "2");
    d.Paste(2506, "3");
    d.Focus(2505);
    d.Click(1);
  }, 1);
  script.Expect(2500, [](DialogDriver& d) { d.Click(1); }, 1);
  script.Expect(2500, [](DialogDriver& d) { d.Click(2); }, 2);
  EXPECT_EQ(gMdiClient->PreviewReport(), 1);
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(files.Pending(), 0u);
  ASSERT_TRUE(testing_support::HavePdfTools());
  EXPECT_EQ(testing_support::PdfPageCount(range), 2);
  EXPECT_EQ(testing_support::PdfPageCount(all), 6);
  EXPECT_EQ(report_->GetWaveStartPage(), 1) << "the range leaves the start number alone";
  // The range's pages carry their numbers in the whole document.
  const std::string text = testing_support::PdfText(range);
  // The text extraction ends a page with a form feed, so the first one divides the two pages: "7 -
  // 2" must stand before it and "7 - 3" after it.
  const size_t two = text.find("7 - 2"), three = text.find("7 - 3"), feed = text.find('\f');
  EXPECT_NE(two, std::string::npos);
  EXPECT_NE(three, std::string::npos);
  EXPECT_LT(two, feed);
  EXPECT_GT(three, feed);
  EXPECT_EQ(text.find("7 - 1\n"), std::string::npos);
}

// The clicks open the dialogs in the order of the scripts below. An accepted entry must reach the
// report and a cancelled one must leave it as it was.
TEST_F(PreviewTest, EntriesStoreWhatWasTypedAndRebuildThePage) {
  Report(2, false);
  report_->SetWaveItem(0, 0);
  // An old value different from both typed ones, so a store, a missed store and a wrongly kept
  // cancel give three different results.
  report_->SetItemValue(0, "old yard");
  ScriptedDialogs script;
  script.ExpectWindow("PreviewWindow", [&](DialogDriver& d) {
    d.Click(kPvIdEntry);
    d.Click(kPvIdEntry);  // cancelled
    d.Click(kPvCoreNoEntry);
    d.Click(kPvPageNumber);
    EXPECT_EQ(Preview(d).CurrentPage(), 1);
    d.Click(kPvClose);
  }, 2);
  script.Expect(2520, [](DialogDriver& d) {
    d.Paste(2533, "New yard");
    d.Click(1);
  }, 1);
  // Opened after "New yard" was stored, so the value checked at the end shows that cancelling did
  // not overwrite it.
  script.Expect(2520, [](DialogDriver& d) {
    d.Paste(2533, "Not kept");
    d.Click(2);
  }, 2);
  script.ExpectWindow("ZeltoNoInputDlg", [](DialogDriver& d) {
    d.Paste(kNoInputFirstEdit, "C-");
    d.Click(kNoInputOk);
  }, 1);
  // The page number dialog is cancelled, and the preview stays on page 1.
  script.Expect(2780, [](DialogDriver& d) { d.Click(2); }, 2);
  EXPECT_EQ(gMdiClient->PreviewReport(), 1);
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_STREQ(report_->GetItemValue(0), "New yard");
  EXPECT_STREQ(report_->GetCoreNoText(0), "C-");
}

// ---- End to end: the report's pages on the screen and on paper

class PreviewEndToEndTest : public PreviewTest {
 protected:
  // The wave area of cell i of a page image w x h, for the Normal layout.
  platform::Rect WaveArea(int32_t i, int32_t perPage, int32_t w, int32_t h) {
    // Works out the cell as the page is laid out, in screen pixels, and scales it to the image at
    // the end. The page size is in printer pixels: 4960 at 600 per inch become 793 at 96. The
    // 64-bit product keeps the multiplication from overflowing.
    const platform::Extent page = gZeltoApp->GetPrinter().PageSize();
    const platform::ScreenMetrics screen = platform::GetScreenMetrics();
    const int32_t W = static_cast<int32_t>(int64_t{page.cx} * screen.pixelsPerInchX / gZeltoApp->GetPrinter().PixelsPerInchX());
    const int32_t H = static_cast<int32_t>(int64_t{page.cy} * screen.pixelsPerInchY / gZeltoApp->GetPrinter().PixelsPerInchY());
    const int32_t lh = H / kWaveGridLines;
    const platform::Rect cell = WaveCellRect({0, 0, W, H}, (lh + lh / 2) * 10, lh, perPage, i);
    // A cell is 64 units wide, and the wave area spans units 13 to 63 across and 13 to 43 down. A
    // cell of 640 pixels has a unit of 10 and a wave area of 500 x 300.
    const int32_t cw = (cell.right - cell.left) / 64;
    const platform::Rect logical{cell.left + 13 * cw, cell.top + 13 * cw, cell.left + 63 * cw, cell.top + 43 * cw};
    // The result is in the pixels of the given image, so the same method serves the preview's
    // bitmap and the page rendered from the PDF.
    return {logical.left * w / W, logical.top * h / H, logical.right * w / W, logical.bottom * h / H};
  }
};

// Six cores two ways make 12 cells, which fill three pages of four, so no cell may be empty on any
// page.
TEST_F(PreviewEndToEndTest, SixCoresTwoWayOnThreePagesOnScreenAndInPdf) {
  Report(6, true);
  report_->SetWaveTitle("Cable 12 waveforms");
  report_->SetWaveItem(0, 0);
  report_->SetItemValue(0, "East yard");
  const std::string pdf = Pdf("all.pdf");
  std::vector<platform::Bitmap> shown;
  ScriptedPrinterDialogs files;
  PrinterDialogAnswer file;
  file.file = pdf;
  files.Expect(PrinterDialog::FileName, file);
  ScriptedDialogs script;
  script.ExpectWindow("PreviewWindow", [&](DialogDriver& d) {
    PreviewWindow& w = Preview(d);
    EXPECT_EQ(d.Text(kPvCounter), " 1/ 3");
    for (int32_t p = 1; p <= 3; ++p) {
      platform::testing::WindowDriver page(*w.Page());
      // Paints the page before its image is taken, so the image belongs to the page just stepped
      // to and not to the one before.
      page.PaintNow();
      shown.push_back(page.RetainedImage());
      if (p < 3) d.Click(kPvNext);
    }
    d.Click(kPvPrint);
    d.Click(kPvClose);
  }, 2);
  script.Expect(2500, [](DialogDriver& d) { d.Click(1); }, 1);  // All
  ASSERT_EQ(gMdiClient->PreviewReport(), 1);
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(files.Pending(), 0u);
  for (size_t p = 0; p < shown.size(); ++p)
    for (int32_t i = 0; i < 4; ++i) {
      const platform::Bitmap& image = shown[p];
      const platform::Rect box = WaveArea(i, 4, image.Width(), image.Height());
      const int32_t ink = Ink(image, box);
      // More than two dark pixels for each column of the area on average: an area 300 wide needs
      // over 600. A thin frame or a blank cell falls short of that more easily than a drawn trace.
      EXPECT_GT(ink, (box.right - box.left) * 2) << "page " << p + 1 << " cell " << i;
      std::printf("preview page %zu cell %d: %d dark pixels in the %dx%d wave area\n", p + 1, i, ink,
                  box.right - box.left, box.bottom - box.top);
    }

  ASSERT_TRUE(testing_support::HavePdfTools());
  EXPECT_EQ(testing_support::PdfPageCount(pdf), 3);
  const std::string text = testing_support::PdfText(pdf);
  EXPECT_NE(text.find("Cable 12 waveforms"), std::string::npos);
  EXPECT_NE(text.find("East yard"), std::string::npos);
  EXPECT_NE(text.find(RptLayoutData::GetItemName(0)), std::string::npos);
  // The space ends the heading, so the value starts right after it and runs to the end of the
  // line. With the heading at 100, 5 characters long, and the line end at 112, the value is the 7
  // characters from 105.
  const std::string loss = std::string(report_->GetCoreNoItemName(2, 0)) + " ";
  const size_t at = text.find(loss);
  ASSERT_NE(at, std::string::npos);
  const std::string value = text.substr(at + loss.size(), text.find('\n', at) - at - loss.size());
  EXPECT_NE(value.find("dB"), std::string::npos) << value;
  EXPECT_EQ(value.find("-.---"), std::string::npos) << "the files are read: " << value;
  std::printf("pdf: %d pages, total-loss heading \"%s%s\"\n", testing_support::PdfPageCount(pdf), loss.c_str(),
              value.c_str());

  // Rendered at the pixel size of the first preview image, so paper and screen are held to the
  // same boxes and the same limit of ink.
  const testing_support::GreyImage paper = testing_support::RenderPdfPageSized(pdf, 1, shown[0].Width(), shown[0].Height());
  ASSERT_TRUE(paper.Ok());
  for (int32_t i = 0; i < 4; ++i) {
    const platform::Rect box = WaveArea(i, 4, paper.w, paper.h);
    int32_t ink = 0;
    // The box is not clipped here as it is in Ink, so it has to lie inside the rendered page.
    for (int32_t y = box.top; y < box.bottom; ++y)
      for (int32_t x = box.left; x < box.right; ++x) ink += paper.At(x, y) < 128 ? 1 : 0;
    EXPECT_GT(ink, (box.right - box.left) * 2) << "paper cell " << i;
    std::printf("paper page 1 cell %d: %d dark pixels\n", i, ink);
  }
}

}  // namespace
