// The program's own pictures: the tool-bar button faces (registered under their command ids)
// and the window icons 110 to 116. Drawn in code, so they need no files beside the program.
#pragma once

#include <cstdint>

#include "platform/gdi/Bitmap.h"

inline constexpr int32_t kButtonPictureWidth = 20;
inline constexpr int32_t kButtonPictureHeight = 18;
inline constexpr int32_t kIconSize = 32;

// The face of a tool-bar button (invalid for an id without one) and an icon (invalid for an
// id outside 110..116).
platform::Bitmap DrawButtonPicture(int32_t commandId);
platform::Bitmap DrawIcon(int32_t iconId);

// Registers every button picture and icon with the platform; later calls do nothing.
void RegisterProgramPictures();
