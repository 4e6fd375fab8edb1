// A list box. Items are CP932 texts; a sorted list keeps them in the order of CompareNoCase
// (ASCII letters folded, double-byte characters by their bytes; a new item goes after the equal
// ones). The parent hears of selection changes and double clicks made by the user only
// (kLbnSelChange, kLbnDblClk), and of focus. Rows all have the height of the list's font; an
// owner-drawn list (kLbsOwnerDrawFixed) asks DrawItem for each row. A right click never changes
// the selection.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/Control.h"

namespace platform {
namespace detail {
struct ListState;
}

class Dc;

// Where a sorted list puts a new item: after every item that does not sort after it.
size_t SortedInsertIndex(const std::vector<std::string>& items, std::string_view item);

class ListBox : public Control {
 public:
  // Made in code; flags kLbsSort, kLbsExtendedSel, kLbsOwnerDrawFixed, kLbsHScroll, kCs....
  ListBox(Window* parent, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags = 0);
  ListBox(Window* parent, int32_t resourceId);
  ~ListBox() override;

  // The index the item went to (its sorted place in a sorted list).
  int32_t AddString(const char* cp932);
  // At index (-1: at the end), also in a sorted list; -1 for an index past the end.
  int32_t InsertString(const char* cp932, int32_t index);
  // The number of items left, or -1 for a bad index.
  int32_t DeleteString(int32_t index);
  void ClearList();
  int32_t GetCount() const;
  // "" for a bad index.
  std::string GetString(int32_t index) const;

  // Single selection: the selected item or -1 (a multiple-selection list: the row with the
  // focus); SetSelIndex(-1) clears. No notification.
  int32_t GetSelIndex() const;
  int32_t SetSelIndex(int32_t index);
  // Multiple selection: the selected items in list order; SetSel(-1, on) is every item.
  int32_t GetSelCount() const;
  std::vector<int32_t> GetSelIndexes() const;
  int32_t SetSel(int32_t index, bool select);
  bool GetSel(int32_t index) const;

  // The first row shown; SetTopIndex scrolls it there (-1 for a bad index).
  int32_t GetTopIndex() const;
  int32_t SetTopIndex(int32_t index);
  int32_t GetItemHeight() const;
  // The rectangle of a row, in the list's client coordinates (empty for a bad index).
  Rect GetItemRect(int32_t index) const;
  // Scrolls the least needed to show the row whole.
  void MakeVisible(int32_t index);
  // The width the rows are laid out in, pixels; wider than the list gives a horizontal scroll bar.
  void SetHorizontalExtent(int32_t pixels);
  int32_t GetHorizontalExtent() const;

  // An owner-drawn row: draw it whole on dc (coordinates of the list's client area). The base
  // draws nothing.
  virtual void DrawItem(Dc& dc, const DrawItemInfo& item);

  void ApplyTemplate(const ControlTemplate& row, const DialogBaseUnits& base) override;
  void EvSetFocus(Window* lost) override;
  void EvKillFocus(Window* getting) override;

 private:
  void Install();
  std::unique_ptr<detail::ListState> state_;
};

}  // namespace platform
