// A whole two-way total-table report by the Marker Editing method in the started program: the
// master traces composed from synthetic cores, one event corrected with the markers, undone,
// saved and loaded back, and the calculation that follows finds the losses the fibres were
// built with at the master's distances.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "formats/DataFileRW.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/ExecutingDlg.h"
#include "report/MakeMasterMkWindow.h"
#include "report/MasterMkEditWindow.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "report/RptAutoCalcOkDlg.h"
#include "report/RptSelectMasterModeDlg.h"
#include "tests/report/MasterEditWindowTest.h"
#include "tests/report/ReportFlowFakes.h"
#include "tests/support/SyntheticTrace.h"
#include "tests/support/TestFiles.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoDialog.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;

// Core numbers count from 0, while the file names count from 1: kExtraCore 5 is F006 and
// kOtherCore 7 is F008.
constexpr int32_t kCores = 8;
constexpr int32_t kExtraCore = 5;   // one more splice, at 2.5 km from site 1
constexpr int32_t kOtherCore = 7;   // another resolution over the same range
constexpr double kConnectorDb = 0.3, kSpliceDb = 0.5, kExtraDb = 0.4;

// Site 1: a connector at 1 km, a splice at 2 km, the end at 3 km; site 2 sees it from the end.
SyntheticTraceSetup Fibre(int32_t core, int32_t site) {
  SyntheticTraceSetup s;
  s.PulseWidth = 200;
  s.NoiseDb = 0.01;
  s.NoiseFloorDb = 5.0;
  s.EndReturnLossDb = 14.0;
  s.FileType = 10;
  // A seed of its own for each trace, 1 to 16, keeps the noise different between traces and the
  // same in every run.
  s.Seed = static_cast<uint32_t>(core * 2 + site + 1);
  if (core == kOtherCore) {
    s.Resolution = 20000;
    s.SampleCount = 10000;
  }
  // The conversion uses the resolution in s at the time of the call, so the settings of kOtherCore
  // have to be made before any event is placed.
  auto at = [&](double km) { return IndexOfKm(s, km); };
  if (site == 0) {
    s.Events = {Connector(at(1.0), kConnectorDb, 45.0), Splice(at(2.0), kSpliceDb)};
    if (core == kExtraCore) s.Events.push_back(Splice(at(2.5), kExtraDb));
  } else {
    // Seen from the far end, a place x lies at 3 - x: the splice at 2 km comes at 1 km, the
    // connector at 1 km comes at 2 km, and the extra splice at 2.5 km comes at 0.5 km. It is
    // inserted in front to keep the events in order of distance.
    s.Events = {Splice(at(1.0), kSpliceDb), Connector(at(2.0), kConnectorDb, 45.0)};
    if (core == kExtraCore) s.Events.insert(s.Events.begin(), Splice(at(0.5), kExtraDb));
  }
  s.EndIndex = at(3.0);
  return s;
}

using Host = flow_testing::ProgramMasterWindows;

// Queues the answer to one progress dialog: events are processed for as long as its timer exists.
// The bound on the passes lets a run that never finishes fail the test instead of hanging it.
void ExpectCompose(ScriptedDialogs& script) {
  script.Expect(kExecutingDlgTemplate, [](DialogDriver& d) {
    for (int32_t pass = 0; pass < 1000000 && WindowDriver(d.Target()).HasTimer(kExecutingTimer); ++pass)
      WindowDriver::ProcessEvents();
  }, 1);
}

class MasterMkEndToEnd : public MasterWindowFixture {
 protected:
  void SetUp() override {
    MasterWindowFixture::SetUp();
    for (int32_t site = 0; site < 2; ++site) {
      folders_[site] = dir_.File(site == 0 ? "S1" : "S2");
      platform::MakeDirectory(folders_[site].c_str());
      for (int32_t core = 0; core < kCores; ++core) {
        ZeltoOtdrData t;
        BuildSyntheticTrace(Fibre(core, site), t);
        // Three cores with a REF point: too few for the master to use one.
        if (core < 3) t.Header->FixedPoints[FixedPointRef] = PositionOfIndex(Fibre(core, site), 100);
        char name[16];
        std::snprintf(name, sizeof name, "F%03d.VTD", core + 1);
        ASSERT_EQ(DataFileRW().Save((folders_[site] + "/" + name).c_str(), t), 1);
      }
    }
    // Replaces the host set by the base SetUp, so it has to come after that call. The base
    // TearDown clears it again before flowHost_ is destroyed.
    gReportFlow->SetHost(&flowHost_);
  }
  // A test that stops half way leaves its window open. It is closed and its messages are run here,
  // while the program that the base TearDown destroys still exists.
  void TearDown() override {
    if (MasterMkEditWindow* w = OpenMasterMkEditWindow()) w->PostClose();
    WindowDriver::Drain();
    MasterWindowFixture::TearDown();
  }

  // Fills the report definition that the flow hands to the host. Mode 1 is two-way, and the names
  // have no extension although SetUp saved them as .VTD.
  void Define(ReportData& copy) {
    copy.NumberOfCore = kCores;
    copy.SetMeasMode(1);
    copy.SetFileType(10);
    copy.SetAnalysisSpliceLoss(100);
    copy.SetAnalysisReturnLoss(50000);
    copy.SetAnalysisEndOfFiber(3000);
    copy.RangeWarningShown = 0;
    for (int32_t site = 0; site < 2; ++site) {
      copy.SetSiteDirectory(site, folders_[site].c_str());
      for (int32_t core = 0; core < kCores; ++core) {
        char name[16];
        std::snprintf(name, sizeof name, "F%03d", core + 1);
        copy.SetDataFileName(site, core, name);
      }
    }
  }

  testing_support::TempDir dir_;
  std::string folders_[2];
  Host flowHost_;
};

// Takes just the entries in use, so comparing two lists compares their number as well.
std::vector<int32_t> PositionsOf(const ZeltoOtdrData& t) {
  std::vector<int32_t> p;
  for (int32_t i = 0; i < t.UsedEventCount(); ++i) p.push_back(t.Events[i].Position);
  return p;
}

TEST_F(MasterMkEndToEnd, MasterByMarkersComposedCorrectedSavedAndCalculated) {
  Host& host = flowHost_;
  host.define = [&](ReportData& copy) {
    Define(copy);
    return 1;
  };
  ScriptedDialogs script;
  // The dialogs open inside StartTotalTable, so their answers are queued beforehand and in the
  // order of appearance: the method, then one progress dialog for each site.
  script.Expect(kSelectMasterModeDlgTemplateId, [](DialogDriver& d) {
    d.Click(2703);  // Marker Editing
    d.Click(kIdDlgOk);
  }, 1);
  ExpectCompose(script);  // site 1
  ExpectCompose(script);  // site 2
  Settings().EventEditMode = 0;
  {
    ScriptedMessageBoxes boxes;
    // The core of another resolution, asked about once for both sites.
    boxes.Expect(std::string(Lib().GetText(517)) + "\n" + Lib().GetText(518), platform::kMbYesNo | platform::kMbIconError,
                 platform::kIdYes);
    ASSERT_EQ(gReportFlow->StartTotalTable(), 1);
    WindowDriver::Drain();
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  MasterMkEditWindow* w = OpenMasterMkEditWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(host.log.back(), "master 1 at step 0");
  ReportData& r = *GlobalReportData();
  // Yes to the question leaves the core of the other resolution out, and the report goes on with
  // the remaining seven.
  EXPECT_EQ(r.GetCoreUsable(kOtherCore), 0);
  EXPECT_EQ(r.GetCoreUsable(0), 1);
  EXPECT_EQ(r.RefSet[0], 0) << "three cores of eight have a REF";

  // The masters hold the merged events: the extra splice of one core is among them. The search
  // finds each event within three samples of where it was built (a reflection a little early).
  const double k = ZeltoOtdrData::GetDistanceFactor(1.48);
  // The tolerance is counted in samples of an ordinary core: three samples either way, turned into
  // km.
  const SyntheticTraceSetup s = Fibre(0, 0);
  const double sampleKm = KmPerSample(s);
  const double known[2][4] = {{1.0, 2.0, 2.5, 3.0}, {0.5, 1.0, 2.0, 3.0}};
  for (int32_t d = 0; d < 2; ++d) {
    SCOPED_TRACE(d);
    const ZeltoOtdrData* master = r.GetRefTrace(d);
    // Entry 0 comes before the four known places, so report event i belongs to trace entry i + 1.
    // The steps below rely on this: event 1 and entry 2 are both the splice at 2 km.
    ASSERT_EQ(master->UsedEventCount(), 5);
    for (int32_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(master->Events[i + 1].Position * k * 1e-6, known[d][i], 3 * sampleKm) << i;
    }
  }
  ASSERT_EQ(r.GetEventCount(0), 4) << "four master events: three and the end";
  for (int32_t i = 0; i < 4; ++i) EXPECT_NEAR(r.GetEventDistance(0, i) * 1e-6, known[0][i], 3 * sampleKm) << i;

  // The splice corrected on the current trace: markers five samples on, then Approve.
  MakeMasterMkWindow& site1 = w->SitePage(1);
  ZeltoOtdrData* master = r.GetRefTrace(0);
  ZeltoOtdrData* t = gOtdrDataList->GetTrace(-1);
  ASSERT_EQ(t, site1.Traces().GetTrace(0));
  ASSERT_EQ(Lib().SelectEvent(2, -1), 1);
  // Five samples in the unit of the positions. All four markers move by the same amount, which
  // keeps their order and spacing.
  const int32_t step = 5 * t->IndexToDistance(1);
  for (int32_t kind : {MarkerM1, MarkerM2, MarkerY2, MarkerM3}) t->SetMarker(kind, t->GetMarker(kind) + step);
  t->SetCursor(t->GetMarker(MarkerM2));
  const int32_t before = master->Events[2].Position;
  const int32_t distanceBefore = r.GetEventDistance(0, 1);
  // The markers were moved on the trace itself and not through the window, so the broadcast has to
  // tell the window before Approve is looked at.
  Lib().BroadcastUpdate(UpdCursor);
  ASSERT_TRUE(DialogDriver(site1).IsEnabled(kMkApprove));
  DialogDriver(site1).Click(kMkApprove);
  WindowDriver::Drain();
  // Approve moves the master's entry by the markers' step, and the report distance is worked out
  // anew from that position. Undo has to bring back both.
  EXPECT_EQ(master->Events[2].Position, before + step);
  EXPECT_EQ(r.GetEventDistance(0, 1), RoundToInt(k * (before + step)));
  EXPECT_NE(r.GetEventDistance(0, 1), distanceBefore);
  EXPECT_EQ(site1.Traces().GetTrace(1)->Events[2].Markers[MarkerM2], master->Events[2].Markers[MarkerM2])
      << "every core shown takes the approved markers";
  DialogDriver(site1).Click(kMkUndo);
  WindowDriver::Drain();
  EXPECT_EQ(master->Events[2].Position, before);
  EXPECT_EQ(r.GetEventDistance(0, 1), distanceBefore);

  // Save Master, a change, Load Master: the saved entries and distances come back.
  const std::string path = dir_.File("MASTER.VTD");
  r.SetMasterFilePath(path.c_str());
  script.Expect(kSaveDlgTemplateId, [](DialogDriver& d) {
    d.Paste(kSaveDlgName, "MASTER.VTD");
    d.Click(kIdDlgOk);
  }, 1);
  {
    ScriptedMessageBoxes none;
    DialogDriver(site1).Click(kMkSaveMaster);
  }
  ASSERT_TRUE(platform::FileExists(path.c_str()));
  // Recorded before anything is changed; the master trace is compared with these entries after
  // loading.
  const std::vector<int32_t> saved = PositionsOf(*gOtdrDataList->GetTrace(-1));
  std::vector<int32_t> distances;
  for (int32_t i = 0; i < 4; ++i) distances.push_back(r.GetEventDistance(0, i));
  // The trace entry and the report distance are spoiled separately, so the load must restore each
  // of them. If only one were changed, a load that forgot the other would pass.
  master->Events[2].Position += step;
  r.SetEventDistance(0, 1, 0);
  gAppData->SetDataDirectory(dir_.Path().c_str());
  script.Expect(kOpenDlgTemplateId, [](DialogDriver& d) {
    d.Paste(kOpenDlgName, "MASTER.VTD");
    d.Click(kIdDlgOk);
  }, 1);
  {
    ScriptedMessageBoxes none;
    DialogDriver(site1).Click(kMkLoadMaster);
  }
  EXPECT_EQ(PositionsOf(*master), saved);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(r.GetEventDistance(0, i), distances[i]) << i;

  // Next, page 2, Next: command 900 runs the calculation by markers over every core.
  DialogDriver(site1).Click(kMkNext);
  ASSERT_EQ(w->GetPage(), 2);
  // Queued before the click on page 2, which opens the confirmation first and then the progress
  // dialog of the calculation.
  script.Expect(kAutoCalcOkDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgOk); }, 1);
  script.Expect(kExecutingDlgTemplate, [](DialogDriver& d) {
    WindowDriver e(d.Target());
    for (int32_t pass = 0; pass < 1000000 && e.HasTimer(kExecutingTimer); ++pass) WindowDriver::ProcessEvents();
  }, 1);
  {
    ScriptedMessageBoxes none;
    DialogDriver(w->SitePage(2)).Click(kMkNext);
    WindowDriver::Drain();
  }
  EXPECT_EQ(OpenMasterMkEditWindow(), nullptr);
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(host.log.back(), "total table");
  EXPECT_EQ(gOtdrDataList->GetCount(), 0) << "the window gave its traces back";
  // Losses are in thousandths of a dB, so the 0.3 dB connector reads about 300. Event 2 lies at
  // 2.5 km, where only kExtraCore has a splice; the other cores are measured at the same place and
  // must give about 0. The end, event 3, is not checked.
  for (int32_t core = 0; core < kCores; ++core) {
    if (core == kOtherCore) continue;
    SCOPED_TRACE(core);
    EXPECT_NEAR(r.GetLoss(0, core, 0) * 0.001, kConnectorDb, 0.03);
    EXPECT_NEAR(r.GetLoss(0, core, 1) * 0.001, kSpliceDb, 0.05);
    if (core == kExtraCore) EXPECT_NEAR(r.GetLoss(0, core, 2) * 0.001, kExtraDb, 0.05);
    else EXPECT_NEAR(r.GetLoss(0, core, 2) * 0.001, 0.0, 0.05);
    EXPECT_GT(r.GetReflect(0, core, 0), 0) << "the connector reflects";
  }
  // The cancel is posted and runs in Drain, while the host of this test is still set.
  gReportFlow->PostCancel(1);
  WindowDriver::Drain();
}

}  // namespace
