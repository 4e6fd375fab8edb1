// Pictures the program draws for itself and then names by resource id: tool-bar button
// bitmaps and window icons. Registered once at start-up; looked up by the frame, the tool bar
// and the MDI children.
#pragma once

#include <cstdint>

namespace platform {

class Bitmap;

// The picture is copied; a second registration of an id replaces the first.
void RegisterBitmapResource(int32_t id, const Bitmap& bitmap);
void RegisterIconResource(int32_t id, const Bitmap& icon);
// Null when nothing is registered under the id.
const Bitmap* FindBitmapResource(int32_t id);
const Bitmap* FindIconResource(int32_t id);

}  // namespace platform
