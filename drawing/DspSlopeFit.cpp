#include "drawing/DspSlopeFit.h"

#include <algorithm>
#include <cmath>

#include "analysis/EventAnalyzer.h"
#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "drawing/DspWave.h"
#include "platform/gdi/Dc.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Fits the levels between two positions and evaluates the line at the samples of two markers.
// The fit works on raw samples plus the standard offset; the ends are put back on the trace's
// own level scale before they are mapped.
bool FitSegment(DspWave& wave, int32_t fitFrom, int32_t fitTo, int32_t end1, int32_t end2, SlopeFitLine& out) {
  ZeltoOtdrData& trace = *wave.Trace;
  EventAnalyzer localEngine;
  EventAnalyzer& engine = gEventAnalyzer ? *gEventAnalyzer : localEngine;
  float line[2] = {0.0f, 0.0f};
  if (engine.FitLine(trace, fitFrom, fitTo, line) != 1) return false;
  auto valueAt = [&](int32_t position) {
    int32_t v = RoundToInt(static_cast<double>(trace.DistanceToIndex(position)) * line[0] + line[1]);
    if (trace.LevelEncoding != LevelEncodingPlain0) v = trace.LevelFromRaw(ClampToWord(v)) - kStandardLevelOffset;
    const int64_t shown = int64_t{v} - wave.LevelOffset();
    return wave.LevelToY(static_cast<int32_t>(std::clamp<int64_t>(shown, INT32_MIN, INT32_MAX)));
  };
  out.X1 = wave.PositionToX(end1);
  out.Height1 = valueAt(end1);
  out.X2 = wave.PositionToX(end2);
  out.Height2 = valueAt(end2);
  return true;
}

// Towards zero, held inside the 32-bit range.
void PaintLine(platform::Dc& dc, const DspWave& wave, const SlopeFitLine& line) {
  // A line whose end left the 16-bit mapping cannot be cut reliably; it is skipped.
  if (IsOffRange(line.X1) || IsOffRange(line.X2) || IsOffRange(line.Height1) || IsOffRange(line.Height2)) return;
  const int32_t left = wave.View.left, right = wave.View.right;
  const int32_t x1 = left + line.X1, y1 = wave.View.bottom - 1 - line.Height1;
  const int32_t x2 = left + line.X2, y2 = wave.View.bottom - 1 - line.Height2;
  platform::Point start{x1, y1}, end{x2, y2};
  if (x1 != x2) {
    const double f = static_cast<double>(line.Height2 - line.Height1) / (x2 - x1);
    if (x1 <= left && left <= x2) start = {left, TruncateToInt(y1 + f * line.X1)};
    if (x1 <= right && right <= x2) end = {right, TruncateToInt(y2 + f * (static_cast<double>(x2) - right))};
  }
  dc.MoveTo(start);
  dc.LineTo(end);
}

}  // namespace

void DspSlopeFit::Bind(DspWave& wave) {
  Wave = &wave;
  Dirty = 1;
}

void DspSlopeFit::Update() {
  FirstValid = SecondValid = 0;
  if (!Wave->Trace || !Wave->Trace->HasBlock()) return;
  auto at = [&](int32_t kind) { return Wave->MarkerPosition(kind); };
  auto set = [](int32_t position) { return position >= 0; };
  const int32_t m1 = at(MarkerM1), m2 = at(MarkerM2), m3 = at(MarkerM3);
  const int32_t y1 = at(MarkerY1), y2 = at(MarkerY2), y3 = at(MarkerY3);
  if (set(m1) && set(m2))
    FirstValid = FitSegment(*Wave, set(y1) ? y1 : m1, set(y3) ? y3 : m2, m1, m2, First) ? 1 : 0;
  if (set(m2) && set(m3) && set(y2)) SecondValid = FitSegment(*Wave, y2, m3, m2, m3, Second) ? 1 : 0;
}

void DspSlopeFit::Paint(platform::Dc& dc) const {
  if (FirstValid) PaintLine(dc, *Wave, First);
  if (SecondValid) PaintLine(dc, *Wave, Second);
}

void DspSlopeFit::Draw(platform::Dc& dc) {
  if (Dirty) {
    Update();
    Dirty = 0;
  }
  Paint(dc);
}

void DspSlopeFit::Erase(platform::Dc& dc) const {
  const platform::Pen old = dc.SelectPen(BackgroundPen(dc));
  Paint(dc);
  dc.SelectPen(old);
}
