#include "platform/gdi/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <optional>

namespace platform {
namespace {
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
      int dpiX = static_cast<int>(screen->logicalDotsPerInchX() + 0.5);
      int dpiY = static_cast<int>(screen->logicalDotsPerInchY() + 0.5);
      if (dpiX > 0) m.pixelsPerInchX = dpiX;
      if (dpiY > 0) m.pixelsPerInchY = dpiY;
    }
  }
  return m;
}

void SetScreenMetrics(const ScreenMetrics& metrics) {
  ScreenMetrics m = metrics;
  m.widthPixels = std::max(m.widthPixels, 1);
  m.heightPixels = std::max(m.heightPixels, 1);
  m.pixelsPerInchX = std::max(m.pixelsPerInchX, 1);
  m.pixelsPerInchY = std::max(m.pixelsPerInchY, 1);
  g_fixed = m;
}

void ResetScreenMetrics() { g_fixed.reset(); }

}  // namespace platform
