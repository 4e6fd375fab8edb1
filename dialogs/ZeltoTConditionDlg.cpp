/*
 * Shows a trace's analysis condition and takes the user's choices back into the caller's record.
 * SetupWindow fills the controls and disables those the trace does not allow; the radio buttons
 * and the check box are then left alone until CanClose reads them, so their fields in the record
 * change only at OK. The IOR goes its own way through ior_, which is offered each child
 * notification before the base dialog and is settled at OK.
 */
#include "dialogs/ZeltoTConditionDlg.h"

#include <initializer_list>
#include <iterator>

#include "dialogs/DialogTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/controls/Button.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

enum : int32_t {
  kIorEdit = 2121, kFilGroup = 2122, kMethodGroup = 2123, kFilOn = 2124, kFilOff = 2125,
  kLsa = 2126, kTpa = 2127, kIorSpin = 2128, kAutoSearch = 2129, kIorLabel = 2130,
};
constexpr int32_t kHelpTopic = 31;

const platform::ControlTemplate kControls[] = {
    {kIorLabel, ControlKind::Static, 87, "IOR", 8, 10, 26, 10, platform::kSsNoWrap},
    {kIorEdit, ControlKind::Edit, kNoText, "", 36, 8, 44, 12, 0},
    {kIorSpin, ControlKind::ScrollBar, kNoText, nullptr, 80, 8, 8, 12, 0},
    {kFilGroup, ControlKind::GroupBox, 88, "FIL", 8, 26, 86, 30, 0},
    {kFilOn, ControlKind::RadioButton, 89, "ON", 14, 38, 34, 10, platform::kCsGroup},
    {kFilOff, ControlKind::RadioButton, 90, "OFF", 52, 38, 36, 10, 0},
    {kMethodGroup, ControlKind::GroupBox, 91, "LSA/TPA", 102, 26, 86, 30, 0},
    {kLsa, ControlKind::RadioButton, 92, "LSA", 108, 38, 34, 10, platform::kCsGroup},
    {kTpa, ControlKind::RadioButton, 93, "TPA", 146, 38, 36, 10, 0},
    {kAutoSearch, ControlKind::CheckBox, 94, "Auto search is automatically executed.", 8, 62, 182, 10, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 8, 80, 50, 14, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 73, 80, 50, 14, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 138, 80, 50, 14, 0},
};
const platform::DialogTemplate kTemplate{kTConditionDlgTemplateId, 86, "Trace Condition",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 196, 100, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// The range runs from 1.0 to 1.99999 in steps of 0.00001. The format's five decimals match that
// step, so one step is visible: 1.48 shows as 1.48000 and the next value as 1.48001.
NumericFieldSpec IorSpec() { return {kIorEdit, kIorSpin, "0-9.-", "%7.5lf", 7, 1.0, 1.99999, 0.00001, true}; }

int32_t CheckOf(bool on) { return on ? platform::kChecked : platform::kUnchecked; }

// Takes a group box together with its buttons, so the frame and its choices are enabled or
// disabled as one.
void EnableControls(std::initializer_list<platform::Window*> controls, bool on) {
  for (platform::Window* w : controls) w->EnableWindow(on);
}

}  // namespace

ZeltoTConditionDlg::ZeltoTConditionDlg(platform::Window* owner, TraceConditionData& data, int32_t templateId)
    : ZeltoDialog(owner, templateId),
      data_(&data),
      ior_(*this, IorSpec(), data.Ior),
      filGroup_(new platform::GroupBox(this, kFilGroup)),
      filOn_(new platform::RadioButton(this, kFilOn)),
      filOff_(new platform::RadioButton(this, kFilOff)),
      methodGroup_(new platform::GroupBox(this, kMethodGroup)),
      lsa_(new platform::RadioButton(this, kLsa)),
      tpa_(new platform::RadioButton(this, kTpa)),
      autoSearch_(new platform::CheckBox(this, kAutoSearch)) {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

ZeltoTConditionDlg::~ZeltoTConditionDlg() = default;

void ZeltoTConditionDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  ior_.Setup();
  const TraceConditionData& d = *data_;
  // Only 1 counts as on. Both buttons are set from the same test, so one of them is checked
  // whatever number the record holds.
  filOn_->SetCheck(CheckOf(d.FilOn == 1));
  filOff_->SetCheck(CheckOf(d.FilOn != 1));
  // The filter can be changed only when the file type supports it and the trace is not a both-ends
  // one; otherwise the buttons still show the state but are disabled.
  const bool filOpen = d.FilPossible && !d.BothEnds;
  EnableControls({filGroup_, filOn_, filOff_}, filOpen);
  lsa_->SetCheck(CheckOf(d.Method == 0));
  tpa_->SetCheck(CheckOf(d.Method != 0));
  EnableControls({methodGroup_, lsa_, tpa_}, !d.BothEnds);
  autoSearch_->SetCheck(CheckOf(d.AutoSearch == 1));
  // The automatic search is offered only for a trace that already has events and is not a
  // both-ends one.
  autoSearch_->EnableWindow(d.HasEvents && !d.BothEnds);
}

// Disabled controls are read as well. They still hold what SetupWindow showed, so a choice the
// user could not reach comes back with the same meaning, though normalised: a Method of 2 was
// shown as TPA and returns as 1.
bool ZeltoTConditionDlg::CanClose() {
  ior_.Settle();
  data_->FilOn = filOn_->GetCheck() == platform::kChecked ? 1 : 0;
  data_->Method = lsa_->GetCheck() == platform::kChecked ? 0 : 1;
  data_->AutoSearch = autoSearch_->GetCheck() == platform::kChecked ? 1 : 0;
  return ZeltoDialog::CanClose();
}

void ZeltoTConditionDlg::EvChildNotify(int32_t childId, int32_t code) {
  // The base dialog sees only what the IOR field does not claim.
  if (!ior_.Notify(childId, code)) ZeltoDialog::EvChildNotify(childId, code);
}
