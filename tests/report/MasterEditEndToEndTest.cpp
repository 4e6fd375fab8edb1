// A whole two-way total-table report by reference distances in the started program: the master
// is set up in the real master window from the cursor on loaded traces, checked, widened,
// saved, and the calculation that follows finds the losses the synthetic fibres were built with.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "formats/DataFileRW.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/CheckMasterWindow.h"
#include "report/ExecutingDlg.h"
#include "report/MakeMasterWindow.h"
#include "report/MasterEditWindow.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "report/RptAutoCalcOkDlg.h"
#include "report/RptSelectMasterModeDlg.h"
#include "report/ZeltoDistanceSetupDlg.h"
#include "tests/core/GlobalFixture.h"
#include "tests/report/ReportFlowFakes.h"
#include "tests/support/SyntheticTrace.h"
#include "tests/support/TestFiles.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoDialog.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;

constexpr int32_t kCores = 4;
constexpr double kConnectorDb = 0.3, kSpliceDb = 0.5, kPerCoreDb = 0.02;

// Site 1: a connector at 1.000 km, a splice at 2.000 km, the end at 3.000 km. Site 2 sees the
// same cable from its end, with the splice 0.050 km off: at 1.050 km instead of 1.000 km.
SyntheticTraceSetup Fibre(int32_t core, int32_t site) {
  SyntheticTraceSetup s;
  s.PulseWidth = 200;
  s.NoiseDb = 0.01;
  s.NoiseFloorDb = 5.0;
  s.EndReturnLossDb = 14.0;
  s.Seed = static_cast<uint32_t>(core * 2 + site + 1);
  const double extra = kPerCoreDb * core;
  auto at = [&](double km) { return IndexOfKm(s, km); };
  if (site == 0) s.Events = {Connector(at(1.0), kConnectorDb + extra, 45.0), Splice(at(2.0), kSpliceDb + extra)};
  else s.Events = {Splice(at(1.05), kSpliceDb + extra), Connector(at(2.0), kConnectorDb + extra, 45.0)};
  s.EndIndex = at(3.0);
  return s;
}

// The cursor at each built event of a site, as master distances (km x 10^6).
std::vector<int32_t> CursorPositions(int32_t site) {
  const SyntheticTraceSetup s = Fibre(0, site);
  return {PositionOfIndex(s, s.Events[0].Index), PositionOfIndex(s, s.Events[1].Index), PositionOfIndex(s, s.EndIndex)};
}

using Host = flow_testing::ProgramMasterWindows;

class MasterEditEndToEnd : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    app_ = std::make_unique<ZeltoApp>();
    app_->InitMainWindow();
    app_->InitInstance();
    // Room for the whole master window: at least 100 characters wide, it is wider than the
    // screen its font is made for.
    const int32_t cw = gZeltoResource->GetCellWidth(0);
    gMdiClient->Frame()->MoveWindow(0, 0, 110 * cw, 60 * cw);
    WindowDriver::Drain();
    for (int32_t site = 0; site < 2; ++site) {
      folders_[site] = dir_.File(site == 0 ? "S1" : "S2");
      platform::MakeDirectory(folders_[site].c_str());
      for (int32_t core = 0; core < kCores; ++core) {
        ZeltoOtdrData t;
        BuildSyntheticTrace(Fibre(core, site), t);
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.VTD", core + 1);
        DataFileRW rw;
        ASSERT_EQ(rw.Save((folders_[site] + "/" + name).c_str(), t), 1);
      }
    }
  }
  void TearDown() override {
    if (MasterEditWindow* w = OpenMasterEditWindow()) w->PostClose();
    WindowDriver::Drain();
    gReportFlow->SetHost(nullptr);
    app_.reset();
    WindowDriver::Drain();
    GlobalFixture::TearDown();
  }

  // What the data-file definition leaves in its copy: the cable's files, two ways, a master of
  // two events and the END.
  void Define(ReportData& copy) {
    copy.NumberOfCore = kCores;
    copy.SetMeasMode(1);
    copy.SetFileType(10);
    copy.SetAnalysisSpliceLoss(100);
    copy.SetAnalysisReturnLoss(50000);
    copy.SetAnalysisEndOfFiber(3000);
    for (int32_t site = 0; site < 2; ++site) {
      copy.SetSiteDirectory(site, folders_[site].c_str());
      for (int32_t core = 0; core < kCores; ++core) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d", core + 1);
        copy.SetDataFileName(site, core, name);
      }
    }
    copy.SetEventNum(2);
    for (int32_t i = 0; i < 3; ++i) copy.Event[i].Init();
  }

  // Puts the cursor of the current trace at each event and takes it into the event's column.
  void TakeDistances(MakeMasterWindow& page, const std::vector<int32_t>& positions) {
    DialogDriver d(page);
    for (int32_t i = 0; i < 3; ++i) {
      ZeltoOtdrData* t = gOtdrDataList->GetTrace(-1);
      ASSERT_NE(t, nullptr);
      t->Header->Cursor = positions[i];
      gZeltoLib->BroadcastUpdate(UpdCursor);
      d.Click(kMmColumn + i);
    }
  }

  testing_support::TempDir dir_;
  std::string folders_[2];
  Host host_;
  platform::testing::ScopedPrinterList printers_{{}};
  std::unique_ptr<ZeltoApp> app_;
};

TEST_F(MasterEditEndToEnd, MasterByCursorCheckedSavedAndCalculated) {
  Host& host = host_;
  gReportFlow->SetHost(&host);
  host.define = [&](ReportData& copy) {
    Define(copy);
    return 1;
  };
  ScriptedDialogs script;
  script.Expect(kSelectMasterModeDlgTemplateId, [](DialogDriver& d) {
    d.Click(2702);  // Reference Distance
    d.Click(kIdDlgOk);
  }, 1);
  Settings().EventEditMode = 0;
  ASSERT_EQ(gReportFlow->StartTotalTable(), 1);
  MasterEditWindow* w = OpenMasterEditWindow();
  ASSERT_NE(w, nullptr);
  ReportData& r = *GlobalReportData();
  EXPECT_EQ(host.log.back(), "master 0 at step 0");

  // Site 1: its cores' traces, the connector's type, each event from the cursor.
  MakeMasterWindow& site1 = w->SitePage(1);
  DialogDriver(site1).Click(kMmLoadTrace);
  ASSERT_EQ(site1.Traces().GetCount(), kCores);
  EXPECT_EQ(gReportFlow->MasterHasTraces(), 1) << "the controller reaches the window through the host";
  DialogDriver(site1).ChooseFromList(kMmType, 1);  // reflective
  TakeDistances(site1, CursorPositions(0));
  // Site 2 by its tab.
  const int32_t cw = w->CellWidth(), ch = w->CellHeight();
  WindowDriver(site1).Click({18 * cw, ch / 2});
  MakeMasterWindow& site2 = w->SitePage(2);
  ASSERT_EQ(w->GetPage(), MasterPageSite2);
  DialogDriver(site2).Click(kMmLoadTrace);
  ASSERT_EQ(gOtdrDataList->GetTrace(0), site2.Traces().GetTrace(0));
  TakeDistances(site2, CursorPositions(1));
  const double k = ZeltoOtdrData::GetDistanceFactor(1.48);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(site1.Distance(i), RoundToInt(CursorPositions(0)[i] * k));
    EXPECT_EQ(site2.Distance(i), RoundToInt(CursorPositions(1)[i] * k));
  }
  EXPECT_NEAR(site1.Distance(1) * 1e-6, 2.0, 0.002);
  EXPECT_NEAR(site2.Distance(0) * 1e-6, 1.05, 0.002);

  // Next: the check marks the moved splice NG by the default 3 %.
  DialogDriver(site2).Click(kMmNext);
  ASSERT_EQ(w->GetPage(), MasterPageCheck);
  DialogDriver check(w->CheckPage());
  EXPECT_EQ(check.Text(kCmJudge + 0), "OK");
  EXPECT_EQ(check.Text(kCmJudge + 1), "NG");
  EXPECT_EQ(check.Text(kCmSite2 + 1), "1.950");
  EXPECT_EQ(check.Text(kCmJudge + 2), "OK");
  // Error Setup: 100 m between the sites.
  script.Expect(kDistanceSetupDlgTemplateId, [](DialogDriver& d) {
    d.ChooseFromList(2444, 1);  // [m]
    d.Paste(2442, "100");
    d.Click(kIdDlgOk);
  }, 1);
  check.Click(kCmErrorSetup);
  EXPECT_EQ(check.Text(kCmJudge + 1), "OK");

  // Save Master; saved again over the same file only once the user agrees.
  const std::string path = dir_.File("CABLE.STD");
  r.SetMasterFilePath(path.c_str());
  w->ShowPage(MasterPageSite1);
  auto save = [&](const char* label) {
    script.Expect(kSaveDlgTemplateId, [label](DialogDriver& d) {
      d.Paste(kSaveDlgLabel, label);
      d.Click(kIdDlgOk);
    }, 1);
    DialogDriver(site1).Click(kMmSaveMaster);
  };
  save("cable A");
  ASSERT_TRUE(platform::FileExists(path.c_str()));
  const std::string first = testing_support::ReadFileBytes(path);
  {
    ScriptedMessageBoxes boxes;
    boxes.Expect(gZeltoLib->GetText(455), platform::kMbYesNo | platform::kMbIconQuestion, platform::kIdNo);
    save("cable B");
    EXPECT_EQ(testing_support::ReadFileBytes(path), first) << "declined: the file stays";
    boxes.Expect(gZeltoLib->GetText(455), platform::kIdYes);
    save("cable B");
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  EXPECT_NE(testing_support::ReadFileBytes(path), first);

  // Next on the check page closes the window; command 900 runs the calculation.
  DialogDriver(site1).Click(kMmNext);
  ASSERT_EQ(w->GetPage(), MasterPageCheck);
  script.Expect(kAutoCalcOkDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
  script.Expect(kExecutingDlgTemplate, [](DialogDriver& d) {
    WindowDriver e(d.Target());
    for (int32_t pass = 0; pass < 1000000 && e.HasTimer(kExecutingTimer); ++pass) WindowDriver::ProcessEvents();
  }, 1);
  {
    ScriptedMessageBoxes none;
    DialogDriver(w->CheckPage()).Click(kCmNext);
    WindowDriver::Drain();
  }
  EXPECT_EQ(OpenMasterEditWindow(), nullptr);
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(host.log.back(), "total table");
  EXPECT_EQ(gOtdrDataList->GetCount(), 0) << "the window gave its traces back";
  for (int32_t core = 0; core < kCores; ++core) {
    SCOPED_TRACE(core);
    const double extra = kPerCoreDb * core;
    EXPECT_NEAR(r.GetLoss(0, core, 0) * 0.001, kConnectorDb + extra, 0.02);
    EXPECT_NEAR(r.GetLoss(1, core, 0) * 0.001, kSpliceDb + extra, 0.03);
    EXPECT_NEAR(r.GetLoss(1, core, 1) * 0.001, kConnectorDb + extra, 0.03);
    EXPECT_GT(r.GetReflect(0, core, 0), 0) << "the connector reflects";
    // Site 2 meets the splice first and the connector second.
    EXPECT_GT(r.GetReflect(1, core, 1), 0) << "the connector reflects from site 2";
    EXPECT_EQ(r.GetReflect(1, core, 0), kNoValue) << "the splice from site 2";
    // The splice 1 km behind the connector is measured from M1 on the connector, whose
    // reflection takes part of the loss; it is measured all the same.
    EXPECT_GT(r.GetLoss(0, core, 1), 0);
    EXPECT_NE(r.GetLoss(0, core, 1), kNoValue);
  }

  // The saved master, read into a fresh report, is the master the window stored.
  ReportData back;
  back.SetMeasMode(1);
  back.SetEventNum(2);
  ASSERT_EQ(back.ReadMasterFile(path.c_str()), 1);
  for (int32_t i = 0; i < 3; ++i) {
    for (int32_t d = 0; d < 2; ++d) EXPECT_EQ(back.GetEventDistance(d, i), r.GetEventDistance(d, i)) << i << " " << d;
    EXPECT_EQ(back.Event[i].Used[0], r.Event[i].Used[0]);
    EXPECT_EQ(back.Event[i].Connector[0], r.Event[i].Connector[0]);
    EXPECT_EQ(back.Event[i].End[0], r.Event[i].End[0]);
  }
  EXPECT_EQ(back.Event[0].Connector[0], 1);
  EXPECT_EQ(back.Event[2].End[0], 1);
  EXPECT_EQ(back.GetUpDownDiff().GetUnit(), 2);
  EXPECT_DOUBLE_EQ(back.GetUpDownDiff().GetValue(-1), 100.0);
  EXPECT_STREQ(back.GetMasterLabel(), "cable B");
  gReportFlow->PostCancel(1);
  WindowDriver::Drain();
}

}  // namespace
