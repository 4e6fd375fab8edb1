// End to end on the real X platform (run under a virtual X server): a window painted and dragged
// shows the expected colours on the screen, read back from the X root window.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "platform/Input.h"
#include "platform/WindowImpl.h"
#include "platform/testing/WindowDriver.h"
#include "tests/platform/DragViewSupport.h"

namespace {

using platform::testing::WindowDriver;
using wintest::DragView;

QImage GrabScreen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

platform::Colour At(const QImage& image, QPoint p) {
  const QRgb c = image.pixel(p);
  return platform::Colour(static_cast<uint8_t>(qRed(c)), static_cast<uint8_t>(qGreen(c)), static_cast<uint8_t>(qBlue(c)));
}

// Event-loop passes until the screen shows colour at p (the X server draws asynchronously).
bool WaitForScreen(QPoint p, platform::Colour colour, int ms = 5000) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    WindowDriver::ProcessEvents();
    if (At(GrabScreen(), p) == colour) return true;
  }
  return false;
}

TEST(PlatformXcb, APaintedAndDraggedWindowShowsItsColoursOnTheScreen) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
  DragView view;
  view.SetPlacement(40, 30, DragView::kWidth, DragView::kHeight);
  WindowDriver drive(view);
  drive.Show();
  QWidget* widget = platform::detail::WidgetOf(view);
  ASSERT_NE(widget, nullptr);
  QElapsedTimer t;
  t.start();
  while (!widget->windowHandle()->isExposed() && t.elapsed() < 5000) WindowDriver::ProcessEvents();
  ASSERT_TRUE(widget->windowHandle()->isExposed());

  const platform::Point origin = view.ClientToScreen({0, 0});
  const QPoint o(origin.x, origin.y);
  ASSERT_TRUE(WaitForScreen(o + QPoint(20, 10), DragView::kMark)) << "the first paint never reached the screen";
  EXPECT_EQ(At(GrabScreen(), o + QPoint(5, 5)), DragView::kBackground);
  EXPECT_EQ(At(GrabScreen(), o + QPoint(30, 80)), DragView::kTrace);

  drive.Drag({{20, 10}, {60, 30}, {400, 30}, {70, 300}});
  ASSERT_TRUE(WaitForScreen(o + QPoint(70, 10), DragView::kMark)) << "the drag never reached the screen";
  const QImage screen = GrabScreen();
  EXPECT_EQ(At(screen, o + QPoint(20, 10)), DragView::kBackground) << "the old cursor is still shown";
  EXPECT_EQ(At(screen, o + QPoint(159, 10)), DragView::kBackground);
  EXPECT_EQ(At(screen, o + QPoint(70, 70)), DragView::kBackground);
  EXPECT_EQ(At(screen, o + QPoint(70, 80)), DragView::kTrace);
  // Outside the window the screen is untouched by it.
  EXPECT_NE(At(screen, o + QPoint(-5, -5)), DragView::kBackground);
}

TEST(PlatformXcb, ThePointerCanBeMovedOnX) {
  // The X display lets a program move the pointer (the graph pane puts it back inside itself).
  EXPECT_TRUE(platform::SetCursorPos({123, 45}));
  EXPECT_EQ(platform::GetCursorPos().x, 123);
  EXPECT_EQ(platform::GetCursorPos().y, 45);
}

}  // namespace
