/*
 * Turns a logical font description into a Qt font with measured metrics, and keeps each result for
 * the life of the process. RealiseFont looks the description up in a locked cache and calls
 * Realise on a miss. Realise builds a list of fallback families, then searches for the pixel size
 * and, if a width is requested, the stretch that come nearest the request.
 */
#include "platform/gdi/FontMapper.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "platform/Text.h"
#include "platform/gdi/ScreenMetrics.h"

namespace platform {
namespace {

// The face the mapper takes when it must guess; fixed pitch, all of CP932.
const char kJapaneseGothic[] = "IPAGothic";

// 16 pixels at 96 per inch, scaled to the screen and rounded to nearest: at 100 per inch, 1648 /
// 96 gives 17.
int32_t DefaultCellHeight() {
  int32_t h = (16 * GetScreenMetrics().pixelsPerInchY + 48) / 96;
  return std::max<int32_t>(h, 1);
}

// Builds the list in order of preference: the requested face, a substitute by character set,
// family and pitch, then the fixed-pitch Gothic as the last resort. Only an explicit variable
// pitch selects a proportional Japanese face; default pitch counts as fixed.
QStringList FamiliesFor(const FontSpec& spec) {
  QStringList families;
  // "?" and other names no installed face carries simply fall through to the next entry.
  if (!spec.face.empty()) families << QString::fromUtf8(Cp932ToUtf8(spec.face));
  const uint8_t family = spec.pitchAndFamily & 0xF0;
  const bool variable = (spec.pitchAndFamily & 0x03) == kVariablePitch;
  const bool japanese = spec.charset == kShiftJisCharset || spec.charset == kDefaultCharset;
  if (japanese) {
    if (family == kFamilyRoman) {
      families << (variable ? "IPAPMincho" : "IPAMincho");
    } else {
      families << (variable ? "IPAPGothic" : kJapaneseGothic);
    }
  } else {
    switch (family) {
      case kFamilyRoman: families << "serif"; break;
      case kFamilySwiss: families << "sans-serif"; break;
      case kFamilyModern: families << "monospace"; break;
      case kFamilyScript: families << "cursive"; break;
      case kFamilyDecorative: families << "fantasy"; break;
      default: families << (variable ? "sans-serif" : "monospace"); break;
    }
  }
  families << kJapaneseGothic;
  return families;
}

int CellHeightOf(const QFont& f) {
  QFontMetrics m(f);
  return m.ascent() + m.descent();
}

// The pixel size whose cell height comes nearest the request (not above it on a tie).
int PixelSizeForCell(QFont f, int32_t cell) {
  // Measures at 100 pixels to estimate the ratio of cell height to pixel size. At a ratio of 1.25,
  // a cell of 20 gives a first guess of 16, and sizes 14 to 18 are then tried because real metrics
  // are rounded to whole pixels.
  f.setPixelSize(100);
  QFontMetricsF m(f);
  double perPixel = (m.ascent() + m.descent()) / 100.0;
  if (perPixel <= 0) perPixel = 1;
  int guess = std::max(1, static_cast<int>(std::lround(cell / perPixel)));
  int best = guess;
  int bestErr = -1;
  for (int px = std::max(1, guess - 2); px <= guess + 2; ++px) {
    f.setPixelSize(px);
    int h = CellHeightOf(f);
    // Doubling the error leaves room for a tie-break of 1: for a request of 20, height 19 scores 2
    // and height 21 scores 3.
    int err = std::abs(h - cell) * 2 + (h > cell ? 1 : 0);
    if (bestErr < 0 || err < bestErr) best = px, bestErr = err;
  }
  return best;
}

// The advance of a lowercase x serves as the average character width, both when fitting a stretch
// and in the reported metrics.
double AdvanceOfX(const QFont& f) { return QFontMetricsF(f).horizontalAdvance(QLatin1Char('x')); }

// The stretch that brings the average character width nearest the request.
int StretchForWidth(QFont f, int32_t width) {
  f.setStretch(100);
  double natural = AdvanceOfX(f);
  if (natural <= 0) return 100;
  // Stretch is a percentage: a natural width of 6 and a request of 9 give 150.
  int guess = std::clamp(static_cast<int>(std::lround(100.0 * width / natural)), 1, 4000);
  int best = guess;
  double bestErr = -1;
  for (int st = std::max(1, guess - 2); st <= std::min(4000, guess + 2); ++st) {
    f.setStretch(st);
    // The error in whole pixels decides; the small second term only favours the stretch closest to
    // the guess among equals.
    double err = std::abs(std::lround(AdvanceOfX(f)) - width) + std::abs(st - guess) * 1e-3;
    if (bestErr < 0 || err < bestErr) best = st, bestErr = err;
  }
  return best;
}

// The order matters: style comes before the size search, which measures a copy of this font, and
// the size comes before the stretch, whose widths depend on it.
std::unique_ptr<RealisedFont> Realise(const FontSpec& spec) {
  auto out = std::make_unique<RealisedFont>();
  QFont f;
  f.setFamilies(FamiliesFor(spec));
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
  f.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight <= 0 ? 400 : spec.weight, 1, 1000)));
  f.setItalic(spec.italic);
  f.setUnderline(spec.underline);
  f.setStrikeOut(spec.strikeOut);
  f.setKerning(false);
  int px;
  if (spec.height < 0) {
    // A negative height is the pixel size itself, so -16 gives 16 without a search. It is widened
    // before negating so that the lowest value cannot overflow.
    px = static_cast<int>(std::min<int64_t>(-static_cast<int64_t>(spec.height), 32767));
  } else {
    px = PixelSizeForCell(f, spec.height == 0 ? DefaultCellHeight() : std::min<int32_t>(spec.height, 32767));
  }
  f.setPixelSize(px);
  if (spec.width > 0) f.setStretch(StretchForWidth(f, std::min<int32_t>(spec.width, 32767)));

  // Measured after size and stretch are final, so the metrics describe the font as it will be
  // drawn.
  QFontMetrics m(f);
  TextMetrics& t = out->metrics;
  t.ascent = m.ascent();
  t.descent = m.descent();
  t.height = t.ascent + t.descent;
  // What the cell has beyond the pixel size: a cell of 20 at 16 pixels leaves 4.
  t.internalLeading = std::max(0, t.height - px);
  t.externalLeading = std::max(0, m.leading());
  t.averageCharWidth = static_cast<int32_t>(std::lround(AdvanceOfX(f)));
  t.maxCharWidth = m.maxWidth();
  out->font = f;
  return out;
}

using FontKey = std::tuple<int32_t, int32_t, int32_t, bool, bool, bool, uint8_t, uint8_t, std::string, int32_t>;

}  // namespace

FontSpec SystemFont() {
  FontSpec s;
  // Height 0 defers the size to RealiseFont, which takes it from the screen at that time.
  s.height = 0;
  s.weight = 400;
  s.charset = kShiftJisCharset;
  s.pitchAndFamily = kVariablePitch | kFamilySwiss;
  return s;
}

// The returned reference stays valid because entries are never removed; the text caches that use
// its address as a key rely on this. Precision and quality are not in the key, so descriptions
// differing only there share one font.
const RealisedFont& RealiseFont(const FontSpec& spec) {
  static std::mutex mutex;
  static std::map<FontKey, std::unique_ptr<RealisedFont>> cache;
  // The default height follows the screen, so it is part of the key.
  FontKey key{spec.height, spec.width,   spec.weight,         spec.italic, spec.underline, spec.strikeOut,
              spec.charset, spec.pitchAndFamily, spec.face, spec.height == 0 ? DefaultCellHeight() : 0};
  // Held while realising too, so threads asking for the same new font create it once.
  std::lock_guard<std::mutex> lock(mutex);
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, Realise(spec)).first;
  return *it->second;
}

}  // namespace platform
