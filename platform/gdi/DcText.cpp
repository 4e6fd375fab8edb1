#include "platform/gdi/DcText.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/gdi/FontMapper.h"
#include "platform/gdi/QtConvert.h"

namespace platform::gdi_detail {
namespace {

// Tables and scales measure and draw the same few texts (numbers, labels) over and over, and
// measuring shapes the whole text: a width is shaped once per realised font and kept. A
// realised font lives for the run, so its address names it. Bounded: emptied when full.
constexpr qsizetype kMaxKeptWidths = 8192;

int AdvanceOf(const RealisedFont& font, const QString& s) {
  thread_local QHash<std::pair<const RealisedFont*, QString>, int> widths;
  const std::pair<const RealisedFont*, QString> key{&font, s};
  const auto it = widths.constFind(key);
  if (it != widths.cend()) return *it;
  if (widths.size() >= kMaxKeptWidths) widths.clear();
  const int width = QFontMetrics(font.font).horizontalAdvance(s);
  widths.insert(key, width);
  return width;
}

}  // namespace

Extent TextExtentIn(const FontSpec& spec, const char* text, int32_t length) {
  const RealisedFont& font = RealiseFont(spec);
  return Extent{AdvanceOf(font, ToQString(text, length)), font.metrics.height};
}

void DrawDcText(QPainter& painter, const Dc& dc, Point at, double scaleX, double scaleY, const QString& s) {
  const RealisedFont& font = RealiseFont(dc.CurrentFont());
  const int width = AdvanceOf(font, s);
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
  QPoint origin(0, 0);
  if (scaleX == 1.0 && scaleY == 1.0 && painter.transform().isIdentity()) {
    // Unscaled on an untransformed painter: the transform stays as it is, since a change of
    // it makes a PDF page write its graphics state again. Far beyond any device, the corner is
    // held where its sums stay in range.
    auto held = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30)); };
    origin = QPoint(held(int64_t{at.x} + left), held(int64_t{at.y} + top));
  } else {
    // The font is in logical units: the text is scaled with the mapping.
    // It goes on top of the painter's transform (a preview scales the device onto its image).
    QTransform t;
    t.translate(at.x, at.y);
    t.scale(scaleX, scaleY);
    t.translate(left, top);
    painter.setTransform(t, true);
  }
  if (dc.GetBackMode() == BackMode::Opaque)
    painter.fillRect(QRect(origin, QSize(width, height)), ToQColor(dc.BackColour()));
  // Setting a font makes a printer's painter look its face up again, even when it is the same.
  if (!(painter.font() == font.font)) painter.setFont(font.font);
  painter.setPen(ToQColor(dc.TextColour()));
  painter.drawText(origin + QPoint(0, font.metrics.ascent), s);
}

}  // namespace platform::gdi_detail
