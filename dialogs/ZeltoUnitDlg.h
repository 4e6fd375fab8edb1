// The display units: the dB resolution and the distance unit, each chosen with radio buttons.
// The dialog reads both settings when it is shown and holds the choices; the command that ran
// it stores them on 1.
#pragma once

#include <cstdint>

#include "ui/ZeltoDialog.h"

inline constexpr int32_t kUnitDlgTemplateId = 2040;

class ZeltoUnitDlg : public ZeltoDialog {
 public:
  explicit ZeltoUnitDlg(platform::Window* owner, int32_t templateId = kUnitDlgTemplateId);
  ~ZeltoUnitDlg() override;

  void SetupWindow() override;
  bool Find(int32_t id) override;

  // 0 0.001 dB, 1 0.01 dB, 2 0.1 dB.
  int32_t DbScale() const { return members_[0]; }
  // 0 km, 1 mile, 2 kf.
  int32_t DistanceUnit() const { return members_[1]; }

 private:
  int32_t members_[2] = {};
};
