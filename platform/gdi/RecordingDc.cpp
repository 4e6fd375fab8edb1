/*
 * Turns drawing calls into a list of records, each holding the call's arguments and a snapshot of
 * the selected state. The state itself lives in BasicDc: a state-setting method calls the base
 * first and then Add, so its record already shows the new value, and it returns the old one.
 * Drawing methods just call Add and fill in the extra fields. Text measuring leaves no record, but
 * shares MetricsOf with TextOut, so measured and recorded widths agree. JoinTextRuns and
 * DescribeRecord work on finished records and need no device context.
 */
#include "platform/gdi/RecordingDc.h"

#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// A positive height is the whole cell; a negative one is the character height, to which an eighth
// is added as internal leading. Height -16 gives a cell of 18 with leading 2, descent 3, ascent 15
// and average width 9; height 20 gives descent 4, ascent 16 and average width 10.
TextMetrics MetricsOf(const FontSpec& font) {
  TextMetrics m;
  int32_t h = font.height > 0 ? font.height : (font.height < 0 ? -font.height + (-font.height) / 8 : 16);
  m.height = h;
  m.descent = h / 5;
  m.ascent = h - m.descent;
  m.internalLeading = font.height < 0 ? h + font.height : 0;
  m.externalLeading = 0;
  m.averageCharWidth = font.width > 0 ? font.width : h / 2;
  m.maxCharWidth = 2 * m.averageCharWidth;
  return m;
}

// A length of zero or more is taken as given, so such a text needs no closing NUL; a negative one
// makes strlen look for it.
size_t LengthOf(const char* text, int32_t length) {
  if (!text) return 0;
  return length < 0 ? std::strlen(text) : static_cast<size_t>(length);
}

const char* StyleName(PenStyle s) {
  switch (s) {
    case PenStyle::Solid: return "solid";
    case PenStyle::Dash: return "dash";
    case PenStyle::Dot: return "dot";
    case PenStyle::Null: return "null";
  }
  return "?";
}

}  // namespace

// The names are looked up by the enum's numeric value, so this table must keep the order of DcOp:
// a new operation goes at the same place in both. A value past the end gives "?".
const char* DcOpName(DcOp op) {
  static const char* const kNames[] = {
      "SelectPen", "SelectBrush", "SelectFont", "SetTextColour", "SetBackColour", "SetBackMode", "SetTextAlign",
      "MoveTo", "LineTo", "Polyline", "Polygon", "Rectangle", "FillRect", "Ellipse", "Arc", "SetPixel", "DrawBitmap", "TextOut",
      "SetClipRect", "ResetClip", "SetMapMode", "SetWindowExt", "SetViewportExt", "SetWindowOrg", "SetViewportOrg"};
  size_t i = static_cast<size_t>(op);
  return i < sizeof kNames / sizeof kNames[0] ? kNames[i] : "?";
}

std::string DescribeRecord(const DcRecord& r) {
  std::string s = DcOpName(r.op);
  char buf[96];
  for (const Point& p : r.points) {
    std::snprintf(buf, sizeof buf, " %d,%d", p.x, p.y);
    s += buf;
  }
  // The text is appended directly and not through buf, so its length is not bound by the 96 bytes.
  if (r.op == DcOp::TextOut) s += " \"" + r.text + "\"";
  // A null brush prints as #FFFFFFFF, eight digits. The brush here is the selected one; the brush
  // passed to FillRect is in fillBrush and is not printed.
  std::snprintf(buf, sizeof buf, " pen=%s/%d/#%06X brush=#%06X", StyleName(r.pen.style), r.pen.width,
                r.pen.colour.Value(), r.brush.style == BrushStyle::Null ? 0xFFFFFFFFu : r.brush.colour.Value());
  s += buf;
  if (r.clipped) {
    std::snprintf(buf, sizeof buf, " clip=%d,%d,%d,%d", r.clip.left, r.clip.top, r.clip.right, r.clip.bottom);
    s += buf;
  }
  return s;
}

// Records other than TextOut are skipped and do not end a run. A run keeps the position and font
// of its first piece, and a later piece in another font can still join it.
std::vector<TextRun> JoinTextRuns(const std::vector<DcRecord>& records) {
  std::vector<TextRun> runs;
  int32_t runEnd = 0;
  uint32_t runAlign = 0;
  for (const DcRecord& r : records) {
    if (r.op != DcOp::TextOut || r.points.empty()) continue;
    const Point at = r.points[0];
    if (!runs.empty()) {
      TextRun& last = runs.back();
      const int32_t gap = at.x - runEnd;
      const int32_t slack = MetricsOf(last.font).averageCharWidth / 2;
      // With an average width of 8 the slack is 4: a run ending at x 26 takes a piece starting at
      // 26 to 30, while one at 25 (overlapping) or 31 starts a new run. The row and the alignment
      // flags must match exactly.
      if (at.y == last.at.y && r.align == runAlign && gap >= 0 && gap <= slack) {
        last.text += r.text;
        // The end comes from the latest piece, so small gaps are measured one by one and do not
        // add up along the line.
        runEnd = at.x + r.textWidth;
        continue;
      }
    }
    runs.push_back(TextRun{at, r.text, r.font});
    runEnd = at.x + r.textWidth;
    runAlign = r.align;
  }
  return runs;
}

RecordingDc::RecordingDc(DeviceCaps caps) : caps_(caps) {}

// Returns copies, which stay valid after Clear or further drawing, unlike the reference that
// Records gives.
std::vector<DcRecord> RecordingDc::RecordsOf(DcOp op) const {
  std::vector<DcRecord> out;
  for (const DcRecord& r : records_)
    if (r.op == op) out.push_back(r);
  return out;
}

// Reads the state at the moment of the call, so whether a caller changes the state before or after
// Add decides what the record shows. The returned reference points into records_ and may dangle
// after the next Add; callers fill in their extra fields at once.
DcRecord& RecordingDc::Add(DcOp op, std::vector<Point> points) {
  DcRecord r;
  r.op = op;
  r.points = std::move(points);
  r.pen = CurrentPen();
  r.brush = CurrentBrush();
  r.font = CurrentFont();
  r.textColour = TextColour();
  r.backColour = BackColour();
  r.backMode = GetBackMode();
  r.align = TextAlign();
  r.clipped = IsClipped();
  // When nothing is clipped, clip keeps its default value, so readers must look at clipped first.
  if (r.clipped) r.clip = GetClipBox();
  records_.push_back(std::move(r));
  return records_.back();
}

Pen RecordingDc::SelectPen(const Pen& pen) {
  Pen old = BasicDc::SelectPen(pen);
  Add(DcOp::SelectPen);
  return old;
}

Brush RecordingDc::SelectBrush(const Brush& brush) {
  Brush old = BasicDc::SelectBrush(brush);
  Add(DcOp::SelectBrush);
  return old;
}

FontSpec RecordingDc::SelectFont(const FontSpec& font) {
  FontSpec old = BasicDc::SelectFont(font);
  Add(DcOp::SelectFont);
  return old;
}

Colour RecordingDc::SetTextColour(Colour c) {
  Colour old = BasicDc::SetTextColour(c);
  Add(DcOp::SetTextColour).colour = c;
  return old;
}

Colour RecordingDc::SetBackColour(Colour c) {
  Colour old = BasicDc::SetBackColour(c);
  Add(DcOp::SetBackColour).colour = c;
  return old;
}

BackMode RecordingDc::SetBackMode(BackMode mode) {
  BackMode old = BasicDc::SetBackMode(mode);
  Add(DcOp::SetBackMode).value = static_cast<int32_t>(mode);
  return old;
}

uint32_t RecordingDc::SetTextAlign(uint32_t flags) {
  uint32_t old = BasicDc::SetTextAlign(flags);
  Add(DcOp::SetTextAlign).value = static_cast<int32_t>(flags);
  return old;
}

Point RecordingDc::MoveTo(Point p) {
  Point old = BasicDc::MoveTo(p);
  Add(DcOp::MoveTo, {p});
  return old;
}

void RecordingDc::LineTo(Point p) {
  // The record comes before the move because the line's start is the position still held by the
  // base. The move calls BasicDc::MoveTo by name, so that no extra MoveTo record appears.
  Add(DcOp::LineTo, {CurrentPosition(), p});
  BasicDc::MoveTo(p);
}

void RecordingDc::Polyline(const Point* points, size_t count) {
  // A null pointer is logged as a call without points, whatever the count, so the call still shows
  // in the list.
  Add(DcOp::Polyline, points ? std::vector<Point>(points, points + count) : std::vector<Point>{});
}

void RecordingDc::Polygon(const Point* points, size_t count) {
  Add(DcOp::Polygon, points ? std::vector<Point>(points, points + count) : std::vector<Point>{});
}

void RecordingDc::Rectangle(const Rect& r) { Add(DcOp::Rectangle, {{r.left, r.top}, {r.right, r.bottom}}); }

void RecordingDc::FillRect(const Rect& r, const Brush& brush) {
  Add(DcOp::FillRect, {{r.left, r.top}, {r.right, r.bottom}}).fillBrush = brush;
}

void RecordingDc::Ellipse(const Rect& box) { Add(DcOp::Ellipse, {{box.left, box.top}, {box.right, box.bottom}}); }

void RecordingDc::Arc(const Rect& box, Point start, Point end) {
  Add(DcOp::Arc, {{box.left, box.top}, {box.right, box.bottom}, start, end});
}

void RecordingDc::SetPixel(Point p, Colour c) { Add(DcOp::SetPixel, {p}).colour = c; }

void RecordingDc::DrawBitmap(Point p, const Bitmap& bitmap) {
  Add(DcOp::DrawBitmap, {p, {bitmap.Width(), bitmap.Height()}});
}

// A null text is logged with empty text and width 0. The width counts bytes: three bytes in a font
// of height 16 and width 0 give 3 * 8 = 24, the end that JoinTextRuns compares the next piece
// with.
void RecordingDc::TextOut(Point p, const char* text, int32_t length) {
  DcRecord& r = Add(DcOp::TextOut, {p});
  if (text) r.text.assign(text, LengthOf(text, length));
  r.textWidth = static_cast<int32_t>(r.text.size()) * MetricsOf(CurrentFont()).averageCharWidth;
}

TextMetrics RecordingDc::GetTextMetrics() { return MetricsOf(CurrentFont()); }

// An empty or null text has width 0 but still the full cell height.
Extent RecordingDc::GetTextExtent(const char* text, int32_t length) {
  TextMetrics m = MetricsOf(CurrentFont());
  return Extent{static_cast<int32_t>(LengthOf(text, length)) * m.averageCharWidth, m.height};
}

void RecordingDc::SetClipRect(const Rect& r) {
  BasicDc::SetClipRect(r);
  Add(DcOp::SetClipRect, {{r.left, r.top}, {r.right, r.bottom}});
}

void RecordingDc::ResetClip() {
  BasicDc::ResetClip();
  Add(DcOp::ResetClip);
}

MapMode RecordingDc::SetMapMode(MapMode mode) {
  MapMode old = BasicDc::SetMapMode(mode);
  Add(DcOp::SetMapMode).value = static_cast<int32_t>(mode);
  return old;
}

Extent RecordingDc::SetWindowExt(Extent e) {
  Extent old = BasicDc::SetWindowExt(e);
  Add(DcOp::SetWindowExt, {{e.cx, e.cy}});
  return old;
}

Extent RecordingDc::SetViewportExt(Extent e) {
  Extent old = BasicDc::SetViewportExt(e);
  Add(DcOp::SetViewportExt, {{e.cx, e.cy}});
  return old;
}

Point RecordingDc::SetWindowOrg(Point p) {
  Point old = BasicDc::SetWindowOrg(p);
  Add(DcOp::SetWindowOrg, {p});
  return old;
}

Point RecordingDc::SetViewportOrg(Point p) {
  Point old = BasicDc::SetViewportOrg(p);
  Add(DcOp::SetViewportOrg, {p});
  return old;
}

}  // namespace platform
