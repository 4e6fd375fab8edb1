// Event entries <-> instrument-style tables, the markers of a trace and the kind of an entry.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/RecordingTraceServices.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// The braces fill the row in the order Code, M1, M2, Y2, M3. A table row has no column for Y1 or
// Y3, so those two markers cannot come out of a load.
void SetRow(ZeltoOtdrData& t, int row, uint16_t code, uint16_t m1, uint16_t m2, uint16_t y2, uint16_t m3) {
  t.EventTable->Rows[row] = OtdrEventRow{code, m1, m2, y2, m3};
}

// Positions here are a thousand times the sample index of the row's M2, so M2 5000 goes with
// position 5000000. A bound of 1 marks the return loss as not exact.
void SetResult(ZeltoOtdrData& t, int row, int32_t pos, int32_t splice, int16_t bound, int32_t rl, int32_t cum,
               int32_t lpd) {
  t.ResultTable->Rows[row] = OtdrResultRow{pos, splice, bound, rl, cum, lpd};
}

// Two events between a start at 100 and an end at 15000, with values that mean "no value".
void FillTables(ZeltoOtdrData& t) {
  t.Sampling->SampleCount = 20000;
  t.EventTable->Count = 2;
  t.EventTable->StartIndex = 100;
  t.EventTable->EndIndex = 15000;
  SetRow(t, 0, 4, 250, 5000, 5150, 8980);
  SetRow(t, 1, 1, 5150, 9000, 9150, 14980);
  // Row 2 is one past Count and belongs to the fibre end, which is why its M2 equals EndIndex.
  SetRow(t, 2, 14, 9150, 15000, 15010, 15020);
  t.ResultTable->Count = 2;
  SetResult(t, 0, 5000000, 0, 0, 999999, 1750, 350);
  SetResult(t, 1, 9000000, 300, 1, 45000, 3300, 0);
  // The end takes its splice loss of 120 from this row, but its position from EndPosition. The 0
  // here would show up in the entry if the load used the wrong field.
  SetResult(t, 2, 0, 120, 0, 0, 0, 0);
  t.ResultTable->EndPosition = 15000000;
  t.ResultTable->EndReturnLossBound = 1;
  t.ResultTable->EndReturnLoss = 0;
  t.ResultTable->EndCumulativeLoss = 5400;
  t.ResultTable->EndLossPerDistance = 350;
  t.ResultTable->EndAtLastSample = 1;
  t.ResultTable->TotalLoss = 2564;
  t.ResultTable->TotalReturnLoss = 30279;
  t.ResultTable->TotalUnitLoss = 341;
}

TEST(EventTables, LoadBuildsStartEventsAndEndWithNoValues) {
  ZeltoOtdrData t;
  FillTables(t);
  // Four entries come from two table events: a start, the two events and the end. The argument 1
  // asks for a freshly built start entry, while 0 keeps the one already in slot 0.
  ASSERT_EQ(t.LoadEventsFromTables(1), 4);
  ASSERT_EQ(t.EventCount, 4);

  const OtdrEventData& s = t.Events[0];
  EXPECT_EQ(s.Role, EventRoleStart);
  EXPECT_EQ(s.Markers[MarkerM2], 100);
  // StartIndex 100 times 1000 position units per sample gives 100000.
  EXPECT_EQ(s.Position, 100000);
  for (int k : {MarkerM1, MarkerY1, MarkerY3, MarkerY2, MarkerM3}) EXPECT_EQ(s.Markers[k], kUnsetMarkerIndex) << k;
  EXPECT_EQ(s.SpliceLoss, NoValue);

  const OtdrEventData& e1 = t.Events[1];
  EXPECT_EQ(e1.Role, EventRoleEvent);
  EXPECT_EQ(e1.Code, 4);
  EXPECT_EQ(e1.Markers[MarkerM1], 250);
  EXPECT_EQ(e1.Markers[MarkerM2], 5000);
  EXPECT_EQ(e1.Markers[MarkerY2], 5150);
  EXPECT_EQ(e1.Markers[MarkerM3], 8980);
  EXPECT_EQ(e1.Position, 5000000);
  EXPECT_EQ(e1.SpliceLoss, NoValue) << "0.000 dB reads back as no value";
  EXPECT_EQ(e1.ReturnLoss, NoValue) << "999999 reads back as no value";
  EXPECT_EQ(e1.CumulativeLoss, 1750);
  // The flag is the inverse of the table's ReturnLossBound: bound 0 in row 0 gives 1 here, and
  // bound 1 in row 1 gives 0 for the next entry.
  EXPECT_EQ(e1.ReturnLossExact, 1);

  const OtdrEventData& e2 = t.Events[2];
  EXPECT_EQ(e2.ReturnLoss, 45000);
  EXPECT_EQ(e2.ReturnLossExact, 0);
  EXPECT_EQ(e2.LossPerDistance, NoValue);

  const OtdrEventData& end = t.Events[3];
  EXPECT_EQ(end.Role, EventRoleEnd);
  EXPECT_EQ(end.Code, 14);
  EXPECT_EQ(end.Markers[MarkerM2], 15000);
  EXPECT_EQ(end.Markers[MarkerM1], 9150);
  EXPECT_EQ(end.Markers[MarkerM3], 15020);
  EXPECT_EQ(end.SpliceLoss, 120);
  // This comes from EndPosition. The end's return loss, cumulative loss and exactness come from
  // the End fields in the same way, and EndReturnLoss 0 turns into NoValue.
  EXPECT_EQ(end.Position, 15000000);
  EXPECT_EQ(end.ReturnLoss, NoValue);
  EXPECT_EQ(end.CumulativeLoss, 5400);
  EXPECT_EQ(end.ReturnLossExact, 0);
}

TEST(EventTables, StoreWritesTheEntriesBackWithNoValuesAsZero) {
  ZeltoOtdrData t;
  FillTables(t);
  t.LoadEventsFromTables(1);
  t.Events[2].Markers[MarkerY1] = 5200;  // only the text format keeps Y1 and Y3
  // Both tables are copied by value before the store, because the store rewrites them in place and
  // would otherwise be compared with itself.
  const OtdrEventTable before = *t.EventTable;
  const OtdrResultTable resultsBefore = *t.ResultTable;

  t.StoreEventsToTables();
  const OtdrEventTable& et = *t.EventTable;
  const OtdrResultTable& rt = *t.ResultTable;
  EXPECT_EQ(et.Count, 2);
  EXPECT_EQ(rt.Count, 2);
  EXPECT_EQ(et.StartIndex, 100);
  EXPECT_EQ(et.EndIndex, 15000);
  // The last index is the sample count less one: 20000 samples give 19999. With no samples it
  // stays 0 and does not drop to -1, as the empty record further down shows.
  EXPECT_EQ(et.LastIndex, 19999);
  for (int row = 0; row <= 2; ++row) {
    const OtdrEventRow &a = et.Rows[row], &b = before.Rows[row];
    EXPECT_EQ(a.Code, b.Code) << row;
    EXPECT_EQ(a.M1, b.M1) << row;
    EXPECT_EQ(a.M2, b.M2) << row;
    EXPECT_EQ(a.Y2, b.Y2) << row;
    EXPECT_EQ(a.M3, b.M3) << row;
  }
  for (int row = 0; row < 2; ++row) {
    const OtdrResultRow &a = rt.Rows[row], &b = resultsBefore.Rows[row];
    EXPECT_EQ(a.Position, b.Position) << row;
    EXPECT_EQ(a.SpliceLoss, b.SpliceLoss) << row;
    EXPECT_EQ(a.ReturnLossBound, b.ReturnLossBound) << row;
    // The marker value 999999 does not survive the round trip: it loads as NoValue, and NoValue is
    // stored as 0. Both 0 and 999999 load as NoValue, so the entries still agree after a second
    // load.
    EXPECT_EQ(a.ReturnLoss, b.ReturnLoss == 999999 ? 0 : b.ReturnLoss) << row;
    EXPECT_EQ(a.CumulativeLoss, b.CumulativeLoss) << row;
    EXPECT_EQ(a.LossPerDistance, b.LossPerDistance) << row;
  }
  EXPECT_EQ(rt.Rows[2].SpliceLoss, 120);
  EXPECT_EQ(rt.EndPosition, 15000000);
  EXPECT_EQ(rt.EndReturnLossBound, 1);
  EXPECT_EQ(rt.EndReturnLoss, 0);
  EXPECT_EQ(rt.EndCumulativeLoss, 5400);
  // Rows 0 and 1 hold the events and row 2 the end, so row 3 is the first free one and has to
  // carry the empty code.
  EXPECT_EQ(et.Rows[3].Code, kEmptyEventCode);
  // No entry carries the fibre totals: the tables keep them through the rebuild.
  EXPECT_EQ(rt.EndAtLastSample, 1);
  EXPECT_EQ(rt.TotalLoss, 2564);
  EXPECT_EQ(rt.TotalReturnLoss, 30279);
  EXPECT_EQ(rt.TotalUnitLoss, 341);

  // And back: the same entries.
  OtdrEventData first[4];
  // The entries are saved first because the next load overwrites t.Events.
  std::copy(t.Events, t.Events + 4, first);
  ASSERT_EQ(t.LoadEventsFromTables(0), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(t.Events[i].Position, first[i].Position) << i;
    EXPECT_EQ(t.Events[i].Markers[MarkerM2], first[i].Markers[MarkerM2]) << i;
    EXPECT_EQ(t.Events[i].SpliceLoss, first[i].SpliceLoss) << i;
    EXPECT_EQ(t.Events[i].ReturnLoss, first[i].ReturnLoss) << i;
  }

  ZeltoOtdrData empty;
  empty.StoreEventsToTables();
  EXPECT_EQ(empty.EventTable->LastIndex, 0) << "no samples";
}

TEST(EventTables, CountsFromFilesAreCappedAtTheTables) {
  struct Case {
    uint16_t eventCount;
    int16_t resultCount;
    int32_t entries;
  };
  // The number of events is the smaller of the two counts read as signed, held between 0 and 100,
  // and the start and end add two. So 3 and 2 give 2 + 2 = 4, 150 and 150 give 100 + 2 = 102, and
  // 5 and -3 give 0 + 2 = 2.
  const Case kCases[] = {
      {2, 2, 4},           {3, 2, 4},          {2, 5, 4},        {0, 7, 2},
      {0xFFFF, 5, 2},      // read as signed: -1
      {0x8000, 0x7FFF, 2}, // -32768
      {150, 150, 102},     {0x7FFF, 0x7FFF, 102}, {5, -3, 2},
  };
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    FillTables(t);
    t.EventTable->Count = c.eventCount;
    t.ResultTable->Count = c.resultCount;
    EXPECT_EQ(t.LoadEventsFromTables(1), c.entries) << c.eventCount << " / " << c.resultCount;
    // Whatever the counts say, the last entry returned must be the fibre end, even when no event
    // lies between it and the start.
    EXPECT_EQ(t.Events[c.entries - 1].Role, EventRoleEnd);
  }

  ZeltoOtdrData t;
  FillTables(t);
  t.ResultTable->EndPosition = 0;
  t.EventCount = 9;
  EXPECT_EQ(t.LoadEventsFromTables(1), 0) << "no fibre end, no entries";

  // More ordinary entries than rows: the rows stop at 100, the end keeps its row.
  ZeltoOtdrData full;
  full.Sampling->SampleCount = 20000;
  // There are 102 entries: 0 to 100 are made ordinary events, with no start among them, and 101 is
  // the end. That is 101 events for the 100 rows open to them, one too many.
  full.EventCount = kMaxEventEntries;
  for (int i = 0; i < kMaxEventEntries; ++i) {
    full.Events[i].Role = EventRoleEvent;
    full.Events[i].Markers[MarkerM2] = 10 * (i + 1);
  }
  full.Events[kMaxEventEntries - 1].Role = EventRoleEnd;
  full.StoreEventsToTables();
  EXPECT_EQ(full.EventTable->Count, kEventRowCount - 1);
  // Entry 101 was given M2 = 10 * 102 = 1020, so finding 1020 in row 100 proves that the surplus
  // event did not take the end's row.
  EXPECT_EQ(full.EventTable->Rows[kEventRowCount - 1].M2, 10 * kMaxEventEntries);
}

TEST(EventTables, RecomputedLoadKeepsTheStartEntry) {
  ZeltoOtdrData t;
  FillTables(t);
  t.LoadEventsFromTables(1);
  // Role, splice loss and comment of the start entry are not held in the tables. A load with 0
  // therefore has to leave entry 0 alone, or these edits would be lost.
  t.Events[0].Role = EventRoleRefStart;
  t.Events[0].SpliceLoss = 250;
  t.Events[0].SetComment("ref");
  t.LoadEventsFromTables(0);
  EXPECT_EQ(t.Events[0].Role, EventRoleRefStart);
  EXPECT_EQ(t.Events[0].SpliceLoss, 250);
  EXPECT_STREQ(t.Events[0].Comment, "ref");
  // With 1 the start entry is built anew and the edits above are dropped.
  t.LoadEventsFromTables(1);
  EXPECT_EQ(t.Events[0].Role, EventRoleStart);
  EXPECT_EQ(t.Events[0].SpliceLoss, NoValue);
}

TEST(EventEntry, MarkerSlotsAndBoundedComment) {
  OtdrEventData e;
  EXPECT_EQ(e.GetMarker(MarkerY1), -1);
  e.SetMarker(MarkerY2, 77);
  EXPECT_EQ(e.GetMarker(MarkerY2), 77);
  // Kinds run from 0 to 5, so 6 is the first bad one. The entry ignores the write and reads it
  // back as 0, unlike the trace's own GetMarker, which answers -1 for a bad kind.
  e.SetMarker(6, 5);
  EXPECT_EQ(e.GetMarker(6), 0);
  // The 80 characters are more than the entry holds, so the text is cut to kEventCommentLength and
  // still ends in a terminator.
  e.SetComment(std::string(80, 'c').c_str());
  EXPECT_EQ(std::strlen(e.Comment), static_cast<size_t>(kEventCommentLength));
  e.SetComment(nullptr);
  EXPECT_STREQ(e.Comment, "");
}

TEST(TraceMarkers, KindsMapOntoTheHeaderStorageOrder) {
  ZeltoOtdrData t;
  const int32_t slotOf[kMarkerKindCount] = {HdrM1, HdrY1, HdrY3, HdrM2, HdrY2, HdrM3};
  for (int k = 0; k < kMarkerKindCount; ++k) {
    // Both fields are set again on each pass, so that the reset seen below is the work of this
    // kind's SetMarker call and not of an earlier one.
    t.SelectedEvent = 3;
    t.MarkerResultValid = 1;
    t.SetMarker(k, 1000 * (k + 1));
    EXPECT_EQ(t.Header->Markers[slotOf[k]], 1000 * (k + 1)) << k;
    EXPECT_EQ(t.GetMarker(k), 1000 * (k + 1)) << k;
    EXPECT_EQ(t.SelectedEvent, -1);
    EXPECT_EQ(t.MarkerResultValid, 0);
  }
  EXPECT_EQ(t.Modified, 0);
  // Six set markers also show that no two kinds share a header slot, since a shared slot would
  // leave another one at -1 and the count at 5.
  EXPECT_EQ(t.CountMarkers(), 6);
  t.SelectedEvent = 3;
  t.SetMarker(6, 5);
  EXPECT_EQ(t.SelectedEvent, -1) << "a bad kind stores nothing but still clears the selection";
  EXPECT_EQ(t.GetMarker(6), -1);
  // A position of -1 is how a marker is removed, and the count drops accordingly.
  t.SetMarker(MarkerY3, -1);
  EXPECT_EQ(t.CountMarkers(), 5);
}

TEST(TraceMarkers, CanPlaceMarkerKeepsTheSlotOrder) {
  constexpr int U = -1;
  struct Case {
    int markers[6];  // positions in MarkerKind order M1, Y1, Y3, M2, Y2, M3
    int kind;
    int position;
    int expected;
  };
  // M2 may go anywhere while M1 alone is set, so M2 can end up before M1, and M3 and Y2 are then
  // refused. Otherwise a marker has to lie strictly between its set neighbours: with M2 at 5000000
  // and M3 at 8000000, Y2 fits at 6000000 but not at 9000000. The order is not applied to
  // positions outside the samples.
  const Case kCases[] = {
      {{5000000, U, U, U, U, U}, MarkerM2, 1000000, 1},              // only M1: M2 anywhere
      {{U, U, U, 5000000, U, U}, MarkerM1, 9000000, 1},              // only M2: M1 anywhere
      {{5000000, U, U, 1000000, U, U}, MarkerM3, 8000000, 0},        // M2 before M1 refuses M3
      {{5000000, U, U, 1000000, U, U}, MarkerY2, 8000000, 0},
      {{5000000, U, U, U, U, U}, MarkerM3, 8000000, 0},              // M2 unset counts as before M1
      {{1000000, U, U, 5000000, U, U}, MarkerM3, 8000000, 1},
      {{1000000, U, U, 5000000, U, U}, MarkerM3, 4000000, 0},
      {{1000000, U, U, 5000000, U, U}, MarkerM3, 5000000, 0},        // strictly after
      {{1000000, U, U, 5000000, U, 8000000}, MarkerY2, 6000000, 1},
      {{1000000, U, U, 5000000, U, 8000000}, MarkerY2, 9000000, 0},
      {{1000000, U, U, 5000000, U, 8000000}, MarkerM1, 6000000, 0},
      {{1000000, U, U, 5000000, U, 8000000}, MarkerM1, 25000000, 1}, // beyond the samples
      {{1000000, U, U, 5000000, U, 8000000}, MarkerM1, -5, 1},       // before the start offset
      {{1000000, U, U, 5000000, U, 8000000}, MarkerY1, 2000000, 1},
      {{1000000, U, 3000000, 5000000, U, 8000000}, MarkerY1, 4000000, 0},
      {{1000000, U, U, 5000000, U, 8000000}, 6, 2000000, 0},
  };
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    t.Sampling->SampleCount = 20000;  // positions 0 .. 19999000
    // SetMarker stores without checking the order, which lets the table set up M2 before M1. A U
    // entry passes -1 and leaves the slot unset.
    for (int k = 0; k < 6; ++k) t.SetMarker(k, c.markers[k]);
    EXPECT_EQ(t.CanPlaceMarker(c.kind, c.position), c.expected)
        << "kind " << c.kind << " at " << c.position << " with M1 " << c.markers[0] << " M2 " << c.markers[3];
  }
}

TEST(TraceMarkers, MeasurementGettersAndSpans) {
  RecordingTraceServices services;
  ZeltoOtdrData t;
  t.MarkerResult->Loss12 = 1200;
  t.MarkerResult->SpliceLoss = kMarkerResultNone;
  t.MarkerResult->Saturated = 1;
  t.MarkerResultValid = 1;
  EXPECT_EQ(t.GetLoss12(), 1200);
  EXPECT_EQ(t.GetSpliceLoss(), NoValue);
  EXPECT_EQ(t.IsReturnLossExact(), 0);

  // Clearing the flag makes the next getter measure again and replace the stored results. The 1200
  // and the Saturated flag planted above must both be gone afterwards, and the flag is 1 again.
  t.MarkerResultValid = 0;  // measured afresh: no markers, no values
  EXPECT_EQ(t.GetLoss12(), NoValue);
  EXPECT_EQ(t.MarkerResultValid, 1);
  EXPECT_EQ(t.IsReturnLossExact(), 1);

  t.SetMarker(MarkerM1, 1000);
  t.SetMarker(MarkerM2, 5000);
  // A span is the difference of two marker positions, 5000 - 1000 = 4000. It has no value while
  // one of its markers is unset, as with M3 on the next line.
  EXPECT_EQ(t.GetMarkerSpan12(), 4000);
  EXPECT_EQ(t.GetMarkerSpan23(), NoValue);
  t.SetMarker(MarkerM3, 5500);
  EXPECT_EQ(t.GetMarkerSpan23(), 500);
}

TEST(EventKind, ReflectiveLossOrGainByTheEntrysOwnRow) {
  struct Case {
    int32_t role;
    int32_t returnLoss;
    int32_t splice;
    uint16_t ownRowCode;  // the event row the entry was built from
    int32_t kind;
  };
  // A known return loss gives 0, whatever the splice loss. A reference start also gives 0, and so
  // does an end whose code is 11 or 12. Otherwise the sign of the splice loss decides: 300 gives
  // 1, -200 gives 2, and a missing value counts as 1.
  const Case kCases[] = {
      {EventRoleEvent, 45000, 300, 1, 0},       {EventRoleEvent, NoValue, 300, 4, 1},
      {EventRoleEvent, NoValue, NoValue, 4, 1}, {EventRoleEvent, NoValue, -200, 6, 2},
      {EventRoleRefStart, NoValue, 300, 4, 0},  {EventRoleEnd, NoValue, 300, 11, 0},
      {EventRoleEnd, NoValue, 300, 12, 0},      {EventRoleEnd, NoValue, 300, 4, 1},
      {EventRoleEnd, NoValue, -200, 4, 2},
  };
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    t.EventCount = 4;
    t.Events[3].Role = c.role;
    t.Events[3].ReturnLoss = c.returnLoss;
    t.Events[3].SpliceLoss = c.splice;
    t.Events[3].Code = c.ownRowCode;
    t.EventTable->Rows[2].Code = c.ownRowCode;  // entry 3 comes from row 2
    // Row 3 has the entry's own index but belongs to the next entry. Its empty code would hide the
    // 11 and 12 cases if the lookup forgot to subtract one.
    t.EventTable->Rows[3].Code = kEmptyEventCode;
    EXPECT_EQ(t.GetEventKind(3), c.kind) << "role " << c.role << " code " << c.ownRowCode << " splice " << c.splice;
  }

  // A full list: the fibre end is entry 101, its row 100, the last the table has.
  ZeltoOtdrData full;
  // With 102 entries and 101 rows, looking up entry 101 without the shift by one would read past
  // the last row.
  full.EventCount = kMaxEventEntries;
  full.Events[101].Role = EventRoleEnd;
  full.Events[101].SpliceLoss = 100;
  full.EventTable->Rows[100].Code = 4;
  EXPECT_EQ(full.GetEventKind(101), 1);
  EXPECT_EQ(full.GetEventKind(102), 1) << "an index outside the entries reads as a loss";
}

}  // namespace
