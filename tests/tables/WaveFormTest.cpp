// The waveform report pages: which cells each page holds, the one-cell event list running on
// over a trace's pages, and what a page paints (cell places, headings, event rows, range pages).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "platform/Printer.h"
#include "platform/gdi/RecordingDc.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tables/WaveForm.h"
#include "tests/tables/TteEditorHost.h"
#include "tests/tables/TteTraceFiles.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoMDIClient.h"

namespace {

// Describes a report by numbers alone, so paging is tested without a window. q is the number of
// cells a page holds. eventPrint 1 asks for a cell per event, in order 0 by cores and in order 1
// by events. r1 and r2 are the entries in each site's reference trace.
WaveShape Shape(int32_t cores, int32_t twoWay, int32_t q, int32_t eventPrint = 0, int32_t order = 0,
                int32_t events = 0, int32_t r1 = 0, int32_t r2 = 0) {
  WaveShape s;
  s.Cores = cores;
  s.TwoWay = twoWay;
  s.PerPage = q;
  s.EventPrint = eventPrint;
  s.Order = order;
  s.MasterEvents = events;
  s.RefEntries[0] = r1;
  s.RefEntries[1] = r2;
  return s;
}

// "core/direction/event" of each cell, '*' for an empty one.
std::string Cells(const WaveShape& s, int32_t g) {
  // An event of -1 in the result stands for a cell with the whole trace. A page without cells
  // gives an empty string, which is also what is expected past the last page.
  std::string out;
  for (const WaveCell& c : WavePageCells(s, g)) {
    if (!out.empty()) out += " ";
    out += std::to_string(c.Core) + "/" + std::to_string(c.Direction) + "/" + std::to_string(c.Event);
    if (c.Empty) out += "*";
  }
  return out;
}

// The cell count includes places left free at the end of a core or an event: 2 cores with 5 events
// each at 4 a page take 2 pages each, so the count is 16 although 10 cells are filled. A report
// without cells still has one page, which is empty.
TEST(WavePaging, CellsAndPagesOfEachLayout) {
  struct Case {
    const char* what;
    WaveShape shape;
    int32_t cells, pages;
    int32_t page;
    const char* cellsOfPage;
  };
  const Case kCases[] = {
      {"10 cores one way, 4 a page: the third page holds cores 9 and 10", Shape(10, 0, 4), 10, 3, 2, "8/0/-1 9/0/-1"},
      {"10 cores two way, 2 a page: site 1 above site 2", Shape(10, 1, 2), 20, 10, 4, "4/0/-1 4/1/-1"},
      {"one cell a page two way: a trace a cell page", Shape(3, 1, 1), 6, 6, 3, "1/1/-1"},
      {"8 a page one way", Shape(9, 0, 8), 9, 2, 1, "8/0/-1"},
      {"event print with one cell a page shows whole traces", Shape(2, 0, 1, 1, 0, 5, 6), 2, 2, 1, "1/0/-1"},
      // Two way by cores: events 0..E-1 of each site, Q/2 of them a page, each core anew.
      {"two way by cores, first page", Shape(3, 1, 4, 1, 0, 4, 5, 5), 24, 6, 0, "0/0/0 0/1/0 0/0/1 0/1/1"},
      {"two way by cores, second core", Shape(3, 1, 4, 1, 0, 4, 5, 5), 24, 6, 3, "1/0/2 1/1/2 1/0/3 1/1/3"},
      {"two way by cores, Q = 2", Shape(2, 1, 2, 1, 0, 3, 4, 4), 12, 6, 4, "1/0/1 1/1/1"},
      // One way by cores: events 0..R-2, Q a page.
      {"one way by cores, end of a core", Shape(2, 0, 4, 1, 0, 0, 6), 16, 4, 1, "0/0/4"},
      {"one way by cores, next core", Shape(2, 0, 4, 1, 0, 0, 6), 16, 4, 2, "1/0/0 1/0/1 1/0/2 1/0/3"},
      // By events: events 1.. each on its own pages, the cores across them.
      {"one way by events, rest of event 1", Shape(5, 0, 4, 1, 1, 0, 6), 32, 8, 1, "4/0/1"},
      {"one way by events, event 2", Shape(5, 0, 4, 1, 1, 0, 6), 32, 8, 2, "0/0/2 1/0/2 2/0/2 3/0/2"},
      {"two way by events", Shape(3, 1, 4, 1, 1, 4, 5, 5), 24, 6, 3, "2/0/2 2/1/2"},
      // Site 2's reference trace has fewer entries: its later events are empty frames.
      {"no counterpart in site 2", Shape(1, 1, 4, 1, 0, 4, 5, 3), 8, 2, 1, "0/0/2 0/1/0* 0/0/3 0/1/0*"},
      // A reference trace that was never filled: no per-event cells, one empty page.
      {"one way, no reference trace, by cores", Shape(4, 0, 4, 1, 0, 5, 0), 0, 1, 0, ""},
      {"one way, reference of one entry, by events", Shape(4, 0, 4, 1, 1, 5, 1), 0, 1, 0, ""},
      {"no cores", Shape(0, 1, 4), 0, 1, 0, ""},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(CountWaveCells(c.shape), c.cells) << c.what;
    EXPECT_EQ(CountCellPages(c.shape), c.pages) << c.what;
    EXPECT_EQ(Cells(c.shape, c.page), c.cellsOfPage) << c.what;
    EXPECT_EQ(Cells(c.shape, c.pages), "") << c.what << ": nothing past the last page";
  }
}

TEST(WavePaging, EveryCellOfTheCountIsOnExactlyOnePage) {
  for (const WaveShape& s : {Shape(7, 1, 6, 1, 0, 5, 6, 6), Shape(7, 0, 8, 1, 1, 0, 9), Shape(5, 1, 4, 1, 1, 6, 7, 7)}) {
    std::map<std::string, int> seen;
    int32_t shown = 0;
    for (int32_t g = 0; g < CountCellPages(s); ++g) {
      const std::vector<WaveCell> cells = WavePageCells(s, g);
      EXPECT_FALSE(cells.empty()) << "page " << g;
      for (const WaveCell& c : cells) {
        ++shown;
        ++seen[std::to_string(c.Core) + "/" + std::to_string(c.Direction) + "/" + std::to_string(c.Event)];
      }
    }
    for (const auto& [cell, n] : seen) EXPECT_EQ(n, 1) << cell;
    // The count is of places, so it may exceed the cells shown. In the second shape events 1 to 7
    // each take a page of 8 for 7 cores: 56 places, 49 of them filled.
    EXPECT_LE(shown, CountWaveCells(s));
    EXPECT_GT(shown, CountWaveCells(s) - s.PerPage * CountCellPages(s));
  }
}

TEST(WaveEventList, RowsRunOnOverTheTracesPagesWithNoneLost) {
  // 60 one-line rows: 31 on the first page (lines 49..79), the rest from line 1 of the second.
  const std::vector<bool> plain(60, false);
  EXPECT_EQ(EventListPageCount(plain), 2);
  const std::vector<EventListLine> first = LayEventListPage(plain, 0);
  ASSERT_EQ(first.size(), 31u);
  EXPECT_EQ(first.front(), (EventListLine{0, kEventListFirstLine, false}));
  EXPECT_EQ(first.back(), (EventListLine{30, kEventListLastLine, false}));
  EXPECT_EQ(LayEventListPage(plain, 1).front(), (EventListLine{31, 1, false}));

  // Rows with comments take two lines; a row whose comment would not fit goes on the next page.
  std::vector<bool> commented(41, true);
  commented[0] = false;
  const int32_t pages = EventListPageCount(commented);
  EXPECT_EQ(pages, 2);
  std::vector<int32_t> rows, commentsOf;
  for (int32_t p = 0; p < pages; ++p) {
    const std::vector<EventListLine> lines = LayEventListPage(commented, p);
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_LE(lines[i].Line, kEventListLastLine);
      if (lines[i].Comment) {
        commentsOf.push_back(lines[i].Row);
        // Has to hold before lines[i - 1] is read, and also says that no page opens with a comment
        // cut off from its row.
        ASSERT_GT(i, 0u);
        EXPECT_EQ(lines[i - 1].Row, lines[i].Row);
        EXPECT_EQ(lines[i - 1].Line + 1, lines[i].Line) << "the comment right under its row";
      } else {
        rows.push_back(lines[i].Row);
      }
    }
  }
  ASSERT_EQ(rows.size(), 41u);
  for (int32_t i = 0; i < 41; ++i) EXPECT_EQ(rows[static_cast<size_t>(i)], i);
  EXPECT_EQ(commentsOf.size(), 40u);
  EXPECT_EQ(LayEventListPage(commented, 0).back(), (EventListLine{15, 79, true}));
  EXPECT_EQ(LayEventListPage(commented, 1).front(), (EventListLine{16, 1, false}));
  EXPECT_TRUE(LayEventListPage(commented, 2).empty());

  // Document pages over traces of different lengths.
  const std::vector<int32_t> perTrace{2, 1, 3};
  // d counts from 1, trace and page from 0. After traces of 2 and 1 pages, document page 4 is the
  // first of the third trace. 9 is past the 6 pages there are and is held at the last one.
  const struct {
    int32_t d, trace, page;
  } kPages[] = {{1, 0, 0}, {2, 0, 1}, {3, 1, 0}, {4, 2, 0}, {6, 2, 2}, {9, 2, 2}};
  for (const auto& c : kPages) {
    const WaveDocumentPage at = LocateWavePage(perTrace, c.d);
    EXPECT_EQ(at.CellPage, c.trace) << c.d;
    EXPECT_EQ(at.PageOfTrace, c.page) << c.d;
  }
}

TEST(WaveCellPlaces, OneColumnOrTwoByCellsAPage) {
  // A page of 104 columns of 10 and 80 lines of 20 after the margin of 90.
  const platform::Rect page{0, 0, 1130, 1600};
  const struct {
    int32_t q, header, i;
    platform::Rect cell;
  } kCases[] = {
      {1, 300, 0, {263, 300, 955, 950}},  {2, 300, 1, {263, 950, 955, 1600}}, {4, 300, 0, {90, 280, 584, 930}},
      {4, 300, 3, {610, 930, 1104, 1580}}, {6, 300, 5, {610, 1146, 1104, 1579}}, {8, 60, 7, {610, 1195, 1104, 1580}},
  };
  for (const auto& c : kCases) {
    const platform::Rect r = WaveCellRect(page, c.header, 20, c.q, c.i);
    EXPECT_EQ(r.left, c.cell.left) << c.q << "/" << c.i;
    EXPECT_EQ(r.top, c.cell.top) << c.q << "/" << c.i;
    EXPECT_EQ(r.right, c.cell.right) << c.q << "/" << c.i;
    EXPECT_EQ(r.bottom, c.cell.bottom) << c.q << "/" << c.i;
  }
}

// ---- Pages painted in the started program

// Text records joined line by line (by their top), in the order of x.
std::map<int32_t, std::string> Lines(const platform::RecordingDc& dc) {
  // Pieces at the same y are joined in order of x with no spaces added, so a line drawn in several
  // calls reads as one string. stable_sort keeps the drawing order of pieces at equal x.
  std::map<int32_t, std::vector<std::pair<int32_t, std::string>>> byLine;
  for (const platform::DcRecord& r : dc.RecordsOf(platform::DcOp::TextOut))
    byLine[r.points[0].y].push_back({r.points[0].x, r.text});
  std::map<int32_t, std::string> out;
  for (auto& [y, parts] : byLine) {
    std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& p : parts) out[y] += p.second;
  }
  return out;
}

bool HasText(const platform::RecordingDc& dc, const std::string& text) {
  // Searches one line at a time, so a text broken over two lines is not found.
  for (const auto& [y, line] : Lines(dc))
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Puts the program into the waveform print mode with PrintingCount raised, since a page draws
// nothing outside printing. Pages go into a recording context, and WaveCellRect tells the tests
// where on kPage to look. TearDown takes back the count and the mode before the base fixture's own
// TearDown.
class WavePageTest : public tte_testing::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    report_ = GlobalReportData();
    ASSERT_NE(report_, nullptr);
    gReportFlow->SetMode(ReportModeWavePrint);
    report_->SetWaveChkPage(0);
    // Puts part k of the core heading in place k, so the tests can name a part by its index.
    for (int32_t k = 0; k < kCoreNoParts; ++k) report_->SetCoreNoItem(k, k);
    report_->SetCoreNoText(0, "");
    printer_ = &gZeltoApp->GetPrinter();
    ++gZeltoApp->PrintingCount;
  }
  void TearDown() override {
    --gZeltoApp->PrintingCount;
    gReportFlow->SetMode(ReportModeTotalTable);
    ProgramFixture::TearDown();
  }

  // Page p of a WaveForm over the range (0, 0: the document).
  void PaintPage(platform::RecordingDc& dc, int32_t p, int32_t first = 0, int32_t last = 0) {
    // The page number reaches the form through the printer's FromPage, which has to be set before
    // Paint. With a range it counts from the range's first page: p 1 in the range 3 to 4 is
    // document page 3.
    WaveForm page(gMdiClient, first, last);
    page.Create();
    printer_->Data().FromPage = p;
    page.Paint(dc, false, kPage);
  }

  // The master with that many events, each named when named is set.
  void Master(int32_t events, bool named) {
    // Needs NumberOfCore set beforehand, since the loss table is reset for that many cores. The
    // last event is made the fibre end after the loop has run Init on it.
    report_->SetEventNum(events - 1);
    for (int32_t j = 0; j < events; ++j) {
      report_->Event[j].Init();
      if (named) report_->Event[j].SetEventName(0, ("Joint " + std::to_string(j + 1)).c_str());
    }
    report_->Event[events - 1].End[0] = 1;
    ASSERT_TRUE(report_->ReportLossData::Reset(report_->NumberOfCore));
  }

  static constexpr platform::Rect kPage{0, 0, 1130, 1600};
  ReportData* report_ = nullptr;
  platform::Printer* printer_ = nullptr;
  testing_support::TempDir dir_;
};

// One way, a cell is one core, so 8 cores fill even the layout with 8 cells and each place has a
// heading to check.
TEST_F(WavePageTest, CellHeadingsSitInTheirCellsAndNameAnUnreadableFile) {
  // No trace files at all: every cell is an empty frame, its total loss unknown.
  report_->NumberOfCore = 8;
  report_->SetMeasMode(0);
  report_->SetSiteDirectory(0, dir_.Path().c_str());
  for (int32_t q = 0; q < 5; ++q) {
    report_->SetWaveFormat(q);
    platform::RecordingDc dc;
    PaintPage(dc, 1);
    const int32_t perPage = WaveCellsPerPage(q);
    const int32_t header = perPage < 7 ? 300 : 60;
    std::vector<platform::DcRecord> lines = dc.RecordsOf(platform::DcOp::LineTo);
    for (int32_t i = 0; i < perPage; ++i) {
      const platform::Rect cell = WaveCellRect(kPage, header, 20, perPage, i);
      // Headings are measured in 64ths of the cell's width, in whole pixels. A cell 494 wide gives
      // 7, so the underline lies 35 below the top and is 140 long.
      const int32_t cw = (cell.right - cell.left) / 64;
      const bool underlined = std::any_of(lines.begin(), lines.end(), [&](const platform::DcRecord& r) {
        const int32_t y = cell.top + 5 * cw;
        return r.points[0].x == cell.left && r.points[0].y == y && r.points[1].x == cell.left + 20 * cw &&
               r.points[1].y == y;
      });
      EXPECT_TRUE(underlined) << perPage << " cells, cell " << i;
    }
    EXPECT_TRUE(HasText(dc, std::string(report_->GetCoreNoItemName(2, 0)) + " -.---dB")) << perPage;
    EXPECT_TRUE(HasText(dc, std::string(report_->GetCoreNoItemName(0, 0)) + " 1")) << perPage;
  }
}

// Format 2 has the tall header with the items, format 4 the low one with the title alone. Chapter
// and page number are each right-aligned to four places, which gives "   2 -   10".
TEST_F(WavePageTest, HeaderItemsAndPageNumberOnlyWhereTheLayoutPutsThem) {
  report_->NumberOfCore = 2;
  report_->SetWaveTitle("Route 7 waveforms");
  report_->SetWaveItem(0, 0);
  report_->SetItemValue(0, "North exchange");
  report_->SetWaveChkPage(1);
  report_->SetWaveStartPage(10);
  report_->SetWaveChkChapter(1);
  report_->SetWaveChapterNum(2);
  report_->SetWavePositionAB(1);
  report_->SetWavePositionRCL(2);
  for (const auto& [format, items] : {std::pair{2, true}, std::pair{4, false}}) {
    report_->SetWaveFormat(format);
    platform::RecordingDc dc;
    PaintPage(dc, 1);
    EXPECT_TRUE(HasText(dc, "Route 7 waveforms")) << format;
    EXPECT_EQ(HasText(dc, "North exchange"), items) << format;
    EXPECT_EQ(HasText(dc, RptLayoutData::GetItemName(0)), items) << format;
    // Bottom left: y = 1600 - 1.5 x 20.
    EXPECT_EQ(Lines(dc)[1570], "   2 -   10") << format;
  }
}

TEST_F(WavePageTest, OneCellEventListRunsOnWithCommentsAndRangePagesFollowTheDocument) {
  tte_testing::WriteCoreTraces(*report_, dir_, {{100, 5000}, {200, 6000}}, {});
  report_->SetWaveFormat(0);
  report_->SetMasterMode(1, 1);
  Master(20, true);  // the start row and 20 named rows: 41 lines, two pages a trace

  platform::RecordingDc page1, page2;
  PaintPage(page1, 1);
  PaintPage(page2, 2);
  std::string all;
  int32_t names = 0;
  for (const platform::RecordingDc* dc : {&page1, &page2})
    for (const auto& [y, line] : Lines(*dc)) {
      if (line.rfind("Joint ", 0) == 0) ++names;
      all += line + "\n";
    }
  // The newline after the number keeps "Joint 1" from being found in "Joint 10" to "Joint 19".
  for (int32_t j = 1; j <= 20; ++j) EXPECT_NE(all.find("Joint " + std::to_string(j) + "\n"), std::string::npos) << j;
  EXPECT_EQ(names, 20) << "each name once";
  EXPECT_TRUE(HasText(page2, "Joint 17")) << "the rows that did not fit go on";
  EXPECT_EQ(Lines(page2).count(20), 1u) << "page 2 starts at line 1";
  const std::string core = std::string(report_->GetCoreNoItemName(0, 0)) + " ";
  EXPECT_TRUE(HasText(page1, core + "1"));
  EXPECT_FALSE(HasText(page2, core + "1")) << "heading and graph only on a trace's first page";

  // Range pages 3-4 are the second trace's two pages, numbered as in the whole document.
  report_->SetWaveChkPage(1);
  report_->SetWaveStartPage(10);
  report_->SetWavePositionAB(0);
  report_->SetWavePositionRCL(2);
  platform::RecordingDc range;
  PaintPage(range, 1, 3, 4);
  EXPECT_TRUE(HasText(range, core + "2"));
  // The range starts on document page 3, so the number is 10 + 3 - 1 = 12. It stands at y 0
  // because the position is now the top.
  EXPECT_EQ(Lines(range)[0], "  12");
  // Numbering a range must not change the start page setting, while MaxPage counts only the
  // range's two pages.
  EXPECT_EQ(report_->GetWaveStartPage(), 10);
  EXPECT_EQ(printer_->Data().MaxPage, 2);
  WaveForm whole(gMdiClient, 0, 0);
  whole.Create();
  EXPECT_EQ(whole.DocumentPageCount(), 4);
}

// Printed by cores, a reference trace of 5 entries gives events 0 to 3, which fill one page of 4
// cells. The cells are then told apart by the lines drawn in them.
TEST_F(WavePageTest, PerEventCellsShowTheirEventsViewNotTheWholeTrace) {
  tte_testing::WriteCoreTraces(*report_, dir_, {{1000, 9000}}, {});
  report_->SetWaveFormat(2);
  report_->SetWaveImage(1);
  report_->SetCoreUsable(0, 1);
  for (int32_t k = 0; k < kCoreNoParts; ++k) report_->SetCoreNoItem2(k, k);
  // The site's reference trace: the core's own file with three events between start and end.
  ZeltoOtdrData* ref = report_->GetRefTrace(0);
  ASSERT_NE(ref, nullptr);
  ASSERT_TRUE(report_->LoadTrace(0, 0, *ref));
  ref->EventCount = 5;
  const int32_t marks[5] = {0, 3000, 6000, 9000, 17000};
  for (int32_t n = 0; n < 5; ++n) {
    OtdrEventData& e = ref->Events[n];
    e = OtdrEventData{};
    e.Position = ref->IndexToDistance(marks[n]);
    // Markers are sample indices from 400 before the event to 400 after it. Those below zero are
    // raised to 0, so the start event has 0, 0, 0, 0, 100, 400, while the event at 3000 runs from
    // 2600 to 3400.
    const int32_t m[6] = {marks[n] - 400, marks[n] - 300, marks[n] - 100, marks[n], marks[n] + 100, marks[n] + 400};
    for (int32_t k = 0; k < 6; ++k) e.Markers[k] = std::max(m[k], 0);
    e.Role = n == 0 ? EventRoleStart : n == 4 ? EventRoleEnd : EventRoleEvent;
  }
  report_->SetEventPrint(1);
  report_->SetWaveOrder(0);

  platform::RecordingDc dc;
  PaintPage(dc, 1);
  // The lines drawn inside each cell, relative to the cell's corner.
  auto drawn = [&](int32_t i) {
    // Points are taken relative to the cell's corner; otherwise two cells with the same curve
    // would differ by their place alone. The right and bottom edges are left out, so a point on an
    // edge that two cells share counts for one of them.
    const platform::Rect cell = WaveCellRect(kPage, 300, 20, 4, i);
    std::vector<std::pair<int32_t, int32_t>> points;
    for (const platform::DcRecord& r : dc.Records()) {
      if (r.op != platform::DcOp::Polyline && r.op != platform::DcOp::LineTo) continue;
      for (const platform::Point& p : r.points)
        if (p.x >= cell.left && p.x < cell.right && p.y >= cell.top && p.y < cell.bottom)
          points.push_back({p.x - cell.left, p.y - cell.top});
    }
    return points;
  };
  const auto whole = drawn(0);  // event 0: the whole trace
  // Makes sure a curve was drawn, since an empty cell 0 would let the comparisons below pass
  // without showing any zoom.
  EXPECT_GT(whole.size(), 100u);
  for (int32_t i = 1; i < 4; ++i) EXPECT_NE(drawn(i), whole) << "event " << i << " is zoomed on its markers";
  EXPECT_NE(drawn(1), drawn(2));
}

// Two ways to get no output are checked: the fixture's printing count taken back for one painting,
// and then, with the count raised again, a page rectangle without any area.
TEST_F(WavePageTest, NothingPaintsOutsidePrinting) {
  report_->NumberOfCore = 2;
  --gZeltoApp->PrintingCount;
  platform::RecordingDc dc;
  PaintPage(dc, 1);
  ++gZeltoApp->PrintingCount;
  EXPECT_TRUE(dc.Records().empty());
  platform::RecordingDc empty;
  WaveForm page(gMdiClient, 0, 0);
  page.Create();
  page.Paint(empty, false, {0, 0, 0, 0});
  EXPECT_TRUE(empty.Records().empty());
}

}  // namespace
