// The Marker Editing master window in the started program over synthetic trace files: the
// master built from the cores, Load Trace, Undo, the REF majority, the buttons that leave the
// window, and the master trace saved and loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "dialogs/MessageDlgTemplate.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "formats/DataFileRW.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Input.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "platform/testing/WindowDriver.h"
#include "report/ExecutingDlg.h"
#include "report/MakeMasterMkWindow.h"
#include "report/MasterMkEditWindow.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "ui/ZeltoDialog.h"
#include "tests/core/GlobalFixture.h"
#include "tests/report/MasterEditWindowTest.h"
#include "tests/report/ReportFlowFakes.h"
#include "tests/support/SyntheticTrace.h"
#include "tests/support/TestFiles.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;

// A connector at 1 km, a splice at 2 km, the end at 3 km.
SyntheticTraceSetup Fibre(int32_t core) {
  // The cores differ in their noise seed only, so every core has its events at the same sample and
  // the cores merge into one common event table.
  SyntheticTraceSetup s;
  s.PulseWidth = 200;
  s.NoiseDb = 0.01;
  s.NoiseFloorDb = 5.0;
  s.EndReturnLossDb = 14.0;
  s.Seed = static_cast<uint32_t>(core + 1);
  s.FileType = 10;
  // IndexOfKm reads s by reference at each call, so the settings above it have to be filled in
  // before the events and the end are placed.
  auto at = [&](double km) { return IndexOfKm(s, km); };
  s.Events = {Connector(at(1.0), 0.3, 45.0), Splice(at(2.0), 0.5)};
  s.EndIndex = at(3.0);
  return s;
}

// Runs one composition dialog to its end; the last core it showed goes into shown.
void ExpectCompose(ScriptedDialogs& script, std::vector<std::string>* shown = nullptr) {
  // The handler runs after ExpectCompose has returned, so the pointer is captured by value; the
  // vector behind it has to live until the dialog has run.
  script.Expect(kExecutingDlgTemplate, [shown](DialogDriver& d) {
    // The dialog is finished when its timer is gone. The pass limit ends the loop for a dialog
    // that never stops, so the test fails instead of hanging.
    for (int32_t pass = 0; pass < 1000000 && WindowDriver(d.Target()).HasTimer(kExecutingTimer); ++pass)
      WindowDriver::ProcessEvents();
    // Read after the timer has stopped, so the text names the last core of the run and not one on
    // the way.
    if (shown) shown->push_back(d.Text(kIdExecutingText2));
  }, 1);
}

// The recording host, with the master windows of the program: the controller forwards the
// update broadcast to the open one.
class Host final : public flow_testing::FakeReportWindows {
 public:
  // Only this lookup goes to the program's own host; whatever else the flow asks of its host stays
  // with the recording fake.
  ReportMasterWindow* MasterWindow(int32_t method) override { return ProgramReportFlowHost().MasterWindow(method); }
};

// A test first calls Define, which writes the core files and fills the report data, and then Open,
// which composes the master from them. The files stay on disk during the whole test because Load
// Trace and a rebuild read them again.
class MasterMkFixture : public MasterWindowFixture {
 protected:
  void SetUp() override {
    MasterWindowFixture::SetUp();
    // The flow receives a plain pointer, so the host is a member of the fixture and outlives both
    // the test body and TearDown. The base set-up comes first because gReportFlow has to exist
    // here.
    gReportFlow->SetHost(&programHost_);
  }
  void TearDown() override {
    // A test may end with the window still open. The close is only posted, so the drain has to
    // carry it out before the base class takes down what the window uses; a window already closed
    // gives null here.
    if (MasterMkEditWindow* w = OpenMasterMkEditWindow()) w->PostClose();
    WindowDriver::Drain();
    MasterWindowFixture::TearDown();
  }

  // cores files per site; change may alter a core's trace before it is written.
  void Define(int32_t cores, bool twoWay, const std::function<void(int32_t, ZeltoOtdrData&)>& change = {}) {
    ReportData& r = *GlobalReportData();
    r.NumberOfCore = cores;
    r.SetMeasMode(twoWay ? 1 : 0);
    r.SetFileType(10);
    r.SetAnalysisSpliceLoss(100);
    r.SetAnalysisReturnLoss(50000);
    r.SetAnalysisEndOfFiber(3000);
    r.SetMasterMode(0, 1);
    r.Ior = 1480000;
    // Both sites get files even for a one-way report. Neither Fibre nor change is told the site,
    // so core n has the same trace content in S1 and S2.
    for (int32_t site = 0; site < 2; ++site) {
      const std::string folder = dir_.File(site == 0 ? "S1" : "S2");
      platform::MakeDirectory(folder.c_str());
      r.SetSiteDirectory(site, folder.c_str());
      for (int32_t core = 0; core < cores; ++core) {
        // A fresh trace for each core keeps an alteration made by change from reaching the next
        // core.
        ZeltoOtdrData t;
        BuildSyntheticTrace(Fibre(core), t);
        if (change) change(core, t);
        char name[16];
        std::snprintf(name, sizeof name, "F%03d", core + 1);
        // The report holds the bare name while the file on disk carries folder and extension: core
        // 0 of site 0 is entered as F001 and written as S1/F001.VTD.
        r.SetDataFileName(site, core, name);
        DataFileRW rw;
        // A failed ASSERT returns from the function it stands in, so Define has to stay a void
        // function.
        ASSERT_EQ(rw.Save((folder + "/" + name + ".VTD").c_str(), t), 1);
      }
    }
  }
  // composes is the number of composition dialogs the window runs while it is built, one per site:
  // 1 for a one-way report, 2 for a two-way one. They are scripted before the window is created
  // because they come up during creation or the drain after it. The result is null when no window
  // is open.
  MasterMkEditWindow* Open(int32_t composes = 1) {
    ScriptedDialogs script;
    for (int32_t i = 0; i < composes; ++i) ExpectCompose(script);
    EXPECT_EQ(CreateMasterMkEditWindow(*gMdiClient), 1);
    WindowDriver::Drain();
    EXPECT_EQ(script.Pending(), 0u);
    return OpenMasterMkEditWindow();
  }
  bool Closed() {
    // A close is posted, not carried out at once; without the drain the window would still be
    // found.
    WindowDriver::Drain();
    return OpenMasterMkEditWindow() == nullptr;
  }

  testing_support::TempDir dir_;
  Host programHost_;
};

TEST_F(MasterMkFixture, MasterIsComposedAndLoadTraceStepsThroughTheCores) {
  Define(20, false);
  MasterMkEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  MakeMasterMkWindow& page = w->SitePage(1);
  ReportData& r = *GlobalReportData();
  const ZeltoOtdrData* master = r.GetRefTrace(0);
  ASSERT_NE(master, nullptr);
  // Start, connector, splice, end: three master events.
  ASSERT_EQ(master->UsedEventCount(), 4);
  // The count leaves out the start entry, so four entries make three events, and event i of the
  // report is entry i + 1 of the master.
  EXPECT_EQ(r.GetEventCount(0), 3);
  // The distances are those of the master's entries, and the entries where the fibre has its events.
  const double k = ZeltoOtdrData::GetDistanceFactor(1.48);
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.GetEventDistance(0, i), RoundToInt(k * master->Events[i + 1].Position)) << i;
    // The factor 1e-6 turns the stored distance into km: event 1, the splice at 2 km, is stored as
    // about 2000000. The tolerance of 0.005 is 5 m.
    EXPECT_NEAR(r.GetEventDistance(0, i) * 1e-6, i + 1.0, 0.005) << i;
  }
  EXPECT_EQ(page.Traces().GetCount(), 4);
  // The pointers are compared: the global list shows the page's own trace objects, not copies of
  // them.
  EXPECT_EQ(gOtdrDataList->GetTrace(0), page.Traces().GetTrace(0));

  std::vector<std::string> shown;
  // Twenty cores in groups of four make five presses: the first core goes from 0 to 4, 8, 12 and
  // 16 and then wraps to 0. The dialog text names the last core of a group, counted from 1, so
  // first core 4 ends with "8" and first core 0 with "4".
  for (int32_t expected : {4, 8, 12, 16, 0}) {
    ScriptedDialogs script;
    ExpectCompose(script, &shown);
    DialogDriver(page).Click(kMkLoadTrace);
    EXPECT_EQ(page.CurrentCore(), expected);
    EXPECT_EQ(page.Traces().GetCount(), 4);
    EXPECT_EQ(gOtdrDataList->GetTrace(0), page.Traces().GetTrace(0));
  }
  const std::string no = Lib().GetText(259);
  EXPECT_EQ(shown, (std::vector<std::string>{no + " 8", no + " 12", no + " 16", no + " 20", no + " 4"}))
      << "each press composes the four cores it shows";
  // Each of the five presses composes the master again and leaves one snapshot.
  EXPECT_EQ(page.UndoDepth(), 5);
}

TEST_F(MasterMkFixture, UndoTakesBackTheLastTenChanges) {
  Define(4, false);
  MasterMkEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  MakeMasterMkWindow& page = w->SitePage(1);
  ReportData& r = *GlobalReportData();
  ZeltoOtdrData* master = r.GetRefTrace(0);
  const int32_t base = master->Events[2].Position;
  // Asks the report for the master at each call, so the reading does not depend on a pointer kept
  // from before a change or an undo. Entry 2 is the splice, after the start and the connector.
  auto splice = [&] { return r.GetRefTrace(0)->Events[2].Position; };
  std::vector<int32_t> after = {base};  // the master's splice after each change
  // Eleven changes are one more than the undo store holds, so the oldest snapshot has to drop out.
  for (int32_t change = 1; change <= 11; ++change) {
    ZeltoOtdrData* t = gOtdrDataList->GetTrace(-1);
    ASSERT_NE(t, nullptr);
    // The splice moved by ten samples, markers and all.
    OtdrEventData& e = t->Events[2];
    // Event markers are sample indexes while Position is in position units, hence the conversion.
    // The target is counted from base and not from the previous change, so rounding cannot add up
    // over the eleven rounds. All four markers get the same shift and keep their spacing.
    const int32_t shift = t->DistanceToIndex(base + change * 10000) - e.Markers[MarkerM2];
    for (int32_t k : {MarkerM1, MarkerM2, MarkerY2, MarkerM3}) e.Markers[k] += shift;
    e.Position = base + change * 10000;
    // The edit is made on a core's trace; the master takes it over in answer to this broadcast,
    // and the drain lets posted work finish before the splice is read.
    Lib().BroadcastUpdate(UpdEventTable);
    WindowDriver::Drain();
    ASSERT_NEAR(splice(), base + change * 10000, 1000) << "the master takes the edited events: " << change;
    // Two equal neighbours in after would let an undo that does nothing pass the comparison below.
    ASSERT_NE(splice(), after.back());
    after.push_back(splice());
  }
  EXPECT_EQ(page.UndoDepth(), 10);
  const int32_t before = r.GetEventDistance(0, 1);
  for (int32_t undo = 1; undo <= 10; ++undo) {
    DialogDriver(page).Click(kMkUndo);
    // after holds base and eleven positions, and the master stands at after[11]. The first undo
    // leads to after[10] and the tenth to after[1]; after[0], the composed master, is out of reach
    // because its snapshot was dropped.
    EXPECT_EQ(splice(), after[11 - undo]) << undo;
    EXPECT_EQ(gOtdrDataList->GetTrace(-1)->Events[2].Position, splice()) << "the cores show the master's events";
  }
  // Undo has to bring the report's distances back too: the splice now lies nearer the start than
  // after the eleventh change.
  EXPECT_LT(r.GetEventDistance(0, 1), before);
  EXPECT_FALSE(DialogDriver(page).IsEnabled(kMkUndo));
  // Called directly because the button is disabled; with an empty store it must change nothing.
  page.Undo();
  EXPECT_EQ(splice(), after[1]) << "an eleventh undo has nothing to take back";
}

TEST_F(MasterMkFixture, ApproveTakesTheMarkersAndCancelTakesThemBack) {
  Define(4, false);
  MasterMkEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  MakeMasterMkWindow& page = w->SitePage(1);
  DialogDriver d(page);
  ZeltoOtdrData* master = GlobalReportData()->GetRefTrace(0);
  ZeltoOtdrData* t = gOtdrDataList->GetTrace(-1);
  ASSERT_EQ(Lib().SelectEvent(2, -1), 1);
  // A copy, not a reference: Approve rewrites this entry, and the old values are needed to check
  // both the move and its cancelling.
  const OtdrEventData kept = master->Events[2];
  // The trace's markers are in position units and those of an event are sample indexes, so one and
  // the same move is step on the trace and 5 in the event.
  const int32_t step = 5 * t->IndexToDistance(1);
  for (int32_t kind : {MarkerM1, MarkerM2, MarkerY2, MarkerM3}) t->SetMarker(kind, t->GetMarker(kind) + step);
  Lib().BroadcastUpdate(UpdCursor);
  ASSERT_TRUE(d.IsEnabled(kMkApprove));
  EXPECT_FALSE(d.IsEnabled(kMkCancelApproval));
  d.Click(kMkApprove);
  EXPECT_EQ(master->Events[2].Markers[MarkerM2], kept.Markers[MarkerM2] + 5);
  EXPECT_EQ(master->Events[2].Position, kept.Position + step);
  EXPECT_EQ(page.HasApproval(2), 1);
  // The approval was made on one trace, but the four cores shown all have to take the master's new
  // marker.
  for (int32_t slot = 0; slot < 4; ++slot)
    EXPECT_EQ(gOtdrDataList->GetTrace(slot)->Events[2].Markers[MarkerM2], kept.Markers[MarkerM2] + 5) << slot;
  EXPECT_EQ(t->Header->Cursor, t->GetMarker(MarkerM2)) << "the cursor follows the approved M2";
  ASSERT_TRUE(d.IsEnabled(kMkCancelApproval));
  d.Click(kMkCancelApproval);
  // Every marker kind is compared, including those the test never moved, so cancelling must give
  // back the whole set.
  for (int32_t kind = 0; kind < kMarkerKindCount; ++kind) EXPECT_EQ(master->Events[2].Markers[kind], kept.Markers[kind]) << kind;
  EXPECT_EQ(master->Events[2].Position, kept.Position);
  EXPECT_EQ(page.HasApproval(2), 0);
  EXPECT_FALSE(d.IsEnabled(kMkCancelApproval));

  // On the start with M2 at the cursor the markers make an event instead: the start moves.
  ASSERT_EQ(Lib().SelectEvent(0, -1), 1);
  const int32_t start = t->Events[0].Position + step;
  t->SetMarker(MarkerM2, start);
  t->SetCursor(start);
  Lib().BroadcastUpdate(UpdCursor);
  ASSERT_TRUE(d.IsEnabled(kMkApprove));
  d.Click(kMkApprove);
  WindowDriver::Drain();
  EXPECT_EQ(master->Events[0].Position, start);
  EXPECT_EQ(page.HasApproval(0), 0) << "no approval was taken";
}

TEST_F(MasterMkFixture, AutoDetectBuildsTheMasterAgainOnlyWhenAgreed) {
  Define(4, false);
  MasterMkEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ReportData& r = *GlobalReportData();
  ZeltoOtdrData* master = r.GetRefTrace(0);
  ASSERT_EQ(master->UsedEventCount(), 4);
  // Takes out entry 2, the splice, leaving three entries. No broadcast is sent, so this edit
  // leaves no snapshot of its own and the undo depth checked at the end comes from the rebuild
  // alone.
  master->DeleteEvents(2, 2);
  // Cancel has to come first: the agreed rebuild replaces the edit that the declined one must
  // leave alone.
  for (int32_t answer : {platform::kIdCancel, platform::kIdOk}) {
    SCOPED_TRACE(answer);
    ScriptedDialogs script;
    ScriptedMessageBoxes none;
    // The question is the program's message dialog.
    const int32_t button = answer == platform::kIdOk ? kIdDlgOk : kIdDlgCancel;
    script.Expect(kMessageDlgTemplateId, [button](DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageDlgTextId), std::string(gZeltoLib->JoinTexts(457, 450)));
      EXPECT_TRUE(m.IsVisible(kIdDlgHelp));
      m.Click(button);
    }, button);
    // Only agreement leads to a composition, so a second dialog is scripted for OK alone.
    if (answer == platform::kIdOk) ExpectCompose(script);
    w->AutoDetect();
    WindowDriver::Drain();
    EXPECT_EQ(script.Pending(), 0u);
    if (answer == platform::kIdCancel) EXPECT_EQ(master->UsedEventCount(), 3) << "declined: the edit stays";
  }
  EXPECT_EQ(master->UsedEventCount(), 4) << "composed from the cores again";
  EXPECT_EQ(r.GetEventCount(0), 3);
  EXPECT_EQ(w->SitePage(1).UndoDepth(), 1) << "one snapshot, the edit it replaced";
  EXPECT_EQ(gReportFlow->GetStep(), 1);
}

TEST_F(MasterMkFixture, EditsOnSite2CountInSlotZeroWhileTheBuildCountedItsOwnSlot) {
  Define(2, true);
  MasterMkEditWindow* w = Open(2);
  ASSERT_NE(w, nullptr);
  ReportData& r = *GlobalReportData();
  ASSERT_EQ(r.GetEventCount(0), 3);
  ASSERT_EQ(r.GetEventCount(1), 3);
  w->ShowPage(2);
  WindowDriver::Drain();
  ZeltoOtdrData* t = gOtdrDataList->GetTrace(-1);
  ASSERT_EQ(t, w->SitePage(2).Traces().GetTrace(0));
  // The page's own cores start at slot 0 and the other site's at slot 4, even though each site has
  // only two cores here.
  EXPECT_EQ(gOtdrDataList->GetTrace(4)->TraceKind, TraceKindReversedCopy) << "site 1's first core seen from site 2";
  // Removes the connector from the core's trace, leaving start, splice and end: three entries, two
  // events.
  t->DeleteEvents(1, 1);
  Lib().BroadcastUpdate(UpdEventTable);
  WindowDriver::Drain();
  EXPECT_EQ(r.GetRefTrace(1)->UsedEventCount(), 3);
  EXPECT_EQ(r.GetEventCount(0), 2) << "the edit counts in slot 0";
  EXPECT_EQ(r.GetEventCount(1), 3) << "slot 1 keeps what the build counted";
}

TEST_F(MasterMkFixture, PagesShowTheirButtonsInTabOrder) {
  Define(2, true);
  platform::testing::ScopedHelpRecorder help;
  MasterMkEditWindow* w = Open(2);
  ASSERT_NE(w, nullptr);
  DialogDriver site1(w->SitePage(1)), site2(w->SitePage(2));
  EXPECT_EQ(site1.Text(kMkApprove), "Approve");
  EXPECT_EQ(site1.Text(kMkMarkerGroup), "Marker");
  EXPECT_EQ(site1.Text(kMkDistance), "Distance");
  EXPECT_FALSE(site1.IsEnabled(kMkUndo)) << "nothing to undo yet";
  EXPECT_FALSE(site1.IsEnabled(kMkCancelApproval));
  EXPECT_EQ(site1.FocusId(), kMkLoadTrace);
  // Forward from Load Trace, passing the disabled buttons, round to Load Trace; and back.
  std::vector<int32_t> order;
  // Nine presses make a full round that ends on Load Trace again. Undo and Cancel Approval are
  // disabled at this point and so do not appear in the list.
  for (int32_t i = 0; i < 9; ++i) {
    site1.Key(platform::kVkTab);
    order.push_back(site1.FocusId());
  }
  EXPECT_EQ(order, (std::vector<int32_t>{kMkCondition, kMkLoadMaster, kMkSaveMaster, kMkApprove, kMkNext, kMkCancel,
                                         kMkHelp, kMkDistance, kMkLoadTrace}));
  site1.Key(platform::kVkTab, platform::kMkShift);
  EXPECT_EQ(site1.FocusId(), kMkDistance);
  site1.Click(kMkHelp);
  // A fatal check, because the next line reads the first call.
  ASSERT_EQ(help.Calls().size(), 1u);
  EXPECT_EQ(help.Calls()[0].context, HelpContextTable[87]);

  w->ShowPage(2);
  WindowDriver::Drain();
  EXPECT_EQ(site2.Text(kMkBack), "Back");
  EXPECT_TRUE(site2.IsVisible(kMkBack));
  EXPECT_EQ(site2.FocusId(), kMkLoadTrace);
}

TEST_F(MasterMkFixture, ANewReferencePointComposesTheMasterAgainAfterTheBroadcast) {
  Define(4, false);
  MasterMkEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ReportData& r = *GlobalReportData();
  ASSERT_EQ(r.RefSet[0], 0);
  // A negative fixed point means that the trace has no REF, so the value found after the rebuild
  // must come from the new reference.
  ASSERT_LT(gOtdrDataList->GetTrace(1)->Header->FixedPoints[FixedPointRef], 0);
  const int32_t ref = PositionOfIndex(Fibre(0), 300);
  ScriptedDialogs script;
  ExpectCompose(script);
  ASSERT_EQ(Lib().SetReferencePoint(ref), 1);
  // The composition reads the cores again, so it waits until the broadcast is over; the dialog
  // comes up only in the drain that follows.
  EXPECT_EQ(script.Pending(), 1u) << "not inside the broadcast of the trace that changed";
  WindowDriver::Drain();
  EXPECT_EQ(script.Pending(), 0u);
  EXPECT_EQ(r.RefSet[0], 1);
  EXPECT_EQ(r.RefPosition[0], ref);
  EXPECT_EQ(w->SitePage(1).Traces().GetCount(), 4);
  EXPECT_EQ(gOtdrDataList->GetTrace(1)->Header->FixedPoints[FixedPointRef], ref) << "every core read again with the REF";
  EXPECT_TRUE(DialogDriver(w->SitePage(1)).IsEnabled(kMkUndo)) << "the master before the change can be had back";
}

TEST_F(MasterMkFixture, ReferenceIsSetByTheMajorityOfCores) {
  // REF needs more than half of the six cores: 4 of 6 set it, while 3 of 6 is a tie and leaves
  // RefSet at 0 and the position at -1. As the tie comes second, it also shows that the REF of the
  // first pass does not remain.
  for (int32_t withRef : {4, 3}) {
    SCOPED_TRACE(withRef);
    const int32_t ref = PositionOfIndex(Fibre(0), 300);
    Define(6, false, [&](int32_t core, ZeltoOtdrData& t) {
      if (core < withRef) t.Header->FixedPoints[FixedPointRef] = ref;
    });
    ASSERT_NE(Open(), nullptr);
    ReportData& r = *GlobalReportData();
    EXPECT_EQ(r.RefSet[0], withRef == 4 ? 1 : 0);
    EXPECT_EQ(r.RefPosition[0], withRef == 4 ? ref : -1);
    OpenMasterMkEditWindow()->PostClose();
    // The window must be gone before the next pass writes the files again and builds a new master.
    ASSERT_TRUE(Closed());
  }
}

TEST_F(MasterMkFixture, NextDistanceAndCancelLeaveTheWindow) {
  Define(2, true);
  MasterMkEditWindow* w = Open(2);
  ASSERT_NE(w, nullptr);
  ReportData& r = *GlobalReportData();
  EXPECT_EQ(r.RefSiteSelector, 0);
  DialogDriver(w->SitePage(1)).Click(kMkNext);
  EXPECT_FALSE(Closed()) << "Next on page 1 of a two-way master shows page 2";
  EXPECT_EQ(w->GetPage(), 2);
  // The selector counts sites from 0 and the pages from 1, so page 2 goes with selector 1.
  EXPECT_EQ(r.RefSiteSelector, 1);
  DialogDriver(w->SitePage(2)).Click(kMkBack);
  EXPECT_EQ(w->GetPage(), 1);

  // Distance: Cancel keeps everything; OK clears distances and connectors and switches.
  r.Event[0].Connector[0] = 1;
  // The distance has to be set beforehand, or finding zeros after OK would prove nothing.
  ASSERT_NE(r.GetEventDistance(0, 0), 0);
  const std::string question = Lib().JoinTexts(448, 450);
  {
    ScriptedMessageBoxes boxes;
    boxes.Expect(question, platform::kMbOkCancel | platform::kMbIconQuestion, platform::kIdCancel);
    DialogDriver(w->SitePage(1)).Click(kMkDistance);
    EXPECT_FALSE(Closed());
    EXPECT_EQ(r.Event[0].Connector[0], 1);
    boxes.Expect(question, platform::kIdOk);
    DialogDriver(w->SitePage(1)).Click(kMkDistance);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  for (int32_t i = 0; i < r.GetEventCount(0); ++i) {
    EXPECT_EQ(r.GetEventDistance(0, i), 0);
    EXPECT_EQ(r.GetEventDistance(1, i), 0);
  }
  EXPECT_EQ(r.Event[0].Connector[0], 0);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(gReportFlow->PendingCommand, 4);
  // The list only borrows the traces of the pages, so it has to be empty once the window is
  // closed.
  EXPECT_EQ(gOtdrDataList->GetCount(), 0) << "the pages gave their traces back";
}

TEST_F(MasterMkFixture, MasterTraceSavedAndLoadedBack) {
  Define(4, false);
  MasterMkEditWindow* w = Open();
  ASSERT_NE(w, nullptr);
  MakeMasterMkWindow& page = w->SitePage(1);
  ReportData& r = *GlobalReportData();
  ZeltoOtdrData* t = gOtdrDataList->GetTrace(-1);
  ASSERT_NE(t, nullptr);
  t->Events[1].Markers[MarkerY1] = t->Events[1].Markers[MarkerM1];
  // Each call scripts its own save dialog. Only the bare file name is pasted; the folder is given
  // beforehand through the master file path.
  auto save = [&](const std::string& path) {
    ScriptedDialogs script;
    r.SetMasterFilePath(path.c_str());
    const std::string name = platform::PathFileName(path);
    script.Expect(kSaveDlgTemplateId, [name](DialogDriver& d) {
      d.Paste(kSaveDlgName, name);
      d.Click(kIdDlgOk);
    }, 1);
    DialogDriver(page).Click(kMkSaveMaster);
  };
  // Not VTD with a Y1 marker: asked; No saves nothing.
  const std::string tra = dir_.File("MASTER.TRA");
  {
    ScriptedMessageBoxes boxes;
    const std::string q = "MASTER.TRA is not VTD file format.\n" + std::string(Lib().GetText(511)) + "\n" +
                          Lib().GetText(512) + "\n\n" + Lib().GetText(513);
    boxes.Expect(q, platform::kMbYesNo | platform::kMbIconQuestion, platform::kIdNo);
    save(tra);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  // Answering No comes after a name was accepted in the save dialog, so the disk has to be checked
  // for a file written too early.
  EXPECT_FALSE(platform::FileExists(tra.c_str()));
  r.SetMasterFilePath("");
  const std::string vtd = dir_.File("MASTER.VTD");
  {
    ScriptedMessageBoxes none;
    save(vtd);
  }
  r.SetMasterFilePath("");
  {
    // Cancelled: the master file path stays.
    ScriptedDialogs script;
    script.Expect(kSaveDlgTemplateId, [](DialogDriver& d) { d.Click(kIdDlgCancel); }, 2);
    DialogDriver(page).Click(kMkSaveMaster);
    EXPECT_STREQ(r.GetMasterFilePath(), "");
  }
  r.SetMasterFilePath(vtd.c_str());
  ASSERT_TRUE(platform::FileExists(vtd.c_str()));
  EXPECT_STREQ(r.GetMasterFilePath(), vtd.c_str());

  // A changed master, then Load Master of the saved file gives the saved entries back.
  ZeltoOtdrData* master = r.GetRefTrace(0);
  // The positions are copied as numbers from a core's trace, which shows the master's events,
  // because loading a master may change that trace.
  const std::vector<int32_t> saved = [&] {
    std::vector<int32_t> p;
    for (int32_t i = 0; i < t->UsedEventCount(); ++i) p.push_back(t->Events[i].Position);
    return p;
  }();
  const std::vector<int32_t> distances = {r.GetEventDistance(0, 0), r.GetEventDistance(0, 1), r.GetEventDistance(0, 2)};
  // The master and the report's distance are both spoilt directly, so the load has to restore each
  // of them; a load that replaced only the entries would fail on the distances.
  master->Events[2].Position += 5000;
  r.SetEventDistance(0, 1, 1);
  ScriptedDialogs script;
  auto open = [&](const std::string& path) {
    // The dialog is given a bare name, so the data directory has to point to the test's folder for
    // the file to be found.
    gAppData->SetDataDirectory(dir_.Path().c_str());
    const std::string name = platform::PathFileName(path);
    script.Expect(kOpenDlgTemplateId, [name](DialogDriver& d) {
      d.Paste(kOpenDlgName, name);
      d.Click(kIdDlgOk);
    }, 1);
    DialogDriver(page).Click(kMkLoadMaster);
  };
  open(vtd);
  ASSERT_EQ(master->UsedEventCount(), static_cast<int32_t>(saved.size()));
  for (size_t i = 0; i < saved.size(); ++i) EXPECT_EQ(master->Events[i].Position, saved[i]) << i;
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(r.GetEventDistance(0, i), distances[i]) << i;
  EXPECT_EQ(page.UndoDepth(), 0) << "the snapshots of the replaced master are gone";

  // Another resolution: refused with text 454; an unreadable file with 139; the master stays.
  ZeltoOtdrData other;
  SyntheticTraceSetup s = Fibre(0);
  // The fibre is built with a resolution of its own, so the file is a readable trace that does not
  // fit the cores; the sample count is set to go with it.
  s.Resolution = 20000;
  s.SampleCount = 10000;
  BuildSyntheticTrace(s, other);
  const std::string wide = dir_.File("WIDE.VTD");
  ASSERT_EQ(DataFileRW().Save(wide.c_str(), other), 1);
  const std::string broken = dir_.File("BROKEN.VTD");
  // Ten equal bytes are no trace file, which makes the reading itself fail, unlike the file above
  // that is read and then refused.
  testing_support::WriteFileBytes(broken, std::string(10, 'x'));
  const int32_t before = master->Events[2].Position;
  {
    ScriptedMessageBoxes boxes;
    boxes.Expect(Lib().GetText(454), platform::kMbOk | platform::kMbIconError, platform::kIdOk);
    open(wide);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  {
    ScriptedMessageBoxes boxes;
    boxes.Expect(Lib().GetText(137), platform::kMbOk | platform::kMbIconWarning, platform::kIdOk);
    open(broken);
    EXPECT_EQ(boxes.Pending(), 0u);
  }
  // Checked after both refusals: neither may have touched the entries or, below, the resolution of
  // the loaded master.
  EXPECT_EQ(master->Events[2].Position, before);
  EXPECT_EQ(master->Header->Resolution, Fibre(0).Resolution);
}

}  // namespace
