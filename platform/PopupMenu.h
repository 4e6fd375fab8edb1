// A pop-up (context) menu of text and bitmap items, shown at a screen point until the user chooses
// an item or dismisses it. A checked bitmap item shows its check mark beside the picture, as the
// desktop style would otherwise hide it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace platform {

class Bitmap;
class Window;

// Item flags.
inline constexpr uint32_t kMfGrayed = 0x0001;  // shown grey, cannot be chosen
inline constexpr uint32_t kMfChecked = 0x0008;

enum class TrackButton { Left, Right };

// "Nothing chosen" is told apart from an item with id 0.
struct TrackResult {
  bool chosen = false;
  int32_t id = 0;
};

// One item as a menu shows it (also what a scripted menu records).
struct PopupItem {
  enum Kind { Text, Picture, Separator };
  Kind kind = Text;
  int32_t id = 0;
  std::string text;  // CP932, for text items
  bool checked = false;
  bool grayed = false;
  int32_t bitmapWidth = 0;  // for picture items
  int32_t bitmapHeight = 0;
};

class PopupMenu {
 public:
  PopupMenu();
  ~PopupMenu();
  PopupMenu(const PopupMenu&) = delete;
  PopupMenu& operator=(const PopupMenu&) = delete;
  PopupMenu(PopupMenu&&) noexcept;
  PopupMenu& operator=(PopupMenu&&) noexcept;

  void AppendString(int32_t id, const char* cp932Text, uint32_t flags = 0);
  // The bitmap is copied.
  void AppendBitmap(int32_t id, const Bitmap& bitmap, uint32_t flags = 0);
  void AppendSeparator();
  int32_t ItemCount() const;
  const std::vector<PopupItem>& Items() const;
  // The picture of the item at position, or null for a text item or separator.
  const Bitmap* PictureAt(int32_t position) const;
  // False when there is no such item.
  bool CheckItemByPosition(int32_t position, bool checked);
  bool CheckItem(int32_t id, bool checked);
  bool EnableItem(int32_t id, bool enabled);

  // Shows the menu with its top-left corner at the screen point and waits. A chosen item's
  // command is then sent to owner (SendCommand, after the menu has closed); the result says
  // whether one was chosen and which. The application's pre-dispatch hook sees the menu open
  // (InitMenu) and keys pressed while it is open (MenuIdle).
  TrackResult Track(Window& owner, Point screen, TrackButton button = TrackButton::Right);

 private:
  std::vector<PopupItem> items_;
  struct Pictures;
  std::unique_ptr<Pictures> pictures_;
};

// Chooses the highlighted item of the menu that is open now, as Enter would; false when no menu
// is open or nothing is highlighted.
bool ChooseHighlightedMenuItem();

}  // namespace platform
