// The operations on the current trace: what each changes and which update codes it sends, in
// order; the loss and end marker placement; the event fan-out over the master traces.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoLib.h"
#include "platform/MessageBox.h"
#include "platform/testing/ScriptedMessageBoxes.h"
#include "report/ReportData.h"
#include "tests/core/GlobalFixture.h"
#include "tests/support/EditableTrace.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::testing::ScriptedMessageBoxes;
using Codes = std::vector<int32_t>;

// Collects the update codes in the order they arrive. The tests compare whole lists, so a missing,
// extra or swapped code makes them fail.
class RecordingReceiver final : public UpdateReceiver {
 public:
  void UpdateView(int32_t code) override { codes.push_back(code); }
  Codes codes;
};

class ScriptedDialog final : public MessageDialogRunner {
 public:
  int32_t RunMessageDialog(const platform::Window*, const MessageDlgRequest& request) override {
    requests.push_back(request);
    return answer;
  }
  // An answer of 1 accepts the question and 2 declines it; a test changes the value between calls
  // to play both users.
  int32_t answer = 1;
  std::vector<MessageDlgRequest> requests;
};

std::unique_ptr<ZeltoOtdrData> EditableTrace(int32_t endIndex = kEditEnd) {
  auto t = std::make_unique<ZeltoOtdrData>();
  // ASSERT_TRUE cannot be used in a function that returns a value, so a failed build is recorded
  // here and the test goes on with the trace as it is.
  EXPECT_TRUE(BuildEditableTrace(*t, endIndex));
  return t;
}

std::vector<int32_t> MarkerPositions(const ZeltoOtdrData& t) {
  std::vector<int32_t> m;
  // The list follows the numbering of the marker kinds, so expected lists must too: M1 is first,
  // Y1 second and M2 fourth. A marker that is not set reads -1.
  for (int32_t k = 0; k < kMarkerKindCount; ++k) m.push_back(t.GetMarker(k));
  return m;
}

class CurrentTraceOps : public GlobalFixture {
 protected:
  void SetUp() override {
    GlobalFixture::SetUp();
    // The receiver is registered after the base fixture is ready and taken out before the base is
    // torn down. It is a member of this object, so a pointer left registered would outlive it.
    SetUpdateReceiver(ReceiverFrame, &receiver);
  }
  void TearDown() override {
    SetUpdateReceiver(ReceiverFrame, nullptr);
    GlobalFixture::TearDown();
  }
  // Attaches a trace into the slot (made current) and returns it.
  ZeltoOtdrData& Put(int32_t slot, std::unique_ptr<ZeltoOtdrData> t = EditableTrace()) {
    // The unique_ptr gives up the trace before the list takes it, so the list holds it from here
    // on. The returned reference is good only as long as the trace stays in its slot.
    ZeltoOtdrData* raw = t.release();
    EXPECT_EQ(gOtdrDataList->Attach(raw, slot), 1);
    return *raw;
  }
  // Returns the codes sent since the last call and empties the list. Tests also call it just to
  // throw away the codes of their own preparation.
  Codes Take() {
    Codes c = receiver.codes;
    receiver.codes.clear();
    return c;
  }

  RecordingReceiver receiver;
};

TEST_F(CurrentTraceOps, WithoutACurrentTraceNothingChangesAndNothingIsSent) {
  // No box is scripted: without a current trace these operations return 0 quietly instead of
  // showing a message.
  ScriptedMessageBoxes none;
  EXPECT_EQ(Lib().SelectEvent(-1, -1), 0);
  EXPECT_EQ(Lib().RunAutoSearch(0), 0);
  EXPECT_EQ(Lib().InsertEvent(), 0);
  EXPECT_EQ(Lib().DeleteEvent(), 0);
  EXPECT_EQ(Lib().SetReferencePoint(1000), 0);
  EXPECT_EQ(Lib().ClearMarkers(), 0);
  EXPECT_EQ(Lib().ZoomIn(), 0);
  EXPECT_EQ(Lib().ApplyApproximation(1, 1), 0);
  EXPECT_EQ(Take(), Codes{});
}

TEST_F(CurrentTraceOps, SelectEventMovesCursorAndMarkersThenSendsItsCodesInOrder) {
  ZeltoOtdrData& t = Put(0);
  t.ViewState.XZoom = 4.0;  // room to centre
  OtdrEventData& e = t.Events[2];
  e.SetMarker(MarkerY1, 8000);
  // An event keeps its markers in the table's form, and selecting it converts them to the trace's:
  // 8000 becomes EditPos(8000). The table's unset value must not go through that conversion but
  // turn into -1, the unset value of the trace.
  e.SetMarker(MarkerY3, -32768);  // unset in the table's form
  EXPECT_EQ(Lib().SelectEvent(2, -1), 1);
  EXPECT_EQ(Take(), (Codes{UpdMarker, UpdCursor, UpdDisplayRange, UpdCurrentEvent}));
  EXPECT_EQ(t.Header->Cursor, EditPos(kEditEvent2));
  EXPECT_EQ(t.GetMarker(MarkerM2), EditPos(kEditEvent2));
  EXPECT_EQ(t.GetMarker(MarkerM1), EditPos(e.GetMarker(MarkerM1)));
  EXPECT_EQ(t.GetMarker(MarkerY2), EditPos(e.GetMarker(MarkerY2)));
  EXPECT_EQ(t.GetMarker(MarkerM3), EditPos(e.GetMarker(MarkerM3)));
  EXPECT_EQ(t.GetMarker(MarkerY1), EditPos(8000));
  EXPECT_EQ(t.GetMarker(MarkerY3), -1);
  EXPECT_EQ(t.SelectedEvent, 2);
  EXPECT_EQ(t.CurrentEvent, 2);
  // The view is centred on the cursor.
  EXPECT_EQ(t.GetDisplayLeft() + t.GetVisibleWidth() / 2, t.Header->Cursor);
}

TEST_F(CurrentTraceOps, SelectingTheFibreEndSetsOnlyM2) {
  ZeltoOtdrData& t = Put(0);
  // Event 1 is selected first so that several markers are set. Only then can the check tell that
  // selecting the fibre end, entry 3, clears the others and does not merely leave them unset.
  Lib().SelectEvent(1, -1);
  Lib().SelectEvent(3, -1);
  EXPECT_EQ(MarkerPositions(t), (std::vector<int32_t>{-1, -1, -1, EditPos(kEditEnd), -1, -1}));
  EXPECT_EQ(t.Header->Cursor, EditPos(kEditEnd));
  EXPECT_EQ(t.CurrentEvent, 3);
}

TEST_F(CurrentTraceOps, SelectingNoEventOrOnePastTheEntriesOnlyClearsTheSelection) {
  ZeltoOtdrData& t = Put(0);
  // The trace has four entries, 0 to 3, so 4 is the first index past them. All of these count as a
  // valid request for no selection and return 1.
  for (int32_t index : {-1, -7, 4, 101, 5000}) {
    // The odd value 1234 stands for a marker the user has placed; it has to survive when only the
    // selection is cleared.
    t.SetMarker(MarkerM1, 1234);
    t.CurrentEvent = 1;
    Take();
    EXPECT_EQ(Lib().SelectEvent(index, -1), 1) << index;
    EXPECT_EQ(Take(), Codes{UpdCurrentEvent}) << index;
    EXPECT_EQ(t.CurrentEvent, -1) << index;
    EXPECT_EQ(t.SelectedEvent, -1) << index;
    EXPECT_EQ(t.GetMarker(MarkerM1), 1234) << index;
  }
}

TEST_F(CurrentTraceOps, SelectEventInAnotherSlot) {
  ZeltoOtdrData& first = Put(0);
  Put(1);
  EXPECT_EQ(Lib().SelectEvent(1, 0), 1);
  EXPECT_EQ(first.CurrentEvent, 1);
  // Slot -1 means the current trace, here the one in slot 1 because it was attached last.
  // Selecting an event in slot 0 must not touch it.
  EXPECT_EQ(gOtdrDataList->GetTrace(-1)->CurrentEvent, -1);
  EXPECT_EQ(Lib().SelectEvent(1, 5), 0) << "empty slot";
}

class AutoSearch : public CurrentTraceOps {
 protected:
  void SetUp() override {
    CurrentTraceOps::SetUp();
    // The dialog is registered for each test of this fixture and taken out again in TearDown,
    // before the member it points to is destroyed.
    Lib().SetMessageDialogRunner(&dialog);
  }
  void TearDown() override {
    Lib().SetMessageDialogRunner(nullptr);
    CurrentTraceOps::TearDown();
  }
  ScriptedDialog dialog;
};

TEST_F(AutoSearch, AskingOnATraceWithoutEventsDoesNothing) {
  ZeltoOtdrData& t = Put(0);
  t.EventCount = 0;
  // The argument 1 asks the user before searching and 0 searches at once. With no events there is
  // nothing to resume, so not even the question appears.
  EXPECT_EQ(Lib().RunAutoSearch(1), 0);
  EXPECT_TRUE(dialog.requests.empty());
  EXPECT_EQ(Take(), Codes{});
}

TEST_F(AutoSearch, ADeclinedTraceIsNotAskedAgainButTheMenuStillSearches) {
  ZeltoOtdrData& t = Put(0);
  dialog.answer = 2;
  EXPECT_EQ(Lib().RunAutoSearch(1), 0);
  ASSERT_EQ(dialog.requests.size(), 1u);
  EXPECT_STREQ(dialog.requests[0].Message, "Resuming the Auto Search. Are you sure ?");
  EXPECT_EQ(dialog.requests[0].HelpTopic, 36);
  EXPECT_EQ(dialog.requests[0].ButtonMask, 7u);
  EXPECT_EQ(t.AutoSearchEnabled, 0);
  EXPECT_EQ(Take(), Codes{});

  // The dialog would now say yes, yet the result stays 0 because the question is not put again.
  // The refusal is kept in the trace's AutoSearchEnabled, which is why a second trace is still
  // asked further down.
  dialog.answer = 1;
  EXPECT_EQ(Lib().RunAutoSearch(1), 0);
  EXPECT_EQ(dialog.requests.size(), 1u) << "asked once per trace";

  // Cleared so that the 1 found afterwards can only come from the search.
  t.Modified = 0;
  EXPECT_EQ(Lib().RunAutoSearch(0), 1);
  EXPECT_EQ(dialog.requests.size(), 1u);
  EXPECT_EQ(Take(), Codes{UpdEventTable});
  EXPECT_EQ(t.Modified, 1);
  EXPECT_GE(t.EventCount, 2);

  // Another trace is asked on its own.
  Put(1);
  EXPECT_EQ(Lib().RunAutoSearch(1), 1);
  EXPECT_EQ(dialog.requests.size(), 2u);
}

TEST_F(AutoSearch, ARefBeyondTheFibreEndIsReportedAndTheSearchStillCounts) {
  ZeltoOtdrData& t = Put(0);
  const int32_t ref = EditPos(19000);
  // The field is written directly, not through SetReferencePoint, so no reference point code is
  // sent and the list below holds the search's code alone.
  t.Header->FixedPoints[FixedPointRef] = ref;
  ScriptedMessageBoxes boxes;
  boxes.Expect("REF is set to a distance over the end point.\nReset it.", platform::kMbOk | platform::kMbIconError,
               platform::kIdOk);
  EXPECT_EQ(Lib().RunAutoSearch(0), 1);
  EXPECT_EQ(Take(), Codes{UpdEventTable});
  // The box only tells the user. The search does not move the reference point itself.
  EXPECT_EQ(t.Header->FixedPoints[FixedPointRef], ref);
}

TEST_F(CurrentTraceOps, SettingsSwitchesAndTheirCodes) {
  ZeltoOtdrData& t = Put(0);
  Settings().Modified = 0;
  // The second argument says whether to send the update code. With 0 the setting and the trace's
  // method still change, but the views are not told.
  Lib().SetApproximation(1, 0);
  EXPECT_EQ(Settings().Approximation, 1);
  EXPECT_EQ(t.IsTwoPointMethod(), 1);
  EXPECT_EQ(Settings().Modified, 0) << "not a stored change";
  EXPECT_EQ(Take(), Codes{});
  Lib().SetApproximation(0, 1);
  EXPECT_EQ(t.IsTwoPointMethod(), 0);
  EXPECT_EQ(Take(), Codes{UpdAnalysisCondition});

  Lib().SetLanguage(LanguageJapanese);
  EXPECT_EQ(Lib().GetLanguage(), LanguageJapanese);
  EXPECT_EQ(Settings().Language, LanguageJapanese);
  EXPECT_EQ(Settings().Modified, 0);
  Lib().SetLanguage(7);  // not a language: nothing changes
  EXPECT_EQ(Lib().GetLanguage(), LanguageJapanese);
  EXPECT_EQ(Settings().Language, LanguageJapanese);
  // One code for two calls: the refused language 7 sends nothing.
  EXPECT_EQ(Take(), Codes{UpdLanguage});

  // A copy of the samples from before the approximation. Switching it off has to bring back
  // exactly these values, not a near match.
  const std::vector<uint16_t> samples(t.Samples, t.Samples + t.GetSampleCount());
  EXPECT_EQ(Lib().ApplyApproximation(1, 1), 1);
  EXPECT_EQ(t.ApproximationApplied, 1);
  EXPECT_EQ(Lib().ApplyApproximation(0, 0), 1);
  EXPECT_EQ(t.ApproximationApplied, 0);
  EXPECT_EQ(std::vector<uint16_t>(t.Samples, t.Samples + t.GetSampleCount()), samples);
  EXPECT_EQ(Take(), Codes{UpdAnalysisCondition});

  Lib().SetCursorLink(1);
  Lib().SetSlopeFit(1);
  EXPECT_EQ(Settings().CursorLink, 1);
  EXPECT_EQ(Settings().SlopeFit, 1);
  EXPECT_EQ(Take(), (Codes{UpdCursorLink, UpdSlopeFit}));
}

TEST_F(CurrentTraceOps, ReferencePointAndMarkerClearing) {
  ZeltoOtdrData& t = Put(0);
  t.Modified = 0;
  EXPECT_EQ(Lib().SetReferencePoint(EditPos(300)), 1);
  EXPECT_EQ(t.Header->FixedPoints[FixedPointRef], EditPos(300));
  EXPECT_EQ(t.Modified, 1);
  EXPECT_EQ(Take(), (Codes{UpdReferencePoint, UpdEventTable}));
  // The event table is told of a new reference point only if there are events to show, so with a
  // count of 0 its code drops out.
  t.EventCount = 0;
  Lib().SetReferencePoint(-1);
  EXPECT_EQ(Take(), Codes{UpdReferencePoint});

  EXPECT_EQ(Lib().ClearMarkers(), 0);
  EXPECT_EQ(Take(), Codes{}) << "no markers: nothing sent";
  t.SetMarker(MarkerM1, 10);
  t.SetMarker(MarkerY3, 20);
  // The result is the number of markers cleared, so 2 here and 0 when there were none, in which
  // case no code goes out either.
  EXPECT_EQ(Lib().ClearMarkers(), 2);
  EXPECT_EQ(t.CountMarkers(), 0);
  EXPECT_EQ(Take(), Codes{UpdMarker});
}

TEST_F(CurrentTraceOps, ZoomStepsUntilTheDeepestScaleThenSendsNothing) {
  ZeltoOtdrData& t = Put(0);
  t.SetCursor(EditPos(7000));
  // Counts the zoom steps that succeeded. The limit of 100 keeps the loop finite if ZoomIn never
  // reports the deepest scale, and the assertion below then fails.
  int32_t steps = 0;
  while (Lib().ZoomIn() == 1 && steps < 100) ++steps;
  ASSERT_GT(steps, 0);
  ASSERT_LT(steps, 100);
  // The round brackets build a list of as many equal codes as there were steps; curly ones would
  // make a list of two numbers. The last call, which ended the loop, must not have added one.
  EXPECT_EQ(Take(), Codes(steps, UpdDisplayRange));
  EXPECT_EQ(Lib().ZoomIn(), 0);
  EXPECT_EQ(Take(), Codes{});
  EXPECT_EQ(Lib().ZoomOut(), 1);
  EXPECT_EQ(Take(), Codes{UpdDisplayRange});
}

// ---- loss and end markers

class LossMarkers : public CurrentTraceOps {
 protected:
  void SetUp() override {
    CurrentTraceOps::SetUp();
    t = &Put(0);
    t->ViewState.XZoom = 4.0;  // a view of 5000 samples
    // Read after the zoom is set, since the visible width depends on it and every expected
    // distance below is a fraction of it.
    span = t->GetVisibleWidth();
  }
  void Press(int32_t x) {
    // The markers are placed around the trace's cursor, so it has to be moved first.
    t->SetCursor(x);
    Lib().PlaceLossMarkers(*t);
  }
  ZeltoOtdrData* t = nullptr;
  int32_t span = 0;
};

TEST_F(LossMarkers, TheFirstPressSpreadsTwoThirdsOfTheViewAroundTheCursor) {
  const int32_t x = EditPos(kEditEvent1);
  Press(x);
  EXPECT_EQ(t->GetMarker(MarkerM2), x);
  // With a span of 3000, for example, M1 would go 1000 before the cursor and M3 1000 after it,
  // 2000 of 3000 in all. Y2 lies between the cursor and M3, and the two other markers stay unset.
  EXPECT_EQ(t->GetMarker(MarkerM1), x - span / 3);
  EXPECT_EQ(t->GetMarker(MarkerM3), x + span / 3);
  EXPECT_GT(t->GetMarker(MarkerY2), x);
  EXPECT_LE(t->GetMarker(MarkerY2), t->GetMarker(MarkerM3));
  EXPECT_EQ(t->GetMarker(MarkerY1), -1);
  EXPECT_EQ(t->GetMarker(MarkerY3), -1);
}

TEST_F(LossMarkers, TheSpreadStopsAtTheStartAndTheLastSample) {
  struct Case {
    int32_t cursor;
    int32_t m1, m3;
  };
  const int32_t last = t->IndexToDistance(t->GetSampleCount() - 1);
  // Near either end only the marker that would leave the data is held back: by the start M1 stops
  // at the start offset while M3 keeps its full third, and by the last sample it is the other way
  // round.
  const Case cases[] = {
      {EditPos(1000), t->Sampling->StartOffset, EditPos(1000) + span / 3},
      {EditPos(19500), EditPos(19500) - span / 3, last},
  };
  for (const Case& c : cases) {
    // Without this the second case would start from the markers of the first and not get a first
    // spread.
    Lib().UnsetMarkers();
    Press(c.cursor);
    EXPECT_EQ(t->GetMarker(MarkerM1), c.m1) << c.cursor;
    EXPECT_EQ(t->GetMarker(MarkerM3), c.m3) << c.cursor;
    EXPECT_LE(t->GetMarker(MarkerY2), c.m3) << c.cursor;
  }
}

TEST_F(LossMarkers, PressingAgainNarrowsByThirdsUntilTheGapIsTooSmall) {
  const int32_t x = EditPos(12000);
  // Gaps are compared as sample indices, not distances, because the narrowing rounds to whole
  // samples.
  const int32_t m2 = t->DistanceToIndex(x);
  std::vector<int32_t> gaps;
  // A third of the span is about 26.7 eightieths, and nine cuts to two thirds bring that below
  // one, so twelve presses leave room to see the spread start again.
  for (int press = 0; press < 12; ++press) {
    Press(x);
    EXPECT_EQ(t->GetMarker(MarkerM2), x);
    EXPECT_GE(t->GetMarker(MarkerM3), t->GetMarker(MarkerY2)) << "M3 never before Y2";
    gaps.push_back(m2 - t->DistanceToIndex(t->GetMarker(MarkerM1)));
  }
  // A third of the view, then two thirds of the gap each time (1/3, 2/9, 4/27 ...), until a
  // gap falls under span/80: then the spread starts again at a third.
  const int32_t third = m2 - t->DistanceToIndex(x - span / 3);
  std::vector<int32_t> expected{third};
  while (expected.size() < gaps.size()) {
    const int32_t g = expected.back();
    // The product is formed before the division, so each step is cut down just once: a gap of 1000
    // goes to 666, then 444, then 296. Dividing first would give 666, then 444, but from 500 it
    // would give 332 instead of 333.
    expected.push_back(EditPos(g) < span / 80 ? third : 2 * g / 3);
  }
  EXPECT_EQ(gaps, expected);
  EXPECT_EQ(gaps[1], 2 * third / 3);
  EXPECT_EQ(gaps[2], 2 * (2 * third / 3) / 3);
  // The search starts at the second gap because the first is the third itself and would always be
  // found.
  EXPECT_NE(std::find(gaps.begin() + 1, gaps.end(), third), gaps.end()) << "the reading spread again";
}

TEST_F(LossMarkers, OtherMarkerSetsOnlyMoveM2AndAnUnsetCursorNothing) {
  // M1 and Y1 without M2 are not a spread made by an earlier press, so the press has to respect
  // them and move M2 alone.
  t->SetMarker(MarkerM1, EditPos(3000));
  t->SetMarker(MarkerY1, EditPos(3500));
  Press(EditPos(6000));
  EXPECT_EQ(MarkerPositions(*t), (std::vector<int32_t>{EditPos(3000), EditPos(3500), -1, EditPos(6000), -1, -1}));
  const auto before = MarkerPositions(*t);
  Press(-1);
  EXPECT_EQ(MarkerPositions(*t), before);
}

TEST_F(LossMarkers, EndMarkersCompleteY2OnlyAfterM1AndM2) {
  t->SetMarker(MarkerM1, EditPos(4000));
  t->SetMarker(MarkerM2, EditPos(kEditEvent1));
  t->SetCursor(EditPos(8000));
  // M3 goes to the cursor. As M1 and M2 are already there, the missing Y2 is then found between M2
  // and M3.
  Lib().PlaceEndMarkers(*t);
  EXPECT_EQ(t->GetMarker(MarkerM3), EditPos(8000));
  EXPECT_GT(t->GetMarker(MarkerY2), EditPos(kEditEvent1));
  EXPECT_LE(t->GetMarker(MarkerY2), EditPos(8000));

  t->SetMarker(MarkerY2, EditPos(6000));  // four set now: only M3 moves
  t->SetCursor(EditPos(8500));
  Lib().PlaceEndMarkers(*t);
  EXPECT_EQ(t->GetMarker(MarkerM3), EditPos(8500));
  EXPECT_EQ(t->GetMarker(MarkerY2), EditPos(6000));
}

// ---- insert and delete, alone and over the master traces

class EventFanOut : public CurrentTraceOps {
 protected:
  // Both settings are made before inserts and deletes are expected to run over the master traces.
  // The tests that skip this call show the other path, where only the current trace changes.
  void EnterMasterSetup() {
    Settings().ReportRunning = 1;
    GlobalReportData()->SetMasterMode(0, 1);
  }
  static std::vector<int32_t> Positions(const ZeltoOtdrData& t) {
    std::vector<int32_t> p;
    for (int32_t i = 0; i < t.EventCount; ++i) p.push_back(t.Events[i].Position);
    return p;
  }
};

TEST_F(EventFanOut, InsertOnTheCurrentTraceSelectsTheNewEvent) {
  ZeltoOtdrData& t = Put(0);
  t.SetCursor(EditPos(12000));
  EXPECT_EQ(Lib().InsertEvent(), 1);
  // The table is kept in order of position, so the new event goes between the second event and the
  // fibre end and gets index 3. It is then selected, and that is why the selection codes come
  // before the table's.
  EXPECT_EQ(Positions(t), (std::vector<int32_t>{EditPos(kEditStart), EditPos(kEditEvent1), EditPos(kEditEvent2),
                                                EditPos(12000), EditPos(kEditEnd)}));
  EXPECT_EQ(t.CurrentEvent, 3);
  EXPECT_EQ(Take(), (Codes{UpdMarker, UpdCursor, UpdDisplayRange, UpdCurrentEvent, UpdEventTable}));

  ScriptedMessageBoxes boxes;
  boxes.Expect("Insert is prohibited in the area.", platform::kMbOk | platform::kMbIconError, platform::kIdOk);
  t.SetCursor(EditPos(17000));
  // A refused position shows one box, and neither the count nor the views change.
  EXPECT_EQ(Lib().InsertEvent(), 0);
  EXPECT_EQ(t.EventCount, 5);
  EXPECT_EQ(Take(), Codes{});
}

TEST_F(EventFanOut, InTheMasterSetupAnInsertReachesTheMasterSlotsUpToTheFirstGap) {
  ZeltoOtdrData& s0 = Put(0);
  ZeltoOtdrData& s1 = Put(1);
  ZeltoOtdrData& s3 = Put(3);
  auto other = EditableTrace();
  other->Header->DistanceRange /= 2;
  ZeltoOtdrData& s4 = Put(4, std::move(other));
  // Put makes each trace current in turn, so slot 0 has to be chosen again before its cursor can
  // lead the insert.
  gOtdrDataList->Select(0);
  s0.SetCursor(EditPos(12000));
  s1.SetMarker(MarkerM1, EditPos(100));  // the master's cursor and markers are handed over
  EnterMasterSetup();
  Take();
  EXPECT_EQ(Lib().InsertEvent(), 1);
  for (ZeltoOtdrData* t : {&s0, &s1}) {
    EXPECT_EQ(t->EventCount, 5);
    EXPECT_EQ(t->Events[3].Position, EditPos(12000));
    EXPECT_EQ(t->CurrentEvent, 3);
  }
  EXPECT_EQ(s3.EventCount, 4) << "beyond the empty slot 2";
  EXPECT_EQ(s4.EventCount, 4);
  const Codes select{UpdMarker, UpdCursor, UpdDisplayRange, UpdCurrentEvent};
  // Each of the two masters sends the full set of selection codes, but the event table is told
  // once, after both are done.
  Codes expected = select;
  expected.insert(expected.end(), select.begin(), select.end());
  expected.push_back(UpdEventTable);
  EXPECT_EQ(Take(), expected);

  // The other report mode uses the other master method: only the current trace.
  Lib().SetReportModeSource([] { return int32_t{1}; });
  GlobalReportData()->SetMasterMode(1, 0);
  s0.SetCursor(EditPos(7000));
  EXPECT_EQ(Lib().InsertEvent(), 1);
  EXPECT_EQ(s0.EventCount, 6);
  EXPECT_EQ(s1.EventCount, 5);
  // The source was replaced for this test only, so it is cleared before the test ends.
  Lib().SetReportModeSource(nullptr);
}

TEST_F(EventFanOut, AnInsertThatOneMasterRefusesChangesNoneOfThem) {
  ZeltoOtdrData& s0 = Put(0);
  // Slot 0 alone would accept an event at 12000. This trace ends at 11000 and refuses it, so the
  // test shows whether the change to slot 0 is undone.
  ZeltoOtdrData& s1 = Put(1, EditableTrace(11000));  // its fibre ends before the cursor
  gOtdrDataList->Select(0);
  s0.SetCursor(EditPos(12000));
  // A marker and a selected event are set beforehand, so that state which was merely reset, and
  // not restored, would show up as a difference.
  s0.SetMarker(MarkerY1, EditPos(2000));
  s0.CurrentEvent = 2;
  // These copies hold the state before the insert; they must not share data with the originals, or
  // the comparison would prove nothing.
  const ZeltoOtdrData before0 = s0;
  const ZeltoOtdrData before1 = s1;
  EnterMasterSetup();
  Take();
  ScriptedMessageBoxes boxes;
  boxes.Expect("Insert is prohibited in the area.", platform::kMbOk | platform::kMbIconError, platform::kIdOk);
  EXPECT_EQ(Lib().InsertEvent(), 0);
  EXPECT_EQ(Take(), Codes{});
  for (const auto& [now, was] : {std::pair<const ZeltoOtdrData*, const ZeltoOtdrData*>{&s0, &before0}, {&s1, &before1}}) {
    EXPECT_EQ(Positions(*now), Positions(*was));
    EXPECT_EQ(MarkerPositions(*now), MarkerPositions(*was));
    EXPECT_EQ(now->Header->Cursor, was->Header->Cursor);
    EXPECT_EQ(now->CurrentEvent, was->CurrentEvent);
    EXPECT_EQ(now->Modified, was->Modified);
    EXPECT_EQ(now->EventTable->Count, was->EventTable->Count);
  }
  EXPECT_EQ(gOtdrDataList->GetTrace(0), &s0) << "the records themselves stay in place";
}

TEST_F(EventFanOut, InTheMasterSetupADeleteReachesEveryMaster) {
  ZeltoOtdrData& s0 = Put(0);
  ZeltoOtdrData& s1 = Put(1);
  gOtdrDataList->Select(0);
  s0.CurrentEvent = 1;
  EnterMasterSetup();
  EXPECT_EQ(Lib().DeleteEvent(), 1);
  for (ZeltoOtdrData* t : {&s0, &s1}) {
    EXPECT_EQ(Positions(*t), (std::vector<int32_t>{EditPos(kEditStart), EditPos(kEditEvent2), EditPos(kEditEnd)}));
    EXPECT_EQ(t->CurrentEvent, 1) << "the event that took the deleted one's place";
  }
  EXPECT_EQ(Take().back(), UpdEventTable);
}

TEST_F(EventFanOut, ADeleteGoesPastAMasterWithoutTheEventAndSaysNotAllWereDone) {
  ZeltoOtdrData& s0 = Put(0);
  ZeltoOtdrData& s1 = Put(1);
  // Entries 1 and 2 go, which leaves indices 0 and 1. The event with index 2, deleted in slot 0
  // below, therefore does not exist here.
  ASSERT_EQ(s1.DeleteEvents(1, 2), 2);  // only start and fibre end left
  gOtdrDataList->Select(0);
  s0.CurrentEvent = 2;
  EnterMasterSetup();
  Take();
  // A result of 0 does not mean that nothing changed: slot 0 has lost its event. Unlike a refused
  // insert, a delete that fails on one master is not undone on the others.
  EXPECT_EQ(Lib().DeleteEvent(), 0);
  EXPECT_EQ(Positions(s0), (std::vector<int32_t>{EditPos(kEditStart), EditPos(kEditEvent1), EditPos(kEditEnd)}));
  EXPECT_EQ(s1.EventCount, 2);
  const Codes codes = Take();
  // This must stop the test when the list is empty, as calling back() on an empty vector is
  // undefined.
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back(), UpdEventTable) << "what changed is still told";

  // Nothing deleted anywhere: nothing sent, nothing done.
  s0.CurrentEvent = -1;
  EXPECT_EQ(Lib().DeleteEvent(), 0);
  EXPECT_EQ(Take(), Codes{});
}

TEST_F(EventFanOut, DeleteOnTheCurrentTraceAlone) {
  ZeltoOtdrData& t = Put(0);
  t.CurrentEvent = 2;
  EXPECT_EQ(Lib().DeleteEvent(), 1);
  EXPECT_EQ(t.EventCount, 3);
  EXPECT_EQ(Take().back(), UpdEventTable);
  t.CurrentEvent = -1;
  EXPECT_EQ(Lib().DeleteEvent(), 0);
  EXPECT_EQ(Take(), Codes{});
}

TEST(TraceCompatibility, EveryConditionMustAgree) {
  ZeltoOtdrData a;
  ASSERT_TRUE(BuildEditableTrace(a));
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(ZeltoOtdrData&);
  };
  const Case cases[] = {
      {"file type", [](ZeltoOtdrData& t) { t.FileType = 12; }},
      {"distance range", [](ZeltoOtdrData& t) { t.Header->DistanceRange += 1; }},
      {"wavelength", [](ZeltoOtdrData& t) { t.Header->Wavelength = 15500; }},
      {"fibre type", [](ZeltoOtdrData& t) { t.FiberType = 1 - t.FiberType; }},
      {"pulse width", [](ZeltoOtdrData& t) { t.Header->PulseWidth = 100; }},
      {"sample count", [](ZeltoOtdrData& t) { t.Sampling->SampleCount -= 1; }},
  };
  ZeltoOtdrData same = a;
  // The cursor is not one of the conditions, so two traces that differ in it still match.
  same.Header->Cursor = 5;
  EXPECT_TRUE(ZeltoLib::AreTracesCompatible(a, same));
  for (const Case& c : cases) {
    // Each case starts from a new copy, so exactly one condition differs at a time. This relies on
    // the copy having its own header and sampling data, or the change would reach a as well and
    // the two would still agree.
    ZeltoOtdrData b = a;
    c.change(b);
    EXPECT_FALSE(ZeltoLib::AreTracesCompatible(a, b)) << c.what;
  }
  EXPECT_FALSE(ZeltoLib::AreTracesCompatible(a, ZeltoOtdrData()));
}

}  // namespace
