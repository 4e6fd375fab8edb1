/*
 * Keeps the print choice in multi_ and boxes_, which start from gAppData in SetupWindow and follow
 * the clicks in Find. Nothing here writes to gAppData; whoever ran the dialog reads the result
 * through the accessors. boxes_, boxControls_ and kBoxIds share one index order, and the boxes can
 * be used only while Multi Trace is off.
 */
#include "dialogs/ZeltoPrintDlg.h"

#include <iterator>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "dialogs/DialogTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/controls/Button.h"

namespace {

using platform::ControlKind;

enum : int32_t { kCurrentBox = 2161, kMarkerBox = 2162, kEventBox = 2163, kMultiRadio = 2164, kCurrentRadio = 2165 };
constexpr int32_t kHelpTopic = 29;
// The order must match boxes_ and boxControls_, since Find uses the position of an id here as the
// index into both.
constexpr int32_t kBoxIds[3] = {kCurrentBox, kMarkerBox, kEventBox};

const platform::ControlTemplate kControls[] = {
    {kMultiRadio, ControlKind::RadioButton, 85, "Multi Trace", 8, 8, 110, 10, platform::kCsGroup},
    {kCurrentRadio, ControlKind::RadioButton, 82, "Current Trace", 8, 22, 110, 10, 0},
    {kCurrentBox, ControlKind::CheckBox, 82, "Current Trace", 22, 36, 110, 10, 0},
    {kMarkerBox, ControlKind::CheckBox, 83, "Marker Information", 22, 50, 110, 10, 0},
    {kEventBox, ControlKind::CheckBox, 84, "Event Table", 22, 64, 110, 10, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 6, 82, 46, 14, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 57, 82, 46, 14, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 108, 82, 46, 14, 0},
};
const platform::DialogTemplate kTemplate{kPrintDlgTemplateId, 81, "Print",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 160, 102, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

}  // namespace

ZeltoPrintDlg::ZeltoPrintDlg(platform::Window* owner, int32_t templateId)
    : ZeltoDialog(owner, templateId),
      multiRadio_(new platform::RadioButton(this, kMultiRadio)),
      currentRadio_(new platform::RadioButton(this, kCurrentRadio)),
      boxControls_{new platform::CheckBox(this, kCurrentBox), new platform::CheckBox(this, kMarkerBox),
                   new platform::CheckBox(this, kEventBox)} {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

ZeltoPrintDlg::~ZeltoPrintDlg() = default;

void ZeltoPrintDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  // Without gAppData the members keep their zeros: Current Trace is chosen and the three boxes are
  // enabled and empty.
  if (gAppData) {
    multi_ = gAppData->PrintMultiTrace;
    boxes_[0] = gAppData->PrintCurrentTrace;
    boxes_[1] = gAppData->PrintMarkerInformation;
    boxes_[2] = gAppData->PrintEventTable;
  }
  multiRadio_->SetCheck(multi_ != 0 ? platform::kChecked : platform::kUnchecked);
  currentRadio_->SetCheck(multi_ != 0 ? platform::kUnchecked : platform::kChecked);
  EnableBoxes(multi_ == 0);
  // Greyed under Multi Trace, the boxes still show what is stored.
  for (int32_t i = 0; i < 3; ++i) boxControls_[i]->SetCheck(boxes_[i] != 0 ? platform::kChecked : platform::kUnchecked);
}

bool ZeltoPrintDlg::Find(int32_t id) {
  // Choosing Multi Trace drops the three choices as well as greying them: 1, 0, 1 becomes 0, 0, 0.
  // This differs from opening the dialog with Multi Trace stored, where the ticks stay.
  if (id == kMultiRadio) {
    multi_ = 1;
    for (int32_t i = 0; i < 3; ++i) {
      boxes_[i] = 0;
      boxControls_[i]->SetCheck(platform::kUnchecked);
    }
    EnableBoxes(false);
    return true;
  }
  // Only makes the boxes usable again; ticks cleared by Multi Trace do not come back.
  if (id == kCurrentRadio) {
    multi_ = 0;
    EnableBoxes(true);
    return true;
  }
  for (int32_t i = 0; i < 3; ++i) {
    if (id != kBoxIds[i]) continue;
    // Read back from the control rather than toggled, so that the member cannot drift from what is
    // shown.
    boxes_[i] = boxControls_[i]->GetCheck() == platform::kChecked ? 1 : 0;
    return true;
  }
  return ZeltoDialog::Find(id);
}

void ZeltoPrintDlg::EnableBoxes(bool on) {
  for (platform::CheckBox* box : boxControls_) box->EnableWindow(on);
}
