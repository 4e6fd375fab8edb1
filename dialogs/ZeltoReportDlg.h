// The print dialog of the report printouts: the printer that will be used, and all pages or a
// page range. The range is edited in the dialog and stored into the report's run settings only
// on OK (the total-table range in report mode 0, the waveform range in mode 1); the caller
// prints only on 1.
#pragma once

#include <cstdint>

#include "ui/ZeltoDialog.h"

namespace platform {
class Edit;
class RadioButton;
class ScrollBar;
}  // namespace platform

class ReportData;

inline constexpr int32_t kReportDlgTemplateId = 2500;

class ZeltoReportDlg : public ZeltoDialog {
 public:
  // Execute: 1 on OK, 2 on Cancel (the report data as it was).
  ZeltoReportDlg(platform::Window* parent, ReportData* report, int32_t templateId = kReportDlgTemplateId);
  ~ZeltoReportDlg() override;

  void SetupWindow() override;
  bool Find(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

  // The first or last page from its edit plus step, held within 1..the last page and on its
  // side of the other one, shown again.
  void SetFromPage(int32_t step = 0);
  void SetToPage(int32_t step = 0);

  // The choice as it stands (1-based pages).
  bool AllPages() const { return all_; }
  int32_t FromPage() const { return from_; }
  int32_t ToPage() const { return to_; }
  int32_t LastPage() const { return last_; }

 private:
  void ApplyRangeChoice();
  int32_t ReadPage(const platform::Edit& edit, int32_t step) const;
  void CmOk() override;

  ReportData* report_;
  int32_t mode_ = 0;
  int32_t last_ = 1;
  int32_t from_ = 1;
  int32_t to_ = 1;
  bool all_ = true;
  platform::RadioButton* allRadio_;
  platform::RadioButton* pagesRadio_;
  platform::Edit* fromEdit_;
  platform::Edit* toEdit_;
  platform::ScrollBar* fromSpin_;
  platform::ScrollBar* toSpin_;
};
