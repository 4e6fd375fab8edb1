/*
 * Answers from a fixed set of metrics if one was set, else asks Qt afresh on each call, starting
 * from the struct's defaults and replacing just the values that Qt can supply.
 */
#include "platform/gdi/ScreenMetrics.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyle>
#include <QScreen>
#include <algorithm>
#include <initializer_list>
#include <optional>

namespace platform {
namespace {
// Holds a value only between SetScreenMetrics and ResetScreenMetrics; while it does, Qt is not
// asked at all.
std::optional<ScreenMetrics> g_fixed;
}  // namespace

ScreenMetrics GetScreenMetrics() {
  if (g_fixed) return *g_fixed;
  ScreenMetrics m;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
      QRect g = screen->geometry();
      if (g.width() > 0 && g.height() > 0) {
        m.widthPixels = g.width();
        m.heightPixels = g.height();
      }
      // Adding 0.5 before the cast rounds to the nearest whole number: 95.6 becomes 96, not 95.
      int dpiX = static_cast<int>(screen->logicalDotsPerInchX() + 0.5);
      int dpiY = static_cast<int>(screen->logicalDotsPerInchY() + 0.5);
      if (dpiX > 0) m.pixelsPerInchX = dpiX;
      if (dpiY > 0) m.pixelsPerInchY = dpiY;
    }
  }
  // Styles belong to QApplication, so a plain QGuiApplication gets the screen values above but
  // keeps the default scroll bar sizes.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
    const int extent = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (extent > 0) m.verticalScrollBarWidth = m.horizontalScrollBarHeight = extent;
  }
  return m;
}

void SetScreenMetrics(const ScreenMetrics& metrics) {
  ScreenMetrics m = metrics;
  m.widthPixels = std::max(m.widthPixels, 1);
  m.heightPixels = std::max(m.heightPixels, 1);
  m.pixelsPerInchX = std::max(m.pixelsPerInchX, 1);
  m.pixelsPerInchY = std::max(m.pixelsPerInchY, 1);
  for (int32_t* part : {&m.verticalScrollBarWidth, &m.horizontalScrollBarHeight, &m.borderWidth, &m.frameWidth,
                        &m.captionHeight})
    *part = std::max(*part, 0);
  g_fixed = m;
}

void ResetScreenMetrics() { g_fixed.reset(); }

}  // namespace platform
