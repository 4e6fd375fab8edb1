#include "platform/Printer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QRadioButton>
#include <functional>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Printout.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/PrinterDc.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "PrintTestSupport.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestFiles.h"

namespace {

using namespace printtest;

// Counts change notices, as the application's settings-change handler would.
struct NoticeCounter {
  int count = 0;
  std::string section;
  // The handler captures this, so the counter has to stay where it was built for as long as it is
  // registered. The destructor unregisters it, since a notice delivered later would write into a
  // dead object.
  NoticeCounter() {
    platform::SetPrinterChangeHandler([this](const char* s) {
      ++count;
      section = s;
    });
  }
  ~NoticeCounter() { platform::SetPrinterChangeHandler(nullptr); }
};

TEST(PlatformPrinter, ReadinessFollowsTheSystemsPrinters) {
  struct Case {
    const char* what;
    std::vector<PrinterEntry> cups;
    const char* device;
    bool ready;
  };
  // A printing default still counts as ready. A default in error is kept as the device and
  // reported as not ready, even with LaserB idle beside it. With no default marked, the PDF
  // printer is taken although LaserB is idle.
  const Case kCases[] = {
      {"no CUPS printer", {}, platform::kPdfPrinterName, true},
      {"CUPS default idle", {Cups("LaserA", PrinterState::Idle, true), Cups("LaserB", PrinterState::Idle, false)}, "LaserA", true},
      {"CUPS default printing", {Cups("LaserA", PrinterState::Printing, true)}, "LaserA", true},
      {"CUPS default in error", {Cups("LaserB", PrinterState::Idle, false), Cups("LaserA", PrinterState::Error, true)}, "LaserA", false},
      {"CUPS printers, none default", {Cups("LaserB", PrinterState::Idle, false)}, platform::kPdfPrinterName, true},
  };
  for (const Case& c : kCases) {
    // Declared before the Printer so that the printer is built from this case's list.
    ScopedPrinterList list(c.cups);
    EXPECT_EQ(platform::DefaultPrinter().device, c.device) << c.what;
    Printer printer;
    EXPECT_EQ(printer.DeviceName(), c.device) << c.what;
    EXPECT_EQ(printer.IsReady(), c.ready) << c.what;
    EXPECT_EQ(printer.IsPdf(), std::string(c.device) == platform::kPdfPrinterName) << c.what;
    // The PDF printer is always offered, last.
    const std::vector<PrinterEntry> known = platform::KnownPrinters();
    // The PDF printer adds one entry to the CUPS ones: none gives 1, two give 3.
    ASSERT_EQ(known.size(), c.cups.size() + 1) << c.what;
    EXPECT_EQ(known.back().device, platform::kPdfPrinterName) << c.what;
  }
}

TEST(PlatformPrinter, WithoutPrintersAPrintAsksForTheFileAndWritesThePdf) {
  ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext and pdftoppm are missing: scripts/setup installs poppler-utils";
  testing_support::TempDir dir;
  ScopedPrinterList list({});
  Printer printer;
  EXPECT_EQ(printer.PixelsPerInchX(), 600);
  // A4 is 210 x 297 mm, or 8.27 x 11.69 inches; at 600 pixels per inch that is about 4961 x 7016,
  // and the tolerance leaves room for rounding.
  EXPECT_NEAR(printer.PageSize().cx, 4960, 4);  // A4
  EXPECT_NEAR(printer.PageSize().cy, 7016, 4);
  PagePrintout printout(printer, 2);
  ASSERT_TRUE(PrintToFile(printer, printout, dir.File("out.pdf")));
  EXPECT_EQ(testing_support::PdfPageCount(dir.File("out.pdf")), 2);
}

TEST(PlatformPrinter, APrinterInErrorPrintsNothing) {
  testing_support::TempDir spool;
  ScopedPrinterList list({Cups("LaserA", PrinterState::Error, true)}, spool.Path());
  Printer printer;
  PagePrintout printout(printer, 1);
  EXPECT_FALSE(printer.Print(nullptr, printout, false));
  EXPECT_TRUE(printout.seen.empty());
  // The job list and the spool directory are both checked, so a file left behind by a job that was
  // never recorded would show as well.
  EXPECT_TRUE(list.Jobs().empty());
  EXPECT_EQ(spool.EntryCount(), 0);
}

TEST(PlatformPrinter, ChangesReachTheHandlerAsANoticeAndReadinessIsKeptUntilThen) {
  testing_support::TempDir spool;
  ScopedPrinterList list({Cups("LaserA", PrinterState::Idle, true)}, spool.Path());
  QCoreApplication::processEvents();  // notices of earlier tests' lists
  // Made only after the queue has been emptied, so the count starts with this test's own changes.
  NoticeCounter notices;
  Printer printer;
  ASSERT_TRUE(printer.IsReady());

  // The default printer is removed: nothing is asked until the list is read again.
  list.Set({});
  // Changing the list alone does not alter the answer: readiness comes from the last read, not
  // from a fresh query.
  EXPECT_TRUE(printer.IsReady());
  platform::RereadPrinters();
  EXPECT_EQ(notices.count, 0);  // a notice is posted, not called from inside the read
  QCoreApplication::processEvents();
  EXPECT_EQ(notices.count, 1);
  EXPECT_EQ(notices.section, "windows");
  // The existing printer keeps LaserA as its device and turns unready; only a newly built Printer
  // falls back to the PDF printer.
  EXPECT_FALSE(printer.IsReady());
  Printer replacement;
  EXPECT_TRUE(replacement.IsPdf());
  EXPECT_TRUE(replacement.IsReady());

  // An unchanged list sends nothing; a printer coming back does.
  platform::RereadPrinters();
  QCoreApplication::processEvents();
  EXPECT_EQ(notices.count, 1);
  list.Set({Cups("LaserA", PrinterState::Idle, true)});
  platform::RereadPrinters();
  QCoreApplication::processEvents();
  EXPECT_EQ(notices.count, 2);
  EXPECT_TRUE(printer.IsReady());

  // A print reads the list first: the printer is gone by then, so the job never starts.
  list.Set({Cups("LaserB", PrinterState::Idle, true)});
  PagePrintout printout(printer, 1);
  EXPECT_FALSE(printer.Print(nullptr, printout, false));
  EXPECT_TRUE(list.Jobs().empty());
  QCoreApplication::processEvents();
  // No explicit reread this time: the third notice comes from the read inside Print, and it is
  // posted even though the print failed.
  EXPECT_EQ(notices.count, 3);
}

TEST(PlatformPrinter, ThePageLoopAsksForEachPageAfresh) {
  testing_support::TempDir spool;
  ScopedPrinterList list({Cups("LaserA", PrinterState::Idle, true)}, spool.Path());
  struct Case {
    const char* what;
    int32_t maxPage;
    int32_t dialogFrom, dialogTo;
    // Called from PrintPage once From and To hold the page, so a change to MaxPage takes effect
    // when the loop next asks HasPage.
    std::function<void(int32_t, platform::PrintData&)> onPage;
    std::vector<int32_t> pages;
  };
  // In the second case MaxPage starts at 2 and page 2 raises it to 4, so pages 3 and 4 follow and
  // page 5 is refused. A loop that read MaxPage once at the start would stop after 2. In the last
  // case the printout asks for 2 to 3, which wins over its MaxPage of 5.
  const Case kCases[] = {
      {"MaxPage lowered on page 1", 5, 0, 0, [](int32_t p, platform::PrintData& d) { if (p == 1) d.MaxPage = 1; }, {1}},
      {"MaxPage raised while printing", 2, 0, 0, [](int32_t p, platform::PrintData& d) { if (p == 2) d.MaxPage = 4; }, {1, 2, 3, 4}},
      {"MaxPage as set before printing", 3, 0, 0, nullptr, {1, 2, 3}},
      {"the printout's own range", 5, 2, 3, nullptr, {2, 3}},
  };
  for (const Case& c : kCases) {
    // A fresh printer for each case keeps one case's page data out of the next.
    Printer printer;
    PagePrintout printout(printer, c.maxPage);
    printout.onPage = c.onPage;
    printout.dialogFrom = c.dialogFrom;
    printout.dialogTo = c.dialogTo;
    ASSERT_TRUE(printer.Print(nullptr, printout, false)) << c.what;
    EXPECT_EQ(printout.Pages(), c.pages) << c.what;
    for (const PagePrintout::Seen& s : printout.seen) {
      // From and To hold the page while it prints; the band is the whole page.
      EXPECT_EQ(s.from, s.page) << c.what;
      EXPECT_EQ(s.to, s.page) << c.what;
      EXPECT_EQ(s.band.right, printer.PageSize().cx) << c.what;
      EXPECT_EQ(s.band.bottom, printer.PageSize().cy) << c.what;
    }
    // From is -1 again after the run, which PageWindow in the preview tests takes as no page
    // given. This holds for the case with its own range too.
    EXPECT_EQ(printer.Data().FromPage, -1) << c.what;
    EXPECT_EQ(testing_support::PdfPageCount(list.Jobs().back()), static_cast<int>(c.pages.size())) << c.what;
  }
}

// Qt's PDF engine takes a fresh megabyte buffer per page, which the address sanitizer's
// allocator maps and faults in anew each time: 32000 pages take minutes there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSlowPdfPages = true;
#elif defined(__has_feature)
// GCC announces the sanitizer with a macro, while Clang answers through __has_feature. That name
// may be used only in a branch where it is known to be defined, so the two checks cannot share one
// condition.
constexpr bool kSlowPdfPages = __has_feature(address_sanitizer);
#else
constexpr bool kSlowPdfPages = false;
#endif

TEST(PlatformPrinter, APrintoutThatNeverEndsStopsAtTheLimit) {
  testing_support::TempDir spool;
  ScopedPrinterList list({Cups("LaserA", PrinterState::Idle, true)}, spool.Path());
  Printer printer;
  // Every page sets MaxPage far ahead again, so HasPage never ends the run. The value 1 << 30
  // still fits an int32_t.
  auto endless = [](int32_t, platform::PrintData& d) { d.MaxPage = 1 << 30; };
  {
    // The loop's own limit, on a short run.
    PagePrintout printout(printer, 1);
    printout.onPage = endless;
    auto dc = platform::PrinterDc::CreatePdf(spool.File("five.pdf").c_str(), "five");
    // The range and HasPage both allow far more pages, so only the last argument, 5, can end this
    // loop.
    EXPECT_EQ(platform::PrintPages(printout, *dc, 1, 1 << 30, 5), 5);
    EXPECT_EQ(printout.Pages(), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  }
  // Placed after the short run so that the limit itself is still tested under the sanitizer; the
  // skip leaves the test here.
  if (kSlowPdfPages) GTEST_SKIP() << "32000 PDF pages are too slow under the address sanitizer";
  PagePrintout printout(printer, 1);
  printout.onPage = endless;
  // Reaching the limit counts as a successful print, not a failed one.
  ASSERT_TRUE(printer.Print(nullptr, printout, false));
  // PagePrintout draws only its first four pages but records each one, so seen gives the full
  // count.
  EXPECT_EQ(printout.seen.size(), static_cast<size_t>(Printer::kMaxPages));
  EXPECT_EQ(printout.seen.back().page, Printer::kMaxPages);
}

TEST(PlatformPrinter, ThePdfCarriesEachPagesTextAndItsLineAtTheMappedPlace) {
  ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext and pdftoppm are missing: scripts/setup installs poppler-utils";
  testing_support::TempDir dir;
  ScopedPrinterList list({});
  Printer printer;
  PagePrintout printout(printer, 3);
  ASSERT_TRUE(PrintToFile(printer, printout, dir.File("pages.pdf")));

  const std::string pdf = dir.File("pages.pdf");
  const std::string text = testing_support::PdfText(pdf);
  size_t start = 0;
  for (int page = 1; page <= 3; ++page) {
    // A form feed closes the text of each page, the last included, so every page's text can be cut
    // out and searched alone.
    const size_t end = text.find('\f', start);
    ASSERT_NE(end, std::string::npos) << text;
    const std::string pageText = text.substr(start, end - start);
    EXPECT_NE(pageText.find("Page " + std::to_string(page)), std::string::npos) << page << ": " << pageText;
    // Looking for the other numbers as well catches text that ended up on the wrong page.
    for (int other = 1; other <= 3; ++other) {
      if (other == page) continue;
      EXPECT_EQ(pageText.find("Page " + std::to_string(other)), std::string::npos) << page;
    }
    start = end + 1;
  }

  // Page 2's line lies at logical y 120 of 1131: one dark row there, white around it.
  const testing_support::GreyImage g = testing_support::RenderPdfPage(pdf, 2, 100);
  ASSERT_TRUE(g.Ok());
  // The middle column is logical x 400. The line runs from 90 to 790 and crosses it, while the
  // text ends well to its left and the block starts only at y 600.
  const int x = g.w / 2;
  // On an image 1169 rows high this gives 120 * 1169 / 1131 = 124. The lines of pages 1 and 3
  // would lie about ten rows away, so a wrong page fails too.
  const int y = 120 * g.h / 1131;
  int darkest = 255;
  // The line is thin and its row is rounded, so the darkest of three neighbouring rows is taken.
  for (int dy = -1; dy <= 1; ++dy) darkest = std::min(darkest, g.At(x, y + dy));
  EXPECT_LT(darkest, 128);
  EXPECT_GT(g.At(x, y - 5), 200);
  EXPECT_GT(g.At(x, y + 5), 200);
}

TEST(PlatformPrinter, PrintFailuresLeaveNoFileAndKeepAnOldOne) {
  testing_support::TempDir dir;
  const std::string old = dir.File("old.pdf");
  testing_support::WriteFileBytes(old, "previous");
  ScopedPrinterList list({});
  Printer printer;
  struct Case {
    const char* what;
    PrinterDialogAnswer answer;
    int32_t maxPage;
  };
  // The last case names the existing file but has MaxPage 0, so HasPage(1) is already false. The
  // old content must survive a print that finds nothing to put in its place.
  const Case kCases[] = {
      {"file name cancelled", Cancelled(), 1},
      {"directory missing", FileAnswer(dir.File("no/such/dir.pdf")), 1},
      {"no page to print", FileAnswer(old), 0},
  };
  for (const Case& c : kCases) {
    ScriptedPrinterDialogs dialogs;
    dialogs.Expect(PrinterDialog::FileName, c.answer);
    PagePrintout printout(printer, c.maxPage);
    EXPECT_FALSE(printer.Print(nullptr, printout, false)) << c.what;
  }
  EXPECT_EQ(testing_support::ReadFileBytes(old), "previous");
  // The one entry is old.pdf itself: no partial file and no newly made directory may remain.
  EXPECT_EQ(dir.EntryCount(), 1);

  // A stand-in printer whose jobs cannot be spooled does not start one.
  ScopedPrinterList unspooled({Cups("LaserA", PrinterState::Idle, true)});
  Printer laser;
  PagePrintout printout(laser, 1);
  EXPECT_FALSE(laser.Print(nullptr, printout, false));
  EXPECT_TRUE(printout.seen.empty());
}

TEST(PlatformPrinter, SetupChoosesPrinterAndOrientation) {
  ScopedPrinterList list({Cups("LaserA", PrinterState::Idle, true), Cups("LaserB", PrinterState::Error, false)});
  Printer printer;
  const platform::Extent portrait = printer.PageSize();
  ASSERT_LT(portrait.cx, portrait.cy);

  ScriptedPrinterDialogs dialogs;
  // This answer names no device, and the printer stays on LaserA.
  PrinterDialogAnswer landscape;
  landscape.landscape = true;
  PrinterDialogAnswer laserB;
  laserB.device = "LaserB";
  PrinterDialogAnswer gone;
  gone.device = "LaserC";
  // The answers are used up in this order, one for each Setup call below.
  dialogs.Expect(PrinterDialog::Setup, landscape)
      .Expect(PrinterDialog::Setup, Cancelled())
      .Expect(PrinterDialog::Setup, gone)
      .Expect(PrinterDialog::Setup, laserB);

  EXPECT_TRUE(printer.Setup(nullptr));
  EXPECT_TRUE(printer.IsLandscape());
  // Turning the page swaps width and height exactly.
  EXPECT_EQ(printer.PageSize().cx, portrait.cy);
  EXPECT_EQ(printer.PageSize().cy, portrait.cx);
  EXPECT_FALSE(printer.Setup(nullptr));  // cancelled: as it was
  EXPECT_TRUE(printer.IsLandscape());
  // LaserC is not in the list, so the answer is refused and LaserA stays selected.
  EXPECT_FALSE(printer.Setup(nullptr));  // a printer no longer listed
  EXPECT_EQ(printer.DeviceName(), "LaserA");
  // A printer in error may still be chosen in set-up; only IsReady tells of its state.
  EXPECT_TRUE(printer.Setup(nullptr));
  EXPECT_EQ(printer.DeviceName(), "LaserB");
  EXPECT_FALSE(printer.IsReady());
  ASSERT_EQ(dialogs.Shown().size(), 4u);
  // The record holds the device as it was when the dialog opened, before the answer was applied.
  EXPECT_EQ(dialogs.Shown()[0].device, "LaserA");
}

TEST(PlatformPrinter, ThePrintDialogOffersTheRangeAndMayChooseThePdfPrinter) {
  ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext and pdftoppm are missing: scripts/setup installs poppler-utils";
  testing_support::TempDir dir;
  ScopedPrinterList list({Cups("LaserA", PrinterState::Idle, true)});
  Printer printer;
  ScriptedPrinterDialogs dialogs;
  // The answer to the print dialog carries the file name too, so no separate file question
  // follows. A second dialog would make the shown count below 2.
  PrinterDialogAnswer toFile = FileAnswer(dir.File("range.pdf"));
  toFile.device = platform::kPdfPrinterName;
  toFile.fromPage = 2;
  toFile.toPage = 3;
  dialogs.Expect(PrinterDialog::Print, toFile).Expect(PrinterDialog::Print, Cancelled());
  PagePrintout printout(printer, 5);
  // A nonzero dialogFrom makes GetDialogInfo report limits of 1 to 5, which the dialog then
  // offers; the answer narrows them to 2 to 3.
  printout.dialogFrom = 1;
  printout.dialogTo = 5;
  ASSERT_TRUE(printer.Print(nullptr, printout, true));
  EXPECT_EQ(printout.Pages(), (std::vector<int32_t>{2, 3}));
  // The printer picked in the print dialog stays selected after the job.
  EXPECT_TRUE(printer.IsPdf());
  EXPECT_EQ(testing_support::PdfPageCount(dir.File("range.pdf")), 2);
  ASSERT_EQ(dialogs.Shown().size(), 1u);
  EXPECT_EQ(dialogs.Shown()[0].device, "LaserA");
  EXPECT_EQ(dialogs.Shown()[0].minPage, 1);
  EXPECT_EQ(dialogs.Shown()[0].maxPage, 5);

  PagePrintout again(printer, 5);
  EXPECT_FALSE(printer.Print(nullptr, again, true));
  EXPECT_TRUE(again.seen.empty());
}

}  // namespace

namespace {

using namespace printtest;

// Real dialogs for once: the test answers them itself from inside their modal run.
struct RealDialogs {
  RealDialogs() { platform::testing::ForbidRealMessageBoxes(false); }
  // Being in a destructor, this restores the ban even when a failed ASSERT leaves the test early.
  ~RealDialogs() { platform::testing::ForbidRealMessageBoxes(true); }
};

// Runs `answer` on the modal dialog once it is up.
void AnswerDialog(std::function<void(QDialog&)> answer) {
  // The answer has to be queued before the call that opens the dialog, since that call does not
  // return until the dialog is closed.
  platform::testing::RunSoon([answer = std::move(answer)] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog) {
      ADD_FAILURE() << "no modal dialog";
      return;
    }
    answer(*dialog);
  });
}

TEST(PlatformPrinter, ThePlatformsOwnSetupAndFileDialogsTakeTheUsersChoice) {
  ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext and pdftoppm are missing: scripts/setup installs poppler-utils";
  testing_support::TempDir dir;
  ScopedPrinterList list({Cups("LaserA", PrinterState::Idle, true)});
  Printer printer;
  RealDialogs real;

  // Set-up: the PDF printer is offered; choose it and landscape.
  AnswerDialog([](QDialog& d) {
    auto* printers = d.findChild<QComboBox*>();
    ASSERT_NE(printers, nullptr);
    ASSERT_EQ(printers->count(), 2);
    EXPECT_EQ(printers->itemText(0), "LaserA");
    EXPECT_EQ(printers->itemText(1), platform::kPdfPrinterName);
    printers->setCurrentIndex(1);
    for (QRadioButton* b : d.findChildren<QRadioButton*>())
      if (b->text() == "Landscape") b->setChecked(true);
    d.accept();
  });
  ASSERT_TRUE(printer.Setup(nullptr));
  EXPECT_TRUE(printer.IsPdf());
  EXPECT_TRUE(printer.IsLandscape());
  // A rejected dialog makes Setup return false and leaves the earlier choice in place.
  AnswerDialog([](QDialog& d) { d.reject(); });
  EXPECT_FALSE(printer.Setup(nullptr));
  EXPECT_TRUE(printer.IsPdf());

  // The file question: a name without extension gets ".pdf".
  const std::string chosen = dir.File("wide");
  AnswerDialog([chosen](QDialog& d) {
    auto* files = qobject_cast<QFileDialog*>(&d);
    ASSERT_NE(files, nullptr);
    files->selectFile(QString::fromStdString(chosen));
    // QFileDialog declares accept as protected, so it is called by name through the meta-object;
    // the direct connection runs it at once.
    QMetaObject::invokeMethod(files, "accept", Qt::DirectConnection);  // as the Save button does
  });
  PagePrintout printout(printer, 1);
  ASSERT_TRUE(printer.Print(nullptr, printout, false));
  const testing_support::GreyImage page = testing_support::RenderPdfPage(chosen + ".pdf", 1, 20);
  ASSERT_TRUE(page.Ok());
  EXPECT_GT(page.w, page.h);  // printed in landscape
}

}  // namespace

namespace {

using namespace printtest;

TEST(PlatformPrinter, ANoticeWaitsWhileAPrintAsksSoTheHandlerCanReplaceThePrinter) {
  testing_support::TempDir dir;
  ScopedPrinterList list({});
  QCoreApplication::processEvents();
  // Held by pointer because the handler below destroys this printer and puts a new one in its
  // place.
  auto printer = std::make_unique<Printer>();
  int notices = 0;
  // As the application does: a change replaces the printer object.
  platform::SetPrinterChangeHandler([&](const char*) {
    ++notices;
    printer = std::make_unique<Printer>();
  });
  // LaserA is not the default, so the print still goes to the PDF printer and asks for a file
  // name.
  list.Set({Cups("LaserA", PrinterState::Idle, false)});  // read again by the print itself
  RealDialogs real;
  const std::string file = dir.File("waited.pdf");
  AnswerDialog([&, file](QDialog& d) {
    qobject_cast<QFileDialog*>(&d)->selectFile(QString::fromStdString(file));
    // The notice is already due here. Delivered now, it would destroy the Printer whose Print is
    // still running and leave the printout's reference to it dangling.
    QCoreApplication::processEvents();  // the file dialog's own event loop runs meanwhile
    EXPECT_EQ(notices, 0);
    QMetaObject::invokeMethod(&d, "accept", Qt::DirectConnection);
  });
  PagePrintout printout(*printer, 1);
  EXPECT_TRUE(printer->Print(nullptr, printout, false));
  EXPECT_TRUE(platform::FileExists(file.c_str()));
  // The notice is still held when Print returns, and goes out only with the next pass of the event
  // loop.
  EXPECT_EQ(notices, 0);
  // The handler replaces the printer during this call, so printout must not be used after it.
  QCoreApplication::processEvents();
  EXPECT_EQ(notices, 1);
  // The handler refers to this test's local variables and must be gone before they are.
  platform::SetPrinterChangeHandler(nullptr);
}

}  // namespace
