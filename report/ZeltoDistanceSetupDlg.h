// One distance tolerance: a number in per cent or in a length unit, with spin arrows and a unit
// list. Every accepted entry goes into the caller's record at once; callers pass a copy and
// take it back only on 1.
#pragma once

#include <cstdint>

#include "report/MasterFile.h"
#include "ui/ZeltoDialog.h"

namespace platform {
class ComboBox;
class Edit;
class ScrollBar;
}  // namespace platform

inline constexpr int32_t kDistanceSetupDlgTemplateId = 2440;

// The tolerance and what it is for: 1 deviation of connection points against the master
// distance, 0 allowance between the master distances of test sites 1 and 2.
struct DistanceSetupData {
  ToleranceValue Value;
  uint8_t EditKind = 1;
};

class ZeltoDistanceSetupDlg : public ZeltoDialog {
 public:
  ZeltoDistanceSetupDlg(platform::Window* parent, DistanceSetupData* record);

  void SetupWindow() override;
  // A number typed and confirmed with Enter or OK is taken before the dialog ends.
  bool CanClose() override;
  void EvChildNotify(int32_t childId, int32_t code) override;
  void Initialize() override;
  bool Find(int32_t id) override;

 private:
  // The edit's number (or the stored value when the edit holds none) plus delta, stored in
  // the unit of the selected line and shown again.
  void Accept(double delta);
  void ShowValue();
  int32_t SelectedUnit() const;

  DistanceSetupData* record_;
  platform::Edit* edit_;
  platform::ScrollBar* spin_;
  platform::ComboBox* units_;
};
