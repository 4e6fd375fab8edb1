// Conversions shared by the Qt-backed device contexts (internal to platform/gdi).
#pragma once

#include <QColor>
#include <QString>
#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/Geometry.h"
#include "platform/Text.h"
#include "platform/gdi/DrawTypes.h"

namespace platform::gdi_detail {

inline QColor ToQColor(Colour c) { return QColor(c.r, c.g, c.b); }

// The same rectangle with left <= right and top <= bottom.
inline Rect Normalised(const Rect& r) {
  return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

// CP932 text (length -1: up to its NUL) as Qt text.
inline QString ToQString(const char* text, int32_t length) {
  if (!text) return QString();
  size_t n = length < 0 ? std::strlen(text) : static_cast<size_t>(length);
  return QString::fromStdString(Cp932ToUtf8(std::string_view(text, n)));
}

}  // namespace platform::gdi_detail
