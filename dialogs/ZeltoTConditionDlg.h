// The analysis condition of the current trace: its IOR (a number with a spin), whether the
// approximation filter (FIL) is applied, the loss method (LSA or TPA) and whether the event
// search re-runs by itself after such a change. The caller fills the record from the trace
// and applies it on 1; the dialog only edits the record.
#pragma once

#include <cstdint>

#include "dialogs/ZeltoNumericField.h"
#include "ui/ZeltoDialog.h"

namespace platform {
class CheckBox;
class GroupBox;
class RadioButton;
}  // namespace platform

inline constexpr int32_t kTConditionDlgTemplateId = 2120;

struct TraceConditionData {
  double Ior = 1.48;
  int32_t FilOn = 0;        // 1: the approximation is applied
  int32_t FilPossible = 0;  // the trace's file type supports it
  int32_t Method = 0;       // 0 LSA, 1 TPA
  int32_t AutoSearch = 1;   // 1: search again after a change
  int32_t HasEvents = 0;
  int32_t BothEnds = 0;     // a both-ends trace: only the IOR may change
};

class ZeltoTConditionDlg : public ZeltoDialog {
 public:
  // data must outlive the dialog.
  ZeltoTConditionDlg(platform::Window* owner, TraceConditionData& data, int32_t templateId = kTConditionDlgTemplateId);
  ~ZeltoTConditionDlg() override;

  void SetupWindow() override;
  // OK settles the IOR (an entry confirmed with Enter is taken clamped) and takes the choices.
  bool CanClose() override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  TraceConditionData* data_;
  ZeltoNumericField ior_;
  platform::GroupBox* filGroup_;
  platform::RadioButton* filOn_;
  platform::RadioButton* filOff_;
  platform::GroupBox* methodGroup_;
  platform::RadioButton* lsa_;
  platform::RadioButton* tpa_;
  platform::CheckBox* autoSearch_;
};
