/*
 * Checks a device context that logs calls instead of drawing them, keeping with each record the
 * state in force at that moment. DrawScene issues one fixed sequence for two tests: the first
 * reads the log, the second joins its text records into runs. The last test calls the state
 * setters directly; they return the value they replace, so each expectation there depends on the
 * calls before it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/RecordingDc.h"

namespace {

using platform::BackMode;
using platform::Colour;
using platform::Dc;
using platform::DcOp;
using platform::DcRecord;
using platform::Extent;
using platform::FontSpec;
using platform::MapMode;
using platform::Pen;
using platform::PenStyle;
using platform::Point;
using platform::RecordingDc;
using platform::Rect;

FontSpec Cell(int32_t h, int32_t w) {
  FontSpec f;
  f.height = h;
  f.width = w;
  return f;
}

// Text drawn one character per cell, as the print code draws it; a double-byte character
// takes two cells.
void DrawCells(Dc& dc, int32_t x, int32_t y, const char* text) {
  // The step comes from the selected font, so the font must be chosen before calling this.
  const int32_t cw = dc.GetTextMetrics().averageCharWidth;
  for (size_t i = 0; text[i];) {
    // A byte from 0x81 up takes the next byte with it, whatever that is: 0x7B alone would be an
    // ASCII character. A lead byte just before the terminator counts as single, so the index
    // cannot step past the end.
    const size_t n = (static_cast<unsigned char>(text[i]) >= 0x81 && text[i + 1]) ? 2 : 1;
    dc.TextOut({x, y}, text + i, static_cast<int32_t>(n));
    x += static_cast<int32_t>(n) * cw;
    i += n;
  }
}

// A small framed graph with a caption, as a page would draw it.
void DrawScene(Dc& dc) {
  const FontSpec oldFont = dc.SelectFont(Cell(20, 10));
  dc.SetBackMode(BackMode::Transparent);
  DrawCells(dc, 90, 0, "Page : 1");
  // The literal is split because a hex escape takes in every hex digit that follows, so A and B
  // would become part of \x7B.
  DrawCells(dc, 90, 20, "\x93\xFA\x96\x7B" "AB");
  DrawCells(dc, 300, 20, "km");
  const Pen oldPen = dc.SelectPen(Pen{PenStyle::Dot, 0, Colour(0, 0, 0)});
  dc.SetClipRect(Rect{10, 40, 110, 90});
  dc.MoveTo({10, 50});
  dc.LineTo({110, 50});
  dc.ResetClip();
  // Pen and clip are both put back before the rectangle, so its record must show the default pen
  // and no clip.
  dc.SelectPen(oldPen);
  dc.Rectangle(Rect{10, 40, 110, 90});
  dc.SelectFont(oldFont);
}

TEST(RecordingDc, LogsTheSceneWithTheStateOfEachCall) {
  RecordingDc dc;
  DrawScene(dc);
  std::string ops;
  // Text is left out because the cells alone make 14 records: 8, 4 and 2 for the three captions.
  // The metrics queries between them add none.
  for (const DcRecord& r : dc.Records())
    if (r.op != DcOp::TextOut) ops += std::string(platform::DcOpName(r.op)) + " ";
  EXPECT_EQ(ops,
            "SelectFont SetBackMode SelectPen SetClipRect MoveTo LineTo ResetClip SelectPen Rectangle SelectFont ");

  const std::vector<DcRecord> lines = dc.RecordsOf(DcOp::LineTo);
  ASSERT_EQ(lines.size(), 1u);
  const DcRecord& line = lines[0];
  // The record holds both ends of the line, the first being the position left by MoveTo.
  EXPECT_EQ(line.points[0].x, 10);
  EXPECT_EQ(line.points[1].x, 110);
  EXPECT_EQ(line.pen.style, PenStyle::Dot);
  EXPECT_EQ(line.backMode, BackMode::Transparent);
  ASSERT_TRUE(line.clipped);
  EXPECT_EQ(line.clip.left, 10);
  EXPECT_EQ(line.clip.bottom, 90);
  EXPECT_NE(platform::DescribeRecord(line).find("LineTo 10,50 110,50 pen=dot/0/#000000"), std::string::npos)
      << platform::DescribeRecord(line);

  const DcRecord rect = dc.RecordsOf(DcOp::Rectangle).at(0);
  EXPECT_EQ(rect.pen, Pen{});  // the old pen was restored
  EXPECT_FALSE(rect.clipped);
  EXPECT_EQ(dc.CurrentFont(), platform::SystemFont());
}

TEST(RecordingDc, JoinsCellTextIntoRunsPerRow) {
  RecordingDc dc;
  DrawScene(dc);
  const std::vector<platform::TextRun> runs = platform::JoinTextRuns(dc.Records());
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].text, "Page : 1");
  EXPECT_EQ(runs[0].at.x, 90);
  EXPECT_EQ(runs[1].text, "\x93\xFA\x96\x7B" "AB");  // two cells per double-byte character
  EXPECT_EQ(runs[1].at.y, 20);
  // The run before it on this row covers six cells of 10 from x = 90 and ends at 150, well short
  // of 300.
  EXPECT_EQ(runs[2].text, "km");  // same row, but far to the right
  EXPECT_EQ(runs[2].at.x, 300);
  EXPECT_EQ(runs[2].font.height, 20);
}

TEST(RecordingDc, StateCallsReturnWhatTheyReplace) {
  RecordingDc dc(platform::DeviceCaps{4960, 7016, 600, 600, true, 7});
  EXPECT_TRUE(dc.GetDeviceCaps().isPrinter);
  EXPECT_EQ(dc.SetTextColour(Colour(1, 2, 3)), Colour(0, 0, 0));
  EXPECT_EQ(dc.SetTextColour(Colour(4, 5, 6)), Colour(1, 2, 3));
  EXPECT_EQ(dc.SetBackColour(Colour(0, 0, 0)), Colour(255, 255, 255));
  EXPECT_EQ(dc.SetBackMode(BackMode::Transparent), BackMode::Opaque);
  EXPECT_EQ(dc.SetTextAlign(platform::kAlignRight), platform::kAlignLeft | platform::kAlignTop);
  EXPECT_EQ(dc.MoveTo({5, 6}).x, 0);
  EXPECT_EQ(dc.MoveTo({7, 8}).y, 6);
  EXPECT_EQ(dc.SetMapMode(MapMode::Anisotropic), MapMode::Text);
  EXPECT_EQ(dc.SetWindowExt(Extent{800, 1131}), (Extent{1, 1}));
  // Still returns the current extent, but leaves it in place; a width of 0 would make the
  // conversion to logical units divide by zero.
  EXPECT_EQ(dc.SetWindowExt(Extent{0, 5}), (Extent{800, 1131}));  // refused
  EXPECT_EQ(dc.WindowExt(), (Extent{800, 1131}));
  dc.SetViewportExt(Extent{4960, 7016});
  dc.SetViewportOrg({100, 0});
  // 400 x 4960 / 800 = 2480, and the viewport origin is added after scaling.
  EXPECT_EQ(dc.LogicalToDevice({400, 1131}).x, 100 + 2480);
  EXPECT_EQ(dc.LogicalToDevice({400, 1131}).y, 7016);
  EXPECT_EQ(dc.DeviceToLogical({100 + 2480, 7016}).x, 400);
  // The whole device in logical units, while unclipped.
  EXPECT_EQ(dc.GetClipBox().right, 784);  // (4960 - 100) x 800 / 4960
  // The device's left edge lies 100 pixels before the origin: -100 x 800 / 4960 is about -16.1.
  // The right edge comes to 783.9, so results are rounded, not cut.
  EXPECT_EQ(dc.GetClipBox().left, -16);
  // Text metrics of the recorder are exact.
  dc.SelectFont(Cell(30, 12));
  EXPECT_EQ(dc.GetTextMetrics().height, 30);
  EXPECT_EQ(dc.GetTextMetrics().averageCharWidth, 12);
  // Three cells of 12: two for the double-byte character and one for the letter.
  EXPECT_EQ(dc.GetTextExtent("\x93\xFA" "A", -1).cx, 36);
}

}  // namespace
