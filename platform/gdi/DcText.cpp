#include "platform/gdi/DcText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include "platform/gdi/FontMapper.h"
#include "platform/gdi/QtConvert.h"

namespace platform::gdi_detail {

Extent TextExtentIn(const FontSpec& spec, const char* text, int32_t length) {
  const RealisedFont& font = RealiseFont(spec);
  return Extent{QFontMetrics(font.font).horizontalAdvance(ToQString(text, length)), font.metrics.height};
}

void DrawDcText(QPainter& painter, const Dc& dc, Point at, double scaleX, double scaleY, const QString& s) {
  const RealisedFont& font = RealiseFont(dc.CurrentFont());
  const int width = QFontMetrics(font.font).horizontalAdvance(s);
  const int height = font.metrics.height;
  // The text's top-left corner relative to the reference point, in logical units.
  int left = 0, top = 0;
  switch (dc.TextAlign() & kAlignHorizontalMask) {
    case kAlignRight: left = -width; break;
    case kAlignCenter: left = -width / 2; break;
    default: break;
  }
  switch (dc.TextAlign() & kAlignVerticalMask) {
    case kAlignBaseline: top = -font.metrics.ascent; break;
    case kAlignBottom: top = -height; break;
    default: break;
  }
  // The font is in logical units: the text is scaled with the mapping.
  // It goes on top of the painter's transform (a preview scales the device onto its image).
  QTransform t;
  t.translate(at.x, at.y);
  t.scale(scaleX, scaleY);
  t.translate(left, top);
  painter.setTransform(t, true);
  if (dc.GetBackMode() == BackMode::Opaque) painter.fillRect(QRect(0, 0, width, height), ToQColor(dc.BackColour()));
  painter.setFont(font.font);
  painter.setPen(ToQColor(dc.TextColour()));
  painter.drawText(QPoint(0, font.metrics.ascent), s);
}

}  // namespace platform::gdi_detail
