#include "platform/gdi/DcText.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QTextLayout>
#include <QHash>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>
#include <utility>

#include "platform/gdi/FontMapper.h"
#include "platform/gdi/QtConvert.h"
#include "platform/testing/CellTextSeam.h"

namespace platform::gdi_detail {
namespace {

bool gCharacterByCharacter = false;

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

// The glyphs of a text shaped alone, positioned from its baseline origin; kept like widths.
const QList<QGlyphRun>& GlyphsOf(const RealisedFont& font, const QString& s) {
  thread_local QHash<std::pair<const RealisedFont*, QString>, QList<QGlyphRun>> kept;
  const std::pair<const RealisedFont*, QString> key{&font, s};
  const auto it = kept.constFind(key);
  if (it != kept.cend()) return *it;
  if (kept.size() >= kMaxKeptWidths) kept.clear();
  QTextLayout layout(s, font.font);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  QList<QGlyphRun> runs = layout.glyphRuns();
  const QPointF baseline(line.x(), line.y() + line.ascent());
  for (QGlyphRun& run : runs) {
    QList<QPointF> positions = run.positions();
    for (QPointF& p : positions) p -= baseline;
    run.setPositions(positions);
  }
  return *kept.insert(key, runs);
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

bool CellsDrawnTogether(const Dc& dc) {
  const FontSpec& font = dc.CurrentFont();
  return !gCharacterByCharacter && dc.GetBackMode() == BackMode::Transparent && (dc.TextAlign() & kAlignHorizontalMask) == kAlignLeft &&
         !font.underline && !font.strikeOut;
}

std::vector<DeviceCell> DeviceCellsOf(const Dc& dc, Point p, const char* text, int32_t length, int32_t singleAdvance,
                                      int32_t doubleAdvance) {
  std::vector<DeviceCell> cells;
  if (!CellsDrawnTogether(dc)) return cells;
  ForEachCell(p, text, length, singleAdvance, doubleAdvance, [&](int32_t at, int32_t bytes, Point cell) {
    QString s = ToQString(text + at, bytes);
    if (!s.isEmpty()) cells.push_back(DeviceCell{dc.LogicalToDevice(cell), std::move(s)});
  });
  return cells;
}

bool DrawDcCells(QPainter& painter, const Dc& dc, double scaleX, double scaleY, const DeviceCell* cells, size_t count) {
  if (count == 0) return true;
  constexpr int kFar = 1 << 28;
  for (size_t i = 0; i < count; ++i)
    if (std::abs(cells[i].at.x) > kFar || std::abs(cells[i].at.y) > kFar) return false;
  const RealisedFont& font = RealiseFont(dc.CurrentFont());
  int top = 0;
  switch (dc.TextAlign() & kAlignVerticalMask) {
    case kAlignBaseline: top = -font.metrics.ascent; break;
    case kAlignBottom: top = -font.metrics.height; break;
    default: break;
  }
  const bool unscaled = scaleX == 1.0 && scaleY == 1.0 && painter.transform().isIdentity();
  if (!(painter.font() == font.font)) painter.setFont(font.font);
  painter.setPen(ToQColor(dc.TextColour()));
  if (!unscaled) {
    // Scaled, each character keeps a transform of its own, as DrawDcText gives it: a PDF places
    // glyphs of one run by their advances, a little off the rounded device points of the cells.
    const QTransform entry = painter.transform();
    for (size_t i = 0; i < count; ++i) {
      QTransform t;
      t.translate(cells[i].at.x, cells[i].at.y);
      t.scale(scaleX, scaleY);
      t.translate(0, top);
      painter.setTransform(t * entry);
      for (const QGlyphRun& run : GlyphsOf(font, cells[i].text))
        painter.drawGlyphRun(QPointF(0, font.metrics.ascent), run);
    }
    return true;
  }
  auto originOf = [&](Point at) { return QPointF(at.x, at.y + top + font.metrics.ascent); };
  // Consecutive glyphs of one font go out together, in the order the characters come.
  QGlyphRun pending;
  QList<quint32> indexes;
  QList<QPointF> positions;
  auto flush = [&] {
    if (indexes.isEmpty()) return;
    pending.setGlyphIndexes(indexes);
    pending.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), pending);
    indexes.clear();
    positions.clear();
  };
  for (size_t i = 0; i < count; ++i) {
    const QPointF origin = originOf(cells[i].at);
    for (const QGlyphRun& run : GlyphsOf(font, cells[i].text)) {
      if (!indexes.isEmpty() && (!(run.rawFont() == pending.rawFont()) || run.flags() != pending.flags())) flush();
      if (indexes.isEmpty()) {
        pending = QGlyphRun();
        pending.setRawFont(run.rawFont());
        pending.setFlags(run.flags());
      }
      indexes += run.glyphIndexes();
      for (const QPointF& p : run.positions()) positions += origin + p;
    }
  }
  flush();
  return true;
}

}  // namespace platform::gdi_detail

namespace platform::testing {

ScopedCharacterByCharacter::ScopedCharacterByCharacter() : outer_(gdi_detail::gCharacterByCharacter) {
  gdi_detail::gCharacterByCharacter = true;
}

ScopedCharacterByCharacter::~ScopedCharacterByCharacter() { gdi_detail::gCharacterByCharacter = outer_; }

}  // namespace platform::testing
