// The "ID Entry" dialog: one label and one edit per header slot of a report page, for the
// texts of the header items the layout puts there. It edits the caller's block of twelve
// texts as they are typed; the caller stores the block only when the dialog returns 1.
#pragma once

#include <cstdint>

#include "report/RptLayoutData.h"
#include "ui/ZeltoDialog.h"

inline constexpr int32_t kItemInputDlgTemplateId = 2520;
inline constexpr int32_t kItemInputFirstLabel = 2521;
inline constexpr int32_t kItemInputFirstEdit = 2533;

// Slot 0 first; each text 50 bytes and its terminator.
using ItemTextBlock = char[kHeaderSlots][kHeaderItemValueLength + 1];

class ZeltoItemInputDlg : public ZeltoDialog {
 public:
  // mode 0: the total table's header slots, 1: the waveform pages'; the slots are those of
  // the global report's layout.
  ZeltoItemInputDlg(platform::Window* parent, ItemTextBlock* block, int32_t mode);
  ~ZeltoItemInputDlg() override;

  void SetupWindow() override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  // The header item kind of slot i (19 "none" without a global report).
  int32_t SlotKind(int32_t slot) const;

 private:
  ItemTextBlock* block_;
  int32_t mode_;
  int32_t kinds_[kHeaderSlots];
  bool filled_ = false;  // the edits show the block: their changes are the user's
};
