// The limits set-up and the summary mode, run as the user runs them: typed limits are held in
// their ranges and shown again, the spins step from what the edit holds, names are checked
// before anything is written, and the limit set follows the table format.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/GlobalObject.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/RptRequireDlg.h"
#include "tests/core/GlobalFixture.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;

// Runs the limits dialog and its summary dialog with scripted steps against one report, then
// checks what was shown and what was stored. Limits are stored as thousandths and shown with two
// decimals for splice and one for return, so 2.5 is kept as 2500. Most tests go through Run, which
// builds the dialog, registers the steps and the end code and executes it; the report outlives
// each run, so the order of the cases counts where one of them ends with OK. The row table gives
// the control ids, with row indexes starting at 0.
const RptRequireRowIds& Row(int32_t i) { return kRptRequireRowIds[i]; }

class LimitsDialog : public GlobalFixture {
 protected:
  // The modified flag is cleared last, so that a 1 seen later comes from the dialog and not from
  // this preparation.
  void SetUp() override {
    GlobalFixture::SetUp();
    report.SetTableFormat(2);  // A(3): every column shows, limit set 1
    report.RptDataData::Modified = 0;
  }
  // Runs the limits dialog with the steps and the end code expected.
  int32_t Run(const std::function<void(DialogDriver&, RptRequireDlg&)>& steps, int32_t end) {
    RptRequireDlg dialog(nullptr, &report);
    ScriptedDialogs script;
    script.Expect(kRptRequireDlgTemplateId, [&](DialogDriver& d) { steps(d, dialog); }, end);
    return dialog.Execute();
  }

  ReportData report;
};

TEST_F(LimitsDialog, TypedLimitsAreHeldInTheirRangeAndShownAgain) {
  struct Case {
    bool splice;
    const char* typed;
    int32_t kept;
    const char* shown;
  };
  // The case without a number has to stay first: it expects the untouched 1600, and each later
  // case ends with OK and stores another value in the same row. Splice limits are held between 10
  // and 9990, return limits between 100 and 99000. Display rounds but storage does not: 35.57 is
  // kept as 35570 and shown as 35.6.
  const Case kCases[] = {
      {true, "-", 1600, "1.60"},  // no number: the value stays
      {true, "12", 9990, "9.99"},   {true, "0", 10, "0.01"},        {true, "0.29", 290, "0.29"},
      {true, "-3", 10, "0.01"},     {true, "2.0004", 2000, "2.00"},
      {false, "0.05", 100, "0.1"},  {false, "120", 99000, "99.0"}, {false, "35.57", 35570, "35.6"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.typed);
    const int32_t edit = c.splice ? Row(2).Splice : Row(2).Return;
    Run([&](DialogDriver& d, RptRequireDlg& dialog) {
      d.Paste(edit, c.typed);
      // Leaving the edit is what takes the text, holds it in range and writes it back into the
      // edit.
      d.KillFocus(edit);
      EXPECT_EQ(d.Text(edit), c.shown);
      EXPECT_EQ(c.splice ? dialog.SpliceValue[2] : dialog.ReturnValue[2], c.kept);
      EXPECT_EQ(dialog.CurrentRow, 2);
      d.Click(kIdDlgOk);
    }, 1);
    EXPECT_EQ(c.splice ? report.GetSpliceLimit(1, 2) : report.GetReturnLimit(1, 2), c.kept);
  }
}

TEST_F(LimitsDialog, SpinsStepFromTheTextInTheEditAndStopAtTheEnds) {
  struct Case {
    bool splice;
    const char* typed;  // typed and left in the edit, not confirmed
    bool up;
    const char* shown;
  };
  // A step is 0.01 for splice and 0.1 for return. It is taken from the raw text and the result is
  // held in range afterwards: 20 down gives 19.99 and then 9.99, where holding first would have
  // given 9.98.
  const Case kCases[] = {
      {true, "1.5", true, "1.51"},    {true, "1.5", false, "1.49"},  {true, "9.99", true, "9.99"},
      {true, "0.01", false, "0.01"},  {true, "20", false, "9.99"},   {false, "30", false, "29.9"},
      {false, "99", true, "99.0"},    {false, "0.1", false, "0.1"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.typed << (c.up ? " up" : " down"));
    const int32_t edit = c.splice ? Row(4).Splice : Row(4).Return;
    const int32_t spin = c.splice ? Row(4).SpliceSpin : Row(4).ReturnSpin;
    Run([&](DialogDriver& d, RptRequireDlg& dialog) {
      d.Paste(edit, c.typed);
      d.Spin(spin, c.up);
      EXPECT_EQ(d.Text(edit), c.shown);
      EXPECT_EQ(dialog.StepPending, 0);
      // Every case ends with Cancel, so the limit in the report is still 1600 after all of them.
      d.Click(kIdDlgCancel);
    }, 2);
  }
  EXPECT_EQ(report.GetSpliceLimit(1, 4), 1600) << "Cancel writes nothing";
  EXPECT_EQ(report.RptDataData::Modified, 0);
}

TEST_F(LimitsDialog, EnterInALimitEditTakesItsTextBeforeTheDialogEnds) {
  Run([&](DialogDriver& d, RptRequireDlg&) {
    // The focus stays in the edit, so Enter itself must take the text before OK writes the limits.
    d.Paste(Row(3).Splice, "2.5");
    d.PressEnter();
  }, 1);
  EXPECT_EQ(report.GetSpliceLimit(1, 3), 2500);
  EXPECT_EQ(report.RptDataData::Modified, 1);
}

TEST_F(LimitsDialog, NamesThatOverlapOrThatAColumnUsesAreRefused) {
  // Column types count the rows from 1 here, so 3 stands for the row with index 2.
  report.Event[0].ColumnType = 3;  // the master's first event names the third row
  struct Case {
    const char* what;
    int32_t row;
    const char* name;
    const char* refusal;  // null: accepted
  };
  // The accepted case comes last because it stores 3000 in row 2, while the refused ones expect
  // 1600 there. In the first case the name clashes with \"c\" in the second row; empty names may
  // repeat.
  const Case kCases[] = {
      {"two rows of one name", 4, "c", "Event type overlaps."},
      {"the name the default REF1 code uses", 1, "", "Used Event type is deleted."},
      {"the name a master event uses", 2, "", "Used Event type is deleted."},
      {"two empty names", 5, "", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    report.SetConnectName(2, "SC");
    report.RptDataData::Modified = 0;
    ScriptedMessageBoxes boxes;
    // A box is expected only for a refusal, and the count of pending boxes below proves that it
    // did appear.
    if (c.refusal) boxes.Expect(c.refusal, platform::kMbOk | platform::kMbIconError, platform::kIdOk);
    Run([&](DialogDriver& d, RptRequireDlg&) {
      d.Paste(Row(c.row).Name, c.name);
      // A valid limit is changed along with the name, to show that a refused name holds back
      // everything and not just itself.
      d.Paste(Row(2).Splice, "3");
      d.Click(kIdDlgOk);
      if (!c.refusal) return;
      // Still open, with what was typed.
      EXPECT_EQ(d.Text(Row(c.row).Name), c.name);
      // A refused OK leaves the dialog open, so it has to be closed here and the run ends with 2
      // instead of 1.
      d.Click(kIdDlgCancel);
    }, c.refusal ? 2 : 1);
    EXPECT_EQ(boxes.Pending(), 0u);
    EXPECT_EQ(report.GetSpliceLimit(1, 2), c.refusal ? 1600 : 3000);
    EXPECT_EQ(report.RptDataData::Modified, c.refusal ? 0 : 1);
  }
  EXPECT_STREQ(report.GetConnectName(5), "");
}

TEST_F(LimitsDialog, ABlankNameIsEmptiedAsItIsTyped) {
  Run([&](DialogDriver& d, RptRequireDlg&) {
    // Read straight after the paste, without leaving the edit. Only a name that is blank
    // throughout is emptied; \" a\" keeps its leading space.
    for (const char* blank : {" ", "\xe3\x80\x80"}) {  // half and full width
      d.Paste(Row(6).Name, blank);
      EXPECT_EQ(d.Text(Row(6).Name), "");
    }
    d.Paste(Row(6).Name, " a");
    EXPECT_EQ(d.Text(Row(6).Name), " a");
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_STREQ(report.GetConnectName(6), " a");
}

TEST_F(LimitsDialog, EachFormatShowsItsColumnsAndWritesItsOwnLimitSet) {
  struct Case {
    int32_t format;
    int32_t set;
    bool returnShown;
    const char* heading;
  };
  // Only format 2 uses limit set 1, the others use set 0. The return column appears for formats 1
  // and 2, each with its own heading.
  const Case kCases[] = {{0, 0, false, ""}, {1, 0, true, "Reflect"}, {2, 1, true, "Return Loss"}, {3, 0, false, ""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.format);
    // Resets the report first, because the case before stored limits that would upset the values
    // expected here.
    report.RptDataData::Init();
    report.SetTableFormat(c.format);
    report.SetReturnLimit(c.set, 5, 12300);
    // The other set gets 700, so seeing 1.60 in the edit proves that the dialog reads the set of
    // the format.
    report.SetSpliceLimit(1 - c.set, 5, 700);
    Run([&](DialogDriver& d, RptRequireDlg&) {
      EXPECT_EQ(d.Caption(), "Limits Setup");
      EXPECT_EQ(d.Text(Row(9).Label), "Standard value10");
      EXPECT_EQ(d.IsVisible(kRptRequireReturnHeading), c.returnShown);
      if (c.returnShown) {
        EXPECT_EQ(d.Text(kRptRequireReturnHeading), c.heading);
      }
      EXPECT_EQ(d.IsVisible(Row(5).Return), c.returnShown);
      EXPECT_EQ(d.IsVisible(Row(5).ReturnSpin), c.returnShown);
      EXPECT_EQ(d.IsVisible(Row(5).ReturnUnit), c.returnShown);
      // Row 1 has no return limit to edit in any format.
      EXPECT_FALSE(d.IsVisible(Row(0).Return));
      EXPECT_FALSE(d.IsVisible(Row(0).ReturnSpin));
      EXPECT_FALSE(d.IsVisible(Row(0).ReturnUnit));
      EXPECT_EQ(d.Text(Row(5).Splice), "1.60");
      if (c.returnShown) {
        EXPECT_EQ(d.Text(Row(5).Return), "12.3");
      }
      d.Paste(Row(5).Splice, "0.5");
      d.Click(kIdDlgOk);
    }, 1);
    EXPECT_EQ(report.GetSpliceLimit(c.set, 5), 500);
    EXPECT_EQ(report.GetSpliceLimit(1 - c.set, 5), 700) << "the other set stays";
    EXPECT_EQ(report.GetReturnLimit(c.set, 5), 12300) << "hidden or not, written back unchanged";
  }
}

TEST_F(LimitsDialog, EmptyFirstNamesShowTheDisplayStyleAndAreStoredOnlyByOk) {
  struct Case {
    int32_t display;
    const char* first;
    const char* second;
  };
  const Case kCases[] = {{0, "n", "c"}, {1, "N", "C"}, {2, "n-ref", "ref"}};
  for (const Case& c : kCases) {
    for (int32_t end : {2, 1}) {
      SCOPED_TRACE(::testing::Message() << c.display << " end " << end);
      // Cleared for every round, since an OK stores the names and a name that is not empty would
      // no longer follow the display style.
      report.SetConnectName(0, "");
      report.SetConnectName(1, "");
      report.SetConnectDisplay(c.display);
      Run([&](DialogDriver& d, RptRequireDlg&) {
        EXPECT_EQ(d.Text(Row(0).Name), c.first);
        EXPECT_EQ(d.Text(Row(1).Name), c.second);
        // The end code is used as the control id as well: 1 is OK and 2 is Cancel.
        d.Click(end);
      }, end);
      EXPECT_STREQ(report.GetConnectName(0), end == 1 ? c.first : "");
      EXPECT_STREQ(report.GetConnectName(1), end == 1 ? c.second : "");
    }
  }
}

TEST_F(LimitsDialog, TheSummaryModeIsWrittenByItsOwnOkEvenWhenTheLimitsAreCancelled) {
  report.SetRequirePrint(1);
  report.SetRequireCalcMode(0);
  // Remembered to show that the dialog leaves the flow's own value alone, even though the report
  // now counts 40 cores per page.
  const int32_t coresPerPage = gReportFlow->CoresPerPage;
  RptRequireDlg dialog(nullptr, &report);
  ScriptedDialogs script;
  script.Expect(kRptRequireDlgTemplateId, [&](DialogDriver& d) {
    // This limit is thrown away by the Cancel below, whereas the summary values confirmed in
    // between stay.
    d.Paste(Row(2).Splice, "4");
    d.Click(kRptRequireSummary);
    d.Click(kIdDlgCancel);
  }, 2);
  // These steps run inside the click on Summary, before the limits dialog is cancelled.
  script.Expect(kRptRequireCalcModeDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Summary");
    EXPECT_EQ(d.Text(kRptCalcModeGroup), "Calc Mode");
    EXPECT_TRUE(d.IsChecked(kRptCalcModeStandard));
    EXPECT_FALSE(d.IsChecked(kRptCalcModeAbsolute));
    EXPECT_TRUE(d.IsChecked(kRptCalcModePrintout));
    d.Click(kRptCalcModeAbsolute);
    d.Check(kRptCalcModePrintout, false);
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(dialog.Execute(), 2);
  EXPECT_EQ(report.GetRequireCalcMode(), 1);
  EXPECT_EQ(report.GetRequirePrint(), 0);
  EXPECT_EQ(report.GetCoresPerPage(), 40) << "the rows of a page follow the switch";
  EXPECT_EQ(gReportFlow->CoresPerPage, coresPerPage) << "the dialog sets nothing of its own";
  EXPECT_EQ(report.GetSpliceLimit(1, 2), 1600);

  // Cancel in the summary mode writes nothing.
  ScriptedDialogs again;
  // The summary dialog is opened directly this time, and must start from the values the first part
  // stored: absolute mode, no printout.
  again.Expect(kRptRequireCalcModeDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(kRptCalcModeAbsolute));
    EXPECT_FALSE(d.IsChecked(kRptCalcModePrintout));
    d.Click(kRptCalcModeStandard);
    d.Check(kRptCalcModePrintout, true);
    d.Click(kIdDlgCancel);
  }, 2);
  EXPECT_EQ(RptRequireCalcModeDlg(nullptr, &report).Execute(), 2);
  EXPECT_EQ(report.GetRequireCalcMode(), 1);
  EXPECT_EQ(report.GetRequirePrint(), 0);
}

}  // namespace
