// Colours the desktop chooses, for drawing that must match it (menu-item bitmaps).
#pragma once

#include "platform/gdi/DrawTypes.h"

namespace platform {

// The background of menus; light grey when no application exists yet.
Colour MenuBackgroundColour();
// The desktop's window colour, inside edit boxes and lists; white when no application exists yet.
Colour WindowColour();

}  // namespace platform
