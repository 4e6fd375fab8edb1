// A whole total-table report on a synthetic four-core two-way cable, with command 900 coming
// through the real message loop: the data-file definition, the method choice, the master
// window and the editor are faked, the first trace, the calculating dialog on its timer and
// the parallel calculation are real.
#include <dirent.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "platform/Window.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/ExecutingDlg.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tests/core/GlobalFixture.h"
#include "tests/report/CalculationFixture.h"
#include "tests/report/ReportFlowFakes.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using namespace calc_testing;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;
using Log = std::vector<std::string>;

constexpr int32_t kReportStep = 900;

// Command 900 as the MDI client posts and delivers it.
class StandInClient final : public platform::Window {
 public:
  void PostReportCommand(int32_t selector) {
    selector_ = selector;
    PostCommand(kReportStep);
  }
  bool EvCommand(int32_t id) override {
    if (id != kReportStep) return false;
    ++delivered;
    if (selector_ == 0)
      gReportFlow->NextStep();
    else
      gReportFlow->CancelReport();
    return true;
  }
  int32_t delivered = 0;

 private:
  int32_t selector_ = 0;
};

// The fakes, with command 900 going to the client.
class LoopHost final : public flow_testing::FakeReportWindows {
 public:
  explicit LoopHost(StandInClient& client) : client_(client) {}
  void PostReportCommand(int32_t selector) override {
    FakeReportWindows::PostReportCommand(selector);
    client_.PostReportCommand(selector);
  }

 private:
  StandInClient& client_;
};

int32_t ThreadCount() {
  int32_t n = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* e = readdir(dir)) n += e->d_name[0] != '.';
    closedir(dir);
  }
  return n;
}

class ReportFlowEndToEnd : public GlobalFixture {};

TEST_F(ReportFlowEndToEnd, FourCoresBothWaysThroughTheMessageLoop) {
  CableOptions options;
  options.Cores = 4;
  Cable cable(options);
  cable.UseReferenceDistanceMethod();

  StandInClient client;
  client.Create();
  LoopHost host(client);
  gReportFlow->SetHost(&host);
  // The definition fills the copy with the cable; the choice takes reference distances.
  host.define = [&](ReportData& copy) {
    ReportData source(&cable.Report());
    copy.NumberOfCore = source.NumberOfCore;
    copy.SetMeasMode(source.GetMeasMode());
    copy.SetFileType(source.GetFileType());
    copy.SetAnalysisSpliceLoss(source.GetAnalysisSpliceLoss());
    copy.SetAnalysisReturnLoss(source.GetAnalysisReturnLoss());
    copy.SetAnalysisEndOfFiber(source.GetAnalysisEndOfFiber());
    for (int32_t site = 0; site < 2; ++site) {
      copy.SetSiteDirectory(site, source.GetSiteDirectory(site));
      for (int32_t core = 0; core < source.NumberOfCore; ++core)
        copy.SetDataFileName(site, core, source.GetDataFileName(site, core));
    }
    static_cast<MasterFileData&>(copy) = static_cast<const MasterFileData&>(source);
    return 1;
  };
  host.select = [](ReportData& r, int32_t mode) {
    r.SetMasterMode(mode, 0);
    return 1;
  };
  // The master window closes itself soon after it opened, going on to the calculation.
  auto masterGoesOn = [&] {
    platform::testing::RunSoon([&] {
      host.open[0] = false;
      gReportFlow->PostCommand(1);
    });
  };
  ReportData* beforeCalculation = nullptr;
  std::unique_ptr<ReportData> serial;
  host.confirm = [&](ReportData& r) {
    serial = std::make_unique<ReportData>(&r);  // the report as the calculation starts from it
    beforeCalculation = &r;
    return 1;
  };

  // First run: to the end.
  Settings().EventEditMode = 0;
  ASSERT_EQ(gReportFlow->StartTotalTable(), 1);
  ASSERT_TRUE(host.open[0]);
  ZeltoOtdrData first;
  ASSERT_EQ(cable.Report().LoadTrace(0, 0, first), 1);
  EXPECT_EQ(GlobalReportData()->GetWavelength(), first.Header->Wavelength);
  EXPECT_EQ(GlobalReportData()->Ior, 1480000);
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(kExecutingDlgTemplate, [](DialogDriver& d) {
      WindowDriver w(d.Target());
      for (int32_t pass = 0; pass < 1000000 && w.HasTimer(kExecutingTimer); ++pass) WindowDriver::ProcessEvents();
    }, 1);
    ScriptedMessageBoxes boxes;  // none
    masterGoesOn();
    WindowDriver::Drain();
  }
  EXPECT_EQ(client.delivered, 1);
  EXPECT_EQ(host.log, (Log{"menu", "define", "select 0", "master 0 at step 0", "post 0", "confirm", "close views",
                           "total table"}));
  ASSERT_TRUE(serial);
  EXPECT_EQ(beforeCalculation, GlobalReportData());
  serial->CalculateAll();
  EXPECT_EQ(Difference(OutcomeOf(*GlobalReportData()), OutcomeOf(*serial)), "");
  EXPECT_EQ(Settings().ReportRunning, 1);
  // The editor ends the report.
  gReportFlow->PostCancel(1);
  WindowDriver::Drain();
  EXPECT_EQ(client.delivered, 2);
  EXPECT_EQ(Settings().ReportRunning, 0);
  EXPECT_EQ(Settings().EventEditMode, 0);

  // Second run: Cancel after the first tick ends the report and leaves no worker.
  const int32_t threadsBefore = ThreadCount();
  host.log.clear();
  ASSERT_EQ(gReportFlow->StartTotalTable(), 1);
  {
    ScriptedDialogs dialogs;
    dialogs.Expect(kExecutingDlgTemplate, [](DialogDriver& d) {
      for (int32_t pass = 0; pass < 1000000 && d.Text(kIdExecutingText1).empty(); ++pass)
        WindowDriver::ProcessEvents();
      d.Click(kIdDlgCancel);
    }, 2);
    masterGoesOn();
    WindowDriver::Drain();
  }
  EXPECT_EQ(host.log, (Log{"menu", "define", "master 0 at step 1", "post 0", "confirm", "layout", "menu"}));
  EXPECT_EQ(Settings().ReportRunning, 0);
  EXPECT_EQ(ThreadCount(), threadsBefore);
  gReportFlow->SetHost(nullptr);
}

}  // namespace
