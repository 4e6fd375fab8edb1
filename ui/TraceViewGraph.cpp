/*
 * Draws the pane with grid, traces, cursor and marks, and turns mouse and key input into changes
 * of the current trace. BuildWaves makes a DspWave for each usable slot and scales the others to
 * the current one; the Bind methods then make, refresh or drop the marks. Input handlers write the
 * cursor, a marker or the view offset into the trace and send an update code through Broadcast;
 * CursorChanged, MarkersChanged, ReferenceChanged and UpdateView bring the pane in line with such
 * changes. Waves are built before marks, since a mark is bound to currentWave_.
 */
#include "ui/TraceViewGraph.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/PaintGuard.h"
#include "core/TraceFiles.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/Input.h"
#include "platform/Menu.h"
#include "platform/PopupMenu.h"
#include "platform/gdi/Dc.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoMDIClient.h"

namespace {

constexpr int32_t kGridColumns = 10;
constexpr int32_t kGridRows = 8;
constexpr int32_t kSlots = OtdrDataList::kSlotCount;

ZeltoOtdrData* SlotTrace(int32_t slot) {
  // A trace counts only when it holds a data block; otherwise the result is null, and callers read
  // Header through the result without a further test. Slot -1 asks the list for the current trace.
  ZeltoOtdrData* t = gOtdrDataList ? gOtdrDataList->GetTrace(slot) : nullptr;
  return t && t->HasBlock() ? t : nullptr;
}
ZeltoOtdrData* CurrentTrace() { return SlotTrace(-1); }
int32_t CurrentSlot() { return gOtdrDataList && CurrentTrace() ? gOtdrDataList->GetCurrentSlot() : -1; }

void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}

int32_t Setting(int32_t ZeltoAppData::*field, int32_t fallback) { return gAppData ? gAppData->*field : fallback; }

platform::Colour Palette(int32_t colour) { return ZeltoResource::GetColor(colour); }

int32_t WaveColour(int32_t slot) {
  return gAppData && slot >= 0 && slot < kSlots ? gAppData->WaveformColor[slot] : 0;
}

// A zoom of zero or less counts as 1, as the spans below divide by it.
double UsableZoom(double z) { return z > 0.0 ? z : 1.0; }

// The distance and level spans (0.001 dB) that the trace's view state shows.
int32_t SpanX(const ZeltoOtdrData& t) { return RoundToInt(t.Header->DistanceRange / UsableZoom(t.ViewState.XZoom)); }
// A DbRange of 40 at YZoom 2 shows 20 dB, so the span is 20000.
int32_t SpanY(const ZeltoOtdrData& t) { return RoundToInt(t.DbRange / UsableZoom(t.ViewState.YZoom) * 1000.0); }

int32_t LastSample(const ZeltoOtdrData& t) { return std::max(t.GetSampleCount() - 1, 0); }

// Positions are summed in 64 bits and then cut to the 32-bit range, so an extreme value stops at
// the limit instead of overflowing.
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

bool SameRect(const platform::Rect& a, const platform::Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Selects pen, brush or text colour for a scope and puts the previous one back.
class PenScope {
 public:
  PenScope(platform::Dc& dc, const platform::Pen& pen) : dc_(dc), old_(dc.SelectPen(pen)) {}
  ~PenScope() { dc_.SelectPen(old_); }

 private:
  platform::Dc& dc_;
  platform::Pen old_;
};

// Pen, brush and text in one colour, for the event labels.
class LabelColours {
 public:
  LabelColours(platform::Dc& dc, int32_t colour)
      : dc_(dc),
        pen_(dc, platform::Pen{platform::PenStyle::Solid, 1, Palette(colour)}),
        oldBrush_(dc.SelectBrush(platform::Brush{platform::BrushStyle::Solid, Palette(colour)})),
        oldText_(dc.SetTextColour(Palette(colour))) {}
  // Text and brush go back here; pen_ puts the old pen back when it is destroyed after this body.
  ~LabelColours() {
    dc_.SetTextColour(oldText_);
    dc_.SelectBrush(oldBrush_);
  }

 private:
  platform::Dc& dc_;
  PenScope pen_;
  platform::Brush oldBrush_;
  platform::Colour oldText_;
};

void PrepareGraphDc(platform::Dc& dc, platform::Colour background) {
  dc.SetBackColour(background);
  if (gZeltoResource) dc.SelectFont(gZeltoResource->GetFont(0));
  dc.SetBackMode(platform::BackMode::Transparent);
}

// Marks drawn and erased at once on the pane's image, outside a paint; the full paint that
// follows draws again what the erasing took away.
class IncrementalDc {
 public:
  explicit IncrementalDc(TraceViewGraph& pane) {
    if (!pane.IsCreated()) return;
    dc_.emplace(pane);
    PrepareGraphDc(*dc_, pane.Background());
  }
  explicit operator bool() const { return dc_.has_value(); }
  platform::Dc& operator*() { return *dc_; }

 private:
  std::optional<platform::ClientDc> dc_;
};

// Each mark: made when its condition holds and it does not exist, re-bound (dirty) when it
// exists, deleted when the condition fails.
template <class Mark, class... Extra>
void BindMark(std::unique_ptr<Mark>& mark, bool condition, DspWave* wave, Extra... extra) {
  // Without a wave the mark goes too, whatever the condition says, since both binding and
  // construction need one.
  if (!condition || !wave) {
    mark.reset();
  } else if (mark) {
    mark->Bind(*wave, extra...);
  } else {
    mark = std::make_unique<Mark>(*wave, extra...);
  }
}

}  // namespace

// ---- CursorLink

void CursorLink::Init(ZeltoOtdrData* trace) {
  Trace = trace;
  std::fill(std::begin(Linked), std::end(Linked), 0);
  LastCursor = trace && trace->Header ? trace->Header->Cursor : -1;
  if (!trace || !trace->Header || LastCursor < 0) return;
  for (int32_t k = 0; k < kMarkerKindCount; ++k)
    if (trace->GetMarker(k) >= 0) Link(k);
}

void CursorLink::Link(int32_t kind) {
  LastPositions[kind] = Trace->GetMarker(kind);
  // The offset is measured from LastCursor, which during Follow is still the cursor before the
  // move: cursor 5000 and marker 3000 give 2000, and a cursor moved to 5400 then puts the marker
  // at 3400.
  Offsets[kind] = Saturate(int64_t{LastCursor} - LastPositions[kind]);
  Linked[kind] = 1;
}

void CursorLink::Follow() {
  if (!Trace || !Trace->HasBlock()) return;
  const int32_t cursor = Trace->Header->Cursor;
  const int32_t first = Trace->Sampling->StartOffset;
  const int32_t last = Trace->IndexToDistance(LastSample(*Trace));
  for (int32_t k = 0; k < kMarkerKindCount; ++k) {
    const int32_t marker = Trace->GetMarker(k);
    if (cursor < 0 || marker < 0) {
      Linked[k] = 0;
      continue;
    }
    // A marker that was set or moved by something else is tied anew at its present place;
    // otherwise it would jump back to its old distance.
    if (!Linked[k] || marker != LastPositions[k]) Link(k);
    int64_t position = int64_t{cursor} - Offsets[k];
    // Only the position is limited, not the offset. With offset 2000 and the first position 0, a
    // cursor at 1500 holds the marker at 0, and a cursor back at 2500 puts it at 500, as long as
    // the trace returns the position just as it was stored.
    if (position < first) {
      position = first;
    } else if (position > last) {
      position = last;
    }
    Trace->SetMarker(k, static_cast<int32_t>(position));
    LastPositions[k] = static_cast<int32_t>(position);
  }
  // Stored last, because Link in the loop still needs the earlier cursor.
  LastCursor = cursor;
}

// ---- MarkerMove

void MarkerMove::Init(DspWave* wave, int32_t x, int32_t kind) {
  Wave = wave;
  Kind = kind;
  // Keeps the gap between pointer and marker so that the marker does not jump when grabbed:
  // pressing at 1010 on a marker at 1000 stores 10, and a pointer at 1510 then asks for 1500.
  GrabOffset = Saturate(int64_t{wave->XToPosition(x, 1)} - wave->Trace->GetMarker(kind));
}

void MarkerMove::Move(int32_t x) {
  ZeltoOtdrData& t = *Wave->Trace;
  const int32_t last = LastSample(t);
  // The limits come from the nearest set marker of a lower and of a higher kind, one sample clear
  // of each. With no such neighbour the ends of the data are the limits.
  int32_t lower = t.IndexToDistance(0);
  for (int32_t k = Kind - 1; k >= 0; --k) {
    if (t.GetMarker(k) < 0) continue;
    lower = t.IndexToDistance(std::min(t.DistanceToIndex(t.GetMarker(k)) + 1, last));
    break;
  }
  int32_t upper = t.IndexToDistance(last);
  for (int32_t k = Kind + 1; k < kMarkerKindCount; ++k) {
    if (t.GetMarker(k) < 0) continue;
    upper = t.IndexToDistance(std::max(t.DistanceToIndex(t.GetMarker(k)) - 1, 0));
    break;
  }
  int32_t position = Saturate(int64_t{Wave->XToPosition(x, 1)} - GrabOffset);
  // With only M1 and M2 in use the two may pass each other; a fit in use keeps the order.
  const bool bounded = t.GetMarker(MarkerM3) >= 0 || t.GetMarker(MarkerY1) >= 0 || t.GetMarker(MarkerY2) >= 0 ||
                       t.GetMarker(MarkerY3) >= 0;
  if (bounded) {
    position = std::max(position, lower);
    position = std::min(position, upper);
  }
  t.SetMarker(static_cast<uint32_t>(Kind), position);
}

// ---- scaling of the other traces

void ScaleOtherWave(DspWave& wave, const DspWave& currentWave, const OtherWaveInput& in) {
  const ZeltoOtdrData& t = *wave.Trace;
  const int32_t range = t.Header ? t.Header->DistanceRange : 0;
  wave.KeepInRange = 0;
  // The shown span is range over zoom, so range over the current span gives this trace the same
  // scale: a range of 80000 against a span of 20000 gives zoom 4.
  wave.XZoom = in.SpanX != 0 && range != 0 ? static_cast<double>(range) / in.SpanX : 1.0;
  if (t.TraceKind == TraceKindReversedCopy) {
    wave.YZoom = 1.0;
  } else {
    wave.YZoom = in.SpanY != 0 && t.DbRange != 0.0 ? t.DbRange * 1000.0 / in.SpanY : 1.0;
  }
  // A reversed copy keeps 0. A difference trace ignores the current origin: span 20000 and shift
  // 0.5 give -10000. For the rest, origin 5000, no level shift, a current shift of 0.1 and another
  // of 0.3 give 5000 - 4000 = 1000.
  int32_t y = 0;
  if (t.TraceKind == TraceKindDifference) {
    y = RoundToInt(-in.SpanY * in.DiffYShift);
  } else if (t.TraceKind != TraceKindReversedCopy) {
    // A larger shift than the current trace's draws this one higher.
    y = RoundToInt(in.CurrentOrigin.y + RoundToInt(in.CurrentLevelShift * 1000.0) +
                   in.SpanY * (in.CurrentYShift - in.OtherYShift));
  }
  wave.OriginX = in.CurrentOrigin.x;
  if (t.Reversed || (currentWave.Trace && currentWave.Trace->Reversed)) wave.SetViewOrigin(currentWave.GetViewRect());
  // Set after SetViewOrigin, so the y worked out above stands whatever that call leaves in
  // OriginY.
  wave.OriginY = y;
  wave.Dirty = 1;
}

int32_t CursorStepSamples(int32_t spanX, int32_t resolution, int32_t paneWidth, int32_t n) {
  const double pixels = static_cast<double>(paneWidth) / std::max(n, 1);
  // Span 20000, resolution 100 and a pane of 500 pixels give 2000 / 500 = 4 samples for n = 1 and
  // 40 for n = 10. The lower clamp keeps a step from rounding to 0, which would leave the cursor
  // where it is.
  const double step = static_cast<double>(spanX) * 10.0 / resolution / pixels;
  return std::clamp(RoundToInt(step), 1, 32767);
}

// ---- the pane

TraceViewGraph::TraceViewGraph(platform::Window* parent) : platform::Window(parent) {
  SetStyle(platform::kWsChild | platform::kWsVisible);
  client_ = GetClientRect();
  SetBackground(Palette(Setting(&ZeltoAppData::BackgroundColor, 0)));
  // Rebuild does not touch the grid, so it is bound separately here.
  RefreshGridAndCursors();
  Rebuild();
}

TraceViewGraph::~TraceViewGraph() = default;

void TraceViewGraph::SetBackground(platform::Colour colour) {
  background_ = colour;
  SetBkgndColour(colour);
}

DspWave* TraceViewGraph::GetWave(int32_t slot) const {
  if (slot == -1) return currentWave_;
  return slot >= 0 && slot < kSlots ? waves_[slot].get() : nullptr;
}

void TraceViewGraph::UpdateView(int32_t code) {
  if (code == UpdDisplayRange) RebuildAll();
}

void TraceViewGraph::BuildWaves() {
  for (int32_t i = 0; i < kSlots; ++i) {
    // Slots that no longer hold the same trace lose their wave, also when there is no current
    // trace and the function returns early below.
    if (waves_[i] && waves_[i]->Trace != SlotTrace(i)) waves_[i].reset();
  }
  ZeltoOtdrData* current = CurrentTrace();
  const int32_t currentSlot = CurrentSlot();
  // Cleared before the early return, so that no pointer to a dropped wave is left behind.
  currentWave_ = nullptr;
  if (!current || currentSlot < 0) return;
  auto bind = [&](int32_t slot, ZeltoOtdrData* trace) -> DspWave& {
    if (waves_[slot]) {
      waves_[slot]->Init(trace, client_);
    } else {
      waves_[slot] = std::make_unique<DspWave>(trace, client_);
    }
    return *waves_[slot];
  };
  DspWave& wave = bind(currentSlot, current);
  currentWave_ = &wave;
  const double diffShift = gAppData ? gAppData->DiffYShift : 0.0;
  if (current->TraceKind == TraceKindDifference) wave.LevelShift = diffShift * current->DbRange;
  wave.Dirty = 1;

  OtherWaveInput in;
  in.SpanX = SpanX(*current);
  in.SpanY = SpanY(*current);
  in.CurrentOrigin = wave.ClampOrigin({wave.OriginX, wave.OriginY});
  in.CurrentLevelShift = wave.LevelShift;
  in.CurrentYShift = gAppData ? gAppData->YShift[currentSlot] : 0.0;
  in.DiffYShift = diffShift;
  for (int32_t i = 0; i < kSlots; ++i) {
    ZeltoOtdrData* other = SlotTrace(i);
    if (i == currentSlot || !other) continue;
    in.OtherYShift = gAppData ? gAppData->YShift[i] : 0.0;
    ScaleOtherWave(bind(i, other), wave, in);
  }
}

void TraceViewGraph::BindGrid() {
  if (Setting(&ZeltoAppData::Grid, 1) == 1) {
    grid_ = std::make_unique<DspGridLine>(client_.left, client_.top, client_.right, client_.bottom, kGridColumns,
                                          kGridRows);
  } else {
    grid_.reset();
  }
}

void TraceViewGraph::BindCursor() {
  ZeltoOtdrData* t = CurrentTrace();
  BindMark(cursor_, t && t->Header->Cursor >= 0, currentWave_);
}

void TraceViewGraph::BindGhost() {
  ZeltoOtdrData* t = CurrentTrace();
  BindMark(ghost_, t && t->Header->Cursor >= 0 && Setting(&ZeltoAppData::GhostCursor, 0) == 1, currentWave_);
}

void TraceViewGraph::BindMarkers() {
  ZeltoOtdrData* t = CurrentTrace();
  BindMark(markers_, t && t->CountMarkers() > 0, currentWave_);
}

void TraceViewGraph::BindReference() {
  ZeltoOtdrData* t = CurrentTrace();
  BindMark(reference_, t && t->Header->FixedPoints[FixedPointRef] >= 0, currentWave_);
}

void TraceViewGraph::BindSlopeFit() {
  BindMark(slopeFit_, Setting(&ZeltoAppData::SlopeFit, 0) == 1 && CurrentTrace(), currentWave_);
}

void TraceViewGraph::BindEventMarks() {
  ZeltoOtdrData* t = CurrentTrace();
  const bool shown = t && t->EventCount > 0 && Setting(&ZeltoAppData::EventEditMode, 0) == 1;
  BindMark(eventMarks_, shown, currentWave_, static_cast<const ZeltoOtdrData*>(t));
}

// EvLButtonDown makes the link for a cursor drag; EvLButtonUp and Rebuild drop it. Init runs on
// every call, so the offsets start from the positions at the press.
void TraceViewGraph::BindCursorLink() {
  ZeltoOtdrData* t = CurrentTrace();
  if (Setting(&ZeltoAppData::CursorLink, 0) == 1 && t) {
    if (!cursorLink_) cursorLink_ = std::make_unique<CursorLink>();
    cursorLink_->Init(t);
  } else {
    cursorLink_.reset();
  }
}

void TraceViewGraph::RebuildAll() {
  BuildWaves();
  BindCursor();
  BindGhost();
  BindReference();
  BindMarkers();
  BindSlopeFit();
  BindEventMarks();
  Invalidate(true);
}

void TraceViewGraph::RefreshGridAndCursors() {
  BindGrid();
  BindCursor();
  BindGhost();
  Invalidate(true);
}

// RebuildAll may reuse waves; here they are all dropped first, and so is the state of a mouse
// action in progress.
void TraceViewGraph::Rebuild() {
  // A drag that outlives the trace list would work on a wave and a record that are gone.
  markerMove_.reset();
  cursorLink_.reset();
  pendingEvent_ = -1;
  currentWave_ = nullptr;
  for (auto& wave : waves_) wave.reset();
  RebuildAll();
}

// ---- painting

void TraceViewGraph::PrepareDc(platform::Dc& dc) const { PrepareGraphDc(dc, background_); }

platform::Pen TraceViewGraph::MarkPen() const { return platform::Pen{platform::PenStyle::Solid, 1, MarkColour()}; }

// Draws from back to front: grid, other traces from the highest slot down, the current trace, then
// the marks with the cursor on top.
void TraceViewGraph::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  // A text routine that reports a fault shows its box once the paint has ended.
  PaintGuard guard;
  PrepareDc(dc);
  if (grid_) {
    PenScope pen(dc, platform::Pen{platform::PenStyle::Dot, 1, Palette(Setting(&ZeltoAppData::GridColor, 9))});
    grid_->Draw(dc);
  }
  ZeltoOtdrData* current = CurrentTrace();
  const int32_t currentSlot = CurrentSlot();
  if (current && currentWave_) {
    for (int32_t i = kSlots - 1; i >= 0; --i) {
      DspWave* wave = waves_[i].get();
      // The trace list can change before the waves are rebuilt; a wave that no longer matches its
      // slot is passed over.
      if (i == currentSlot || !wave || wave->Trace != SlotTrace(i)) continue;
      wave->Draw(dc, client_, WaveColour(i), 0);
      if (wave->Trace->TraceKind == TraceKindReversedCopy) {
        // The master's reversed copy shows its own events in its own colour.
        LabelColours colours(dc, WaveColour(i));
        DspEventMarker labels(*wave, current);
        labels.Draw(dc, -1);
      }
    }
    currentWave_->Draw(dc, client_, WaveColour(currentSlot), 0);
  }
  const platform::Pen mark = MarkPen();
  if (ghost_) {
    PenScope pen(dc, platform::Pen{platform::PenStyle::Dot, 1, MarkColour()});
    ghost_->Draw(dc);
  }
  if (slopeFit_) {
    PenScope pen(dc, mark);
    slopeFit_->Draw(dc);
  }
  if (eventMarks_) {
    LabelColours colours(dc, Setting(&ZeltoAppData::EventMarkerColor, 2));
    eventMarks_->Draw(dc, -1);
  }
  if (markers_) {
    PenScope pen(dc, mark);
    const platform::Colour oldText = dc.SetTextColour(MarkColour());
    markers_->Draw(dc, -1);
    dc.SetTextColour(oldText);
  }
  PenScope pen(dc, mark);
  if (reference_) reference_->Draw(dc);
  if (cursor_) cursor_->Draw(dc);
}

void TraceViewGraph::EndIncrementalDraw() { Invalidate(false); }

void TraceViewGraph::CursorChanged() {
  if (cursorLink_) {
    cursorLink_->Follow();
    Broadcast(UpdMarker);
  }
  IncrementalDc dc(*this);
  // Each old mark is erased before its Bind call, which re-binds or deletes it; afterwards its old
  // place would be unknown. The ghost is not redrawn here but by the paint that follows.
  if (ghost_ && dc) ghost_->Erase(*dc);
  BindGhost();
  if (cursor_ && dc) cursor_->Erase(*dc);
  BindCursor();
  if (cursor_ && dc) {
    PenScope pen(*dc, MarkPen());
    cursor_->Draw(*dc);
  }
  EndIncrementalDraw();
}

void TraceViewGraph::MarkersChanged() {
  ZeltoOtdrData* t = CurrentTrace();
  IncrementalDc dc(*this);
  if (markers_ && dc) {
    for (int32_t k = 0; k < kMarkerKindCount; ++k) {
      // Positions still holds the places from the last binding, so only markers whose position
      // differs are erased; without a trace all of them are.
      if (!t || t->GetMarker(k) != markers_->Positions[k]) markers_->Erase(*dc, k);
    }
  }
  BindMarkers();
  if (slopeFit_ && dc) slopeFit_->Erase(*dc);
  BindSlopeFit();
  EndIncrementalDraw();
}

void TraceViewGraph::ReferenceChanged() {
  IncrementalDc dc(*this);
  if (reference_ && dc) reference_->Erase(*dc);
  BindReference();
  if (ghost_ && dc) ghost_->Erase(*dc);
  BindGhost();
  EndIncrementalDraw();
}

// ---- mouse and keys

void TraceViewGraph::EvLButtonDown(uint32_t, const platform::Point& p) {
  SetFocus();
  // Capture keeps the moves coming when the pointer leaves the pane, which AutoScroll depends on.
  SetCapture();
  dragging_ = 1;
  ZeltoOtdrData* t = CurrentTrace();
  if (!t || !currentWave_) return;  // without a trace the pane only shows the grid
  const int32_t kind = markers_ ? markers_->HitTest(p) : -1;
  if (kind >= 0) {
    if (!markerMove_) {
      markerMove_ = std::make_unique<MarkerMove>();
      markerMove_->Init(currentWave_, p.x, kind);
      t->SetCursor(t->GetMarker(static_cast<uint32_t>(kind)));
      Broadcast(UpdCursor);
    }
    return;
  }
  const int32_t event = eventMarks_ ? eventMarks_->HitTest(p) : -1;
  if (event >= 0) {
    pendingEvent_ = event;  // selected on release, wherever that is
    return;
  }
  // The link must record the cursor before it moves, because the marker distances are measured
  // from that position.
  BindCursorLink();
  MoveCursorTo(p.x);
  BindCursor();
  Broadcast(UpdCursor);
}

void TraceViewGraph::EvMouseMove(uint32_t, const platform::Point& p) {
  if (!dragging_ || !CurrentTrace() || !currentWave_) return;
  if (AutoScroll(p)) Broadcast(UpdDisplayRange);
  // Asked for again, as the broadcast above may have changed the current trace or the waves.
  ZeltoOtdrData* t = CurrentTrace();
  if (!t || !currentWave_) return;
  if (markerMove_) {
    markerMove_->Wave = currentWave_;  // the scroll above may have rebuilt the waves
    markerMove_->Move(p.x);
    Broadcast(UpdMarker);
    // Read back from the trace, so the cursor takes the limited position and not the raw pointer
    // position.
    if ((t = CurrentTrace()) != nullptr) t->SetCursor(t->GetMarker(static_cast<uint32_t>(markerMove_->Kind)));
    Broadcast(UpdCursor);
  } else if (pendingEvent_ < 0) {
    MoveCursorTo(p.x);
    Broadcast(UpdCursor);
  }
}

void TraceViewGraph::EvLButtonUp(uint32_t, const platform::Point&) {
  markerMove_.reset();
  if (pendingEvent_ >= 0) {
    const int32_t event = pendingEvent_;
    // Cleared before SelectEvent, so the pending press is already over for any code that call
    // runs.
    pendingEvent_ = -1;
    if (gZeltoLib) gZeltoLib->SelectEvent(event, -1);
  }
  cursorLink_.reset();
  dragging_ = 0;
  ReleaseCapture();
}

// Shifts the view by the distance the pointer lies outside the pane and returns 1, or 0 when
// nothing was shifted. Levels grow upwards: in a pane of 500 by 300, x = 510 gives dx = 10, y =
// 305 gives dy = -6 and y = -4 gives dy = 3.
int32_t TraceViewGraph::AutoScroll(platform::Point p) {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t || !currentWave_ || RectHolds(client_, p)) return 0;
  const int32_t width = client_.right - client_.left;
  const int32_t height = client_.bottom - client_.top;
  const platform::Rect old = currentWave_->GetViewRect();
  platform::Rect v = old;
  int32_t dx = 0, dy = 0;
  if (p.x < client_.left) {
    dx = p.x;
  } else if (p.x >= client_.right) {
    dx = p.x - width;
  }
  const int32_t h = client_.bottom - p.y - 1;  // height above the bottom edge
  if (p.y >= client_.bottom) {
    dy = h;
  } else if (p.y < client_.top) {
    dy = h - height;
  }
  v.left = Saturate(int64_t{v.left} + dx);
  v.right = Saturate(int64_t{v.right} + dx);
  v.top = Saturate(int64_t{v.top} + dy);
  v.bottom = Saturate(int64_t{v.bottom} + dy);
  // The upper bounds are kept from falling below the lower ones, as std::clamp requires, even for
  // an empty client area.
  const platform::Point inside{std::clamp(p.x, client_.left, std::max(client_.right - 1, client_.left)),
                               std::clamp(p.y, client_.top, std::max(client_.bottom - 1, client_.top))};
  // The pointer goes back to the edge, so the next move reports only the new overshoot.
  platform::SetCursorPos(ClientToScreen(inside));
  if (SameRect(v, old)) return 0;
  currentWave_->SetViewOrigin(v);
  const platform::Point origin = currentWave_->ClampOrigin({currentWave_->OriginX, currentWave_->OriginY});
  // The clamped origin goes into the trace's view state, as the caller's broadcast may rebuild the
  // waves.
  t->ViewState.XOffset = origin.x;
  t->ViewState.YOffset = origin.y;
  return 1;
}

void TraceViewGraph::MoveCursorTo(int32_t x) {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t || !currentWave_) return;
  const int32_t lastColumn = std::max(client_.right - client_.left - 1, 0);
  // The column is held inside the pane, so a drag past an edge leaves the cursor at the first or
  // last column.
  const int32_t column = std::clamp<int32_t>(ClampToShort(x), 0, lastColumn);
  t->SetCursor(currentWave_->XToPosition(column, 1));
}

void TraceViewGraph::EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
  if (key != platform::kVkLeft && key != platform::kVkRight) {
    platform::Window::EvKeyDown(key, repeatCount, flags);
    return;
  }
  StepCursor(key, platform::IsKeyDown(platform::kVkShift));
}

void TraceViewGraph::StepCursor(uint32_t key, bool shift) {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t || !currentWave_ || t->Reversed) return;
  const int32_t width = client_.right - client_.left;
  if (t->Header->Cursor < 0) {
    // With no cursor yet, the key brings it in from the side it moves away from: Right starts at
    // the left edge, Left at the right edge.
    const int32_t edge = key == platform::kVkRight ? 0 : std::max(width - 1, 0);
    t->SetCursor(currentWave_->XToPosition(edge, 1));
  } else {
    const int32_t step = CursorStepSamples(SpanX(*t), t->Header->Resolution, width, shift ? 10 : 1);
    const int64_t index = t->DistanceToIndex(t->Header->Cursor);
    const int64_t moved = key == platform::kVkRight ? std::min<int64_t>(index + step, LastSample(*t))
                                                    : std::max<int64_t>(index - step, 0);
    t->SetCursor(t->IndexToDistance(static_cast<int32_t>(moved)));
  }
  Broadcast(UpdCursor);

  // The view follows the cursor out of the shown range.
  t = CurrentTrace();
  if (!t || !currentWave_ || t->Header->Cursor < 0) return;
  const platform::Point before = currentWave_->ClampOrigin({currentWave_->OriginX, currentWave_->OriginY});
  platform::Point origin = before;
  const int32_t cursor = t->Header->Cursor;
  if (cursor < t->GetDisplayLeft()) {
    origin.x = cursor;
  } else if (cursor >= t->GetDisplayRight()) {
    // Puts the cursor at the far edge with the least shift: cursor 25000 and span 20000 give an
    // origin of 5000.
    origin.x = Saturate(int64_t{cursor} - SpanX(*t));
  }
  const int32_t level = RoundToInt(t->GetLevel(t->DistanceToIndex(cursor)) - LevelOffsetOf(*t));
  if (level < t->GetDisplayBottom()) {
    origin.y = level;
  } else if (level >= t->GetDisplayTop()) {
    origin.y = Saturate(int64_t{level} - SpanY(*t));
  }
  // Compared with the clamped origin taken before, so a step within the view sends no
  // UpdDisplayRange.
  if (origin.x == before.x && origin.y == before.y) return;
  t->ViewState.XOffset = origin.x;
  t->ViewState.YOffset = origin.y;
  Broadcast(UpdDisplayRange);
}

void TraceViewGraph::EvRButtonDown(uint32_t, const platform::Point& p) {
  if (!CurrentTrace() || !gZeltoLib || !gOtdrDataList) return;
  // The trace items as the View menu has them, each in its trace's colour.
  platform::Menu items;
  TraceItemPictures pictures;
  gZeltoLib->AppendTraceMenuItems(items, pictures);
  platform::PopupMenu menu;
  for (int32_t i = 0; i < items.ItemCount(); ++i) {
    const platform::MenuItem* item = items.ItemAt(i);
    if (item && item->picture) menu.AppendBitmap(item->id, *item->picture);
  }
  int32_t below = 0;
  for (int32_t slot = 0; slot < gOtdrDataList->GetCurrentSlot(); ++slot)
    if (gOtdrDataList->GetTrace(slot)) ++below;
  // The count of filled slots before the current one is the position of its item when the items
  // follow slot order: slots 0, 2 and 3 filled and 3 current give position 2.
  menu.CheckItemByPosition(below, true);
  menu.Track(*this, ClientToScreen(p), platform::TrackButton::Right);
}

bool TraceViewGraph::EvCommand(int32_t id) {
  // An id in this range of kSlots commands counts as handled even when gMdiClient is null; others
  // return false.
  if (id < kFirstSelectCommand || id >= kFirstSelectCommand + kSlots) return false;
  if (gMdiClient) gMdiClient->CmSelectTrace(id);
  return true;
}

void TraceViewGraph::EvSize(uint32_t sizeType, const platform::Extent& clientSize) {
  platform::Window::EvSize(sizeType, clientSize);
  const platform::Rect r = GetClientRect();
  // An empty client area, as for a minimised window, is ignored and the last usable size kept.
  if (r.right - r.left <= 0 || r.bottom - r.top <= 0) return;
  client_ = r;
  BindGrid();
  RebuildAll();
}
