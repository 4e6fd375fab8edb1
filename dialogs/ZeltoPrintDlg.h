// What File > Print prints for the trace viewer: every open trace in one graph ("Multi Trace"),
// or the current trace with, as chosen, its marker information and its event table. The dialog
// reads the four print settings when it is shown and holds the choices; the command that ran it
// stores them on 1 and prints.
#pragma once

#include <cstdint>

#include "ui/ZeltoDialog.h"

namespace platform {
class CheckBox;
class RadioButton;
}  // namespace platform

inline constexpr int32_t kPrintDlgTemplateId = 2160;

class ZeltoPrintDlg : public ZeltoDialog {
 public:
  explicit ZeltoPrintDlg(platform::Window* owner, int32_t templateId = kPrintDlgTemplateId);
  ~ZeltoPrintDlg() override;

  void SetupWindow() override;
  bool Find(int32_t id) override;

  int32_t MultiTrace() const { return multi_; }
  int32_t CurrentTrace() const { return boxes_[0]; }
  int32_t MarkerInformation() const { return boxes_[1]; }
  int32_t EventTable() const { return boxes_[2]; }

 private:
  void EnableBoxes(bool on);

  int32_t multi_ = 0;
  // Current trace, marker information, event table.
  int32_t boxes_[3] = {};
  platform::RadioButton* multiRadio_;
  platform::RadioButton* currentRadio_;
  platform::CheckBox* boxControls_[3];
};
