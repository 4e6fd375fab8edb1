#include <gtest/gtest.h>

#include "report/ReportLossData.h"

namespace {

TEST(ReportLossData, IndexFollowsCoreDirectionEventKind) {
  struct Case {
    int32_t direction, core, event, kind, index;
  };
  const Case kCases[] = {
      {0, 0, -1, 0, 0},     // REF1 of the first core
      {1, 0, -1, 0, 1025},  // REF2 of the first core
      {0, 1, 0, 4, 2059},   // second core, first event, loss per distance
      {0, 0, 0, 0, 5},
      {1, 0, 203, 4, 2049},  // the last value of a core
      {0, 999, -1, 0, 999 * 2050},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(ReportLossData::IndexOf(c.direction, c.core, c.event, c.kind), c.index)
        << c.direction << " " << c.core << " " << c.event << " " << c.kind;
}

TEST(ReportLossData, NamedAccessorsMapToTheirKinds) {
  ReportLossData t;
  ASSERT_EQ(t.Reset(2), 1);
  EXPECT_EQ(t.GetCount(), 2 * 2050);
  t.SetRefLoss(1, 1, 10);
  t.SetRefReflect(1, 1, 11);
  t.SetLoss(1, 1, 5, 20);
  t.SetReflect(1, 1, 5, 21);
  t.SetReflectMeasured(1, 1, 5, 1);
  t.SetValue3(1, 1, 5, 23);
  t.SetValue4(1, 1, 5, kNoValue);
  EXPECT_EQ(t.GetValue(1, 1, -1, 0), 10);
  EXPECT_EQ(t.GetValue(1, 1, -1, 1), 11);
  const int32_t kExpected[] = {20, 21, 1, 23, kNoValue};
  for (int32_t kind = 0; kind < 5; ++kind) EXPECT_EQ(t.GetValue(1, 1, 5, kind), kExpected[kind]) << kind;
  EXPECT_EQ(t.GetLoss(0, 1, 5), 0);  // the other direction is untouched
  EXPECT_EQ(t.GetLoss(1, 0, 5), 0);  // and so is the other core
}

TEST(ReportLossData, EmptyTableAndIndexesOutsideItAreHarmless) {
  ReportLossData t;
  ASSERT_EQ(t.Reset(1), 1);
  t.SetLoss(0, 0, 0, 7);
  // Reset(0) frees the table; gets give 0, sets do nothing.
  EXPECT_EQ(t.Reset(0), 0);
  EXPECT_FALSE(t.HasTable());
  EXPECT_EQ(t.GetCount(), 0);
  EXPECT_EQ(t.GetLoss(0, 0, 0), 0);
  EXPECT_EQ(t.SetLoss(0, 0, 0, 5), 5);  // the index is still given back
  EXPECT_EQ(t.GetLoss(0, 0, 0), 0);

  // A table never grows past its size, whatever the caller passes.
  ASSERT_EQ(t.Reset(1), 1);
  EXPECT_EQ(t.SetLoss(0, 1, 0, 9), 2055);
  EXPECT_EQ(t.GetLoss(0, 1, 0), 0);
  EXPECT_EQ(t.GetValue(0, -1, -1, 0), 0);
  EXPECT_EQ(t.GetValue(0, INT32_MAX, 0, 0), 0);

  // More cores than a report has, or none: no table, the number asked for kept.
  EXPECT_EQ(t.Resize(kMaxReportCores + 1), 0);
  EXPECT_FALSE(t.HasTable());
  EXPECT_EQ(t.GetCores(), kMaxReportCores + 1);
  EXPECT_EQ(t.Reset(-3), 0);
  EXPECT_EQ(t.Reset(kMaxReportCores), 1);
  EXPECT_EQ(t.GetCount(), kMaxReportCores * 2050);
}

TEST(ReportLossData, CopyIsIndependentOfItsSource) {
  ReportLossData source;
  source.Reset(3);
  source.SetLoss(1, 2, 100, 555);
  ReportLossData copy(&source);
  EXPECT_EQ(copy.GetCores(), 3);
  EXPECT_EQ(copy.GetLoss(1, 2, 100), 555);
  copy.SetLoss(1, 2, 100, 1);
  source.SetLoss(0, 0, 0, 2);
  EXPECT_EQ(source.GetLoss(1, 2, 100), 555);
  EXPECT_EQ(copy.GetLoss(0, 0, 0), 0);
}

}  // namespace
