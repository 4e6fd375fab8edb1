// Printing a trace: the page layout window painted on a recording context (where each text and
// line lands), File > Print into a PDF file read back as text and pixels, the pages previewed
// out of order, and File > Trace Information.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/ZeltoAppData.h"
#include "dialogs/ZeltoPrintDlg.h"
#include "dialogs/ZeltoTraceInfoDlg.h"
#include "drawing/APXPrintOut.h"
#include "drawing/DspEventList.h"
#include "drawing/ZeltoWindow.h"
#include "formats/DataFileRW.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/Preview.h"
#include "platform/Printer.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/gdi/ScreenMetrics.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/MenuDriver.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "tests/support/EditableTrace.h"
#include "tests/support/PdfTools.h"
#include "tests/ui/AppStartFixture.h"
#include "trace/OtdrDataList.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoDialog.h"

namespace {

using platform::DcOp;
using platform::DcRecord;
using platform::Rect;
using platform::testing::DialogDriver;
using platform::testing::MenuDriver;
using platform::testing::PrinterDialog;
using platform::testing::PrinterDialogAnswer;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedPrinterDialogs;
using platform::testing::WindowDriver;

// The print dialog's controls.
constexpr int32_t kCurrentBox = 2161, kMarkerBox = 2162, kEventBox = 2163, kCurrentRadio = 2165;
// The cell of the recorded pages: 86 columns of 10, 65 rows of 16.
constexpr int32_t kCw = 10, kCh = 16;
// 860 by 1040 units, which keeps the expected positions easy to work out by hand.
const Rect kPage{0, 0, kPrintColumns * kCw, kPrintRows * kCh};

// Columns start after the left margin, whereas rows start at the top edge with none: Y(9) is
// simply 144.
int32_t X(int32_t column) { return kPrintLeftMargin + column * kCw; }
int32_t Y(int32_t row) { return row * kCh; }

// A horizontal line needs only one y, as Lines() drops the others.
struct Line {
  int32_t x0, x1, y, width;
};

// Starts the application with a PDF printer and offers two ways to look at a page: PaintPage
// records the drawing calls, and the static helpers turn the records into texts, lines and
// expected table rows.
class TracePrint : public apptest::AppStart {
 protected:
  void SetUp() override {
    // Before the start: the program's printer is the PDF printer.
    printers_ = std::make_unique<platform::testing::ScopedPrinterList>(std::vector<platform::PrinterEntry>{});
    Start();
    CloseViews();
    // Sets the print choices explicitly, so the page contents do not depend on what the start
    // loaded.
    gAppData->PrintMultiTrace = 0;
    gAppData->PrintCurrentTrace = gAppData->PrintMarkerInformation = gAppData->PrintEventTable = 1;
  }
  // Runs in the reverse order of SetUp: the application is taken down while the printer list is
  // still in place.
  void TearDown() override {
    AppStart::TearDown();
    printers_.reset();
  }

  // The editable trace with `extra` more events (every third with a comment) in slot 0.
  ZeltoOtdrData* AddTrace(int32_t extra, const char* label = "route 9", int32_t slot = 0) {
    auto t = apptest::MakeTrace(dir.File("long.VTD"));
    const int32_t end = t->UsedEventCount() - 1;
    // The last event is put aside because the first added event is written over its slot. It goes
    // back in behind the added ones, so the trace still finishes with its own end event.
    OtdrEventData last = t->Events[end];
    for (int32_t i = 0; i < extra; ++i) {
      // Copies the event before the end, a slot the loop does not write to, so every added event
      // has the same source. Positions rise by 100 each: the first lies 100 beyond the source, the
      // second 200.
      OtdrEventData e = t->Events[end - 1];
      e.Position = t->Events[end - 1].Position + (i + 1) * 100;
      e.SetComment(i % 3 == 2 ? ("comment " + std::to_string(i)).c_str() : "");
      t->Events[end + i] = e;
    }
    t->Events[end + extra] = last;
    // With four events at first, end is 3, and 6 added events fill slots 3 to 8. The end event
    // moves to 9 and the count becomes 10.
    t->EventCount = end + extra + 1;
    t->SetLabel(label);
    ZeltoOtdrData* raw = t.get();
    // The trace list is handed the pointer here and the unique_ptr gives it up. The raw pointer
    // was taken before that, so that the caller can still reach the trace.
    EXPECT_EQ(gOtdrDataList->Attach(t.release(), slot), 1);
    gOtdrDataList->Select(slot);
    return raw;
  }

  // Page `page` painted on a recording, as the printout paints it.
  std::vector<DcRecord> PaintPage(ZeltoWindow& window, int32_t page, const Rect& rect = kPage) {
    // The page number reaches Paint through the printer's data and not as an argument, so the
    // range is narrowed to one page around the call.
    platform::PrintData& data = app->GetPrinter().Data();
    data.FromPage = data.ToPage = page;
    platform::RecordingDc dc(platform::DeviceCaps{4960, 7016, 600, 600, true, 0});
    window.Paint(dc, false, rect);
    // Clears the range again so that this page is not carried into a later paint or print.
    data.FromPage = data.ToPage = -1;
    return dc.Records();
  }

  static std::vector<platform::TextRun> Texts(const std::vector<DcRecord>& records) {
    return platform::JoinTextRuns(records);
  }
  // Matches the whole text and returns the first hit, or null. The pointer leads into the caller's
  // vector, so it can be read only while that vector lives.
  static const platform::TextRun* Find(const std::vector<platform::TextRun>& runs, const std::string& text) {
    for (const platform::TextRun& r : runs)
      if (r.text == text) return &r;
    return nullptr;
  }
  // Keeps only LineTo records with two points at the same height, so slanted and vertical strokes
  // do not get in the way of the header checks.
  static std::vector<Line> Lines(const std::vector<DcRecord>& records) {
    std::vector<Line> out;
    for (const DcRecord& r : records)
      if (r.op == DcOp::LineTo && r.points.size() == 2 && r.points[0].y == r.points[1].y)
        out.push_back({r.points[0].x, r.points[1].x, r.points[0].y, r.pen.width});
    return out;
  }

  // The rows of the event table as the event list gives them, by event.
  static std::vector<std::pair<std::string, std::string>> RowTexts(const ZeltoOtdrData& t) {
    // The expected rows come from the event list itself, so the tests check where rows are placed
    // and need no copy of their format. Index 0 is the start event, which the printed table leaves
    // out.
    DspEventList list(nullptr);
    list.BuildTitles();
    std::vector<std::pair<std::string, std::string>> rows;
    for (int32_t i = 0; i < t.UsedEventCount(); ++i) {
      char row[DspEventList::kLineSize], comment[DspEventList::kCommentSize];
      list.GetRowText(row, comment, i, &t);
      rows.emplace_back(row, comment);
    }
    return rows;
  }

  // Held as a member because the list must be there before Start and last until after the base
  // TearDown.
  std::unique_ptr<platform::testing::ScopedPrinterList> printers_;
};

// A recording page window: PrintingCount raised while the test paints.
struct Printing {
  // The count goes up here and down in the destructor, so an ASSERT that leaves a test early still
  // puts it back.
  explicit Printing(ZeltoApp& app) : app_(app) { ++app_.PrintingCount; }
  ~Printing() { --app_.PrintingCount; }
  ZeltoApp& app_;
};

// Compares one recorded page with fixed grid positions, block by block from the top: header,
// graph, marker table, event table. A shift of a single row shows as a difference of 16.
TEST_F(TracePrint, PageOneHoldsTheHeaderTheBlocksAndTheTableInTheirRows) {
  ZeltoOtdrData& trace = *AddTrace(6);
  ZeltoWindow window(nullptr);
  Printing printing(*app);
  const std::vector<DcRecord> records = PaintPage(window, 1);
  const auto runs = Texts(records);

  struct Placed {
    std::string text;
    int32_t x, y;
  };
  const Placed header[] = {
      {gZeltoLib->GetText(2), X(4), Y(1)},
      {"Page      : 1", X(5), Y(3)},
      {"File Name : " + std::string(trace.Path), X(5), Y(4)},
      {"Label     : route 9", X(5), Y(5)},
      {"<< Current Trace >>", X(0), Y(9)},
      {"<< Marker Information >>", X(0), Y(34)},
      {"<< Event List >>", X(0), Y(47)},
  };
  for (const Placed& p : header) {
    const platform::TextRun* run = Find(runs, p.text);
    ASSERT_NE(run, nullptr) << p.text;
    EXPECT_EQ(run->at.x, p.x) << p.text;
    EXPECT_EQ(run->at.y, p.y) << p.text;
  }
  // The header's lines across the page: 2, 1 and 2 pixels wide.
  const std::vector<Line> lines = Lines(records);
  // A line runs through the middle of its row, and 8 is half the row height of 16. Rows 0, 2 and 6
  // therefore give y 8, 40 and 104.
  for (const Line& expected : {Line{90, kPage.right, Y(0) + 8, 2}, Line{90, kPage.right, Y(2) + 8, 1},
                               Line{90, kPage.right, Y(6) + 8, 2}}) {
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const Line& l) {
      return l.x0 == expected.x0 && l.x1 == expected.x1 && l.y == expected.y && l.width == expected.width;
    });
    EXPECT_TRUE(found) << "line at y " << expected.y;
  }
  // The marker block's labels in its rows.
  for (const Placed& p : {Placed{"Distance", X(3), Y(36)}, Placed{"Splice Loss", X(36), Y(36)},
                          Placed{"Return Loss", X(36), Y(37)}, Placed{"WL", X(1), Y(39)},
                          Placed{"ATTEN", X(1), Y(42)}}) {
    // Searches the single TextOut records and not the joined runs, so a label is found whatever
    // stands beside it in its row.
    const bool found = std::any_of(records.begin(), records.end(), [&](const DcRecord& r) {
      return r.op == DcOp::TextOut && r.text == p.text && r.points[0].x == p.x && r.points[0].y == p.y;
    });
    EXPECT_TRUE(found) << p.text;
  }
  // The graph stays inside its block, rows 11 to 31.
  for (const DcRecord& r : records) {
    // Only polylines are held to the block, from y 176 to 496. Texts and straight lines belong to
    // other parts of the page too.
    if (r.op != DcOp::Polyline) continue;
    for (const platform::Point& pt : r.points) {
      EXPECT_GE(pt.x, X(1));
      EXPECT_LE(pt.x, kPage.right);
      EXPECT_GE(pt.y, Y(11));
      EXPECT_LE(pt.y, Y(31));
    }
  }

  // The table: title lines in rows 49 and 50, the events from row 51 (the start event has no
  // line), each comment 6 columns in on the row below its event.
  char title1[DspEventList::kLineSize], title2[DspEventList::kLineSize];
  DspEventList list(nullptr);
  list.BuildTitles();
  list.GetTitleLines(title1, title2);
  ASSERT_NE(Find(runs, title1), nullptr);
  EXPECT_EQ(Find(runs, title1)->at.y, Y(49));
  EXPECT_EQ(Find(runs, title2)->at.y, Y(50));
  const auto rows = RowTexts(trace);
  // Counts printed rows, not events, since a comment takes a row of its own. Events 1 to 5 stand
  // in rows 51 to 55, the comment of event 5 in row 56, and event 6 follows in row 57.
  int32_t row = 51;
  for (int32_t i = 1; i < trace.UsedEventCount() && row < kPrintRows; ++i) {
    const platform::TextRun* run = Find(runs, rows[i].first);
    ASSERT_NE(run, nullptr) << "event " << i;
    EXPECT_EQ(run->at.x, X(0)) << "event " << i;
    EXPECT_EQ(run->at.y, Y(row++)) << "event " << i;
    if (rows[i].second.empty()) continue;
    const platform::TextRun* comment = Find(runs, rows[i].second);
    ASSERT_NE(comment, nullptr) << rows[i].second;
    EXPECT_EQ(comment->at.x, X(6));
    EXPECT_EQ(comment->at.y, Y(row++));
  }
  EXPECT_EQ(Find(runs, rows[0].first), nullptr) << "the start event is not printed";
  // Page 1 fixed the range: 9 events, 2 comments: 11 lines fit.
  EXPECT_EQ(app->GetPrinter().Data().MinPage, 1);
  EXPECT_EQ(app->GetPrinter().Data().MaxPage, 1);
}

TEST_F(TracePrint, LaterPagesGoOnWithTheTableWhateverThePageOrder) {
  ZeltoOtdrData& trace = *AddTrace(40);  // 43 lines and 13 comments: 56 over two pages
  ZeltoWindow window(nullptr);
  Printing printing(*app);
  // Page 1 is painted first because that paint works out the page range, which is read on the next
  // line.
  const auto page1 = PaintPage(window, 1);
  EXPECT_EQ(app->GetPrinter().Data().MaxPage, 2);
  const auto page2 = PaintPage(window, 2);
  const auto runs = Texts(page2);
  ASSERT_NE(Find(runs, "Page      : 2"), nullptr);
  // With no graph or marker block on this page, the table heading moves up to row 9, where page 1
  // has its graph heading.
  EXPECT_EQ(Find(runs, "<< Event List >>")->at.y, Y(9));
  EXPECT_EQ(Find(runs, "<< Current Trace >>"), nullptr);
  EXPECT_EQ(Find(runs, "<< Marker Information >>"), nullptr);
  // Page 2 begins with the event after the last one of page 1, in row 13.
  const auto rows = RowTexts(trace);
  const std::vector<PrintedEvent> events = PrintedEventsOf(trace);
  // 47 is the row of the event list heading on page 1, as in the test before. It decides how many
  // lines fit there and so which event opens page 2.
  const int32_t first = FirstEventOfPage(events, 47, 2);
  // Event first - 1 is looked up below. It must be at least 1, because event 0 is the start and is
  // not printed.
  ASSERT_GT(first, 1);
  // The run list is a temporary, so the pointer is only compared with null here and not read. This
  // check and the next one fix the page break from both sides: no event is printed twice and none
  // is lost.
  EXPECT_EQ(Find(Texts(page1), rows[first].first), nullptr);
  ASSERT_NE(Find(Texts(page1), rows[first - 1].first), nullptr);
  ASSERT_NE(Find(runs, rows[first].first), nullptr);
  // The distance from heading to first event is the same as on page 1: 47 to 51 there, 9 to 13
  // here.
  EXPECT_EQ(Find(runs, rows[first].first)->at.y, Y(13));
  ASSERT_NE(Find(runs, rows.back().first), nullptr) << "the end is on page 2";

  // Painted out of order, each page is drawn the same.
  auto same = [](const std::vector<DcRecord>& a, const std::vector<DcRecord>& b) {
    // Different lengths are ruled out first, so the loop can index both vectors with the same i.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (DescribeRecord(a[i]) != DescribeRecord(b[i])) return false;
    return true;
  };
  // A new window has not painted page 1 yet, so asking it for page 2 first shows that the page
  // does not lean on what an earlier paint left behind. Painting page 2 twice in a row covers the
  // repeat.
  ZeltoWindow fresh(nullptr);
  EXPECT_TRUE(same(PaintPage(fresh, 2), page2));
  EXPECT_TRUE(same(PaintPage(fresh, 1), page1));
  EXPECT_TRUE(same(PaintPage(fresh, 2), page2));
  EXPECT_TRUE(same(PaintPage(fresh, 2), page2));
}

// Notes, at every text, how many message boxes have been shown so far.
class BoxWatchingDc : public platform::RecordingDc {
 public:
  // Keeps a reference only, so the scripted boxes must outlive this context.
  explicit BoxWatchingDc(const platform::testing::ScriptedMessageBoxes& boxes) : boxes_(boxes) {}
  void TextOut(platform::Point p, const char* text, int32_t length) override {
    // The count is taken before the text is passed on to the recording, so a box that came up
    // earlier in the page shows from this entry on.
    shownAtText.push_back(boxes_.Shown().size());
    RecordingDc::TextOut(p, text, length);
  }
  std::vector<size_t> shownAtText;

 private:
  const platform::testing::ScriptedMessageBoxes& boxes_;
};

TEST_F(TracePrint, AMessageFromTheTableWaitsUntilThePageIsDrawn) {
  ZeltoOtdrData& trace = *AddTrace(3);
  trace.Events[2].Role = 9;  // no role the event list knows: it says so once
  ZeltoWindow window(nullptr);
  Printing printing(*app);
  platform::testing::ScriptedMessageBoxes boxes;
  boxes.Expect("DspEventList::CSVGetDataStr()", platform::kIdOk);
  BoxWatchingDc dc(boxes);
  // Paint is called directly here, because PaintPage makes its own context and could not count the
  // boxes.
  app->GetPrinter().Data().FromPage = 1;
  window.Paint(dc, false, kPage);
  // Fatal, because back() on an empty vector is undefined.
  ASSERT_FALSE(dc.shownAtText.empty());
  // The number of boxes shown so far does not fall, so 0 at the last text means 0 at each text
  // before it.
  EXPECT_EQ(dc.shownAtText.back(), 0u) << "no box in the middle of the page";
  EXPECT_EQ(boxes.Shown().size(), 1u) << "shown once the page was drawn";
  EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_F(TracePrint, OutsidePrintingOrOnAnEmptyRectangleNothingIsPainted) {
  AddTrace(2);
  // Made as a child of the client area and really created, so the size limits can be asked of a
  // live window.
  ZeltoWindow window(&Client());
  ASSERT_TRUE(window.Create());
  const platform::MinMaxInfo before = window.QueryMinMaxInfo();
  EXPECT_LT(before.maxTrackSize.cy, 32000);
  // PrintingCount is not raised yet, so the same call that fills a page further down must record
  // nothing.
  EXPECT_TRUE(PaintPage(window, 1).empty());
  {
    // The inner block limits the raised count, so the checks after it see the window outside
    // printing again.
    Printing printing(*app);
    EXPECT_EQ(window.QueryMinMaxInfo().maxTrackSize.cx, 32000);
    EXPECT_EQ(window.QueryMinMaxInfo().maxTrackSize.cy, 32000);
    EXPECT_EQ(window.QueryMinMaxInfo().maxSize.cy, 32000);
    // This rectangle has no width. The next has no height, as its top and bottom are both 10.
    EXPECT_TRUE(PaintPage(window, 1, Rect{0, 0, 0, 100}).empty());
    EXPECT_TRUE(PaintPage(window, 1, Rect{10, 10, 500, 10}).empty());
    EXPECT_FALSE(PaintPage(window, 1).empty());
  }
  // The limits follow the count at the time of asking: they are back to the earlier value once
  // printing is over.
  EXPECT_EQ(window.QueryMinMaxInfo().maxTrackSize.cy, before.maxTrackSize.cy);
  EXPECT_FALSE(window.IsWindowVisible());
  window.Destroy();
}

// The PDF text of a file with its blanks as pdftotext -layout leaves them.
std::string LayoutText(const std::string& pdf) {
  const std::string txt = pdf + ".layout.txt";
  // The quotes keep a path with blanks together as one shell argument.
  const std::string cmd = "pdftotext -layout '" + pdf + "' '" + txt + "'";
  // A failed run gives an empty string, which the caller tests before it searches the text.
  if (std::system(cmd.c_str()) != 0) return std::string();
  return testing_support::ReadFileBytes(txt);
}

// The rows of a grey image that are dark at column x, as runs (first row, height).
std::vector<std::pair<int, int>> DarkRuns(const testing_support::GreyImage& g, int x, int y0, int y1) {
  std::vector<std::pair<int, int>> runs;
  for (int y = y0; y < y1; ++y) {
    // Values run from dark to light, and anything from 128 up counts as paper. Row y1 itself is
    // not looked at.
    if (g.At(x, y) >= 128) continue;
    // A run ends just before first row plus height. With {8, 2} covering rows 8 and 9, a dark row
    // 10 makes it {8, 3}, while a dark row 11 after a light one starts a new run.
    if (!runs.empty() && runs.back().first + runs.back().second == y) ++runs.back().second;
    else runs.push_back({y, 1});
  }
  return runs;
}

// Goes through the real menu and dialogs, where the base class paints a window directly. The
// scripted answers must be in place before the command is chosen, because the dialogs open while
// it runs.
class TracePrintEndToEnd : public TracePrint {
 protected:
  // An ASSERT here leaves only this helper, not the test, so callers check afterwards that their
  // scripts were used up.
  void Choose(int32_t id) {
    MenuDriver menus(Frame());
    ASSERT_TRUE(menus.OpenPopup(0));
    ASSERT_TRUE(menus.Choose(id));
    WindowDriver::Drain();
  }
  // File > Print with Current Trace, Marker Information and Event Table; the PDF file named.
  void PrintTo(const std::string& pdf, bool ok = true) {
    ScriptedDialogs script;
    script.Expect(kPrintDlgTemplateId, [ok](DialogDriver& d) {
      d.Click(kCurrentRadio);
      d.Check(kCurrentBox, true);
      d.Check(kMarkerBox, true);
      d.Check(kEventBox, true);
      d.Click(ok ? kIdDlgOk : kIdDlgCancel);
    }, ok ? 1 : 2);
    ScriptedPrinterDialogs printerDialogs;
    // The file name is asked for only after OK. On Cancel no answer is prepared, since no printer
    // dialog is expected.
    if (ok) {
      PrinterDialogAnswer answer;
      answer.file = pdf;
      printerDialogs.Expect(PrinterDialog::FileName, answer);
    }
    Choose(CmFilePrintId);
    // Nothing pending means the print dialog did open, so a command that silently did nothing
    // fails here.
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(printerDialogs.Pending(), 0u);
  }
};

TEST_F(TracePrintEndToEnd, CancelStoresAndPrintsNothing) {
  AddTrace(2);
  // Both values differ from what the scripted dialog selects, one trace and the event table on. If
  // Cancel stored the choices, the checks below would see it.
  gAppData->PrintMultiTrace = 1;
  gAppData->PrintEventTable = 0;
  const std::string pdf = dir.File("cancelled.pdf");
  PrintTo(pdf, false);
  EXPECT_FALSE(platform::FileExists(pdf.c_str()));
  EXPECT_EQ(gAppData->PrintMultiTrace, 1);
  EXPECT_EQ(gAppData->PrintEventTable, 0);
  EXPECT_EQ(app->PrintingCount, 0);
  EXPECT_TRUE(Client().Children().empty()) << "the page window is gone";
}

TEST_F(TracePrintEndToEnd, FilePrintWritesThePagesAndThePreviewShowsThemInAnyOrder) {
  ASSERT_TRUE(testing_support::HavePdfTools()) << "pdftotext and pdftoppm are missing: scripts/setup installs poppler-utils";
  const std::string sor = dir.File("demo ab.sor");
  // Works on a copy in the test's own directory, so the shipped sample stays as it is. The blank
  // in the new name also goes through the printed file name.
  testing_support::WriteFileBytes(sor, testing_support::ReadFileBytes(testing_support::ShippedSor("demo_ab.sor")));
  ASSERT_EQ(gOtdrDataList->Open(sor.c_str(), -1), 1);
  ZeltoOtdrData& trace = *gOtdrDataList->CurrentTrace;
  trace.SetLabel("demo route");
  gAppData->PrintMultiTrace = 1;  // the dialog's choice replaces it
  const std::string pdf = dir.File("trace.pdf");
  PrintTo(pdf);
  EXPECT_EQ(app->PrintingCount, 0);
  EXPECT_EQ(gAppData->PrintMultiTrace, 0);
  EXPECT_EQ(gAppData->PrintCurrentTrace, 1);
  ASSERT_TRUE(platform::FileExists(pdf.c_str()));

  const int32_t lines = PrintedLineCount(trace);
  // The expected page count is worked out from the trace's own line count, with the table heading
  // in row 47, and then compared with the pages really in the file.
  const int32_t maxPage = PlanTracePrint(47, lines, true).MaxPage;
  EXPECT_EQ(testing_support::PdfPageCount(pdf), maxPage);
  const std::string text = LayoutText(pdf);
  ASSERT_FALSE(text.empty());
  std::printf("-- the PDF's text (%d pages, %d table lines):\n%s\n", maxPage, lines, text.c_str());
  // pdftotext ends each page with a form feed, so the text before the first one is page 1.
  const std::string page1 = text.substr(0, text.find('\f'));
  std::vector<std::string> expected = {gZeltoLib->GetText(2), "Page      : 1", "File Name : " + sor,
                                       "Label     : demo route", "<< Current Trace >>",
                                       "<< Marker Information >>", "<< Event List >>"};
  // Each event's distance, splice loss and return loss as the event list writes them.
  DspEventList list(nullptr);
  list.BuildTitles();
  for (int32_t i = 1; i < trace.UsedEventCount(); ++i) {
    char cell[DspEventList::kCellSize + 1], comment[DspEventList::kCommentSize];
    for (int32_t p = 0; p < DspEventList::kPositionCount; ++p) {
      const int32_t kind = list.KindAt(p);
      // Goes by the kind of each column and not by its position, so the check does not depend on
      // the column order.
      if (kind != EventColumnDistance && kind != EventColumnSpliceLoss && kind != EventColumnReturnLoss) continue;
      list.CSVGetDataStr(cell, comment, i, p, &trace);
      std::string value = cell;
      // Trims the padding, because the cell's width need not survive in the PDF text. A cell of
      // blanks only is emptied by this erase, the next one then starts at 0 on an empty string,
      // and the value is skipped.
      value.erase(0, value.find_first_not_of(' '));
      value.erase(value.find_last_not_of(' ') + 1);
      if (!value.empty()) expected.push_back(value);
    }
  }
  for (const std::string& e : expected) EXPECT_NE(page1.find(e), std::string::npos) << e;
  const std::string last = "Page      : " + std::to_string(maxPage);
  // Looks from the last page header to the end of the text, so the number found belongs to the
  // final page.
  EXPECT_NE(text.substr(text.rfind("Page      : ")).find(last), std::string::npos) << last;

  // Page 1's pixels: the two-pixel lines of the header where the grid puts them, the trace
  // inside the graph block.
  const testing_support::GreyImage g = testing_support::RenderPdfPage(pdf, 1, 96);
  ASSERT_TRUE(g.Ok());
  // The page is laid out in screen pixels, rows of a 65th of the page's height.
  const platform::DeviceCaps printerPage = app->GetPrinter().PageCaps();
  // Converts the page height from printer pixels to screen pixels, and the integer division drops
  // the fraction. A page of 7016 pixels at 600 per inch on a 96 per inch screen gives 1122.
  const int32_t logicalHeight = printerPage.heightPixels * platform::GetScreenMetrics().pixelsPerInchY /
                                printerPage.pixelsPerInchY;
  // Rounded down as well: 1122 / 65 is 17, so the 65 rows take 1105 and a small strip stays free
  // at the bottom.
  const int32_t rowHeight = logicalHeight / 65;
  // Turns layout units into pixels of the rendered image, whose resolution is chosen separately.
  const double scale = static_cast<double>(g.h) / logicalHeight;
  auto rowMiddle = [&](int32_t row) { return (row * rowHeight + rowHeight / 2) * scale; };
  const double ch = rowHeight * scale;
  // Samples one column, 20 pixels in from the right edge, over the first 8 rows. Only the lines
  // that cross the page should be dark there.
  const auto runs = DarkRuns(g, g.w - 20, 0, static_cast<int>(8 * ch));  // right of the texts
  // Fatal, because the checks below index three runs.
  ASSERT_EQ(runs.size(), 3u);
  // Rendering may round or blur an edge, so a line may lie up to 1.5 pixels off.
  EXPECT_NEAR(runs[0].first, rowMiddle(0), 1.5);
  EXPECT_NEAR(runs[1].first, rowMiddle(2), 1.5);
  EXPECT_NEAR(runs[2].first, rowMiddle(6), 1.5);
  EXPECT_GT(runs[0].second, runs[1].second) << "2 pixels against 1";
  EXPECT_GT(runs[2].second, runs[1].second);
  int inside = 0, between = 0;
  // Scans the middle half of the page's width. Rows 11 to 31 count as the graph, and rows 7.5 to 9
  // must be blank. The rest is left uncounted, as the graph's heading stands in row 9.
  for (int y = static_cast<int>(7.5 * ch); y < static_cast<int>(34 * ch); ++y)
    for (int x = g.w / 4; x < g.w * 3 / 4; ++x) {
      if (g.At(x, y) >= 128) continue;
      if (y >= 11 * ch && y < 31 * ch) ++inside;
      else if (y > 7.5 * ch && y < 9 * ch) ++between;
    }
  std::printf("-- page 1 at 96 ppi (%dx%d): header lines at y %d (%d px), %d (%d px), %d (%d px); %d dark pixels in "
              "the graph block, %d between header and graph\n",
              g.w, g.h, runs[0].first, runs[0].second, runs[1].first, runs[1].second, runs[2].first, runs[2].second,
              inside, between);
  EXPECT_GT(inside, 200) << "the trace and its grid";
  EXPECT_EQ(between, 0);

  // The same printout in a preview, pages 2, 1, 2: each page as it was drawn first. A longer
  // trace gives page 2 rows of its own.
  AddTrace(40, "long", 1);
  // The pages now show the longer trace, since AddTrace also selects what it attaches.
  ZeltoWindow pages(&Client());
  ASSERT_TRUE(pages.Create());
  APXPrintOut printout(app->GetPrinter(), "", &pages);
  // Without the raised count the page window paints nothing, and the previews would all be blank
  // and equal.
  Printing printing(*app);
  // Each call draws into a new bitmap, so nothing of an earlier page can remain in the image.
  auto render = [&](int32_t page) {
    platform::Bitmap image(496, 701);
    EXPECT_TRUE(platform::RenderPreviewPage(printout, app->GetPrinter().PageCaps(), page, image)) << page;
    return image;
  };
  auto same = [](const platform::Bitmap& a, const platform::Bitmap& b) {
    for (int32_t y = 0; y < a.Height(); ++y)
      for (int32_t x = 0; x < a.Width(); ++x)
        if (!(a.PixelAt(x, y) == b.PixelAt(x, y))) return false;
    return true;
  };
  // Page 2 is drawn before page 1 on purpose. The repeats below must match these first images
  // pixel for pixel.
  const platform::Bitmap second = render(2);
  const platform::Bitmap first = render(1);
  EXPECT_TRUE(same(render(2), second));
  EXPECT_TRUE(same(render(1), first));
  // Guards the comparisons above: blank images, or one page drawn for both numbers, would pass
  // them.
  EXPECT_FALSE(same(first, second));
  // Page 2's table rows run on from row 13 over most of the page.
  int inkRows = 0;
  // Rows 13 to 60 of 65 become pixel rows 140 to 646 in an image 701 high. More than 100 of them
  // must hold ink, which a header or a few stray lines would not reach.
  for (int32_t y = 701 * 13 / 65; y < 701 * 60 / 65; ++y) {
    bool ink = false;
    // Stops at the first dark pixel, as one is enough to count the row.
    for (int32_t x = 0; x < 496 && !ink; ++x) ink = second.PixelAt(x, y).r < 128;
    inkRows += ink ? 1 : 0;
  }
  EXPECT_GT(inkRows, 100);
  pages.Destroy();
}

TEST_F(TracePrintEndToEnd, TraceInformationStoresOnlyWhatChangedAndSaveKeepsIt) {
  const std::string sor = dir.File("info.sor");
  testing_support::WriteFileBytes(sor, testing_support::ReadFileBytes(testing_support::ShippedSor("demo_ab.sor")));
  ASSERT_EQ(gOtdrDataList->Open(sor.c_str(), -1), 1);
  ZeltoOtdrData& trace = *gOtdrDataList->CurrentTrace;
  const std::string longLocation(50, 'L');  // longer than the dialog takes
  trace.SetOriginatingLocation(longLocation.c_str());
  // Cleared after the location is set, so a 1 seen later comes from the dialog.
  trace.Modified = 0;
  const std::string fiber = trace.GetFiberId();

  // A null cableId leaves the fields untouched and only presses OK. Any other text is pasted in
  // first.
  auto runDialog = [&](const char* cableId) {
    ScriptedDialogs script;
    script.Expect(kTraceInfoDlgTemplateId, [cableId](DialogDriver& d) {
      if (cableId) d.Paste(2752, cableId);
      d.Click(kIdDlgOk);
    }, 1);
    Choose(CmTraceInformationId);
    EXPECT_EQ(script.Pending(), 0u);
  };
  // OK with nothing changed: nothing is stored, the trace stays unmodified.
  runDialog(nullptr);
  EXPECT_EQ(trace.Modified, 0);
  // The dialog cannot hold all 50 characters, so writing the field back without a check for
  // changes would have shortened the location.
  EXPECT_EQ(std::string(trace.GetOriginatingLocation()), longLocation);

  runDialog("CABLE-42");
  EXPECT_EQ(trace.Modified, 1);
  EXPECT_EQ(std::string(trace.GetCableId()), "CABLE-42");
  EXPECT_EQ(std::string(trace.GetFiberId()), fiber);
  // The other fields must survive a real change too: only the edited one is written, even though
  // OK closes the dialog with all of them filled.
  EXPECT_EQ(std::string(trace.GetOriginatingLocation()), longLocation) << "left alone, kept whole";

  platform::testing::ScriptedMessageBoxes boxes;
  // The message box is scripted before the command, because it comes up while Save is running.
  boxes.Expect(gZeltoLib->JoinTexts(142, 423, 424), platform::kIdOk);
  Choose(CmFileSaveId);
  EXPECT_EQ(boxes.Pending(), 0u);
  EXPECT_EQ(trace.Modified, 0);
  // Read from the file into an empty trace, so the values below come from disk and not from the
  // trace in memory.
  ZeltoOtdrData back;
  ASSERT_EQ(DataFileRW().Load(sor.c_str(), back), 1);
  EXPECT_EQ(std::string(back.GetCableId()), "CABLE-42");
  EXPECT_EQ(std::string(back.GetFiberId()), fiber);
}

}  // namespace
