/*
 * Edits one set of the bitmap output settings in a modal dialog. EditBitmapSettings copies the set
 * out of gAppData into a local record, runs the dialog on that record and stores it back only when
 * the result is 1. The controls write to the record while the dialog is open: the combo and the
 * radio buttons at once, the magnification when its edit loses the focus and again at OK. The set
 * number picks the array entry and also the caption of the second waveform choice.
 */
#include "dialogs/ZeltoSetupBitmapDlg.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "dialogs/DialogTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

// The order is that of ImageKind: the list index is stored as the kind, so moving an entry changes
// what a stored number means.
constexpr int32_t kKindTexts[] = {282, 284, 498};
constexpr int32_t kDisplayedStateText = 553;
constexpr int32_t kSavedStateText = 554;
// Three digits are enough for the highest value, 500; the edit is created with one more for the
// terminator.
constexpr int32_t kZoomDigits = 3;

const platform::ControlTemplate kControls[] = {
    {kSetupBitmapDlgKindCaption, ControlKind::Static, 549, "Trace type", 7, 6, 81, 8, platform::kSsNoWrap},
    {kSetupBitmapDlgKind, ControlKind::ComboBox, kNoText, "", 7, 14, 97, 39, 0},
    {kSetupBitmapDlgZoomCaption, ControlKind::Static, 550, "Magnification", 7, 30, 81, 8, platform::kSsNoWrap},
    {kSetupBitmapDlgZoom, ControlKind::Edit, kNoText, "", 7, 38, 28, 12, platform::kEsCentre},
    {-1, ControlKind::Static, kNoText, "%", 40, 40, 11, 10, platform::kSsNoWrap},
    {kSetupBitmapDlgWaveformGroup, ControlKind::GroupBox, 551, "Waveform", 8, 56, 96, 44, 0},
    {kSetupBitmapDlgInitialState, ControlKind::RadioButton, 552, "Initial State", 16, 67, 80, 12, platform::kCsGroup},
    {kSetupBitmapDlgShownState, ControlKind::RadioButton, 553, "Displayed State", 16, 80, 80, 12, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 116, 8, 40, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 116, 23, 40, 12, 0},
};

const platform::DialogTemplate kTemplate{
    kSetupBitmapDlgTemplateId, 548, "Setting of BMP", platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
    30, 30, 164, 108, kControls, std::size(kControls)};
// Declared after kTemplate and kControls because objects of one source file are initialised in the
// order they stand.
const platform::DialogTemplateRegistration kRegistration(kTemplate);

}  // namespace

BitmapSettings BitmapSettingsOf(const ZeltoAppData& settings, int32_t set) {
  const BitmapSetup setup = ReadBitmapSetup(settings, set);
  return BitmapSettings{setup.ImageKind, setup.Zoom, setup.SaveFlag};
}

void StoreBitmapSettings(ZeltoAppData& settings, int32_t set, const BitmapSettings& values) {
  // The set indexes the three arrays below, so a number outside them returns before any write and
  // leaves Modified as it was.
  if (set < 0 || set >= ZeltoAppData::kBitmapSetups) return;
  settings.BitmapImage[set] = values.ImageKind;
  settings.BitmapZoom[set] = values.Magnification;
  settings.BitmapSaveFlag[set] = values.WaveformPosition;
  // Set on every store, also when the three values equal the old ones.
  settings.Modified = 1;
}

int32_t EditBitmapSettings(platform::Window* owner, int32_t set) {
  // Without the global settings no dialog appears and the caller gets 2, the same answer as a
  // Cancel.
  if (!gAppData) return 2;
  BitmapSettings values = BitmapSettingsOf(*gAppData, set);
  ZeltoSetupBitmapDlg dialog(owner, &values, set);
  const int32_t result = dialog.Execute();
  if (result == 1) StoreBitmapSettings(*gAppData, set, values);
  return result;
}

ZeltoSetupBitmapDlg::ZeltoSetupBitmapDlg(platform::Window* parent, BitmapSettings* settings, int32_t set,
                                         int32_t templateId)
    : ZeltoDialog(parent, templateId),
      settings_(settings),
      set_(set),
      kind_(new platform::ComboBox(this, kSetupBitmapDlgKind)),
      zoom_(new platform::Edit(this, kSetupBitmapDlgZoom, kZoomDigits + 1)),
      initialState_(new platform::RadioButton(this, kSetupBitmapDlgInitialState)),
      shownState_(new platform::RadioButton(this, kSetupBitmapDlgShownState)) {
  // No help for this one.
  CreateOkButton();
  CreateCancelButton();
}

ZeltoSetupBitmapDlg::~ZeltoSetupBitmapDlg() = default;

void ZeltoSetupBitmapDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  // Comes after ApplyTemplateTexts so that this caption is the one left standing: text 554 for set
  // 1, text 553 for every other set.
  if (gZeltoLib) shownState_->SetText(gZeltoLib->GetText(set_ == 1 ? kSavedStateText : kDisplayedStateText));
  kind_->ClearList();
  // Without the text library empty entries are still added, so the indexes keep matching the
  // kinds.
  for (int32_t text : kKindTexts) kind_->AddString(gZeltoLib ? gZeltoLib->GetText(text) : "");
  kind_->SetSelIndex(settings_->ImageKind);
  zoom_->SetFilter("0-9");
  char number[16];
  std::snprintf(number, sizeof number, "%d", settings_->Magnification);
  zoom_->SetText(number);
  // Exactly one button starts checked; every position other than 0 counts as the second choice.
  initialState_->SetCheck(settings_->WaveformPosition == 0 ? platform::kChecked : platform::kUnchecked);
  shownState_->SetCheck(settings_->WaveformPosition == 0 ? platform::kUnchecked : platform::kChecked);
}

bool ZeltoSetupBitmapDlg::CanClose() {
  SettleMagnification();
  return ZeltoDialog::CanClose();
}

// A click on either waveform button goes straight into the record, so OK has nothing to collect
// from them; other ids go on to the base dialog.
bool ZeltoSetupBitmapDlg::Find(int32_t id) {
  if (id == kSetupBitmapDlgInitialState || id == kSetupBitmapDlgShownState) {
    settings_->WaveformPosition = id == kSetupBitmapDlgInitialState ? 0 : 1;
    return true;
  }
  return ZeltoDialog::Find(id);
}

void ZeltoSetupBitmapDlg::EvChildNotify(int32_t childId, int32_t code) {
  if (childId == kSetupBitmapDlgKind && code == platform::kCbnSelChange) settings_->ImageKind = kind_->GetSelIndex();
  else if (childId == kSetupBitmapDlgZoom && code == platform::kEnKillFocus) SettleMagnification();
  else ZeltoDialog::EvChildNotify(childId, code);
}

// Builds the number digit by digit and stops at the first other character. An empty edit gives 0
// and becomes 20, "7" also becomes 20, "999" becomes 500, and "150" is stored as it is.
void ZeltoSetupBitmapDlg::SettleMagnification() {
  // The edit takes digits only, at most three of them; text set from code may hold more.
  const std::string text = zoom_->GetText();
  int32_t number = 0;
  // The digit cap keeps the number at 999 or less, so the multiplication cannot overflow.
  for (size_t i = 0; i < text.size() && i < static_cast<size_t>(kZoomDigits); ++i) {
    if (text[i] < '0' || text[i] > '9') break;
    number = number * 10 + (text[i] - '0');
  }
  const int32_t clamped = std::clamp(number, kLeastMagnification, kMostMagnification);
  if (clamped != number) zoom_->SetText(std::to_string(clamped).c_str());
  settings_->Magnification = clamped;
}
