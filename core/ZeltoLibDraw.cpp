// ZeltoLib: the fixed-pitch print font and text on a character grid.
#include <optional>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "platform/Text.h"
#include "platform/gdi/Dc.h"

// Fills a font description from the settings and what the device can do; dc is only queried and
// nothing is selected into it. Without settings it falls back to English and the roman family.
// DrawCellText calls it for both fonts of its print grid, with the same height and either the full
// or half the cell width.
void ZeltoLib::MakePrintFont(platform::FontSpec& out, const platform::Dc& dc, int32_t cellHeight,
                             int32_t cellWidth) const {
  const ZeltoAppData* s = Settings();
  const int32_t language = s ? s->Language : LanguageEnglish;
  const int32_t family = s ? s->PrintFontFamily : platform::kFamilyRoman;
  constexpr uint32_t kAnyTextPrecision =
      platform::kTextCapCharPrecision | platform::kTextCapStrokePrecision | platform::kTextCapStrokeClip;
  out = platform::FontSpec{};
  out.height = cellHeight;
  out.width = cellWidth;
  out.weight = 400;
  out.charset = language == LanguageJapanese || language == LanguageEnglish ? platform::kShiftJisCharset
                                                                            : platform::kDefaultCharset;
  out.outPrecision = (dc.GetDeviceCaps().textCaps & kAnyTextPrecision) ? platform::kOutTrueTypePrecision
                                                                       : platform::kOutDefaultPrecision;
  out.quality = platform::kDraftQuality;
  out.pitchAndFamily = static_cast<uint8_t>(platform::kFixedPitch | family);
  out.face.clear();
}

void ZeltoLib::DrawCellText(platform::Dc& dc, int32_t x, int32_t y, const char* text, bool ownFont,
                            int32_t maxCount) const {
  if (!text) return;
  // Measured before any font is selected below, so the grid keeps the cell size of the caller's
  // font for every run.
  const platform::TextMetrics metrics = dc.GetTextMetrics();
  const int32_t cw = metrics.averageCharWidth;
  const int32_t ch = metrics.height;
  std::optional<platform::FontSpec> font;
  std::optional<platform::FontSpec> halfFont;
  if (ownFont) {
    font.emplace();
    MakePrintFont(*font, dc, ch, cw);
  }
  // Characters go out in runs that share one font, each character at its grid cell.
  int32_t d = 0;
  int32_t count = 0;
  const char* p = text;
  while (*p && (maxCount < 0 || count < maxCount)) {
    const char* run = p;
    const int32_t runStart = d;
    // A lead byte that ends the text counts as a single byte, so the step of two never passes the
    // terminator.
    const bool runTwoBytes = platform::IsCp932LeadByte(static_cast<unsigned char>(*p)) && p[1] != 0;
    while (*p && (maxCount < 0 || count < maxCount)) {
      const bool twoBytes = platform::IsCp932LeadByte(static_cast<unsigned char>(*p)) && p[1] != 0;
      // With the own font single- and double-byte characters have fonts of their own.
      if (font && twoBytes != runTwoBytes) break;
      // One double-byte character followed by "A" takes 3 cells in the current font but 2 with the
      // own font; maxCount is compared with this same count.
      const int32_t cells = twoBytes && !font ? 2 : 1;
      count += cells;
      d += cells;
      p += twoBytes ? 2 : 1;
    }
    // With the own font and cw 8, "AB" before a double-byte character puts the second run at x +
    // 16.
    const platform::Point at{x + runStart * cw, y};
    const auto length = static_cast<int32_t>(p - run);
    if (!font) {
      dc.TextOutCells(at, run, length, cw, 2 * cw);
      // Without the own font no run breaks on character width, so the first one has already used
      // up the text or maxCount.
      continue;
    }
    // Made at most once per call, and only when a double-byte run turns up.
    if (runTwoBytes && !halfFont) {
      // The double-byte glyph fits one cell at half width, in step with the print grid.
      halfFont.emplace();
      MakePrintFont(*halfFont, dc, ch, cw / 2);
    }
    const platform::FontSpec old = dc.SelectFont(runTwoBytes ? *halfFont : *font);
    dc.TextOutCells(at, run, length, cw, cw);
    dc.SelectFont(old);
  }
}
