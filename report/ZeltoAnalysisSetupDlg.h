// The report's own analysis settings while a master is set up: the three detection thresholds,
// the back-scatter level, the group index and the linear approximation, edited at once on a
// plain record. The numbers go into the record while the user edits; callers use the record
// only when the dialog ends with 1.
#pragma once

#include <cstdint>

#include "dialogs/ZeltoNumericField.h"
#include "dialogs/ZeltoThresholdsDlg.h"
#include "ui/ZeltoDialog.h"

class RptDataData;

inline constexpr int32_t kAnalysisSetupDlgTemplateId = 2400;

struct AnalysisSetupData : ThresholdsData {  // SpliceLoss, ReturnLoss, FiberEnd in dB
  double Wavelength = 0.0;                   // µm, shown only
  double BackScatterLevel = -50.0;           // dB
  double Ior = 1.48;
  int32_t Fil = 0;         // 1 ON
  int32_t FilAllowed = 1;  // 0: the FIL choice is disabled
  int32_t LsaTpa = 0;      // 0 LSA, 1 TPA
};

// The record from the report's stored units, and back (rounded to them and kept in the
// dialog's ranges, whatever the record holds).
void FillAnalysisSetup(const RptDataData& report, AnalysisSetupData& data);
void StoreAnalysisSetup(const AnalysisSetupData& data, RptDataData& report);

class ZeltoAnalysisSetupDlg : public ZeltoDialog {
 public:
  ZeltoAnalysisSetupDlg(platform::Window* parent, AnalysisSetupData* data, int32_t resourceId);

  void SetupWindow() override;
  // Every number settled (clamped) first, so one confirmed with Enter is kept in its range.
  bool CanClose() override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  AnalysisSetupData* data_;
  ZeltoNumericField splice_, return_, end_, level_, ior_;
};
