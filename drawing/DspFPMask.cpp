/*
 * Paints a trace's masks into the strip given by Left, BaseY and Height. Positions go through the
 * bound wave's PositionToX, so the marks follow the graph's horizontal scale. Without a trace or
 * its header nothing is painted.
 */
#include "drawing/DspFPMask.h"

#include <algorithm>

#include "drawing/DspWave.h"
#include "platform/gdi/Dc.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// LineTo leaves out its end pixel, so ticks and stars pass a point one step beyond the last one
// wanted.
void Stroke(platform::Dc& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  dc.MoveTo({x1, y1});
  dc.LineTo({x2, y2});
}

}  // namespace

void DspFPMask::Paint(platform::Dc& dc) const {
  const ZeltoOtdrData* trace = Wave->Trace;
  if (!trace || !trace->Header) return;
  const int32_t* fixed = trace->Header->FixedPoints;
  const int32_t l = Left;
  const int32_t xr = l + Wave->ViewWidth() - 1;
  // An empty view must stop here: std::clamp needs a lower bound that is not above the upper.
  if (xr < l) return;
  const int32_t y = BaseY - Height / 4;
  const int32_t e = Height / 4 / 2;
  auto inside = [&](int32_t x) { return l <= x && x <= xr; };

  if (fixed[FixedPointFrontMask] >= 0) {
    const int32_t xs = l + Wave->PositionToX(0);
    const int32_t xf = l + Wave->PositionToX(fixed[FixedPointFrontMask]);
    // The bar is cut to the view, while a tick appears only if its own end is visible.
    Stroke(dc, std::clamp(std::max(xs, l), l, xr), y, std::clamp(xf, l, xr), y);
    if (inside(xs)) Stroke(dc, xs, y - e, xs, y + e + 1);
    if (inside(xf)) Stroke(dc, xf, y - e, xf, y + e + 1);
  }
  for (int32_t i = 0; i < FixedPointMaskCount; ++i) {
    if (fixed[i] < 0) continue;
    const int32_t xp = l + Wave->PositionToX(fixed[i]);
    if (!inside(xp)) continue;
    Stroke(dc, xp, y - e, xp, y + e + 1);
    Stroke(dc, xp - e, y - e, xp + e + 1, y + e + 1);
    Stroke(dc, xp + e, y - e, xp - e - 1, y + e + 1);
    Stroke(dc, xp - e, y, xp + e + 1, y);
  }
}
