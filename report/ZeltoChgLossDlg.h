// How the total loss of a core is calculated and what its item is called, for the total table
// (ChgLossTarget 0) or the waveform pages (1). The dialog writes into the report as the user
// acts; RunChgLossDlg is the way the layout pages open it, undoing its changes unless OK.
#pragma once

#include <cstdint>

#include "ui/ZeltoDialog.h"

class ReportData;
namespace platform {
class Edit;
}

inline constexpr int32_t kChgLossDlgTemplateId = 2640;

enum ChgLossControlId : int32_t {
  kChgLossMarkers = 2642,   // the loss between markers 1 and 2
  kChgLossDistance = 2643,  // unit loss times distance
  kChgLossName = 2645,
};

class ZeltoChgLossDlg : public ZeltoDialog {
 public:
  // report must outlive the dialog; its ChgLossTarget at this moment sets the name's limit.
  ZeltoChgLossDlg(platform::Window* parent, ReportData* report, int32_t resourceId = kChgLossDlgTemplateId);

  void SetupWindow() override;
  bool Find(int32_t id) override;
  void EvChildNotify(int32_t childId, int32_t code) override;

 private:
  // The edit's text, cut to the stored length, shown again and stored as the name.
  void TakeName();
  void SetMethod(int32_t method);

  ReportData* data_;
  int32_t target_;
  platform::Edit* name_;
};

// Sets the target, runs the dialog over parent and, unless it ends with 1, puts the target's
// method and name back as they were. Returns the dialog's end code.
int32_t RunChgLossDlg(platform::Window* parent, ReportData& report, int32_t target);
