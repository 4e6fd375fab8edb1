// The graph pane of the trace view: how the other traces are scaled to the current one, what a
// paint draws in which order and pen, and what the mouse and the arrow keys do to the trace.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/PaintGuard.h"
#include "platform/Input.h"
#include "platform/gdi/RecordingDc.h"
#include "tests/ui/TraceViewTestSupport.h"

namespace {

using namespace traceview_test;
using platform::Point;
using platform::Rect;

// The tests write settings and traces directly, past the code that would announce a change. The
// view takes such changes over when it is sent the matching update code.
void Broadcast(int32_t code) { gZeltoLib->BroadcastUpdate(code); }

Point Centre(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// ---- scaling of the other traces

TEST_F(TraceViewTest, OtherTracesAreScaledToShowTheCurrentSpanFromTheSameLeftPosition) {
  OpenView();
  // The current trace (slot 0): 20 000 000 position units and 70 dB, zoomed 2 x 4 from
  // (5 000 000, 10.000 dB): spans 10 000 000 and 17 500.
  struct Row {
    const char* name;
    int32_t resolution;  // 10000: the same distance range as the current trace
    double dbRange;
    int32_t kind;
    int32_t reversed;
    // Shifts are fractions of the visible level span. With 17 500 visible, a difference of 0.1
    // between the two traces moves the origin by 1750.
    double currentShift, otherShift;
    bool zeroRanges;
    double xZoom, yZoom;
    int32_t originY;
  };
  // A zoom is the other trace's range divided by the current span: half the ranges give 10 000 000
  // / 10 000 000 = 1 and 35 / 17.5 = 2. The origin is 10 000 + (current shift - other shift) x 17
  // 500, so shifts of 0.0 and 0.5 give 1250. The difference trace's -4375 is minus a quarter of
  // the span. The reversed copy shows its full level range, and ranges of 0 fall back to zoom 1
  // instead of a division.
  const Row rows[] = {
      {"same ranges", 10000, 70.0, TraceKindNormal, 0, 0, 0, false, 2.0, 4.0, 10000},
      {"half the ranges", 5000, 35.0, TraceKindNormal, 0, 0, 0, false, 1.0, 2.0, 10000},
      {"twice the ranges", 20000, 140.0, TraceKindNormal, 0, 0, 0, false, 4.0, 8.0, 10000},
      {"lower shift draws lower", 10000, 70.0, TraceKindNormal, 0, 0.2, 0.1, false, 2.0, 4.0, 11750},
      {"higher shift draws higher", 10000, 70.0, TraceKindNormal, 0, 0.0, 0.5, false, 2.0, 4.0, 1250},
      {"difference trace", 10000, 70.0, TraceKindDifference, 0, 0.2, 0.0, false, 2.0, 4.0, -4375},
      {"reversed copy", 10000, 70.0, TraceKindReversedCopy, 0, 0.2, 0.0, false, 2.0, 1.0, 0},
      {"reversed", 10000, 70.0, TraceKindNormal, 1, 0, 0, false, 2.0, 4.0, 10000},
      {"no ranges", 10000, 0.0, TraceKindNormal, 0, 0, 0, true, 1.0, 1.0, 10000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts from an empty list, so no trace or view state of the row before can
    // influence it.
    gOtdrDataList->CloseAll();
    ZeltoOtdrData* current = AddTrace(0);
    SyntheticTraceSetup setup;
    setup.Resolution = row.resolution;
    ZeltoOtdrData* other = AddTrace(1, setup);
    other->DbRange = row.dbRange;
    other->TraceKind = row.kind;
    other->Reversed = row.reversed;
    if (row.zeroRanges) other->Header->DistanceRange = 0;
    // The trace added last becomes current, so slot 0 has to be selected again before its view
    // state can serve as the reference.
    gOtdrDataList->Select(0);
    current->ViewState = ViewState{2.0, 4.0, 5000000, 10000};
    Settings().YShift[0] = row.currentShift;
    Settings().YShift[1] = row.otherShift;
    // The update comes after all ranges, kinds and shifts are in place, since the other trace's
    // zoom and origin are derived from them.
    Broadcast(UpdTraceList);

    DspWave* wave = view_->GetWave(1);
    ASSERT_NE(wave, nullptr);
    // The origin is kept as computed, even where it lies below the range of the trace, as in the
    // row with -4375.
    EXPECT_EQ(wave->KeepInRange, 0);
    EXPECT_DOUBLE_EQ(wave->XZoom, row.xZoom);
    EXPECT_DOUBLE_EQ(wave->YZoom, row.yZoom);
    EXPECT_EQ(wave->OriginY, row.originY);
    if (row.reversed) {
      // Taken over through the virtual window: both show the same pixels of the same span.
      EXPECT_EQ(wave->GetViewRect().left, view_->GetWave(-1)->GetViewRect().left);
    } else {
      EXPECT_EQ(wave->OriginX, 5000000);
    }
  }
}

TEST_F(TraceViewTest, ADifferenceTraceIsShiftedAndAClosedSlotLosesItsWave) {
  ZeltoOtdrData* diff = AddTrace(0);
  diff->TraceKind = TraceKindDifference;
  AddTrace(3);
  gOtdrDataList->Select(0);
  OpenView();
  ASSERT_NE(view_->GetWave(-1), nullptr);
  // The shift is a quarter of the 70 dB range, that is 17.5 dB, and it belongs to the wave: the
  // trace's own data are not touched.
  EXPECT_DOUBLE_EQ(view_->GetWave(-1)->LevelShift, 0.25 * 70.0);
  EXPECT_NE(view_->GetWave(3), nullptr);
  gOtdrDataList->Close(3);
  // The list was changed directly, so the test sends the update itself. An empty slot must end up
  // without a wave, or the view would go on referring to a closed trace.
  Broadcast(UpdTraceList);
  EXPECT_EQ(view_->GetWave(3), nullptr);
  gOtdrDataList->CloseAll();
  Broadcast(UpdTraceList);
  EXPECT_EQ(view_->GetWave(-1), nullptr);
  EXPECT_EQ(view_->GetWave(0), nullptr);
}

// ---- painting

// What a drawing call was drawn in: the pen for lines and figures, the text colour for text.
std::string PhaseOf(const platform::DcRecord& r, const std::vector<std::pair<platform::Colour, std::string>>& names) {
  using platform::DcOp;
  // Text is judged by the text colour, because the pen selected at that moment has no part in
  // drawing it; the dot style is dropped for the same reason. A colour that is not in the list
  // gives "?" and so breaks the expected sequence.
  platform::Colour c = r.pen.colour;
  std::string style = r.pen.style == platform::PenStyle::Dot ? "dot " : "";
  if (r.op == DcOp::TextOut) {
    c = r.textColour;
    style.clear();
  }
  // The first match wins, so a test has to choose a different colour for each name it wants to
  // tell apart.
  for (const auto& n : names)
    if (n.first == c) return style + n.second;
  return style + "?";
}

TEST_F(TraceViewTest, APaintDrawsGridOtherTracesCurrentTraceThenTheMarksInTheirPens) {
  Settings().GhostCursor = 1;
  Settings().SlopeFit = 1;
  Settings().EventEditMode = 1;
  Settings().WaveformColor[0] = 6;  // yellow
  Settings().WaveformColor[1] = 3;  // cyan
  Settings().WaveformColor[2] = 5;  // magenta
  Settings().GridColor = 9;
  Settings().EventMarkerColor = 2;
  Settings().BackgroundColor = 8;  // navy: marks in (255, 255, 127)
  SyntheticTraceSetup setup;
  setup.Events = {Splice(6000, 0.5)};
  setup.EndIndex = 15000;
  // Slot 0 is added last and is therefore the current trace, while slots 1 and 2 are drawn as the
  // others.
  AddTrace(1, setup);
  ZeltoOtdrData* copy = AddTrace(2, setup);
  copy->TraceKind = TraceKindReversedCopy;
  // The copy gets an event of its own. The check of the event texts at the end shows that it adds
  // no label in the event colour.
  copy->EventCount = 1;
  copy->Events[0].Markers[MarkerM2] = 6000;
  ZeltoOtdrData* t = AddTrace(0, setup);
  t->Header->Cursor = At(7000);
  t->Header->FixedPoints[FixedPointRef] = At(2000);
  t->SetMarker(MarkerM1, At(3000));
  t->SetMarker(MarkerM2, At(9000));
  t->EventCount = 2;
  t->Events[0].Markers[MarkerM2] = 0;
  t->Events[0].Role = EventRoleStart;
  // Event markers hold sample indexes, whereas the cursor, REF and the trace's own markers hold
  // positions. That is why 6000 stands here without At().
  t->Events[1].Markers[MarkerM2] = 6000;
  OpenView();

  platform::RecordingDc dc;
  const Rect r = PaneRect();
  Pane().Paint(dc, true, r);
  const platform::Colour mark = ZeltoResource::GetColor(8).Complement();
  const std::vector<std::pair<platform::Colour, std::string>> names = {
      {ZeltoResource::GetColor(9), "grid"},   {ZeltoResource::GetColor(5), "slot 2"},
      {ZeltoResource::GetColor(3), "slot 1"}, {ZeltoResource::GetColor(6), "slot 0"},
      {ZeltoResource::GetColor(2), "events"}, {mark, "mark"}};
  // Neighbouring calls with the same name are folded into one entry, so the many line segments of
  // a trace count as one phase. A pen that is used again after another one makes a new entry, as
  // "mark" does after "events".
  std::vector<std::string> phases;
  for (const auto& rec : dc.Records()) {
    using platform::DcOp;
    // Calls that select pens or move the position draw nothing and would blur the order, so they
    // are left out.
    if (rec.op != DcOp::LineTo && rec.op != DcOp::TextOut && rec.op != DcOp::Polygon && rec.op != DcOp::Arc) continue;
    const std::string phase = PhaseOf(rec, names);
    if (phases.empty() || phases.back() != phase) phases.push_back(phase);
    EXPECT_EQ(rec.backMode, platform::BackMode::Transparent);
    EXPECT_EQ(rec.backColour, ZeltoResource::GetColor(8));
    if (rec.op != DcOp::TextOut) {
      EXPECT_LE(rec.pen.width, 1);
    }
  }
  // Slope fit, then the event labels, then markers, REF and the cursor in the mark pen.
  const std::vector<std::string> expected = {"dot grid", "slot 2", "slot 1", "slot 0", "dot mark",
                                             "mark",     "events", "mark"};
  EXPECT_EQ(phases, expected);
  // The cursor comes last: a vertical line over the whole pane at its column.
  const auto lines = dc.RecordsOf(platform::DcOp::LineTo);
  // Without this stop an empty list would make the calls of back() below undefined.
  ASSERT_FALSE(lines.empty());
  const int32_t cursorX = view_->GetWave(-1)->PositionToX(At(7000));
  EXPECT_EQ(lines.back().points[0].x, cursorX);
  EXPECT_EQ(lines.back().points[0].y, 0);
  EXPECT_EQ(lines.back().points[1].y, r.bottom);
  // The event labels of the current trace: "S" for the start, "1".
  std::vector<std::string> eventTexts;
  for (const auto& rec : dc.RecordsOf(platform::DcOp::TextOut))
    if (rec.textColour == ZeltoResource::GetColor(2)) eventTexts.push_back(rec.text);
  // The labels are drawn from the last event back to the first, so "1" is recorded before "S".
  EXPECT_EQ(eventTexts, (std::vector<std::string>{"1", "S"}));
}

TEST_F(TraceViewTest, WithoutATraceOnlyTheGridIsDrawnAndTheMouseDoesNothing) {
  OpenView();
  platform::RecordingDc dc;
  Pane().Paint(dc, true, PaneRect());
  const auto lines = dc.RecordsOf(platform::DcOp::LineTo);
  EXPECT_EQ(lines.size(), 9u + 7u);  // the inner lines of 10 columns and 8 rows
  for (const auto& l : lines) EXPECT_EQ(l.pen.style, platform::PenStyle::Dot);
  WindowDriver drive(Pane());
  drive.Click({50, 50});
  drive.KeyPress(platform::kVkRight);
  // Without a trace there is no cursor object at all, so a click or a key has nothing it could
  // move.
  EXPECT_EQ(Pane().Cursor(), nullptr);
  EXPECT_FALSE(Pane().Dragging());
}

// A device context that notes whether a paint guard was up while it drew.
struct GuardWatchDc : platform::RecordingDc {
  // One unguarded call turns this to false for good. It also stays true if nothing is drawn, which
  // is why the test checks as well that there are records.
  bool guarded = true;
  void LineTo(Point p) override {
    guarded = guarded && PaintGuard::IsPainting();
    platform::RecordingDc::LineTo(p);
  }
  void TextOut(Point p, const char* text, int32_t length) override {
    guarded = guarded && PaintGuard::IsPainting();
    platform::RecordingDc::TextOut(p, text, length);
  }
};

TEST_F(TraceViewTest, BothPaintsRunUnderThePaintGuardSoThatAMessageWaitsForTheirEnd) {
  AddTrace(0)->Header->Cursor = At(5000);
  OpenView();
  // The guard must be down before the paint; otherwise the result below could come from someone
  // else's guard.
  ASSERT_FALSE(PaintGuard::IsPainting());
  GuardWatchDc pane;
  Pane().Paint(pane, true, PaneRect());
  EXPECT_FALSE(pane.RecordsOf(platform::DcOp::LineTo).empty());
  EXPECT_TRUE(pane.guarded);
  GuardWatchDc band;
  view_->Paint(band, true, view_->GetClientRect());
  EXPECT_FALSE(band.RecordsOf(platform::DcOp::TextOut).empty());
  EXPECT_TRUE(band.guarded);
}

// ---- mouse

TEST_F(TraceViewTest, APressOnAMarkerLabelMovesTheCursorThereAndDragsTheMarker) {
  ZeltoOtdrData* t = AddTrace(0);
  t->SetMarker(MarkerM1, At(4000));
  t->SetMarker(MarkerM2, At(8000));
  OpenView();
  // The label rectangles are worked out while painting, so a press on a label needs a finished
  // paint before it.
  Settle();
  ASSERT_NE(Pane().Markers(), nullptr);
  WindowDriver drive(Pane());
  const Point grab = Centre(Pane().Markers()->LabelRects[MarkerM2]);
  drive.LButtonDown(grab);
  // The cursor jumps to the marker's exact position and not to the column under the pointer, which
  // may lie anywhere on the label.
  EXPECT_EQ(t->Header->Cursor, At(8000));
  // With only M1 and M2 in use the dragged marker may pass the other one.
  const int32_t m1x = view_->GetWave(-1)->PositionToX(At(4000));
  // Forty pixels to the left of M1 is clearly beyond it, so M2 ends at a smaller position than the
  // marker it passed.
  drive.MouseMove({m1x - 40, grab.y});
  drive.LButtonUp({m1x - 40, grab.y});
  EXPECT_LT(t->GetMarker(MarkerM2), At(4000));
  EXPECT_EQ(t->Header->Cursor, t->GetMarker(MarkerM2));
  EXPECT_EQ(t->GetMarker(MarkerM1), At(4000));
}

TEST_F(TraceViewTest, WhileAFitMarkerIsSetADraggedMarkerStopsAfterItsNeighbour) {
  ZeltoOtdrData* t = AddTrace(0);
  t->SetMarker(MarkerM1, At(4000));
  t->SetMarker(MarkerY1, At(5000));
  t->SetMarker(MarkerM2, At(8000));
  t->SetMarker(MarkerM3, At(12000));
  OpenView();
  Settle();
  WindowDriver drive(Pane());
  const Point grab = Centre(Pane().Markers()->LabelRects[MarkerM2]);
  drive.LButtonDown(grab);
  // The pointer goes almost to the left edge, far past Y1 at 5000, and the marker stops at 5001.
  // The next move in the same drag goes to the other end, where M3 at 12000 stops it at 11999.
  // Neighbours are not pushed along, so markers cannot meet or change their order.
  drive.MouseMove({5, grab.y});
  EXPECT_EQ(t->GetMarker(MarkerM2), At(5001));  // the sample after Y1
  drive.MouseMove({PaneRect().right - 2, grab.y});
  EXPECT_EQ(t->GetMarker(MarkerM2), At(11999));  // the sample before M3
  drive.LButtonUp({PaneRect().right - 2, grab.y});
  EXPECT_EQ(t->Header->Cursor, At(11999));
  EXPECT_EQ(t->GetMarker(MarkerM1), At(4000));
  EXPECT_EQ(t->GetMarker(MarkerM3), At(12000));
}

TEST_F(TraceViewTest, AnEventLabelPressReleasedElsewhereSelectsTheEventWithoutMovingTheCursorFirst) {
  Settings().EventEditMode = 1;
  ZeltoOtdrData* t = AddTrace(0);
  t->EventCount = 2;
  t->Events[0].Markers[MarkerM2] = 0;
  t->Events[0].Role = EventRoleStart;
  t->Events[1].Markers[MarkerM2] = 9000;
  t->Events[1].Markers[MarkerM1] = 8900;
  t->Header->Cursor = At(3000);
  OpenView();
  Settle();
  ASSERT_NE(Pane().EventMarks(), nullptr);
  WindowDriver drive(Pane());
  const Point label = Centre(Pane().EventMarks()->LabelRects[1]);
  drive.LButtonDown(label);
  // The pointer leaves the label with the button held. The event is fixed by the press, and the
  // move neither drags the cursor nor picks another event.
  drive.MouseMove({label.x + 120, label.y - 60});
  EXPECT_EQ(t->Header->Cursor, At(3000));
  EXPECT_EQ(t->CurrentEvent, -1);
  drive.LButtonUp({label.x + 120, label.y - 60});
  // The selection takes effect on the release, wherever the pointer is by then.
  EXPECT_EQ(t->CurrentEvent, 1);
  EXPECT_EQ(t->Header->Cursor, At(9000));  // the selection puts the cursor on the event
}

TEST_F(TraceViewTest, DraggingPastTheEdgeScrollsByTheDistanceOutsideAndBringsThePointerBack) {
  ZeltoOtdrData* t = AddTrace(0);
  // Four times zoomed from sample 5000, the view covers samples 5000 to 10000 and a quarter of the
  // level range, which leaves room to scroll to the right and downwards.
  t->ViewState = ViewState{4.0, 4.0, At(5000), 20000};
  OpenView();
  Settle();
  const Rect r = PaneRect();
  WindowDriver drive(Pane());
  const int32_t before = view_->GetWave(-1)->GetViewRect().left;
  drive.LButtonDown({100, 100});
  drive.MouseMove({r.right + 30, 100});
  // The distance is counted from the pane's right edge: 30 pixels outside scroll the view by 30
  // pixels.
  EXPECT_EQ(view_->GetWave(-1)->GetViewRect().left, before + 30);
  // The wave's new origin is written back to the trace. If the two differed, the next update would
  // make the view jump back.
  EXPECT_EQ(t->ViewState.XOffset, view_->GetWave(-1)->OriginX);
  const Point screen = platform::GetCursorPos();
  // The pointer is put back on the last column, so that moving on in the same direction leads
  // outside again and keeps the view scrolling.
  const Point edge = Pane().ClientToScreen({r.right - 1, 100});
  EXPECT_EQ(screen.x, edge.x);
  EXPECT_EQ(screen.y, edge.y);
  // The cursor stays on the pane's last column.
  EXPECT_EQ(t->Header->Cursor, view_->GetWave(-1)->XToPosition(r.right - 1, 1));
  // Below the bottom edge the view moves towards lower levels.
  const int32_t yBefore = t->ViewState.YOffset;
  drive.MouseMove({200, r.bottom + 20});
  EXPECT_LT(t->ViewState.YOffset, yBefore);
  drive.LButtonUp({200, r.bottom + 20});
  EXPECT_FALSE(Pane().Dragging());
}

TEST_F(TraceViewTest, ALinkedCursorCarriesEveryMarkerByTheSameDistanceStoppingAtTheLastSample) {
  Settings().CursorLink = 1;
  ZeltoOtdrData* t = AddTrace(0);
  t->Header->Cursor = At(6000);
  t->SetMarker(MarkerM1, At(4000));
  t->SetMarker(MarkerM2, At(8000));
  OpenView();
  Settle();
  const Rect r = PaneRect();
  WindowDriver drive(Pane());
  // The press has to miss the marker labels, otherwise it would take hold of a marker instead of
  // the cursor.
  const Point press{view_->GetWave(-1)->PositionToX(At(7000)), r.bottom - 3};
  drive.LButtonDown(press);
  // A pixel column covers many samples, so the cursor does not land exactly on 7000. The distance
  // is read back and then expected of both markers.
  const int32_t moved = t->Header->Cursor - At(6000);
  EXPECT_NE(moved, 0);
  EXPECT_EQ(t->GetMarker(MarkerM1), At(4000) + moved);
  EXPECT_EQ(t->GetMarker(MarkerM2), At(8000) + moved);
  drive.MouseMove({r.right - 1, press.y});
  // At the right edge M2, 2000 samples ahead of the cursor, would lie behind the data and stops at
  // the last sample. M1 still keeps its 2000 samples behind the cursor, so each marker is limited
  // on its own.
  const int32_t last = t->IndexToDistance(t->GetSampleCount() - 1);
  EXPECT_EQ(t->GetMarker(MarkerM2), last);
  EXPECT_EQ(t->GetMarker(MarkerM1), t->Header->Cursor - At(2000));
  drive.LButtonUp({r.right - 1, press.y});
  // Without the link a cursor drag leaves the markers.
  Settings().CursorLink = 0;
  const int32_t m1 = t->GetMarker(MarkerM1);
  drive.Click({r.right / 2, press.y});
  EXPECT_EQ(t->GetMarker(MarkerM1), m1);
}

TEST(CursorLinkRecord, MarkersKeepTheirDistanceAndComeBackAfterStoppingAtTheEnd) {
  ZeltoOtdrData t;
  t.AllocateDataBlock();
  BuildSyntheticTrace(SyntheticTraceSetup{}, t);
  t.Header->Cursor = At(2000);
  t.SetMarker(MarkerM1, At(1000));
  t.SetMarker(MarkerM2, At(3000));
  CursorLink link;
  // Init notes the distances from the cursor: M1 lies 1000 samples before it and M2 1000 after it.
  link.Init(&t);
  // M2 would go to 20500 and stops at 19999, the last of the 20000 samples, while M1 follows fully
  // to 18500.
  t.Header->Cursor = At(19500);
  link.Follow();
  EXPECT_EQ(t.GetMarker(MarkerM1), At(18500));
  EXPECT_EQ(t.GetMarker(MarkerM2), At(19999));
  t.Header->Cursor = At(2000);
  link.Follow();
  // The distance survives the stop: back at 2000, M2 returns to 3000 and not to the shorter
  // distance it had at the end.
  EXPECT_EQ(t.GetMarker(MarkerM2), At(3000));
  // A marker moved meanwhile is linked again at its new distance; an unset one is left.
  t.SetMarker(MarkerM1, At(500));
  // M1 now lies 1500 samples before the cursor at 2000, so a cursor at 2100 takes it to 600. The
  // value -1 means unset and must not be moved as if it were a position.
  t.SetMarker(MarkerM2, -1);
  t.Header->Cursor = At(2100);
  link.Follow();
  EXPECT_EQ(t.GetMarker(MarkerM1), At(600));
  EXPECT_EQ(t.GetMarker(MarkerM2), -1);
  // Below the first sample a marker stops at the start.
  t.Header->Cursor = At(100);
  // With the cursor at 100, M1 would go to -1400. It is held at the start offset, so that it
  // cannot turn into a negative position that reads as unset.
  link.Follow();
  EXPECT_EQ(t.GetMarker(MarkerM1), t.Sampling->StartOffset);
  // Without a cursor nothing is linked.
  t.Header->Cursor = -1;
  link.Init(&t);
  EXPECT_EQ(link.Linked[MarkerM1], 0);
}

// ---- keys

TEST(CursorStep, SamplesPerPressAreHeldInSixteenBitsWhateverTheInput) {
  struct Case {
    int32_t spanX, resolution, width, n, step;
  };
  // The step is the number of samples under n pixels. A span of 20 000 000 holds 20 000 samples at
  // resolution 10000; over 500 pixels that is 40 per pixel, and 400 for ten. Results are held
  // between 1 and 32767, so a key press moves the cursor even when a pixel covers less than one
  // sample.
  const Case cases[] = {
      {20000000, 10000, 500, 1, 40},   {20000000, 10000, 500, 10, 400},   // Shift: ten pixels' worth
      {100, 10000, 500, 1, 1},          {20000000, 0, 500, 1, 32767},      // no resolution
      {20000000, -10000, 500, 1, 1},    {20000000, 10000, 5, 10, 32767},   // narrower than n
      {20000000, 10000, 0, 1, 32767},   {0, 0, 500, 1, 1},                 // 0 / 0
  };
  for (const Case& c : cases)
    EXPECT_EQ(CursorStepSamples(c.spanX, c.resolution, c.width, c.n), c.step)
        << c.spanX << " " << c.resolution << " " << c.width << " " << c.n;
}

// The expected cursor is followed as a sample index, because the step counts samples; adding
// positions instead could let rounding creep in.
TEST_F(TraceViewTest, ArrowKeysSetAndStepTheCursorAndTheViewFollowsIt) {
  ZeltoOtdrData* t = AddTrace(0);
  t->ViewState = ViewState{4.0, 1.0, At(5000), 0};
  OpenView();
  Settle();
  WindowDriver drive(Pane());
  DspWave& wave = *view_->GetWave(-1);
  const int32_t width = PaneRect().right;
  drive.KeyPress(platform::kVkRight);
  // The first press with no cursor set only places it, at the leftmost column for Right; stepping
  // begins with the second press.
  EXPECT_EQ(t->Header->Cursor, wave.XToPosition(0, 1));
  EXPECT_NEAR(t->Header->Cursor, At(5000), At(10));

  const int32_t spanX = t->Header->DistanceRange / 4;
  int32_t index = t->DistanceToIndex(t->Header->Cursor);
  drive.KeyPress(platform::kVkRight);
  // At zoom 4 the span holds 5000 samples. In a pane 500 pixels wide that would be 10 per press
  // and 100 with Shift.
  index += CursorStepSamples(spanX, t->Header->Resolution, width, 1);
  EXPECT_EQ(t->Header->Cursor, At(index));
  drive.KeyPress(platform::kVkRight, platform::kMkShift);
  index += CursorStepSamples(spanX, t->Header->Resolution, width, 10);
  EXPECT_EQ(t->Header->Cursor, At(index));
  drive.KeyPress(platform::kVkLeft);
  index -= CursorStepSamples(spanX, t->Header->Resolution, width, 1);
  EXPECT_EQ(t->Header->Cursor, At(index));

  // Stepped beyond the right edge, the view puts the cursor at its right edge.
  t->SetCursor(t->GetDisplayRight() - At(1));
  drive.KeyPress(platform::kVkRight);
  // The view moves just far enough: its left edge lies one visible width before the cursor, which
  // leaves the cursor on the right edge.
  EXPECT_EQ(t->ViewState.XOffset, t->Header->Cursor - spanX);

  // Without a cursor Left puts it at the right edge of the view.
  t->SetCursor(-1);
  // The cursor was removed directly in the trace, so the pane has to hear of it before the next
  // key.
  Broadcast(UpdCursor);
  drive.KeyPress(platform::kVkLeft);
  EXPECT_EQ(t->Header->Cursor, view_->GetWave(-1)->XToPosition(width - 1, 1));
}

TEST_F(TraceViewTest, ArrowKeysDoNothingOnAReversedTrace) {
  ZeltoOtdrData* t = AddTrace(0);
  // The cursor is set as well, so the keys would have something to step if they were not ignored
  // for a reversed trace.
  t->Reversed = 1;
  t->Header->Cursor = At(5000);
  OpenView();
  Settle();
  WindowDriver drive(Pane());
  drive.KeyPress(platform::kVkRight);
  drive.KeyPress(platform::kVkLeft, platform::kMkShift);
  EXPECT_EQ(t->Header->Cursor, At(5000));
}

}  // namespace
