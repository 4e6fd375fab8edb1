/*
 * Builds and edits a tree of menus in which each menu owns its items and, through them, the
 * pop-ups below. The Append methods fill in an item and pass it to one place that links a pop-up
 * to its parent. Lookups go by position in one menu or by id through the tree below it. Changes
 * end in Touch, so a viewer need compare just the root's revision to notice them.
 */
#include "platform/Menu.h"

#include <utility>

#include "platform/Text.h"
#include "platform/gdi/Bitmap.h"

namespace platform {

// Slots are held by pointer, so an item's address stays the same while others are added or removed
// around it.
struct Menu::Slot {
  MenuItem item;
  std::unique_ptr<Menu> popup;
};

Menu::Menu() = default;
Menu::~Menu() = default;

void Menu::Touch() {
  // A change in a pop-up of the bar adds one to both; sibling pop-ups keep their number.
  for (Menu* m = this; m; m = m->parent_) ++m->revision_;
}

void Menu::Append(MenuItem item, std::unique_ptr<Menu> popup) {
  auto slot = std::make_unique<Slot>();
  slot->item = std::move(item);
  if (popup) popup->parent_ = this;
  slot->popup = std::move(popup);
  slots_.push_back(std::move(slot));
  Touch();
}

void Menu::AppendString(int32_t id, const char* cp932Text, uint32_t flags) {
  MenuItem item;
  item.kind = MenuItem::Text;
  item.id = id;
  item.text = cp932Text ? cp932Text : "";
  item.grayed = (flags & kMfGrayed) != 0;
  item.checked = (flags & kMfChecked) != 0;
  Append(std::move(item), nullptr);
}

void Menu::AppendBitmap(int32_t id, const Bitmap& picture, uint32_t flags) {
  MenuItem item;
  item.kind = MenuItem::Picture;
  item.id = id;
  item.picture = std::make_shared<const Bitmap>(picture);
  item.grayed = (flags & kMfGrayed) != 0;
  item.checked = (flags & kMfChecked) != 0;
  Append(std::move(item), nullptr);
}

void Menu::AppendSeparator() {
  MenuItem item;
  item.kind = MenuItem::Separator;
  Append(std::move(item), nullptr);
}

void Menu::AppendPopup(std::unique_ptr<Menu> popup, const char* cp932Title, uint32_t flags) {
  // A Popup item thus has a menu even if none was given, and callers can dereference its SubMenu.
  if (!popup) popup = std::make_unique<Menu>();
  MenuItem item;
  item.kind = MenuItem::Popup;
  item.id = kPopupItemId;
  item.text = cp932Title ? cp932Title : "";
  item.grayed = (flags & kMfGrayed) != 0;
  item.checked = (flags & kMfChecked) != 0;
  Append(std::move(item), std::move(popup));
}

int32_t Menu::ItemCount() const { return static_cast<int32_t>(slots_.size()); }

Menu::Slot* Menu::SlotAt(int32_t position) {
  if (position < 0 || position >= ItemCount()) return nullptr;
  return slots_[static_cast<size_t>(position)].get();
}

const Menu::Slot* Menu::SlotAt(int32_t position) const {
  if (position < 0 || position >= ItemCount()) return nullptr;
  return slots_[static_cast<size_t>(position)].get();
}

const MenuItem* Menu::ItemAt(int32_t position) const {
  const Slot* s = SlotAt(position);
  return s ? &s->item : nullptr;
}

int32_t Menu::ItemId(int32_t position) const {
  const Slot* s = SlotAt(position);
  return s ? s->item.id : -2;
}

Menu* Menu::SubMenu(int32_t position) {
  Slot* s = SlotAt(position);
  return s ? s->popup.get() : nullptr;
}

const Menu* Menu::SubMenu(int32_t position) const {
  const Slot* s = SlotAt(position);
  return s ? s->popup.get() : nullptr;
}

std::string Menu::ItemText(int32_t position, int32_t maxBytes) const {
  const Slot* s = SlotAt(position);
  if (!s || maxBytes <= 0) return std::string();
  const std::string& text = s->item.text;
  size_t end = 0;
  while (end < text.size()) {
    // A lead byte counts with its trail byte, or alone if it ends the text. With maxBytes 2, "A"
    // and a two-byte character give "A", as the next step would reach 3.
    const size_t step = IsCp932LeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end + step > static_cast<size_t>(maxBytes)) break;
    end += step;
  }
  return text.substr(0, end);
}

Menu::Slot* Menu::FindSlot(int32_t id, Menu** owner) {
  for (auto& s : slots_) {
    // Pop-ups and separators are passed over because their ids, -1 and 0, are shared and name no
    // command.
    if (s->item.kind != MenuItem::Popup && s->item.kind != MenuItem::Separator && s->item.id == id) {
      if (owner) *owner = this;
      return s.get();
    }
    // A pop-up's items are searched before later items of this menu, and owner becomes the menu
    // directly holding the match.
    if (s->popup) {
      if (Slot* inner = s->popup->FindSlot(id, owner)) return inner;
    }
  }
  return nullptr;
}

const MenuItem* Menu::FindItem(int32_t id) const {
  const Slot* s = const_cast<Menu*>(this)->FindSlot(id, nullptr);
  return s ? &s->item : nullptr;
}

bool Menu::SetFlag(Slot* slot, Menu* owner, bool MenuItem::*flag, bool value) {
  if (!slot) return false;
  // Setting the value a flag already has leaves the revision alone, so it prompts no rebuilding of
  // the bar.
  if (slot->item.*flag != value) {
    slot->item.*flag = value;
    owner->Touch();
  }
  return true;
}

bool Menu::EnableItem(int32_t id, bool enabled) {
  Menu* owner = nullptr;
  Slot* s = FindSlot(id, &owner);
  return SetFlag(s, owner, &MenuItem::grayed, !enabled);
}

bool Menu::CheckItem(int32_t id, bool checked) {
  Menu* owner = nullptr;
  Slot* s = FindSlot(id, &owner);
  return SetFlag(s, owner, &MenuItem::checked, checked);
}

bool Menu::EnableItemByPosition(int32_t position, bool enabled) {
  return SetFlag(SlotAt(position), this, &MenuItem::grayed, !enabled);
}

bool Menu::CheckItemByPosition(int32_t position, bool checked) {
  return SetFlag(SlotAt(position), this, &MenuItem::checked, checked);
}

bool Menu::DeleteItemByPosition(int32_t position) {
  if (!SlotAt(position)) return false;
  // Destroys the item and its pop-up; later items move up, so after removing position 1 the former
  // 2 answers to 1.
  slots_.erase(slots_.begin() + position);
  Touch();
  return true;
}

}  // namespace platform
