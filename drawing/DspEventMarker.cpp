/*
 * Draws the event labels under a trace and finds the one under the mouse. Bind fixes the entry
 * count and sets Dirty; the next Draw has Update turn the entries into view points, then DrawOne
 * chooses each text and DrawPointer paints it and records its rectangle. HitTest reads those
 * rectangles, so it finds only labels painted since the last Bind.
 */
#include "drawing/DspEventMarker.h"

#include <cstdio>
#include <cstring>

#include "drawing/DspWave.h"
#include "platform/gdi/Dc.h"
#include "trace/ZeltoOtdrData.h"

void DspEventMarker::Bind(DspWave& wave, const ZeltoOtdrData* listCurrent) {
  Wave = &wave;
  ListCurrent = listCurrent;
  EventCount = wave.Trace ? wave.Trace->UsedEventCount() : 0;
  Dirty = 1;
  for (auto& r : LabelRects) r = {};
}

void DspEventMarker::Update() {
  const ZeltoOtdrData* trace = Wave->Trace;
  if (!trace || !trace->HasBlock()) return;
  for (int32_t i = 0; i < EventCount; ++i) {
    // The label stands at the entry's M2 marker, a sample index that must become a distance before
    // the wave can place it.
    const int32_t p = trace->IndexToDistance(trace->Events[i].GetMarker(MarkerM2));
    Points[i] = {Wave->PositionToX(p), Wave->HeightAt(p)};
  }
}

void DspEventMarker::DrawPointer(platform::Dc& dc, platform::Point pt, const char* label, platform::Rect* rect) {
  const platform::TextMetrics tm = dc.GetTextMetrics();
  const int32_t cw = tm.averageCharWidth;
  const int32_t th = tm.height;
  const int32_t x = Wave->View.left + pt.x;
  // Heights grow upwards and device y downwards: with the view's bottom at 400, height 100 lands
  // on row 299.
  const int32_t yb = Wave->View.bottom - pt.y - 1;
  const int32_t n = static_cast<int32_t>(std::strlen(label));
  dc.TextOut({x - n * cw / 2, yb + th / 8 + 6}, label, n);
  const platform::Point triangle[4] = {
      {x, yb + 3}, {x - cw / 4 - 1, yb + th / 8 + 4}, {x + cw / 4 + 1, yb + th / 8 + 4}, {x, yb + 3}};
  dc.Polygon(triangle, 4);
  if (rect) *rect = platform::Rect{x - cw / 2, yb + 3, x + cw / 2, yb + th / 8 + th + 6};
}

void DspEventMarker::DrawOne(platform::Dc& dc, int32_t index) {
  if (index < 0 || index >= EventCount) return;
  // Cleared ahead of the returns below, so a label that ends up undrawn cannot be hit.
  LabelRects[index] = {};
  const ZeltoOtdrData* roles = Wave->Trace && Wave->Trace->TraceKind == TraceKindReversedCopy ? Wave->Trace : ListCurrent;
  if (!roles) return;
  const platform::Point pt = Points[index];
  if (IsOffRange(pt.x) || IsOffRange(pt.y)) return;
  char label[16];
  switch (roles->Events[index].Role) {
    case EventRoleStart: std::strcpy(label, "S"); break;
    case EventRoleEnd: std::strcpy(label, "E"); break;
    case EventRoleRefStart: std::strcpy(label, "R"); break;
    default: std::snprintf(label, sizeof label, "%d", index); break;
  }
  DrawPointer(dc, pt, label, &LabelRects[index]);
}

void DspEventMarker::Draw(platform::Dc& dc, int32_t index) {
  if (Dirty) {
    Update();
    Dirty = 0;
  }
  if (index >= 0) {
    DrawOne(dc, index);
    return;
  }
  // Lower indices are painted last and lie on top; HitTest searches upwards from 0 and so picks
  // the visible one of two overlapping labels.
  for (int32_t i = EventCount - 1; i >= 0; --i) DrawOne(dc, i);
}

int32_t DspEventMarker::HitTest(platform::Point p) const {
  for (int32_t i = 0; i < EventCount; ++i)
    if (RectHolds(LabelRects[i], p)) return i;
  return -1;
}

void DspEventMarker::DrawLabelAt(platform::Dc& dc, int32_t position, const char* text) {
  const ZeltoOtdrData* trace = Wave->Trace;
  if (!text || !trace || !trace->HasBlock()) return;
  const int32_t n = trace->GetSampleCount();
  // An empty trace has no last sample, so n is tested before n - 1 is used.
  if (n == 0 || position < trace->Sampling->StartOffset || position > trace->IndexToDistance(n - 1)) return;
  const platform::Point pt{Wave->PositionToX(position), Wave->HeightAt(position)};
  if (IsOffRange(pt.x) || IsOffRange(pt.y)) return;
  DrawPointer(dc, pt, text, nullptr);
}
