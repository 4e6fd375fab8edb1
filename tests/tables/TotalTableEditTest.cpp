// The column labels the editor writes into its working copy, and where its frame bars go.
#include <gtest/gtest.h>

#include <string>

#include "report/ReportData.h"
#include "tables/TotalTableEdit.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Takes the number of events with the fibre end included, but stores one less, so the stored count
// is also the index of the end event. SetEvents(r, 6) stores 5, marks Event[5] as the end, and the
// labels come out as F1 to F5 followed by END.
void SetEvents(ReportData& r, int32_t events) {
  r.SetEventNum(events - 1);
  for (int32_t j = 0; j < kMaxMasterEvents; ++j) r.Event[j].Init();
  r.Event[events - 1].End[0] = 1;
}

// Site 0 stands behind REF1 and site 1 behind REF2. The point alone brings no REF column:
// SetTableRefMeasurement must be on as well.
void SetRefPoint(ReportData& r, int32_t site) { r.GetRefTrace(site)->Header->FixedPoints[FixedPointRef] = 1000; }

// REF1 moves every later label up by one slot, and one empty slot separates the last END or REF2
// from the totals. With n = 5 and no reference, END is in slot 5, slot 6 stays empty and TOTAL
// starts at 7; with both references in format 3, END is in 6, REF2 in 7 and TOTAL in 9 and 10.
// Formats 1 and 2 get one TOTAL, formats 0 and 3 two.
TEST(TteColumnLabels, ReferenceEndAndTotalLossSlots) {
  enum Refs { NoRef, Ref1, Both };
  struct Case {
    int32_t format;
    Refs refs;
    int32_t totalLoss;
    const char* labels;  // slots 0..10, '|' after each
  };
  // Five visible events (n = 5).
  const Case kCases[] = {
      {0, NoRef, 0, "F1|F2|F3|F4|F5|END||||||"},
      {0, Ref1, 0, "REF1|F1|F2|F3|F4|F5|END|||||"},
      {0, NoRef, 1, "F1|F2|F3|F4|F5|END||TOTAL|TOTAL|||"},
      {0, Ref1, 1, "REF1|F1|F2|F3|F4|F5|END||TOTAL|TOTAL||"},
      {1, NoRef, 1, "F1|F2|F3|F4|F5|END||TOTAL||||"},
      {1, Ref1, 1, "REF1|F1|F2|F3|F4|F5|END||TOTAL|||"},
      {2, Ref1, 1, "REF1|F1|F2|F3|F4|F5|END||TOTAL|||"},
      {2, Ref1, 0, "REF1|F1|F2|F3|F4|F5|END|||||"},
      {3, Ref1, 1, "REF1|F1|F2|F3|F4|F5|END||TOTAL|TOTAL||"},
      {3, Both, 0, "REF1|F1|F2|F3|F4|F5|END|REF2||||"},
      {3, Both, 1, "REF1|F1|F2|F3|F4|F5|END|REF2||TOTAL|TOTAL|"},
      {1, Both, 0, "REF1|F1|F2|F3|F4|F5|END|||||"},  // REF2 exists only in Type B
  };
  for (const Case& c : kCases) {
    ReportData r;
    SetEvents(r, 6);
    r.SetTableFormat(c.format);
    r.SetTableTotalLoss(c.totalLoss);
    r.SetTableTotalLossName("TOTAL");
    // Old text in every slot shows whether ResetColumnLabels also clears the slots it gives no
    // label.
    for (int32_t i = 0; i < kColumnLabels; ++i) r.SetColumnLabel(i, "old");
    if (c.refs != NoRef) {
      r.SetTableRefMeasurement(1);
      SetRefPoint(r, 0);
      if (c.refs == Both) SetRefPoint(r, 1);
    }
    ResetColumnLabels(r);
    std::string got;
    // Slot 10 is the highest that a case fills, so the slots from 11 on must be empty in all of
    // them.
    for (int32_t i = 0; i <= 10; ++i) got += std::string(r.GetColumnLabel(i)) + "|";
    EXPECT_EQ(got, c.labels) << "format " << c.format << " refs " << c.refs << " total " << c.totalLoss;
    for (int32_t i = 11; i < kColumnLabels; ++i) EXPECT_STREQ(r.GetColumnLabel(i), "") << i;
  }
}

TEST(TteColumnLabels, AMasterWithMoreEventsThanSlotsWritesNoFurther) {
  for (int32_t refMeasurement : {0, 1}) {
    ReportData r;
    SetEvents(r, 131);  // 130 visible events: END would sit past the last slot
    r.SetTableTotalLoss(1);
    r.SetTableTotalLossName("TOTAL");
    r.SetTableRefMeasurement(refMeasurement);
    // The point is set in both rounds, so only the measurement switch decides between REF1 and F1
    // in slot 0, and between F101 and F102 in slot 101.
    SetRefPoint(r, 0);
    for (int32_t i = 0; i < kColumnLabels; ++i) r.SetColumnLabel(i, "old");
    ResetColumnLabels(r);
    EXPECT_STREQ(r.GetColumnLabel(0), refMeasurement ? "REF1" : "F1");
    EXPECT_STREQ(r.GetColumnLabel(101), refMeasurement ? "F101" : "F102");
    for (int32_t i = kNamedColumns; i < kColumnLabels; ++i) EXPECT_STREQ(r.GetColumnLabel(i), "") << i;
    EXPECT_STREQ(r.GetColumnLabel(kColumnLabels), "") << "nothing past the last slot";
  }
}

// A bar takes 16 from the other direction, so one bar can force the second. An extent of 390 x 400
// needs the vertical bar for its height, which leaves a width of 384, less than 390, so the
// horizontal bar follows. An extent equal to the frame needs none.
TEST(TteFrameLayoutTest, BarsByExtent) {
  struct Case {
    int32_t extentWidth, extentHeight;
    bool h, v;
    platform::Rect client;
  };
  // A 400 x 300 frame client, bars 16 thick.
  const Case kCases[] = {
      {400, 300, false, false, {0, 0, 400, 300}},
      {500, 200, true, false, {0, 0, 400, 284}},   // narrower: bar 900 only
      {300, 400, false, true, {0, 0, 384, 300}},   // shorter: bar 901 only
      {390, 400, true, true, {0, 0, 384, 284}},    // shorter, then too narrow for the bar
      {410, 290, true, true, {0, 0, 384, 284}},    // too narrow, then too short beside bar 900
      {500, 500, true, true, {0, 0, 384, 284}},
  };
  for (const Case& c : kCases) {
    const TteFrameLayout l = LayoutTteFrame(400, 300, c.extentWidth, c.extentHeight, 16, 16);
    SCOPED_TRACE(::testing::Message() << c.extentWidth << " x " << c.extentHeight);
    EXPECT_EQ(l.horizontalBar, c.h);
    EXPECT_EQ(l.verticalBar, c.v);
    EXPECT_EQ(l.client.right, c.client.right);
    EXPECT_EQ(l.client.bottom, c.client.bottom);
    // Each bar ends at the client's edge, so with both shown the corner where they would meet
    // belongs to neither.
    if (l.horizontalBar) {
      EXPECT_EQ(l.horizontal.top, l.client.bottom);
      EXPECT_EQ(l.horizontal.bottom, 300);
      EXPECT_EQ(l.horizontal.right, l.client.right);
    }
    if (l.verticalBar) {
      EXPECT_EQ(l.vertical.left, l.client.right);
      EXPECT_EQ(l.vertical.right, 400);
      EXPECT_EQ(l.vertical.bottom, l.client.bottom);
    }
  }
}

TEST(TteSharedArraysTest, CancelPutsBackWhatTheCopyChangedInTheSharedArrays) {
  ReportData global;
  global.SetFiberLength(3, 1500000);
  global.SetTotalLoss(3, 420);
  global.SetTotalLoss(kMaxReportCores - 1, 7);
  ReportData copy(&global);
  TteSharedArrays atOpening;
  copy.SetFiberLength(0, 900000);  // computed at opening: stays
  // The snapshot must come after the lengths computed at opening and before the first edit:
  // Restore returns to this moment, which is why core 0 keeps 900000.
  atOpening.Take(copy);
  copy.SetFiberLength(3, 2000000);  // cell edits
  copy.SetTotalLoss(3, 999);
  copy.SetTotalLoss(kMaxReportCores - 1, 8);
  // Without sharing, the global values of core 3 would never change, and the checks on them below
  // would pass even if Restore did nothing.
  ASSERT_EQ(global.GetFiberLength(3), 2000000) << "the arrays are shared";
  atOpening.Restore(copy);
  EXPECT_EQ(global.GetFiberLength(3), 1500000);
  EXPECT_EQ(global.GetTotalLoss(3), 420);
  EXPECT_EQ(global.GetTotalLoss(kMaxReportCores - 1), 7);
  EXPECT_EQ(global.GetFiberLength(0), 900000);

  TteSharedArrays empty;  // never taken: restores nothing
  empty.Restore(copy);
  EXPECT_EQ(global.GetTotalLoss(3), 420);
}

}  // namespace
