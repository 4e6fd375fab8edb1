// The choice of how the master of a report mode is made: by reference distances or by marker
// editing. OK stores the choice in the report data (marking it modified).
#pragma once

#include <cstdint>

#include "ui/ZeltoDialog.h"

class ReportData;

inline constexpr int32_t kSelectMasterModeDlgTemplateId = 2700;

class RptSelectMasterModeDlg : public ZeltoDialog {
 public:
  // data must outlive the dialog; mode 0 total table, 1 waveform print.
  RptSelectMasterModeDlg(platform::Window* parent, ReportData* data, int32_t mode);

  void SetupWindow() override;
  bool CanClose() override;

 private:
  ReportData* data_;
  int32_t mode_;
};
