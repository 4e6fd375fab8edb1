// The screen's size and resolution, from one place: fonts sized from the screen width and
// memory bitmaps "compatible with the screen" read it here, and tests set it.
#pragma once

#include <cstdint>

namespace platform {

struct ScreenMetrics {
  int32_t widthPixels = 1024;
  int32_t heightPixels = 768;
  int32_t pixelsPerInchX = 96;
  int32_t pixelsPerInchY = 96;
  // Sizes of the desktop's window parts, for layouts that leave room for them.
  int32_t verticalScrollBarWidth = 16;
  int32_t horizontalScrollBarHeight = 16;
  int32_t borderWidth = 1;   // a thin window border
  int32_t frameWidth = 4;    // a sizing frame
  int32_t captionHeight = 19;
};

// The metrics set last, else the primary screen's (1024 x 768 at 96 pixels per inch when
// there is none).
ScreenMetrics GetScreenMetrics();
// Fixes the metrics until ResetScreenMetrics (tests; the screen's size and resolution below 1
// are raised to 1, the part sizes below 0 to 0).
void SetScreenMetrics(const ScreenMetrics& metrics);
void ResetScreenMetrics();

}  // namespace platform
