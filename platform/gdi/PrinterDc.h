// A device context on a printer page or a PDF document. Shapes are drawn in device units
// after the window/viewport mapping, so a page laid out in screen-like units fills the page;
// pens of width 0 stay hairlines, wider pens scale with the mapping, and fonts are made in
// logical units and scale with it too.
#pragma once

#include <memory>

#include "platform/gdi/BasicDc.h"
#include "platform/gdi/Bitmap.h"

class QImage;
class QPagedPaintDevice;

namespace platform {

class PrinterDc : public BasicDc {
 public:
  // Starts a document on the device (a QPrinter, for one), which must outlive this context.
  explicit PrinterDc(QPagedPaintDevice& device);
  // A PDF document (A4, 600 pixels per inch, no margins) that EndDocument writes to the file
  // atomically; IsOpen is false when it could not be started.
  static std::unique_ptr<PrinterDc> CreatePdf(const char* cp932Path, const char* cp932Title, bool landscape = false);
  // A preview of one page: the context answers as the printer page `page` (its size and
  // resolution) and draws that page scaled onto the whole image, which must outlive it.
  static std::unique_ptr<PrinterDc> CreatePreview(QImage& image, const DeviceCaps& page);
  // A document still open is abandoned: a PDF file is then not written.
  ~PrinterDc() override;

  bool IsOpen() const;
  // Ends the current page and starts the next.
  bool NewPage();
  // Ends the document; for a PDF, true only when the file was written.
  bool EndDocument();
  // Gives the document up: a printer's job is cancelled, a PDF file is not written.
  void Abort();

  void LineTo(Point p) override;
  void Polyline(const Point* points, size_t count) override;
  void Polygon(const Point* points, size_t count) override;
  void Rectangle(const Rect& r) override;
  void FillRect(const Rect& r, const Brush& brush) override;
  void Ellipse(const Rect& box) override;
  void Arc(const Rect& box, Point start, Point end) override;
  void SetPixel(Point p, Colour c) override;
  void DrawBitmap(Point p, const Bitmap& bitmap) override;

  void TextOut(Point p, const char* text, int32_t length) override;
  void TextOutCells(Point p, const char* text, int32_t length, int32_t singleAdvance, int32_t doubleAdvance) override;
  TextMetrics GetTextMetrics() override;
  Extent GetTextExtent(const char* text, int32_t length) override;

  DeviceCaps GetDeviceCaps() const override;

 private:
  struct Impl;
  PrinterDc();
  void Prepare();
  void ApplyPen();
  void ApplyBrush();

  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
