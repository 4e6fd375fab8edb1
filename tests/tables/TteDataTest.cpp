// The shared record of the total-table editor: metrics, pages, NG counts, focus ring and
// scroll states, on small reports built in the test.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ScrollBar.h"
#include "report/ReportData.h"
#include "tables/TteData.h"
#include "tests/tables/TteTestReport.h"
#include "ui/ZeltoControls.h"

namespace {

using tte_testing::Shape;

// Exercises the editor's shared record without opening an editor window: each test fills a small
// report, ties a TteData to it and reads the results back. Column sizes and row positions follow
// the report at once, while the NG counts are held until something invalidates or recounts them.
// Page and focus changes go out as codes to the owner, and Recorder keeps those codes in order so
// that a test can count them. Where the codes do not matter, the owner is null.
struct Recorder : TteNotifyTarget {
  std::vector<int32_t> codes;
  int32_t Notify(int32_t code) override {
    codes.push_back(code);
    return 1;
  }
};

TEST(TteDataMetrics, ColumnsAndSizesPerFormat) {
  struct Case {
    int32_t format, columns, width;
  };
  // cw 7: a page of columns is always 64 x 7 + 64 pixels wide.
  const Case kCases[] = {{0, 8, 64}, {1, 4, 128}, {2, 4, 128}, {3, 8, 64}};
  ReportData r;
  TteData d(nullptr, r, 7, 14);
  for (const Case& c : kCases) {
    r.SetTableFormat(c.format);
    EXPECT_EQ(d.GetColumnsPerPage(), c.columns) << c.format;
    EXPECT_EQ(d.GetColumnWidth(), c.width) << c.format;
    // Both shapes give 512 pixels: 8 columns of 64 or 4 columns of 128.
    EXPECT_EQ(d.GetColumnsPerPage() * d.GetColumnWidth(), 64 * 7 + 64) << c.format;
  }
  EXPECT_EQ(d.GetRowHeight(), 22);
  // The offset is half the space left over, rounded down: four characters of 7 take 28 of 40,
  // which leaves 12 and gives 6. Six characters need 42 of 41, so the offset stops at 0 and does
  // not go negative.
  EXPECT_EQ(d.CenterOffset("ABCD", 40), 6);
  EXPECT_EQ(d.CenterOffset("ABCDE", 41), 3);
  EXPECT_EQ(d.CenterOffset("ABCDEF", 41), 0) << "too long";
  EXPECT_EQ(d.CenterOffset("", 41), 20);
}

TEST(TteDataPages, NumberAndPositionOnAThreeByThreeReport) {
  ReportData r;
  Shape(r, 81, 20);  // 3 column pages of 8, 3 row pages of 40
  Recorder owner;
  TteData d(&owner, r, 8, 16);
  ASSERT_EQ(r.GetColumnPageCount(), 3);
  EXPECT_EQ(d.GetPageCount(), 9);
  struct Case {
    int32_t n, columnPage, rowPage, firstColumn, firstRow;
  };
  // Pages run across before they run down: with 3 column pages, page 5 is column page 5 % 3 = 2
  // and row page 5 / 3 = 1. That puts its first cell at column 2 x 8 = 16 and row 1 x 40 = 40.
  const Case kCases[] = {{0, 0, 0, 0, 0}, {2, 2, 0, 16, 0}, {3, 0, 1, 0, 40}, {5, 2, 1, 16, 40}, {8, 2, 2, 16, 80}};
  for (const Case& c : kCases) {
    d.SetPage(c.n);
    EXPECT_EQ(d.GetPagePosition().ColumnPage, c.columnPage) << c.n;
    EXPECT_EQ(d.GetPagePosition().RowPage, c.rowPage) << c.n;
    EXPECT_EQ(d.GetPageNumber(), c.n);
    EXPECT_EQ(d.GetFirstColumn(), c.firstColumn) << c.n;
    EXPECT_EQ(d.GetFirstRow(), c.firstRow) << c.n;
  }
  // One code for each SetPage call, even the first, which asks for the page already shown.
  EXPECT_EQ(owner.codes, std::vector<int32_t>(5, TteNotifyDataChanged));

  // Limits under every page and no summary page: 32 cores a page, from the report itself.
  r.SetRequirePrint(1);
  // Page 3 starts the second row page, now at core 32 instead of 40. The 81 cores still need three
  // row pages (32 + 32 + 17), so the count stays 9.
  d.SetPage(3);
  EXPECT_EQ(d.GetFirstRow(), 32);
  EXPECT_EQ(d.GetPageCount(), 9);
}

TEST(TteDataNg, LazyCountsInvalidationAndPageRecount) {
  ReportData r;
  Shape(r, 41, 10);  // 2 column pages (events 0-7, 8-9), 2 row pages
  r.SetLoss(0, 0, 0, 1700);   // page 0
  r.SetLoss(0, 1, 3, 1800);   // page 0
  // Core 40 is the first of the second row page and event 8 the first of the second column page: 1
  // x 2 + 1 = 3.
  r.SetLoss(0, 40, 8, 1700);  // page 3
  TteData d(nullptr, r, 8, 16);
  EXPECT_EQ(d.GetPageNgCount(), 2);
  EXPECT_EQ(d.GetTotalNgCount(), 3);

  r.SetLoss(0, 0, 1, 1700);  // a new NG cell on page 0: the counts stand until invalidated
  EXPECT_EQ(d.GetPageNgCount(), 2);
  EXPECT_EQ(d.GetTotalNgCount(), 3);
  d.InvalidateNg();
  EXPECT_EQ(d.GetPageNgCount(), 3);
  EXPECT_EQ(d.GetTotalNgCount(), 4);

  r.SetLoss(0, 40, 8, 100);     // page 3 passes now
  d.SetPage(3);
  EXPECT_EQ(d.GetPageNgCount(), 0) << "the page is recounted";
  EXPECT_EQ(d.GetTotalNgCount(), 4) << "the total is not";
  d.RecountNg();
  EXPECT_EQ(d.GetTotalNgCount(), 3);
}

TEST(TteDataNg, OnePageTableTotalIsThePage) {
  ReportData r;
  Shape(r, 4, 5);
  r.SetLoss(0, 2, 1, 1700);
  r.SetLoss(0, 3, 2, 1700);
  TteData d(nullptr, r, 8, 16);
  ASSERT_EQ(d.GetPageCount(), 1);
  EXPECT_EQ(d.GetPageNumber(), 0);
  // The total is asked for before any page count, so it must not depend on one taken earlier.
  EXPECT_EQ(d.GetTotalNgCount(), 2);
  EXPECT_EQ(d.GetTotalNgCount(), d.GetPageNgCount());
}

TEST(TteDataFocus, RingAndTabKeys) {
  ReportData r;
  Recorder owner;
  TteData d(&owner, r, 8, 16);
  EXPECT_EQ(d.GetFocusIndex(), TteFocusDataEdit);
  d.SetFocusIndex(0);
  EXPECT_TRUE(owner.codes.empty()) << "the same index sends nothing";
  // Going back from index 0 wraps round to 14, the last of the ring.
  d.FocusPrevious();
  EXPECT_EQ(d.GetFocusIndex(), TteFocusFiberNum);
  d.FocusNext();
  EXPECT_EQ(d.GetFocusIndex(), TteFocusDataEdit);
  EXPECT_EQ(owner.codes, std::vector<int32_t>(2, TteNotifyFocus));

  struct Case {
    int32_t start, kind, handled, after;
  };
  const Case kCases[] = {
      {14, CeTab, 1, 0},        {0, CeShiftTab, 1, 14}, {5, CeTab, 1, 6},        {5, CeShiftTab, 1, 4},
      {5, CeNone, 0, 5},        {5, CeEnter, 0, 5},     {5, CeEsc, 0, 5},        {5, CeUp, 0, 5},
      {5, CeDown, 0, 5},        {5, CeRight, 0, 5},     {5, CeLeft, 0, 5},       {5, CeRightButton, 0, 5},
      {5, CeF2, 0, 5},
  };
  for (const Case& c : kCases) {
    d.SetFocusIndex(c.start);
    // Setting the start index may itself send a code, which would spoil the count below.
    owner.codes.clear();
    EXPECT_EQ(d.HandleTabKey(c.kind), c.handled) << c.kind;
    EXPECT_EQ(d.GetFocusIndex(), c.after) << c.kind;
    EXPECT_EQ(owner.codes.size(), static_cast<size_t>(c.handled)) << c.kind;
  }
}

TEST(TteDataScroll, FractionRoundingAndClamp) {
  ReportData r;
  TteData d(nullptr, r, 8, 16);
  EXPECT_EQ(d.GetScrollFraction(TteFrameHScroll), 0.0);
  TteScrollState& s = d.GetScrollState(TteGridHScroll);
  EXPECT_EQ(s.Maximum, 100);
  EXPECT_EQ(s.PageStep, 10);

  struct Case {
    int32_t min, max;
    double x;
    int32_t position;
  };
  // The position is Minimum plus x times the range, with halves rounded away from zero: -10 + 0.5
  // = -9.5 gives -10. The result is held to 16 bits, not to the range, so x = -5.0 gives -32768
  // although the minimum is 0.
  const Case kCases[] = {
      {0, 10000, 0.5, 5000},     {0, 10000, 0.00005, 1},     {0, 10000, 0.00004, 0},
      {-10, 0, 0.05, -10},       {-10, 0, 0.15, -9},         {0, 100000, 1.0, 32767},
      {-100000, 0, 0.0, -32768}, {0, 10000, -5.0, -32768},
  };
  for (const Case& c : kCases) {
    s.Minimum = c.min;
    s.Maximum = c.max;
    EXPECT_EQ(d.SetScrollFraction(TteGridHScroll, c.x), c.position) << c.min << ".." << c.max << " x " << c.x;
    EXPECT_EQ(s.Position, c.position);
  }
  s = TteScrollState{5, 5, 5, 1, 10};
  EXPECT_EQ(d.GetScrollFraction(TteGridHScroll), 5.0) << "an empty range gives the minimum";
  // The maximum comes first in the braces, then the minimum and the position: (2500 - 0) / 10000 =
  // 0.25.
  s = TteScrollState{10000, 0, 2500, 1, 10};
  EXPECT_DOUBLE_EQ(d.GetScrollFraction(TteGridHScroll), 0.25);
}

TEST(TteDataScroll, BarsReadIntoAStateAndStatesWrittenBack) {
  ReportData r;
  TteData d(nullptr, r, 8, 16);
  platform::Window parent;
  auto* bar = new platform::ScrollBar(&parent, 900, 0, 0, 200, 16, true);
  bar->SetRange(0, 10000);
  bar->SetPosition(1234);
  bar->SetLineMagnitude(3);
  bar->SetPageMagnitude(40);
  d.ReadScrollBar(*bar, TteFrameHScroll);
  const TteScrollState& s = d.GetScrollState(TteFrameHScroll);
  EXPECT_EQ(s.Minimum, 0);
  EXPECT_EQ(s.Maximum, 10000);
  EXPECT_EQ(s.Position, 1234);
  EXPECT_EQ(s.LineStep, 3);
  EXPECT_EQ(s.PageStep, 40);

  d.GetScrollState(TteGridVScroll) = TteScrollState{500, -500, -250, 7, 70};
  // The state written back is a different one from the state read, so values left over from the
  // read cannot pass for it.
  d.ApplyScrollState(*bar, TteGridVScroll);
  int32_t min = 0, max = 0;
  bar->GetRange(min, max);
  EXPECT_EQ(min, -500);
  EXPECT_EQ(max, 500);
  EXPECT_EQ(bar->GetPosition(), -250) << "the position after the range, so it is not held in the old one";
  EXPECT_EQ(bar->LineMagnitude(), 7);
  EXPECT_EQ(bar->PageMagnitude(), 70);
}

}  // namespace
