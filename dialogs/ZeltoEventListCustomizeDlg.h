// Which value each column of the event list shows. Column 0 is always the event number; columns
// 1..7 are chosen from seven lists of the same eight values (the last one shows nothing). The
// dialog keeps its choices; the command stores them after 1 (StoreEventListColumns).
#pragma once

#include <cstdint>

#include "ui/ZeltoDialog.h"

namespace platform {
class ComboBox;
}
class ZeltoAppData;

inline constexpr int32_t kEventListCustomizeDlgTemplateId = 2180;

enum EventListCustomizeDlgControlId : int32_t {
  kEventListCustomizeLeft = 2190,
  kEventListCustomizeRight = 2191,
};

// The lists of positions 1..7, top to bottom.
inline constexpr int32_t kEventListCustomizeLists[] = {2181, 2182, 2183, 2184, 2185, 2187, 2186};
inline constexpr int32_t kEventListChoices = 7;
// A list item is a column kind less one; the last item shows nothing.
inline constexpr int32_t kEventListNothingItem = 7;

class ZeltoEventListCustomizeDlg : public ZeltoDialog {
 public:
  ZeltoEventListCustomizeDlg(platform::Window* parent, int32_t templateId = kEventListCustomizeDlgTemplateId);
  ~ZeltoEventListCustomizeDlg() override;

  void SetupWindow() override;
  void EvChildNotify(int32_t childId, int32_t code) override;
  // The column order the program starts with.
  void Initialize() override;

  // The item chosen for position 1..7 (a column kind less one); -1 for another position.
  int32_t ChosenItem(int32_t position) const;

 private:
  platform::ComboBox* lists_[kEventListChoices];
  int32_t chosen_[kEventListChoices] = {};
};

// What the command does with the choices after 1: position 0 the event number, position k the
// kind of the item chosen for it; each setter stores only a real change.
void StoreEventListColumns(const ZeltoEventListCustomizeDlg& dialog, ZeltoAppData& settings);
