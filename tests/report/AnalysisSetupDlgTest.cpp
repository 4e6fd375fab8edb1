// The report's analysis set-up: each number kept in its range however it is entered, the FIL
// choice locked when the report does not allow it, and the record's round trip to the report.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "report/ReportData.h"
#include "report/ZeltoAnalysisSetupDlg.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

enum : int32_t { kSplice = 2081, kReturn = 2082, kEnd = 2083, kReturnSpin = 2085, kWavelength = 2101, kLevel = 2102,
                 kIor = 2121, kIorSpin = 2128, kFilGroup = 2122, kFilOn = 2124, kFilOff = 2125, kLsa = 2126, kTpa = 2127 };

class AnalysisSetupDlgTest : public GlobalFixture {
 protected:
  // The script has to be registered before Execute, because the steps run while the dialog is
  // open. The dialog works on the fixture's data through a pointer, so steps can look at the
  // record in mid-dialog and tests can read it afterwards. The result is what Execute returned.
  int32_t Run(const std::function<void(DialogDriver&)>& steps, int32_t end = 1) {
    ScriptedDialogs script;
    script.Expect(kAnalysisSetupDlgTemplateId, steps, end);
    return ZeltoAnalysisSetupDlg(nullptr, &data, kAnalysisSetupDlgTemplateId).Execute();
  }
  AnalysisSetupData data;
};

TEST_F(AnalysisSetupDlgTest, NewRecordHoldsTheSearchDefaults) {
  EXPECT_EQ(data.SpliceLoss, 0.01);
  EXPECT_EQ(data.ReturnLoss, 50.0);
  EXPECT_EQ(data.FiberEnd, 10.0);
}

TEST_F(AnalysisSetupDlgTest, EachFieldIsClampedWhenTheEditIsLeft) {
  struct Case {
    int32_t id;
    const char* typed;
    const char* shown;
    double AnalysisSetupData::*field;
    double stored;
  };
  // Each row goes beyond one bound: 12 for the splice loss is shown and stored as 9.99, and 0
  // becomes 0.01. The level is negative, so -70 rises to -64.99 and -5 falls to -10.00. The shown
  // text also pins the format, "60" without decimals but "-10.00" with two.
  const Case kCases[] = {
      {kSplice, "0", "0.01", &AnalysisSetupData::SpliceLoss, 0.01},
      {kSplice, "12", "9.99", &AnalysisSetupData::SpliceLoss, 9.99},
      {kReturn, "65", "60", &AnalysisSetupData::ReturnLoss, 60.0},
      {kEnd, "2", "3", &AnalysisSetupData::FiberEnd, 3.0},
      {kLevel, "-70", "-64.99", &AnalysisSetupData::BackScatterLevel, -64.99},
      {kLevel, "-5", "-10.00", &AnalysisSetupData::BackScatterLevel, -10.0},
      {kIor, "2.5", "1.99999", &AnalysisSetupData::Ior, 1.99999},
  };
  for (const Case& c : kCases) {
    // A fresh record for each row, so that a value clamped in an earlier row cannot make a later
    // one pass.
    data = AnalysisSetupData();
    EXPECT_EQ(Run([&](DialogDriver& d) {
      d.Paste(c.id, c.typed);
      // The text is compared after the focus leaves and before OK, which proves that leaving the
      // edit does the clamping and not the OK button.
      d.KillFocus(c.id);
      EXPECT_EQ(d.Text(c.id), c.shown) << c.typed;
      d.Click(kIdDlgOk);
    }), 1);
    EXPECT_DOUBLE_EQ(data.*c.field, c.stored) << c.typed;
  }
}

TEST_F(AnalysisSetupDlgTest, OkClampsAnEntryThatNeverLeftItsEdit) {
  // Stored unclamped while typed, an IOR of 0 would reach a division; OK settles it first.
  EXPECT_EQ(Run([&](DialogDriver& d) {
    // No KillFocus here: the typed 0 is in the record at once, and Enter alone has to bring it up
    // to 1.0 before the dialog ends.
    d.Paste(kIor, "0");
    EXPECT_EQ(data.Ior, 0.0);
    d.PressEnter();
  }), 1);
  EXPECT_DOUBLE_EQ(data.Ior, 1.0);
}

TEST_F(AnalysisSetupDlgTest, ArrowsStopAtTheBounds) {
  // Both values start on a bound, the return loss on its lowest and the IOR on its highest. A step
  // outwards must change nothing, while one step back inwards takes 0.00001 off the IOR.
  data.ReturnLoss = 20.0;
  data.Ior = 1.99999;
  Run([&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kIor), "1.99999");
    d.Spin(kReturnSpin, false);
    EXPECT_EQ(d.Text(kReturn), "20");
    d.Spin(kIorSpin, true);
    EXPECT_EQ(d.Text(kIor), "1.99999");
    d.Spin(kIorSpin, false);
    EXPECT_EQ(d.Text(kIor), "1.99998");
    d.Click(kIdDlgOk);
  });
  EXPECT_DOUBLE_EQ(data.Ior, 1.99998);
}

TEST_F(AnalysisSetupDlgTest, FilRadiosLockedWhenNotAllowed) {
  // A locked choice still has to show its stored value: Fil is 1, so the "on" radio is checked
  // although it is disabled.
  data.Fil = 1;
  data.FilAllowed = 0;
  data.LsaTpa = 1;
  Run([&](DialogDriver& d) {
    EXPECT_FALSE(d.IsEnabled(kFilGroup));
    EXPECT_FALSE(d.IsEnabled(kFilOn));
    EXPECT_FALSE(d.IsEnabled(kFilOff));
    EXPECT_TRUE(d.IsChecked(kFilOn));
    EXPECT_TRUE(d.IsChecked(kTpa));
    d.Click(kFilOff);  // disabled: no effect
    d.Click(kLsa);
    d.Click(kIdDlgOk);
  });
  // Fil survives OK unchanged, while LsaTpa went from 1 to 0, so the lock covers the FIL radios
  // and not the method radios.
  EXPECT_EQ(data.Fil, 1);
  EXPECT_EQ(data.LsaTpa, 0);
}

TEST_F(AnalysisSetupDlgTest, RoundTripThroughTheReport) {
  ReportData report;
  // The report keeps scaled integers: 15500 is shown as 1.55, 1467700 is an IOR of 1.4677, and
  // losses are in thousandths. The backscatter level is stored without its sign, so 48000 becomes
  // -48.0 in the dialog's record.
  report.Wavelength = 15500;
  report.Ior = 1467700;
  report.BackscatterLevel = 48000;  // as the master set-up takes it from a trace
  report.ApproximationAllowed = 1;
  report.ApproximationApplied = 0;
  FillAnalysisSetup(report, data);
  EXPECT_DOUBLE_EQ(data.BackScatterLevel, -48.0);
  EXPECT_DOUBLE_EQ(data.SpliceLoss, report.AnalysisSpliceLoss / 1000.0);
  EXPECT_DOUBLE_EQ(data.Ior, 1.4677);
  Run([&](DialogDriver& d) {
    EXPECT_EQ(d.Text(kWavelength), "1.55");
    EXPECT_EQ(d.Text(kIor), "1.46770");
    EXPECT_EQ(d.Text(kLevel), "-48.00");
    d.Paste(kSplice, "0.25");
    d.Paste(kReturn, "45");
    d.Paste(kLevel, "-52.5");
    d.Paste(kIor, "1.46");
    d.Click(kFilOn);
    d.Click(kTpa);
    d.Click(kIdDlgOk);
  });
  // Cleared just before storing, so that the check for 1 below can only be met by
  // StoreAnalysisSetup.
  report.RptDataData::Modified = 0;
  StoreAnalysisSetup(data, report);
  // The way back multiplies: 0.25 gives 250, 45 gives 45000, 1.46 gives 1460000, and -52.5 loses
  // its sign to become 52500.
  EXPECT_EQ(report.AnalysisSpliceLoss, 250);
  EXPECT_EQ(report.AnalysisReturnLoss, 45000);
  EXPECT_EQ(report.BackscatterLevel, 52500);
  EXPECT_EQ(report.Ior, 1460000);
  EXPECT_EQ(report.ApproximationApplied, 1);
  EXPECT_EQ(report.ApproximationMethod, 1);
  EXPECT_EQ(report.RptDataData::Modified, 1);
  // The new settings reach a loaded trace.
  ZeltoOtdrData trace;
  BuildSyntheticTrace(SyntheticTraceSetup(), trace);
  // The checks below read through trace.Header, so the test stops here if the trace has no block.
  ASSERT_TRUE(trace.HasBlock());
  report.ApplyAnalysisSettings(trace);
  EXPECT_EQ(trace.Header->SpliceLossThreshold, 250);
  EXPECT_EQ(trace.Header->ReturnLossThreshold, 45000);
  EXPECT_DOUBLE_EQ(trace.GetIor(), 1.46);
  EXPECT_EQ(trace.GetBackscatterLevel(), 52500);
  // Stored back out of range (a Cancel-free caller bug or a hand-made record): clamped again.
  data.Ior = 0.0;
  // No dialog runs this time, so the clamping is the store's own: 0.0 becomes 1.0 and is stored as
  // 1000000, 50.0 becomes 9.99 and is stored as 9990.
  data.SpliceLoss = 50.0;
  StoreAnalysisSetup(data, report);
  EXPECT_EQ(report.Ior, 1000000);
  EXPECT_EQ(report.AnalysisSpliceLoss, 9990);
}

}  // namespace
