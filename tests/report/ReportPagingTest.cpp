// Judgement of report values against the limits, the paging of the total table, the types and
// labels of event columns, event kinds from the reference traces and the per-event cell view.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/GlobalObject.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tests/support/EditableTrace.h"
#include "tests/support/ScopedReportFlow.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// A reference trace: start, a splice, a reflective connector and the fibre end; REF at
// position ref (-1 none).
void BuildReferenceTrace(ZeltoOtdrData& t, int32_t ref) {
  ASSERT_TRUE(BuildEditableTrace(t, kEditEnd, 40.0));
  t.Header->FixedPoints[FixedPointRef] = ref;
}

void SetRefPoint(ReportData& r, int32_t site) {
  ZeltoOtdrData* t = r.GetRefTrace(site);
  t->Header->FixedPoints[FixedPointRef] = 1000;
}

// A report with events master events (the last one the fibre end).
void SetEvents(ReportData& r, int32_t events) {
  r.SetEventNum(events - 1);
  for (int32_t j = 0; j < kMaxMasterEvents; ++j) r.Event[j].Init();
  r.Event[events - 1].End[0] = 1;
}

TEST(ReportJudgement, ValuesAgainstTheLimits) {
  enum Which { Loss, Reflection };
  struct Case {
    int32_t format;
    Which which;
    int32_t limit;
    int32_t value;
    int32_t ok;
  };
  // Limits at their defaults: loss 1600 (2300 for a connector); reflection 6.5 dB below;
  // A(3) return loss 20 dB above.
  const Case kCases[] = {
      {0, Loss, 0, -1700, 0},        // the absolute value is compared
      {0, Loss, 0, 1700, 0},
      {0, Loss, 0, 1599, 1},
      {0, Loss, 0, 1600, 0},         // the limit itself fails
      {0, Loss, 0, -1599, 1},
      {0, Loss, 1, 2299, 1},
      {0, Loss, 1, 2300, 0},
      {0, Loss, 0, kNoValue, 1},     // missing: never NG (no abs of INT32_MIN)
      {0, Loss, 0, INT32_MIN + 1, 0},
      {0, Loss, 0, INT32_MAX, 0},
      {1, Reflection, 1, 6499, 1},
      {1, Reflection, 1, 6500, 0},
      {1, Reflection, 1, -7000, 0},
      {1, Reflection, 1, kNoValue, 1},
      {2, Reflection, 1, 25000, 1},  // A(3): a return loss of 25 dB against 20 dB passes
      {2, Reflection, 1, 15000, 0},
      {2, Reflection, 1, 20000, 0},
      {2, Reflection, 1, 20001, 1},
      {2, Reflection, 1, -25000, 1},
      {2, Reflection, 1, kNoValue, 1},
      {2, Reflection, 1, INT32_MIN + 1, 1},
      {2, Loss, 0, 1700, 0},
      {0, Loss, 10, 1, 0},           // a limit outside the table is 0: nothing passes
  };
  ReportData r;
  for (const Case& c : kCases) {
    r.SetTableFormat(c.format);
    const int32_t got = c.which == Loss ? r.IsLossOk(c.limit, c.value) : r.IsReflectionOk(c.limit, c.value);
    EXPECT_EQ(got, c.ok) << "format " << c.format << " limit " << c.limit << " value " << c.value;
  }
  r.SetTableFormat(2);
  r.SetSpliceLimit(1, 0, 500);
  EXPECT_EQ(r.IsLossOk(0, 499), 1) << "A(3) judges by limit set 1";
  EXPECT_EQ(r.IsLossOk(0, 500), 0);
}

TEST(ReportPaging, ColumnPagesRowPagesAndPageCount) {
  enum Refs { NoRef, Ref1, Both };
  struct Case {
    int32_t cores, format;
    Refs refs;
    int32_t totalLoss, requirePrint, events;
    bool typedColumn;  // an event column with a connect type: the limits go on a summary page
    int32_t refColumns, columnPages, trailing, coresPerPage, pages, printedPages;
  };
  const Case kCases[] = {
      // 33 cores with the limits under every page: 32 a page, two row pages.
      {33, 0, NoRef, 0, 1, 9, false, 0, 2, 0, 32, 4, 4},
      // The summary page is due: 40 a page, and printing counts the summary page.
      {33, 0, NoRef, 0, 1, 9, true, 0, 2, 0, 40, 2, 3},
      {33, 0, NoRef, 0, 0, 9, true, 0, 2, 0, 40, 2, 2},
      {32, 0, NoRef, 0, 1, 8, false, 0, 1, 0, 32, 1, 1},
      {1, 0, NoRef, 0, 1, 2, false, 0, 1, 0, 32, 1, 1},
      // A(2): four events a page; REF1 and the two total-loss columns count as columns.
      {80, 1, Ref1, 1, 1, 5, false, 1, 2, 2, 32, 6, 6},
      {80, 1, Ref1, 0, 1, 5, false, 1, 2, 0, 32, 6, 6},
      {81, 2, Ref1, 0, 0, 4, false, 1, 2, 0, 40, 6, 6},
      // B with REF1 and REF2: three total-loss columns.
      {1, 3, Both, 1, 1, 12, false, 3, 3, 4, 32, 3, 3},
      {1, 3, Both, 0, 1, 12, false, 3, 2, 1, 32, 2, 2},
      // Outside B only REF1 exists, from site 1's reference trace.
      {1, 0, Both, 0, 1, 8, false, 1, 2, 0, 32, 2, 2},
  };
  for (const Case& c : kCases) {
    ReportData r;
    r.NumberOfCore = c.cores;
    r.SetTableFormat(c.format);
    r.SetTableTotalLoss(c.totalLoss);
    r.SetRequirePrint(c.requirePrint);
    SetEvents(r, c.events);
    if (c.typedColumn) r.Event[1].ColumnType = 3;
    if (c.refs != NoRef) {
      r.SetTableRefMeasurement(1);
      SetRefPoint(r, 0);
      if (c.refs == Both) SetRefPoint(r, 1);
    }
    SCOPED_TRACE(::testing::Message() << "cores " << c.cores << " format " << c.format << " events " << c.events);
    EXPECT_EQ(r.GetRefColumns(), c.refColumns);
    EXPECT_EQ(r.GetColumnPageCount(), c.columnPages);
    EXPECT_EQ(r.GetTrailingColumnCount(), c.trailing);
    EXPECT_EQ(r.GetCoresPerPage(), c.coresPerPage);
    EXPECT_EQ(r.GetTotalTablePageCount(0), c.pages);
    EXPECT_EQ(r.GetTotalTablePageCount(1), c.printedPages);
  }

  ReportData r;
  r.NumberOfCore = 100;
  SetEvents(r, 9);  // two column pages
  const TtePagePosition p = r.GetPagePosition(5);
  EXPECT_EQ(p.ColumnPage, 1);
  EXPECT_EQ(p.RowPage, 2);
  EXPECT_EQ(r.GetColumnsPerPage(), 8);
  r.SetTableFormat(1);
  EXPECT_EQ(r.GetColumnsPerPage(), 4);
}

TEST(ReportPaging, RefColumnsNeedTheMarkerMethodAndTheRefSwitch) {
  ReportData r;
  r.SetTableFormat(3);
  SetRefPoint(r, 1);
  EXPECT_EQ(r.GetRefColumns(), RefColumnsNone) << "the REF switch is off";
  r.SetTableRefMeasurement(1);
  EXPECT_EQ(r.GetRefColumns(), RefColumnsRef2);
  EXPECT_EQ(r.HasRef1Column(), 0);
  SetRefPoint(r, 0);
  EXPECT_EQ(r.GetRefColumns(), RefColumnsBoth);
  EXPECT_EQ(r.HasRef1Column(), 1);
  r.SetMasterMode(0, 0);
  EXPECT_EQ(r.GetRefColumns(), RefColumnsNone) << "the Reference Distance method has no REF columns";
}

TEST(ReportPaging, CoresPerPageIsAPureQuery) {
  struct Case {
    int32_t requirePrint;
    int32_t eventType, refType;  // column type codes of event 0 and of the REF1 column
    int32_t summary, coresPerPage;
  };
  const Case kCases[] = {
      {1, 1, 1, 0, 32}, {1, 3, 1, 1, 40}, {1, 2, 1, 0, 32}, {1, 1, 5, 1, 40},
      {0, 1, 1, 0, 40}, {0, 3, 5, 0, 40},
  };
  testing_support::ScopedReportFlow flow;
  for (const Case& c : kCases) {
    ReportData r;
    SetEvents(r, 3);
    r.SetRequirePrint(c.requirePrint);
    r.SetTableRefMeasurement(1);
    SetRefPoint(r, 0);
    r.Event[0].ColumnType = c.eventType;
    r.Event[2].ColumnType = 7;  // the fibre end never asks for the summary page
    r.RefColumnType[0] = c.refType;
    SCOPED_TRACE(::testing::Message() << c.requirePrint << " " << c.eventType << " " << c.refType);
    EXPECT_EQ(r.HasLimitsSummaryPage(), c.summary);
    EXPECT_EQ(r.GetCoresPerPage(), c.coresPerPage);
    EXPECT_EQ(r.HasLimitsSummaryPage(), c.summary);
    EXPECT_EQ(flow->CoresPerPage, 32) << "asking writes nothing";
  }
}

TEST(ReportEventNames, EventTypeIndexByDisplayStyleAndForce) {
  struct Case {
    int32_t display, force;
    int32_t end, connector;
    int32_t code;
  };
  const Case kCases[] = {
      {0, 0, 0, 1, 2},  {0, 1, 0, 0, 3},  {0, -1, 1, 1, 4},  {0, -1, 0, 1, 3},  {0, -1, 0, 0, 2},
      {1, 0, 1, 0, 5},  {1, 1, 1, 0, 6},  {1, -1, 1, 0, 7},  {1, -1, 0, 1, 6},  {1, -1, 0, 0, 5},
      {2, 0, 0, 0, 8},  {2, 1, 0, 0, 9},  {2, -1, 1, 0, 10}, {2, -1, 0, 1, 9},  {2, -1, 0, 0, 8},
      {3, 0, 0, 0, 0},  {-1, 1, 0, 0, 0}, {0, 2, 0, 0, 0},   {0, -2, 0, 0, 0},  {1, -1, 0, 2, 0},
  };
  ReportData r;
  for (const Case& c : kCases) {
    r.SetConnectDisplay(c.display);
    r.Event[4].End[0] = c.end;
    r.Event[4].Connector[0] = c.connector;
    EXPECT_EQ(r.GetEventTypeIndex(4, c.force), c.code)
        << "display " << c.display << " force " << c.force << " end " << c.end << " connector " << c.connector;
  }
  r.SetConnectDisplay(0);
  EXPECT_EQ(r.GetEventTypeIndex(-1, -1), 0);
  EXPECT_EQ(r.GetEventTypeIndex(kMaxMasterEvents, -1), 0);
  EXPECT_EQ(r.GetEventTypeIndex(kMaxMasterEvents, 1), 3) << "a forced kind needs no event";
}

TEST(ReportEventNames, LabelsAndTypeNames) {
  ReportData r;
  r.SetConnectDisplay(1);
  r.SetConnectName(1, "");  // the capital-letter style then falls back to "C"
  r.SetConnectName(2, "FC");
  r.SetConnectName(3, "SC");
  r.Event[0].Connector[0] = 1;
  struct Case {
    int32_t columnType, used;
    const char *label, *typeLabel;
  };
  const Case kCases[] = {
      {1, 1, "C", "C"},      {2, 1, "*(C)", "C"},  {0, 0, "*(C)", "*(C)"},
      {3, 1, "FC", "C"},     {4, 1, "*(FC)", "C"}, {5, 0, "SC", "*(C)"},
  };
  char buffer[32];
  for (const Case& c : kCases) {
    r.Event[0].ColumnType = c.columnType;
    r.Event[0].Used[0] = c.used;
    EXPECT_STREQ(r.GetEventLabel(0, buffer, sizeof buffer), c.label) << c.columnType;
    EXPECT_STREQ(r.GetEventTypeLabel(0, buffer, sizeof buffer), c.typeLabel) << c.columnType;
  }
  EXPECT_STREQ(r.GetEventTypeName(0, 0, buffer, sizeof buffer), "n") << "connect name 0 as set";
  EXPECT_STREQ(r.GetEventTypeName(0, -1, buffer, sizeof buffer), "C");
  r.SetConnectDisplay(2);
  r.Event[0].End[0] = 1;
  EXPECT_STREQ(r.GetEventTypeName(0, -1, buffer, sizeof buffer), "End Point");
  char tiny[3];
  EXPECT_STREQ(r.GetEventTypeName(0, -1, tiny, sizeof tiny), "En") << "cut to the buffer";
}

// Three cores, two way, format B with REF1 and REF2; core 1 is not usable.
TEST(ReportJudgement, NgCountOfAPageInFormatB) {
  ReportData r;
  r.SetMeasMode(1);
  r.SetTableFormat(3);
  r.SetTableRefMeasurement(1);
  SetRefPoint(r, 0);
  SetRefPoint(r, 1);
  r.NumberOfCore = 3;
  ASSERT_TRUE(r.ReportLossData::Reset(3));
  SetEvents(r, 4);
  r.Event[1].Connector[0] = 1;
  r.Event[2].ColumnType = 2;  // marked as not used: never judged
  r.RefColumnType[1] = 3;      // REF2 by connect type 2
  r.SetSpliceLimit(0, 2, 1000);
  r.SetCoreUsable(1, 0);
  // Direction 1 holds event j at the mirrored place 2 - j.
  auto both = [&](int32_t core, int32_t j, int32_t v0, int32_t v1) {
    r.SetLoss(0, core, j, v0);
    r.SetLoss(1, core, 2 - j, v1);
  };
  both(0, 0, 1000, 3000);       // mean 2000: NG against 1600
  both(0, 1, 2000, 2000);       // connector, 2300: good
  both(0, 2, 5000, 5000);       // not judged
  r.SetRefLoss(0, 0, 1700);     // NG
  r.SetRefLoss(1, 0, 1200);     // NG against connect type 2's 1000
  r.SetLoss(0, 0, 3, 99999);    // the fibre end is never judged
  for (int32_t j = 0; j < 3; ++j) both(1, j, 99999, 99999);
  r.SetRefLoss(0, 1, 99999);
  both(2, 0, kNoValue, 1500);   // one direction missing: the other one, good
  both(2, 1, 2400, kNoValue);   // NG
  r.SetRefLoss(0, 2, kNoValue);
  r.SetRefLoss(1, 2, 900);
  EXPECT_EQ(r.GetEventValue(0, 0, 0), 2000);
  EXPECT_EQ(r.GetEventValue(2, 0, 0), 1500);
  EXPECT_EQ(r.GetEventValue(2, 1, 0), 2400);
  both(2, 2, kNoValue, kNoValue);
  EXPECT_EQ(r.GetEventValue(2, 2, 0), kNoValue);

  EXPECT_EQ(r.GetColumnPageCount(), 1);
  EXPECT_EQ(r.CountPageNg(0), 4);
  EXPECT_EQ(r.CountNgOnPage({0, 1}), 0) << "no cores on the second row page";
  r.RefIsConnector[0] = 2;  // a flag that is neither: the column is not judged
  EXPECT_EQ(r.CountPageNg(0), 3);
}

// One way A(2) with REF1: four events a page; reflections are judged for connectors and REF1.
TEST(ReportJudgement, NgCountFollowsTheColumnsOfEachPage) {
  ReportData r;
  r.SetTableFormat(1);
  r.SetTableRefMeasurement(1);
  SetRefPoint(r, 0);
  r.NumberOfCore = 1;
  ASSERT_TRUE(r.ReportLossData::Reset(1));
  SetEvents(r, 7);
  r.Event[2].Connector[0] = 1;
  r.Event[3].Connector[0] = 1;
  r.RefIsConnector[0] = 1;
  r.SetRefLoss(0, 0, 2400);      // NG against the connector limit
  r.SetRefReflect(0, 0, 7000);   // NG
  r.SetLoss(0, 0, 0, 100);
  r.SetReflect(0, 0, 1, 9000);   // not a connector: its reflection is not judged
  r.SetLoss(0, 0, 2, 2200);
  r.SetReflect(0, 0, 2, 7000);   // NG
  r.SetLoss(0, 0, 3, 2500);      // NG, on the second page
  r.SetReflect(0, 0, 3, 100);
  r.SetLoss(0, 0, 4, 1700);      // NG
  r.SetLoss(0, 0, 6, 99999);     // the fibre end
  ASSERT_EQ(r.GetColumnPageCount(), 2);
  EXPECT_EQ(r.CountPageNg(0), 3) << "REF1 and events 0 to 2";
  EXPECT_EQ(r.CountPageNg(1), 2) << "events 3 to 6";
  r.SetCoreUsable(0, 0);
  EXPECT_EQ(r.CountPageNg(0), 0);
  r.SetCoreUsable(0, 1);
}

TEST(ReportEventValues, SetEventValueWritesBothDirections) {
  ReportData r;
  r.SetMeasMode(1);
  ASSERT_TRUE(r.ReportLossData::Reset(2));
  SetEvents(r, 5);
  r.SetEventValue(1, 0, 1, -2501);
  EXPECT_EQ(r.GetValue(0, 1, 0, 1), -2501);
  EXPECT_EQ(r.GetValue(1, 1, 3, 1), -2501);
  r.SetValue(1, 1, 3, 1, -2500);
  EXPECT_EQ(r.GetEventValue(1, 0, 1), -2501) << "the mean rounds half away from zero";
  r.SetValue(1, 1, 3, 1, INT32_MIN + 1);
  r.SetValue(0, 1, 0, 1, INT32_MIN + 1);
  EXPECT_EQ(r.GetEventValue(1, 0, 1), INT32_MIN + 1) << "no overflow in the sum";
  r.SetMeasMode(0);
  r.SetEventValue(1, 2, 0, 77);
  EXPECT_EQ(r.GetValue(1, 1, 1, 0), 0) << "one way writes direction 0 only";
  EXPECT_EQ(r.GetEventValue(1, 2, 0), 77);
}

class ReportTraces : public ::testing::Test {
 protected:
  void SetUp() override {
    report_.SetMeasMode(1);
    SetEvents(report_, 3);  // the splice, the connector and the fibre end
    BuildReferenceTrace(*report_.GetRefTrace(0), 50000);
    BuildReferenceTrace(*report_.GetRefTrace(1), -1);
    ASSERT_NE(report_.GetRefTrace(0)->Events[2].ReturnLoss, NoValue) << "the connector is reflective";
    ASSERT_EQ(report_.GetRefTrace(0)->Events[1].ReturnLoss, NoValue);
  }
  ReportData report_;
};

TEST_F(ReportTraces, EventKindsComeFromTheReferenceTraces) {
  report_.RefColumnType[0] = report_.RefColumnType[1] = 4;
  report_.RefIsConnector[0] = report_.RefIsConnector[1] = 2;
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t d = 0; d < 2; ++d) report_.Event[j].Used[d] = 0;
  report_.SetEventKindsFromTraces(-1);
  // Site 1 has a REF point, site 2 none.
  EXPECT_EQ(report_.RefColumnType[0], 1);
  EXPECT_EQ(report_.RefIsConnector[0], report_.GetRefTrace(0)->GetEventKind(0) == 0 ? 1 : 0);
  EXPECT_EQ(report_.RefColumnType[1], 4);
  EXPECT_EQ(report_.RefIsConnector[1], 2);
  for (int32_t d = 0; d < 2; ++d) {
    EXPECT_EQ(report_.Event[0].Connector[d], 0) << d;
    EXPECT_EQ(report_.Event[1].Connector[d], 1) << d;
    EXPECT_EQ(report_.Event[2].Connector[d], report_.GetRefTrace(d)->GetEventKind(3) == 0 ? 1 : 0) << d;
    for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(report_.Event[j].Used[d], 1) << d << " " << j;
  }
}

TEST_F(ReportTraces, EventKindsOfOneSite) {
  struct Case {
    int32_t site;
    bool site1Changed, site2Changed;
  };
  for (const Case c : {Case{0, true, false}, Case{1, false, true}}) {
    for (int32_t d = 0; d < 2; ++d) report_.Event[1].Connector[d] = 7;
    report_.RefColumnType[0] = 4;
    report_.RefSiteSelector = c.site;
    report_.SetEventKindsFromTraces(10);
    EXPECT_EQ(report_.Event[1].Connector[0] != 7, c.site1Changed) << c.site;
    EXPECT_EQ(report_.Event[1].Connector[1] != 7, c.site2Changed) << c.site;
    EXPECT_EQ(report_.RefColumnType[0] == 1, c.site1Changed) << "the REF column of site 1 only with site 1";
  }
  report_.SetMeasMode(0);
  report_.Event[1].Connector[1] = 7;
  report_.SetEventKindsFromTraces(10);
  EXPECT_EQ(report_.Event[1].Connector[1], 7) << "one way has no direction 1";
}

TEST_F(ReportTraces, CellViewPlacesTheTraceOnTheEvent) {
  testing_support::ScopedReportFlow flow;
  report_.SetEventPrint(1);
  ZeltoOtdrData trace;
  BuildReferenceTrace(trace, -1);
  const ZeltoOtdrData& ref = *report_.GetRefTrace(0);

  // Nothing without per-event cells, in total-table mode, or for the start and the end.
  EXPECT_EQ(report_.SetEventCellView(1, trace, 0, 0), kNoEventCellView);
  flow->SetMode(ReportModeWavePrint);
  report_.SetEventPrint(0);
  EXPECT_EQ(report_.SetEventCellView(1, trace, 0, 0), kNoEventCellView);
  report_.SetEventPrint(1);
  for (int32_t n : {0, 3, -1, 4}) EXPECT_EQ(report_.SetEventCellView(n, trace, 0, 0), kNoEventCellView) << n;
  EXPECT_EQ(trace.GetMarker(MarkerM2), -1) << "nothing was placed";

  ASSERT_EQ(report_.SetEventCellView(2, trace, 0, 0), 2);
  const OtdrEventData& e = ref.Events[2];
  for (int32_t k = 0; k < kMarkerKindCount; ++k)
    EXPECT_EQ(trace.GetMarker(k), e.Markers[k] < 0 ? -1 : trace.IndexToDistance(e.Markers[k])) << k;
  EXPECT_EQ(trace.Header->Cursor, trace.GetMarker(MarkerM2));
  EXPECT_EQ(trace.SelectedEvent, 2);
  EXPECT_EQ(trace.CurrentEvent, 2);
  // The zooms close in on the event and the view is centred on it.
  EXPECT_GT(trace.ViewState.XZoom, 1.0);
  EXPECT_GT(trace.ViewState.YZoom, 1.0);
  EXPECT_LE(trace.GetDisplayLeft(), trace.Header->Cursor);
  EXPECT_GE(trace.GetDisplayRight(), trace.Header->Cursor);

  // A view kept with the event is taken as it is.
  OtdrEventData& kept = report_.GetRefTrace(0)->Events[1];
  kept.ViewXZoom = 4.0;
  kept.ViewYZoom = 2.5;
  kept.ViewXOffset = 123000;
  kept.ViewYOffset = 20000;
  kept.ViewLevel = trace.GetLevel(kept.Markers[MarkerM2]) + 300;
  ASSERT_EQ(report_.SetEventCellView(1, trace, 0, 0), 1);
  EXPECT_DOUBLE_EQ(trace.ViewState.XZoom, 4.0);
  EXPECT_DOUBLE_EQ(trace.ViewState.YZoom, 2.5);
  EXPECT_EQ(trace.ViewState.XOffset, 123000);
  EXPECT_EQ(trace.ViewState.YOffset, 20000 - 300);

  // Own markers: the trace's own entry.
  trace.Events[1].Markers[MarkerM2] = kEditEvent1 + 7;
  ASSERT_EQ(report_.SetEventCellView(1, trace, 0, 1), 1);
  EXPECT_EQ(trace.GetMarker(MarkerM2), trace.IndexToDistance(kEditEvent1 + 7));
}

}  // namespace
