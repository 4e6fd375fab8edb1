// The grid of the total-table editor in the started program: the editor opened by the report
// controller with its real grid container, the header panes and the value cells, driven by
// clicks and keys, checked by what they draw and what reaches the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoResource.h"
#include "platform/Input.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/WindowDriver.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "tables/TotalTableEdit.h"
#include "tables/TteDataEdit.h"
#include "tables/TtePreview.h"
#include "tests/core/GlobalFixture.h"
#include "tests/report/ReportFlowFakes.h"
#include "tests/tables/TteEditorHost.h"
#include "tests/tables/TteTestReport.h"
#include "tests/tables/TteTraceFiles.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoControls.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using platform::testing::WindowDriver;

std::string Box(const platform::Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}
std::string Box(int32_t l, int32_t t, int32_t r, int32_t b) { return Box(platform::Rect{l, t, r, b}); }

// The grid's right and bottom are its last pixels: 651 wide gives right 650, and 1059 high gives
// bottom 1058. A bar takes its space from the panes, so one bar can make the other necessary.
TEST(TteGridLayout, PanesAndBarsForTheSpaceGiven) {
  // cw 8, ch 16: the grid needs 8x8+8 + 64x8+65 + 2 = 651 wide; 48 + 24 + 24 + 24 x 40 + 1 + 2 =
  // 1059 high in A1 (24 more in A2/A3).
  struct Case {
    int32_t width, height;
    bool twoSub;
    bool hBar, vBar;
    int32_t right, bottom;
  };
  // In the last case 600 is short of 1059, so the vertical bar is needed, and 651 + 18 = 669
  // exceeds 660, so the horizontal one follows. That leaves right at 660 - 18 - 1 = 641 and bottom
  // at 600 - 17 - 1 = 582. In the third case 1059 + 17 still fits into 1200, so bottom stays 1058.
  const Case kCases[] = {
      {800, 1200, false, false, false, 650, 1058},
      {800, 1200, true, false, false, 650, 1082},
      {600, 1200, false, true, false, 599, 1058},   // too narrow: bar 900, 17 rows less
      {800, 600, false, false, true, 650, 599},     // too short: bar 901
      {660, 600, false, true, true, 641, 582},      // the vertical bar makes it too narrow
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << (c.twoSub ? " A2" : " A1"));
    const TteGridLayout l = LayoutTteGrid(c.width, c.height, 8, 16, 40, c.twoSub, 18, 17);
    EXPECT_EQ(l.horizontalBar, c.hBar);
    EXPECT_EQ(l.verticalBar, c.vBar);
    EXPECT_EQ(l.right, c.right);
    EXPECT_EQ(l.bottom, c.bottom);
    EXPECT_EQ(Box(l.item), Box(73, 1, c.right, 49));
    EXPECT_EQ(Box(l.eventType), Box(73, 49, c.right, 73));
    EXPECT_EQ(Box(l.distance), Box(57, 73, c.right, 97)) << "2 cw further left";
    // The first value row starts at 1 + 48 + 24 + 24 = 97. With the loss-type row it moves 24 down
    // to 121; in A1 that row has equal top and bottom, so its box is empty.
    const int32_t data = c.twoSub ? 121 : 97;
    EXPECT_EQ(Box(l.lossType), Box(73, 97, c.right, data));
    EXPECT_EQ(Box(l.fiberNum), Box(1, data, 73, c.bottom));
    EXPECT_EQ(Box(l.dataEdit), Box(73, data, c.right, c.bottom));
    if (c.hBar) {
      // Each bar spans only what scrolls: this one starts at 73, past the core column, and the
      // vertical one starts below the header rows.
      EXPECT_EQ(Box(l.horizontal), Box(73, c.bottom + 1, c.right, c.bottom + 18));
    }
    if (c.vBar) {
      EXPECT_EQ(Box(l.vertical), Box(c.right + 1, data, c.right + 19, c.bottom));
    }
  }
}

// Tests fill Global() first, then call Open(), then work on Copy(), the report the editor holds
// for itself; edits stay there until TteNotifyEnd brings them into the global report. The
// accessors from Preview() down go through editor_, so a test has to stop when Open() returns
// null.
class TteEditor : public tte_testing::ProgramFixture {
 protected:
  ReportData& Global() { return *GlobalReportData(); }
  // Gives null when the report flow does not open the table, and also when the active MDI child is
  // of another type, through the dynamic_cast. The queue is drained before the child is looked up.
  TotalTableEdit* Open() {
    gReportFlow->BeginReport();
    if (gReportFlow->OpenTotalTable() != 1) return nullptr;
    WindowDriver::Drain();
    editor_ = dynamic_cast<TotalTableEdit*>(gMdiClient->GetActiveChild());
    return editor_;
  }
  TtePreview& Preview() { return *dynamic_cast<TtePreview*>(editor_->GetClient().GetPreview()); }
  TteDataEdit& Cells() { return Preview().GetDataEdit(); }
  TteData& Data() { return editor_->GetTteData(); }
  ReportData& Copy() { return Data().GetReportData(); }
  int32_t Cw() { return Data().GetCellWidth(); }
  int32_t RowH() { return Data().GetRowHeight(); }

  // The middle of a cell of a pane, in its client coordinates.
  platform::Point CellMiddle(const TteGridPane& pane, int32_t x, int32_t y, int32_t width) {
    // Origin() moves with the scroll position, so the point is right for a scrolled grid too. The
    // caller gives the width because value cells are 8 * Cw() + 8 wide while header panes use
    // GetColumnWidth(). With width 72, row height 24 and origin 0,0 the middle of cell 2,3 is
    // 180,84.
    const platform::Point o = pane.Origin();
    return {o.x + x * width + width / 2, o.y + y * RowH() + RowH() / 2};
  }
  // Clicks the cell, types and presses Enter.
  void TypeInto(TteGridPane& pane, platform::Point at, const std::string& text) {
    // The drain after the click lets the pane open its edit before the characters arrive; the one
    // after Enter lets the result settle before the caller checks it.
    WindowDriver driver(pane);
    driver.Click(at);
    WindowDriver::Drain();
    driver.Type(text);
    driver.KeyPress(platform::kVkReturn);
    WindowDriver::Drain();
  }
  // What the cell pane draws for the current page.
  std::vector<platform::DcRecord> PaintCells() {
    platform::RecordingDc dc;
    Cells().Paint(dc, true, Cells().GetClientRect());
    return dc.Records();
  }
  int32_t RedCells(const std::vector<platform::DcRecord>& records) {
    // Only filled rectangles in palette colour 4 count, so text or outlines in that colour do not
    // disturb the number.
    const platform::Colour red = ZeltoResource::GetColor(4);
    return static_cast<int32_t>(std::count_if(records.begin(), records.end(), [&](const platform::DcRecord& d) {
      return d.op == platform::DcOp::Rectangle && d.brush.colour == red && d.brush.style == platform::BrushStyle::Solid;
    }));
  }

  TotalTableEdit* editor_ = nullptr;
  testing_support::TempDir dir_;
};

// The pane and the report have to judge by the same rule: on each page the red rectangles drawn
// must equal CountNgOnPage. Splices, connectors, an unusable core and changed column types give
// the two several places to disagree.
TEST_F(TteEditor, RedCellsOnEveryPageAreThoseTheNgCountCounts) {
  ReportData& r = Global();
  tte_testing::Shape(r, 90, 12);
  r.SetTableFormat(1);
  r.SetTableTotalLoss(1);
  // Events 0, 3, 6 and 9 become connectors. Event 11 is left alone because Shape has made the last
  // event the fibre end.
  for (int32_t e = 0; e < 11; ++e) r.Event[e].Connector[0] = e % 3 == 0 ? 1 : 0;
  r.SetCoreUsable(7, 0);
  for (int32_t core = 0; core < 90; ++core)
    for (int32_t e = 0; e < 12; ++e) {
      // The products spread the values without a random source, so each run sees the same table.
      // Losses lie between -300 and 2899 thousandths, which gives both OK and NG cells: core 0,
      // event 0 has 3 * 7 * 31 - 300 = 351.
      r.SetLoss(0, core, e, ((core + 3) * (e + 7) * 31) % 3200 - 300);
      r.SetReflect(0, core, e, ((core + 1) * (e + 2) * 977) % 9000);
    }
  ASSERT_NE(Open(), nullptr);
  // Column types are taken from the events' use at opening; some are set apart afterwards.
  Copy().Event[4].ColumnType = 2;
  Copy().Event[5].ColumnType = 3;
  int32_t total = 0;
  for (int32_t page = 0; page < Data().GetPageCount(); ++page) {
    Data().SetPage(page);
    const int32_t red = RedCells(PaintCells());
    EXPECT_EQ(red, Copy().CountNgOnPage(Data().GetPagePosition())) << "page " << page;
    total += red;
  }
  // 90 cores at 40 a page take 3 pages, each repeated for 4 pages of columns. The lower bound on
  // the total keeps the loop from passing with zero on both sides.
  EXPECT_EQ(Data().GetPageCount(), 3 * 4);
  EXPECT_GT(total, 20);
}

// ColumnType is the combo's item index plus one, so ColumnType 3 is item 2. Items 0 and 1 are the
// column's own type and its "*" form. After them connect type n has a pair starting at item 2 * (n
// - 1): "SC", type 2, at items 2 and 3, "FC", type 3, from item 4, and type 4 from item 6.
TEST_F(TteEditor, EventTypeCombosOfferEighteenItemsAndAChoiceJudgesAnew) {
  ReportData& r = Global();
  tte_testing::Shape(r, 4, 6);
  r.Event[0].Connector[0] = 1;
  r.SetConnectName(2, "SC");
  r.SetConnectName(3, "FC");
  r.SetConnectName(4, "");
  for (int32_t core = 0; core < 4; ++core) r.SetLoss(0, core, 1, 1700);  // NG by the default limit
  ASSERT_NE(Open(), nullptr);
  TteEventType& types = Preview().GetEventType();
  EXPECT_EQ(Data().GetTotalNgCount(), 4);

  // The connector takes "SC" (code 3): the splices' combos no longer offer it.
  Copy().Event[0].ColumnType = 3;
  // ColumnType was set directly, so the combos have to be filled again to show it. A name taken by
  // another column becomes an empty item and is not removed, which keeps the link between index
  // and ColumnType.
  types.FillCombos();
  ZeltoTComboBox& connector = types.GetCombo(0);
  ZeltoTComboBox& splice = types.GetCombo(1);
  ASSERT_EQ(splice.GetCount(), 18);
  EXPECT_EQ(connector.GetSelIndex(), 2);
  EXPECT_EQ(connector.GetString(2), "SC");
  EXPECT_EQ(connector.GetString(3), "*(SC)");
  EXPECT_EQ(connector.GetString(4), "FC");
  EXPECT_EQ(connector.GetString(6), "") << "connect type 4 has no name";
  EXPECT_EQ(splice.GetString(2), "");
  EXPECT_EQ(splice.GetString(3), "");
  EXPECT_EQ(splice.GetString(4), "FC");
  EXPECT_EQ(splice.GetString(1).substr(0, 2), "*(");
  EXPECT_TRUE(types.GetCombo(4).IsWindowVisible());
  EXPECT_FALSE(types.GetCombo(5).IsWindowVisible()) << "END keeps no combo";
  // The closed boxes fit the row and show their choice.
  const platform::Rect face = splice.GetWindowRect();
  EXPECT_LE(face.bottom - face.top, RowH() + 2);
  WindowDriver look(types);
  look.PaintNow();
  const platform::Bitmap shot = look.Grab();
  int32_t dark = 0;
  const int32_t w = Data().GetColumnWidth();
  // Counts dark pixels in the left half of column 1, two pixels in from the top, bottom and left
  // so that the frame is not taken for text.
  for (int32_t y = 2; y < RowH() - 2; ++y)
    for (int32_t x = w + 2; x < w + w / 2; ++x) {
      const platform::Colour c = shot.PixelAt(x, y);
      if (c.r + c.g + c.b < 200) ++dark;
    }
  EXPECT_GT(dark, 5) << "the splice's label in its box";

  // An empty item cannot be chosen; "*" takes the splice column out of the judgement.
  types.Choose(1, 2);
  EXPECT_EQ(Copy().Event[1].ColumnType, 1);
  // The empty item was turned down, so the combo has to go back to the type still in force.
  EXPECT_EQ(splice.GetSelIndex(), 0);
  splice.ChooseFromList(1);
  WindowDriver::Drain();
  EXPECT_EQ(Copy().Event[1].ColumnType, 2);
  EXPECT_EQ(Data().GetFocusIndex(), TteFocusEventType);
  EXPECT_EQ(Data().GetTotalNgCount(), 0);
  EXPECT_EQ(Global().Event[1].ColumnType, 1) << "the global report keeps its own";
}

TEST_F(TteEditor, AConnectTypeChosenWithLimitsPrintedGivesTheSummaryPageAndFortyRows) {
  ReportData& r = Global();
  tte_testing::Shape(r, 50, 4);
  // Has to come after Shape, which sets this to 0.
  r.SetRequirePrint(1);
  r.Event[0].Connector[0] = 1;
  r.SetConnectName(2, "SC");
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Copy().GetCoresPerPage(), 32) << "the limits under every page";
  TteFiberNum& cores = Preview().GetFiberNum();
  EXPECT_EQ(cores.ContentExtent().cy, 32 * RowH() + 1);
  const int32_t dataHeight = Preview().GetLayout().dataEdit.bottom - Preview().GetLayout().dataEdit.top;
  Preview().GetEventType().GetCombo(0).ChooseFromList(2);
  WindowDriver::Drain();
  ASSERT_EQ(Copy().Event[0].ColumnType, 3);
  EXPECT_EQ(Copy().GetCoresPerPage(), 40) << "the limits go to a summary page";
  EXPECT_EQ(cores.ContentExtent().cy, 40 * RowH() + 1);
  // 50 cores need 2 pages at 32 a page and also at 40, so the summary page is not part of this
  // count.
  EXPECT_EQ(Data().GetPageCount(), 2);
  const TteGridLayout& l = Preview().GetLayout();
  EXPECT_GE(l.dataEdit.bottom - l.dataEdit.top, dataHeight);
  EXPECT_EQ(Cells().GetClientRect().bottom, l.dataEdit.bottom - l.dataEdit.top) << "the cells laid out again";
}

// Two captions for each of the three events fill six of the eight places. The last two stay blank,
// because the total loss starts on the next column page, where its pair has texts of its own.
TEST_F(TteEditor, HeaderCaptionsPerFormat) {
  ReportData& r = Global();
  tte_testing::Shape(r, 4, 3);
  r.SetTableFormat(2);
  r.SetTableTotalLoss(1);
  ASSERT_NE(Open(), nullptr);
  TteLossType& loss = Preview().GetLossType();
  const std::vector<std::string> want = {Lib().GetText(174), Lib().GetText(563), Lib().GetText(174), Lib().GetText(563),
                                         Lib().GetText(174), Lib().GetText(563), "", ""};
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(loss.Caption(i), want[static_cast<size_t>(i)]) << i;
  // The second column page: the total-loss column's distance and loss.
  Data().SetPage(1);
  EXPECT_EQ(loss.Caption(0), Lib().GetText(508));
  EXPECT_EQ(loss.Caption(1), Lib().GetText(509));
  EXPECT_EQ(loss.Caption(2), "") << "captions end with the table";
  EXPECT_GT(loss.GetClientRect().bottom, 0) << "the loss-type row shows in A3";
}

// A selected cell has to be brought into view, and the other panes must follow the scroll position
// kept in Data(). With 45 cores the second page has 5 rows, and with 20 events the last column
// page has 3 value columns, so the keys meet an edge before the grid is full.
TEST_F(TteEditor, KeysAndClicksMoveWithinThePageAndScrollTheGrid) {
  ReportData& r = Global();
  tte_testing::Shape(r, 45, 20);
  ASSERT_NE(Open(), nullptr);
  // A small window: both grid bars, the cells scroll both ways.
  editor_->ShowWindow(platform::kSwRestore);
  editor_->MoveWindow(0, 0, 500, 400, true);
  WindowDriver::Drain();
  EXPECT_TRUE(Preview().GetGridBar(kTteGridHBar).IsWindowVisible());
  EXPECT_TRUE(Preview().GetGridBar(kTteGridVBar).IsWindowVisible());

  // A cell far down and right: the grid moves until it is in view.
  TteDataEdit& cells = Cells();
  ASSERT_TRUE(cells.SelectCell(7, 39));
  WindowDriver::Drain();
  EXPECT_GT(Data().GetScrollState(TteGridHScroll).Position, 0);
  EXPECT_GT(Data().GetScrollState(TteGridVScroll).Position, 0);
  const platform::Point o = cells.Origin();
  const platform::Rect client = cells.GetClientRect();
  const int32_t w = 8 * Cw() + 8;
  // The right edge of column 7 lies 8 widths from the origin and its left edge 7, so the two
  // checks together say that the whole column is in view.
  EXPECT_LE(o.x + 8 * w, client.right);
  EXPECT_GE(o.x + 7 * w, 0);
  EXPECT_LE(o.y + 40 * RowH(), client.bottom);
  EXPECT_EQ(Preview().GetFiberNum().Origin().y, o.y) << "the core column follows";
  EXPECT_EQ(Preview().GetItem().Origin().x, o.x) << "the header rows follow";
  EXPECT_EQ(Preview().GetGridBar(kTteGridVBar).GetPosition(), Data().GetScrollState(TteGridVScroll).Position);
  // The first label and the first core are out of view now: selecting them moves the grid back.
  ASSERT_TRUE(Preview().GetItem().SelectCell(0, 1));
  EXPECT_EQ(Data().GetScrollState(TteGridHScroll).Position, 0);
  EXPECT_EQ(cells.Origin().x, 0);
  ASSERT_TRUE(Preview().GetFiberNum().SelectCell(0, 0));
  EXPECT_EQ(Data().GetScrollState(TteGridVScroll).Position, 0);
  EXPECT_EQ(cells.Origin().y, 0);

  // The last page of cores: Page Down stops at the last core.
  Data().SetPage(Data().GetPageCount() - 1);
  TteFiberNum& cores = Preview().GetFiberNum();
  // The last page holds cores 41 to 45 in rows 0 to 4. From row 1 Page Down must stop at 4,
  // although a page has room for 40 rows, and a second press must not move it.
  ASSERT_TRUE(cores.SelectCell(0, 1));
  cores.SetFocus();
  WindowDriver driver(cores);
  driver.KeyPress(platform::kVkNext);
  EXPECT_EQ(cores.GetCurrentCell().y, 4) << "core 45 is the last";
  driver.KeyPress(platform::kVkNext);
  EXPECT_EQ(cores.GetCurrentCell().y, 4);
  driver.KeyPress(platform::kVkUp);
  EXPECT_EQ(cores.GetCurrentCell().y, 3);
  // Tab goes round the ring: from the core column (14) to the cells (0), Shift+Tab back.
  Data().SetFocusIndex(TteFocusFiberNum);
  ASSERT_TRUE(cores.HasFocus());
  driver.KeyPress(platform::kVkTab);
  EXPECT_EQ(Data().GetFocusIndex(), TteFocusDataEdit);
  EXPECT_TRUE(Cells().HasFocus());
  WindowDriver(Cells()).KeyPress(platform::kVkTab, platform::kMkShift);
  EXPECT_EQ(Data().GetFocusIndex(), TteFocusFiberNum);
  EXPECT_TRUE(cores.HasFocus());

  // The value cells: Right stops at the last cell that exists, Page Down at the last core.
  cells.SetFocus();
  ASSERT_TRUE(cells.SelectCell(0, 0));
  WindowDriver cellKeys(cells);
  cellKeys.KeyPress(platform::kVkNext);
  EXPECT_EQ(cells.GetCurrentCell().y, 4);
  // Ten presses are more than the page has columns, so the cell must stop by itself. At 8 columns
  // a page, events 16 to 19 are on this one, and 19 is the fibre end.
  for (int32_t i = 0; i < 10; ++i) cellKeys.KeyPress(platform::kVkRight);
  EXPECT_EQ(cells.GetCurrentCell().x, 2) << "events 16..18; END has no cells in A1";
}

// The filter works by character, not by value: the letters of "a1.5-x" are dropped and "1.5-" is
// stored. A column distance is thus kept as text and may not parse as a number.
TEST_F(TteEditor, DistanceEditTakesOnlyNumbersAndTheTitleRowIsNoCell) {
  ReportData& r = Global();
  tte_testing::Shape(r, 4, 6);
  ASSERT_NE(Open(), nullptr);
  TteDistance& distance = Preview().GetDistance();
  const int32_t cw = Data().GetColumnWidth();
  TypeInto(distance, CellMiddle(distance, 1, 0, cw), "a1.5-x");
  EXPECT_STREQ(Copy().GetColumnDistanceText(1), "1.5-") << "the stored text as typed, filtered";
  EXPECT_FALSE(distance.IsEditing());
  EXPECT_EQ(Data().GetFocusIndex(), TteFocusDistance);

  TteItem& item = Preview().GetItem();
  // Row 0 of this pane is the title and row 1 the label. A click on the title must neither open
  // the edit nor move the current cell.
  WindowDriver(item).Click(CellMiddle(item, 2, 0, cw));
  WindowDriver::Drain();
  EXPECT_FALSE(item.IsEditing()) << "a click in the title row";
  EXPECT_EQ(item.GetCurrentCell().x, 0);
  // Esc leaves the label as it was.
  WindowDriver(item).Click(CellMiddle(item, 2, 1, cw));
  WindowDriver::Drain();
  ASSERT_TRUE(item.IsEditing());
  WindowDriver keys(item.GetEdit());
  keys.Type("ZZ");
  keys.KeyPress(platform::kVkEscape);
  WindowDriver::Drain();
  EXPECT_FALSE(item.IsEditing());
  EXPECT_STRNE(Copy().GetColumnLabel(2), "ZZ");
}

// The NG total is counted anew only when a text is accepted and differs from the value. The copy
// holds an NG value that the total does not yet know, so a total still at 0 shows that no recount
// took place.
TEST_F(TteEditor, DroppedOrUnchangedTextsKeepTheNgCountsAndTheValue) {
  ReportData& r = Global();
  tte_testing::Shape(r, 4, 6);
  for (int32_t core = 0; core < 4; ++core) r.SetLoss(0, core, 1, 500);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Data().GetTotalNgCount(), 0);
  // A value changed behind the editor's back: only a stored edit counts again.
  Copy().SetLoss(0, 0, 0, 1800);
  TteDataEdit& cells = Cells();
  const int32_t w = 8 * Cw() + 8;
  // "0.50" equals the stored 500. "abc" and "1.2.3" are no numbers, "nan" is refused although
  // strtod would accept it, and "100" is a number but is refused as well.
  for (const char* text : {"0.50", "abc", "nan", "100", "1.2.3"}) {
    SCOPED_TRACE(text);
    TypeInto(cells, CellMiddle(cells, 1, 2, w), text);
    EXPECT_EQ(Copy().GetLoss(0, 2, 1), 500);
    EXPECT_EQ(Data().GetTotalNgCount(), 0);
    EXPECT_FALSE(cells.IsEditing());
  }
  // This is -0.5 thousandths, rounded away from zero to -1. Storing it starts the recount, which
  // finds the 1800 of core 0, event 0; the -1 itself is not NG.
  TypeInto(cells, CellMiddle(cells, 1, 2, w), "-0.0005");
  EXPECT_EQ(Copy().GetLoss(0, 2, 1), -1);
  EXPECT_EQ(Data().GetTotalNgCount(), 1);
  // Esc leaves the value.
  WindowDriver(cells).Click(CellMiddle(cells, 1, 2, w));
  WindowDriver::Drain();
  WindowDriver keys(cells.GetEdit());
  keys.Type("9");
  keys.KeyPress(platform::kVkEscape);
  WindowDriver::Drain();
  EXPECT_EQ(Copy().GetLoss(0, 2, 1), -1);
  EXPECT_FALSE(cells.IsEditing());
}

TEST_F(TteEditor, EndToEndCellLabelDistanceAndCoreEditsReachTheGlobalReportOnEnd) {
  ReportData& r = Global();
  tte_testing::Shape(r, 12, 6);
  std::vector<tte_testing::TraceMarkers> site1, site2;
  for (int32_t core = 0; core < 12; ++core) {
    site1.push_back({1000, 6000 + 100 * core});
    site2.push_back({1000, 6000 + 100 * core});
  }
  // A site2 that is not empty makes the report two way, which is why the losses below are filled
  // for both sites.
  tte_testing::WriteCoreTraces(r, dir_, site1, site2);
  for (int32_t core = 0; core < 12; ++core)
    for (int32_t e = 0; e < 6; ++e) {
      r.SetLoss(0, core, e, 100 + 10 * e);
      r.SetLoss(1, core, e, 100 + 10 * e);
    }
  r.SetTableTotalLoss(1);
  gReportFlow->SetChangeState(1);
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(Data().GetTotalNgCount(), 0);
  EXPECT_NE(Copy().GetFiberLength(11), kNoValue) << "lengths read from the files at opening";
  EXPECT_STREQ(Copy().GetCoreName(2), "3");

  // A loss cell: 0.80 goes into the copy only.
  TteDataEdit& cells = Cells();
  const int32_t w = 8 * Cw() + 8;
  TypeInto(cells, CellMiddle(cells, 2, 3, w), "0.80");
  EXPECT_EQ(Copy().GetLoss(0, 3, 2), 800);
  EXPECT_EQ(Global().GetLoss(0, 3, 2), 120);
  EXPECT_FALSE(cells.IsEditing());

  // Above the limit: red in the window and counted.
  TypeInto(cells, CellMiddle(cells, 2, 3, w), "1.70");
  EXPECT_EQ(Copy().GetLoss(0, 3, 2), 1700);
  EXPECT_EQ(Data().GetTotalNgCount(), 1);
  WindowDriver look(cells);
  look.PaintNow();
  const platform::Point red = CellMiddle(cells, 2, 3, w);
  const platform::Colour palette4 = ZeltoResource::GetColor(4);
  // Samples 3 pixels in from the cell's top left corner, where the background shows clear of the
  // text. Adding half a row height instead of taking it off lands 3 pixels inside the next core's
  // cell.
  EXPECT_EQ(look.Pixel(red.x - w / 2 + 3, red.y - RowH() / 2 + 3), palette4);
  EXPECT_NE(look.Pixel(red.x - w / 2 + 3, red.y + RowH() / 2 + 3), palette4) << "the core below is OK";

  // The column set to "*": every one of its cells shows "*" and the count drops.
  ZeltoTComboBox& combo = Preview().GetEventType().GetCombo(2);
  combo.ChooseFromList(1);
  WindowDriver::Drain();
  EXPECT_EQ(Data().GetTotalNgCount(), 0);
  // A text belongs to the column given by its x divided by the cell width, which holds while the
  // grid is not scrolled: at width 72, x from 144 to 215 is column 2. One star is expected for
  // each of the 12 cores.
  int32_t stars = 0;
  for (const platform::DcRecord& d : PaintCells())
    if (d.op == platform::DcOp::TextOut && d.text == "*" && d.points[0].x / w == 2) ++stars;
  EXPECT_EQ(stars, 12);

  // A label, a distance and a core name.
  TteItem& item = Preview().GetItem();
  const int32_t cw = Data().GetColumnWidth();
  TypeInto(item, CellMiddle(item, 1, 1, cw), "SPLICE A");
  TteDistance& distance = Preview().GetDistance();
  TypeInto(distance, CellMiddle(distance, 1, 0, cw), "1.234");
  TteFiberNum& cores = Preview().GetFiberNum();
  TypeInto(cores, CellMiddle(cores, 0, 2, 8 * Cw() + 8), "X3");
  EXPECT_STREQ(Copy().GetColumnLabel(1), "SPLICE A");
  EXPECT_STREQ(Global().GetCoreName(2), "") << "names are written into the copy";

  // End: the copy is the global report.
  gReportFlow->SetChangeState(0);
  Data().Notify(TteNotifyEnd);
  WindowDriver::Drain();
  // Asked for again after the end, so the checks read whichever report is the global one now. The
  // loss is still 1700, since "*" takes a column out of the judgement but leaves its values alone.
  ReportData& now = Global();
  EXPECT_EQ(now.GetLoss(0, 3, 2), 1700);
  EXPECT_EQ(now.Event[2].ColumnType, 2);
  EXPECT_STREQ(now.GetColumnLabel(1), "SPLICE A");
  EXPECT_STREQ(now.GetColumnDistanceText(1), "1.234");
  EXPECT_STREQ(now.GetCoreName(2), "X3");
  EXPECT_NE(now.GetTotalLoss(0), kNoValue);
}

}  // namespace
