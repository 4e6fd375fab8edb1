// Text measuring and drawing shared by the Qt-backed device contexts (internal to platform/gdi).
#pragma once

#include <QString>
#include <cstdint>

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

}  // namespace platform::gdi_detail
