// Text measuring and drawing shared by the Qt-backed device contexts (internal to platform/gdi).
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/gdi/Dc.h"

class QPainter;

namespace platform::gdi_detail {

// The extent of CP932 text (length -1: up to its NUL) in a font.
Extent TextExtentIn(const FontSpec& font, const char* text, int32_t length);

// Draws s in the context's font, text colour and alignment, its reference point at device point
// `at`, scaled with the mapping; an opaque back mode fills the text's cell first. A scaled text's
// transform is combined with the painter's, and the painter keeps it; an unscaled text on an
// untransformed painter leaves the transform alone.
void DrawDcText(QPainter& painter, const Dc& dc, Point at, double scaleX, double scaleY, const QString& s);

// One character of a cell run: its reference point in device units and its text.
struct DeviceCell {
  Point at;
  QString text;
};

// Whether DrawDcCells can draw a run in the context's present state: a transparent back, left
// alignment and a font without lines, where drawing the characters together places the same
// glyphs on the same pixels as drawing them one by one.
bool CellsDrawnTogether(const Dc& dc);
// The characters of a TextOutCells run at their device points; none where CellsDrawnTogether
// says no.
std::vector<DeviceCell> DeviceCellsOf(const Dc& dc, Point p, const char* text, int32_t length, int32_t singleAdvance,
                                      int32_t doubleAdvance);
// Draws the characters as DrawDcText would draw each of them, the glyphs of each character
// shaped alone (as DrawDcText does), in one glyph run per font. False, with nothing drawn,
// where a cell lies far beyond any device; the caller then draws each character.
bool DrawDcCells(QPainter& painter, const Dc& dc, double scaleX, double scaleY, const DeviceCell* cells, size_t count);

}  // namespace platform::gdi_detail
