/*
 * Reads colours from the application's palette, on each call, so a changed palette shows at the
 * next one.
 */
#include "platform/gdi/SystemColours.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

namespace {

Colour PaletteColour(QPalette::ColorRole role, Colour fallback) {
  // Without a GUI application there is no desktop palette to ask, so the caller's fallback is
  // used.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return fallback;
  const QColor c = QGuiApplication::palette().color(QPalette::Active, role);
  return Colour(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

}  // namespace

Colour MenuBackgroundColour() { return PaletteColour(QPalette::Window, Colour(192, 192, 192)); }
Colour WindowColour() { return PaletteColour(QPalette::Base, Colour(255, 255, 255)); }

}  // namespace platform
