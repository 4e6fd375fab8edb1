/*
 * Edits the three event search thresholds, each through a numeric field tied to one value of the
 * caller's record. The spec functions give the range and step of each field and serve both the
 * dialog and HoldThresholdsInRange, so the two agree on the limits. The top of the return loss is
 * the exception: it depends on the trace, and ReturnLossThresholdLimit supplies it to both.
 */
#include "dialogs/ZeltoThresholdsDlg.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "dialogs/DialogTexts.h"
#include "formats/TraFile.h"
#include "platform/DialogTemplate.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

enum : int32_t {
  kSpliceEdit = 2081, kReturnEdit = 2082, kEndEdit = 2083,
  kSpliceSpin = 2084, kReturnSpin = 2085, kEndSpin = 2086,
  kReturnLabel = 2087, kEndLabel = 2088, kSpliceLabel = 2089,
  kSpliceUnit = 2090, kReturnUnit = 2091, kEndUnit = 2092,
};
constexpr int32_t kHelpTopic = 33;
constexpr double kLowLimit = 60.0;
constexpr double kHighLimit = 70.0;

constexpr uint32_t kLabel = platform::kSsNoWrap;
const platform::ControlTemplate kControls[] = {
    {kSpliceLabel, ControlKind::Static, 96, "Splice Loss", 8, 10, 64, 10, kLabel},
    {kSpliceEdit, ControlKind::Edit, kNoText, "", 76, 8, 36, 12, 0},
    {kSpliceSpin, ControlKind::ScrollBar, kNoText, nullptr, 112, 8, 8, 12, 0},
    {kSpliceUnit, ControlKind::Static, kNoText, "dB", 124, 10, 20, 10, kLabel},
    {kReturnLabel, ControlKind::Static, 97, "Return Loss", 8, 28, 64, 10, kLabel},
    {kReturnEdit, ControlKind::Edit, kNoText, "", 76, 26, 36, 12, 0},
    {kReturnSpin, ControlKind::ScrollBar, kNoText, nullptr, 112, 26, 8, 12, 0},
    {kReturnUnit, ControlKind::Static, kNoText, "dB", 124, 28, 20, 10, kLabel},
    {kEndLabel, ControlKind::Static, 98, "End Fiber", 8, 46, 64, 10, kLabel},
    {kEndEdit, ControlKind::Edit, kNoText, "", 76, 44, 36, 12, 0},
    {kEndSpin, ControlKind::ScrollBar, kNoText, nullptr, 112, 44, 8, 12, 0},
    {kEndUnit, ControlKind::Static, kNoText, "dB", 124, 46, 20, 10, kLabel},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 6, 66, 46, 14, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 57, 66, 46, 14, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 108, 66, 46, 14, 0},
};
const platform::DialogTemplate kTemplate{kThresholdsDlgTemplateId, 95, "Thresholds",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 160, 86, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// Steps of 0.01 dB from 0.01 to 9.99, shown with two decimals so that each step is visible.
NumericFieldSpec SpliceSpec() {
  return {kSpliceEdit, kSpliceSpin, "0-9.-", "%4.2lf", 6, 0.01, 9.99, 0.01, true};
}
// The upper end given here is the lower of the two limits; SetupWindow and HoldThresholdsInRange
// put the trace's own limit in its place.
NumericFieldSpec ReturnSpec() {
  return {kReturnEdit, kReturnSpin, "0-9", "%1.0lf", 6, 20.0, kLowLimit, 1.0, true};
}
// Whole decibels from 3 to 10; the default of 10.0 in a new record is the top of this range.
NumericFieldSpec EndSpec() { return {kEndEdit, kEndSpin, "0-9", "%1.0lf", 6, 3.0, 10.0, 1.0, true}; }

}  // namespace

double ReturnLossThresholdLimit(ZeltoOtdrData* trace) {
  if (!trace) return kLowLimit;
  switch (trace->FileType) {
    // For this file type alone the type does not settle the limit, so the block version is asked:
    // version 2 gives 70 dB, every other version 60.
    case FileTypeTra: return TraBlockVersion(*trace) == 2 ? kHighLimit : kLowLimit;
    case FileTypeTrb:
    case FileTypeVtd: return kHighLimit;
    default: return kLowLimit;
  }
}

// Changes the record in place. A return loss of 75 dB becomes 70 for a *.TRB trace and 60 when
// there is no trace.
void HoldThresholdsInRange(ThresholdsData& data, ZeltoOtdrData* trace) {
  // The NaN test has to come first: every comparison with NaN is false, so std::clamp would hand
  // it back unchanged.
  auto hold = [](double& v, double low, double high) { v = std::isnan(v) ? low : std::clamp(v, low, high); };
  const NumericFieldSpec splice = SpliceSpec();
  const NumericFieldSpec end = EndSpec();
  hold(data.SpliceLoss, splice.Low, splice.High);
  hold(data.ReturnLoss, ReturnSpec().Low, ReturnLossThresholdLimit(trace));
  hold(data.FiberEnd, end.Low, end.High);
}

ZeltoThresholdsDlg::ZeltoThresholdsDlg(platform::Window* owner, ThresholdsData& data, int32_t templateId)
    : ZeltoDialog(owner, templateId),
      spliceLoss_(*this, SpliceSpec(), data.SpliceLoss),
      returnLoss_(*this, ReturnSpec(), data.ReturnLoss),
      fiberEnd_(*this, EndSpec(), data.FiberEnd) {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

ZeltoThresholdsDlg::~ZeltoThresholdsDlg() = default;

void ZeltoThresholdsDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  // The limit must be known before returnLoss_ is set up. A threshold of 65 dB is valid for a
  // *.VTD trace but lies above the 60 dB the spec starts with. With no list of traces the limit
  // stays at 60.
  returnLoss_.SetHigh(ReturnLossThresholdLimit(gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr));
  spliceLoss_.Setup();
  returnLoss_.Setup();
  fiberEnd_.Setup();
}

// All three fields are settled before the base dialog decides, so the record holds final values by
// the time the dialog can close.
bool ZeltoThresholdsDlg::CanClose() {
  spliceLoss_.Settle();
  returnLoss_.Settle();
  fiberEnd_.Settle();
  return ZeltoDialog::CanClose();
}

void ZeltoThresholdsDlg::EvChildNotify(int32_t childId, int32_t code) {
  // The fields are asked in turn and the first that claims the notification ends the search; the
  // base dialog gets the rest.
  if (spliceLoss_.Notify(childId, code) || returnLoss_.Notify(childId, code) || fiberEnd_.Notify(childId, code)) return;
  ZeltoDialog::EvChildNotify(childId, code);
}
