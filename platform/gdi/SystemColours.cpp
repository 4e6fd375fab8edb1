#include "platform/gdi/SystemColours.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

Colour MenuBackgroundColour() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return Colour(192, 192, 192);
  const QColor c = QGuiApplication::palette().color(QPalette::Active, QPalette::Window);
  return Colour(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
}

}  // namespace platform
