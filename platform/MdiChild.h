// An MDI child: a view inside the MDI client, with caption, system menu, minimise box and, by
// default, maximise box and sizing border (take kWsMaximizeBox and kWsThickFrame out of the
// style for a fixed-size view). Placement is its outer rectangle in the client's coordinates.
// ShowWindow restores, maximises or minimises it in the area; the commands that activate it
// also bring it to the front, the "no activate" ones leave the order as it is.
// Closing it (close box, system menu, PostClose) asks CanClose, runs CleanupWindow and deletes
// it, unless SetDeleteOnClose(false).
#pragma once

#include <cstdint>

#include "platform/Window.h"

namespace platform {

class MdiClient;

class MdiChild : public Window {
 public:
  explicit MdiChild(MdiClient& client, const char* caption = nullptr);

  // The icon of the caption and of the minimised child (an icon resource).
  void SetIcon(int32_t iconResourceId);

  // The outer rectangle it has when shown normal, in the client's coordinates, also while it
  // is maximised or minimised.
  Rect GetPlacement() const;

 protected:
  // Puts the window into the client's area; a derived SetupWindow calls it first.
  void SetupWindow() override;

 private:
  int32_t icon_ = 0;
  Rect normal_;
};

}  // namespace platform
