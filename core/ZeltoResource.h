// The one cache of drawing objects for the run: a solid pen and a solid brush for each of the
// 16 palette colours and three fonts with their character cell size. Each is made when it is
// first asked for and kept, so paint code may ask on every paint. Callers never free what
// they receive; they select it into a device context and restore the previous one.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gdi/DrawTypes.h"

// A colour index 0..15 into the fixed palette; every colour setting is one.
using PaletteColor = int32_t;
inline constexpr int32_t kPaletteSize = 16;

class ZeltoResource {
 public:
  static constexpr int32_t kFontSlots = 3;

  ZeltoResource() = default;
  ZeltoResource(const ZeltoResource&) = delete;
  ZeltoResource& operator=(const ZeltoResource&) = delete;

  // The palette colour; black for an index outside 0..15.
  static platform::Colour GetColor(PaletteColor color);
  // The solid pen (1 wide) and brush of a palette colour. An index outside 0..15 (a colour
  // setting from a damaged INI file) gets the black ones.
  const platform::Pen& GetPen(PaletteColor color);
  const platform::Brush& GetBrush(PaletteColor color);

  // Font kinds 1 and 4 use slot 2 (the system font), kind 3 slot 1 (the screen font with the
  // pitch left to the mapper), every other kind slot 0 (the fixed-pitch screen font).
  const platform::FontSpec& GetFont(int32_t kind);
  // The average character width and the character height the font was realised with.
  int32_t GetCellWidth(int32_t kind);
  int32_t GetCellHeight(int32_t kind);
  // Drops the fonts; the next request makes them again from the screen as it is then.
  void ReleaseFonts();
  // The slot of a kind, its font made when it does not exist yet.
  int32_t FontSlotOf(int32_t kind);

  // The width of the screen fonts for a screen of that many pixels: 0.0109375 of it, rounded,
  // made even, at least 8. Their height is twice it.
  static int32_t ScreenFontWidth(int32_t screenWidth);

 private:
  void MakeFont(int32_t slot);

  std::optional<platform::Pen> pens_[kPaletteSize];
  std::optional<platform::Brush> brushes_[kPaletteSize];
  std::optional<platform::FontSpec> fonts_[kFontSlots];
  int32_t cellWidths_[kFontSlots] = {};
  int32_t cellHeights_[kFontSlots] = {};
};
