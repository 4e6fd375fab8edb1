// The values a device context draws with: colours, pens, brushes, font descriptions, text
// metrics and device facts. Plain values: a pen or font is "selected" by copying it in.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct Colour {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;

  constexpr Colour() = default;
  constexpr Colour(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
  // The packed form of the original platform: 0x00BBGGRR.
  static constexpr Colour FromValue(uint32_t v) {
    return Colour(static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16));
  }
  constexpr uint32_t Value() const { return r | (g << 8) | (static_cast<uint32_t>(b) << 16); }
  // The RGB complement, in which marks are drawn over a background.
  constexpr Colour Complement() const {
    return Colour(static_cast<uint8_t>(255 - r), static_cast<uint8_t>(255 - g), static_cast<uint8_t>(255 - b));
  }
  friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

struct Extent {
  int32_t cx = 0;
  int32_t cy = 0;
  friend constexpr bool operator==(const Extent&, const Extent&) = default;
};

enum class PenStyle { Solid, Dash, Dot, Null };

// Width 0 is one device pixel whatever the mapping; a wider pen is in logical units. Dot and
// dash apply to pens up to 1 wide; a wider styled pen draws solid.
struct Pen {
  PenStyle style = PenStyle::Solid;
  int32_t width = 0;
  Colour colour;
  friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle { Solid, Null };

struct Brush {
  BrushStyle style = BrushStyle::Solid;
  Colour colour{255, 255, 255};
  friend constexpr bool operator==(const Brush&, const Brush&) = default;
};

// Character sets and pitch/family bits as the program stores them.
inline constexpr uint8_t kAnsiCharset = 0;
inline constexpr uint8_t kDefaultCharset = 1;
inline constexpr uint8_t kShiftJisCharset = 128;

inline constexpr uint8_t kDefaultPitch = 0;
inline constexpr uint8_t kFixedPitch = 1;
inline constexpr uint8_t kVariablePitch = 2;
inline constexpr uint8_t kFamilyDontCare = 0;
inline constexpr uint8_t kFamilyRoman = 16;
inline constexpr uint8_t kFamilySwiss = 32;
inline constexpr uint8_t kFamilyModern = 48;
inline constexpr uint8_t kFamilyScript = 64;
inline constexpr uint8_t kFamilyDecorative = 80;

inline constexpr uint8_t kOutDefaultPrecision = 0;
inline constexpr uint8_t kOutTrueTypePrecision = 4;
inline constexpr uint8_t kDraftQuality = 1;

// A logical font. height > 0 is the cell height (ascent + descent), height < 0 the character
// height without internal leading, 0 a default; width is the average character width, 0 for
// the face's own proportion. Precision and quality are carried for the caller and change
// nothing here.
struct FontSpec {
  int32_t height = 0;
  int32_t width = 0;
  int32_t weight = 400;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint8_t charset = kDefaultCharset;
  uint8_t outPrecision = kOutDefaultPrecision;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = kDefaultPitch | kFamilyDontCare;
  std::string face;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The stock system font: what a fresh device context has selected.
FontSpec SystemFont();

struct TextMetrics {
  int32_t height = 0;           // ascent + descent
  int32_t ascent = 0;
  int32_t descent = 0;
  int32_t internalLeading = 0;
  int32_t externalLeading = 0;
  int32_t averageCharWidth = 0;
  int32_t maxCharWidth = 0;
};

enum class BackMode { Transparent = 1, Opaque = 2 };

// Text alignment flags; the horizontal and the vertical part combine with |.
inline constexpr uint32_t kAlignLeft = 0;
inline constexpr uint32_t kAlignRight = 2;
inline constexpr uint32_t kAlignCenter = 6;
inline constexpr uint32_t kAlignTop = 0;
inline constexpr uint32_t kAlignBottom = 8;
inline constexpr uint32_t kAlignBaseline = 24;
inline constexpr uint32_t kAlignHorizontalMask = 6;
inline constexpr uint32_t kAlignVerticalMask = 24;

// Text: one logical unit is one device pixel. Anisotropic: window and viewport extents and
// origins map logical to device units independently in x and y.
enum class MapMode { Text = 1, Anisotropic = 8 };

// Text-capability bits of a device.
inline constexpr uint32_t kTextCapCharPrecision = 0x1;
inline constexpr uint32_t kTextCapStrokePrecision = 0x2;
inline constexpr uint32_t kTextCapStrokeClip = 0x4;

struct DeviceCaps {
  int32_t widthPixels = 0;
  int32_t heightPixels = 0;
  int32_t pixelsPerInchX = 96;
  int32_t pixelsPerInchY = 96;
  bool isPrinter = false;
  uint32_t textCaps = 0;
};

}  // namespace platform
