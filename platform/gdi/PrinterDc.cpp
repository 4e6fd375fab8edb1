/*
 * Sends shapes, bitmaps and text to one QPainter that stays open for the whole document, on a
 * print device, a PDF built in memory or a preview image. A drawing call checks that the painter
 * is active, maps its points to device units, has Prepare bring transform, clip and background up
 * to date, and then draws. A document runs from its creation through drawing and NewPage to
 * EndDocument or Abort, after which drawing calls paint nothing. For a preview, a base transform
 * scales the page's units onto the image.
 */
#include "platform/gdi/PrinterDc.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygon>
#include <QPrinter>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Text.h"
#include "platform/gdi/DcText.h"
#include "platform/gdi/FontMapper.h"
#include "platform/gdi/QtConvert.h"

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

// The points in device units.
QPolygon DevicePolygon(const Dc& dc, const Point* points, size_t count) {
  QPolygon poly;
  for (size_t i = 0; i < count; ++i) {
    Point d = dc.LogicalToDevice(points[i]);
    poly << QPoint(d.x, d.y);
  }
  return poly;
}

constexpr qreal kDotOn = 3, kDotOff = 3, kDashOn = 18, kDashOff = 6;
constexpr int kPdfResolution = 600;

}  // namespace

// Holds the painter and what it draws on. The device pointer does not own: it is the caller's for
// a printer, points into pdf for a PDF and stays null for a preview.
struct PrinterDc::Impl {
  QPagedPaintDevice* device = nullptr;
  QPainter painter;
  // PDF output: the document is built in memory and written when it is complete.
  std::unique_ptr<QBuffer> buffer;
  // Declared after the buffer so that it is destroyed first, as it writes into it.
  std::unique_ptr<QPdfWriter> pdf;
  std::string pdfPath;
  // A preview: the printer page it stands for, and the scale of that page onto the image.
  bool preview = false;
  DeviceCaps page;
  QTransform base;
  double baseScale = 1;
  // The clip last given to the painter (all the device when not clipped).
  bool clipped = false;
  QRect clip;
};

PrinterDc::PrinterDc() : impl_(std::make_unique<Impl>()) {}

PrinterDc::PrinterDc(QPagedPaintDevice& device) : PrinterDc() {
  impl_->device = &device;
  impl_->painter.begin(&device);
}

std::unique_ptr<PrinterDc> PrinterDc::CreatePdf(const char* cp932Path, const char* cp932Title, bool landscape) {
  std::unique_ptr<PrinterDc> dc(new PrinterDc());
  Impl& impl = *dc->impl_;
  impl.pdfPath = cp932Path ? cp932Path : "";
  impl.buffer = std::make_unique<QBuffer>();
  impl.buffer->open(QIODevice::WriteOnly);
  impl.pdf = std::make_unique<QPdfWriter>(impl.buffer.get());
  impl.pdf->setResolution(kPdfResolution);
  impl.pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0)));
  impl.pdf->setTitle(ToQString(cp932Title, -1));
  impl.pdf->setCreator(QString());
  impl.device = impl.pdf.get();
  // Without a path the painter is not started, so IsOpen answers false and drawing calls return
  // early.
  if (!impl.pdfPath.empty()) impl.painter.begin(impl.device);
  return dc;
}

std::unique_ptr<PrinterDc> PrinterDc::CreatePreview(QImage& image, const DeviceCaps& page) {
  std::unique_ptr<PrinterDc> dc(new PrinterDc());
  Impl& impl = *dc->impl_;
  impl.preview = true;
  impl.page = page;
  impl.page.widthPixels = std::max(1, page.widthPixels);
  impl.page.heightPixels = std::max(1, page.heightPixels);
  impl.page.isPrinter = true;
  impl.page.textCaps = kTextCapCharPrecision | kTextCapStrokePrecision | kTextCapStrokeClip;
  // A page of 5000 by 7000 units on an image of 500 by 700 gives 0.1 both ways, so ten page units
  // share one image pixel.
  const double sx = static_cast<double>(image.width()) / impl.page.widthPixels;
  const double sy = static_cast<double>(image.height()) / impl.page.heightPixels;
  impl.base = QTransform::fromScale(sx, sy);
  impl.baseScale = std::min(sx, sy);
  if (!image.isNull()) {
    impl.painter.begin(&image);
    impl.painter.setRenderHint(QPainter::Antialiasing, false);
  }
  return dc;
}

PrinterDc::~PrinterDc() {
  // Ending the painter completes a printer's job; a PDF is only written by EndDocument.
  if (impl_->painter.isActive()) impl_->painter.end();
}

bool PrinterDc::IsOpen() const { return impl_->painter.isActive(); }

// A preview has no device, so this returns false there.
bool PrinterDc::NewPage() { return IsOpen() && impl_->device && impl_->device->newPage(); }

bool PrinterDc::EndDocument() {
  if (!IsOpen()) return false;
  if (!impl_->painter.end()) return false;
  if (!impl_->pdf) return true;
  // Ending the painter has completed the PDF, and the writer goes before its output is read. The
  // buffer must stay, since bytes refers to its data.
  impl_->pdf.reset();
  const QByteArray& bytes = impl_->buffer->data();
  return !bytes.isEmpty() && WriteFileAtomic(impl_->pdfPath.c_str(), bytes.constData(), static_cast<size_t>(bytes.size()));
}

void PrinterDc::Abort() {
  if (!IsOpen()) return;
  // Must come before the painter ends, which would complete the job. The cast gives null for a PDF
  // or a preview, where there is no job to cancel.
  if (auto* printer = dynamic_cast<QPrinter*>(impl_->device)) printer->abort();
  impl_->painter.end();
  impl_->pdf.reset();
  impl_->buffer.reset();
}

DeviceCaps PrinterDc::GetDeviceCaps() const {
  // The device is null for a preview, so this test must come before any use of it.
  if (impl_->preview) return impl_->page;
  DeviceCaps caps;
  caps.widthPixels = impl_->device->width();
  caps.heightPixels = impl_->device->height();
  caps.pixelsPerInchX = std::max(1, impl_->device->logicalDpiX());
  caps.pixelsPerInchY = std::max(1, impl_->device->logicalDpiY());
  caps.isPrinter = true;
  caps.textCaps = kTextCapCharPrecision | kTextCapStrokePrecision | kTextCapStrokeClip;
  return caps;
}

// Shapes are drawn in device units: the world transform is reset and the clip applied.
// Only what changed is set: every change makes a PDF page write its graphics state again.
void PrinterDc::Prepare() {
  QPainter& p = impl_->painter;
  // Set before the clip, because setClipRect reads its rectangle through the current transform.
  if (p.transform() != impl_->base) p.setTransform(impl_->base);
  if (IsClipped()) {
    Rect c = DeviceClip();
    const QRect clip(c.left, c.top, c.right - c.left, c.bottom - c.top);
    // setClipRect replaces the former clip instead of narrowing it, so a larger clip takes effect
    // as well.
    if (!impl_->clipped || impl_->clip != clip) p.setClipRect(clip);
    impl_->clipped = true;
    impl_->clip = clip;
  } else if (impl_->clipped) {
    p.setClipping(false);
    impl_->clipped = false;
  }
  const Qt::BGMode mode = GetBackMode() == BackMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode;
  if (p.backgroundMode() != mode) p.setBackgroundMode(mode);
  const QColor background = ToQColor(BackColour());
  if (p.background() != QBrush(background)) p.setBackground(background);
}

void PrinterDc::ApplyPen() {
  const Pen& pen = CurrentPen();
  if (pen.style == PenStyle::Null) {
    impl_->painter.setPen(Qt::NoPen);
    return;
  }
  const double scale = std::fabs(ScaleX());
  // Width 0 is the device's thinnest line; others are logical units.
  qreal width = pen.width <= 0 ? 0 : std::max(1.0, pen.width * scale);
  // A line thinner than a pixel of a preview is drawn one pixel wide there, so it shows.
  if (width * impl_->baseScale < 1) width = 0;
  // Width 1 at a scale of 6 is 6 device units. Under a preview scale of 0.1 that is 0.6 of a
  // pixel, so width is 0 here and the cosmetic pen stays one pixel wide whatever the transform.
  QPen q(ToQColor(pen.colour), width);
  q.setCosmetic(width == 0);
  // A dotted or dashed pen wider than 1 is drawn solid.
  const bool styled = pen.style != PenStyle::Solid && pen.width <= 1;
  if (styled) {
    // Patterns are in screen pixels, as on the screen; Qt counts them in pen widths, and a
    // one-pixel line's width is a pixel of the image under a preview.
    const qreal unit = width > 0 ? scale / width : scale * impl_->baseScale;
    // At width 6 and scale 6 the unit is 1, and a dash of 18 pen widths is 108 device units. The
    // hairline of a 0.1 preview has unit 0.6 and a dash of 10.8 image pixels, the same length on
    // the page.
    if (pen.style == PenStyle::Dot) q.setDashPattern({kDotOn * unit, kDotOff * unit});
    if (pen.style == PenStyle::Dash) q.setDashPattern({kDashOn * unit, kDashOff * unit});
    // Round caps would add half a pen width to both ends of a dash: at unit 1, dots of 3 with gaps
    // of 3 would become 4 and 2.
    q.setCapStyle(Qt::FlatCap);
  } else {
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
  }
  impl_->painter.setPen(q);
}

void PrinterDc::ApplyBrush() {
  if (CurrentBrush().style == BrushStyle::Null) {
    impl_->painter.setBrush(Qt::NoBrush);
  } else {
    impl_->painter.setBrush(ToQColor(CurrentBrush().colour));
  }
}

void PrinterDc::LineTo(Point p) {
  // The start is read before MoveTo changes it. The move is unconditional, so the position
  // advances even when Polyline draws nothing.
  const Point pts[2] = {CurrentPosition(), p};
  Polyline(pts, 2);
  MoveTo(p);
}

void PrinterDc::Polyline(const Point* points, size_t count) {
  if (!IsOpen() || !points || count < 2 || CurrentPen().style == PenStyle::Null) return;
  const QPolygon poly = DevicePolygon(*this, points, count);
  Prepare();
  ApplyPen();
  impl_->painter.drawPolyline(poly);
}

void PrinterDc::Polygon(const Point* points, size_t count) {
  if (!IsOpen() || !points || count < 2) return;
  const QPolygon poly = DevicePolygon(*this, points, count);
  Prepare();
  ApplyPen();
  ApplyBrush();
  impl_->painter.drawPolygon(poly, Qt::OddEvenFill);
}

void PrinterDc::Rectangle(const Rect& r) {
  if (!IsOpen()) return;
  const Rect d = Normalised(platform::LogicalToDevice(*this, r));
  if (d.right <= d.left || d.bottom <= d.top) return;
  Prepare();
  ApplyPen();
  ApplyBrush();
  // Qt outlines a rectangle from x to x + width inclusive, so one is taken off: a box from 0 to 10
  // gets width 9 and its lines run at 0 and 9, inside the exclusive edge.
  impl_->painter.drawRect(QRect(d.left, d.top, d.right - d.left - 1, d.bottom - d.top - 1));
}

void PrinterDc::FillRect(const Rect& r, const Brush& brush) {
  if (!IsOpen() || brush.style == BrushStyle::Null) return;
  const Rect d = Normalised(platform::LogicalToDevice(*this, r));
  if (d.right <= d.left || d.bottom <= d.top) return;
  Prepare();
  // fillRect covers exactly width by height and uses no pen, so nothing is taken off here.
  impl_->painter.fillRect(QRect(d.left, d.top, d.right - d.left, d.bottom - d.top), ToQColor(brush.colour));
}

void PrinterDc::Ellipse(const Rect& box) {
  if (!IsOpen()) return;
  const Rect d = Normalised(platform::LogicalToDevice(*this, box));
  if (d.right - d.left < 1 || d.bottom - d.top < 1) return;
  Prepare();
  ApplyPen();
  ApplyBrush();
  impl_->painter.drawEllipse(QRect(d.left, d.top, d.right - d.left - 1, d.bottom - d.top - 1));
}

void PrinterDc::Arc(const Rect& box, Point start, Point end) {
  if (!IsOpen() || CurrentPen().style == PenStyle::Null) return;
  const Rect d = Normalised(platform::LogicalToDevice(*this, box));
  if (d.right - d.left < 1 || d.bottom - d.top < 1) return;
  const Point s = LogicalToDevice(start);
  const Point e = LogicalToDevice(end);
  const double cx = (d.left + d.right - 1) / 2.0, cy = (d.top + d.bottom - 1) / 2.0;
  // The radii match the reduced rectangle given to drawArc. A box one unit wide would give 0,
  // hence the floor against dividing by zero.
  const double rx = std::max(0.5, (d.right - d.left - 1) / 2.0), ry = std::max(0.5, (d.bottom - d.top - 1) / 2.0);
  auto angle = [&](Point p) {
    double a = std::atan2(-(p.y - cy) / ry, (p.x - cx) / rx) * 180.0 / M_PI;
    return a < 0 ? a + 360.0 : a;
  };
  const double a0 = angle(s);
  double span = angle(e) - a0;
  if (span <= 0) span += 360.0;
  Prepare();
  ApplyPen();
  impl_->painter.setBrush(Qt::NoBrush);
  // drawArc counts in sixteenths of a degree: 90 degrees is 1440 and a full turn 5760.
  impl_->painter.drawArc(QRect(d.left, d.top, d.right - d.left - 1, d.bottom - d.top - 1),
                         static_cast<int>(std::lround(a0 * 16)), static_cast<int>(std::lround(span * 16)));
}

void PrinterDc::SetPixel(Point p, Colour c) {
  if (!IsOpen()) return;
  const Point d = LogicalToDevice(p);
  Prepare();
  impl_->painter.fillRect(QRect(d.x, d.y, 1, 1), ToQColor(c));
}

void PrinterDc::DrawBitmap(Point p, const Bitmap& bitmap) {
  if (!IsOpen() || !bitmap.IsValid()) return;
  // A bitmap pixel counts as one logical unit: at a scale of 6, a picture 32 pixels wide spans 192
  // device units.
  const Rect d = Normalised(platform::LogicalToDevice(*this, Rect{p.x, p.y, p.x + bitmap.Width(), p.y + bitmap.Height()}));
  if (d.right <= d.left || d.bottom <= d.top) return;
  Prepare();
  impl_->painter.drawImage(QRect(d.left, d.top, d.right - d.left, d.bottom - d.top), bitmap.Image());
}

// Goes by the font alone, so text can be measured even when no document is open.
TextMetrics PrinterDc::GetTextMetrics() { return RealiseFont(CurrentFont()).metrics; }

Extent PrinterDc::GetTextExtent(const char* text, int32_t length) { return TextExtentIn(CurrentFont(), text, length); }

void PrinterDc::TextOut(Point p, const char* text, int32_t length) {
  if (!IsOpen()) return;
  const QString s = ToQString(text, length);
  if (s.isEmpty()) return;
  const Point d = LogicalToDevice(p);
  Prepare();
  QPainter& painter = impl_->painter;
  DrawDcText(painter, *this, d, ScaleX(), ScaleY(), s);
}

void PrinterDc::TextOutCells(Point p, const char* text, int32_t length, int32_t singleAdvance, int32_t doubleAdvance) {
  if (!IsOpen()) return;
  if (!text) return;
  const std::vector<DeviceCell> cells = DeviceCellsOf(*this, p, text, length, singleAdvance, doubleAdvance);
  if (!cells.empty()) {
    Prepare();
    // On false the base class takes the text over. The painter stays open, as it serves the whole
    // document.
    if (DrawDcCells(impl_->painter, *this, ScaleX(), ScaleY(), cells.data(), cells.size())) return;
  }
  Dc::TextOutCells(p, text, length, singleAdvance, doubleAdvance);
}

}  // namespace platform
