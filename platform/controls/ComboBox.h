// A drop-down list combo box: the user picks one of its items. The parent hears kCbnSelChange
// when the user picks another item (with the keyboard on the closed box, or in the list), and
// kCbnCloseUp whenever the list closes, after the selection change the closing made; a selection
// made by code tells nobody. The height given is the box's with its list open, as on the original
// platform: the closed box is as high as its font needs and the list shows the rows that fit.
// An owner-drawn combo box (kCbsOwnerDrawFixed) asks DrawItem for its rows and its closed face.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/Control.h"

namespace platform {
namespace detail {
struct ComboState;
}

class Dc;

class ComboBox : public Control {
 public:
  ComboBox(Window* parent, int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, uint32_t flags = 0);
  ComboBox(Window* parent, int32_t resourceId);
  ~ComboBox() override;

  int32_t AddString(const char* cp932);
  // At index (-1: at the end); -1 for an index past the end.
  int32_t InsertString(const char* cp932, int32_t index);
  int32_t DeleteString(int32_t index);  // the number left, -1 for a bad index
  void ClearList();
  int32_t GetCount() const;
  std::string GetString(int32_t index) const;

  // The chosen item, -1 for none; SetSelIndex(-1) clears. No notification.
  int32_t GetSelIndex() const;
  int32_t SetSelIndex(int32_t index);
  // The chosen item's text.
  std::string GetText() const override;

  // Opens or closes the list.
  void ShowList(bool show = true);
  bool IsListShown() const;

  // An owner-drawn row or the closed face: draw it whole on dc. The base draws nothing.
  virtual void DrawItem(Dc& dc, const DrawItemInfo& item);

  void ApplyTemplate(const ControlTemplate& row, const DialogBaseUnits& base) override;
  void SetupWindow() override;
  void EvSetFocus(Window* lost) override;
  void EvKillFocus(Window* getting) override;

  // The user's pick of row in the open list: what a click on the row does (the test driver's way
  // in when the list is not open on a screen).
  void ChooseFromList(int32_t row);

 private:
  void Install();
  std::unique_ptr<detail::ComboState> state_;
};

}  // namespace platform
