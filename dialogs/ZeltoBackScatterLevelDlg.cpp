/*
 * Edits one level in a modal box: the wavelength is shown as plain text, and the level goes
 * through level_, a numeric field that joins the edit and the spin. SetupWindow prepares the
 * controls, child notifications are offered to level_ before the base class, and CanClose settles
 * the field before the dialog may end.
 */
#include "dialogs/ZeltoBackScatterLevelDlg.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "dialogs/DialogTexts.h"
#include "platform/DialogTemplate.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

enum : int32_t { kWavelength = 2101, kLevelEdit = 2102, kLevelSpin = 2103, kLevelUnit = 2104 };
constexpr int32_t kHelpTopic = 32;

// The spin bar touches the edit it belongs to: 68 + 40 = 108.
const platform::ControlTemplate kControls[] = {
    {kWavelength, ControlKind::Static, kNoText, "", 8, 10, 56, 10, platform::kSsNoWrap},
    {kLevelEdit, ControlKind::Edit, kNoText, "", 68, 8, 40, 12, 0},
    {kLevelSpin, ControlKind::ScrollBar, kNoText, nullptr, 108, 8, 8, 12, 0},
    {kLevelUnit, ControlKind::Static, kNoText, "dB", 120, 10, 20, 10, platform::kSsNoWrap},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 6, 30, 44, 14, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 54, 30, 44, 14, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 102, 30, 44, 14, 0},
};
const platform::DialogTemplate kTemplate{kBackScatterLevelDlgTemplateId, 44, "Back Scatter Level",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 152, 50, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// No change handler: the level is only taken at a focus loss, a spin step or OK.
NumericFieldSpec LevelSpec() { return {kLevelEdit, kLevelSpin, "0-9.-", "%.2lf", 6, -64.99, -10.00, 0.01, false}; }

}  // namespace

std::string BackScatterWavelengthText(double micrometres) {
  char text[48];
  std::snprintf(text, sizeof text, "%.3lf", micrometres);
  const size_t n = std::strlen(text);
  // One zero goes at most, so 1.300 becomes 1.30 and not 1.3. The test for a point keeps a zero
  // that is not a decimal.
  if (n > 0 && text[n - 1] == '0' && std::strchr(text, '.')) text[n - 1] = 0;
  return std::string(text) + " um";
}

// level_ gets the starting level here, but its controls are not set up until SetupWindow.
ZeltoBackScatterLevelDlg::ZeltoBackScatterLevelDlg(platform::Window* owner, BackScatterLevelData& data,
                                                   int32_t templateId)
    : ZeltoDialog(owner, templateId), data_(&data), level_(*this, LevelSpec(), data.Level) {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

ZeltoBackScatterLevelDlg::~ZeltoBackScatterLevelDlg() = default;

void ZeltoBackScatterLevelDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  SetControlText(*this, kWavelength, BackScatterWavelengthText(data_->Wavelength).c_str());
  level_.Setup();
}

bool ZeltoBackScatterLevelDlg::CanClose() {
  level_.Settle();
  return ZeltoDialog::CanClose();
}

void ZeltoBackScatterLevelDlg::EvChildNotify(int32_t childId, int32_t code) {
  // level_ answers true for a notification it has used; the others go on to the base class.
  if (!level_.Notify(childId, code)) ZeltoDialog::EvChildNotify(childId, code);
}
