// A device context that draws nothing and logs every call, with what was selected at the
// time, for tests of drawing code. Its fonts have exact metrics: the cell height asked for
// (16 when 0), the average width asked for (half the height when 0), and every byte of a
// text one average width wide (so a double-byte character is two).
#pragma once

#include <string>
#include <vector>

#include "platform/gdi/BasicDc.h"
#include "platform/gdi/Bitmap.h"

namespace platform {

enum class DcOp {
  SelectPen, SelectBrush, SelectFont, SetTextColour, SetBackColour, SetBackMode, SetTextAlign,
  MoveTo, LineTo, Polyline, Polygon, Rectangle, FillRect, Ellipse, Arc, SetPixel, DrawBitmap, TextOut,
  SetClipRect, ResetClip, SetMapMode, SetWindowExt, SetViewportExt, SetWindowOrg, SetViewportOrg,
};

const char* DcOpName(DcOp op);

struct DcRecord {
  DcOp op = DcOp::MoveTo;
  // The call's points, in logical units: MoveTo the new position; LineTo the start and the
  // end; Polyline and Polygon their points; Rectangle, FillRect, Ellipse, SetClipRect the
  // top-left and bottom-right corners; Arc the corners, then start and end; SetPixel and
  // TextOut the point; DrawBitmap the point and (width, height); SetWindowExt/SetViewportExt (cx, cy); the origins the new origin.
  std::vector<Point> points;
  std::string text;        // TextOut: the CP932 bytes
  int32_t textWidth = 0;   // TextOut: the text's extent in the font at the time
  int32_t value = 0;       // SetBackMode, SetTextAlign, SetMapMode: the new value
  Colour colour;           // SetPixel, SetTextColour, SetBackColour: the colour given
  Brush fillBrush;         // FillRect: the brush given
  // The state the call ran in (after the call for the state-setting calls).
  Pen pen;
  Brush brush;
  FontSpec font;
  Colour textColour;
  Colour backColour;
  BackMode backMode = BackMode::Opaque;
  uint32_t align = 0;
  bool clipped = false;
  Rect clip;  // logical units, when clipped
};

// One line of text as a reader sees it: text calls on one row, each starting where the
// previous one ended (within half a character), joined in call order.
struct TextRun {
  Point at;
  std::string text;
  FontSpec font;
};
std::vector<TextRun> JoinTextRuns(const std::vector<DcRecord>& records);

// A short readable form of a record, for test messages.
std::string DescribeRecord(const DcRecord& record);

class RecordingDc : public BasicDc {
 public:
  explicit RecordingDc(DeviceCaps caps = DeviceCaps{1024, 768, 96, 96, false, 0});

  const std::vector<DcRecord>& Records() const { return records_; }
  // The records of one kind, in call order.
  std::vector<DcRecord> RecordsOf(DcOp op) const;
  void Clear() { records_.clear(); }

  Pen SelectPen(const Pen& pen) override;
  Brush SelectBrush(const Brush& brush) override;
  FontSpec SelectFont(const FontSpec& font) override;
  Colour SetTextColour(Colour c) override;
  Colour SetBackColour(Colour c) override;
  BackMode SetBackMode(BackMode mode) override;
  uint32_t SetTextAlign(uint32_t flags) override;
  Point MoveTo(Point p) override;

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
  TextMetrics GetTextMetrics() override;
  Extent GetTextExtent(const char* text, int32_t length) override;

  void SetClipRect(const Rect& r) override;
  void ResetClip() override;
  MapMode SetMapMode(MapMode mode) override;
  Extent SetWindowExt(Extent e) override;
  Extent SetViewportExt(Extent e) override;
  Point SetWindowOrg(Point p) override;
  Point SetViewportOrg(Point p) override;

  DeviceCaps GetDeviceCaps() const override { return caps_; }

 private:
  DcRecord& Add(DcOp op, std::vector<Point> points = {});

  DeviceCaps caps_;
  std::vector<DcRecord> records_;
};

}  // namespace platform
