// The event merge of the Marker Editing master and the order in which the composition dialog
// takes the cores.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoLib.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/WindowDriver.h"
#include "report/ExecutingDlg.h"
#include "report/MakeMasterMkWindow.h"
#include "report/MasterMkEditWindow.h"
#include "report/ReportData.h"
#include "report/RptComposeDlg.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::WindowDriver;

// Two position units a sample: every position of the cases lies on a sample.
SyntheticTraceSetup Fibre() {
  SyntheticTraceSetup s;
  s.SampleCount = 16000;
  s.Resolution = 20;
  return s;
}

// A trace of the fibre whose entries lie at the positions (the first the start, the last the end).
void MakeEntries(ZeltoOtdrData& t, const std::vector<int32_t>& positions) {
  BuildSyntheticTrace(Fibre(), t);
  t.EventCount = static_cast<int32_t>(positions.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    OtdrEventData& e = t.Events[i];
    e = OtdrEventData();
    e.Position = positions[i];
    const int32_t x = t.DistanceToIndex(positions[i]);
    for (int32_t k : {MarkerM1, MarkerM2, MarkerY2, MarkerM3}) e.Markers[k] = x;
    e.Role = i == 0 ? EventRoleStart : i + 1 == positions.size() ? EventRoleEnd : EventRoleEvent;
  }
  for (int32_t k = 0; k < kMarkerKindCount; ++k) t.SetMarker(k, -1);
  t.SetCursor(-1);
}

std::vector<int32_t> Positions(const ZeltoOtdrData& t) {
  std::vector<int32_t> out;
  for (int32_t i = 0; i < t.UsedEventCount(); ++i) out.push_back(t.Events[i].Position);
  return out;
}

using MergeTest = GlobalFixture;

TEST_F(MergeTest, CoreEventsMoveOrJoinTheMaster) {
  struct Case {
    const char* what;
    std::vector<int32_t> core;    // the core's entries, start and end included
    std::vector<int32_t> merged;  // the master's entries afterwards
  };
  const Case cases[] = {
      {"inside the window, before the event: moves it", {0, 19700, 30000}, {0, 10000, 19700, 30000}},
      {"inside the window, after the event: keeps it", {0, 20300, 30000}, {0, 10000, 20000, 30000}},
      {"in no window: inserted", {0, 15000, 30000}, {0, 10000, 15000, 20000, 30000}},
      {"on the window's bound: inserted", {0, 19500, 30000}, {0, 10000, 19500, 20000, 30000}},
      {"two close events: both inserted", {0, 15000, 15010, 30000}, {0, 10000, 15000, 15010, 20000, 30000}},
      {"a later start and an earlier end", {100, 20000, 29000}, {100, 10000, 20000, 29000}},
      {"beyond the end: not inserted", {0, 30010}, {0, 10000, 20000, 30000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZeltoOtdrData master, core;
    MakeEntries(master, {0, 10000, 20000, 30000});
    MakeEntries(core, c.core);
    MasterEventMerger merger;
    merger.MergeEvents(master, core);
    EXPECT_EQ(Positions(master), c.merged);
    EXPECT_EQ(master.GetMarker(MarkerM2), -1) << "no marker is left on the master";
  }

  // The windows are those of the master as it was: 5 % of the gap before each event.
  ZeltoOtdrData master, core;
  MakeEntries(master, {0, 10000, 20000, 30000});
  MakeEntries(core, {0, 30000});
  MasterEventMerger merger;
  merger.MergeEvents(master, core);
  ASSERT_EQ(merger.WindowCount(), 4);
  const int32_t bounds[4][2] = {{0, 0}, {9500, 10500}, {19500, 20500}, {30000, 30000}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(merger.Lower(i), bounds[i][0]) << i;
    EXPECT_EQ(merger.Upper(i), bounds[i][1]) << i;
  }
}

// Positions read from a file may lie at the ends of the 32-bit range: the windows saturate
// instead of wrapping round (a wrapped window would take in every core event).
TEST_F(MergeTest, WindowsOfExtremePositionsSaturate) {
  ZeltoOtdrData master, core;
  MakeEntries(master, {0, INT32_MIN, INT32_MAX, 30000});
  MakeEntries(core, {0, 30000});
  MasterEventMerger merger;
  merger.MergeEvents(master, core);
  ASSERT_EQ(merger.WindowCount(), 4);
  // a gap back to a later entry gives a window turned round, as for any such gap
  EXPECT_EQ(merger.Lower(1), INT32_MIN + 107374182);
  EXPECT_EQ(merger.Upper(1), INT32_MIN);
  EXPECT_EQ(merger.Lower(2), INT32_MAX - 214748364);
  EXPECT_EQ(merger.Upper(2), INT32_MAX);
}

TEST_F(MergeTest, NothingIsMergedFromAnotherRangeOrIntoAFullMaster) {
  ZeltoOtdrData master, core;
  MakeEntries(master, {0, 10000, 20000, 30000});
  MakeEntries(core, {0, 15000, 30000});
  core.Header->DistanceRange += 2;
  MasterEventMerger merger;
  merger.MergeEvents(master, core);
  EXPECT_EQ(Positions(master), (std::vector<int32_t>{0, 10000, 20000, 30000}));
  core.Header->DistanceRange -= 2;
  core.Header->Resolution = 40;
  merger.MergeEvents(master, core);
  EXPECT_EQ(master.UsedEventCount(), 4);

  // 102 entries: the start, 100 events 100 apart and the end.
  std::vector<int32_t> full;
  for (int32_t i = 0; i <= 100; ++i) full.push_back(i * 100);
  full.push_back(30000);
  MakeEntries(master, full);
  MakeEntries(core, {0, 20000, 30000});
  merger.MergeEvents(master, core);
  EXPECT_EQ(Positions(master), full);
}

TEST_F(MergeTest, InsertedEventKeepsAllItsFields) {
  ZeltoOtdrData master;
  MakeEntries(master, {0, 10000, 20000, 30000});
  ZeltoOtdrData core;
  MakeEntries(core, {0, 30000});
  MasterEventMerger merger;
  merger.MergeEvents(master, core);  // the windows of this master
  OtdrEventData e;
  e.Position = 25000;
  e.SpliceLoss = 321;
  e.Markers[MarkerY1] = 7;
  e.SetComment("joint box");
  merger.InsertEvent(master, e);
  ASSERT_EQ(master.UsedEventCount(), 5);
  EXPECT_EQ(master.Events[3].Position, 25000);
  EXPECT_EQ(master.Events[3].SpliceLoss, 321);
  EXPECT_EQ(master.Events[3].Markers[MarkerY1], 7);
  EXPECT_STREQ(master.Events[3].Comment, "joint box");
  EXPECT_EQ(master.Events[4].Position, 30000);
}

TEST_F(MergeTest, DistancesFollowTheMasterEntriesFromRefAndNeedAnIor) {
  ReportData& r = *GlobalReportData();
  ZeltoOtdrData master;
  MakeEntries(master, {0, 10000, 20000, 30000});
  r.SetEventNum(2);
  r.Ior = 1480000;
  const double k = ZeltoOtdrData::GetDistanceFactor(1.48);
  ASSERT_EQ(StoreMasterTraceDistances(r, 0, master), 1);
  EXPECT_EQ(r.GetEventDistance(0, 0), RoundToInt(k * 10000));
  EXPECT_EQ(r.GetEventDistance(0, 2), RoundToInt(k * 30000));
  master.Header->FixedPoints[FixedPointRef] = 2000;
  ASSERT_EQ(StoreMasterTraceDistances(r, 1, master), 1);
  EXPECT_EQ(r.GetEventDistance(1, 1), RoundToInt(k * 18000)) << "counted from REF";
  r.Ior = 0;
  EXPECT_EQ(StoreMasterTraceDistances(r, 0, master), 0);
  EXPECT_EQ(r.GetEventDistance(0, 0), RoundToInt(k * 10000)) << "no IOR: the distances stay";
}

// The cores a composition run takes, from the core numbers it shows.
class ComposeTest : public GlobalFixture {
 protected:
  std::vector<int32_t> Run(int32_t cores, int32_t start, int32_t quick, std::string* lastShown) {
    ReportData& r = *GlobalReportData();
    r.NumberOfCore = cores;
    for (int32_t i = 0; i < cores; ++i) r.SetCoreUsable(i, 1);
    ZeltoOtdrData master, work;
    RptComposeDlg dlg(nullptr, start, quick, 0, master, work);
    ScriptedDialogs script;
    script.Expect(kExecutingDlgTemplate, [&](DialogDriver& d) {
      for (int32_t pass = 0; pass < 100000 && WindowDriver(d.Target()).HasTimer(kExecutingTimer); ++pass)
        WindowDriver::ProcessEvents();
      if (lastShown) *lastShown = d.Text(kIdExecutingText2);
    }, 1);
    EXPECT_EQ(dlg.Execute(), 1);
    std::vector<int32_t> shown;
    for (const auto& u : dlg.UnreadableCores()) shown.push_back(u.Core + 1);
    for (int32_t i = 0; i < cores; ++i) {
      const bool tried = std::find(shown.begin(), shown.end(), i + 1) != shown.end();
      EXPECT_EQ(r.GetCoreUsable(i), tried ? 0 : 1) << "a core that cannot be read is not used: " << i;
    }
    return shown;
  }
};

TEST_F(ComposeTest, LongRunsTakeTheFirstAndLastFourCores) {
  struct Case {
    int32_t cores, start, quick;
    std::vector<int32_t> shown;  // "Core No." of each step
  };
  const Case cases[] = {
      {20, 0, 0, {1, 2, 3, 4, 17, 18, 19, 20}},
      {8, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
      {9, 0, 0, {1, 2, 3, 4, 6, 7, 8, 9}},
      {20, 8, 1, {9, 10, 11, 12}},
      {18, 16, 1, {17, 18}},
      {1, 0, 0, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cores << " cores from " << c.start << (c.quick ? " quick" : ""));
    std::string last;
    EXPECT_EQ(Run(c.cores, c.start, c.quick, &last), c.shown);
    EXPECT_EQ(last, std::string(Lib().GetText(259)) + " " + std::to_string(c.shown.back()));
  }
}

}  // namespace
