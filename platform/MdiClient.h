// The MDI client: the area inside the frame that holds the MDI children (the program's views).
// The program's client carries the menu commands in its response table; commands of the
// frame's menus and tool bar reach it after the focused child (see MdiFrame::CommandTarget).
#pragma once

#include "platform/Window.h"

namespace platform {

class MdiChild;

class MdiClient : public Window {
 public:
  // Made before its frame, which adopts it (MdiFrame's constructor). Its background colour is
  // the area's, behind the children.
  MdiClient();

  // The child that is active in the area, or was last while the frame is not active (the area
  // then has no active child at all, but the program asks which view was in front).
  MdiChild* GetActiveChild() const;
};

}  // namespace platform
