// Test seam for dropped files: drops files on a window as the desktop would (a drag entering
// the window at a point, then the drop), through Qt's own delivery.
#pragma once

#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace platform {
class Window;
}

namespace platform::testing {

// Drops the files (CP932 paths, in this order) at a point of the window's client area; true
// when the window took the drop. The window's drop handler runs at the next pass of the event
// loop.
bool DropFiles(Window& window, const std::vector<std::string>& cp932Paths, Point at);

}  // namespace platform::testing
