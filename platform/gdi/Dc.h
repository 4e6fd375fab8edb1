// The device context the program draws through, with the drawing rules of the platform the
// program was written for:
// - a line from A to B sets the pixels of the line without B, whichever way it runs;
// - a rectangle (left, top, right, bottom) covers left..right-1 and top..bottom-1;
// - selecting a pen, brush or font returns the one it replaces, so callers restore it;
// - coordinates are logical units, mapped to the device by the window/viewport mapping.
// Texts are CP932 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Geometry.h"
#include "platform/Text.h"
#include "platform/gdi/DrawTypes.h"

namespace platform {

class Bitmap;

class Dc {
 public:
  virtual ~Dc() = default;

  virtual Pen SelectPen(const Pen& pen) = 0;
  virtual Brush SelectBrush(const Brush& brush) = 0;
  virtual FontSpec SelectFont(const FontSpec& font) = 0;
  virtual const Pen& CurrentPen() const = 0;
  virtual const Brush& CurrentBrush() const = 0;
  virtual const FontSpec& CurrentFont() const = 0;

  virtual Colour SetTextColour(Colour c) = 0;
  virtual Colour TextColour() const = 0;
  // The background colour fills opaque text cells and the gaps of dotted and dashed lines.
  virtual Colour SetBackColour(Colour c) = 0;
  virtual Colour BackColour() const = 0;
  virtual BackMode SetBackMode(BackMode mode) = 0;
  virtual BackMode GetBackMode() const = 0;
  virtual uint32_t SetTextAlign(uint32_t flags) = 0;
  virtual uint32_t TextAlign() const = 0;

  // Returns the previous current position.
  virtual Point MoveTo(Point p) = 0;
  virtual Point CurrentPosition() const = 0;
  // A line from the current position to p without p's pixel; p becomes the current position.
  virtual void LineTo(Point p) = 0;
  // Connected lines; only the very last point is left out. A dot or dash pattern runs on along
  // the whole polyline, where each LineTo starts it afresh. The current position is unchanged.
  virtual void Polyline(const Point* points, size_t count) = 0;
  // Closed outline in the pen, inside filled with the brush (alternate filling).
  virtual void Polygon(const Point* points, size_t count) = 0;
  // Outline in the pen, inside in the brush. With the null pen the filled area is one pixel
  // smaller to the right and bottom, as on the original platform.
  virtual void Rectangle(const Rect& r) = 0;
  // Fills left..right-1, top..bottom-1 with the brush; the pen plays no part.
  virtual void FillRect(const Rect& r, const Brush& brush) = 0;
  virtual void Ellipse(const Rect& box) = 0;
  // Counter-clockwise from the ray towards start to the ray towards end; equal rays give the
  // whole ellipse.
  virtual void Arc(const Rect& box, Point start, Point end) = 0;
  virtual void SetPixel(Point p, Colour c) = 0;
  // Copies the bitmap with its top-left corner at p, one logical unit per bitmap pixel.
  virtual void DrawBitmap(Point p, const Bitmap& bitmap) = 0;

  // Draws length bytes of CP932 text (-1: up to the terminating NUL) at p by the alignment.
  virtual void TextOut(Point p, const char* text, int32_t length) = 0;
  // Draws the characters of length bytes of CP932 text each at its own cell, from p on: a
  // single-byte character advances singleAdvance, a double-byte one doubleAdvance (logical
  // units). The same as a TextOut per character at those points, which is what this one does;
  // a device may draw the whole run at once.
  virtual void TextOutCells(Point p, const char* text, int32_t length, int32_t singleAdvance, int32_t doubleAdvance);
  virtual TextMetrics GetTextMetrics() = 0;
  // Width and height of the text in the current font, in logical units.
  virtual Extent GetTextExtent(const char* text, int32_t length) = 0;

  // Limits drawing to the rectangle (logical units, converted to device units when set).
  virtual void SetClipRect(const Rect& r) = 0;
  virtual void ResetClip() = 0;
  // The drawing limit in logical units: the clip rectangle, or the whole device.
  virtual Rect GetClipBox() const = 0;

  virtual MapMode SetMapMode(MapMode mode) = 0;
  virtual MapMode GetMapMode() const = 0;
  // Extents with a zero component are refused (the old extent stays and is returned).
  virtual Extent SetWindowExt(Extent e) = 0;
  virtual Extent SetViewportExt(Extent e) = 0;
  virtual Point SetWindowOrg(Point p) = 0;
  virtual Point SetViewportOrg(Point p) = 0;
  virtual Extent WindowExt() const = 0;
  virtual Extent ViewportExt() const = 0;
  virtual Point WindowOrg() const = 0;
  virtual Point ViewportOrg() const = 0;
  virtual Point LogicalToDevice(Point p) const = 0;
  virtual Point DeviceToLogical(Point p) const = 0;

  virtual DeviceCaps GetDeviceCaps() const = 0;
};

// Calls f(offset, bytes, point) for each character of a TextOutCells run.
// A lead byte without its second byte in the run is a character of its own.
template <typename F>
void ForEachCell(Point p, const char* text, int32_t length, int32_t singleAdvance, int32_t doubleAdvance, F&& f) {
  int32_t i = 0;
  while (i < length) {
    const bool twoBytes = IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < length && text[i + 1] != 0;
    const int32_t bytes = twoBytes ? 2 : 1;
    f(i, bytes, p);
    p.x += twoBytes ? doubleAdvance : singleAdvance;
    i += bytes;
  }
}

// Converts both corners.
Rect LogicalToDevice(const Dc& dc, const Rect& r);
Rect DeviceToLogical(const Dc& dc, const Rect& r);

}  // namespace platform
