// Realises a logical font as a Qt font: the cell height becomes a pixel size, the average
// width a horizontal stretch, the family bits and character set a list of installed faces.
// Japanese texts and half-width katakana come from the IPA fonts. Inside platform only.
#pragma once

#include <QFont>

#include "platform/gdi/DrawTypes.h"

namespace platform {

struct RealisedFont {
  QFont font;
  TextMetrics metrics;
};

// Realised once per description and kept for the run; the reference stays valid.
const RealisedFont& RealiseFont(const FontSpec& spec);

}  // namespace platform
