// The thresholds of the automatic event search for the current trace: splice loss, return loss
// and end of fibre, in dB, each a number with a spin. The caller fills the record from the
// trace's header and stores it back on 1; the dialog only edits the record.
#pragma once

#include <cstdint>

#include "dialogs/ZeltoNumericField.h"
#include "ui/ZeltoDialog.h"

class ZeltoOtdrData;

inline constexpr int32_t kThresholdsDlgTemplateId = 2080;

// In dB; a new record holds the search's own defaults.
struct ThresholdsData {
  double SpliceLoss = 0.01;
  double ReturnLoss = 50.0;
  double FiberEnd = 10.0;
};

// The highest return-loss threshold a trace takes: 70 dB for a version-2 *.TRA file, a *.TRB
// and a *.VTD file (their fields hold it), 60 dB for every other trace and for none.
double ReturnLossThresholdLimit(ZeltoOtdrData* trace);
// Each value held within its field's range (the return loss up to the trace's limit); a value
// that is not a number takes the range's low end.
void HoldThresholdsInRange(ThresholdsData& data, ZeltoOtdrData* trace);

class ZeltoThresholdsDlg : public ZeltoDialog {
 public:
  // data must outlive the dialog; the limit of the return loss comes from the current trace.
  ZeltoThresholdsDlg(platform::Window* owner, ThresholdsData& data, int32_t templateId = kThresholdsDlgTemplateId);
  ~ZeltoThresholdsDlg() override;

  void SetupWindow() override;
  // OK settles every field first, so an entry confirmed with Enter is taken clamped.
  bool CanClose() override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  ZeltoNumericField spliceLoss_;
  ZeltoNumericField returnLoss_;
  ZeltoNumericField fiberEnd_;
};
