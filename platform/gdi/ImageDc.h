// A device context on an image in memory: a bitmap, or a window's retained image. Lines of
// one-pixel pens go through our own rasteriser so that their pixels follow the original
// platform (end point left out, the same pixels whichever way a line runs, dot and dash
// patterns starting afresh with each line); ellipses and arcs are ours as well (drawn solid);
// text and polygon fills go through QPainter with antialiasing off. Logical units are the screen's, as for a memory context made compatible
// with the screen.
#pragma once

#include "platform/gdi/BasicDc.h"
#include "platform/gdi/Bitmap.h"

class QImage;
class QPainter;

namespace platform {

class ImageDc : public BasicDc {
 public:
  // Draws into the bitmap, which must outlive this context.
  explicit ImageDc(Bitmap& bitmap);
  // Draws into the image (converted to 32-bit colour first when it is not); it must outlive
  // this context.
  explicit ImageDc(QImage& image);
  ~ImageDc() override;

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

 protected:
  Extent DeviceExtent() const override;

 private:
  struct LineRun;
  struct ArcRange {
    double start = 0;  // degrees, counter-clockwise from 3 o'clock
    double span = 360;
  };
  bool PenIsThin() const;
  int32_t DevicePenWidth() const;
  void BeginPainter(QPainter& painter) const;
  void ThinSegment(LineRun& run, Point a, Point b);
  LineRun StartRun() const;
  void ThinChain(const Point* devicePoints, size_t count);
  void WidePolyline(const Point* devicePoints, size_t count, bool closed);
  void FillDevice(Rect r, Colour c);
  void EllipsePixels(const Rect& box, bool fill, bool outline, const ArcRange* arc);

  QImage* image_;
};

}  // namespace platform
