// Retained painting: Paint into the window's image, erase, invalid regions, ClientDc marks.
#include <gtest/gtest.h>

#include <QSize>

#include "platform/Window.h"
#include "platform/WindowImpl.h"
#include "platform/testing/WindowDriver.h"
#include "tests/platform/WindowTestSupport.h"

namespace {

using namespace wintest;
using platform::Brush;
using platform::BrushStyle;
using platform::ClientDc;
using platform::Pen;
using platform::PenStyle;
using platform::testing::WindowDriver;

constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kRed{255, 0, 0};
constexpr Colour kBlue{0, 0, 255};

// A view in the way the program draws them: the model (a sloping line) and a marked frame, and
// the frame can be moved with marks drawn and erased on a ClientDc, as an overview does.
class FrameView : public Window {
 public:
  Colour background{0, 0, 64};
  Colour Mark() const { return background.Complement(); }
  Rect frame{10, 10, 40, 30};

  void Paint(Dc& dc, bool, const Rect&) override {
    dc.SelectPen(Pen{PenStyle::Solid, 0, Colour(0, 255, 0)});
    dc.MoveTo({0, 70});
    dc.LineTo({120, 20});
    DrawFrame(dc, frame, Mark());
  }
  static void DrawFrame(Dc& dc, const Rect& r, Colour c) {
    dc.SelectPen(Pen{PenStyle::Solid, 0, c});
    const Point pts[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}};
    dc.Polyline(pts, 5);
    dc.SetPixel({r.left, r.top}, c);  // the polyline leaves out its last point
  }
  // What the overview does when the view scrolls: old frame in the background, new frame in
  // the mark colour, then a paint without erase.
  void MoveFrame(const Rect& to) {
    {
      ClientDc dc(*this);
      DrawFrame(dc, frame, background);
      frame = to;
      DrawFrame(dc, frame, Mark());
    }
    Invalidate(false);
  }
};

void Open(Window& w, int32_t width, int32_t height, Colour background) {
  w.SetStyle(platform::kWsPopup | platform::kWsVisible);
  w.SetPlacement(0, 0, width, height);
  w.SetBkgndColour(background);
}

bool SamePixels(const platform::Bitmap& a, const platform::Bitmap& b, std::string& where) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) {
    where = "sizes differ";
    return false;
  }
  for (int32_t y = 0; y < a.Height(); ++y)
    for (int32_t x = 0; x < a.Width(); ++x)
      if (!(a.PixelAt(x, y) == b.PixelAt(x, y))) {
        where = P({x, y});
        return false;
      }
  return true;
}

TEST(PlatformWindowPaint, FirstPaintErasesTheWholeClientAreaThenShowsWhatPaintDrew) {
  Probe w;
  Open(w, 60, 40, kBlue);
  w.onPaint = [](Dc& dc, bool, const Rect&) { dc.FillRect(Rect{5, 5, 15, 10}, Brush{BrushStyle::Solid, kRed}); };
  WindowDriver drive(w);
  drive.Show();
  ASSERT_EQ(drive.PaintCalls().size(), 1u);
  EXPECT_TRUE(drive.PaintCalls()[0].erase);
  EXPECT_EQ(drive.PaintCalls()[0].rect.right, 60);
  EXPECT_EQ(drive.PaintCalls()[0].rect.bottom, 40);
  EXPECT_EQ(drive.Pixel(0, 0), kBlue);
  EXPECT_EQ(drive.Pixel(5, 5), kRed);
  EXPECT_EQ(drive.Pixel(14, 9), kRed);
  EXPECT_EQ(drive.Pixel(15, 10), kBlue);
  // The screen shows the retained image.
  std::string where;
  EXPECT_TRUE(SamePixels(drive.Grab(), drive.RetainedImage(), where)) << where;
}

TEST(PlatformWindowPaint, AWindowNeverShownKeepsNoImageOfItsSize) {
  // A page window takes the size of a printer page and is only ever painted on the printer.
  Probe page;
  page.SetStyle(platform::kWsPopup);
  page.SetPlacement(0, 0, 32000, 32000);
  page.SetBkgndColour(kBlue);
  ASSERT_TRUE(page.Create());
  page.Invalidate();
  EXPECT_EQ(page.GetClientRect().right, 32000);
  EXPECT_EQ(platform::detail::RetainedImageSizeOf(page), QSize(1, 1));

  // Once shown, the image follows the client and the first paint covers all of it.
  Probe w;
  w.SetStyle(platform::kWsPopup);
  w.SetPlacement(0, 0, 70, 50);
  w.SetBkgndColour(kBlue);
  w.onPaint = [](Dc& dc, bool, const Rect&) { dc.FillRect(Rect{60, 40, 70, 50}, Brush{BrushStyle::Solid, kRed}); };
  ASSERT_TRUE(w.Create());
  EXPECT_EQ(platform::detail::RetainedImageSizeOf(w), QSize(1, 1));
  WindowDriver drive(w);
  drive.Show();
  EXPECT_EQ(platform::detail::RetainedImageSizeOf(w), QSize(70, 50));
  ASSERT_FALSE(drive.PaintCalls().empty());
  EXPECT_TRUE(drive.PaintCalls().back().erase);
  EXPECT_EQ(drive.Pixel(0, 0), kBlue);
  EXPECT_EQ(drive.Pixel(69, 49), kRed);
}

TEST(PlatformWindowPaint, AChildMadeEmptyAndSizedLaterPaintsAllOfItOnTheScreen) {
  // A bar made before its frame lays it out: created at no size, sized once the frame is up.
  Probe top;
  Open(top, 80, 60, kWhite);
  Probe bar(&top);
  bar.SetStyle(platform::kWsChild | platform::kWsVisible);
  bar.SetBkgndColour(kRed);
  WindowDriver drive(top);
  drive.Show();
  bar.MoveWindow(0, 40, 80, 20);
  WindowDriver::Drain();
  const platform::Bitmap screen = drive.Grab();
  EXPECT_EQ(screen.PixelAt(0, 40), kRed);
  EXPECT_EQ(screen.PixelAt(79, 59), kRed);
  EXPECT_EQ(screen.PixelAt(40, 20), kWhite);
}

TEST(PlatformWindowPaint, MarkDrawnAndErasedOnAClientDcThenRepaintedWithoutEraseLeavesExactPixels) {
  FrameView moved;
  Open(moved, 120, 80, moved.background);
  WindowDriver drive(moved);
  drive.Show();
  moved.MoveFrame(Rect{50, 20, 90, 45});
  // Before the paint the ClientDc's marks are on the screen already.
  EXPECT_EQ(drive.Grab().PixelAt(50, 20), moved.Mark());
  EXPECT_EQ(drive.Grab().PixelAt(10, 10), moved.background);
  drive.PaintNow();
  ASSERT_EQ(drive.PaintCalls().size(), 2u);
  EXPECT_FALSE(drive.PaintCalls()[1].erase);

  // The same view painted afresh with the frame already in its new place.
  FrameView fresh;
  Open(fresh, 120, 80, fresh.background);
  fresh.frame = Rect{50, 20, 90, 45};
  WindowDriver freshDrive(fresh);
  freshDrive.Show();
  std::string where;
  EXPECT_TRUE(SamePixels(drive.RetainedImage(), freshDrive.RetainedImage(), where)) << "first difference at " << where;
  EXPECT_TRUE(SamePixels(drive.Grab(), freshDrive.RetainedImage(), where)) << "on screen, at " << where;
}

TEST(PlatformWindowPaint, TwoInvalidRectanglesGiveOnePaintAndLeaveThePixelsBetweenThemAlone) {
  Probe w;
  Open(w, 100, 40, kWhite);
  int paints = 0;
  // Each paint fills everything it may in a new colour, as a careless Paint would.
  w.onPaint = [&](Dc& dc, bool, const Rect& r) {
    ++paints;
    dc.FillRect(r, Brush{BrushStyle::Solid, paints == 1 ? kBlack : kRed});
  };
  WindowDriver drive(w);
  drive.Show();
  drive.ClearPaintCalls();
  w.InvalidateRect(Rect{0, 0, 10, 10}, false);
  w.InvalidateRect(Rect{80, 20, 90, 30}, false);
  EXPECT_EQ(drive.PendingInvalid().right, 90);
  drive.PaintNow();
  ASSERT_EQ(drive.PaintCalls().size(), 1u);
  const auto& call = drive.PaintCalls()[0];
  EXPECT_EQ((std::vector<int32_t>{call.rect.left, call.rect.top, call.rect.right, call.rect.bottom}),
            (std::vector<int32_t>{0, 0, 90, 30}));
  EXPECT_FALSE(call.erase);
  EXPECT_EQ(drive.Pixel(5, 5), kRed);
  EXPECT_EQ(drive.Pixel(85, 25), kRed);
  EXPECT_EQ(drive.Pixel(45, 15), kBlack) << "outside both rectangles";
  EXPECT_EQ(drive.Pixel(95, 35), kBlack);
}

TEST(PlatformWindowPaint, EraseFillsOnlyTheInvalidAreaInTheBackgroundColour) {
  Probe w;
  Open(w, 50, 50, kWhite);
  w.onPaint = [](Dc& dc, bool, const Rect&) {
    dc.SelectPen(Pen{PenStyle::Solid, 0, kBlack});
    dc.MoveTo({0, 0});
    dc.LineTo({50, 0});
  };
  WindowDriver drive(w);
  drive.Show();
  w.SetBkgndColour(kBlue);
  w.InvalidateRect(Rect{0, 0, 20, 20}, true);
  drive.PaintNow();
  ASSERT_EQ(drive.PaintCalls().size(), 2u);
  EXPECT_TRUE(drive.PaintCalls()[1].erase);
  EXPECT_EQ(drive.Pixel(10, 10), kBlue);
  EXPECT_EQ(drive.Pixel(30, 30), kWhite) << "outside the invalid area";
  EXPECT_EQ(drive.Pixel(10, 0), kBlack) << "painted again";
  EXPECT_EQ(drive.Pixel(30, 0), kBlack);
}

TEST(PlatformWindowPaint, NothingPaintsWhileRedrawIsOffAndWhatWasInvalidPaintsAfter) {
  Probe w;
  Open(w, 30, 30, kWhite);
  WindowDriver drive(w);
  drive.Show();
  drive.ClearPaintCalls();
  w.SetRedraw(false);
  w.Invalidate(true);
  WindowDriver::ProcessEvents();
  drive.PaintNow();
  EXPECT_TRUE(drive.PaintCalls().empty());
  w.SetRedraw(true);
  WindowDriver::ProcessEvents();
  EXPECT_EQ(drive.PaintCalls().size(), 1u);
}

TEST(PlatformWindowPaint, ThinBorderIsDrawnAroundTheClientAreaAndMouseIsInClientCoordinates) {
  Probe top;
  Open(top, 80, 60, kWhite);
  Probe child(&top);
  child.SetStyle(platform::kWsChild | platform::kWsVisible | platform::kWsBorder);
  child.SetPlacement(10, 10, 30, 20);
  child.SetBkgndColour(kRed);
  WindowDriver drive(top);
  drive.Show();
  WindowDriver childDrive(child);
  EXPECT_EQ(child.GetClientRect().right, 28);
  EXPECT_EQ(child.GetClientRect().bottom, 18);
  const platform::Bitmap screen = drive.Grab();
  EXPECT_EQ(screen.PixelAt(10, 10), kBlack);
  EXPECT_EQ(screen.PixelAt(39, 29), kBlack);
  EXPECT_EQ(screen.PixelAt(11, 11), kRed);
  EXPECT_EQ(screen.PixelAt(40, 30), kWhite);
  childDrive.Click({0, 0});
  EXPECT_EQ(Only(child.Log(), "LDown"), (std::vector<std::string>{"LDown (0,0) 1"}));
  const Point origin = child.ClientToScreen({0, 0});
  const Point topOrigin = top.ClientToScreen({0, 0});
  EXPECT_EQ(origin.x - topOrigin.x, 11);
}

}  // namespace
