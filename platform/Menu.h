// A menu as the program builds it at run time: the bar of a frame, one of its pop-ups, or a
// context menu. Items are text (CP932, "&" before a mnemonic, "\t" before an accelerator label
// shown right-aligned), pictures, separators and pop-ups. Positions count from 0; ids are the
// command ids the items send.
//
// The menu owns copies of its item pictures, so a picture lives exactly as long as its item.
// Accelerator labels are labels only: no key is bound by them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Bitmap;

// Item flags.
inline constexpr uint32_t kMfGrayed = 0x0001;  // shown grey, cannot be chosen (a grey title does not open)
inline constexpr uint32_t kMfChecked = 0x0008;

// The id a pop-up item reports; a separator reports 0.
inline constexpr int32_t kPopupItemId = -1;

struct MenuItem {
  enum Kind { Text, Picture, Separator, Popup };
  Kind kind = Text;
  int32_t id = 0;
  std::string text;  // a text item's text or a pop-up's title
  bool checked = false;
  bool grayed = false;
  std::shared_ptr<const Bitmap> picture;  // picture items
};

class Menu {
 public:
  Menu();
  ~Menu();
  Menu(const Menu&) = delete;
  Menu& operator=(const Menu&) = delete;

  void AppendString(int32_t id, const char* cp932Text, uint32_t flags = 0);
  // The picture is copied; it is shown at its own size.
  void AppendBitmap(int32_t id, const Bitmap& picture, uint32_t flags = 0);
  void AppendSeparator();
  // The pop-up becomes part of this menu.
  void AppendPopup(std::unique_ptr<Menu> popup, const char* cp932Title, uint32_t flags = 0);

  int32_t ItemCount() const;
  // Null when there is no item at the position.
  const MenuItem* ItemAt(int32_t position) const;
  // kPopupItemId for a pop-up, 0 for a separator, -2 when there is no item at the position.
  int32_t ItemId(int32_t position) const;
  Menu* SubMenu(int32_t position);
  const Menu* SubMenu(int32_t position) const;
  // The item's text, at most maxBytes bytes, never cutting a double-byte character in two;
  // empty for separators, pictures and positions without an item.
  std::string ItemText(int32_t position, int32_t maxBytes) const;

  // By id the first item with that id is meant, here or in a pop-up below. False when there
  // is no such item.
  bool EnableItem(int32_t id, bool enabled);
  bool CheckItem(int32_t id, bool checked);
  const MenuItem* FindItem(int32_t id) const;
  // By position pop-up titles can be greyed and checked as well.
  bool EnableItemByPosition(int32_t position, bool enabled);
  bool CheckItemByPosition(int32_t position, bool checked);
  // Removes the item; a pop-up goes with it.
  bool DeleteItemByPosition(int32_t position);

  // Counts every change of this menu and of the pop-ups below it, so that what shows the menu
  // knows when to show it again.
  uint64_t Revision() const { return revision_; }

 private:
  struct Slot;
  Slot* SlotAt(int32_t position);
  const Slot* SlotAt(int32_t position) const;
  Slot* FindSlot(int32_t id, Menu** owner);
  // Sets one flag of a slot of owner; false when there is no slot.
  static bool SetFlag(Slot* slot, Menu* owner, bool MenuItem::*flag, bool value);
  void Append(MenuItem item, std::unique_ptr<Menu> popup);
  void Touch();

  std::vector<std::unique_ptr<Slot>> slots_;
  Menu* parent_ = nullptr;
  uint64_t revision_ = 0;
};

}  // namespace platform
