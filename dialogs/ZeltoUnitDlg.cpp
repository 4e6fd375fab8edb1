/*
 * Lets the user choose the dB resolution and the distance unit with two groups of radio buttons.
 * SetupWindow copies the current choices from gAppData into members_ and shows them; a click
 * reaches Find, which updates members_ through the same table. This code does not write to
 * gAppData, so the new choices stay in members_.
 */
#include "dialogs/ZeltoUnitDlg.h"

#include <iterator>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/RadioChoices.h"
#include "platform/DialogTemplate.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

enum : int32_t { kDbGroup = 2041, kDb3 = 2042, kDb2 = 2043, kDb1 = 2044, kDistanceGroup = 2045, kKm = 2046, kMile = 2047, kKf = 2048 };
// The places of the two choices in members_.
enum : int32_t { kDbScaleMember = 0, kDistanceMember = 1 };
constexpr int32_t kHelpTopic = 41;

// The radio buttons keep the texts of the template: resolutions and unit names.
const platform::ControlTemplate kControls[] = {
    {kDbGroup, ControlKind::GroupBox, 100, "dB Scale", 6, 4, 74, 52, 0},
    {kDb3, ControlKind::RadioButton, kNoText, "**.***", 14, 16, 60, 10, platform::kCsGroup},
    {kDb2, ControlKind::RadioButton, kNoText, "**.**", 14, 28, 60, 10, 0},
    {kDb1, ControlKind::RadioButton, kNoText, "**.*", 14, 40, 60, 10, 0},
    {kDistanceGroup, ControlKind::GroupBox, 101, "Distance Scale", 86, 4, 74, 52, 0},
    {kKm, ControlKind::RadioButton, kNoText, "km", 94, 16, 60, 10, platform::kCsGroup},
    {kMile, ControlKind::RadioButton, kNoText, "mile", 94, 28, 60, 10, 0},
    {kKf, ControlKind::RadioButton, kNoText, "kf", 94, 40, 60, 10, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 6, 62, 48, 14, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 59, 62, 48, 14, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 112, 62, 48, 14, 0},
};
const platform::DialogTemplate kTemplate{kUnitDlgTemplateId, 99, "Unit",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 166, 82, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// Each row gives a button, the member it sets and the value it stands for: kDb2 puts 1 into
// members_[0], kMile puts 1 into members_[1]. The dB values rise as the decimals fall, from 0 for
// three decimals to 2 for one. Showing and taking a choice share this table, so they cannot
// disagree.
const RadioChoice kChoices[] = {
    {kDb3, kDbScaleMember, 0}, {kDb2, kDbScaleMember, 1}, {kDb1, kDbScaleMember, 2},
    {kKm, kDistanceMember, 0}, {kMile, kDistanceMember, 1}, {kKf, kDistanceMember, 2},
};

}  // namespace

ZeltoUnitDlg::ZeltoUnitDlg(platform::Window* owner, int32_t templateId) : ZeltoDialog(owner, templateId) {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

ZeltoUnitDlg::~ZeltoUnitDlg() = default;

void ZeltoUnitDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  // Without the global settings members_ keeps the values it already had, and those are shown.
  if (gAppData) {
    members_[kDbScaleMember] = gAppData->DbScale;
    members_[kDistanceMember] = gAppData->DistanceUnit;
  }
  // Has to follow the copy above, since the buttons are checked from members_.
  ShowRadioChoices(*this, kChoices, members_);
}

// The radio buttons are tried first; an id that is not taken there, such as that of OK, goes to
// the base dialog.
bool ZeltoUnitDlg::Find(int32_t id) { return TakeRadioChoice(kChoices, id, members_) || ZeltoDialog::Find(id); }
