#include "report/ZeltoChgLossDlg.h"

#include <iterator>
#include <string>

#include "dialogs/DialogTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "report/ReportData.h"
#include "report/ReportText.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

constexpr int32_t kTextTotalLoss = 187;
constexpr int32_t kHelpTopic = 78;
constexpr int32_t kTableNameChars = 8;
constexpr int32_t kWaveNameChars = 10;

const platform::ControlTemplate kControls[] = {
    {kIdDlgOk, ControlKind::Button, 34, "OK", 168, 6, 45, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 168, 21, 45, 12, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 168, 36, 45, 12, 0},
    {2641, ControlKind::GroupBox, 291, "Calculation method", 14, 13, 138, 38, 0},
    {kChgLossMarkers, ControlKind::RadioButton, 292, "Loss between Marker 1 and 2", 23, 24, 117, 9, platform::kCsGroup},
    {kChgLossDistance, ControlKind::RadioButton, 293, "Unit Loss * Distance", 23, 38, 116, 9, 0},
    {2644, ControlKind::Static, 294, "Name of ID", 16, 66, 64, 8, 0},
    {kChgLossName, ControlKind::Edit, kNoText, "", 40, 77, 64, 12, 0},
};
const platform::DialogTemplate kTemplate{kChgLossDlgTemplateId, 290, "Change-TotalLoss",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 221, 111, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

void Check(platform::Dialog& d, int32_t id, bool on) {
  if (auto* b = dynamic_cast<platform::CheckBox*>(d.ChildWithId(id))) b->SetCheck(on ? platform::kChecked : platform::kUnchecked);
}

}  // namespace

ZeltoChgLossDlg::ZeltoChgLossDlg(platform::Window* parent, ReportData* report, int32_t resourceId)
    : ZeltoDialog(parent, resourceId),
      data_(report),
      target_(report ? report->GetChgLossTarget() : -1),
      name_(new platform::Edit(this, kChgLossName, (target_ == 0 ? kTableNameChars : kWaveNameChars) + 1)) {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

void ZeltoChgLossDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  name_->SetText(ReportText(kTextTotalLoss));
  if (!data_ || (target_ != 0 && target_ != 1)) return;
  const bool table = target_ == 0;
  const int32_t method = table ? data_->GetTableTotalLossCalc() : data_->GetWaveTotalLossCalc();
  Check(*this, kChgLossMarkers, method == 0);
  Check(*this, kChgLossDistance, method != 0);
  name_->SetText(table ? data_->GetTableTotalLossName() : data_->GetWaveTotalLossName());
}

void ZeltoChgLossDlg::SetMethod(int32_t method) {
  if (!data_) return;
  if (target_ == 0) data_->SetTableTotalLossCalc(method);
  if (target_ == 1) data_->SetWaveTotalLossCalc(method);
}

void ZeltoChgLossDlg::TakeName() {
  std::string text = name_->GetText();
  char cut[kTotalLossNameLength + 1];
  CopyReportText(cut, kTotalLossNameLength, text.c_str());
  if (text != cut) name_->SetText(cut);
  if (!data_) return;
  if (target_ == 0) data_->SetTableTotalLossName(cut);
  if (target_ == 1) data_->SetWaveTotalLossName(cut);
}

bool ZeltoChgLossDlg::Find(int32_t id) {
  switch (id) {
    case kChgLossMarkers: SetMethod(0); return true;
    case kChgLossDistance: SetMethod(1); return true;
    // Enter reaches OK with the focus still in the name: take it in first.
    case kIdDlgOk: TakeName(); break;
    default: break;
  }
  return ZeltoDialog::Find(id);
}

void ZeltoChgLossDlg::EvChildNotify(int32_t childId, int32_t code) {
  if (childId == kChgLossName && code == platform::kEnKillFocus) return TakeName();
  ZeltoDialog::EvChildNotify(childId, code);
}

int32_t RunChgLossDlg(platform::Window* parent, ReportData& report, int32_t target) {
  const bool table = target == 0;
  const int32_t method = table ? report.GetTableTotalLossCalc() : report.GetWaveTotalLossCalc();
  const std::string name = table ? report.GetTableTotalLossName() : report.GetWaveTotalLossName();
  report.SetChgLossTarget(target);
  const int32_t result = ZeltoChgLossDlg(parent, &report).Execute();
  if (result == 1) return result;
  if (table) {
    report.SetTableTotalLossCalc(method);
    report.SetTableTotalLossName(name.c_str());
  } else {
    report.SetWaveTotalLossCalc(method);
    report.SetWaveTotalLossName(name.c_str());
  }
  return result;
}
