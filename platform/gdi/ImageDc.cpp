/*
 * Draws into a 32-bit image by two routes: thin lines, rectangle fills, ellipses, arcs and single
 * pixels are written straight to the pixel buffer, while wide outlines, polygon fills, bitmaps and
 * text go through a QPainter opened for that one call. Both routes work in device pixels and keep
 * to DeviceClip, whose right and bottom edges are exclusive. Pen, brush, mapping and clip are read
 * from the base class at each call. A painter is closed before the pixels are written directly or
 * another painter opens on the image.
 */
#include "platform/gdi/ImageDc.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Text.h"
#include "platform/gdi/DcText.h"
#include "platform/gdi/FontMapper.h"
#include "platform/gdi/QtConvert.h"
#include "platform/gdi/ScreenMetrics.h"

namespace platform {
namespace {

using gdi_detail::DeviceCell;
using gdi_detail::DeviceCellsOf;
using gdi_detail::DrawDcCells;
using gdi_detail::DrawDcText;
using gdi_detail::Normalised;
using gdi_detail::TextExtentIn;
using gdi_detail::ToQColor;
using gdi_detail::ToQString;

// On/off lengths of the line styles, in pixels.
constexpr int kDotOn = 3, kDotOff = 3;
constexpr int kDashOn = 18, kDashOff = 6;

// Alpha is full, so the value suits RGB32, ARGB32 and premultiplied images alike; red 1, green 2,
// blue 3 give 0xFF010203.
inline uint32_t Argb(Colour c) { return 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b; }
}  // namespace

// One line (or a chain of segments) of a thin pen: where to write and the pattern state.
struct ImageDc::LineRun {
  uint32_t* bits = nullptr;
  qsizetype stride = 0;  // in pixels
  Rect clip;
  uint32_t fg = 0;
  uint32_t bg = 0;
  bool opaqueGaps = false;
  int on = 0;       // 0: solid
  // On plus off length; zero for a solid line, which keeps ThinSegment from taking a modulo by
  // zero.
  int period = 0;
  int64_t pos = 0;  // pattern position of the next segment's first pixel
};

ImageDc::ImageDc(Bitmap& bitmap) : image_(&bitmap.Image()) {}

ImageDc::ImageDc(QImage& image) : image_(&image) {
  // Pixels are written as whole uint32_t values, so any other format is converted in place, which
  // replaces the data of the caller's image.
  if (image_->format() != QImage::Format_RGB32 && image_->format() != QImage::Format_ARGB32 &&
      image_->format() != QImage::Format_ARGB32_Premultiplied) {
    *image_ = image_->convertToFormat(QImage::Format_RGB32);
  }
}

ImageDc::~ImageDc() = default;

DeviceCaps ImageDc::GetDeviceCaps() const {
  ScreenMetrics screen = GetScreenMetrics();
  DeviceCaps caps;
  caps.widthPixels = image_->width();
  caps.heightPixels = image_->height();
  caps.pixelsPerInchX = screen.pixelsPerInchX;
  caps.pixelsPerInchY = screen.pixelsPerInchY;
  caps.isPrinter = false;
  caps.textCaps = kTextCapStrokeClip;
  return caps;
}

Extent ImageDc::DeviceExtent() const { return Extent{image_->width(), image_->height()}; }

int32_t ImageDc::DevicePenWidth() const {
  const Pen& pen = CurrentPen();
  // Zero or less means the thinnest line. Other pens scale with the horizontal mapping: width 2 at
  // a scale of 0.6 gives 1.2, rounds to 1 and is thin, while width 1 at a scale of 3 becomes 3
  // pixels and takes the wide path.
  if (pen.width <= 0 || (pen.width == 1 && GetMapMode() == MapMode::Text)) return 1;
  return std::max<int32_t>(1, static_cast<int32_t>(std::lround(pen.width * std::fabs(ScaleX()))));
}

// False for a null pen too, so callers must rule out PenStyle::Null before they read false as a
// wide pen.
bool ImageDc::PenIsThin() const { return CurrentPen().style != PenStyle::Null && DevicePenWidth() <= 1; }

void ImageDc::BeginPainter(QPainter& painter) const {
  painter.begin(image_);
  // No transform is set, so callers pass device pixels. The painter belongs to the caller and ends
  // when it goes out of scope.
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setRenderHint(QPainter::TextAntialiasing, false);
  if (IsClipped()) {
    Rect c = DeviceClip();
    painter.setClipRect(QRect(c.left, c.top, c.right - c.left, c.bottom - c.top));
  }
}

// The pixels of a line are those of the line drawn from the end with the smaller major
// coordinate, a minor step taken only past the half (as Bresenham's); drawn in the caller's direction with its
// last pixel left out. So both directions set the same pixels but for the one at their end.
void ImageDc::ThinSegment(LineRun& run, Point a, Point b) {
  const int64_t dx = static_cast<int64_t>(b.x) - a.x;
  const int64_t dy = static_cast<int64_t>(b.y) - a.y;
  if (dx == 0 && dy == 0) return;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy);
  const int64_t dm = xMajor ? std::llabs(dy) : std::llabs(dx);
  const bool reversed = xMajor ? dx < 0 : dy < 0;
  const Point c0 = reversed ? b : a;
  const Point c1 = reversed ? a : b;
  const int64_t major0 = xMajor ? c0.x : c0.y;
  const int64_t minor0 = xMajor ? c0.y : c0.x;
  const int64_t minorStep = (xMajor ? c1.y - c0.y : c1.x - c0.x) < 0 ? -1 : 1;
  const int64_t majorMin = xMajor ? run.clip.left : run.clip.top;
  const int64_t majorMax = xMajor ? run.clip.right : run.clip.bottom;  // exclusive
  const int64_t minorMin = xMajor ? run.clip.top : run.clip.left;
  const int64_t minorMax = xMajor ? run.clip.bottom : run.clip.right;

  // i counts from c0, so the caller's last pixel is i = n going forwards and i = 0 when reversed,
  // and that index is left out: (0,0) to (4,0) sets x 0 to 3, the way back sets x 4 to 1.
  int64_t iLo = reversed ? 1 : 0;
  int64_t iHi = reversed ? n : n - 1;
  // Clipping the major axis here makes a very long line cost only its visible part; the minor axis
  // is tested pixel by pixel.
  iLo = std::max(iLo, majorMin - major0);
  iHi = std::min(iHi, majorMax - 1 - major0);
  if (iLo <= iHi) {
    const int64_t twoN = 2 * n;
    int64_t q, rem;
    if (iLo < (int64_t{1} << 30) && dm < (int64_t{1} << 30)) {
      // q is i * dm / n rounded to the nearest, with n - 1 in place of n so that exact halves stay
      // down. From (0,0) to (4,2), n is 4 and dm is 2: i = 1 gives 7 / 8 = 0, i = 2 gives 11 / 8 =
      // 1, i = 3 gives 15 / 8 = 1.
      const int64_t num = 2 * iLo * dm + n - 1;
      q = num / twoN;
      rem = num % twoN;
    } else {
      const __int128 num = static_cast<__int128>(2) * iLo * dm + n - 1;  // far-off ends
      q = static_cast<int64_t>(num / twoN);
      rem = static_cast<int64_t>(num % twoN);
    }
    for (int64_t i = iLo; i <= iHi; ++i) {
      const int64_t minor = minor0 + minorStep * q;
      if (minor >= minorMin && minor < minorMax) {
        uint32_t colour = run.fg;
        bool draw = true;
        if (run.period) {
          // Counted from the caller's start even when the walk runs the other way. A dot pen has
          // on 3 and period 6, so k from 0 to 2 is drawn and 3 to 5 is gap.
          const int64_t k = run.pos + (reversed ? n - i : i);
          if (k % run.period >= run.on) {
            colour = run.bg;
            draw = run.opaqueGaps;
          }
        }
        if (draw) {
          const int64_t x = xMajor ? major0 + i : minor;
          const int64_t y = xMajor ? minor : major0 + i;
          run.bits[y * run.stride + x] = colour;
        }
      }
      // Carries the division forward instead of repeating it. dm is at most n, so rem grows by no
      // more than twoN and one subtraction is enough.
      rem += 2 * dm;
      if (rem >= twoN) {
        rem -= twoN;
        ++q;
      }
    }
  }
  // The full length counts even where the clip hid pixels, so the next segment's pattern does not
  // shift with the clip.
  run.pos += n;
}

ImageDc::LineRun ImageDc::StartRun() const {
  LineRun run;
  run.bits = reinterpret_cast<uint32_t*>(image_->bits());
  run.stride = image_->bytesPerLine() / 4;
  run.clip = DeviceClip();
  run.fg = Argb(CurrentPen().colour);
  run.bg = Argb(BackColour());
  run.opaqueGaps = GetBackMode() == BackMode::Opaque;
  if (CurrentPen().style == PenStyle::Dot) run.on = kDotOn, run.period = kDotOn + kDotOff;
  if (CurrentPen().style == PenStyle::Dash) run.on = kDashOn, run.period = kDashOn + kDashOff;
  return run;
}

// Connected segments in device units with the current pen; one pattern runs along them.
void ImageDc::ThinChain(const Point* devicePoints, size_t count) {
  // One run serves all segments: with a dash pen, a first segment of 10 pixels leaves pos at 10,
  // and the next one draws 8 more before its gap.
  LineRun run = StartRun();
  for (size_t i = 1; i < count; ++i) ThinSegment(run, devicePoints[i - 1], devicePoints[i]);
}

void ImageDc::LineTo(Point p) {
  // Read before MoveTo overwrites it. The position moves even with a null pen, so the next line
  // still starts from p.
  const Point from = CurrentPosition();
  MoveTo(p);
  if (CurrentPen().style == PenStyle::Null) return;
  const Point device[2] = {LogicalToDevice(from), LogicalToDevice(p)};
  if (PenIsThin()) {
    ThinChain(device, 2);
  } else {
    WidePolyline(device, 2, false);
  }
}

void ImageDc::Polyline(const Point* points, size_t count) {
  if (!points || count < 2 || CurrentPen().style == PenStyle::Null) return;
  std::vector<Point> device(count);
  for (size_t i = 0; i < count; ++i) device[i] = LogicalToDevice(points[i]);
  if (PenIsThin()) {
    ThinChain(device.data(), count);
  } else {
    WidePolyline(device.data(), count, false);
  }
}

void ImageDc::WidePolyline(const Point* devicePoints, size_t count, bool closed) {
  QPolygon poly;
  poly.reserve(static_cast<qsizetype>(count));
  for (size_t i = 0; i < count; ++i) poly << QPoint(devicePoints[i].x, devicePoints[i].y);
  QPainter painter;
  BeginPainter(painter);
  // Solid whatever the pen's style, as the dot and dash patterns are made only in ThinSegment.
  painter.setPen(QPen(ToQColor(CurrentPen().colour), DevicePenWidth(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::NoBrush);
  if (closed) {
    painter.drawPolygon(poly);
  } else {
    painter.drawPolyline(poly);
  }
}

void ImageDc::Polygon(const Point* points, size_t count) {
  if (!points || count < 2) return;
  std::vector<Point> device(count);
  for (size_t i = 0; i < count; ++i) device[i] = LogicalToDevice(points[i]);
  // Filled first so that the outline lies on top. The painter ends with this block, before
  // ThinChain writes to the pixels.
  if (CurrentBrush().style != BrushStyle::Null) {
    QPolygon poly;
    for (const Point& p : device) poly << QPoint(p.x, p.y);
    QPainter painter;
    BeginPainter(painter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(CurrentBrush().colour));
    painter.drawPolygon(poly, Qt::OddEvenFill);
  }
  if (CurrentPen().style == PenStyle::Null) return;
  if (!PenIsThin()) {
    WidePolyline(device.data(), count, true);
    return;
  }
  // The closing segment makes every vertex drawn once.
  device.push_back(device[0]);
  ThinChain(device.data(), device.size());
}

void ImageDc::FillDevice(Rect r, Colour c) {
  Rect clip = DeviceClip();
  r.left = std::max(r.left, clip.left);
  r.top = std::max(r.top, clip.top);
  r.right = std::min(r.right, clip.right);
  r.bottom = std::min(r.bottom, clip.bottom);
  if (r.left >= r.right || r.top >= r.bottom) return;
  uint32_t* bits = reinterpret_cast<uint32_t*>(image_->bits());
  const qsizetype stride = image_->bytesPerLine() / 4;
  const uint32_t v = Argb(c);
  for (int32_t y = r.top; y < r.bottom; ++y) std::fill(bits + y * stride + r.left, bits + y * stride + r.right, v);
}

void ImageDc::FillRect(const Rect& r, const Brush& brush) {
  if (brush.style == BrushStyle::Null) return;
  FillDevice(Normalised(platform::LogicalToDevice(*this, r)), brush.colour);
}

void ImageDc::Rectangle(const Rect& r) {
  const Rect d = Normalised(platform::LogicalToDevice(*this, r));
  if (d.right <= d.left || d.bottom <= d.top) return;
  const bool brush = CurrentBrush().style != BrushStyle::Null;
  if (CurrentPen().style == PenStyle::Null) {
    // Without an outline the fill stops one pixel short at the right and bottom: a box of 10 by 5
    // fills 9 by 4.
    if (brush) FillDevice(Rect{d.left, d.top, d.right - 1, d.bottom - 1}, CurrentBrush().colour);
    return;
  }
  // These are the last pixels inside the exclusive edges. The fifth point closes the outline for
  // ThinChain; WidePolyline gets four and closes them itself.
  const Point corners[5] = {{d.left, d.top}, {d.right - 1, d.top}, {d.right - 1, d.bottom - 1},
                            {d.left, d.bottom - 1}, {d.left, d.top}};
  if (!PenIsThin()) {
    if (brush) FillDevice(d, CurrentBrush().colour);
    WidePolyline(corners, 4, true);
    return;
  }
  if (brush) FillDevice(Rect{d.left + 1, d.top + 1, d.right - 1, d.bottom - 1}, CurrentBrush().colour);
  if (d.right - d.left < 2 || d.bottom - d.top < 2) {
    FillDevice(d, CurrentPen().colour);  // a one-pixel rectangle is all outline
    return;
  }
  ThinChain(corners, 5);
}

// Ellipses are ours too: Qt's aliased ellipses do not keep to their rectangle. A pixel is
// inside when its centre lies in the ellipse that touches the box's outer pixel edges; the
// outline is the inside pixels next to an outside one (a ring as wide as the pen for wide
// pens). Arcs are the outline pixels between the two rays.
void ImageDc::EllipsePixels(const Rect& box, bool fill, bool outline, const ArcRange* arc) {
  const Rect d = Normalised(platform::LogicalToDevice(*this, box));
  if (d.right - d.left < 1 || d.bottom - d.top < 1) return;
  // Centre and radii are in pixel-centre coordinates. A box from 0 to 4 both ways has centre 1.5
  // and radius 2: pixel (0,0) gives 0.5625 + 0.5625 = 1.125 and is out, (1,0) gives 0.0625 +
  // 0.5625 = 0.625 and is in.
  const double cx = (d.left + d.right - 1) / 2.0, cy = (d.top + d.bottom - 1) / 2.0;
  const double ra = (d.right - d.left) / 2.0, rb = (d.bottom - d.top) / 2.0;
  const int32_t penWidth = DevicePenWidth();
  auto inside = [&](int64_t x, int64_t y, double shrink) {
    const double a = ra - shrink, b = rb - shrink;
    if (a <= 0 || b <= 0) return false;
    const double u = (x - cx) / a, v = (y - cy) / b;
    return u * u + v * v <= 1.0 + 1e-9;
  };
  auto onArc = [&](int64_t x, int64_t y) {
    if (!arc) return true;
    // Dividing by the radii matches the angles that Arc computes, and y is negated because device
    // y runs down. Measuring from the start ray lets one comparison with span work across 0
    // degrees too.
    double angle = std::atan2(-(y - cy) / rb, (x - cx) / ra) * 180.0 / M_PI - arc->start;
    while (angle < 0) angle += 360.0;
    while (angle >= 360.0) angle -= 360.0;
    return angle <= arc->span + 1e-9;
  };
  const Rect clip = DeviceClip();
  // Only the clipped part of the box is walked, but neighbours are judged by the formula and not
  // by the clip, so a cut edge does not gain an outline.
  const int32_t x0 = std::max(d.left, clip.left), x1 = std::min(d.right, clip.right);
  const int32_t y0 = std::max(d.top, clip.top), y1 = std::min(d.bottom, clip.bottom);
  if (x0 >= x1 || y0 >= y1) return;
  uint32_t* bits = reinterpret_cast<uint32_t*>(image_->bits());
  const qsizetype stride = image_->bytesPerLine() / 4;
  const uint32_t penColour = Argb(CurrentPen().colour);
  const uint32_t brushColour = Argb(CurrentBrush().colour);
  for (int64_t y = y0; y < y1; ++y) {
    for (int64_t x = x0; x < x1; ++x) {
      if (!inside(x, y, 0)) continue;
      const bool edge = penWidth <= 1 ? !inside(x - 1, y, 0) || !inside(x + 1, y, 0) || !inside(x, y - 1, 0) ||
                                            !inside(x, y + 1, 0)
                                      : !inside(x, y, penWidth);
      // With no outline the edge pixels fall through to the fill, so a null pen still gives the
      // full ellipse.
      if (edge && outline) {
        if (onArc(x, y)) bits[y * stride + x] = penColour;
      } else if (fill) {
        bits[y * stride + x] = brushColour;
      }
    }
  }
}

void ImageDc::Ellipse(const Rect& box) {
  EllipsePixels(box, CurrentBrush().style != BrushStyle::Null, CurrentPen().style != PenStyle::Null, nullptr);
}

void ImageDc::Arc(const Rect& box, Point start, Point end) {
  if (CurrentPen().style == PenStyle::Null) return;
  const Rect d = Normalised(platform::LogicalToDevice(*this, box));
  const Point s = LogicalToDevice(start);
  const Point e = LogicalToDevice(end);
  const double cx = (d.left + d.right - 1) / 2.0, cy = (d.top + d.bottom - 1) / 2.0;
  // The floor of 0.5 matters only for an empty box: it avoids dividing by zero before
  // EllipsePixels turns that box away.
  const double ra = std::max(0.5, (d.right - d.left) / 2.0), rb = std::max(0.5, (d.bottom - d.top) / 2.0);
  // Angles of the rays on the ellipse's own parameter, counter-clockwise with y up.
  auto angle = [&](Point p) {
    double a = std::atan2(-(p.y - cy) / rb, (p.x - cx) / ra) * 180.0 / M_PI;
    return a < 0 ? a + 360.0 : a;
  };
  ArcRange range;
  range.start = angle(s);
  range.span = angle(e) - range.start;
  // From 350 to 10 degrees the difference is -340, which becomes 20. Rays in the same direction
  // give 0 and so the whole ellipse.
  if (range.span <= 0) range.span += 360.0;
  EllipsePixels(box, false, true, &range);
}

void ImageDc::SetPixel(Point p, Colour c) {
  const Point d = LogicalToDevice(p);
  const Rect clip = DeviceClip();
  if (d.x < clip.left || d.x >= clip.right || d.y < clip.top || d.y >= clip.bottom) return;
  reinterpret_cast<uint32_t*>(image_->scanLine(d.y))[d.x] = Argb(c);
}

void ImageDc::DrawBitmap(Point p, const Bitmap& bitmap) {
  if (!bitmap.IsValid()) return;
  const Rect d = Normalised(platform::LogicalToDevice(*this, Rect{p.x, p.y, p.x + bitmap.Width(), p.y + bitmap.Height()}));
  if (d.right <= d.left || d.bottom <= d.top) return;
  QPainter painter;
  BeginPainter(painter);
  painter.drawImage(QRect(d.left, d.top, d.right - d.left, d.bottom - d.top), bitmap.Image());
}

TextMetrics ImageDc::GetTextMetrics() { return RealiseFont(CurrentFont()).metrics; }

Extent ImageDc::GetTextExtent(const char* text, int32_t length) { return TextExtentIn(CurrentFont(), text, length); }

void ImageDc::TextOut(Point p, const char* text, int32_t length) {
  const QString s = ToQString(text, length);
  if (s.isEmpty()) return;
  const Point d = LogicalToDevice(p);
  QPainter painter;
  BeginPainter(painter);
  DrawDcText(painter, *this, d, ScaleX(), ScaleY(), s);
}

void ImageDc::TextOutCells(Point p, const char* text, int32_t length, int32_t singleAdvance, int32_t doubleAdvance) {
  if (!text) return;
  const std::vector<DeviceCell> cells = DeviceCellsOf(*this, p, text, length, singleAdvance, doubleAdvance);
  if (!cells.empty()) {
    QPainter painter;
    BeginPainter(painter);
    if (DrawDcCells(painter, *this, ScaleX(), ScaleY(), cells.data(), cells.size())) return;
    painter.end();  // each character paints on its own
  }
  // Reached when there are no cells or DrawDcCells returned false. The painter must be closed by
  // now, since Qt allows one active painter on an image at a time.
  Dc::TextOutCells(p, text, length, singleAdvance, doubleAdvance);
}

}  // namespace platform
