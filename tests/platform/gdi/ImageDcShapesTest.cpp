/*
 * Checks shapes, fills, clipping, bitmap copies and coordinate mapping on an image device context.
 * Small bitmaps are turned into rows of characters by Picture, so the expected results read as
 * drawings, while curves and slanted edges are checked by bounding box or by single pixels.
 * Bitmaps start white, and tests that select no pen or clip rely on the defaults: a thin solid
 * black outline and the whole image.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "GdiTestSupport.h"
#include "platform/gdi/ImageDc.h"

namespace {

using namespace gditest;
using platform::BackMode;
using platform::Brush;
using platform::BrushStyle;
using platform::Extent;
using platform::ImageDc;
using platform::MapMode;
using platform::Pen;
using platform::PenStyle;
using platform::Rect;

const Colour kBlack(0, 0, 0);
const Colour kRed(255, 0, 0);
const Colour kBlue(0, 0, 255);
const Colour kWhite(255, 255, 255);

// A picture of the bitmap, one character per pixel: '.' white, '#' black, 'r' red, 'b' blue.
std::vector<std::string> Picture(const Bitmap& bmp) {
  std::vector<std::string> rows;
  for (int y = 0; y < bmp.Height(); ++y) {
    std::string row;
    for (int x = 0; x < bmp.Width(); ++x) {
      Colour c = bmp.PixelAt(x, y);
      // A colour outside the four becomes '?', so a blended edge pixel shows up as a mismatch
      // instead of passing for a near colour.
      row += c == kWhite ? '.' : c == kBlack ? '#' : c == kRed ? 'r' : c == kBlue ? 'b' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

struct ShapeCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture; they reach the colours
  // as namespace constants.
  void (*draw)(ImageDc&);
  // Six rows of eight characters, to match the 8 x 6 bitmap each case draws on.
  std::vector<std::string> picture;
};

TEST(ImageDcShapes, RectanglesAndFillsStopBeforeTheRightAndBottomEdges) {
  const ShapeCase kCases[] = {
      {"pen outline, brush inside",
       [](ImageDc& dc) {
         dc.SelectPen(Pen{PenStyle::Solid, 1, kBlack});
         dc.SelectBrush(Brush{BrushStyle::Solid, kRed});
         // Covers columns 1 to 5 and rows 1 to 4: right = 6 and bottom = 5 are excluded, and the
         // outline lies inside those limits.
         dc.Rectangle(Rect{1, 1, 6, 5});
       },
       {"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#####..", "........"}},
      {"null pen fills one pixel less",
       [](ImageDc& dc) {
         dc.SelectPen(Pen{PenStyle::Null, 0, kBlack});
         dc.SelectBrush(Brush{BrushStyle::Solid, kRed});
         // The same rectangle now ends at column 4 and row 3, because the right and bottom outline
         // pixels are not given to the fill.
         dc.Rectangle(Rect{1, 1, 6, 5});
       },
       {"........", ".rrrr...", ".rrrr...", ".rrrr...", "........", "........"}},
      {"null brush leaves the inside",
       [](ImageDc& dc) {
         dc.SelectBrush(Brush{BrushStyle::Null, kRed});
         // Sorted, the corners give columns 1 to 5 and rows 1 to 3, outlined with the default
         // black pen.
         dc.Rectangle(Rect{6, 4, 1, 1});  // corners given the other way round
       },
       {"........", ".#####..", ".#...#..", ".#####..", "........", "........"}},
      {"fill rect ignores the pen",
       [](ImageDc& dc) {
         dc.SelectPen(Pen{PenStyle::Solid, 1, kRed});
         // Takes its brush as an argument and fills columns 2 to 4 and rows 1 to 2. A red edge in
         // the picture would mean the selected pen was used.
         dc.FillRect(Rect{2, 1, 5, 3}, Brush{BrushStyle::Solid, kBlue});
         dc.FillRect(Rect{0, 5, 8, 6}, Brush{BrushStyle::Null, kBlue});
       },
       {"........", "..bbb...", "..bbb...", "........", "........", "........"}},
      {"fill rect of no width",
       [](ImageDc& dc) { dc.FillRect(Rect{3, 1, 3, 5}, Brush{BrushStyle::Solid, kBlue}); },
       {"........", "........", "........", "........", "........", "........"}},
      {"pixels",
       [](ImageDc& dc) {
         dc.SetPixel({0, 0}, kRed);
         dc.SetPixel({7, 5}, kBlue);
         dc.SetPixel({8, 5}, kBlue);   // outside: ignored
         dc.SetPixel({-1, 0}, kBlue);
       },
       {"r.......", "........", "........", "........", "........", ".......b"}},
  };
  for (const ShapeCase& c : kCases) {
    Bitmap bmp(8, 6);
    ImageDc dc(bmp);
    c.draw(dc);
    EXPECT_EQ(Picture(bmp), c.picture) << c.name;
  }
}

TEST(ImageDcShapes, ClippingLimitsEveryKindOfDrawingUntilReset) {
  Bitmap bmp(8, 6);
  ImageDc dc(bmp);
  // Leaves columns 2 to 5 and rows 1 to 3 drawable, since the right and bottom edges are excluded
  // as in a fill.
  dc.SetClipRect(Rect{2, 1, 6, 4});
  EXPECT_EQ(dc.GetClipBox().left, 2);
  EXPECT_EQ(dc.GetClipBox().bottom, 4);
  dc.FillRect(Rect{0, 0, 8, 6}, Brush{BrushStyle::Solid, kBlue});
  dc.MoveTo({0, 2});
  dc.LineTo({8, 2});
  // Lies one column left of the clip, so it must vanish here; the same call after ResetClip has to
  // succeed.
  dc.SetPixel({1, 1}, kRed);
  dc.TextOut({-20, -20}, "WWWWWWWW", -1);  // would cover the top-left corner unclipped
  EXPECT_EQ(Picture(bmp), (std::vector<std::string>{"........", "..bbbb..", "..####..", "..bbbb..", "........",
                                                    "........"}));
  dc.ResetClip();
  EXPECT_EQ(dc.GetClipBox().right, 8);
  dc.SetPixel({1, 1}, kRed);
  EXPECT_EQ(bmp.PixelAt(1, 1), kRed);
  // A clip given outside the image leaves nothing to draw.
  dc.SetClipRect(Rect{20, 20, 30, 30});
  dc.FillRect(Rect{0, 0, 8, 6}, Brush{BrushStyle::Solid, kBlack});
  // Still white from the start, because the earlier blue fill was clipped away from this corner.
  EXPECT_EQ(bmp.PixelAt(0, 0), kWhite);
}

TEST(ImageDcShapes, EllipsesAndArcsStayInsideTheirBox) {
  Bitmap bmp(24, 20);
  ImageDc dc(bmp);
  dc.SelectBrush(Brush{BrushStyle::Solid, kRed});
  // The box spans columns 2 to 13 and rows 3 to 10, and the ellipse has to touch all four of those
  // limits.
  dc.Ellipse(Rect{2, 3, 14, 11});
  std::vector<Point> ink = Ink(bmp);
  InkBox box = BoxOf(ink);
  EXPECT_EQ(box.left, 2);
  EXPECT_EQ(box.top, 3);
  EXPECT_EQ(box.right, 13);
  EXPECT_EQ(box.bottom, 10);
  EXPECT_EQ(bmp.PixelAt(8, 7), kRed);      // filled with the brush
  EXPECT_EQ(bmp.PixelAt(2, 3), kWhite);    // the box's corner is outside the ellipse

  // An arc from the right (3 o'clock) counter-clockwise to the top draws the upper right quarter.
  Bitmap arc(24, 24);
  ImageDc a(arc);
  // The box covers 2 to 22 both ways, with its centre at (12, 12). Running clockwise between the
  // same points would draw the other three quarters and break the left and bottom limits, which
  // allow one pixel past the centre.
  a.Arc(Rect{2, 2, 23, 23}, Point{22, 12}, Point{12, 2});
  InkBox q = BoxOf(Ink(arc));
  EXPECT_GE(q.left, 11);
  EXPECT_LE(q.bottom, 13);
  EXPECT_EQ(q.right, 22);
  EXPECT_EQ(q.top, 2);
}

TEST(ImageDcShapes, PolygonIsClosedAndFilled) {
  Bitmap bmp(12, 12);
  ImageDc dc(bmp);
  dc.SelectBrush(Brush{BrushStyle::Solid, kRed});
  // Only three points are given, so the edge from (1, 10) back to (1, 1) must come from the
  // polygon itself. The slanted edge follows x + y = 11, which puts (3, 3) inside and (9, 9)
  // outside.
  const Point tri[] = {{1, 1}, {10, 1}, {1, 10}};
  dc.Polygon(tri, 3);
  for (const Point& p : tri) EXPECT_EQ(bmp.PixelAt(p.x, p.y), kBlack) << p.x << "," << p.y;
  EXPECT_EQ(bmp.PixelAt(5, 1), kBlack);  // the outline
  EXPECT_EQ(bmp.PixelAt(1, 5), kBlack);  // the closing edge
  EXPECT_EQ(bmp.PixelAt(3, 3), kRed);
  EXPECT_EQ(bmp.PixelAt(9, 9), kWhite);
}

TEST(ImageDcShapes, BitmapsAreCopiedPixelForPixelInsideTheClip) {
  Bitmap logo(3, 2);
  {
    ImageDc dc(logo);
    dc.FillRect(Rect{0, 0, 3, 2}, Brush{BrushStyle::Solid, kBlue});
    // One odd pixel in the last corner makes a flipped or shifted copy visible.
    dc.SetPixel({2, 1}, kRed);
  }
  Bitmap bmp(8, 6);
  ImageDc dc(bmp);
  dc.DrawBitmap({1, 1}, logo);
  dc.SetClipRect(Rect{0, 0, 6, 6});
  // Would cover columns 5 to 7, but only column 5 is left of the clip edge, so the red pixel due
  // at (7, 4) is lost.
  dc.DrawBitmap({5, 3}, logo);  // cut at x = 6
  EXPECT_EQ(Picture(bmp), (std::vector<std::string>{"........", ".bbb....", ".bbr....", ".....b..", ".....b..",
                                                    "........"}));
}

TEST(ImageDcShapes, AnisotropicMappingScalesDrawingAndClip) {
  Bitmap bmp(20, 10);
  ImageDc dc(bmp);
  EXPECT_EQ(dc.SetMapMode(MapMode::Anisotropic), MapMode::Text);
  dc.SetWindowExt(Extent{100, 100});
  dc.SetViewportExt(Extent{20, 10});
  // 50 x 20 / 100 = 10 across and 50 x 10 / 100 = 5 down; the way back is 10 x 100 / 20 = 50.
  EXPECT_EQ(dc.LogicalToDevice({50, 50}).x, 10);
  EXPECT_EQ(dc.LogicalToDevice({50, 50}).y, 5);
  EXPECT_EQ(dc.DeviceToLogical({10, 5}).x, 50);
  dc.FillRect(Rect{0, 0, 50, 50}, Brush{BrushStyle::Solid, kBlue});
  EXPECT_EQ(Ink(bmp).size(), 50u);  // 10 x 5 device pixels
  // The clip box comes back in logical units, so the 20 x 10 device pixels read as 100 x 100.
  EXPECT_EQ(dc.GetClipBox().right, 100);
  EXPECT_EQ(dc.GetClipBox().bottom, 100);
}

TEST(ImageDcShapes, DrawsIntoAnImageOfAnotherFormat) {
  QImage image(4, 4, QImage::Format_Grayscale8);
  // Qt leaves the pixels of a newly sized image uninitialised, so the background has to be set
  // first.
  image.fill(255);
  ImageDc dc(image);
  dc.SetPixel({1, 2}, kRed);
  // An 8-bit grey image cannot hold red, so this passes only if the context has moved the caller's
  // image to a colour format.
  EXPECT_EQ(image.pixel(1, 2), qRgb(255, 0, 0));
  EXPECT_EQ(dc.GetDeviceCaps().widthPixels, 4);
  EXPECT_FALSE(dc.GetDeviceCaps().isPrinter);
}

}  // namespace
