// Editing the event entries of a trace: insert, delete, moving the start and the fibre end,
// keeping markers in bounds, the automatic re-search and the approximation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/EventAnalyzer.h"
#include "tests/support/RecordingTraceServices.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Sample indexes, not positions. Pos turns them into the position units that SetMarker, Cursor and
// Position work in.
constexpr int32_t kStart = 100, kE1 = 5000, kE2 = 9000, kEnd = 15000;

// A fibre with splices at kE1 and kE2 and its end at kEnd (one sample = 1000 position units),
// its entries built from tables as a reader leaves them: start, two events, fibre end.
SyntheticTraceSetup Fibre() {
  SyntheticTraceSetup s;
  s.Events = {Splice(kE1, 0.5), Splice(kE2, 0.3)};
  s.EndIndex = kEnd;
  return s;
}

// ASSERT_EQ needs a function returning void, and when it fails it leaves only this helper. A
// failure in SetUp keeps the test body from running, but a test that calls the helper itself goes
// on.
void BuildEditableTrace(ZeltoOtdrData& t) {
  BuildSyntheticTrace(Fibre(), t);
  OtdrEventTable& et = *t.EventTable;
  // Count takes in only the two events between start and end, although three rows are filled. The
  // third row is the fibre end.
  et.Count = 2;
  et.StartIndex = kStart;
  et.EndIndex = kEnd;
  et.LastIndex = 19999;
  // The rows chain. This one runs from 250 over the event at 5000 to 5150, and the next begins at
  // that 5150. The last column stops 20 samples short of the next event, here at 8980.
  et.Rows[0] = OtdrEventRow{4, kStart + 150, kE1, kE1 + 150, kE2 - 20};
  et.Rows[1] = OtdrEventRow{4, kE1 + 150, kE2, kE2 + 150, kEnd - 20};
  et.Rows[2] = OtdrEventRow{14, kE2 + 150, kEnd, kEnd, kEnd};
  EventAnalyzer().CalcEventResults(t, 1);
  // Start, two events and end make four entries. Every test counts from this, with the end at
  // entry 3.
  ASSERT_EQ(t.LoadEventsFromTables(1), 4);
}

// Keeps the order of the entries, so comparing with a list checks sorting as well as content.
std::vector<int32_t> Positions(const ZeltoOtdrData& t) {
  std::vector<int32_t> p;
  for (int i = 0; i < t.EventCount; ++i) p.push_back(t.Events[i].Position);
  return p;
}

// Holds only for a trace whose samples begin at position 0. With a StartOffset, index and position
// no longer differ by the factor alone.
int32_t Pos(int32_t index) { return index * 1000; }

// Takes sample indexes and sets four markers. Y1 and Y3 keep what they had, which a later test
// uses to see an unset marker carried over.
void PlaceMarkers(ZeltoOtdrData& t, int m1, int m2, int y2, int m3) {
  t.SetMarker(MarkerM1, Pos(m1));
  t.SetMarker(MarkerM2, Pos(m2));
  t.SetMarker(MarkerY2, Pos(y2));
  t.SetMarker(MarkerM3, Pos(m3));
}

// Looks at the trace's own markers, the ones a user sets, not at the Markers stored in each event
// entry.
bool AllMarkersUnset(const ZeltoOtdrData& t) { return t.CountMarkers() == 0; }

class EventEditing : public ::testing::Test {
 protected:
  void SetUp() override { BuildEditableTrace(trace); }
  // Declared before the trace, so it is constructed first and destroyed last. No test hands it to
  // the trace; they read the calls it recorded.
  RecordingTraceServices services;
  ZeltoOtdrData trace;
};

TEST_F(EventEditing, InsertWithUserMarkersAddsTheEventAndClearsTheMarkers) {
  trace.Header->Cursor = Pos(12000);
  // M2 sits on the cursor with the others around it, so these count as the event's markers and no
  // automatic placing is asked for. The positions come back as sample indexes in the entry:
  // 9200000 becomes 9200.
  PlaceMarkers(trace, 9200, 12000, 12150, 14000);
  EXPECT_EQ(trace.InsertEvent(), 3);
  EXPECT_EQ(services.placeCalls, 0);
  ASSERT_EQ(trace.EventCount, 5);
  EXPECT_EQ(Positions(trace), (std::vector<int32_t>{Pos(kStart), Pos(kE1), Pos(kE2), Pos(12000), Pos(kEnd)}));
  const OtdrEventData& e = trace.Events[3];
  EXPECT_EQ(e.Role, EventRoleEvent);
  EXPECT_EQ(e.Markers[MarkerM1], 9200);
  EXPECT_EQ(e.Markers[MarkerY2], 12150);
  EXPECT_EQ(e.Markers[MarkerM3], 14000);
  EXPECT_EQ(trace.EventTable->Count, 3) << "the tables follow the entries";
  EXPECT_TRUE(AllMarkersUnset(trace));
  EXPECT_TRUE(services.errors.empty());
}

TEST_F(EventEditing, AutomaticInsertPlacesMarkersAndTrimsTheNeighbours) {
  trace.Header->Cursor = Pos(12000);
  trace.SetMarker(MarkerM1, Pos(100));  // a reading elsewhere: not the event's markers
  EXPECT_EQ(trace.InsertEvent(), 3);
  EXPECT_EQ(services.placeCalls, 1);
  ASSERT_EQ(trace.EventCount, 5);
  const OtdrEventData& prev = trace.Events[2];
  const OtdrEventData& e = trace.Events[3];
  EXPECT_EQ(e.Markers[MarkerM2], 12000);
  // The automatic markers lie 300 samples to either side of the cursor, so the M1 set at 100 had
  // no influence.
  EXPECT_EQ(e.Markers[MarkerM1], 11700);
  EXPECT_EQ(e.Markers[MarkerM3], 12300);
  // The table row of the event at 9000 ran to 14980, past the new event, so the insert has to cut
  // it back.
  EXPECT_EQ(prev.Markers[MarkerM3], 12000) << "the event before ends where the new one starts";
  EXPECT_TRUE(AllMarkersUnset(trace));
}

TEST_F(EventEditing, InsertAtAnExistingEventUpdatesIt) {
  // The cursor is exactly on entry 2, so its index comes back and the count stays at 4. The new
  // marker values differ from the 5150 and 9150 of the table row, which shows that they were taken
  // over.
  trace.Header->Cursor = Pos(kE2);
  PlaceMarkers(trace, 5200, kE2, 9100, 14000);
  EXPECT_EQ(trace.InsertEvent(), 2);
  EXPECT_EQ(trace.EventCount, 4);
  EXPECT_EQ(trace.Events[2].Markers[MarkerY2], 9100);
  EXPECT_EQ(trace.Events[2].Markers[MarkerM1], 5200);
}

TEST_F(EventEditing, InsertRefusals) {
  struct Case {
    int32_t cursor;
    bool message;
  };
  // Beyond the end, on the end, on the start and before the start are each refused with an error.
  // An unset cursor is refused silently.
  const Case kCases[] = {{Pos(16000), true}, {Pos(kEnd), true}, {Pos(kStart), true}, {Pos(50), true}, {-1, false}};
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    BuildEditableTrace(t);
    services.errors.clear();
    t.Header->Cursor = c.cursor;
    EXPECT_EQ(t.InsertEvent(), -1) << c.cursor;
    EXPECT_EQ(t.EventCount, 4);
    EXPECT_EQ(services.errors, c.message ? std::vector<int32_t>{410} : std::vector<int32_t>{}) << c.cursor;
  }

  services.errors.clear();
  // The end entry is copied into the last slot so that the enlarged list still closes at 15000.
  // The cursor at 12000 then lies inside the fibre, and the full list is what causes the refusal.
  trace.Events[kMaxEventEntries - 1] = trace.Events[3];
  trace.EventCount = kMaxEventEntries;
  trace.Header->Cursor = Pos(12000);
  EXPECT_EQ(trace.InsertEvent(), -1) << "a full list takes no more";
  EXPECT_TRUE(services.errors.empty());
}

TEST_F(EventEditing, InsertOnTheSelectedStartOrEndMovesIt) {
  // With the start selected, a cursor at 300 moves the start instead of adding an event there, so
  // the count does not grow.
  trace.CurrentEvent = 0;
  trace.Header->Cursor = Pos(300);
  trace.SetMarker(MarkerM2, Pos(300));
  EXPECT_EQ(trace.InsertEvent(), 0);
  EXPECT_EQ(trace.Events[0].Markers[MarkerM2], 300);
  EXPECT_EQ(trace.EventCount, 4);

  trace.CurrentEvent = 3;
  trace.Header->Cursor = Pos(7000);
  trace.SetMarker(MarkerM2, Pos(7000));
  // The end moves from 15000 to 7000 and the event at 9000 falls away, so the end is now entry 2,
  // not 3.
  EXPECT_EQ(trace.InsertEvent(), 2);
  EXPECT_EQ(Positions(trace), (std::vector<int32_t>{Pos(300), Pos(kE1), Pos(7000)}));
}

TEST_F(EventEditing, DeleteEventsCases) {
  struct Case {
    int first, last, deleted;
    std::vector<int32_t> left;
  };
  const std::vector<int32_t> all{Pos(kStart), Pos(kE1), Pos(kE2), Pos(kEnd)};
  // Both bounds are inclusive: 1 to 2 removes two entries. A reversed range, or one wholly outside
  // the list, removes nothing.
  const Case kCases[] = {
      {1, 1, 1, {Pos(kStart), Pos(kE2), Pos(kEnd)}},
      {2, 2, 1, {Pos(kStart), Pos(kE1), Pos(kEnd)}},
      {1, 2, 2, {Pos(kStart), Pos(kEnd)}},
      {2, 1, 0, all},
      {4, 9, 0, all},
      {-5, -1, 0, all},
  };
  for (const Case& c : kCases) {
    ZeltoOtdrData t;
    BuildEditableTrace(t);
    // A marker is set first, because otherwise finding all markers unset after the deletion would
    // prove nothing.
    t.SetMarker(MarkerM1, Pos(10));
    EXPECT_EQ(t.DeleteEvents(c.first, c.last), c.deleted) << c.first << ".." << c.last;
    EXPECT_EQ(Positions(t), c.left) << c.first << ".." << c.last;
    if (c.deleted) {
      EXPECT_TRUE(AllMarkersUnset(t)) << c.first << ".." << c.last;
    }
  }
  EXPECT_EQ(trace.DeleteEvent(1), 1);
  EXPECT_EQ(trace.DeleteEvent(7), -1);
}

// The tables keep their totals through a rebuild from the entries, but an edit recomputes
// them: whatever they held before has no say in the result.
TEST_F(EventEditing, AnEditRecomputesTheTotalsTheTablesKept) {
  ZeltoOtdrData plain, stale;
  BuildEditableTrace(plain);
  BuildEditableTrace(stale);
  // A reference into the table of stale, so after the edit the same name reads the recomputed
  // values.
  OtdrResultTable& kept = *stale.ResultTable;
  kept.TotalLoss = kept.TotalReturnLoss = kept.TotalUnitLoss = 987654;
  kept.EndAtLastSample = 1;
  for (ZeltoOtdrData* t : {&plain, &stale}) ASSERT_EQ(t->DeleteEvent(1), 1);
  const OtdrResultTable& want = *plain.ResultTable;
  // Guards the comparisons below: if the real total happened to equal the planted number, they
  // would pass without any recomputing.
  EXPECT_NE(want.TotalLoss, 987654);
  EXPECT_EQ(kept.TotalLoss, want.TotalLoss);
  EXPECT_EQ(kept.TotalReturnLoss, want.TotalReturnLoss);
  EXPECT_EQ(kept.TotalUnitLoss, want.TotalUnitLoss);
  EXPECT_EQ(kept.EndAtLastSample, want.EndAtLastSample);
}

TEST_F(EventEditing, MoveEndToMarkerDeletesWhatLiesBeyondAndKeepsTheComment) {
  trace.Events[3].SetComment("far end");
  // 7000 lies between the two splices, so the one at 9000 goes and the end becomes entry 2. At
  // 14000, further down, nothing lies beyond and the end stays entry 3.
  trace.SetMarker(MarkerM2, Pos(7000));
  EXPECT_EQ(trace.MoveEndToMarker(), 2);
  EXPECT_EQ(Positions(trace), (std::vector<int32_t>{Pos(kStart), Pos(kE1), Pos(7000)}));
  EXPECT_EQ(trace.Events[2].Role, EventRoleEnd);
  EXPECT_STREQ(trace.Events[2].Comment, "far end");
  EXPECT_EQ(trace.EventTable->EndIndex, 7000);

  ZeltoOtdrData t;
  BuildEditableTrace(t);
  t.SetMarker(MarkerM2, Pos(14000));
  EXPECT_EQ(t.MoveEndToMarker(), 3);
  EXPECT_EQ(t.Events[3].Position, Pos(14000));
  EXPECT_EQ(t.EventCount, 4);
}

TEST_F(EventEditing, MoveEndToMarkerNeverOntoOrBeforeTheStart) {
  for (int m2 : {50, kStart}) {
    ZeltoOtdrData t;
    BuildEditableTrace(t);
    t.SetMarker(MarkerM2, Pos(m2));
    // The return value is the index of the end entry, moved or not, so a refusal shows only in the
    // unchanged positions.
    EXPECT_EQ(t.MoveEndToMarker(), 3) << m2;
    EXPECT_EQ(Positions(t), (std::vector<int32_t>{Pos(kStart), Pos(kE1), Pos(kE2), Pos(kEnd)})) << m2;
    EXPECT_EQ(t.Events[0].Role, EventRoleStart);
  }
  trace.SetMarker(MarkerM2, -1);
  EXPECT_EQ(trace.MoveEndToMarker(), 3) << "no M2, no move";
  EXPECT_EQ(trace.Events[3].Position, Pos(kEnd));
}

TEST_F(EventEditing, MoveStartToMarker) {
  // M2 on the first event would put two entries at one position. The call still returns 0, so the
  // position has to be checked.
  trace.SetMarker(MarkerM2, Pos(kE1));
  EXPECT_EQ(trace.MoveStartToMarker(), 0);
  EXPECT_EQ(trace.Events[0].Position, Pos(kStart)) << "not onto the first event";

  trace.SetMarker(MarkerM2, Pos(300));
  trace.MoveStartToMarker();
  EXPECT_EQ(trace.Events[0].Position, Pos(300));
  EXPECT_EQ(trace.Events[0].Markers[MarkerM2], 300);
  EXPECT_EQ(trace.Events[1].Markers[MarkerM1], 300) << "the next event's run begins at the start";
  // This start has the plain start role, so REF stays unset, the trace is not marked as modified
  // and no view is told. The next test shows the opposite for a REF start.
  EXPECT_EQ(trace.Header->FixedPoints[FixedPointRef], -1);
  EXPECT_EQ(trace.Modified, 0);
  EXPECT_TRUE(services.broadcasts.empty());
}

TEST_F(EventEditing, MovingARefStartMovesRefAndTellsTheViews) {
  trace.Events[0].Role = EventRoleRefStart;
  trace.Header->FixedPoints[FixedPointRef] = Pos(kStart);
  services.current = &trace;
  PlaceMarkers(trace, 200, 400, 600, 4000);
  trace.MoveStartToMarker();
  EXPECT_EQ(trace.Header->FixedPoints[FixedPointRef], Pos(400));
  EXPECT_EQ(trace.Modified, 1);
  const OtdrEventData& s = trace.Events[0];
  EXPECT_EQ(s.Markers[MarkerM1], 200);
  EXPECT_EQ(s.Markers[MarkerY2], 600);
  EXPECT_EQ(s.Markers[MarkerM3], 4000);
  EXPECT_EQ(s.Markers[MarkerY1], -1) << "an unset marker gives an unset index";
  EXPECT_EQ(services.broadcasts, std::vector<int32_t>{10});

  services.current = nullptr;
  services.broadcasts.clear();
  trace.SetMarker(MarkerM2, Pos(500));
  trace.MoveStartToMarker();
  EXPECT_TRUE(services.broadcasts.empty()) << "only the current trace tells the views";
}

TEST_F(EventEditing, FitEventMarkersByNeighboursOrByTheWholeFibre) {
  auto prepare = [](ZeltoOtdrData& t) {
    BuildEditableTrace(t);
    // Written straight into the entries, past any bounds, so that FitEventMarkers finds something
    // to correct.
    t.Events[1].Markers[MarkerM1] = 50;       // before the start's run
    t.Events[1].Markers[MarkerM3] = 12000;    // beyond the next event
    t.Events[2].Markers[MarkerM1] = 9500;     // beyond its own M2
    t.Events[3].Markers[MarkerM3] = 25000;    // beyond the samples
    t.Events[0].Markers[MarkerY2] = 400;
  };
  ZeltoOtdrData t0;
  prepare(t0);
  t0.FitEventMarkers(0);
  // With 0 the neighbours set the limits: 50 rises to the start's Y2 at 400, and 12000 drops to
  // the next event at 9000. The M1 at 9500, beyond its own M2, goes back to the Y2 of the event
  // before.
  EXPECT_EQ(t0.Events[1].Markers[MarkerM1], 400);
  EXPECT_EQ(t0.Events[1].Markers[MarkerM3], kE2);
  EXPECT_EQ(t0.Events[2].Markers[MarkerM1], t0.Events[1].Markers[MarkerY2]);
  EXPECT_EQ(t0.Events[3].Markers[MarkerM3], 19999);
  EXPECT_EQ(t0.Events[0].Markers[MarkerM1], kUnsetMarkerIndex) << "unset indexes stay unset";

  ZeltoOtdrData t1;
  prepare(t1);
  t1.FitEventMarkers(1);
  // With 1 the limits are the fibre's start and end: 50 rises only to 100, 12000 stays, and the
  // 9500 of the second event falls back to 100.
  EXPECT_EQ(t1.Events[1].Markers[MarkerM1], kStart);
  EXPECT_EQ(t1.Events[1].Markers[MarkerM3], 12000) << "within the fibre";
  EXPECT_EQ(t1.Events[2].Markers[MarkerM1], kStart);
  for (const ZeltoOtdrData* t : {&t0, &t1})
    for (int i = 1; i < 3; ++i) {
      const OtdrEventData& e = t->Events[i];
      EXPECT_GE(e.Markers[MarkerY2], e.Markers[MarkerM2]) << i;
      EXPECT_LE(e.Markers[MarkerY2], e.Markers[MarkerM3]) << i;
    }
}

// ---- the automatic re-search ----

TEST_F(EventEditing, ReSearchKeepsCommentsAndIorsOnlyAtUnchangedPositions) {
  // This first search gives the baseline. Its entries can differ from those built from the tables,
  // and the second search must be compared with entries of the same origin.
  ASSERT_EQ(trace.RunAutoSearch(), 1);
  const std::vector<int32_t> found = Positions(trace);
  ASSERT_GE(found.size(), 2u);
  for (int i = 0; i < trace.EventCount; ++i) {
    trace.Events[i].SetComment(("c" + std::to_string(i)).c_str());
    trace.SectionIors[i] = 1.40 + 0.01 * i;
    if (i % 2) trace.Events[i].Position += 1;  // moved by one unit: its comment goes
  }
  trace.CurrentEvent = trace.SelectedEvent = 1;
  trace.Modified = 0;

  ASSERT_EQ(trace.RunAutoSearch(), 1);
  ASSERT_EQ(Positions(trace), found) << "the same samples give the same events";
  for (int i = 0; i < trace.EventCount; ++i) {
    if (i % 2) {
      EXPECT_STREQ(trace.Events[i].Comment, "") << i;
      // An entry whose position no longer matches gets the IOR of the whole trace in place of its
      // own.
      EXPECT_DOUBLE_EQ(trace.SectionIors[i], trace.GetIor()) << i;
    } else {
      EXPECT_EQ(trace.Events[i].Comment, "c" + std::to_string(i)) << i;
      EXPECT_DOUBLE_EQ(trace.SectionIors[i], 1.40 + 0.01 * i) << i;
    }
  }
  EXPECT_EQ(trace.CurrentEvent, -1);
  EXPECT_EQ(trace.SelectedEvent, -1);
  EXPECT_EQ(trace.Modified, 1);
  EXPECT_EQ(trace.SearchStartPosition, trace.Events[0].Position);
}

TEST_F(EventEditing, ReSearchWithRefBeyondTheEndReportsIt) {
  ASSERT_EQ(trace.RunAutoSearch(), 1);
  const int32_t end = trace.Events[trace.EventCount - 1].Position;
  // A REF exactly on the end already counts as beyond it. The search then returns 0 but still
  // leaves a usable list of at least start and end.
  for (int32_t ref : {end, end + 1000}) {
    trace.Header->FixedPoints[FixedPointRef] = ref;
    EXPECT_EQ(trace.RunAutoSearch(), 0) << ref;
    EXPECT_EQ(trace.Header->FixedPoints[FixedPointRef], ref) << "REF is restored";
    EXPECT_GE(trace.EventCount, 2);
    EXPECT_EQ(services.settings.RefStartOverride.Flag, 0);
  }
}

TEST_F(EventEditing, ReSearchWithRefInsideMakesARefStart) {
  ASSERT_EQ(trace.RunAutoSearch(), 1);
  const int32_t ref = Pos(2000);
  trace.Header->FixedPoints[FixedPointRef] = ref;
  // M1 and M3 are set and M2 is left unset, so the test sees both that set markers return and that
  // an unset one stays unset.
  trace.SetMarker(MarkerM1, Pos(1234));
  trace.SetMarker(MarkerM3, Pos(4321));
  ASSERT_EQ(trace.RunAutoSearch(), 1);
  const OtdrEventData& s = trace.Events[0];
  EXPECT_EQ(s.Role, EventRoleRefStart);
  EXPECT_EQ(s.Position, ref);
  EXPECT_EQ(s.Markers[MarkerM2], 2000);
  EXPECT_EQ(services.settings.RefStartOverride.Flag, 1);
  EXPECT_EQ(services.settings.RefStartOverride.Index, s.Markers[MarkerY2]);
  EXPECT_GT(s.Markers[MarkerY2], s.Markers[MarkerM2]);
  for (int i = 1; i < trace.EventCount; ++i) EXPECT_GT(trace.Events[i].Position, ref) << i;
  EXPECT_EQ(trace.Events[trace.EventCount - 1].Role, EventRoleEnd);
  EXPECT_EQ(trace.GetMarker(MarkerM1), Pos(1234)) << "the user's markers come back";
  EXPECT_EQ(trace.GetMarker(MarkerM3), Pos(4321));
  EXPECT_EQ(trace.GetMarker(MarkerM2), -1);
  EXPECT_EQ(trace.Header->FixedPoints[FixedPointRef], ref);
}

TEST(ReSearch, RefBeforeTheFirstSampleKeepsEveryEntry) {
  for (int32_t kind : {TraceKindNormal, TraceKindBothEnds}) {
    RecordingTraceServices services;
    SyntheticTraceSetup setup = Fibre();
    setup.StartOffset = 200000;
    ZeltoOtdrData plain;
    BuildSyntheticTrace(setup, plain);
    plain.TraceKind = kind;
    // Copied before either trace is searched, so both searches begin from the same samples and the
    // same state, and only REF differs.
    ZeltoOtdrData withRef = plain;
    ASSERT_EQ(plain.RunAutoSearch(), 1);

    withRef.Header->FixedPoints[FixedPointRef] = 100000;
    // The samples begin at 200000, so a REF at 100000 has no sample under it. The start entry
    // takes that position but keeps the plain start role, with all its markers at -1.
    ASSERT_LT(withRef.DistanceToIndex(100000), 0);
    ASSERT_EQ(withRef.RunAutoSearch(), 1);
    ASSERT_EQ(withRef.EventCount, plain.EventCount) << "kind " << kind << ": no entry may be lost";
    const OtdrEventData& s = withRef.Events[0];
    EXPECT_EQ(s.Role, EventRoleStart);
    EXPECT_EQ(s.Position, 100000);
    for (int32_t m : s.Markers) EXPECT_EQ(m, -1);
    const OtdrEventData& end = withRef.Events[withRef.EventCount - 1];
    EXPECT_EQ(end.Role, EventRoleEnd) << "kind " << kind;
    EXPECT_EQ(end.Position, plain.Events[plain.EventCount - 1].Position) << "kind " << kind;
  }
}

TEST(ReSearch, AnEventInsideTheDeadZoneBehindRefIsPartOfIt) {
  struct Case {
    int32_t pulse;
    double metresBeforeEvent;
    bool removed;
  };
  // Dead zone by pulse: 60 m up to 200 ns, 200 m up to 500 ns.
  const Case kCases[] = {{100, 50, true}, {100, 100, false}, {300, 100, true}, {300, 250, false}};
  // The same 100 m decides both ways: outside the 60 m of a 100 ns pulse, inside the 200 m of a
  // 300 ns one.
  for (const Case& c : kCases) {
    RecordingTraceServices services;
    SyntheticTraceSetup setup = Fibre();
    setup.PulseWidth = c.pulse;
    ZeltoOtdrData t;
    BuildSyntheticTrace(setup, t);
    ASSERT_EQ(t.RunAutoSearch(), 1);
    ASSERT_GE(t.EventCount, 3);
    const int32_t event = t.Events[1].Position;
    // Distances are in millimetres after the factor, hence the 1e-3. At an IOR of 1.48 the factor
    // is about 1.0128, so 50 m is roughly 49400 units, or 49 samples.
    const double metresPerUnit = ZeltoOtdrData::GetDistanceFactor(t.GetIor()) * 1e-3;
    const int32_t ref = event - static_cast<int32_t>(c.metresBeforeEvent / metresPerUnit);
    t.Header->FixedPoints[FixedPointRef] = ref;
    ASSERT_EQ(t.RunAutoSearch(), 1);
    const std::vector<int32_t> p = Positions(t);
    // Searches for the exact position, which relies on the same samples giving the same event
    // positions in both searches.
    EXPECT_EQ(std::find(p.begin(), p.end(), event) == p.end(), c.removed)
        << c.pulse << " ns, REF " << c.metresBeforeEvent << " m before the event";
    EXPECT_EQ(t.Events[0].Role, EventRoleRefStart);
  }
}

// ---- approximation ----

TEST(Approximation, AppliedAndUndoneTwice) {
  RecordingTraceServices services;
  SyntheticTraceSetup setup = Fibre();
  // The noise gives the approximation something to change, so that the samples differ from the
  // measured ones afterwards.
  setup.NoiseDb = 0.3;
  ZeltoOtdrData t;
  BuildSyntheticTrace(setup, t);
  const std::vector<uint16_t> measured(t.Samples, t.Samples + t.GetSampleCount());

  t.ApplyApproximation();
  EXPECT_EQ(t.ApproximationApplied, 1);
  EXPECT_EQ(t.Modified, 1);
  EXPECT_EQ(t.SavedSamples, measured);
  const std::vector<uint16_t> once(t.Samples, t.Samples + t.GetSampleCount());
  EXPECT_NE(once, measured);

  t.ApplyApproximation();
  EXPECT_EQ(t.SavedSamples, measured) << "the saved samples are the measured ones, not the first approximation";
  // The second round undoes a trace that is already restored. It works because undo keeps the
  // saved samples, and it still sets Modified and clears MarkerResultValid.
  for (int round = 0; round < 2; ++round) {
    t.MarkerResultValid = 1;
    t.Modified = 0;
    t.UndoApproximation();
    EXPECT_EQ(std::vector<uint16_t>(t.Samples, t.Samples + t.GetSampleCount()), measured) << round;
    EXPECT_EQ(t.ApproximationApplied, 0);
    EXPECT_EQ(t.Modified, 1);
    EXPECT_EQ(t.MarkerResultValid, 0);
    EXPECT_EQ(t.SavedSamples.size(), measured.size()) << "undo keeps them";
  }

  // The copy must own its saved samples: discarding those of the first trace must leave the copy's
  // in place.
  ZeltoOtdrData copy = t;
  copy.ApplyApproximation();
  copy.UndoApproximation();
  t.ApplyApproximation();
  t.DiscardSavedSamples();
  EXPECT_TRUE(t.SavedSamples.empty());
  EXPECT_EQ(t.ApproximationApplied, 0);
  EXPECT_EQ(copy.SavedSamples, measured);

  struct Case {
    int32_t fileType, supported;
  };
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{10, 1}, Case{2, 0}, Case{4, 0}, Case{12, 0}}) {
    t.FileType = c.fileType;
    EXPECT_EQ(t.SupportsApproximation(), c.supported) << c.fileType;
  }
}

}  // namespace
