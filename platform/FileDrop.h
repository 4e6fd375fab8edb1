// Files dropped on a window from the desktop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

class Window;

// One dropped file: its full name (CP932), the drop point in the window's client coordinates
// and whether that point lies in the client area.
struct DroppedFile {
  std::string name;
  Point point;
  bool inClient = false;
};

using DropHandler = std::function<void(const std::vector<DroppedFile>& files)>;

// Lets a created window (and its children, which take no drops themselves) take files dropped
// on it. After each drop the handler runs from the event loop with the local files in the
// order the desktop listed them; other dropped items are ignored, and a name CP932 cannot hold
// is left out with a message naming it. A null handler stops taking drops. False when the
// window is not created.
bool AcceptDroppedFiles(Window& window, DropHandler handler);

}  // namespace platform
