// The report controller on a synthetic two-core cable, asking its questions through the real
// method choice, calculation question and tolerance dialogs of the program's host.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoAppData.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/ExecutingDlg.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "report/RptAutoCalcOkDlg.h"
#include "report/RptSelectMasterModeDlg.h"
#include "report/ZeltoDistanceSetupDlg.h"
#include "tests/core/GlobalFixture.h"
#include "tests/report/CalculationFixture.h"
#include "tests/report/ReportFlowFakes.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using namespace calc_testing;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::WindowDriver;

// The fakes, with command 900 going to the running MDI client.
class ClientHost final : public flow_testing::FakeReportWindows {
 public:
  // Both calls are needed: the first keeps the fake's own handling of the selector, the second
  // passes it on to the program's host, without which the running client would not get the
  // command.
  void PostReportCommand(int32_t selector) override {
    FakeReportWindows::PostReportCommand(selector);
    ProgramReportFlowHost().PostReportCommand(selector);
  }
  platform::Window* MainWindow() override { return ProgramReportFlowHost().MainWindow(); }
};

class MasterDialogsEndToEnd : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    app_ = std::make_unique<ZeltoApp>();
    app_->InitMainWindow();
    app_->InitInstance();
    WindowDriver::Drain();
  }
  void TearDown() override {
    // The host is a local of the test body and is gone by now, so the flow has to drop its pointer
    // before the app is destroyed and the last events are drained.
    gReportFlow->SetHost(nullptr);
    app_.reset();
    WindowDriver::Drain();
    GlobalFixture::TearDown();
  }

  // As a fixture member it is in place before SetUp creates the app and outlives the reset of the
  // app in TearDown.
  platform::testing::ScopedPrinterList printers_{{}};
  std::unique_ptr<ZeltoApp> app_;
};

TEST_F(MasterDialogsEndToEnd, ChoiceAndToleranceReachTheCalculation) {
  CableOptions options;
  options.Cores = 2;
  options.TwoWay = 0;
  Cable cable(options);
  cable.UseReferenceDistanceMethod();
  ClientHost host;
  gReportFlow->SetHost(&host);
  host.define = [&](ReportData& copy) {
    ReportData source(&cable.Report());
    copy.NumberOfCore = source.NumberOfCore;
    copy.SetMeasMode(source.GetMeasMode());
    copy.SetFileType(source.GetFileType());
    copy.SetSiteDirectory(0, source.GetSiteDirectory(0));
    for (int32_t core = 0; core < source.NumberOfCore; ++core) copy.SetDataFileName(0, core, source.GetDataFileName(0, core));
    // Assigning through the base class reference copies just the master part of the report; the
    // fields set above stay as they are.
    static_cast<MasterFileData&>(copy) = static_cast<const MasterFileData&>(source);
    // The cable was set up for the Reference Distance method. Starting the copy on the marker
    // method means that the mode asserted after the start has to come from the click in the choice
    // dialog.
    copy.SetMasterMode(0, MasterMethodMarkers);
    return 1;
  };
  host.select = [](ReportData& r, int32_t mode) { return ProgramReportFlowHost().RunSelectMasterMode(r, mode); };
  host.confirm = [](ReportData& r) { return ProgramReportFlowHost().RunAutoCalcConfirmation(r); };

  ScriptedDialogs script;
  script.Expect(kSelectMasterModeDlgTemplateId, [](DialogDriver& d) {
    EXPECT_TRUE(d.IsChecked(2703));
    d.Click(2702);  // Reference Distance method
    d.Click(kIdDlgOk);
  }, 1);
  script.Expect(kAutoCalcOkDlgTemplateId, [](DialogDriver& d) {
    // The click runs the distance setup dialog scripted below and returns once that has closed, so
    // the text read next already shows the new tolerance.
    EXPECT_TRUE(d.IsVisible(2581));
    d.Click(2581);
    EXPECT_EQ(d.Text(2582), "200.00 m");
    d.Click(kIdDlgOk);
  }, 1);
  script.Expect(kDistanceSetupDlgTemplateId, [](DialogDriver& d) {
    d.ChooseFromList(2444, 1);  // [m]
    d.Paste(2442, "200");
    d.Click(kIdDlgOk);
  }, 1);
  // Pumps events for as long as the calculation's timer exists. The pass limit ends the loop even
  // if the timer is never removed, so the test can't hang here.
  script.Expect(kExecutingDlgTemplate, [](DialogDriver& d) {
    WindowDriver w(d.Target());
    for (int32_t pass = 0; pass < 1000000 && w.HasTimer(kExecutingTimer); ++pass) WindowDriver::ProcessEvents();
  }, 1);
  platform::testing::ScriptedMessageBoxes boxes;  // none

  Settings().EventEditMode = 0;
  ASSERT_EQ(gReportFlow->StartTotalTable(), 1);
  EXPECT_EQ(GlobalReportData()->GetMasterMode(0), MasterMethodReferenceDistance);
  ASSERT_TRUE(host.open[0]);
  // Plays the user leaving the fake master window: it is marked closed first, then command 1 is
  // posted. This runs from the event loop inside the Drain below, so the script is checked for
  // leftovers after that.
  platform::testing::RunSoon([&] {
    host.open[0] = false;
    gReportFlow->PostCommand(1);
  });
  WindowDriver::Drain();
  EXPECT_EQ(script.Pending(), 0u);
  const ToleranceValue& t = GlobalReportData()->M2Y2Diff;
  // The list's entry 1, [m], is stored as unit 2; list index and unit number are not the same.
  EXPECT_EQ(t.GetUnit(), 2);
  EXPECT_DOUBLE_EQ(t.GetValue(-1), 200.0);
  EXPECT_EQ(host.log.back(), "total table");
  // The markers of a master event search 200 m either side of it.
  ZeltoOtdrData trace;
  ASSERT_EQ(cable.Report().LoadTrace(0, 0, trace), 1);
  trace.RunAutoSearch();
  ASSERT_GE(trace.EventCount, 2);
  const ReportData& r = *GlobalReportData();
  ASSERT_GE(r.GetEventCount(0), 3);
  const int32_t p = r.GetMasterEventPoint(0, 1, trace);
  r.SetEventMarkers(0, 1, trace);
  // 200 m is 0.2 km, or 200000 in km x 10^6. Dividing by the distance factor turns that into trace
  // positions, the scale the markers use.
  const int64_t w = RoundToInt(200000 / ZeltoOtdrData::GetDistanceFactor(trace.GetIor()));
  // M2 can be expected at exactly p - w just when the 200 m step back from the event stops short
  // of M1.
  ASSERT_LT(w, int64_t{p} - trace.GetMarker(MarkerM1)) << "the neighbour lies beyond 200 m";
  EXPECT_EQ(int64_t{p} - trace.GetMarker(MarkerM2), w);
  // Cancelled and drained here, while the host the flow points to still exists.
  gReportFlow->PostCancel(1);
  WindowDriver::Drain();
}

}  // namespace
