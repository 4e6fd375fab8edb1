/*
 * Keeps seven combo boxes and the array chosen_ in step. SetupWindow loads both from the stored
 * column order, a selection change or Initialize updates chosen_, and ChosenItem reads only that
 * array. Settings count column kinds from 1 and lists count items from 0, so SetupWindow subtracts
 * one and StoreEventListColumns adds it back. The settings stay untouched until
 * StoreEventListColumns runs.
 */
#include "dialogs/ZeltoEventListCustomizeDlg.h"

#include <iterator>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "dialogs/DialogTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/controls/ComboBox.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

constexpr int32_t kHelpTopic = 38;
// The eight texts must stay consecutive and in the order of the kinds: item n is filled with text
// 53 + n and stored as kind n + 1.
constexpr int32_t kFirstItemText = 53;  // "Distance" .. "(Nothing)"
constexpr int32_t kItemCount = 8;
constexpr int32_t kInitialItems[kEventListChoices] = {0, 1, 2, 3, 4, 5, kEventListNothingItem};

// Rows are 16 units apart from 8 on, so the last list starts at ListY(6) = 104; ListY(7) = 120
// serves as the height of the dialog.
constexpr int32_t ListY(int32_t k) { return 8 + 16 * k; }

const platform::ControlTemplate kControls[] = {
    {kEventListCustomizeLeft, ControlKind::Static, 51, "Left", 8, ListY(0) + 2, 28, 8, platform::kSsNoWrap},
    {kEventListCustomizeLists[0], ControlKind::ComboBox, kNoText, "", 40, ListY(0), 84, 100, 0},
    {kEventListCustomizeLists[1], ControlKind::ComboBox, kNoText, "", 40, ListY(1), 84, 100, 0},
    {kEventListCustomizeLists[2], ControlKind::ComboBox, kNoText, "", 40, ListY(2), 84, 100, 0},
    {kEventListCustomizeLists[3], ControlKind::ComboBox, kNoText, "", 40, ListY(3), 84, 100, 0},
    {kEventListCustomizeLists[4], ControlKind::ComboBox, kNoText, "", 40, ListY(4), 84, 100, 0},
    {kEventListCustomizeLists[5], ControlKind::ComboBox, kNoText, "", 40, ListY(5), 84, 100, 0},
    {kEventListCustomizeLists[6], ControlKind::ComboBox, kNoText, "", 40, ListY(6), 84, 100, 0},
    {kEventListCustomizeRight, ControlKind::Static, 52, "Right", 8, ListY(6) + 2, 28, 8, platform::kSsNoWrap},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 134, 8, 50, 14, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 134, 26, 50, 14, 0},
    {kIdDlgInitialize, ControlKind::Button, 37, "Initialize", 134, 44, 50, 14, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 134, 62, 50, 14, 0},
};

const platform::DialogTemplate kTemplate{
    kEventListCustomizeDlgTemplateId, 50, "Event List Customize",
    platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame, 30, 30, 192, ListY(7), kControls,
    std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

}  // namespace

ZeltoEventListCustomizeDlg::ZeltoEventListCustomizeDlg(platform::Window* parent, int32_t templateId)
    : ZeltoDialog(parent, templateId) {
  for (int32_t k = 0; k < kEventListChoices; ++k) lists_[k] = new platform::ComboBox(this, kEventListCustomizeLists[k]);
  CreateOkButton();
  CreateCancelButton();
  CreateInitializeButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

ZeltoEventListCustomizeDlg::~ZeltoEventListCustomizeDlg() = default;

void ZeltoEventListCustomizeDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  for (int32_t k = 0; k < kEventListChoices; ++k) {
    // Emptied first, so that a repeated set-up does not append the eight items a second time.
    lists_[k]->ClearList();
    for (int32_t item = 0; item < kItemCount; ++item)
      lists_[k]->AddString(gZeltoLib ? gZeltoLib->GetText(kFirstItemText + item) : "");
    // A stored kind the lists do not hold shows as nothing rather than as no choice.
    const int32_t kind = gAppData ? gAppData->EventListColumnOrder[k + 1] : kEventListNothingItem + 1;
    // Kind 3 selects item 2, while 0 or 9 falls back to item 7. Without settings the kind is 8,
    // which also ends at item 7.
    chosen_[k] = kind >= 1 && kind <= kItemCount ? kind - 1 : kEventListNothingItem;
    lists_[k]->SetSelIndex(chosen_[k]);
  }
}

void ZeltoEventListCustomizeDlg::EvChildNotify(int32_t childId, int32_t code) {
  // The position is looked up in the table, not computed from the id, because the ids do not
  // ascend: 2187 stands before 2186.
  for (int32_t k = 0; k < kEventListChoices; ++k) {
    if (childId == kEventListCustomizeLists[k]) {
      if (code == platform::kCbnSelChange) chosen_[k] = lists_[k]->GetSelIndex();
      return;
    }
  }
  ZeltoDialog::EvChildNotify(childId, code);
}

// Sets chosen_ along with each list, so the result does not depend on a notice following
// SetSelIndex. The stored settings keep their order until the caller saves.
void ZeltoEventListCustomizeDlg::Initialize() {
  for (int32_t k = 0; k < kEventListChoices; ++k) {
    chosen_[k] = kInitialItems[k];
    lists_[k]->SetSelIndex(chosen_[k]);
  }
}

int32_t ZeltoEventListCustomizeDlg::ChosenItem(int32_t position) const {
  return position >= 1 && position <= kEventListChoices ? chosen_[position - 1] : -1;
}

void StoreEventListColumns(const ZeltoEventListCustomizeDlg& dialog, ZeltoAppData& settings) {
  settings.SetEventListItem(0, 0);
  // k stays within 1 to 7, so ChosenItem cannot return its -1 here; item 7 is stored as kind 8.
  for (int32_t k = 1; k <= kEventListChoices; ++k) settings.SetEventListItem(k, dialog.ChosenItem(k) + 1);
}
