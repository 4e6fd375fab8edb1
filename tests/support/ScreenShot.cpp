/*
 * Copies a window's client area out of the screen into a Shot, waiting for the picture to stop
 * changing, and compares and counts pixels by exact colour. GrabFromScreen drains the events and
 * paints first, then polls through ScreenPixels, whose image FromImage turns into row-by-row
 * colours. A missing screen or an empty client area gives an empty Shot, for which Ok is false.
 */
#include "tests/support/ScreenShot.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QThread>

#include <algorithm>

#include "platform/Window.h"
#include "platform/testing/WindowDriver.h"

namespace e2e {

int32_t Shot::CountIn(const platform::Rect& r, platform::Colour c) const {
  int32_t n = 0;
  // Right and bottom are exclusive, and the rectangle is clipped to the picture: left -5 and right
  // 3 count columns 0 to 2.
  for (int32_t y = std::max(r.top, 0); y < std::min(r.bottom, h_); ++y)
    for (int32_t x = std::max(r.left, 0); x < std::min(r.right, w_); ++x) n += At(x, y) == c;
  return n;
}

int32_t Shot::RowsWith(platform::Colour c) const {
  int32_t rows = 0;
  for (int32_t y = 0; y < h_; ++y)
    for (int32_t x = 0; x < w_; ++x)
      if (At(x, y) == c) {
        ++rows;
        break;
      }
  return rows;
}

bool Shot::Same(const Shot& o) const {
  if (w_ != o.w_ || h_ != o.h_) return false;
  for (size_t i = 0; i < pixels_.size(); ++i)
    if (!(pixels_[i] == o.pixels_[i])) return false;
  return true;
}

namespace {

Shot FromImage(const QImage& image) {
  std::vector<platform::Colour> pixels;
  pixels.reserve(static_cast<size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      pixels.emplace_back(qRed(p), qGreen(p), qBlue(p));
    }
  return Shot(image.width(), image.height(), std::move(pixels));
}

Shot ScreenPixels(platform::Window& window) {
  const platform::Rect r = window.GetClientRect();
  const platform::Point at = window.ClientToScreen({0, 0});
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen || r.right <= r.left || r.bottom <= r.top) return Shot();
  // Window id 0 grabs the screen itself, so whatever covers the client area is in the picture too.
  return FromImage(screen->grabWindow(0, at.x, at.y, r.right - r.left, r.bottom - r.top).toImage());
}

}  // namespace

Shot GrabFromScreen(platform::Window& window, const std::string& png) {
  using platform::testing::WindowDriver;
  WindowDriver::Drain();
  WindowDriver(window).PaintNow();
  // The X server shows the picture a little after Qt flushed it: grab until two grabs agree.
  QElapsedTimer clock;
  clock.start();
  Shot last = ScreenPixels(window), shot;
  int32_t stable = 0;
  while (clock.elapsed() < 3000 && stable < 3) {
    WindowDriver::ProcessEvents();
    QThread::msleep(20);
    shot = ScreenPixels(window);
    // Three matches in a row are needed, that is four equal grabs, and a differing one starts the
    // count again. After 3000 ms the latest grab is returned, settled or not.
    stable = shot.Same(last) ? stable + 1 : 0;
    last = shot;
  }
  if (!png.empty() && last.Ok()) {
    QImage image(last.Width(), last.Height(), QImage::Format_RGB32);
    for (int32_t y = 0; y < last.Height(); ++y)
      for (int32_t x = 0; x < last.Width(); ++x) {
        const platform::Colour c = last.At(x, y);
        image.setPixel(x, y, qRgb(c.r, c.g, c.b));
      }
    image.save(QString::fromStdString(png));
  }
  return last;
}

bool OnXcbPlatform() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }

}  // namespace e2e
