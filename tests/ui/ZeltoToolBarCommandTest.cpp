// The tool bar's commands on the current trace, pressed as a user presses them: which buttons
// the idle pass enables in each state of the trace, and what each press does to the trace, the
// settings and the broadcast.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "dialogs/MessageDlgTemplate.h"
#include "dialogs/ZeltoEventCommentDlg.h"
#include "platform/Cursor.h"
#include "platform/MessageBox.h"
#include "platform/Text.h"
#include "platform/ToolBar.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedDialogs.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "report/ReportData.h"
#include "tests/support/EditableTrace.h"
#include "tests/ui/AppStartFixture.h"
#include "trace/OtdrDataList.h"
#include "drawing/DspCursor.h"
#include "drawing/DspMarkerInfo.h"
#include "platform/gdi/RecordingDc.h"
#include "ui/ZeltoControls.h"
#include "ui/ZeltoDialog.h"
#include "ui/ZeltoMDIChildEventList.h"
#include "ui/ZeltoMDIChildMarkerView.h"
#include "drawing/DspMarker.h"
#include "drawing/DspWave.h"
#include "ui/TraceViewGraph.h"
#include "ui/ZeltoMDIChildTraceView.h"
#include "tests/support/TestFiles.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoTButtonGadget.h"

namespace {

using apptest::StandInView;
using platform::ButtonGadget;
using platform::Point;
using platform::testing::DialogDriver;
using platform::testing::ScriptedDialogs;
using platform::testing::ScriptedMessageBoxes;
using platform::testing::WindowDriver;

// The state a row sets up: the editable trace (start, splices at 5000 and 9000, end at 15000;
// sample indexes) current in slot 0, and the stand-in trace view that records the broadcast.
struct Given {
  bool trace = true;
  bool view = true;
  int32_t kind = TraceKindNormal;
  // An index below 0 means unset. Apply then writes -1 itself instead of passing the index through
  // EditPos, and m1Index and m2Index follow the same rule.
  int32_t cursorIndex = -1;
  int32_t currentEvent = -1;
  int32_t eventEdit = 0;
  int32_t m1Index = -1;
  int32_t m2Index = -1;
  // A true value puts REF at sample 7000, between the two splices.
  bool ref = false;
  // Copied to ReportRunning. A test that needs the report's buttons must also set stepper.master,
  // which Apply leaves alone.
  int32_t report = 0;
  // Copied to TwoTraceMode. The stepping cases use 2 for the both-ends mode.
  int32_t twoTrace = 0;
};

class ToolBarCommands : public apptest::CommandStates {
 protected:
  // Returns the attached trace, or null when the row asks for none. The data list owns it, so the
  // pointer is good until the next Apply calls CloseAll.
  ZeltoOtdrData* Apply(const Given& s) {
    // The view of the previous state goes first, and its pending messages are drained while that
    // state's traces still exist. Clearing view_ keeps TakeCodes off a closed window when the new
    // state has no view.
    if (view_) view_->CloseWindow();
    view_ = nullptr;
    WindowDriver::Drain();
    gOtdrDataList->CloseAll();
    ZeltoOtdrData* t = nullptr;
    if (s.trace) {
      auto made = apptest::MakeTrace("/t/a.VTD");
      made->TraceKind = s.kind;
      // Header positions are not sample indexes, so EditPos converts them. A -1 must bypass the
      // conversion, since it is the mark for no cursor.
      made->Header->Cursor = s.cursorIndex >= 0 ? EditPos(s.cursorIndex) : -1;
      made->SetMarker(MarkerM1, s.m1Index >= 0 ? EditPos(s.m1Index) : -1);
      made->SetMarker(MarkerM2, s.m2Index >= 0 ? EditPos(s.m2Index) : -1);
      made->CurrentEvent = s.currentEvent;
      made->Header->FixedPoints[FixedPointRef] = s.ref ? EditPos(7000) : -1;
      // Reset after the set-up writes, so that a later Modified of 1 comes from the command under
      // test.
      made->Modified = 0;
      t = made.get();
      // The list takes ownership here, which is why t was read from the pointer beforehand.
      EXPECT_EQ(gOtdrDataList->Attach(made.release(), 0), 1);
    }
    // Opened after the attach, so nothing sent while the trace was being attached can sit in its
    // codes.
    if (s.view) view_ = apptest::OpenStandInView(Frame(), ReceiverTraceView);
    // These settings are global and outlive a state, so each Apply writes all three, including the
    // zeros.
    gAppData->ReportRunning = s.report;
    gAppData->TwoTraceMode = s.twoTrace;
    gAppData->EventEditMode = s.eventEdit;
    return t;
  }

  // The result of FindButton is dereferenced unchecked, so id must be a button that is on the bar.
  ButtonGadget& Button(int32_t id) { return *Frame().GetToolBar()->FindButton(id); }
  // Enabled as the idle pass leaves it.
  bool Offered(int32_t id) {
    // The enabled flag is brought up to date by the idle pass. Without this run the answer would
    // describe the state before the last change.
    WindowDriver::RunIdle();
    return Button(id).IsEnabled();
  }
  // A click on the button, then whatever it posted.
  void Press(int32_t id) {
    // The assertion leaves Press but not the calling test, so a greyed button is reported, is not
    // clicked, and the test goes on to its own checks.
    ASSERT_TRUE(Offered(id)) << id;
    const platform::Rect r = Button(id).Bounds();
    // Aims at the middle of the button in tool bar coordinates: edges at 10 and 34 give x = 22.
    WindowDriver(*Frame().GetToolBar()).Click(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    WindowDriver::Drain();
  }
  // Swapping empties the view's list, so each call yields just the codes since the one before.
  // Without a view the result is empty.
  std::vector<int32_t> TakeCodes() {
    std::vector<int32_t> codes;
    if (view_) codes.swap(view_->codes);
    return codes;
  }
  ZeltoOtdrData& Trace() { return *gOtdrDataList->CurrentTrace; }

  StandInView* view_ = nullptr;
};

constexpr int32_t kMarkers[] = {CmMarker1Id, CmMarker2Id, CmMarker3Id, CmMarkerY1Id, CmMarkerY2Id, CmMarkerY3Id};
constexpr int32_t kViewTools[] = {CmZoomInId, CmZoomOutId, CmZoomInitializeId, CmCursorLinkId, CmSlopeFitId};

// Joins the groups and sorts them, because the test collects enabled ids in ascending order.
// Duplicates are kept, so an id named in two groups would make the comparison fail.
std::vector<int32_t> Ids(std::initializer_list<std::vector<int32_t>> groups) {
  std::vector<int32_t> all;
  for (const auto& g : groups) all.insert(all.end(), g.begin(), g.end());
  std::sort(all.begin(), all.end());
  return all;
}

// Compares the complete set of enabled buttons per state, so a button that is wrongly enabled
// fails a row just as a missing one does.
TEST_F(ToolBarCommands, TheIdlePassEnablesEachButtonByItsRule) {
  const std::vector<int32_t> markers(std::begin(kMarkers), std::end(kMarkers));
  const std::vector<int32_t> view(std::begin(kViewTools), std::end(kViewTools));
  const std::vector<int32_t> approx = {CmLsaId, CmTpaId};
  // Takes the state by value, so each row changes its own copy and the shared plain and editing
  // states stay as they are.
  auto with = [](Given s, auto f) {
    f(s);
    return s;
  };
  const Given plain;
  const Given editing = with(plain, [](Given& s) { s.eventEdit = 1; });
  struct Row {
    const char* what;
    Given s;
    std::vector<int32_t> enabled;
  };
  // The rows mostly differ from a base state in one or two fields. A cursor at 50 lies before the
  // start and leaves Next but not Previous; at 16000, past the end at 15000, it is the other way
  // round. With M2 at 6000 and the cursor at 3000, Y2 and M3 drop out because they would have to
  // stand after M2. Insert, delete and comment need edit mode, and delete also refuses the start
  // and the last event.
  const Row rows[] = {
      {"no trace", with(plain, [](Given& s) { s.trace = false; }), {}},
      {"trace view closed", with(plain, [](Given& s) { s.view = false; }),
       Ids({{CmPreviousEventId, CmNextEventId}, approx})},
      {"no cursor, none edited: no marker", plain, Ids({view, {CmPreviousEventId, CmNextEventId}, approx})},
      {"cursor before the start", with(plain, [](Given& s) { s.cursorIndex = 50; }),
       Ids({markers, view, {CmClearMarkersId, CmSetReferenceId, CmNextEventId}, approx})},
      {"cursor on event 1, edited",
       with(editing, [](Given& s) { s.cursorIndex = kEditEvent1; s.currentEvent = 1; }),
       Ids({markers, view,
            {CmClearMarkersId, CmSetReferenceId, CmPreviousEventId, CmNextEventId, CmInsertEventId, CmDeleteEventId,
             CmEventCommentId},
            approx})},
      {"cursor after the last", with(editing, [](Given& s) { s.cursorIndex = 16000; }),
       Ids({markers, view, {CmClearMarkersId, CmSetReferenceId, CmPreviousEventId, CmInsertEventId}, approx})},
      {"no cursor, start edited", with(editing, [](Given& s) { s.currentEvent = 0; }),
       Ids({view, {CmNextEventId, CmEventCommentId}, approx})},
      {"no cursor, last edited", with(editing, [](Given& s) { s.currentEvent = 3; }),
       Ids({view, {CmPreviousEventId, CmEventCommentId}, approx})},
      {"start edited: no delete", with(editing, [](Given& s) { s.cursorIndex = 3000; s.currentEvent = 0; }),
       Ids({markers, view,
            {CmClearMarkersId, CmSetReferenceId, CmPreviousEventId, CmNextEventId, CmInsertEventId, CmEventCommentId},
            approx})},
      {"last edited: no delete", with(editing, [](Given& s) { s.cursorIndex = 3000; s.currentEvent = 3; }),
       Ids({markers, view,
            {CmClearMarkersId, CmSetReferenceId, CmPreviousEventId, CmNextEventId, CmInsertEventId, CmEventCommentId},
            approx})},
      {"middle edited, edit mode off", with(plain, [](Given& s) { s.cursorIndex = 3000; s.currentEvent = 2; }),
       Ids({markers, view, {CmClearMarkersId, CmSetReferenceId, CmPreviousEventId, CmNextEventId}, approx})},
      {"middle edited, edit mode on", with(editing, [](Given& s) { s.cursorIndex = 3000; s.currentEvent = 2; }),
       Ids({markers, view,
            {CmClearMarkersId, CmSetReferenceId, CmPreviousEventId, CmNextEventId, CmInsertEventId, CmDeleteEventId,
             CmEventCommentId},
            approx})},
      {"M2 after the cursor", with(plain, [](Given& s) { s.cursorIndex = 3000; s.m2Index = 6000; }),
       Ids({{CmMarker1Id, CmMarkerY1Id, CmMarkerY3Id, CmMarker2Id}, view,
            {CmClearMarkersId, CmSetReferenceId, CmPreviousEventId, CmNextEventId}, approx})},
      {"markers, no cursor", with(plain, [](Given& s) { s.m1Index = 2000; s.m2Index = 3000; }),
       Ids({view, {CmClearMarkersId, CmPreviousEventId, CmNextEventId}, approx})},
      {"REF, no cursor", with(plain, [](Given& s) { s.ref = true; }),
       Ids({view, {CmSetReferenceId, CmPreviousEventId, CmNextEventId}, approx})},
      {"both ends", with(plain, [](Given& s) { s.kind = TraceKindBothEnds; s.cursorIndex = 3000; }),
       Ids({markers, view, {CmClearMarkersId, CmSetReferenceId, CmPreviousEventId, CmNextEventId}})},
      {"report, master with traces", with(plain, [](Given& s) { s.trace = false; s.report = 1; }), approx},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Apply(r.s);
    // Set before the first idle pass of the row. In the report row it is what lets LSA and TPA be
    // enabled with no trace open.
    stepper.master = r.s.report == 1;
    std::vector<int32_t> enabled;
    // Relies on the ids running without a gap from CmMarker1Id to CmTpaId, with a button for each.
    // The ascending walk gives the order that Ids sorts into.
    for (int32_t id = CmMarker1Id; id <= CmTpaId; ++id)
      if (Offered(id)) enabled.push_back(id);
    EXPECT_EQ(enabled, r.enabled);
  }
}

TEST_F(ToolBarCommands, ClearTakesTheMarkersFirstAndTheCursorOnTheSecondPress) {
  Given s;
  s.cursorIndex = 7000;
  ZeltoOtdrData* t = Apply(s);
  Press(CmMarker2Id);
  // M2 pressed with no other marker set places four markers at once, yet the broadcast below is a
  // single UpdMarker.
  EXPECT_EQ(t->CountMarkers(), 4) << "the loss markers around the cursor";
  EXPECT_EQ(t->GetMarker(MarkerM2), EditPos(7000));
  EXPECT_EQ(TakeCodes(), std::vector<int32_t>{UpdMarker});
  Press(CmClearMarkersId);
  EXPECT_EQ(t->CountMarkers(), 0);
  // The first press must leave the cursor standing, since markers take precedence over it.
  EXPECT_EQ(t->Header->Cursor, EditPos(7000));
  EXPECT_EQ(TakeCodes(), std::vector<int32_t>{UpdMarker});
  Press(CmClearMarkersId);
  EXPECT_EQ(t->Header->Cursor, -1);
  EXPECT_EQ(TakeCodes(), std::vector<int32_t>{UpdCursor});
  // With neither a marker nor a cursor left there is nothing to clear, so the button greys.
  EXPECT_FALSE(Offered(CmClearMarkersId));
}

// The presses run from left to right because a marker may not pass its neighbours: M1 at 4000, Y1
// at 4200, Y3 at 4400, M2 at 6000, Y2 at 6500, M3 at 8000.
TEST_F(ToolBarCommands, MarkersGoToTheCursorAndMarker3PlacesTheEnd) {
  Given s;
  s.cursorIndex = 4000;
  ZeltoOtdrData* t = Apply(s);
  Press(CmMarker1Id);
  EXPECT_EQ(t->GetMarker(MarkerM1), EditPos(4000));
  // Moves the cursor on the trace directly, with no broadcast. The six codes checked at the end
  // therefore belong to the six presses.
  t->SetCursor(EditPos(4200));
  Press(CmMarkerY1Id);
  t->SetCursor(EditPos(4400));
  Press(CmMarkerY3Id);
  t->SetCursor(EditPos(6000));
  Press(CmMarker2Id);
  t->SetCursor(EditPos(6500));
  Press(CmMarkerY2Id);
  t->SetCursor(EditPos(8000));
  Press(CmMarker3Id);
  // Listed in slot order, which is also the order of position, so Y3 comes before M2 and Y2 after
  // it.
  const int32_t expected[kMarkerKindCount] = {EditPos(4000), EditPos(4200), EditPos(4400),
                                              EditPos(6000), EditPos(6500), EditPos(8000)};
  for (int32_t k = 0; k < kMarkerKindCount; ++k) EXPECT_EQ(t->GetMarker(k), expected[k]) << k;
  EXPECT_EQ(TakeCodes(), std::vector<int32_t>(6, UpdMarker));
  // Before M3 now: the slot order greys Y2 and M3 there.
  t->SetCursor(EditPos(3000));
  EXPECT_FALSE(Offered(CmMarker3Id));
  EXPECT_FALSE(Offered(CmMarkerY2Id));
}

TEST_F(ToolBarCommands, SetReferenceSetsRefAtTheCursorAndTheSecondPressClearsIt) {
  Given s;
  s.cursorIndex = 3000;
  ZeltoOtdrData* t = Apply(s);
  ZeltoTButtonGadget& ref = *Frame().SetReferenceButton();
  Press(CmSetReferenceId);
  EXPECT_EQ(t->Header->FixedPoints[FixedPointRef], EditPos(3000));
  EXPECT_EQ(ref.GetButtonState(), ButtonGadget::State::Down);
  EXPECT_EQ(TakeCodes(), (std::vector<int32_t>{UpdReferencePoint, UpdEventTable}));
  // The cursor has not moved, and the press still clears REF instead of setting it again at 3000.
  Press(CmSetReferenceId);
  EXPECT_EQ(t->Header->FixedPoints[FixedPointRef], -1);
  EXPECT_EQ(ref.GetButtonState(), ButtonGadget::State::Up);
  // Clearing sends the same two codes as setting, in the same order.
  EXPECT_EQ(TakeCodes(), (std::vector<int32_t>{UpdReferencePoint, UpdEventTable}));
}

TEST_F(ToolBarCommands, PreviousAndNextEventStepFromTheCursorOrTheEditedEvent) {
  struct Case {
    const char* what;
    int32_t cursorIndex;
    int32_t edited;
    int32_t twoTrace;
    int32_t command;
    int32_t selected;  // -1: nothing selected, the trace as it was
  };
  // Normally the step counts from the cursor: at 3000 with event 2 edited, Next selects event 1,
  // the first above 3000. In both-ends mode it counts from the edited event, so the same state
  // gives event 3. With no cursor the edited event is the base, and with neither, Next takes event
  // 0 and Previous event 3. An edited index of 9 lies past the four events, so the press, though
  // its button is enabled, selects nothing.
  const Case cases[] = {
      {"next, nothing: the start", -1, -1, 0, CmNextEventId, 0},
      {"previous, nothing: the last", -1, -1, 0, CmPreviousEventId, 3},
      {"next from the edited", -1, 1, 0, CmNextEventId, 2},
      {"previous from the edited", -1, 1, 0, CmPreviousEventId, 0},
      {"next, edited at the cursor: the one after", kEditEvent1, 1, 0, CmNextEventId, 2},
      {"next, none edited, cursor on an event: the one above", kEditEvent1, -1, 0, CmNextEventId, 2},
      {"previous, cursor on an event: the one below", kEditEvent1, 1, 0, CmPreviousEventId, 0},
      {"next, edited elsewhere: above the cursor", 3000, 2, 0, CmNextEventId, 1},
      {"next, both ends: after the edited", 3000, 2, 2, CmNextEventId, 3},
      {"previous, cursor between", 7000, -1, 0, CmPreviousEventId, 1},
      {"previous, edited past the table", -1, 9, 0, CmPreviousEventId, -1},
      {"next, edited past the table", -1, 9, 0, CmNextEventId, -1},
      {"next, both ends, edited past the table", 3000, 9, 2, CmNextEventId, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Given s;
    s.cursorIndex = c.cursorIndex;
    s.currentEvent = c.edited;
    s.twoTrace = c.twoTrace;
    ZeltoOtdrData* t = Apply(s);
    // Read after Apply, as a position and not a sample index, so it compares directly with the
    // header after the press.
    const int32_t cursor = t->Header->Cursor;
    Press(c.command);
    if (c.selected < 0) {
      EXPECT_EQ(t->CurrentEvent, c.edited);
      EXPECT_EQ(t->Header->Cursor, cursor);
      EXPECT_TRUE(TakeCodes().empty());
      continue;
    }
    EXPECT_EQ(t->CurrentEvent, c.selected);
    EXPECT_EQ(t->SelectedEvent, c.selected);
    EXPECT_EQ(t->Header->Cursor, t->Events[c.selected].Position) << "the cursor on the event";
    // Looks for UpdCurrentEvent anywhere in the list, since other codes may accompany the step.
    const std::vector<int32_t> codes = TakeCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), UpdCurrentEvent), codes.end());
  }
}

// Notes whether the wait cursor was up when the event table changed.
struct WaitProbe : UpdateReceiver {
  WaitProbe() { SetUpdateReceiver(ReceiverBothEnds, this); }
  ~WaitProbe() { SetUpdateReceiver(ReceiverBothEnds, nullptr); }
  void UpdateView(int32_t code) override {
    // The depth has to be read during the broadcast, because the wait cursor is down again once
    // the command returns.
    if (code == UpdEventTable) waits.push_back(platform::WaitCursor::Depth());
  }
  std::vector<int32_t> waits;
};

TEST_F(ToolBarCommands, InsertAndDeleteEditTheEventsAtTheCursorUnderTheWaitCursor) {
  Given s;
  s.eventEdit = 1;
  // 7000 lies between event 1 at 5000 and event 2 at 9000. The new event therefore takes index 2
  // and the old one moves to 3, making five events.
  s.cursorIndex = 7000;
  ZeltoOtdrData* t = Apply(s);
  WaitProbe probe;
  Press(CmInsertEventId);
  ASSERT_EQ(t->UsedEventCount(), 5);
  EXPECT_EQ(t->CurrentEvent, 2);
  EXPECT_EQ(t->Events[2].Position, EditPos(7000));
  std::vector<int32_t> codes = TakeCodes();
  EXPECT_EQ(codes.back(), UpdEventTable);
  // The insert left the new event as the edited one, so the delete removes it and the event at
  // 9000 returns to index 2.
  Press(CmDeleteEventId);
  ASSERT_EQ(t->UsedEventCount(), 4);
  EXPECT_EQ(t->Events[2].Position, EditPos(kEditEvent2));
  codes = TakeCodes();
  EXPECT_EQ(codes.back(), UpdEventTable);
  // One table change per command, each seen with exactly one wait cursor up.
  EXPECT_EQ(probe.waits, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(platform::WaitCursor::Depth(), 0) << "and down again after";
}

TEST_F(ToolBarCommands, ACommandThatItsEnablerGreysChangesNothing) {
  // Posted or sent while greyed (the state changed after the button was drawn): no effect, no
  // dialog, no broadcast. The marker-view stand-in records what a closed trace view cannot.
  ScriptedDialogs noDialogs;
  Given s;
  // A closed trace view greys the tested commands although a trace is open, as the second row of
  // the idle test shows.
  s.view = false;
  ZeltoOtdrData* t = Apply(s);
  // Gives the clear command something it could take, so an unchanged marker is proof that it did
  // nothing.
  t->SetMarker(MarkerM1, EditPos(2000));
  StandInView* recorder = apptest::OpenStandInView(Frame(), ReceiverMarkerView);
  // A copy by value, so the comparisons in the loop do not follow changes made to the open trace.
  const ZeltoOtdrData before = *t;
  const int32_t link = gAppData->CursorLink, slope = gAppData->SlopeFit;
  for (int32_t id = CmMarker1Id; id <= CmTpaId; ++id) {
    if (id == CmPreviousEventId || id == CmNextEventId || id == CmLsaId || id == CmTpaId) continue;  // enabled here
    SCOPED_TRACE(id);
    EXPECT_FALSE(Offered(id));
    // Sent straight to the client window, past the button, since a greyed button cannot be
    // pressed. The command path itself has to consult the enabler.
    Client().EvCommand(id);
    WindowDriver::Drain();
    for (int32_t k = 0; k < kMarkerKindCount; ++k) EXPECT_EQ(t->GetMarker(k), before.GetMarker(k));
    EXPECT_EQ(t->Header->Cursor, before.Header->Cursor);
    EXPECT_EQ(t->Header->FixedPoints[FixedPointRef], -1);
    EXPECT_EQ(t->UsedEventCount(), 4);
    EXPECT_EQ(t->ViewState.XZoom, before.ViewState.XZoom);
    EXPECT_EQ(t->ViewState.YZoom, before.ViewState.YZoom);
    EXPECT_EQ(t->Modified, 0);
    EXPECT_EQ(gAppData->CursorLink, link);
    EXPECT_EQ(gAppData->SlopeFit, slope);
    EXPECT_TRUE(recorder->codes.empty());
  }
  EXPECT_TRUE(noDialogs.Runs().empty());
  // With the view open but no cursor a marker has no place to go, and M1 is not unset.
  view_ = apptest::OpenStandInView(Frame(), ReceiverTraceView);
  for (int32_t id : kMarkers) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(Offered(id));
    Client().EvCommand(id);
    EXPECT_EQ(t->GetMarker(MarkerM1), EditPos(2000));
    // A count of 1 also rules out the loss markers that a Marker 2 press places around the cursor.
    EXPECT_EQ(t->CountMarkers(), 1);
  }
}

TEST_F(ToolBarCommands, CursorLinkAndSlopeFitFlipTheirSettingAndTheirButton) {
  Apply({});
  struct Case {
    int32_t id;
    // A pointer to member lets one loop check both settings through gAppData.
    int32_t ZeltoAppData::*setting;
    ZeltoTButtonGadget* button;
    int32_t code;
  };
  const Case cases[] = {{CmCursorLinkId, &ZeltoAppData::CursorLink, Frame().CursorLinkButton(), UpdCursorLink},
                        {CmSlopeFitId, &ZeltoAppData::SlopeFit, Frame().SlopeFitButton(), UpdSlopeFit}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The setting is global, so it starts from a known 0. The first press must then give 1 and the
    // button down, the second 0 and the button up.
    gAppData->*c.setting = 0;
    Press(c.id);
    EXPECT_EQ(gAppData->*c.setting, 1);
    EXPECT_EQ(c.button->GetButtonState(), ButtonGadget::State::Down);
    Press(c.id);
    EXPECT_EQ(gAppData->*c.setting, 0);
    EXPECT_EQ(c.button->GetButtonState(), ButtonGadget::State::Up);
    // The code says that the setting changed, not to what, so both presses send the same one.
    EXPECT_EQ(TakeCodes(), std::vector<int32_t>(2, c.code));
  }
}

TEST_F(ToolBarCommands, ZoomStepsAndInitializeBringsBackTheFirstScale) {
  ZeltoOtdrData* t = Apply({});
  ResetDisplayScale(*t);  // as a reader leaves it
  // A copy, because the presses below change the trace's own ViewState.
  const ViewState first = t->ViewState;
  Press(CmZoomInId);
  EXPECT_GT(t->ViewState.XZoom, first.XZoom);
  Press(CmZoomInId);
  const double twice = t->ViewState.XZoom;
  Press(CmZoomOutId);
  // One step out must fall below the scale after two steps in. It is not required to land exactly
  // on the scale of one step.
  EXPECT_LT(t->ViewState.XZoom, twice);
  Press(CmZoomInitializeId);
  // Exact equality of the scales: Initialize has to arrive at the same values as
  // ResetDisplayScale, not undo the steps one by one.
  EXPECT_EQ(t->ViewState.XZoom, first.XZoom);
  EXPECT_EQ(t->ViewState.YZoom, first.YZoom);
  EXPECT_EQ(t->ViewState.XOffset, first.XOffset);
  // One code for each of the four presses, and none from ResetDisplayScale, which ran with the
  // view already open.
  EXPECT_EQ(TakeCodes(), std::vector<int32_t>(4, UpdDisplayRange));
}

TEST_F(ToolBarCommands, ApproximationSwitchesTheMethodAndSearchesOnlyWhereTheUserAgrees) {
  ScriptedMessageBoxes boxes;
  ZeltoOtdrData* t = Apply({});
  // Reads the method from the first letter of its name, giving 1 for a name starting with T. That
  // is the same numbering as gAppData->Approximation.
  auto method = [&] { return t->Header->ApproximationMethod[0] == 'T' ? 1 : 0; };
  // With 0 the switch goes through without a question and without a search, so the events must
  // stay where they were.
  t->AutoSearchEnabled = 0;  // declined before
  Press(CmTpaId);
  EXPECT_EQ(method(), 1);
  EXPECT_EQ(gAppData->Approximation, 1);
  EXPECT_EQ(t->UsedEventCount(), 4);
  EXPECT_EQ(t->Events[1].Position, EditPos(kEditEvent1)) << "not searched";
  EXPECT_EQ(TakeCodes(), (std::vector<int32_t>{UpdAnalysisCondition, UpdApproxSwitched}));
  EXPECT_EQ(Frame().TpaButton()->GetButtonState(), ButtonGadget::State::Down);
  EXPECT_EQ(Frame().LsaButton()->GetButtonState(), ButtonGadget::State::Up);
  EXPECT_TRUE(boxes.Shown().empty());

  // Asked first; a No is remembered for the trace.
  t->AutoSearchEnabled = 1;
  {
    platform::testing::ScriptedDialogs question;
    // The closing 2 is the result the dialog has to end with, which is what Cancel gives; OK gives
    // 1.
    question.Expect(kMessageDlgTemplateId, [](platform::testing::DialogDriver& m) {
      EXPECT_EQ(m.Text(kMessageDlgTextId), "Resuming the Auto Search. Are you sure ?");
      EXPECT_TRUE(m.IsVisible(kIdDlgHelp));
      m.Click(kIdDlgCancel);
    }, 2);
    Press(CmLsaId);
    // Nothing pending means the question really was asked. Without this check a silent switch
    // would pass too.
    EXPECT_EQ(question.Pending(), 0u);
  }
  // The No refuses the search, not the switch: the method changes all the same and
  // AutoSearchEnabled drops to 0, so a later switch does not ask again.
  EXPECT_EQ(method(), 0);
  EXPECT_EQ(t->AutoSearchEnabled, 0);
  EXPECT_EQ(TakeCodes(), (std::vector<int32_t>{UpdAnalysisCondition, UpdApproxSwitched}));
  EXPECT_EQ(Frame().LsaButton()->GetButtonState(), ButtonGadget::State::Down);
  EXPECT_EQ(boxes.Pending(), 0u);
}

TEST_F(ToolBarCommands, WhileAReportRunsTheApproximationGoesToTheReport) {
  ASSERT_NE(gReportFlow, nullptr);
  Given s;
  s.report = 1;
  ZeltoOtdrData* t = Apply(s);
  // Needed on top of ReportRunning, and before the press, whose idle pass decides whether TPA is
  // enabled.
  stepper.master = true;
  gAppData->Approximation = 0;
  Press(CmTpaId);
  EXPECT_EQ(gAppData->Approximation, 1);
  // The report's own method is checked when report data exists; the global setting above is
  // checked in either case.
  if (ReportData* report = GlobalReportData()) {
    EXPECT_EQ(report->GetApproximationMethod(), 1);
  }
  EXPECT_NE(t->Header->ApproximationMethod[0], 'T') << "the open trace is not the report's";
  // UpdAnalysisCondition is absent, unlike in the ordinary switch, because the open trace's own
  // condition did not change.
  EXPECT_EQ(TakeCodes(), std::vector<int32_t>{UpdApproxSwitched});
}

TEST_F(ToolBarCommands, EventCommentStoresWholeCharactersOnOkAndNothingOnCancel) {
  Given s;
  s.eventEdit = 1;
  // No cursor is set: the comment command goes by the edited event and edit mode.
  s.currentEvent = 1;
  ZeltoOtdrData* t = Apply(s);
  t->Events[1].SetComment("splice box");
  // 59 single bytes and one character of two bytes make 61. The character must be dropped whole,
  // so 59 letters are stored and not 59 plus half a character.
  const std::string typed = std::string(59, 'a') + "\xe6\xbc\xa2";  // a double-byte character over the limit
  struct Case {
    const char* what;
    std::function<void(DialogDriver&)> steps;
    int32_t end;
    std::string comment;
    int32_t modified;
  };
  // The cases share one trace and are not set up again, so their order matters. The first two must
  // leave the comment and Modified untouched, and the one that changes them comes last.
  const Case cases[] = {
      {"cancel", [](DialogDriver& d) { d.Click(kIdDlgCancel); }, 2, "splice box", 0},
      {"ok as shown", [](DialogDriver& d) {
         EXPECT_EQ(d.Text(kEventCommentDlgEdit), "splice box");
         d.Click(kIdDlgOk);
       }, 1, "splice box", 0},
      {"ok after typing", [&](DialogDriver& d) {
         d.Paste(kEventCommentDlgEdit, "");
         d.Type(kEventCommentDlgEdit, typed);
         d.Click(kIdDlgOk);
       }, 1, std::string(59, 'a'), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDialogs script;
    script.Expect(kEventCommentDlgTemplateId, c.steps, c.end);
    Press(CmEventCommentId);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(std::string(t->Events[1].Comment), c.comment);
    // OK broadcasts even when the text is unchanged, while Modified rises only for a real change.
    // Cancel sends nothing.
    EXPECT_EQ(TakeCodes(), c.end == 1 ? std::vector<int32_t>{UpdEventComment} : std::vector<int32_t>{});
    EXPECT_EQ(t->Modified, c.modified) << "a changed comment is a change to save";
  }
}

}  // namespace

// ---- End to end: the program started with a SOR file, driven through its tool bar; the trace
// view, the marker view and the event list follow.

// How many pixels of colour lie inside r of the image.
int32_t CountIn(const platform::Bitmap& image, const platform::Rect& r, platform::Colour colour) {
  int32_t n = 0;
  // The rectangle is clipped to the image, so a label that hangs over the edge reads no pixel
  // outside it. Right and bottom are exclusive: a rectangle from x to x + 1 is one column.
  for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, image.Height()); ++y)
    for (int32_t x = std::max(r.left, 0); x < std::min(r.right, image.Width()); ++x)
      if (image.PixelAt(x, y) == colour) ++n;
  return n;
}

// The texts the marker view draws.
std::vector<std::string> MarkerViewTexts(ZeltoMDIChildMarkerView& view) {
  // Paints into a recording device context, so the texts can be read back as strings in drawing
  // order instead of from pixels.
  platform::RecordingDc dc;
  view.Paint(dc, true, view.GetClientRect());
  std::vector<std::string> out;
  for (const auto& r : dc.RecordsOf(platform::DcOp::TextOut)) out.push_back(r.text);
  return out;
}

bool SameImage(const platform::Bitmap& a, const platform::Bitmap& b) {
  // The sizes are compared first, since the loops index both images by the dimensions of a.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      if (!(a.PixelAt(x, y) == b.PixelAt(x, y))) return false;
  return true;
}

// Runs without the fixture, on the program's real windows, so the lambdas below repeat its press
// and drain steps for themselves.
TEST(ToolBarEndToEnd, MarkersZoomAndEventStepsOnASorTrace) {
  testing_support::TempDir dir;
  const std::string sor = std::string(ZELTO_SOURCE_DIR) + "/fuzz/corpus/sor/demo_ab.sor";
  ScriptedMessageBoxes boxes;
  // Closing the program at the end of the script raises this question, and the OK lets it go
  // through.
  boxes.Expect("Closing this software. Are you sure ?", platform::kIdOk);
  // A failed assertion in the script leaves just the lambda. This flag tells the test whether the
  // script reached its end.
  bool ran = false;
  auto script = [&](ZeltoApp& app) {
    WindowDriver::Drain();
    ZeltoFrame& frame = *app.GetMainWindow();
    ZeltoMDIChildTraceView* view = ZeltoMDIChildTraceView::Open();
    ASSERT_NE(view, nullptr);
    ZeltoMDIChildMarkerView* markerView = ZeltoMDIChildMarkerView::Open();
    ASSERT_NE(markerView, nullptr);
    ZeltoMDIChildEventList* eventList = ZeltoMDIChildEventList::Open();
    ASSERT_NE(eventList, nullptr);
    ZeltoOtdrData* t = gOtdrDataList->CurrentTrace;
    ASSERT_NE(t, nullptr);
    TraceViewGraph& pane = *view->Graph();
    WindowDriver paneDriver(pane);
    // Pending messages are handled before the paint, so the picture shows the result of the last
    // command.
    auto grab = [&] {
      WindowDriver::Drain();
      paneDriver.PaintNow();
      return paneDriver.Grab();
    };
    auto press = [&](int32_t id) {
      WindowDriver::RunIdle();
      ButtonGadget* b = frame.GetToolBar()->FindButton(id);
      // The pointer is tested before its enabled state, so a missing button is reported and not
      // dereferenced.
      ASSERT_TRUE(b && b->IsEnabled()) << id;
      const platform::Rect r = b->Bounds();
      WindowDriver(*frame.GetToolBar()).Click(Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      WindowDriver::Drain();
    };
    const platform::Rect area = pane.GetClientRect();
    const platform::Colour mark = pane.MarkColour();

    // Initialize, Zoom In and Initialize again: the same scale and the very same picture.
    press(CmZoomInitializeId);
    // Taken after an Initialize, not from the scale at opening, so that both ends of the
    // comparison come from the same command.
    const ViewState first = t->ViewState;
    const platform::Bitmap before = grab();
    press(CmZoomInId);
    EXPECT_GT(t->ViewState.XZoom, first.XZoom);
    EXPECT_FALSE(SameImage(grab(), before)) << "the zoomed trace looks different";
    press(CmZoomInitializeId);
    EXPECT_EQ(t->ViewState.XZoom, first.XZoom);
    EXPECT_EQ(t->ViewState.YZoom, first.YZoom);
    EXPECT_EQ(t->ViewState.XOffset, first.XOffset);
    EXPECT_TRUE(SameImage(grab(), before));

    // M1 where the user clicked, then Marker(2) at a second click: drawn where they stand.
    const int32_t low = area.top + (area.bottom - area.top) * 3 / 4;
    // A click in the graph sets the cursor. The two clicks are at a quarter and at half of the
    // width, so the second position is the greater one and M2 can stand after M1.
    paneDriver.Click(Point{area.right / 4, low});
    WindowDriver::Drain();
    const int32_t first_click = t->Header->Cursor;
    // A position of -1 would mean that the click set no cursor, and the marker button would then
    // be greyed.
    ASSERT_GE(first_click, 0);
    press(CmMarker1Id);
    EXPECT_EQ(t->GetMarker(MarkerM1), first_click);
    paneDriver.Click(Point{area.right / 2, low});
    WindowDriver::Drain();
    const int32_t second_click = t->Header->Cursor;
    ASSERT_GT(second_click, first_click);
    press(CmMarker2Id);
    EXPECT_EQ(t->GetMarker(MarkerM2), second_click);
    const platform::Bitmap marked = grab();
    ASSERT_NE(pane.Markers(), nullptr);
    for (int32_t k : {MarkerM1, MarkerM2}) {
      SCOPED_TRACE(k);
      const platform::Rect label = pane.Markers()->LabelRects[k];
      EXPECT_FALSE(label.right <= label.left);
      EXPECT_GT(CountIn(marked, label, mark), 4) << "the marker's ring in the mark colour";
      // Converts the stored position back to a pixel column with the wave that is drawn. The label
      // has to span that column.
      const int32_t x = pane.GetWave(-1)->PositionToX(t->GetMarker(k));
      EXPECT_LE(label.left, x);
      EXPECT_GE(label.right, x);
    }
    // The marker view shows the loss between them as the marker measurement gives it.
    ASSERT_NE(t->GetLoss12(), NoValue);
    char loss[DspMarkerInfo::kTextSize], unit[DspMarkerInfo::kTextSize];
    // The expected text comes from the program's own formatter, so no loss value for this file is
    // written into the test. The view must draw exactly that string as one text.
    DspMarkerInfo(nullptr).GetLoss12Text(loss, unit);
    const std::vector<std::string> shownTexts = MarkerViewTexts(*markerView);
    EXPECT_NE(std::find(shownTexts.begin(), shownTexts.end(), std::string(loss)), shownTexts.end()) << loss;
    ::testing::Test::RecordProperty("Loss12", loss);

    // Clear twice: the markers, then the cursor; then Next Event three times.
    press(CmClearMarkersId);
    EXPECT_EQ(t->CountMarkers(), 0);
    press(CmClearMarkersId);
    EXPECT_EQ(t->Header->Cursor, -1);
    // Three steps from nothing selected visit events 0, 1 and 2, so the table must hold at least
    // three.
    ASSERT_GE(t->UsedEventCount(), 3);
    for (int32_t step = 0; step < 3; ++step) {
      SCOPED_TRACE(step);
      press(CmNextEventId);
      EXPECT_EQ(t->CurrentEvent, step);
      // The event list selects its line (the start event has none).
      const int32_t line = eventList->Rows().LineOf(step);
      // The list must follow the step even for the start event, where LineOf gives no row and the
      // selection has to agree with that.
      EXPECT_EQ(eventList->List().GetSelIndex(), line);
      if (step > 0) {
        EXPECT_GE(line, 0);
      }
      ASSERT_GE(t->Header->Cursor, 0);
      // Painted before the cursor object is read, so that its X and the picture belong to the same
      // state.
      const platform::Bitmap shown = grab();
      ASSERT_NE(pane.Cursor(), nullptr);
      const int32_t x = pane.GetWave(-1)->PositionToX(t->Header->Cursor);
      EXPECT_EQ(pane.Cursor()->X, x);
      // Counts the mark colour in the single column of the cursor. More than half the height is
      // asked for, over 200 pixels in an area 400 high, so gaps in the line are tolerated.
      EXPECT_GT(CountIn(shown, platform::Rect{x, area.top, x + 1, area.bottom}, mark), (area.bottom - area.top) / 2)
          << "the cursor line at the event";
    }
    ran = true;
    // The close is scheduled and not carried out here, so the script can return before the windows
    // go. app is captured by reference and has to live until then.
    platform::testing::RunSoon([&app] { app.GetMainWindow()->PostClose(); });
  };
  // The return value is the program's exit code, so the run must also end cleanly after the close.
  EXPECT_EQ(apptest::RunOwlMain(dir.Path(), "ToolBar", script, {sor}), 0);
  EXPECT_TRUE(ran);
  // Nothing pending shows that the closing question did appear.
  EXPECT_EQ(boxes.Pending(), 0u);
}
