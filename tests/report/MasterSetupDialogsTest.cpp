// The master method choice, the calculation question and the distance tolerance dialog, run as
// the user runs them and read back as the report controller reads them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "report/RptAutoCalcOkDlg.h"
#include "report/RptSelectMasterModeDlg.h"
#include "report/ZeltoDistanceSetupDlg.h"
#include "tests/core/GlobalFixture.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

// Numeric control ids the tests hand to the dialog driver, one enum per dialog: method choice,
// calculation question and distance tolerance. They must match the dialog templates, as the driver
// finds a control by its number alone.
enum : int32_t { kReferenceRadio = 2702, kMarkerRadio = 2703 };
enum : int32_t { kCondition = 2581, kDeviation = 2582, kBack = 2583, kSecondLine = 2585 };
enum : int32_t { kEdit = 2442, kSpin = 2443, kUnits = 2444, kInitialize = 2445, kExplanation = 2441 };

// gtest builds a new fixture object for each test, so every test starts with a fresh report and no
// master mode or tolerance carries over.
class MasterSetupDialogs : public GlobalFixture {
 protected:
  ReportData report;
};

// ---- master method choice ----

TEST_F(MasterSetupDialogs, MethodChoiceShowsAndStoresTheMethodOfTheMode) {
  struct Case {
    int32_t stored;
    int32_t click;  // 0: no change
    int32_t end;
    int32_t expected;
  };
  // Row two, traced: method 1 is stored, so the marker radio opens checked; clicking the reference
  // radio and OK stores 0. Row four makes the opposite change but ends with 2, so the stored 0
  // stays.
  const Case kCases[] = {
      {1, 0, 1, 1},                 // OK without a change stores the method again
      {1, kReferenceRadio, 1, 0},
      {0, kMarkerRadio, 1, 1},
      {0, kMarkerRadio, 2, 0},      // Cancel stores nothing
  };
  for (const Case& c : kCases) {
    report.SetMasterMode(1, c.stored);
    // The dialog below is opened for mode 1. Mode 0 gets a known 0 so that the later check catches
    // a dialog that writes to the wrong mode.
    report.SetMasterMode(0, 0);
    // Cleared after both setters, so a 1 found later comes from the dialog. The name is qualified
    // because the report also has MasterFile::Modified, which is a separate flag.
    report.RptDataData::Modified = 0;
    ScriptedDialogs script;
    script.Expect(kSelectMasterModeDlgTemplateId, [&](DialogDriver& d) {
      EXPECT_EQ(d.Caption(), "Select of Master file method");
      EXPECT_EQ(d.Text(kMarkerRadio), "Marker Editing method");
      EXPECT_EQ(d.IsChecked(kMarkerRadio), c.stored == 1);
      EXPECT_EQ(d.IsChecked(kReferenceRadio), c.stored == 0);
      if (c.click) d.Click(c.click);
      // The same number is the id of the button pressed and the result expected from Execute: 1
      // for OK, 2 for Cancel.
      d.Click(c.end);
    }, c.end);
    EXPECT_EQ(RptSelectMasterModeDlg(nullptr, &report, 1).Execute(), c.end);
    EXPECT_EQ(report.GetMasterMode(1), c.expected) << c.stored << " " << c.click;
    EXPECT_EQ(report.GetMasterMode(0), 0);
    // OK marks the data modified even in the first row, where the method stored is the one already
    // there.
    EXPECT_EQ(report.RptDataData::Modified, c.end == 1 ? 1 : 0);
  }
}

// ---- calculation question ----

TEST_F(MasterSetupDialogs, WithMarkerEditingNoDeviationIsShown) {
  report.SetMasterMode(0, MasterMethodMarkers);
  ScriptedDialogs script;
  script.Expect(kAutoCalcOkDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Automatic Calculation Check");
    EXPECT_FALSE(d.IsVisible(kCondition));
    EXPECT_FALSE(d.IsVisible(kDeviation));
    EXPECT_NE(d.Text(kSecondLine).find("Are you sure?"), std::string::npos);
    EXPECT_EQ(d.Text(kBack), "Back");
    d.Click(kIdDlgOk);
  }, 1);
  EXPECT_EQ(RptAutoCalcOkDlg(nullptr, &report).Execute(), 1);
}

TEST_F(MasterSetupDialogs, ConditionEditsTheDeviationCancelKeepsIt) {
  report.SetMasterMode(0, MasterMethodReferenceDistance);
  report.MasterFile::Modified = 0;
  const double before = report.M2Y2Diff.StoredValue();
  ScriptedDialogs script;
  // This script is still running when its clicks on the condition button open the tolerance
  // dialog. The two expectations after it are used up in that order: the first click meets the
  // cancelled run, the second the accepted one.
  script.Expect(kAutoCalcOkDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_TRUE(d.IsVisible(kCondition));
    EXPECT_EQ(d.Text(kDeviation), "3.00 %");
    d.Click(kCondition);
    EXPECT_EQ(d.Text(kDeviation), "3.00 %");
    // The 7 pasted before Cancel must reach neither the shown text nor the report.
    EXPECT_EQ(report.M2Y2Diff.StoredValue(), before);
    d.Click(kCondition);
    EXPECT_EQ(d.Text(kDeviation), "5.00 km");
    d.Click(kBack);
  }, 4);
  script.Expect(kDistanceSetupDlgTemplateId, [&](DialogDriver& d) {
    d.Paste(kEdit, "7");
    d.Click(kIdDlgCancel);
  }, 2);
  script.Expect(kDistanceSetupDlgTemplateId, [&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Deviation of connection point distance");
    d.ChooseFromList(kUnits, 2);  // [km]
    d.Paste(kEdit, "5");
    d.Click(kIdDlgOk);            // no focus change: OK takes the number
  }, 1);
  EXPECT_EQ(RptAutoCalcOkDlg(nullptr, &report).Execute(), 4);
  // Back keeps the change; the master is saved with it later, not marked modified now.
  EXPECT_EQ(report.M2Y2Diff.GetUnit(), 1);
  EXPECT_DOUBLE_EQ(report.M2Y2Diff.GetValue(-1), 5.0);
  EXPECT_EQ(report.MasterFile::Modified, 0);
}

// ---- distance tolerance ----

struct ToleranceRun {
  DistanceSetupData record;
  // The dialog edits the record through a pointer, so a test reads the outcome from the record
  // after Execute. The script lives for one call, which lets a test call this in a loop.
  int32_t Run(const std::function<void(DialogDriver&)>& steps, int32_t end = 1) {
    ScriptedDialogs script;
    script.Expect(kDistanceSetupDlgTemplateId, steps, end);
    return ZeltoDistanceSetupDlg(nullptr, &record).Execute();
  }
};

TEST_F(MasterSetupDialogs, ToleranceUnitSwitchKeepsTheFigure) {
  struct Case {
    int32_t line;
    int32_t unit;
    const char* name;
  };
  for (const Case& c : {Case{2, 1, "[km]"}, Case{1, 2, "[m]"}}) {
    ToleranceRun t;
    t.Run([&](DialogDriver& d) {
      EXPECT_EQ(d.Text(kEdit), "3.00");
      EXPECT_EQ(d.Items(kUnits), (std::vector<std::string>{"[%]", "[m]", "[km]"}));
      d.ChooseFromList(kUnits, c.line);
      // Choosing a unit relabels the number and does not convert it: 3.00 % becomes 3.00 km or
      // 3.00 m.
      EXPECT_EQ(d.Text(kEdit), "3.00");
      EXPECT_EQ(d.Text(kUnits), c.name);
      d.Click(kIdDlgOk);
    });
    EXPECT_EQ(t.record.Value.GetUnit(), c.unit);
    EXPECT_DOUBLE_EQ(t.record.Value.GetValue(-1), 3.0);
  }
}

TEST_F(MasterSetupDialogs, ToleranceEntriesAreClamped) {
  struct Case {
    const char* typed;
    bool leave;  // leave the edit first, or press OK straight away
    const char* shown;
    double stored;
  };
  // The accepted range runs from 0.01 to 100, so 150 becomes 100 and 0 becomes 0.01. The shown
  // text is compared only in rows that leave the edit; the other rows check just the stored
  // number.
  const Case kCases[] = {
      {"150", true, "100.00", 100.0}, {"0", true, "0.01", 0.01}, {"150", false, "100.00", 100.0},
      {"12.5", false, "12.50", 12.5}, {".", true, "3.00", 3.0},  // no number keeps the value
  };
  for (const Case& c : kCases) {
    ToleranceRun t;
    t.Run([&](DialogDriver& d) {
      d.Paste(kEdit, c.typed);
      if (c.leave) {
        d.KillFocus(kEdit);
        EXPECT_EQ(d.Text(kEdit), c.shown) << c.typed;
      }
      d.Click(kIdDlgOk);
    });
    EXPECT_DOUBLE_EQ(t.record.Value.GetValue(-1), c.stored) << c.typed;
  }
}

TEST_F(MasterSetupDialogs, ToleranceArrowsMileListAndInitialize) {
  // Must be set before the dialog opens, as it decides the unit list: with 1, [mile] takes the
  // place of [m] and [km].
  Settings().DistanceUnit = 1;
  ToleranceRun t;
  t.record.Value.Set(0.01, 0);
  t.record.EditKind = 0;
  t.Run([&](DialogDriver& d) {
    EXPECT_EQ(d.Caption(), "Error Setting of Master Distance");
    EXPECT_EQ(d.Items(kUnits), (std::vector<std::string>{"[%]", "[mile]"}));
    // The value already sits at the lower limit, so the down arrow changes nothing; the up arrow
    // then adds one step of 0.01.
    d.Spin(kSpin, false);
    EXPECT_EQ(d.Text(kEdit), "0.01");
    d.Spin(kSpin, true);
    EXPECT_EQ(d.Text(kEdit), "0.02");
    d.ChooseFromList(kUnits, 1);
    // The record follows the choice while the dialog is still open, without waiting for OK.
    EXPECT_EQ(t.record.Value.GetUnit(), 5);
    d.Click(kInitialize);
    EXPECT_EQ(d.Text(kEdit), "3.00");
    EXPECT_EQ(d.Text(kUnits), "[%]");
    d.Click(kIdDlgCancel);
  }, 2);
  // The record holds the last accepted value whatever the end.
  EXPECT_EQ(t.record.Value.GetUnit(), 0);
  EXPECT_DOUBLE_EQ(t.record.Value.GetValue(-1), 3.0);
}

// ---- through the program's host ----

TEST_F(MasterSetupDialogs, ProgramHostRunsTheRealDialogs) {
  // Starts on the marker method, so the 0 read back can only come from the click on the reference
  // radio.
  report.SetMasterMode(0, 1);
  ScriptedDialogs script;
  script.Expect(kSelectMasterModeDlgTemplateId, [](DialogDriver& d) {
    d.Click(kReferenceRadio);
    d.Click(kIdDlgOk);
  }, 1);
  script.Expect(kAutoCalcOkDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgCancel); }, 2);
  EXPECT_EQ(ProgramReportFlowHost().RunSelectMasterMode(report, 0), 1);
  EXPECT_EQ(report.GetMasterMode(0), 0);
  EXPECT_EQ(ProgramReportFlowHost().RunAutoCalcConfirmation(report), 2);
}

}  // namespace
