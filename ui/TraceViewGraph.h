// The graph pane of the trace view: every open trace drawn over the same distance and level
// span, the grid and the marks of the current trace, and the mouse and arrow keys turned into
// cursor, marker, event and scroll changes of the current trace. It changes a trace only
// through the record's operations and the services, and says so with the update broadcast;
// what others change reaches it through the trace view's receiver.
#pragma once

#include <cstdint>
#include <memory>

#include "drawing/DspCursor.h"
#include "drawing/DspEventMarker.h"
#include "drawing/DspGridLine.h"
#include "drawing/DspMarker.h"
#include "drawing/DspReference.h"
#include "drawing/DspSlopeFit.h"
#include "drawing/DspWave.h"
#include "platform/Window.h"
#include "trace/OtdrEventData.h"

class ZeltoOtdrData;

// Carries the markers along with a dragged cursor: each keeps its distance from the cursor,
// stopping at the first and the last sample.
struct CursorLink {
  void Init(ZeltoOtdrData* trace);
  void Link(int32_t kind);
  void Follow();

  ZeltoOtdrData* Trace = nullptr;
  int32_t Linked[kMarkerKindCount] = {};
  int32_t Offsets[kMarkerKindCount] = {};         // last cursor minus the marker
  int32_t LastPositions[kMarkerKindCount] = {};
  int32_t LastCursor = -1;
};

// Drags one marker, grabbed where the pointer took it; while a fit marker or M3 is in use the
// marker stays between its set neighbours.
struct MarkerMove {
  void Init(DspWave* wave, int32_t x, int32_t kind);
  void Move(int32_t x);

  DspWave* Wave = nullptr;
  int32_t Kind = 0;
  int32_t GrabOffset = 0;
};

// What another trace's wave takes from the current one so that both show the same span from
// the same left position.
struct OtherWaveInput {
  int32_t SpanX = 0;              // distance span the current trace shows
  int32_t SpanY = 0;              // level span it shows, 0.001 dB
  platform::Point CurrentOrigin;  // the current wave's clamped origin
  double CurrentLevelShift = 0;   // dB
  double CurrentYShift = 0;       // vertical shift of the current slot (fraction of the span)
  double OtherYShift = 0;
  double DiffYShift = 0;
};
// Sets zooms and origin of wave (bound to its own trace) from the current wave; a zero span or
// range leaves that zoom at 1.0. The reversed case is taken over through the virtual window.
void ScaleOtherWave(DspWave& wave, const DspWave& currentWave, const OtherWaveInput& in);

// The samples one arrow-key press moves the cursor: the visible span's samples per pixel
// times n, held in 1..32767 whatever the resolution and the pane's width.
int32_t CursorStepSamples(int32_t spanX, int32_t resolution, int32_t paneWidth, int32_t n);

class TraceViewGraph : public platform::Window {
 public:
  static constexpr int32_t kFirstSelectCommand = 10053;  // .. + 7: make that slot current

  explicit TraceViewGraph(platform::Window* parent);
  ~TraceViewGraph() override;

  // The trace view hands each update code on; only a change of the shown range concerns the
  // pane itself. The others are the trace view's reactions.
  void UpdateView(int32_t code);
  void CursorChanged();
  void MarkersChanged();
  void ReferenceChanged();
  void BindSlopeFit();
  void BindEventMarks();
  void RefreshGridAndCursors();
  void Rebuild();
  void RebuildAll();

  // The wave of a slot, -1 the current one; null for an empty slot.
  DspWave* GetWave(int32_t slot) const;
  void SetBackground(platform::Colour colour);
  platform::Colour Background() const { return background_; }
  platform::Colour MarkColour() const { return background_.Complement(); }

  // The marks as they exist now (null while their condition does not hold).
  const DspMarker* Markers() const { return markers_.get(); }
  const DspEventMarker* EventMarks() const { return eventMarks_.get(); }
  const DspCursor* Cursor() const { return cursor_.get(); }
  const DspReference* Reference() const { return reference_.get(); }
  const DspGridLine* Grid() const { return grid_.get(); }
  bool Dragging() const { return dragging_ != 0; }

  void Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) override;
  bool EvCommand(int32_t id) override;
  void EvLButtonDown(uint32_t modKeys, const platform::Point& p) override;
  void EvLButtonUp(uint32_t modKeys, const platform::Point& p) override;
  void EvRButtonDown(uint32_t modKeys, const platform::Point& p) override;
  void EvMouseMove(uint32_t modKeys, const platform::Point& p) override;
  void EvSize(uint32_t sizeType, const platform::Extent& clientSize) override;
  void EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) override;

 private:
  void BuildWaves();
  void BindGrid();
  void BindCursor();
  void BindGhost();
  void BindMarkers();
  void BindReference();
  void BindCursorLink();
  int32_t AutoScroll(platform::Point p);
  void MoveCursorTo(int32_t x);
  void StepCursor(uint32_t key, bool shift);
  // Background, font and mode as a paint has them.
  void PrepareDc(platform::Dc& dc) const;
  platform::Pen MarkPen() const;
  void EndIncrementalDraw();

  std::unique_ptr<DspWave> waves_[8];
  DspWave* currentWave_ = nullptr;
  std::unique_ptr<DspGridLine> grid_;
  std::unique_ptr<DspCursor> cursor_;
  std::unique_ptr<DspGhostCursor> ghost_;
  std::unique_ptr<DspMarker> markers_;
  std::unique_ptr<DspReference> reference_;
  std::unique_ptr<DspSlopeFit> slopeFit_;
  std::unique_ptr<DspEventMarker> eventMarks_;
  std::unique_ptr<CursorLink> cursorLink_;
  std::unique_ptr<MarkerMove> markerMove_;
  int32_t pendingEvent_ = -1;
  platform::Rect client_;
  uint8_t dragging_ = 0;
  platform::Colour background_;
};
