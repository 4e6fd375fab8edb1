/*
 * Keeps the pixel column of the trace's reference point and strokes the mark there. Draw refreshes
 * X and Shown only while Dirty is set, whereas Erase repaints from the kept values, so a mark must
 * be erased before Update moves X.
 */
#include "drawing/DspReference.h"

#include "drawing/DspWave.h"
#include "platform/gdi/Dc.h"
#include "trace/ZeltoOtdrData.h"

void DspReference::Bind(DspWave& wave) {
  Wave = &wave;
  Dirty = 1;
  LabelRect = {};
}

void DspReference::Update() {
  const ZeltoOtdrData* trace = Wave->Trace;
  // A negative point means unset, the same answer as for no trace or header.
  const int32_t ref = trace && trace->Header ? trace->Header->FixedPoints[FixedPointRef] : -1;
  if (ref < 0) {
    Shown = 0;
    return;
  }
  X = Wave->PositionToX(ref);
  Shown = 1;
}

void DspReference::Paint(platform::Dc& dc) {
  if (Shown != 1 || IsOffRange(X)) return;
  const platform::TextMetrics tm = dc.GetTextMetrics();
  const int32_t cw = tm.averageCharWidth;
  const int32_t th = tm.height;
  const int32_t x = Wave->View.left + X;
  const int32_t b = Wave->View.bottom;
  dc.MoveTo({x - cw, b - th});
  dc.LineTo({x, b - th - th / 2});
  dc.MoveTo({x + cw, b - th});
  dc.LineTo({x, b - th - th / 2});
  dc.LineTo({x, b});
  LabelRect = platform::Rect{x - cw, b - th - th / 2, x + cw, b};
}

void DspReference::Draw(platform::Dc& dc) {
  if (Dirty) {
    Update();
    Dirty = 0;
  }
  Paint(dc);
}

void DspReference::Erase(platform::Dc& dc) {
  const platform::Pen old = dc.SelectPen(BackgroundPen(dc));
  Paint(dc);
  dc.SelectPen(old);
}
