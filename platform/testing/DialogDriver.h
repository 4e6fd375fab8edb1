// Drives an open dialog or window the way its user would, through the real widgets: clicks and
// keys go through the window system's input path, so the focus moves and the notifications come
// in the order the user would cause them. Controls are named by id (the first one found below the
// window). Reading never changes anything. Texts are CP932 unless said.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Geometry.h"
#include "platform/gdi/Bitmap.h"

namespace platform {
class Window;
}

namespace platform::testing {

class DialogDriver {
 public:
  explicit DialogDriver(Window& window);

  Window& Target() const { return *window_; }
  // The control with that id below the window, or null.
  Window* Find(int32_t id) const;

  // --- As the user ---
  // Presses and releases the left button over the control's middle (a list box: over row 0).
  void Click(int32_t id);
  // Clicks a check box or radio button when its check is not `on` already.
  void Check(int32_t id, bool on);
  // Gives the control the focus, as a click would, without clicking.
  void Focus(int32_t id);
  // Takes the focus away from the control (it goes to no control).
  void KillFocus(int32_t id);
  // Focuses the control and types the text (UTF-8) key by key.
  void Type(int32_t id, const std::string& utf8);
  // Focuses the edit, selects all of its text and pastes the text (UTF-8) over it.
  void Paste(int32_t id, const std::string& utf8);
  // A list box: clicks the row. A combo box: focuses it and moves to the item with the arrow
  // keys, as on the closed box.
  void Select(int32_t id, int32_t row);
  // A list box: clicks the first row, then Ctrl+clicks the others.
  void MultiSelect(int32_t id, const std::vector<int32_t>& rows);
  void DoubleClick(int32_t id, int32_t row);
  // A combo box: opens its list and clicks the row there (the list closes).
  void ChooseFromList(int32_t id, int32_t row);
  // A combo box: opens its list, or closes it without a pick.
  void OpenList(int32_t id);
  void CloseList(int32_t id);
  // A scroll bar: one click on its up (or left) or down (or right) arrow.
  void Spin(int32_t id, bool up);
  // A key (virtual key, modKeys kMkShift/kMkControl) to the control with the focus.
  void Key(uint32_t virtualKey, uint32_t modKeys = 0);
  void PressEnter();
  void PressEscape();
  // The close box of the caption.
  void CloseBox();

  // --- As the program's code ---
  // Sets the text as the program would (an edit tells its parent unless notify is false).
  void SetText(int32_t id, const std::string& cp932, bool notify = true);

  // --- Reading ---
  std::string Caption() const;
  std::string Text(int32_t id) const;
  bool IsChecked(int32_t id) const;
  bool IsEnabled(int32_t id) const;
  bool IsVisible(int32_t id) const;
  std::vector<std::string> Items(int32_t id) const;
  // Selected rows of a list box in list order; of a combo box its one chosen item.
  std::vector<int32_t> Selection(int32_t id) const;
  // The id of the control with the focus, -1 when the focus is not on a control of the window.
  int32_t FocusId() const;
  // The control's place in the window's client area, pixels.
  Rect Place(int32_t id) const;
  // What the window shows, its client area.
  Bitmap Grab() const;

 private:
  Window* Need(int32_t id) const;
  Window* window_;
};

}  // namespace platform::testing
