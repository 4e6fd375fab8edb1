// How the pages of a printed report are numbered: whether a number is printed, its first value,
// where it stands on the page, and whether a chapter number goes before it. The dialog edits the
// total-table set of the report's run settings while the report mode is 0, the waveform set
// while it is 1; OK writes the choices back, Cancel writes nothing.
#pragma once

#include <cstdint>

#include "ui/ZeltoDialog.h"

namespace platform {
class CheckBox;
class ComboBox;
class Edit;
class ScrollBar;
}  // namespace platform

class ReportData;

inline constexpr int32_t kPageNumDlgTemplateId = 2780;

class ZeltoPageNumDlg : public ZeltoDialog {
 public:
  // Execute: 1 on OK (the choices stored), 2 on Cancel (nothing stored).
  ZeltoPageNumDlg(platform::Window* parent, ReportData* report, int32_t templateId = kPageNumDlgTemplateId);
  ~ZeltoPageNumDlg() override;

  void SetupWindow() override;
  bool Find(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  // The enabling of the group and of the chapter controls by the two check boxes.
  void ApplyEnabling();
  // The number of an edit within 1..999 after adding step; an empty edit gives 1.
  void SettleNumber(platform::Edit& edit, int32_t step);
  void CmOk() override;

  ReportData* report_;
  int32_t mode_ = 0;
  bool numbering_ = false;
  bool chapter_ = false;
  platform::CheckBox* pageCheck_;
  platform::Edit* startEdit_;
  platform::ScrollBar* startSpin_;
  platform::ComboBox* verticalList_;
  platform::ComboBox* horizontalList_;
  platform::CheckBox* chapterCheck_;
  platform::Edit* chapterEdit_;
  platform::ScrollBar* chapterSpin_;
};
