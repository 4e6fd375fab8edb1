/*
 * Shows two radio buttons for the master method of one report mode and stores the answer in the
 * report data. SetupWindow checks the button that matches the stored method, and CanClose reads
 * the buttons back and writes the method under the same mode_. Between the two calls the choice
 * lives only in the buttons.
 */
#include "report/RptSelectMasterModeDlg.h"

#include <iterator>

#include "dialogs/DialogTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/controls/Button.h"
#include "report/ReportData.h"
#include "report/ReportFlowHost.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

enum : int32_t { kMethodGroup = 2701, kReferenceRadio = 2702, kMarkerRadio = 2703 };
constexpr int32_t kHelpTopic = 86;

const platform::ControlTemplate kControls[] = {
    {kIdDlgOk, ControlKind::Button, 34, "OK", 147, 6, 45, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 147, 21, 45, 12, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 147, 36, 45, 12, 0},
    {kMethodGroup, ControlKind::GroupBox, 441, "Master file method", 9, 6, 126, 36, 0},
    {kMarkerRadio, ControlKind::RadioButton, 443, "Marker Editing method", 22, 15, 111, 12, platform::kCsGroup},
    {kReferenceRadio, ControlKind::RadioButton, 442, "Reference Distance method", 22, 27, 111, 12, 0},
};
const platform::DialogTemplate kTemplate{kSelectMasterModeDlgTemplateId, 440, "Select of Master file method",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 200, 54, kControls, std::size(kControls)};
// Must stay below kTemplate: objects of one file are initialised in the order they are defined.
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// Null when the id has no child or the child is no CheckBox, so callers test the result.
platform::CheckBox* Radio(platform::Dialog& d, int32_t id) {
  return dynamic_cast<platform::CheckBox*>(d.ChildWithId(id));
}

}  // namespace

RptSelectMasterModeDlg::RptSelectMasterModeDlg(platform::Window* parent, ReportData* data, int32_t mode)
    : ZeltoDialog(parent, kSelectMasterModeDlgTemplateId), data_(data), mode_(mode) {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

void RptSelectMasterModeDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  // Without data the reference button is checked; with data, any stored value but
  // MasterMethodReferenceDistance shows as markers.
  const bool markers = data_ && data_->GetMasterMode(mode_) != MasterMethodReferenceDistance;
  if (auto* r = Radio(*this, kMarkerRadio)) r->SetCheck(markers ? platform::kChecked : platform::kUnchecked);
  if (auto* r = Radio(*this, kReferenceRadio)) r->SetCheck(markers ? platform::kUnchecked : platform::kChecked);
}

// The base class is asked first, so a refused close leaves the report data as it was.
bool RptSelectMasterModeDlg::CanClose() {
  if (!ZeltoDialog::CanClose()) return false;
  auto* reference = Radio(*this, kReferenceRadio);
  // A missing reference button counts as unchecked, which stores the marker method.
  const bool byReference = reference && reference->GetCheck() == platform::kChecked;
  if (data_) data_->SetMasterMode(mode_, byReference ? MasterMethodReferenceDistance : MasterMethodMarkers);
  return true;
}
