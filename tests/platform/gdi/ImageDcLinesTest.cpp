/*
 * Checks which pixels an image device context sets for lines and polylines. The tests draw on a
 * small bitmap that starts white, and most collect its non-white pixels with Ink and compare them
 * as text through Show, so a failure prints coordinates. Ink walks the bitmap row by row, so
 * expected lists are sorted or already written in that order. Tests that select no pen rely on the
 * default one drawing solid black.
 */
#include <gtest/gtest.h>

#include <vector>

#include "GdiTestSupport.h"
#include "platform/gdi/ImageDc.h"

namespace {

using namespace gditest;
using platform::Dc;
using platform::ImageDc;
using platform::Pen;
using platform::PenStyle;

const Colour kBlack(0, 0, 0);
const Colour kRed(255, 0, 0);
const Colour kWhite(255, 255, 255);

// Sorts the points so a case can list them in drawing order: {2,4}, {2,3}, {2,2} is compared as
// (2,2)(2,3)(2,4). A point listed twice stays twice and would fail, since Ink reports a pixel
// once.
std::vector<Point> Pts(std::initializer_list<std::pair<int, int>> xy) {
  std::vector<Point> v;
  for (auto [x, y] : xy) v.push_back(Point{x, y});
  return Sorted(v);
}

std::vector<Point> Row(int y, std::initializer_list<int> xs) {
  std::vector<Point> v;
  for (int x : xs) v.push_back(Point{x, y});
  return Sorted(v);
}

struct LineCase {
  const char* name;
  Point from, to;
  PenStyle style;
  std::vector<Point> expected;
};

// The steep case shows the rounding: x is 1 + y/5, so y = 2 gives 1.4 and stays in column 1, while
// y = 3 gives 1.6 and moves to column 2. Its reverse keeps that step and only swaps which end is
// missing.
TEST(ImageDcLines, PixelsOfOneLineLeaveOutTheEndWhicheverWayItRuns) {
  const LineCase kCases[] = {
      {"horizontal", {1, 1}, {5, 1}, PenStyle::Solid, Row(1, {1, 2, 3, 4})},
      {"horizontal reversed", {5, 1}, {1, 1}, PenStyle::Solid, Row(1, {2, 3, 4, 5})},
      {"vertical", {2, 1}, {2, 4}, PenStyle::Solid, Pts({{2, 1}, {2, 2}, {2, 3}})},
      {"vertical reversed", {2, 4}, {2, 1}, PenStyle::Solid, Pts({{2, 4}, {2, 3}, {2, 2}})},
      {"diagonal", {0, 0}, {3, 3}, PenStyle::Solid, Pts({{0, 0}, {1, 1}, {2, 2}})},
      {"diagonal reversed", {3, 3}, {0, 0}, PenStyle::Solid, Pts({{3, 3}, {2, 2}, {1, 1}})},
      {"anti-diagonal", {0, 3}, {3, 0}, PenStyle::Solid, Pts({{0, 3}, {1, 2}, {2, 1}})},
      // A tie at the half keeps the minor coordinate of the end with the smaller x.
      {"sloped", {0, 0}, {4, 2}, PenStyle::Solid, Pts({{0, 0}, {1, 0}, {2, 1}, {3, 1}})},
      {"sloped reversed", {4, 2}, {0, 0}, PenStyle::Solid, Pts({{4, 2}, {3, 1}, {2, 1}, {1, 0}})},
      {"steep", {1, 0}, {2, 5}, PenStyle::Solid, Pts({{1, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}})},
      {"steep reversed", {2, 5}, {1, 0}, PenStyle::Solid, Pts({{2, 5}, {2, 4}, {2, 3}, {1, 2}, {1, 1}})},
      {"zero length", {3, 3}, {3, 3}, PenStyle::Solid, {}},
      {"one pixel", {3, 3}, {4, 3}, PenStyle::Solid, Row(3, {3})},
      // Dots are 3 on, 3 off, counted from the line's own start.
      {"dotted", {0, 0}, {12, 0}, PenStyle::Dot, Row(0, {0, 1, 2, 6, 7, 8})},
      {"dotted reversed", {12, 0}, {0, 0}, PenStyle::Dot, Row(0, {12, 11, 10, 6, 5, 4})},
      {"dashed", {0, 0}, {30, 0}, PenStyle::Dash, [] {
         // Dashes are 18 on, 6 off. The second one starts at x = 24 and the line stops it after
         // six pixels, with the end at x = 30 left out.
         std::vector<Point> v;
         for (int x = 0; x < 18; ++x) v.push_back({x, 0});
         for (int x = 24; x < 30; ++x) v.push_back({x, 0});
         return v;
       }()},
      {"null pen", {0, 0}, {5, 0}, PenStyle::Null, {}},
  };
  for (const LineCase& c : kCases) {
    // A new bitmap for each case keeps ink from carrying over; 32 columns hold the dashed line,
    // whose last pixel is x = 29.
    Bitmap bmp(32, 8);
    ImageDc dc(bmp);
    // Opaque mode would paint the gaps of dots and dashes too, making the result depend on the
    // background colour.
    dc.SetBackMode(platform::BackMode::Transparent);
    dc.SelectPen(Pen{c.style, 0, kBlack});
    dc.MoveTo(c.from);
    dc.LineTo(c.to);
    EXPECT_EQ(Show(Ink(bmp)), Show(Sorted(c.expected))) << c.name;
    // The position moves to the end even when nothing is drawn, as in the zero length and null pen
    // cases.
    EXPECT_EQ(dc.CurrentPosition().x, c.to.x) << c.name;
    EXPECT_EQ(dc.CurrentPosition().y, c.to.y) << c.name;
  }
}

TEST(ImageDcLines, EveryDirectionSetsTheSamePixelsButItsEnd) {
  // Both directions of a line differ only in which end is left out.
  const Point kEnds[][2] = {{{0, 0}, {13, 5}}, {{2, 11}, {9, 0}}, {{1, 1}, {14, 12}}, {{3, 0}, {5, 13}}};
  // Two of the lines are wider than tall and two are taller than wide, so stepping along x and
  // along y are both covered.
  for (const auto& e : kEnds) {
    Bitmap forward(16, 16), backward(16, 16);
    ImageDc f(forward), b(backward);
    f.MoveTo(e[0]);
    f.LineTo(e[1]);
    b.MoveTo(e[1]);
    b.LineTo(e[0]);
    // Adding the pixel each direction leaves out must make the two pictures equal; any other
    // difference is a rounding that depends on direction.
    f.SetPixel(e[1], kBlack);
    b.SetPixel(e[0], kBlack);
    EXPECT_EQ(Show(Ink(forward)), Show(Ink(backward))) << e[0].x << "," << e[0].y << " " << e[1].x << "," << e[1].y;
  }
}

TEST(ImageDcLines, OpaqueModeFillsTheGapsOfDotsInTheBackgroundColour) {
  Bitmap bmp(16, 2);
  // No back mode is set here: the test relies on opaque being the default.
  ImageDc dc(bmp);
  dc.SetBackColour(kRed);
  dc.SelectPen(Pen{PenStyle::Dot, 0, kBlack});
  dc.MoveTo({0, 0});
  dc.LineTo({9, 0});
  // The line covers x = 0 to 8 as three black, three red, three black. Pixel 9 is the excluded
  // end, so it stays white instead of turning red.
  const Colour kExpected[] = {kBlack, kBlack, kBlack, kRed, kRed, kRed, kBlack, kBlack, kBlack, kWhite};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(bmp.PixelAt(x, 0), kExpected[x]) << "x=" << x;
}

TEST(ImageDcLines, PatternsRestartWithEachLineButRunOnAlongAPolyline) {
  Bitmap lines(16, 2), poly(16, 2);
  {
    ImageDc dc(lines);
    dc.SetBackMode(platform::BackMode::Transparent);
    dc.SelectPen(Pen{PenStyle::Dot, 0, kBlack});
    dc.MoveTo({0, 0});
    dc.LineTo({4, 0});
    // Starts at x = 4, where the first line ended, with a new pattern: 4, 5, 6 on and 7 off.
    dc.LineTo({8, 0});
  }
  {
    ImageDc dc(poly);
    dc.SetBackMode(platform::BackMode::Transparent);
    dc.SelectPen(Pen{PenStyle::Dot, 0, kBlack});
    // The vertex at x = 4 falls inside the gap 3 to 5, so the dots resume at 6 and not at the
    // vertex.
    const Point pts[] = {{0, 0}, {4, 0}, {9, 0}};
    dc.Polyline(pts, 3);
  }
  EXPECT_EQ(Show(Ink(lines)), Show(Row(0, {0, 1, 2, 4, 5, 6})));
  EXPECT_EQ(Show(Ink(poly)), Show(Row(0, {0, 1, 2, 6, 7, 8})));
}

TEST(ImageDcLines, PolylineSetsEachVertexOnceAndLeavesOutOnlyTheLastPoint) {
  Bitmap bmp(8, 8);
  ImageDc dc(bmp);
  dc.MoveTo({7, 7});
  const Point pts[] = {{0, 0}, {3, 0}, {3, 3}, {1, 3}};
  dc.Polyline(pts, 4);
  EXPECT_EQ(Show(Ink(bmp)), Show(Pts({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {2, 3}})));
  EXPECT_EQ(dc.CurrentPosition().x, 7);  // a polyline leaves the current position alone
}

TEST(ImageDcLines, LinesFarOutsideAreCutToTheImage) {
  Bitmap bmp(10, 10);
  ImageDc dc(bmp);
  // A line from far off the left edge crosses the image on row 5 only.
  dc.MoveTo({-2000000000, 5});
  // The ends are 4,000,000,000 apart, more than a 32-bit signed integer holds, so the slope and
  // clipping arithmetic needs a wider type.
  dc.LineTo({2000000000, 5});
  dc.MoveTo({-32768, -32768});
  // Clamping this line to the nearest edge instead of dropping it would leave ink on row 0 and
  // break the count of ten below.
  dc.LineTo({32767, -32767});  // entirely above the image
  std::vector<Point> ink = Ink(bmp);
  ASSERT_EQ(ink.size(), 10u);
  for (const Point& p : ink) EXPECT_EQ(p.y, 5);
}

TEST(ImageDcLines, WidePensDrawThroughBothEnds) {
  Bitmap bmp(20, 10);
  ImageDc dc(bmp);
  dc.SelectPen(Pen{PenStyle::Solid, 2, kBlack});
  dc.MoveTo({4, 5});
  dc.LineTo({14, 5});
  // Only bounds are checked, not exact pixels. Column 14 must be inked, though a thin line would
  // leave that end out.
  InkBox box = BoxOf(Ink(bmp));
  EXPECT_LE(box.left, 4);
  EXPECT_GE(box.right, 14);
  EXPECT_GE(box.bottom - box.top + 1, 2);
}

}  // namespace
