// The back-scatter level the event search uses for the current trace's wavelength: the
// wavelength shown, the level (a negative number of dB) edited with a spin. The caller fills
// the record from the trace and stores the level back on 1.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/ZeltoNumericField.h"
#include "ui/ZeltoDialog.h"

inline constexpr int32_t kBackScatterLevelDlgTemplateId = 2100;

struct BackScatterLevelData {
  double Wavelength = 0.0;  // micrometres
  double Level = 0.0;       // dB, negative
};

// "1.31 um" for 1.310, "1.625 um" for 1.625: three decimals, one trailing zero dropped.
std::string BackScatterWavelengthText(double micrometres);

class ZeltoBackScatterLevelDlg : public ZeltoDialog {
 public:
  // data must outlive the dialog.
  ZeltoBackScatterLevelDlg(platform::Window* owner, BackScatterLevelData& data,
                           int32_t templateId = kBackScatterLevelDlgTemplateId);
  ~ZeltoBackScatterLevelDlg() override;

  void SetupWindow() override;
  // OK settles the level first, so a level confirmed with Enter is taken, clamped.
  bool CanClose() override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  BackScatterLevelData* data_;
  ZeltoNumericField level_;
};
