// Test seam for a frame's menu bar: opens its pop-ups with the mouse as a user would (so their
// enablers run), reads the items as they show, highlights and chooses items, sends keys to
// the open menu and grabs its pixels. The frame must be shown.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"
#include "platform/Menu.h"
#include "platform/gdi/Bitmap.h"

namespace platform {
class MdiFrame;
}

namespace platform::testing {

class MenuDriver {
 public:
  explicit MenuDriver(MdiFrame& frame);
  ~MenuDriver();
  MenuDriver(const MenuDriver&) = delete;
  MenuDriver& operator=(const MenuDriver&) = delete;

  // The bar's titles as shown (kind Popup for a pop-up title).
  std::vector<MenuItem> BarItems() const;
  // Clicks the bar's title at position; true when a pop-up opened (a grey title does not).
  bool OpenPopup(int32_t position);
  // Opens the pop-up item at position of the open pop-up (highlight, then the Right key).
  bool OpenSubPopup(int32_t position);
  bool IsOpen() const;
  // The items of the innermost open pop-up as it shows them; a picture item's picture is the
  // one it shows.
  std::vector<MenuItem> Items() const;
  // Moves the pointer onto the item with that id in the innermost open pop-up.
  bool Highlight(int32_t id);
  // Clicks that item: the menus close and its command is posted. False when the item is not
  // there; a grey item is clicked too, and sends nothing.
  bool Choose(int32_t id);
  // A key to the open menu (modKeys: kMkShift, kMkControl).
  void PressKey(uint32_t virtualKey, uint32_t modKeys = 0);
  // Closes every open pop-up (Esc).
  void Close();

  // The innermost open pop-up's pixels, and where an item of it lies in them.
  Bitmap Grab() const;
  Rect ItemRect(int32_t id) const;

 private:
  uint64_t frame_;
};

}  // namespace platform::testing
