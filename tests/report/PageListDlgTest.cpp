// The page list, opened as the editor opens it and driven by its buttons: which pages it lists
// in which order, what each line reads, which line buttons and scroll bar show, where Tab goes
// and which page comes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoResource.h"
#include "platform/Input.h"
#include "platform/ScrollBar.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/HelpRecorder.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/WindowDriver.h"
#include "report/PageListDlg.h"
#include "report/ReportData.h"
#include "tests/core/GlobalFixture.h"
#include "tests/tables/TteTestReport.h"
#include "ui/ZeltoControls.h"

namespace {

using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;

// Page numbers in the order the pane currently lists them, counted from 1.
std::vector<int32_t> PagesOf(const PageListDlg& dialog) {
  std::vector<int32_t> pages;
  for (const PageListEntry& e : dialog.Pane().Entries()) pages.push_back(e.PageNo);
  return pages;
}

// The texts the pane draws, top to bottom, and how many of them sit on red.
struct PaneShows {
  std::vector<std::string> lines;
  int32_t red = 0;
};
// Paints the pane into a recording device context and reads the records back, so no screen is
// needed. Each text output counts as one line, and a rectangle counts as red only if its brush has
// the resource colour that marks NG lines.
PaneShows PaintedLines(PageListDlg& dialog) {
  platform::RecordingDc dc;
  dialog.Pane().Paint(dc, true, dialog.Pane().GetClientRect());
  PaneShows out;
  const platform::Colour red = ZeltoResource::GetColor(4);
  for (const platform::DcRecord& r : dc.Records()) {
    if (r.op == platform::DcOp::TextOut) out.lines.push_back(r.text);
    if (r.op == platform::DcOp::Rectangle && r.brush.colour == red) ++out.red;
  }
  return out;
}

class PageList : public GlobalFixture {
 protected:
  // cores at 32 a page (limits printed) or 40, format 0 (8 columns a page) unless changed.
  void Make(int32_t cores, int32_t events, bool limitsPrinted) {
    // Pages are core pages times column pages, both rounded up. 100 cores and 12 events with
    // limits printed give 4 x 2 = 8 pages; without limits, 40 cores fit a page and it is 3 x 2 =
    // 6.
    tte_testing::Shape(report, cores, events);
    report.SetRequirePrint(limitsPrinted ? 1 : 0);
  }
  // n NG cells on page (r, k) of a table of 32 cores and 8 columns a page.
  void MarkNg(int32_t r, int32_t k, int32_t n) {
    // Puts the cells in the first column of the page, one core below the other. MarkNg(2, 1, 2)
    // sets cores 64 and 65 in column 8, which is page 6 of a table two column pages wide. More
    // than 32 cells would run into the next core page.
    for (int32_t c = 0; c < n; ++c) report.SetLoss(0, r * 32 + c, k * 8, 5000);
  }
  // Runs the list on request with the steps; returns what Execute returned.
  int32_t Run(PageListRequest& request, const std::function<void(DialogDriver&, PageListDlg&)>& steps) {
    ScriptedDialogs script;
    // The cast is to a reference, so a window of another class throws instead of handing the steps
    // a null dialog.
    script.ExpectWindow("PageListDlg", [&](DialogDriver& d) { steps(d, dynamic_cast<PageListDlg&>(d.Target())); },
                        1);
    // The script has to exist before Execute, which runs the steps while the dialog is open.
    // Execute gives 1 for Cancel as well as for a chosen line, so callers tell the two apart by
    // request.page.
    PageListDlg dialog(nullptr, &request);
    const int32_t result = dialog.Execute();
    EXPECT_EQ(script.Pending(), 0u);
    return result;
  }

  ReportData report;
};

TEST_F(PageList, OrdersReversalsAndTheNgSort) {
  Make(100, 12, true);  // 4 core pages x 2 column pages
  const int32_t ng[8] = {0, 3, 5, 1, 2, 2, 0, 4};  // by page number - 1
  for (int32_t p = 0; p < 8; ++p) MarkNg(p / 2, p % 2, ng[p]);
  struct Step {
    int32_t button;  // 0: as opened
    std::vector<int32_t> pages;
  };
  // Each inner list is one opening of the dialog, so the sort state starts anew with it. With the
  // counts above, NG order puts page 3 (5 cells) first, then 8 (4) and 2 (3). Event order straight
  // after it sorts within each column page: pages 1, 3, 5, 7 hold 0, 5, 2, 0 and come out as 3, 5,
  // 1, 7.
  const std::vector<std::vector<Step>> kRuns = {
      {{0, {1, 2, 3, 4, 5, 6, 7, 8}},
       {kPageListCoreOrder, {8, 7, 6, 5, 4, 3, 2, 1}},
       {kPageListCoreOrder, {1, 2, 3, 4, 5, 6, 7, 8}},
       {kPageListEventOrder, {1, 3, 5, 7, 2, 4, 6, 8}},
       {kPageListEventOrder, {8, 6, 4, 2, 7, 5, 3, 1}}},
      // Largest count first, equal counts in their order; a second press reverses.
      {{kPageListNgOrder, {3, 8, 2, 5, 6, 4, 1, 7}},
       {kPageListNgOrder, {7, 1, 4, 6, 5, 2, 8, 3}},
       // Back from the NG order: each group sorted by its counts, until the other order.
       {kPageListCoreOrder, {2, 1, 3, 4, 5, 6, 8, 7}},
       {kPageListEventOrder, {1, 3, 5, 7, 2, 4, 6, 8}},
       {kPageListCoreOrder, {1, 2, 3, 4, 5, 6, 7, 8}}},
      {{kPageListNgOrder, {3, 8, 2, 5, 6, 4, 1, 7}}, {kPageListEventOrder, {3, 5, 1, 7, 8, 2, 6, 4}}},
  };
  for (const std::vector<Step>& steps : kRuns) {
    // request.page counts from 0 while the listed numbers count from 1, so 5 stands for page 6.
    PageListRequest request{&report, 5};
    EXPECT_EQ(Run(request, [&](DialogDriver& d, PageListDlg& dialog) {
      for (const Step& s : steps) {
        if (s.button) d.Click(s.button);
        EXPECT_EQ(PagesOf(dialog), s.pages) << "after " << s.button;
        EXPECT_EQ(d.Text(kPageListFirstLine), std::to_string(s.pages[0]));
        EXPECT_EQ(d.Text(kPageListFirstLine + 7), std::to_string(s.pages[7]));
      }
      d.Click(kPageListCancel);
    }), 1);
    EXPECT_EQ(request.page, 5) << "Cancel keeps the page";
  }
}

TEST_F(PageList, LinesReadTheCoresTheColumnsAndTheNgCount) {
  struct Case {
    const char* what;
    int32_t cores, events, start;
    bool limitsPrinted;
    int32_t format, totalLoss;
    std::vector<std::string> lines;  // as drawn, top to bottom
  };
  // Builds the expected line from its three padded parts. The padding is part of the check, since
  // the drawn text is compared character by character.
  auto line = [](const char* cores, const char* columns, const char* ng) {
    return std::string(cores) + "    " + columns + "  " + "      " + ng;
  };
  // In the second case 70 cores from 101 at 32 a page give 101-132, 133-164 and a short last page
  // 165-170. A total loss column is named T_LOSS instead of numbered, and where it stands alone on
  // a page it is both ends of the range.
  const Case kCases[] = {
      {"40 cores at 40 a page, 20 columns", 40, 20, 1, false, 0, 0,
       {line("   1-  40", "     1-     8", "  0"), line("   1-  40", "     9-    16", "  0"),
        line("   1-  40", "    17-    20", "  0")}},
      {"first core 101 at 32 a page", 70, 6, 101, true, 0, 0,
       {line(" 101- 132", "     1-     6", "  2"), line(" 133- 164", "     1-     6", "  0"),
        line(" 165- 170", "     1-     6", "  0")}},
      {"A(2) with the total loss", 10, 5, 1, false, 1, 1,
       {line("   1-  10", "     1-     4", "  0"), line("   1-  10", "     5-T_LOSS", "  0")}},
      {"A(1) with the total loss", 10, 7, 1, false, 0, 1,
       {line("   1-  10", "     1-     8", "  0"), line("   1-  10", "T_LOSS-T_LOSS", "  0")}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Make(c.cores, c.events, c.limitsPrinted);
    report.SetStartCoreNo(c.start);
    report.SetTableFormat(c.format);
    report.SetTableTotalLoss(c.totalLoss);
    // Marks are set only with limits printed, because MarkNg reckons with 32 cores a page. Both
    // cells fall on the first page, hence one count of 2 and one red line.
    if (c.limitsPrinted) MarkNg(0, 0, 2);
    PageListRequest request{&report, 0};
    Run(request, [&](DialogDriver& d, PageListDlg& dialog) {
      const PaneShows shown = PaintedLines(dialog);
      EXPECT_EQ(shown.lines, c.lines);
      EXPECT_EQ(shown.red, c.limitsPrinted ? 1 : 0) << "only the line with NG cells is red";
      const int32_t count = static_cast<int32_t>(c.lines.size());
      // Checks all the line buttons, so those beyond the last page are proved hidden too.
      for (int32_t j = 0; j < kPageListLines; ++j) EXPECT_EQ(d.IsVisible(kPageListFirstLine + j), j < count) << j;
      EXPECT_FALSE(d.IsVisible(kPageListScrollBar)) << "8 pages or fewer";
      EXPECT_EQ(d.Caption(), "Page List");
      EXPECT_EQ(d.Text(kPageListCoreOrder), "Core No.");
      d.Click(kPageListCancel);
    });
  }
}

TEST_F(PageList, AChosenLineIsThePageThatComesBack) {
  Make(100, 12, true);
  PageListRequest request{&report, 0};
  EXPECT_EQ(Run(request, [&](DialogDriver& d, PageListDlg&) {
    d.Click(kPageListEventOrder);  // 1, 3, 5, 7, 2, ...
    // The third line in event order is page 5, which comes back as 4.
    d.Click(kPageListFirstLine + 2);
  }), 1);
  EXPECT_EQ(request.page, 4);
}

TEST_F(PageList, TabGoesRoundTheButtonsAndTheShownLinesWithoutActing) {
  Make(100, 12, false);  // 40 a page: 3 core pages x 2 = 6 pages
  PageListRequest request{&report, 1};
  // Collects the help calls, so that focus merely passing over Help can be told from Help being
  // pressed.
  platform::testing::ScopedHelpRecorder help;
  Run(request, [&](DialogDriver& d, PageListDlg& dialog) {
    EXPECT_EQ(d.FocusId(), kPageListCoreOrder);
    // 501 to 506 are the line buttons of the six pages. The hidden lines are left out of the
    // round, and the last stop is the button it began on.
    const std::vector<int32_t> forward = {kPageListEventOrder, kPageListNgOrder, kPageListCancel, kPageListHelp,
                                          501, 502, 503, 504, 505, 506, kPageListCoreOrder};
    for (int32_t expected : forward) {
      d.Key(platform::kVkTab);
      EXPECT_EQ(d.FocusId(), expected);
    }
    // Stops at Cancel rather than going all the way round, so that the single Tab further down
    // lands on Help.
    const std::vector<int32_t> backward = {506, 505, 504, 503, 502, 501, kPageListHelp, kPageListCancel};
    for (int32_t expected : backward) {
      d.Key(platform::kVkTab, platform::kMkShift);
      EXPECT_EQ(d.FocusId(), expected);
    }
    EXPECT_EQ(PagesOf(dialog), (std::vector<int32_t>{1, 2, 3, 4, 5, 6})) << "no button acted";
    EXPECT_TRUE(help.Calls().empty());
    // Enter acts: Help, and the focus is back on Help once the list has painted again.
    d.Key(platform::kVkTab);
    d.PressEnter();
    // The focus comes back through queued messages, so they have to be worked off before it is
    // checked.
    platform::testing::WindowDriver::Drain();
    ASSERT_EQ(help.Calls().size(), 1u);
    EXPECT_EQ(d.FocusId(), kPageListHelp);
    d.Focus(kPageListNgOrder);
    d.PressEnter();
    EXPECT_EQ(dialog.Order, PageListNgOrder);
    d.Focus(kPageListCancel);
    d.PressEnter();
  });
  EXPECT_EQ(request.page, 1);
}

TEST_F(PageList, MoreThanEightPagesScrollUnderTheEightLines) {
  Make(100, 20, true);  // 4 core pages x 3 column pages
  PageListRequest request{&report, 0};
  Run(request, [&](DialogDriver& d, PageListDlg& dialog) {
    EXPECT_TRUE(d.IsVisible(kPageListScrollBar));
    int32_t low = 0, high = 0;
    dialog.ScrollBar().GetRange(low, high);
    // The highest scroll position is the number of pages less the eight lines: 12 - 8 = 4.
    EXPECT_EQ(high, 4);
    // On the scroll bar, false moves towards the end of the list. Two steps put pages 3 to 10
    // under the eight lines, and the focus stays where it was.
    d.Spin(kPageListScrollBar, false);
    d.Spin(kPageListScrollBar, false);
    EXPECT_EQ(d.Text(kPageListFirstLine), "3");
    EXPECT_EQ(d.Text(kPageListFirstLine + 7), "10");
    EXPECT_EQ(d.FocusId(), kPageListCoreOrder);
    EXPECT_EQ(PaintedLines(dialog).lines.size(), 8u);
    d.Click(kPageListFirstLine + 7);
  });
  EXPECT_EQ(request.page, 9);
}

TEST_F(PageList, ATableOfMoreThan832PagesIsListedWhole) {
  Make(1000, 120, true);  // 32 core pages
  report.SetTableFormat(1);  // 4 columns a page: 30 column pages
  // Marks one cell on every seventh core and moves one column on each time, starting again after
  // 119 columns, so the NG cells spread over many pages.
  for (int32_t core = 0; core < 1000; core += 7) report.SetLoss(0, core, (core / 7) % 119, 9000);
  PageListRequest request{&report, 0};
  int32_t last = 0;
  Run(request, [&](DialogDriver& d, PageListDlg& dialog) {
    // ASSERT, because the lines below index into the entries. It leaves only this lambda, not the
    // whole test.
    ASSERT_EQ(dialog.Pane().Entries().size(), 960u);
    EXPECT_EQ(dialog.Pane().Entries().back().PageNo, 960);
    d.Click(kPageListEventOrder);
    // Event order lists the 32 core pages of the first column page before anything else, so index
    // 32 is the first core page again with its next columns: page 2.
    EXPECT_EQ(dialog.Pane().Entries()[32].PageNo, 2);
    d.Click(kPageListNgOrder);
    const std::vector<PageListEntry>& e = dialog.Pane().Entries();
    // Compares counts only, so pages with equal counts may stand in any order here.
    EXPECT_TRUE(std::is_sorted(e.begin(), e.end(), [](const auto& a, const auto& b) { return a.NgCount > b.NgCount; }));
    int32_t total = 0;
    for (const PageListEntry& x : e) total += x.NgCount;
    int32_t expected = 0;
    for (int32_t p = 0; p < 960; ++p) expected += report.CountPageNg(p);
    EXPECT_EQ(total, expected);
    // Keeps the comparison of the two sums from passing with nothing marked at all.
    EXPECT_GT(total, 0);
    dialog.ScrollBar().UserScroll(platform::kSbBottom);
    EXPECT_EQ(d.IsVisible(kPageListFirstLine + 7), true);
    // Kept outside the lambda because the check on request.page comes after the dialog has closed.
    last = e.back().PageNo;
    EXPECT_EQ(d.Text(kPageListFirstLine + 7), std::to_string(last));
    d.Click(kPageListFirstLine + 7);
  });
  EXPECT_EQ(request.page, last - 1);
}

}  // namespace
