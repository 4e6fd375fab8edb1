// What the graph and the cell layouts of the page drawer share: black pens, the cell font,
// text on the cell grid, boxes and the scale values. For the drawer's own sources only.
#pragma once

#include <cstdint>

#include "platform/gdi/DrawTypes.h"

namespace platform {
class Dc;
}
class ZeltoOtdrData;

namespace pagedraw {

platform::Pen BlackPen(platform::PenStyle style, int32_t width);
// Pen and brush 0 of the drawing cache (black).
platform::Pen ResourcePen();
platform::Brush ResourceBrush();
platform::FontSpec MakeCellFont(const platform::Dc& dc, int32_t height, int32_t width);
const char* Text(int32_t id);
// The current trace of the trace list, or null.
ZeltoOtdrData* ListCurrent();
// A zoom that is not positive counts as 1 (the whole range).
double UsableZoom(double zoom);
// Cell by cell from a top-left corner (maxCount -1: the whole text).
void CellText(platform::Dc& dc, int32_t x, int32_t y, const char* text, int32_t maxCount);
// One TextOut with that horizontal alignment, the previous alignment restored.
void AlignedText(platform::Dc& dc, int32_t x, int32_t y, const char* text, uint32_t horizontal);
// An outline in the current pen; the inside is left as it is.
void Box(platform::Dc& dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
void Line(platform::Dc& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The length of one of the ten divisions of the shown span (10^-6 km).
int32_t DistancePerDivision(const ZeltoOtdrData& trace);
// The level of one of the eight divisions of the shown height (dB).
double DbPerDivision(const ZeltoOtdrData& trace);
bool HasReference(const ZeltoOtdrData* trace);

}  // namespace pagedraw
