// The single-trace printout's page arithmetic: the page count, where page 1's table starts,
// the lines a trace's table has, and which event each page begins with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/ZeltoWindow.h"
#include "trace/OtdrEventData.h"
#include "trace/ZeltoOtdrData.h"

namespace {

TEST(TracePrintLayout, BlocksOfPageOneEndAtTheirRows) {
  struct Case {
    TracePrintBlocks blocks;
    int32_t row;
  };
  const Case cases[] = {
      {{false, true, true, true}, 47},   // header 0-8, graph 9-33, marker block 34-46
      {{false, false, false, true}, 9},  // the header alone
      {{true, false, false, true}, 34},
      {{true, true, false, true}, 59},
      {{true, true, true, true}, 72},    // the marker block runs past the page
  };
  for (const Case& c : cases) EXPECT_EQ(RowAfterBlocks(c.blocks), c.row) << c.row;
}

TEST(TracePrintLayout, PageCountAndTableStart) {
  struct Case {
    int32_t row, lines;
    bool eventTable;
    int32_t maxPage, tableRow;
  };
  const Case cases[] = {
      {47, 14, true, 1, 47},   // t = 61 + 13 + 4 - 13 = 65
      {47, 15, true, 2, 47},   // t = 66
      {47, 0, true, 1, 47},
      {47, 66, true, 2, 47},   // 14 on page 1, 52 on page 2
      {47, 67, true, 3, 47},
      {9, 52, true, 1, 9},
      {9, 53, true, 2, 9},
      {61, 5, true, 2, 61},    // the title still fits: rows 61-64
      {62, 5, true, 2, 65},    // r + 4 > 65: the table begins on page 2, no title allowance
      {64, 52, true, 2, 65},
      {64, 53, true, 3, 65},
      {72, 10, true, 2, 72},   // all four blocks: r is past the page already
      {47, 100, false, 1, 47}, // no table: its lines and title count for nothing
      {62, 100, false, 1, 65},
  };
  for (const Case& c : cases) {
    const TracePrintPlan plan = PlanTracePrint(c.row, c.lines, c.eventTable);
    EXPECT_EQ(plan.MaxPage, c.maxPage) << "row " << c.row << ", " << c.lines << " lines";
    EXPECT_EQ(plan.TableRow, c.tableRow) << "row " << c.row << ", " << c.lines << " lines";
  }
}

// A trace with a start event, `events` events and the end; comments on the listed entries.
ZeltoOtdrData TraceWith(int32_t events, int32_t reference, std::vector<int32_t> commented = {}) {
  ZeltoOtdrData t;
  EXPECT_EQ(t.AllocateDataBlock(), 1);
  t.EventCount = events + 2;
  for (int32_t i = 0; i < t.EventCount; ++i) {
    t.Events[i].Position = 1000 + 500 * i;
    t.Events[i].Role = i == 0 ? EventRoleStart : i == t.EventCount - 1 ? EventRoleEnd : EventRoleEvent;
  }
  if (reference >= 0 && reference <= t.Events[0].Position) t.Events[0].Role = EventRoleRefStart;
  t.Header->FixedPoints[FixedPointRef] = reference;
  for (int32_t i : commented) t.Events[i].SetComment("note");
  return t;
}

TEST(TracePrintLayout, LinesOfTheTable) {
  struct Case {
    const char* what;
    int32_t events, reference;
    std::vector<int32_t> commented;
    int32_t lines;
  };
  const Case cases[] = {
      {"REF unset: the start has no line", 3, -1, {}, 4},
      {"REF on event 0", 3, 1000, {}, 5},
      {"REF before event 0", 3, 200, {}, 5},
      {"REF beyond event 0", 3, 1001, {}, 4},
      {"comments are lines", 3, -1, {1, 4}, 6},
      {"the start's comment counts only with REF", 3, -1, {0}, 4},
      {"the start's comment with REF", 3, 1000, {0}, 6},
      {"no events: start and end", 0, -1, {}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(PrintedLineCount(TraceWith(c.events, c.reference, c.commented)), c.lines) << c.what;
  ZeltoOtdrData empty;
  EXPECT_EQ(PrintedLineCount(empty), 0);
}

// The rows one page's table puts each line in, as "event:row" and "event:row+" for a comment.
std::vector<std::string> Lines(const std::vector<PrintedEvent>& events, int32_t first, int32_t row, int32_t* next) {
  std::vector<std::string> out;
  *next = LayEventTablePage(events, first, row, [&](int32_t e, int32_t r, bool comment) {
    out.push_back(std::to_string(e) + ":" + std::to_string(r) + (comment ? "+" : ""));
  });
  return out;
}

TEST(TracePrintLayout, TableRowsOfAPage) {
  int32_t next = -1;
  const std::vector<PrintedEvent> events = {{true, false}, {false, true}, {false, false}, {false, false}};
  EXPECT_EQ(Lines(events, 0, 47, &next), (std::vector<std::string>{"1:51", "1:52+", "2:53", "3:54"}));
  EXPECT_EQ(next, 4);
  // The row reached 65: the event goes to the next page.
  EXPECT_EQ(Lines(events, 0, 59, &next), (std::vector<std::string>{"1:63", "1:64+"}));
  EXPECT_EQ(next, 2);
  // A comment follows its event even from the last row, one row past the grid.
  EXPECT_EQ(Lines(events, 0, 60, &next), (std::vector<std::string>{"1:64", "1:65+"}));
  EXPECT_EQ(next, 2);
  // No table at row 64 and below.
  EXPECT_TRUE(Lines(events, 0, 64, &next).empty());
  EXPECT_EQ(next, 0);
  // A page after the end of the table has no rows.
  EXPECT_TRUE(Lines(events, 4, 9, &next).empty());
  EXPECT_EQ(next, 4);
}

TEST(TracePrintLayout, EachPageBeginsWhereThePreviousEnded) {
  // 30 events, every third with a comment: 40 lines after the start.
  std::vector<PrintedEvent> events(1, PrintedEvent{true, false});
  for (int32_t i = 1; i <= 30; ++i) events.push_back({false, i % 3 == 0});
  for (int32_t tableRow : {47, 9, 61, 65}) {
    int32_t first = 0;
    for (int32_t page = 1; page <= 3; ++page) {
      EXPECT_EQ(FirstEventOfPage(events, tableRow, page), first) << "table at " << tableRow << ", page " << page;
      int32_t next = 0;
      Lines(events, first, page == 1 ? tableRow : kPrintHeaderRows, &next);
      first = next;
    }
  }
  EXPECT_EQ(FirstEventOfPage(events, 47, 2), 12);  // rows 51-64: 14 lines, three of them comments
}

// With the layout's own set-ups the page count is the last page that holds a line. (A comment
// in a page's last row goes one row past it, and the count then reckons with one line more.)
TEST(TracePrintLayout, PageCountMatchesThePagesTheRowsFill) {
  for (int32_t row : {9, 34, 47, 59, 61, 62}) {
    for (int32_t n = 0; n <= 101; ++n) {
      std::vector<PrintedEvent> events(1, PrintedEvent{true, false});
      for (int32_t i = 1; i <= n; ++i) events.push_back({false, false});
      const int32_t lines = n;
      const TracePrintPlan plan = PlanTracePrint(row, lines, true);
      int32_t last = 1;
      for (int32_t page = 1, first = 0; first < static_cast<int32_t>(events.size()) && page < 10; ++page) {
        ASSERT_EQ(FirstEventOfPage(events, plan.TableRow, page), first);
        int32_t next = 0;
        if (!Lines(events, first, page == 1 ? plan.TableRow : kPrintHeaderRows, &next).empty()) last = page;
        first = next;
      }
      ASSERT_EQ(plan.MaxPage, last) << "row " << row << ", " << lines << " lines";
    }
  }
}

}  // namespace
