// The question before the calculation over all cores: OK calculates (1), Cancel stops (2),
// Back returns to the master set-up (4). With the Reference Distance method it shows the
// master's allowed deviation of event distances and Condition edits it in place.
#pragma once

#include <cstdint>

#include "ui/ZeltoDialog.h"

class ReportData;

inline constexpr int32_t kAutoCalcOkDlgTemplateId = 2580;

class RptAutoCalcOkDlg : public ZeltoDialog {
 public:
  // data must outlive the dialog; the method shown is that of the running report's mode.
  RptAutoCalcOkDlg(platform::Window* parent, ReportData* data);

  void SetupWindow() override;
  bool Find(int32_t id) override;

 private:
  void ShowDeviation();
  // The deviation copied, edited and, on OK, copied back without marking the master
  // modified: it is saved with the master's next save.
  void CmCondition();

  ReportData* data_;
};
