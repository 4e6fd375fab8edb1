/*
 * Draws the cursor line of a trace view, with a level line in cross mode, and a second line
 * mirrored about the cursor. Bind must come first, as the other methods use the wave it stores.
 * Draw recomputes the pixel position while Dirty is set, and Erase repaints the stored position in
 * the background pen. Erase therefore has to run before a Draw that updates the position, or the
 * old line stays.
 */
#include "drawing/DspCursor.h"

#include <algorithm>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "drawing/DspWave.h"
#include "platform/gdi/Dc.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr int32_t kCursorTypeCross = 1;

int32_t CursorTypeSetting() { return gAppData ? gAppData->CursorType : 0; }

int32_t CursorOf(const DspWave& wave) {
  return wave.Trace && wave.Trace->Header ? wave.Trace->Header->Cursor : -1;
}

// A vertical line over the whole view height at x from the left edge, when x is inside.
void VerticalLine(platform::Dc& dc, const DspWave& wave, int32_t x) {
  // An unset cursor arrives as -1 and is dropped here as well.
  if (x < 0 || x >= wave.ViewWidth()) return;
  dc.MoveTo({wave.View.left + x, wave.View.top});
  dc.LineTo({wave.View.left + x, wave.View.bottom});
}

}  // namespace

void DspCursor::Bind(DspWave& wave) {
  Wave = &wave;
  Dirty = 1;
}

void DspCursor::Update() {
  X = Height = -1;
  const int32_t cursor = CursorOf(*Wave);
  if (cursor < 0) return;
  X = Wave->PositionToX(cursor);
  Height = Wave->HeightAt(cursor);
}

void DspCursor::Paint(platform::Dc& dc) const {
  VerticalLine(dc, *Wave, X);
  // The level line shows even when the cursor itself lies left or right of the view.
  if (Height >= 0 && Height < Wave->ViewHeight() && CursorTypeSetting() == kCursorTypeCross) {
    // Height counts up from the bottom, whose pixel row is just outside the view: height 0 is
    // bottom - 1.
    const int32_t y = Wave->View.bottom - Height - 1;
    dc.MoveTo({Wave->View.left, y});
    dc.LineTo({Wave->View.right, y});
  }
}

void DspCursor::Draw(platform::Dc& dc) {
  if (Dirty) {
    Update();
    Dirty = 0;
  }
  Paint(dc);
}

void DspCursor::Erase(platform::Dc& dc) const {
  const platform::Pen old = dc.SelectPen(BackgroundPen(dc));
  Paint(dc);
  dc.SelectPen(old);
}

void DspGhostCursor::Bind(DspWave& wave) {
  Wave = &wave;
  Dirty = 1;
}

void DspGhostCursor::Update() {
  X = -1;
  const int32_t cursor = CursorOf(*Wave);
  if (cursor < 0) return;
  const int32_t ref = Wave->Trace->Header->FixedPoints[FixedPointRef];
  // With REF at 1000 and the cursor at 4000 the mirror is 7000. Doubling can exceed 32 bits, hence
  // the wider type and the clamp.
  const int64_t mirror = 2 * int64_t{cursor} - std::max(ref, 0);
  X = Wave->PositionToX(static_cast<int32_t>(std::clamp<int64_t>(mirror, INT32_MIN, INT32_MAX)));
}

void DspGhostCursor::Paint(platform::Dc& dc) const { VerticalLine(dc, *Wave, X); }

void DspGhostCursor::Draw(platform::Dc& dc) {
  if (Dirty) {
    Update();
    Dirty = 0;
  }
  Paint(dc);
}

void DspGhostCursor::Erase(platform::Dc& dc) const {
  const platform::Pen old = dc.SelectPen(BackgroundPen(dc));
  Paint(dc);
  dc.SelectPen(old);
}
