// The total-table printout from the client: the print dialog, then the pages on the PDF printer,
// read back from the file as text.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/ZeltoLib.h"
#include "dialogs/ZeltoReportDlg.h"
#include "platform/Files.h"
#include "platform/Printer.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedDialogs.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tests/support/PdfTools.h"
#include "tests/ui/AppStartFixture.h"
#include "ui/ZeltoDialog.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::PrinterDialog;
using platform::testing::PrinterDialogAnswer;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedPrinterDialogs;

// Prints a total table through the client and reads the PDF back as text. SetUp fills one
// ReportData, each test adjusts it, and Print scripts the dialogs, calls PrintReport and checks
// that nothing is left behind. Pages then cuts the extracted text into pages for the searches. The
// scripted answers must be registered before PrintReport is called, because the dialogs take them
// while it runs.
enum : int32_t { kPagesRadio = 2504, kFromEdit = 2505, kToEdit = 2506 };

class PrintReportEndToEnd : public apptest::AppStart {
 protected:
  void SetUp() override {
    // An empty printer list keeps the result independent of what the machine has installed. It is
    // in place before the application starts and, in TearDown, is dropped only after the
    // application has ended.
    printers_ = std::make_unique<platform::testing::ScopedPrinterList>(std::vector<platform::PrinterEntry>{});
    Start();
    CloseViews();
    gReportFlow->SetMode(ReportModeTotalTable);
    // 100 cores, a splice, a connector, three more splices and the fibre end, limits under
    // every page: 4 pages of 32 cores.
    report.NumberOfCore = 100;
    // The loss table must be set up for 100 cores before the loop below fills cores 0 to 99.
    ASSERT_TRUE(report.ReportLossData::Reset(100));
    report.SetEventNum(5);
    for (int32_t j = 0; j < kMaxMasterEvents; ++j) report.Event[j].Init();
    report.Event[1].Connector[0] = 1;
    // The fibre end sits at index 5, just behind the five events with losses, 0 to 4.
    report.Event[5].End[0] = 1;
    report.SetMasterMode(0, 0);
    report.SetTableTotalLoss(0);
    report.SetTableFormat(0);
    report.SetRequirePrint(1);
    for (int32_t c = 0; c < 100; ++c) {
      report.SetCoreUsable(c, 1);
      report.SetCoreName(c, ("K" + std::to_string(c + 1)).c_str());
      for (int32_t e = 0; e < 5; ++e) report.SetLoss(0, c, e, 30 + e);
    }
    // Index 40 is the core named K41. Losses are in 0.001 dB, so 377 must print as 0.38, which
    // stands out from the other losses of about 0.03. With 32 cores to a page it falls on the
    // second page, K33 to K64, and with 40 to a page it is the first core there.
    report.SetLoss(0, 40, 0, 377);  // core 41 opens the second page
    report.SetTableTitle("Route 7 acceptance");
    report.SetTableItem(0, 0);
    report.SetItemValue(0, "North ring");
    report.SetTableItem(1, 1);
    report.SetItemValue(1, "Depot 4");
    report.SetTtmChkPage(1);
    report.SetTtmChkChapter(1);
    report.SetTtmChapterNum(2);
    // Page n of the report carries the number 10 + n - 1 behind its chapter: the second page reads
    // 2-11, even when it is the first one printed.
    report.SetTtmStartPage(10);
    report.SetTtmPositionAB(1);
    report.SetTtmPositionRCL(1);
  }
  void TearDown() override {
    AppStart::TearDown();
    printers_.reset();
  }

  // PrintReport with the dialog's steps; the PDF file named when the dialog ends with OK.
  int32_t Print(const std::string& pdf, const std::function<void(DialogDriver&)>& steps, int32_t end) {
    ScriptedDialogs script;
    script.Expect(kReportDlgTemplateId, steps, end);
    ScriptedPrinterDialogs printerDialogs;
    // Only OK leads on to the file name. An answer registered for a cancelled dialog would stay
    // pending and fail the check below.
    if (end == 1) {
      PrinterDialogAnswer answer;
      answer.file = pdf;
      printerDialogs.Expect(PrinterDialog::FileName, answer);
    }
    const int32_t result = Client().PrintReport(report);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(printerDialogs.Pending(), 0u);
    EXPECT_EQ(app->PrintingCount, 0);
    // SetUp closed the views, so a child still present here could only come from the printing.
    EXPECT_TRUE(Client().Children().empty()) << "the page window is gone";
    return result;
  }
  // A form feed ends each page. What follows the last one counts as a page only if it holds more
  // than blanks and line breaks: "a\fb\f\n" gives two pages, a and b. An empty page between two
  // feeds is kept, so the later indexes stay right.
  static std::vector<std::string> Pages(const std::string& text) {
    std::vector<std::string> pages;
    size_t start = 0;
    for (size_t p = text.find('\f'); p != std::string::npos; p = text.find('\f', start)) {
      pages.push_back(text.substr(start, p - start));
      start = p + 1;
    }
    if (start < text.size() && text.find_first_not_of(" \n", start) != std::string::npos) pages.push_back(text.substr(start));
    return pages;
  }
  // The reader guesses blanks from the glyphs' gaps; a page number is found without them.
  static bool HasPageNumber(const std::string& page, int32_t chapter, int32_t number) {
    std::string compact;
    for (char c : page)
      if (c != ' ') compact += c;
    // The number must fill a line of its own, so looking for 2-1 does not find 2-11. The line
    // breaks are therefore kept when the blanks are removed.
    return compact.find("\n" + std::to_string(chapter) + "-" + std::to_string(number) + "\n") != std::string::npos;
  }

  ReportData report;
  std::unique_ptr<platform::testing::ScopedPrinterList> printers_;
};

TEST_F(PrintReportEndToEnd, ARangeOfTwoPagesKeepsItsNumbersAndItsLimits) {
  ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext is missing: scripts/setup installs poppler-utils";
  // 100 cores at 32 to a page need 4 pages, so the range from 2 to 3 leaves out a page at either
  // end.
  ASSERT_EQ(report.GetTotalTablePageCount(1), 4);
  const std::string pdf = dir.File("table range.pdf");
  EXPECT_EQ(Print(pdf, [](DialogDriver& d) {
    d.Click(kPagesRadio);
    d.Paste(kFromEdit, "2");
    d.Paste(kToEdit, "3");
    d.KillFocus(kToEdit);
    d.Click(kIdDlgOk);
  }, 1), 1);
  ASSERT_TRUE(platform::FileExists(pdf.c_str()));
  EXPECT_EQ(testing_support::PdfPageCount(pdf), 2);
  const std::vector<std::string> pages = Pages(testing_support::PdfText(pdf));
  ASSERT_EQ(pages.size(), 2u);
  std::printf("-- page 1 of the range:\n%s\n", pages[0].c_str());
  const std::vector<std::string> expected = {
      "Route 7 acceptance", RptLayoutData::GetItemName(0), "North ring", RptLayoutData::GetItemName(1), "Depot 4",
      "Core", "No.", "Connection Loss(dB)", "F1", "F6", "K41", "0.38", "Average", "Limits", "Max", "Min",
      "Fusible loss(dB)", "Connector Loss(dB)"};
  for (const std::string& e : expected) EXPECT_NE(pages[0].find(e), std::string::npos) << e;
  EXPECT_TRUE(HasPageNumber(pages[0], 2, 11));
  EXPECT_TRUE(HasPageNumber(pages[1], 2, 12));
  // K65 is the first core of the third page, after 2 x 32 others, and K64 the last of the page
  // before: together they pin the page break.
  EXPECT_NE(pages[1].find("K65"), std::string::npos);
  EXPECT_EQ(pages[1].find("K64"), std::string::npos);
  // The range is the report's; its start number is not.
  EXPECT_EQ(report.GetTablePrintFrom(), 1);
  // The first printed page showed 11, but that shift must not be stored, or the next printout
  // would start from the wrong number.
  EXPECT_EQ(report.GetTtmStartPage(), 10);
}

TEST_F(PrintReportEndToEnd, AllPagesEndWithTheSummaryPage) {
  ASSERT_TRUE(testing_support::HavePdfTools());
  report.Event[2].ColumnType = 5;  // a third standard value
  report.SetConnectName(3, "APC");
  // Still 4, but divided differently: the limits move to a page of their own, which leaves room
  // for 40 cores, so 100 cores take 3 pages and the summary is the fourth.
  ASSERT_EQ(report.GetTotalTablePageCount(1), 4);  // 3 pages of 40 cores and the summary
  const std::string pdf = dir.File("table.pdf");
  EXPECT_EQ(Print(pdf, [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1), 1);
  EXPECT_EQ(testing_support::PdfPageCount(pdf), 4);
  const std::vector<std::string> pages = Pages(testing_support::PdfText(pdf));
  ASSERT_EQ(pages.size(), 4u);
  for (int32_t p = 0; p < 4; ++p) EXPECT_TRUE(HasPageNumber(pages[p], 2, 10 + p)) << p;
  EXPECT_EQ(pages[0].find("Fusible loss(dB)"), std::string::npos) << "no box under the pages";
  EXPECT_NE(pages[2].find("K100"), std::string::npos);
  const std::string& summary = pages[3];
  std::printf("-- the summary page:\n%s\n", summary.c_str());
  for (const char* e : {"Loss Type", "Average", "Limits", "Splice Loss[dB]", "APC"})
    EXPECT_NE(summary.find(e), std::string::npos) << e;
  // This also rules out K10 to K19 and K100, as the search finds the beginning of those names too.
  EXPECT_EQ(summary.find("K1"), std::string::npos);
}

TEST_F(PrintReportEndToEnd, CancelPrintsNothing) {
  const std::string pdf = dir.File("cancelled.pdf");
  // Ending with 2 means cancel, so Print expects no file dialog, and PrintReport must return 0
  // instead of 1.
  EXPECT_EQ(Print(pdf, [](DialogDriver& d) { d.Click(kIdDlgCancel); }, 2), 0);
  EXPECT_FALSE(platform::FileExists(pdf.c_str()));
}

}  // namespace
