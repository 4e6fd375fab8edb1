// The print-range dialog and the page-number dialog of the report printouts, run as the user
// runs them and read back from the report data they write.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/ZeltoPageNumDlg.h"
#include "dialogs/ZeltoReportDlg.h"
#include "platform/Printer.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedDialogs.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tests/core/GlobalFixture.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoDialog.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

// Runs the print-range and the page-number dialog on one ReportData and reads back what OK and
// Cancel leave in it. The report holds two sets of values, for the total table and for the
// waveform printout, and the mode of gReportFlow decides which set a dialog shows and writes, so
// the mode is set before the dialog runs. RunRange and RunNumbers each script one dialog; the
// steps are played inside Execute, and the end code comes back to the test. Page ranges are
// 1-based on the screen and 0-based in the report.
enum : int32_t {
  kPrinterName = 2501, kAllRadio = 2503, kPagesRadio = 2504, kFromEdit = 2505, kToEdit = 2506,
  kFromSpin = 2507, kToSpin = 2508, kFromLabel = 2509, kHidden = 2512,
};
// Controls of the page-number dialog. Each of the two number edits has its own arrows.
enum : int32_t {
  kPageCheck = 2781, kPageGroup = 2782, kStartEdit = 2784, kStartSpin = 2785, kVertical = 2787,
  kHorizontal = 2788, kChapterCheck = 2789, kChapterLabel = 2791, kChapterEdit = 2792, kChapterSpin = 2793,
};

class ReportPrintDialogs : public GlobalFixture {
 protected:
  void SetUp() override {
    // An empty printer list is put in place before the base set-up and the application, and
    // TearDown removes it after both, so neither sees the machine's own printers.
    printers_ = std::make_unique<platform::testing::ScopedPrinterList>(std::vector<platform::PrinterEntry>{});
    GlobalFixture::SetUp();
    app_ = std::make_unique<ZeltoApp>();
    // 200 cores of one column page: five pages of 40.
    report.NumberOfCore = 200;
    report.SetRequirePrint(0);
    report.SetEventNum(1);
    report.SetMasterMode(0, 0);
    report.SetTableTotalLoss(0);
    report.SetTtmStartPage(10);
    // The last waveform page is 0-based: 6 means seven pages. The table's start number 10 is a
    // marker that the range tests expect to find unchanged.
    report.SetWaveLastPage(6);
    gReportFlow->SetMode(ReportModeTotalTable);
  }
  void TearDown() override {
    // The reverse of SetUp: the application goes before the global object, the printer list last.
    app_.reset();
    GlobalFixture::TearDown();
    printers_.reset();
  }

  int32_t RunRange(const std::function<void(DialogDriver&)>& steps, int32_t end) {
    ScriptedDialogs script;
    script.Expect(kReportDlgTemplateId, steps, end);
    // The script must live until Execute has returned, so it is declared before the temporary
    // dialog.
    return ZeltoReportDlg(nullptr, &report).Execute();
  }
  int32_t RunNumbers(const std::function<void(DialogDriver&)>& steps, int32_t end) {
    ScriptedDialogs script;
    script.Expect(kPageNumDlgTemplateId, steps, end);
    return ZeltoPageNumDlg(nullptr, &report).Execute();
  }
  // Pastes a text and leaves the edit, because leaving it is what brings the value into range.
  // Pasting alone leaves the correction to whatever confirms the dialog.
  static void Enter(DialogDriver& d, int32_t id, const std::string& text) {
    d.Paste(id, text);
    d.KillFocus(id);
  }

  // Built anew for each test, since the test framework makes one fixture object per test.
  ReportData report;
  std::unique_ptr<platform::testing::ScopedPrinterList> printers_;
  std::unique_ptr<ZeltoApp> app_;
};

// ---- the print-range dialog ----

TEST_F(ReportPrintDialogs, RangeDialogOpensOnAllPagesOfThePrinter) {
  ASSERT_EQ(report.GetTotalTablePageCount(1), 5);
  // A stored range that the dialog must not take up: it still has to open on all pages, 1 to 5.
  report.SetTablePrintPages(1);
  report.SetTablePrintFrom(2);
  report.SetTablePrintTo(3);
  EXPECT_EQ(RunRange([](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Print");
    // With no printer in the list, the dialog names the PDF printer.
    EXPECT_EQ(d.Text(kPrinterName), platform::kPdfPrinterName);
    EXPECT_TRUE(d.IsChecked(kAllRadio));
    EXPECT_EQ(d.Text(kFromEdit), "1");
    EXPECT_EQ(d.Text(kToEdit), "5");
    for (int32_t id : {kFromEdit, kToEdit, kFromSpin, kToSpin, kFromLabel}) EXPECT_FALSE(d.IsEnabled(id)) << id;
    EXPECT_FALSE(d.IsVisible(kHidden));
    d.Click(kPagesRadio);
    for (int32_t id : {kFromEdit, kToEdit, kFromSpin, kToSpin, kFromLabel}) EXPECT_TRUE(d.IsEnabled(id)) << id;
    d.Click(kAllRadio);
    d.Click(kIdDlgOk);
  }, 1), 1);
  // All: the whole document of either printout.
  EXPECT_EQ(report.GetTablePrintPages(), 0);
  // All pages are stored as 0 to 4, in place of the 2 and 3 set above.
  EXPECT_EQ(report.GetTablePrintFrom(), 0);
  EXPECT_EQ(report.GetTablePrintTo(), 4);
  EXPECT_EQ(report.GetTtmStartPage(), 10);
}

TEST_F(ReportPrintDialogs, RangeEntriesAreHeldInsideTheDocument) {
  struct Case {
    const char* what;
    std::function<void(DialogDriver&)> steps;
    int32_t from, to;  // 1-based, as stored after OK
  };
  const Case kCases[] = {
      {"first page beyond the end",
       [](DialogDriver& d) {
         // Five pages: 7 is held at 5. The last page may then be neither 2 nor, by the arrow, 4,
         // since the first page is 5.
         Enter(d, kFromEdit, "7");
         EXPECT_EQ(d.Text(kFromEdit), "5");
         Enter(d, kToEdit, "2");  // the last page cannot go below the first
         EXPECT_EQ(d.Text(kToEdit), "5");
         d.Spin(kToSpin, false);
         EXPECT_EQ(d.Text(kToEdit), "5");
       },
       5, 5},
      {"line down at the first page",
       [](DialogDriver& d) {
         // The first page is already 1 and stays there, while the last goes from 5 to 4; the
         // report gets 0 and 3.
         d.Spin(kFromSpin, false);
         EXPECT_EQ(d.Text(kFromEdit), "1");
         d.Spin(kToSpin, false);
         EXPECT_EQ(d.Text(kToEdit), "4");
       },
       1, 4},
      {"an emptied last page takes the first",
       [](DialogDriver& d) {
         // First page 3, last page emptied: it becomes 3. One step up would take the first page to
         // 4, past the last, so it stays at 3.
         Enter(d, kFromEdit, "3");
         d.Focus(kToEdit);
         d.SetText(kToEdit, "", false);
         d.KillFocus(kToEdit);
         EXPECT_EQ(d.Text(kToEdit), "3");
         d.Spin(kFromSpin, true);  // above the last page: the last page
         EXPECT_EQ(d.Text(kFromEdit), "3");
       },
       3, 3},
      {"typed and confirmed with Enter",
       [](DialogDriver& d) {
         // Neither edit is left before Enter, so confirming must itself bring the 9 down to 5.
         d.Paste(kFromEdit, "2");
         d.Paste(kToEdit, "9");
       },
       2, 5},
  };
  // One report serves all cases; this works because the dialog opens on the full range and not on
  // what the case before has stored.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RunRange([&](DialogDriver& d) {
      d.Click(kPagesRadio);
      c.steps(d);
      // The case's title decides how it is confirmed: a title with "Enter" in it presses the key,
      // the others click OK.
      if (std::string(c.what).find("Enter") != std::string::npos)
        d.PressEnter();
      else
        d.Click(kIdDlgOk);
    }, 1), 1);
    EXPECT_EQ(report.GetTablePrintPages(), 1);
    EXPECT_EQ(report.GetTablePrintFrom(), c.from - 1);
    EXPECT_EQ(report.GetTablePrintTo(), c.to - 1);
    // The range never renumbers the pages.
    EXPECT_EQ(report.GetTtmStartPage(), 10);
  }
}

TEST_F(ReportPrintDialogs, CancelLeavesTheRangeAsItWas) {
  // The stored 0 and 4 differ from the 2 and 3 that the typed pages would give, so a write on
  // Cancel would show.
  report.SetTablePrintPages(0);
  report.SetTablePrintFrom(0);
  report.SetTablePrintTo(4);
  EXPECT_EQ(RunRange([](DialogDriver& d) {
    d.Click(kPagesRadio);
    Enter(d, kFromEdit, "3");
    Enter(d, kToEdit, "4");
    d.Click(kIdDlgCancel);
  }, 2), 2);
  EXPECT_EQ(report.GetTablePrintPages(), 0);
  EXPECT_EQ(report.GetTablePrintFrom(), 0);
  EXPECT_EQ(report.GetTablePrintTo(), 4);
  EXPECT_EQ(report.GetTtmStartPage(), 10);
}

TEST_F(ReportPrintDialogs, TheWaveformPrintoutGetsItsOwnRange) {
  gReportFlow->SetMode(ReportModeWavePrint);
  report.SetWaveStartPage(1);
  EXPECT_EQ(RunRange([](DialogDriver& d) {
    // The waveform's last page 6 is shown as 7; the table has only five pages, so a dialog reading
    // the wrong set would show 5.
    EXPECT_EQ(d.Text(kToEdit), "7");
    d.Click(kPagesRadio);
    Enter(d, kFromEdit, "2");
    Enter(d, kToEdit, "3");
    d.Click(kIdDlgOk);
  }, 1), 1);
  EXPECT_EQ(report.GetWavePrintPages(), 1);
  EXPECT_EQ(report.GetWavePrintFrom(), 1);
  EXPECT_EQ(report.GetWavePrintTo(), 2);
  // The pages keep their numbers in the whole document: the start number stays the user's.
  EXPECT_EQ(report.GetWaveStartPage(), 1);
  // The table's own range must not be touched in this mode.
  EXPECT_EQ(report.GetTablePrintPages(), 0);
  EXPECT_EQ(report.GetTtmStartPage(), 10);
}

// ---- the page-number dialog ----

TEST_F(ReportPrintDialogs, NumberingDialogShowsTheSetOfTheMode) {
  // The two sets differ in each value checked below, so a mix-up between them cannot pass
  // unnoticed.
  report.SetTtmChkPage(1);
  report.SetTtmChkChapter(1);
  report.SetTtmStartPage(12);
  report.SetTtmPositionAB(1);
  report.SetTtmPositionRCL(2);
  report.SetTtmChapterNum(3);
  report.SetWaveChkPage(0);
  report.SetWaveStartPage(40);
  report.SetWavePositionAB(0);
  report.SetWavePositionRCL(1);
  struct Case {
    int32_t mode;
    bool page;
    std::string start, vertical, horizontal;
  };
  // Mode 0 reads the Ttm values, mode 1 the Wave values. The positions are list indexes: 1 and 2
  // give Below and Left, 0 and 1 give Above and Center.
  const Case kCases[] = {{0, true, "12", "Below", "Left"}, {1, false, "40", "Above", "Center"}};
  for (const Case& c : kCases) {
    gReportFlow->SetMode(c.mode);
    EXPECT_EQ(RunNumbers([&](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "Page number");
      EXPECT_EQ(d.Items(kVertical), (std::vector<std::string>{"Above", "Below"}));
      EXPECT_EQ(d.Items(kHorizontal), (std::vector<std::string>{"Right", "Center", "Left"}));
      EXPECT_EQ(d.IsChecked(kPageCheck), c.page);
      EXPECT_EQ(d.Text(kStartEdit), c.start);
      EXPECT_EQ(d.Text(kVertical), c.vertical);
      EXPECT_EQ(d.Text(kHorizontal), c.horizontal);
      // The start number can be edited only while numbering is on.
      EXPECT_EQ(d.IsEnabled(kStartEdit), c.page);
      d.Click(kIdDlgCancel);
    }, 2), 2);
  }
}

TEST_F(ReportPrintDialogs, NumberingControlsFollowTheTwoBoxes) {
  report.SetTtmChkPage(1);
  report.SetTtmChkChapter(1);
  RunNumbers([](DialogDriver& d) {
    for (int32_t id : {kPageGroup, kStartEdit, kStartSpin, kVertical, kHorizontal, kChapterCheck, kChapterLabel,
                       kChapterEdit, kChapterSpin})
      EXPECT_TRUE(d.IsEnabled(id)) << id;
    d.Click(kChapterCheck);
    for (int32_t id : {kChapterLabel, kChapterEdit, kChapterSpin}) EXPECT_FALSE(d.IsEnabled(id)) << id;
    EXPECT_TRUE(d.IsEnabled(kStartEdit));
    // The chapter box is checked again first, so that switching the numbering off meets a checked
    // box; it must then be disabled but keep its check.
    d.Click(kChapterCheck);
    d.Click(kPageCheck);
    // Numbering off: the whole group and the chapter controls, whatever its box holds.
    for (int32_t id : {kPageGroup, kStartEdit, kStartSpin, kVertical, kHorizontal, kChapterCheck, kChapterLabel,
                       kChapterEdit, kChapterSpin})
      EXPECT_FALSE(d.IsEnabled(id)) << id;
    EXPECT_TRUE(d.IsChecked(kChapterCheck));
    d.Click(kIdDlgCancel);
  }, 2);
}

TEST_F(ReportPrintDialogs, NumbersStayWithinOneTo999) {
  report.SetTtmChkPage(1);
  report.SetTtmChkChapter(1);
  // One entry: the edit, its arrows, the typed text, the step (positive is up) and the text
  // expected afterwards.
  struct Case {
    int32_t edit, spin;
    const char* typed;
    int32_t step;  // 0: leave the edit, else the arrow
    const char* shown;
  };
  // Leaving the edit turns 0 into 1 and 1234 into 999. The arrows stop at both ends, and an
  // emptied edit stepped up gives 1.
  const Case kCases[] = {
      {kStartEdit, kStartSpin, "0", 0, "1"},     {kStartEdit, kStartSpin, "1234", 0, "999"},
      {kStartEdit, kStartSpin, "1", -1, "1"},    {kStartEdit, kStartSpin, "999", 1, "999"},
      {kStartEdit, kStartSpin, "", 1, "1"},      {kStartEdit, kStartSpin, "41", 1, "42"},
      {kChapterEdit, kChapterSpin, "0", 0, "1"}, {kChapterEdit, kChapterSpin, "7", -1, "6"},
  };
  for (const Case& c : kCases) {
    RunNumbers([&](DialogDriver& d) {
      d.Focus(c.edit);
      d.SetText(c.edit, c.typed, false);
      if (c.step == 0)
        d.KillFocus(c.edit);
      else
        d.Spin(c.spin, c.step > 0);
      EXPECT_EQ(d.Text(c.edit), c.shown) << c.edit << " " << c.typed << " " << c.step;
      // Cancel keeps the report as it was, so each case starts from the same values.
      d.Click(kIdDlgCancel);
    }, 2);
  }
}

TEST_F(ReportPrintDialogs, OkStoresTheNumberingAndMarksTheReport) {
  report.SetTtmChkPage(0);
  report.SetTtmChkChapter(0);
  report.SetTtmStartPage(1);
  report.SetTtmPositionAB(0);
  report.SetTtmPositionRCL(0);
  report.SetTtmChapterNum(1);
  report.SetWaveStartPage(40);
  // Cleared after the setters above, so that only the dialogs below can raise it.
  report.RptDataData::Modified = 0;
  // Unchanged: nothing to save.
  RunNumbers([](DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
  EXPECT_EQ(report.RptDataData::Modified, 0);
  // Cancel writes nothing.
  RunNumbers([](DialogDriver& d) {
    d.Click(kPageCheck);
    d.Click(kIdDlgCancel);
  }, 2);
  EXPECT_EQ(report.GetTtmChkPage(), 0);
  EXPECT_EQ(report.RptDataData::Modified, 0);
  RunNumbers([](DialogDriver& d) {
    // The page box comes first: while it is off, the chapter controls are disabled.
    d.Click(kPageCheck);
    d.Click(kChapterCheck);
    d.Select(kVertical, 1);
    d.Select(kHorizontal, 1);
    d.Paste(kChapterEdit, "4");
    // The emptied start number is never left, so Enter has to settle it; the report then holds 1.
    d.Paste(kStartEdit, "");  // confirmed at once with Enter
    d.PressEnter();
  }, 1);
  EXPECT_EQ(report.GetTtmChkPage(), 1);
  EXPECT_EQ(report.GetTtmChkChapter(), 1);
  EXPECT_EQ(report.GetTtmPositionAB(), 1);
  EXPECT_EQ(report.GetTtmPositionRCL(), 1);
  EXPECT_EQ(report.GetTtmChapterNum(), 4);
  EXPECT_EQ(report.GetTtmStartPage(), 1);
  // The waveform's start number belongs to the other set and stays at 40.
  EXPECT_EQ(report.GetWaveStartPage(), 40);
  // Only this run, which changed something and ended with OK, marks the report as modified.
  EXPECT_EQ(report.RptDataData::Modified, 1);
}

}  // namespace
