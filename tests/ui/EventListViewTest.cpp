// The event list: which lines it shows, how a selection there and the current event elsewhere
// follow each other, and the master connection-type menu.
#include <gtest/gtest.h>

#include "core/ZeltoResource.h"
#include "drawing/DspEventList.h"
#include "platform/testing/WindowDriver.h"
#include "report/ReportData.h"
#include "tests/ui/ViewsTestSupport.h"
#include "ui/ZeltoControls.h"
#include "ui/ZeltoMDIChildEventList.h"

namespace {

using namespace views_test;

// Reads the rows back from the list box itself, so a check covers what the control holds and not
// the view's own tables.
std::vector<std::string> Lines(const platform::ListBox& list) {
  std::vector<std::string> out;
  for (int32_t i = 0; i < list.GetCount(); ++i) out.push_back(list.GetString(i));
  return out;
}

// The expected text comes from DspEventList, so a comparison pins which events are listed and in
// what order, not how a row is worded. The comment that comes back beside the row is dropped; a
// test adds the comment line itself.
std::string RowOf(int32_t event, const ZeltoOtdrData* t) {
  DspEventList texts(nullptr);
  char row[DspEventList::kLineSize], comment[DspEventList::kCommentSize];
  texts.GetRowText(row, comment, event, t);
  return row;
}

class EventListView : public ViewsTest {
 protected:
  void SetUp() override {
    ViewsTest::SetUp();
    trace_ = AddEditable();
    ASSERT_NE(trace_, nullptr);
    // Set before the view opens, because no broadcast follows that would tell an open view to fill
    // its list again.
    trace_->Events[2].SetComment("kink");
    view_ = &Open<ZeltoMDIChildEventList>();
  }
  // A user's click on a line.
  void ClickLine(int32_t line) {
    const Rect r = view_->List().GetItemRect(line);
    WindowDriver(view_->List()).Click({(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    WindowDriver::Drain();
  }

  ZeltoOtdrData* trace_ = nullptr;
  ZeltoMDIChildEventList* view_ = nullptr;
};

TEST_F(EventListView, ListsEveryEventButTheStartWithItsCommentBelow) {
  const std::vector<std::string> expected = {RowOf(1, trace_), RowOf(2, trace_), "      kink", RowOf(3, trace_)};
  EXPECT_EQ(Lines(view_->List()), expected);
  EXPECT_EQ(view_->Rows().EventOfLine, (std::vector<int32_t>{1, 2, 2, 3}));
  EXPECT_EQ(view_->Rows().LineOfEvent, (std::vector<int32_t>{-1, 0, 1, 3}));
  EXPECT_EQ(view_->Caption(), "Event List");
  // The list box lies under the two title lines.
  const int32_t ch = gZeltoResource->GetCellHeight(2);
  const Rect c = view_->GetClientRect();
  const Rect list = view_->List().GetWindowRect();
  const Point top = view_->ScreenToClient({list.left, list.top});
  EXPECT_EQ(top.y, 2 * ch);
  EXPECT_EQ(list.right - list.left, c.right);

  platform::RecordingDc dc;
  view_->Paint(dc, true, c);
  DspEventList texts(nullptr);
  char line1[DspEventList::kLineSize], line2[DspEventList::kLineSize];
  texts.GetTitleLines(line1, line2);
  const auto calls = TextCalls(dc);
  // The rows belong to the list box, a window of its own, so the view paints its two titles and
  // nothing else.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, line1);
  EXPECT_TRUE(SamePoint(calls[0].points[0], Point{0, 0}));
  EXPECT_EQ(calls[1].text, line2);
  EXPECT_TRUE(SamePoint(calls[1].points[0], Point{0, ch}));
}

TEST_F(EventListView, AStartAndEndTraceShowsOneLineAndNoTraceNone) {
  // Event 3 is the trace's end. Copied over event 1, with the entries behind it cleared, it leaves
  // a start and an end, and the start is not listed.
  trace_->Events[1] = trace_->Events[3];  // the end right after the start
  // The copy may carry a comment, which would add a second line.
  trace_->Events[1].SetComment("");
  for (int32_t i = 2; i < kMaxEventEntries; ++i) trace_->Events[i] = OtdrEventData{};
  trace_->EventCount = 2;
  gZeltoLib->BroadcastUpdate(UpdEventTable);
  EXPECT_EQ(Lines(view_->List()).size(), 1u);
  gOtdrDataList->CloseAll();
  gZeltoLib->BroadcastUpdate(UpdTraceList);
  EXPECT_EQ(view_->List().GetCount(), 0);
}

TEST_F(EventListView, SelectingALineMakesItsEventCurrentAndMovesTheMarkers) {
  ClickLine(2);  // the comment line stands for its event
  EXPECT_EQ(trace_->CurrentEvent, 2);
  // Choosing an event moves two things that must agree: marker M2 goes to the event and the cursor
  // goes to M2.
  EXPECT_EQ(trace_->Header->Cursor, trace_->GetMarker(MarkerM2));
  EXPECT_EQ(trace_->GetMarker(MarkerM2), EditPos(kEditEvent2));
  // The line of the current event again: no new selection, so the moved cursor stays.
  trace_->SetCursor(EditPos(1234));
  // Created after the cursor was moved, so it holds just what the second click causes.
  CodeLog log;
  ClickLine(1);
  EXPECT_FALSE(log.Saw(UpdCurrentEvent));
  EXPECT_EQ(trace_->Header->Cursor, EditPos(1234));
}

TEST_F(EventListView, TheCurrentEventChosenElsewhereIsSelected) {
  gZeltoLib->SelectEvent(3, -1);
  EXPECT_EQ(view_->List().GetSelIndex(), 3);
  gZeltoLib->SelectEvent(1, -1);
  EXPECT_EQ(view_->List().GetSelIndex(), 0);
  // Event -1 means no current event, and the selection has to go with it.
  gZeltoLib->SelectEvent(-1, -1);
  EXPECT_EQ(view_->List().GetSelIndex(), -1);
}

TEST_F(EventListView, MasterSetUpColoursAndNamesTheWindow) {
  // The codes are broadcast by hand without opening the master editor, so the view has to follow
  // the codes alone.
  gZeltoLib->BroadcastUpdate(UpdMasterEditOpened);
  EXPECT_EQ(view_->BkgndColour(), ZeltoResource::GetColor(6));
  EXPECT_EQ(view_->Caption(), gZeltoLib->GetText(456));
  gZeltoLib->BroadcastUpdate(UpdMasterEditClosed);
  EXPECT_EQ(view_->BkgndColour(), ZeltoResource::GetColor(7));
  EXPECT_EQ(view_->Caption(), "Event List");
}

// ---- the connection-type menu

TEST(EventListMasterMenu, OpensOnlyForAMarkerEditedTotalTableOnALineBeforeTheLast) {
  struct Case {
    int32_t mode, method, running, line, count;
    bool allowed;
  };
  // The menu needs mode 0, method 1, a running report and a line from 0 to count - 2. With three
  // lines, 0 and 1 pass and 2 fails. Each refused case differs from the first one in a single
  // value, so a failure points at one condition.
  const Case cases[] = {
      {0, 1, 1, 0, 3, true},   {0, 1, 1, 1, 3, true},   {1, 1, 1, 0, 3, false}, {0, 0, 1, 0, 3, false},
      {0, 1, 0, 0, 3, false},  {0, 1, 1, -1, 3, false}, {0, 1, 1, 2, 3, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MasterPopupAllowed(c.mode, c.method, c.running, c.line, c.count), c.allowed)
        << c.mode << c.method << c.running << " line " << c.line;
}

// Exercises the mapping from a line to a master entry on the global report data, with no view
// opened.
class EventListMasterTest : public GlobalFixture {
 protected:
  ReportData& Report() { return *GlobalReportData(); }
  void SetRef(int32_t site) {
    ZeltoOtdrData* ref = Report().GetRefTrace(site);
    ref->AllocateDataBlock();
    ref->Header->FixedPoints[FixedPointRef] = 1000;
  }
};

TEST_F(EventListMasterTest, ALineStandsForTheRefEntryOrAMasterEventOfTheEditedSite) {
  Report().RefSiteSelector = 1;
  MasterLineTarget t = MasterTargetOfLine(Report(), 3);
  EXPECT_TRUE(t.Valid);
  EXPECT_EQ(t.Site, 1);
  EXPECT_FALSE(t.Ref);
  EXPECT_EQ(t.Event, 3);
  SetRef(1);
  EXPECT_TRUE(MasterTargetOfLine(Report(), 0).Ref);
  EXPECT_EQ(MasterTargetOfLine(Report(), 3).Event, 2);
  // The other site's REF plays no part.
  Report().RefSiteSelector = 0;
  EXPECT_FALSE(MasterTargetOfLine(Report(), 0).Ref);
}

TEST_F(EventListMasterTest, TheCheckedItemShowsTheFlagsAndAChoiceStoresThem) {
  struct Case {
    int32_t connector, used, item;
  };
  // The item is the connector flag, plus 2 when the event is not used: connector 1 with used 0
  // gives item 3. A connector value of 2 fits no item, so nothing is checked and there is no
  // choice to store.
  const Case cases[] = {{0, 1, 0}, {1, 1, 1}, {0, 0, 2}, {1, 0, 3}, {2, 1, -1}};
  const MasterLineTarget event = MasterTargetOfLine(Report(), 4);
  for (const Case& c : cases) {
    Report().Event[4].Connector[0] = c.connector;
    Report().Event[4].Used[0] = c.used;
    EXPECT_EQ(MasterCheckedItem(Report(), event), c.item) << c.connector << "/" << c.used;
    if (c.item < 0) continue;
    // 9 is no value of either flag, so the checks below pass only if both flags are written.
    Report().Event[4].Connector[0] = 9;
    Report().Event[4].Used[0] = 9;
    SetMasterType(Report(), event, c.item);
    EXPECT_EQ(Report().Event[4].Connector[0], c.connector);
    EXPECT_EQ(Report().Event[4].Used[0], c.used);
  }
  // The REF entry keeps its flags in the connector flag and the column type code.
  SetRef(0);
  const MasterLineTarget ref = MasterTargetOfLine(Report(), 0);
  Report().RefIsConnector[0] = 0;
  Report().RefColumnType[0] = 0;
  SetMasterType(Report(), ref, 1);
  EXPECT_EQ(Report().RefIsConnector[0], 1);
  EXPECT_EQ(Report().RefColumnType[0], 1);
  EXPECT_EQ(MasterCheckedItem(Report(), ref), 1);
}

TEST_F(EventListView, ARightClickSetsTheMasterEventOfTheLinesPosition) {
  ReportData& report = *GlobalReportData();
  // Together with the running flag set further down, this meets the conditions of
  // MasterPopupAllowed.
  report.SetMasterMode(0, 1);
  report.Event[1] = MasterEventData{};
  report.Event[2] = MasterEventData{};
  // Connector 0 and used 1 make item 0 the checked one.
  report.Event[2].Connector[0] = 0;
  report.Event[2].Used[0] = 1;
  view_->List().SetSelIndex(2);  // the comment line of event 2
  platform::testing::ScriptedPopupMenus menus;

  // Outside a running report nothing opens.
  WindowDriver(view_->List()).RightClick({5, 5});
  EXPECT_TRUE(menus.Menus().empty());

  Settings().ReportRunning = 1;
  // Item 3 is an unused connector, which changes both flags of event 2 from their values above.
  menus.Choose(3);
  const int32_t ch = gZeltoResource->GetCellHeight(2), cw = gZeltoResource->GetCellWidth(2);
  WindowDriver(view_->List()).RightClick({5, 5});
  WindowDriver::Drain();
  ASSERT_EQ(menus.Menus().size(), 1u);
  const auto& shown = menus.Menus()[0];
  ASSERT_EQ(shown.items.size(), 4u);
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(shown.items[i].kind, platform::PopupItem::Picture) << i;
    EXPECT_EQ(shown.items[i].id, i);
    EXPECT_EQ(shown.items[i].checked, i == 0) << i;
  }
  // The menu opens at the selected line, not at the click. The first 2 is that line and the second
  // the title rows above the list, so an unscrolled list puts it at 4 * ch.
  EXPECT_TRUE(SamePoint(shown.at, view_->ClientToScreen({10 * cw, (2 - view_->List().GetTopIndex() + 2) * ch})));
  // Line 2 is master event 2, though the line belongs to the event of line 1.
  EXPECT_EQ(report.Event[2].Connector[0], 1);
  EXPECT_EQ(report.Event[2].Used[0], 0);
  EXPECT_EQ(report.Event[1].Connector[0], MasterEventData{}.Connector[0]);
  EXPECT_EQ(report.Event[1].Used[0], MasterEventData{}.Used[0]);
  EXPECT_EQ(view_->List().GetSelIndex(), 2) << "a right click selects nothing";

  // The last line never opens the menu.
  view_->List().SetSelIndex(3);
  WindowDriver(view_->List()).RightClick({5, 5});
  EXPECT_EQ(menus.Menus().size(), 1u);
  Settings().ReportRunning = 0;
}

}  // namespace
