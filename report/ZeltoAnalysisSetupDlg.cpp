#include "report/ZeltoAnalysisSetupDlg.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/NumericHelpers.h"
#include "dialogs/DialogTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/controls/Button.h"
#include "platform/controls/Control.h"
#include "report/RptDataData.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

enum : int32_t {
  kSpliceEdit = 2081, kReturnEdit = 2082, kEndEdit = 2083, kSpliceSpin = 2084, kReturnSpin = 2085, kEndSpin = 2086,
  kReturnLabel = 2087, kEndLabel = 2088, kSpliceLabel = 2089, kSpliceUnit = 2090, kReturnUnit = 2091, kEndUnit = 2092,
  kWavelength = 2101, kLevelEdit = 2102, kLevelSpin = 2103, kWavelengthUnit = 2104, kLevelUnit = 2105,
  kIorEdit = 2121, kFilGroup = 2122, kMethodGroup = 2123, kFilOn = 2124, kFilOff = 2125, kLsa = 2126, kTpa = 2127,
  kIorSpin = 2128, kIorLabel = 2130, kThresholdsLabel = 2401, kLevelLabel = 2402,
};
constexpr int32_t kHelpTopic = 60;
constexpr uint32_t kLabel = platform::kSsNoWrap;

const platform::ControlTemplate kControls[] = {
    {kIdDlgOk, ControlKind::Button, 34, "OK", 129, 6, 36, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 129, 21, 36, 12, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 129, 36, 36, 12, 0},
    {kThresholdsLabel, ControlKind::Static, 95, "Thresholds", 6, 6, 99, 8, kLabel},
    {kSpliceLabel, ControlKind::Static, 96, "Splice Loss", 18, 18, 50, 8, kLabel},
    {kSpliceEdit, ControlKind::Edit, kNoText, "", 69, 18, 30, 12, 0},
    {kSpliceSpin, ControlKind::ScrollBar, kNoText, nullptr, 99, 18, 6, 12, 0},
    {kSpliceUnit, ControlKind::Static, kNoText, "dB", 107, 20, 14, 8, kLabel},
    {kReturnLabel, ControlKind::Static, 97, "Return Loss", 18, 33, 50, 8, kLabel},
    {kReturnEdit, ControlKind::Edit, kNoText, "", 69, 33, 30, 12, 0},
    {kReturnSpin, ControlKind::ScrollBar, kNoText, nullptr, 99, 33, 6, 12, 0},
    {kReturnUnit, ControlKind::Static, kNoText, "dB", 107, 35, 14, 8, kLabel},
    {kEndLabel, ControlKind::Static, 98, "End Fiber", 18, 48, 50, 8, kLabel},
    {kEndEdit, ControlKind::Edit, kNoText, "", 69, 48, 30, 12, 0},
    {kEndSpin, ControlKind::ScrollBar, kNoText, nullptr, 99, 48, 6, 12, 0},
    {kEndUnit, ControlKind::Static, kNoText, "dB", 107, 50, 14, 8, kLabel},
    {kLevelLabel, ControlKind::Static, 44, "Back Scatter Level", 6, 69, 99, 8, kLabel},
    {kWavelength, ControlKind::Static, kNoText, "", 18, 81, 24, 9, platform::kSsRight | kLabel},
    {kWavelengthUnit, ControlKind::Static, kNoText, "um", 44, 82, 14, 8, kLabel},
    {kLevelEdit, ControlKind::Edit, kNoText, "", 69, 81, 30, 12, 0},
    {kLevelSpin, ControlKind::ScrollBar, kNoText, nullptr, 99, 81, 6, 12, 0},
    {kLevelUnit, ControlKind::Static, kNoText, "dB", 107, 83, 14, 8, kLabel},
    {kIorLabel, ControlKind::Static, 87, "IOR", 6, 105, 45, 12, kLabel},
    {kIorEdit, ControlKind::Edit, kNoText, "", 57, 105, 33, 12, 0},
    {kIorSpin, ControlKind::ScrollBar, kNoText, nullptr, 90, 105, 6, 12, 0},
    {kFilGroup, ControlKind::GroupBox, 88, "FIL", 22, 120, 51, 36, 0},
    {kFilOn, ControlKind::RadioButton, 89, "ON", 25, 129, 42, 12, platform::kCsGroup},
    {kFilOff, ControlKind::RadioButton, 90, "OFF", 25, 141, 42, 12, 0},
    {kMethodGroup, ControlKind::GroupBox, 91, "LSA/TPA", 81, 120, 51, 36, 0},
    {kLsa, ControlKind::RadioButton, 92, "LSA", 84, 129, 42, 12, platform::kCsGroup},
    {kTpa, ControlKind::RadioButton, 93, "TPA", 84, 141, 42, 12, 0},
};
const platform::DialogTemplate kTemplate{kAnalysisSetupDlgTemplateId, 252, "Analysis Setup",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 172, 162, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

constexpr double kSpliceLow = 0.01, kSpliceHigh = 9.99, kReturnLow = 20.0, kReturnHigh = 60.0;
constexpr double kEndLow = 3.0, kEndHigh = 10.0, kLevelLow = -64.99, kLevelHigh = -10.0;
constexpr double kIorLow = 1.0, kIorHigh = 1.99999;

const NumericFieldSpec kSpliceSpec{kSpliceEdit, kSpliceSpin, "0-9.-", "%4.2lf", 7, kSpliceLow, kSpliceHigh, 0.01, true};
const NumericFieldSpec kReturnSpec{kReturnEdit, kReturnSpin, "0-9", "%1.0lf", 7, kReturnLow, kReturnHigh, 1.0, true};
const NumericFieldSpec kEndSpec{kEndEdit, kEndSpin, "0-9", "%1.0lf", 7, kEndLow, kEndHigh, 1.0, true};
const NumericFieldSpec kLevelSpec{kLevelEdit, kLevelSpin, "0-9.-", "%.2lf", 6, kLevelLow, kLevelHigh, 0.01, false};
const NumericFieldSpec kIorSpec{kIorEdit, kIorSpin, "0-9.-", "%7.5lf", 7, kIorLow, kIorHigh, 0.00001, true};

double Clamp(double v, double low, double high) { return std::isnan(v) ? low : std::clamp(v, low, high); }
int32_t Scaled(double v, double low, double high, double scale) {
  return RoundToInt(Clamp(v, low, high) * scale);
}

platform::CheckBox* Radio(platform::Dialog& d, int32_t id) { return dynamic_cast<platform::CheckBox*>(d.ChildWithId(id)); }
void SetRadio(platform::Dialog& d, int32_t id, bool on) {
  if (auto* r = Radio(d, id)) r->SetCheck(on ? platform::kChecked : platform::kUnchecked);
}
bool IsChecked(platform::Dialog& d, int32_t id) {
  auto* r = Radio(d, id);
  return r && r->GetCheck() == platform::kChecked;
}

}  // namespace

void FillAnalysisSetup(const RptDataData& report, AnalysisSetupData& data) {
  data.SpliceLoss = report.AnalysisSpliceLoss / 1000.0;
  data.ReturnLoss = report.AnalysisReturnLoss / 1000.0;
  data.FiberEnd = report.AnalysisEndOfFiber / 1000.0;
  data.Wavelength = report.Wavelength / 10000.0;
  // the report keeps the level as a trace does, a magnitude; the dialog shows it in negative dB
  data.BackScatterLevel = -report.BackscatterLevel / 1000.0;
  data.Ior = report.Ior / 1e6;
  data.Fil = report.ApproximationApplied != 0 ? 1 : 0;
  data.FilAllowed = report.ApproximationAllowed;
  data.LsaTpa = report.ApproximationMethod != 0 ? 1 : 0;
}

void StoreAnalysisSetup(const AnalysisSetupData& data, RptDataData& report) {
  report.AnalysisSpliceLoss = Scaled(data.SpliceLoss, kSpliceLow, kSpliceHigh, 1000.0);
  report.AnalysisReturnLoss = Scaled(data.ReturnLoss, kReturnLow, kReturnHigh, 1000.0);
  report.AnalysisEndOfFiber = Scaled(data.FiberEnd, kEndLow, kEndHigh, 1000.0);
  report.BackscatterLevel = Scaled(-data.BackScatterLevel, -kLevelHigh, -kLevelLow, 1000.0);
  report.Ior = Scaled(data.Ior, kIorLow, kIorHigh, 1e6);
  report.ApproximationApplied = data.Fil != 0 ? 1 : 0;
  report.ApproximationMethod = data.LsaTpa != 0 ? 1 : 0;
  report.Modified = 1;
}

ZeltoAnalysisSetupDlg::ZeltoAnalysisSetupDlg(platform::Window* parent, AnalysisSetupData* data, int32_t resourceId)
    : ZeltoDialog(parent, resourceId),
      data_(data),
      splice_(*this, kSpliceSpec, data->SpliceLoss),
      return_(*this, kReturnSpec, data->ReturnLoss),
      end_(*this, kEndSpec, data->FiberEnd),
      level_(*this, kLevelSpec, data->BackScatterLevel),
      ior_(*this, kIorSpec, data->Ior) {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

void ZeltoAnalysisSetupDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  for (ZeltoNumericField* f : {&splice_, &return_, &end_, &level_, &ior_}) f->Setup();
  if (auto* c = dynamic_cast<platform::Control*>(ChildWithId(kWavelength)))
    c->SetText(ZeltoNumericField::FormatValue("%.2lf", data_->Wavelength).c_str());
  SetRadio(*this, kFilOn, data_->Fil == 1);
  SetRadio(*this, kFilOff, data_->Fil != 1);
  SetRadio(*this, kLsa, data_->LsaTpa == 0);
  SetRadio(*this, kTpa, data_->LsaTpa != 0);
  if (data_->FilAllowed == 0)
    for (int32_t id : {kFilGroup, kFilOn, kFilOff})
      if (platform::Window* w = ChildWithId(id)) w->EnableWindow(false);
}

bool ZeltoAnalysisSetupDlg::CanClose() {
  for (ZeltoNumericField* f : {&splice_, &return_, &end_, &level_, &ior_}) f->Settle();
  if (!ZeltoDialog::CanClose()) return false;
  data_->Fil = IsChecked(*this, kFilOn) ? 1 : 0;
  data_->LsaTpa = IsChecked(*this, kLsa) ? 0 : 1;
  return true;
}

void ZeltoAnalysisSetupDlg::EvChildNotify(int32_t childId, int32_t code) {
  for (ZeltoNumericField* f : {&splice_, &return_, &end_, &level_, &ior_})
    if (f->Notify(childId, code)) return;
  ZeltoDialog::EvChildNotify(childId, code);
}
