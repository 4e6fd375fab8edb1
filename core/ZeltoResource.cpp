/*
 * Makes pens, brushes and fonts on first request and hands out references to the cached objects.
 * Font and cell size requests all go through FontSlotOf, which has MakeFont fill an empty slot, so
 * a size is measured before it is read. ReleaseFonts empties the font slots, so a font reference
 * must not be held across it; pens and brushes stay.
 */
#include "core/ZeltoResource.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"
#include "platform/gdi/ScreenMetrics.h"

namespace {

const platform::Colour kPalette[kPaletteSize] = {
    {0, 0, 0},     {0, 0, 255},   {0, 255, 0},   {0, 255, 255}, {255, 0, 0},   {255, 0, 255},
    {255, 255, 0}, {192, 192, 192}, {0, 0, 128}, {0, 128, 0},   {0, 128, 128}, {128, 0, 0},
    {128, 0, 128}, {128, 128, 0}, {128, 128, 128}, {255, 255, 255},
};

// Keeps the index inside pens_, brushes_ and kPalette; a bad colour shares entry 0, black.
int32_t PaletteIndex(PaletteColor color) { return color >= 0 && color < kPaletteSize ? color : 0; }

}  // namespace

platform::Colour ZeltoResource::GetColor(PaletteColor color) {
  return color >= 0 && color < kPaletteSize ? kPalette[color] : platform::Colour{0, 0, 0};
}

const platform::Pen& ZeltoResource::GetPen(PaletteColor color) {
  const int32_t i = PaletteIndex(color);
  if (!pens_[i]) pens_[i] = platform::Pen{platform::PenStyle::Solid, 1, kPalette[i]};
  return *pens_[i];
}

const platform::Brush& ZeltoResource::GetBrush(PaletteColor color) {
  const int32_t i = PaletteIndex(color);
  if (!brushes_[i]) brushes_[i] = platform::Brush{platform::BrushStyle::Solid, kPalette[i]};
  return *brushes_[i];
}

int32_t ZeltoResource::FontSlotOf(int32_t kind) {
  // Kinds 1 and 4 give slot 2, kind 3 slot 1, the rest slot 0.
  const int32_t slot = kind == 1 || kind == 4 ? 2 : kind == 3 ? 1 : 0;
  if (!fonts_[slot]) MakeFont(slot);
  return slot;
}

const platform::FontSpec& ZeltoResource::GetFont(int32_t kind) { return *fonts_[FontSlotOf(kind)]; }
int32_t ZeltoResource::GetCellWidth(int32_t kind) { return cellWidths_[FontSlotOf(kind)]; }
int32_t ZeltoResource::GetCellHeight(int32_t kind) { return cellHeights_[FontSlotOf(kind)]; }

void ZeltoResource::ReleaseFonts() {
  for (int32_t slot = 0; slot < kFontSlots; ++slot) {
    fonts_[slot].reset();
    cellWidths_[slot] = 0;
    cellHeights_[slot] = 0;
  }
}

int32_t ZeltoResource::ScreenFontWidth(int32_t screenWidth) {
  int32_t width = static_cast<int32_t>(screenWidth * 0.0109375 + 0.5);
  // Clearing the lowest bit rounds down to even: 1920 pixels give 21, then 20; 640 give 7, then 6,
  // raised to 8.
  width &= ~1;
  return width < 8 ? 8 : width;
}

void ZeltoResource::MakeFont(int32_t slot) {
  platform::FontSpec font;
  if (slot == 2) {
    font = platform::SystemFont();
  } else {
    // The face is a name no font carries, so the mapper chooses by pitch and character set.
    font.width = ScreenFontWidth(platform::GetScreenMetrics().widthPixels);
    font.height = 2 * font.width;
    font.weight = 0;
    font.charset = platform::kDefaultCharset;
    font.outPrecision = platform::kOutTrueTypePrecision;
    // The pitch is the only difference between slots 0 and 1.
    font.pitchAndFamily = slot == 0 ? platform::kFixedPitch : platform::kDefaultPitch;
    font.face.assign(1, '?');
  }
  fonts_[slot] = font;
  // The cell is what the mapper delivered, measured as on a memory context of the screen.
  platform::Bitmap bitmap(1, 1);
  // One pixel is enough, as nothing is drawn. The font must be selected before the metrics are
  // read, or they would describe another font.
  platform::ImageDc dc(bitmap);
  dc.SelectFont(font);
  const platform::TextMetrics metrics = dc.GetTextMetrics();
  cellWidths_[slot] = metrics.averageCharWidth;
  cellHeights_[slot] = metrics.height;
}
