/*
 * Holds the drawing state of a device context and converts between logical and device coordinates.
 * Setters give back the previous value so that a caller can restore it. The clip is stored in
 * device units, while the mapping is applied afresh at each conversion.
 */
#include "platform/gdi/BasicDc.h"
#include "platform/gdi/QtConvert.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace platform {
namespace {

// n / d rounded half away from zero, saturated to 32 bits; d is never 0.
int32_t DivRound(int64_t n, int64_t d) {
  if (d < 0) n = -n, d = -d;
  // Division truncates toward zero, so half the divisor is added to the magnitude and the sign put
  // back after: 7 / 2 gives 4 and -7 / 2 gives -4.
  int64_t q = n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d);
  q = std::clamp<int64_t>(q, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  return static_cast<int32_t>(q);
}

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

using gdi_detail::Normalised;

}  // namespace

void Dc::TextOutCells(Point p, const char* text, int32_t length, int32_t singleAdvance, int32_t doubleAdvance) {
  if (!text) return;
  // One TextOut per cell, so the pitch follows the given advances and not the font's own widths.
  ForEachCell(p, text, length, singleAdvance, doubleAdvance,
              [&](int32_t at, int32_t bytes, Point cell) { TextOut(cell, text + at, bytes); });
}

// Maps two opposite corners without ordering them: a negative extent can give left > right, so
// SetClipRect passes the result through Normalised.
Rect LogicalToDevice(const Dc& dc, const Rect& r) {
  Point a = dc.LogicalToDevice(Point{r.left, r.top});
  Point b = dc.LogicalToDevice(Point{r.right, r.bottom});
  return Rect{a.x, a.y, b.x, b.y};
}

Rect DeviceToLogical(const Dc& dc, const Rect& r) {
  Point a = dc.DeviceToLogical(Point{r.left, r.top});
  Point b = dc.DeviceToLogical(Point{r.right, r.bottom});
  return Rect{a.x, a.y, b.x, b.y};
}

BasicDc::BasicDc() : font_(SystemFont()) {}

Pen BasicDc::SelectPen(const Pen& pen) {
  Pen old = pen_;
  pen_ = pen;
  return old;
}

Brush BasicDc::SelectBrush(const Brush& brush) {
  Brush old = brush_;
  brush_ = brush;
  return old;
}

FontSpec BasicDc::SelectFont(const FontSpec& font) {
  FontSpec old = font_;
  font_ = font;
  return old;
}

Colour BasicDc::SetTextColour(Colour c) {
  Colour old = textColour_;
  textColour_ = c;
  return old;
}

Colour BasicDc::SetBackColour(Colour c) {
  Colour old = backColour_;
  backColour_ = c;
  return old;
}

BackMode BasicDc::SetBackMode(BackMode mode) {
  BackMode old = backMode_;
  backMode_ = mode;
  return old;
}

uint32_t BasicDc::SetTextAlign(uint32_t flags) {
  uint32_t old = align_;
  align_ = flags;
  return old;
}

Point BasicDc::MoveTo(Point p) {
  Point old = position_;
  position_ = p;
  return old;
}

void BasicDc::SetClipRect(const Rect& r) {
  // Converted with the mapping of this moment, so a later change of mapping leaves the clip on the
  // same pixels. The platform:: prefix is needed because the member LogicalToDevice hides the free
  // function for rectangles.
  clip_ = Normalised(platform::LogicalToDevice(*this, r));
  MappingChanged();
}

void BasicDc::ResetClip() {
  clip_.reset();
  MappingChanged();
}

Extent BasicDc::DeviceExtent() const {
  DeviceCaps caps = GetDeviceCaps();
  return Extent{caps.widthPixels, caps.heightPixels};
}

Rect BasicDc::DeviceClip() const {
  const Extent size = DeviceExtent();
  Rect device{0, 0, size.cx, size.cy};
  if (!clip_) return device;
  Rect r{std::max(device.left, clip_->left), std::max(device.top, clip_->top),
         std::min(device.right, clip_->right), std::min(device.bottom, clip_->bottom)};
  // A clip off the device gives an empty rectangle, not an inverted one: on a device 100 wide, a
  // clip from 120 to 150 yields left 120 and right 100, which is raised to 120.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

Rect BasicDc::GetClipBox() const { return Normalised(platform::DeviceToLogical(*this, DeviceClip())); }

MapMode BasicDc::SetMapMode(MapMode mode) {
  MapMode old = mapMode_;
  mapMode_ = mode;
  MappingChanged();
  return old;
}

Extent BasicDc::SetWindowExt(Extent e) {
  Extent old = windowExt_;
  // Extents serve as divisors in the conversions, so a pair with a zero in it is ignored whole;
  // the old extent is returned either way.
  if (e.cx != 0 && e.cy != 0) {
    windowExt_ = e;
    MappingChanged();
  }
  return old;
}

Extent BasicDc::SetViewportExt(Extent e) {
  Extent old = viewportExt_;
  if (e.cx != 0 && e.cy != 0) {
    viewportExt_ = e;
    MappingChanged();
  }
  return old;
}

Point BasicDc::SetWindowOrg(Point p) {
  Point old = windowOrg_;
  windowOrg_ = p;
  MappingChanged();
  return old;
}

Point BasicDc::SetViewportOrg(Point p) {
  Point old = viewportOrg_;
  viewportOrg_ = p;
  MappingChanged();
  return old;
}

Point BasicDc::LogicalToDevice(Point p) const {
  // The difference can pass the 32-bit range, hence 64 bits. With window origin 10 and extent 100,
  // viewport origin 5 and extent 50, 31 becomes 21 * 50 / 100 = 10.5, rounded to 11, plus 5: 16.
  int64_t x = static_cast<int64_t>(p.x) - windowOrg_.x;
  int64_t y = static_cast<int64_t>(p.y) - windowOrg_.y;
  if (mapMode_ == MapMode::Anisotropic) {
    x = DivRound(x * viewportExt_.cx, windowExt_.cx);
    y = DivRound(y * viewportExt_.cy, windowExt_.cy);
  }
  return Point{Saturate(x + viewportOrg_.x), Saturate(y + viewportOrg_.y)};
}

Point BasicDc::DeviceToLogical(Point p) const {
  // Undoes LogicalToDevice in reverse order, though rounding can keep it from being exact: with
  // the same numbers, 16 gives 11 * 100 / 50 + 10 = 32, not 31.
  int64_t x = static_cast<int64_t>(p.x) - viewportOrg_.x;
  int64_t y = static_cast<int64_t>(p.y) - viewportOrg_.y;
  if (mapMode_ == MapMode::Anisotropic) {
    x = DivRound(x * windowExt_.cx, viewportExt_.cx);
    y = DivRound(y * windowExt_.cy, viewportExt_.cy);
  }
  return Point{Saturate(x + windowOrg_.x), Saturate(y + windowOrg_.y)};
}

// Not rounded, and negative when just one of the two extents is.
double BasicDc::ScaleX() const {
  return mapMode_ == MapMode::Anisotropic ? static_cast<double>(viewportExt_.cx) / windowExt_.cx : 1.0;
}

double BasicDc::ScaleY() const {
  return mapMode_ == MapMode::Anisotropic ? static_cast<double>(viewportExt_.cy) / windowExt_.cy : 1.0;
}

}  // namespace platform
