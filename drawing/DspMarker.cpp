/*
 * Shows a trace's six markers and answers mouse hits on them. Draw refreshes Positions and Points
 * through Update when Dirty is set, then DrawOne paints from them and stores the label rectangles
 * that HitTest searches. Erase repaints the stored geometry, so it has to run before Bind or a
 * recomputing Draw replaces it.
 */
#include "drawing/DspMarker.h"

#include "drawing/DspWave.h"
#include "platform/gdi/Dc.h"
#include "trace/ZeltoOtdrData.h"

namespace {

bool IsMainMarker(int32_t kind) { return kind == MarkerM1 || kind == MarkerM2 || kind == MarkerM3; }

// Indexed in the order M1, Y1, Y3, M2, Y2, M3; kind must already be in range, which DrawOne
// checks.
const char* MarkerLabel(int32_t kind) {
  static const char* const kLabels[kMarkerKindCount] = {"1", "1", "3", "2", "2", "3"};
  return kLabels[kind];
}

}  // namespace

void DspMarker::Bind(DspWave& wave) {
  Wave = &wave;
  Dirty = 1;
  for (int32_t k = 0; k < kMarkerKindCount; ++k) {
    Positions[k] = -1;
    Points[k] = {};
    LabelRects[k] = {};
  }
}

void DspMarker::Update() {
  const ZeltoOtdrData* trace = Wave->Trace;
  for (int32_t k = 0; k < kMarkerKindCount; ++k) {
    // Reset first, so a marker that fails a test below stays hidden.
    Positions[k] = -1;
    if (!trace || !trace->HasBlock()) continue;
    const int32_t p = Wave->MarkerPosition(k);
    // A negative position is an unset marker, even on a trace whose samples start before 0.
    if (p < 0 || p < trace->Sampling->StartOffset || p >= trace->IndexToDistance(trace->GetSampleCount())) continue;
    Positions[k] = p;
    Points[k] = {Wave->PositionToX(p), Wave->HeightAt(p)};
  }
}

void DspMarker::DrawOne(platform::Dc& dc, int32_t kind) {
  if (kind < 0 || kind >= kMarkerKindCount || Positions[kind] == -1) return;
  const platform::Point pt = Points[kind];
  if (IsOffRange(pt.x) || IsOffRange(pt.y)) {
    // Not drawn, so nothing there to click either.
    LabelRects[kind] = {};
    return;
  }
  const platform::TextMetrics tm = dc.GetTextMetrics();
  const int32_t cw = tm.averageCharWidth;
  const int32_t th = tm.height;
  const int32_t x = Wave->View.left + pt.x;
  const int32_t yb = Wave->View.bottom - 1 - pt.y;
  const char* label = MarkerLabel(kind);
  if (IsMainMarker(kind)) {
    dc.TextOut({x - cw / 2, yb - th / 2 - th}, label, 1);
    dc.MoveTo({x, yb - th / 2});
    dc.LineTo({x, yb});
    // Equal start and end points make Arc draw the whole ellipse, here around the number.
    const platform::Point ringStart{x, yb - th / 2};
    dc.Arc(platform::Rect{x - cw, yb - th / 2 - th, x + cw, yb - th / 2}, ringStart, ringStart);
  } else {
    dc.TextOut({x + 1, yb - th}, label, 1);
    dc.MoveTo({x - cw, yb - th - th / 2});
    dc.LineTo({x, yb - th});
    dc.MoveTo({x + cw, yb - th - th / 2});
    dc.LineTo({x, yb - th});
    dc.LineTo({x, yb});
  }
  // Both shapes reach one and a half text heights above the trace, so one rectangle serves both:
  // with th 16 it spans yb - 24 to yb.
  LabelRects[kind] = platform::Rect{x - cw, yb - th / 2 - th, x + cw, yb};
}

void DspMarker::Draw(platform::Dc& dc, int32_t kind) {
  if (Dirty) {
    Update();
    Dirty = 0;
  }
  if (kind >= 0) {
    DrawOne(dc, kind);
    return;
  }
  for (int32_t k = kMarkerKindCount - 1; k >= 0; --k) DrawOne(dc, k);
}

void DspMarker::Erase(platform::Dc& dc, int32_t kind) {
  // There is no Update here even if Dirty is set, because new geometry would miss the pixels drawn
  // before.
  const platform::Pen old = dc.SelectPen(BackgroundPen(dc));
  dc.SetTextColour(dc.BackColour());
  if (kind >= 0) {
    DrawOne(dc, kind);
  } else {
    for (int32_t k = 0; k < kMarkerKindCount; ++k) DrawOne(dc, k);
  }
  dc.SelectPen(old);
}

int32_t DspMarker::HitTest(platform::Point p) const {
  // Searching from M1 up mirrors the painting order of a full Draw, so the topmost marker wins an
  // overlap.
  for (int32_t k = 0; k < kMarkerKindCount; ++k)
    if (Positions[k] != -1 && RectHolds(LabelRects[k], p)) return k;
  return -1;
}
