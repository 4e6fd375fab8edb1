#include "report/ZeltoItemInputDlg.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/FileDialogRequest.h"
#include "platform/DialogTemplate.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Static.h"
#include "report/ReportData.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

constexpr int32_t kHelpTopic = 71;
constexpr int32_t kNoneKind = 19;
constexpr int32_t kNoteValueLength = 50;

std::vector<platform::ControlTemplate> ItemInputControls() {
  std::vector<platform::ControlTemplate> rows;
  for (int32_t i = 0; i < kHeaderSlots; ++i) {
    const int32_t x = i < 6 ? 6 : 114;
    const int32_t y = 3 + 24 * (i % 6);
    rows.push_back({kItemInputFirstLabel + i, ControlKind::Static, kNoText, "", x, y, 102, 9, platform::kSsNoWrap});
    rows.push_back({kItemInputFirstEdit + i, ControlKind::Edit, kNoText, "", x, y + 9, 102, 12, 0});
  }
  rows.push_back({kIdDlgOk, ControlKind::Button, 34, "OK", 225, 6, 36, 12, platform::kBsDefault});
  rows.push_back({kIdDlgCancel, ControlKind::Button, 35, "Cancel", 225, 21, 36, 12, 0});
  rows.push_back({kIdDlgHelp, ControlKind::Button, 36, "Help", 225, 36, 36, 12, 0});
  return rows;
}

const std::vector<platform::ControlTemplate> kControls = ItemInputControls();
const platform::DialogTemplate kTemplate{kItemInputDlgTemplateId, 270, "ID Entry",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         20, 20, 269, 149, kControls.data(), kControls.size()};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

}  // namespace

ZeltoItemInputDlg::ZeltoItemInputDlg(platform::Window* parent, ItemTextBlock* block, int32_t mode)
    : ZeltoDialog(parent, kItemInputDlgTemplateId), block_(block), mode_(mode) {
  HelpTopic = kHelpTopic;
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  const ReportData* global = GlobalReportData();
  for (int32_t i = 0; i < kHeaderSlots; ++i) {
    kinds_[i] = !global ? kNoneKind : mode_ == 1 ? global->GetWaveItem(i) : global->GetTableItem(i);
    const int32_t chars =
        RptLayoutData::GetItemClass(kinds_[i]) == 1 ? kNoteValueLength : RptLayoutData::GetItemValueWidth();
    new platform::Static(this, kItemInputFirstLabel + i);
    new platform::Edit(this, kItemInputFirstEdit + i, chars > 0 ? chars + 1 : 0);
  }
}

ZeltoItemInputDlg::~ZeltoItemInputDlg() = default;

int32_t ZeltoItemInputDlg::SlotKind(int32_t slot) const {
  return slot >= 0 && slot < kHeaderSlots ? kinds_[slot] : kNoneKind;
}

void ZeltoItemInputDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  for (int32_t i = 0; i < kHeaderSlots; ++i) {
    platform::Window* label = ChildWithId(kItemInputFirstLabel + i);
    auto* edit = dynamic_cast<platform::Edit*>(ChildWithId(kItemInputFirstEdit + i));
    if (!label || !edit) continue;
    if (RptLayoutData::GetItemClass(kinds_[i]) == 2) {
      label->ShowWindow(platform::kSwHide);
      edit->ShowWindow(platform::kSwHide);
      continue;
    }
    SetControlText(*this, kItemInputFirstLabel + i, RptLayoutData::GetItemName(kinds_[i]));
    if (block_) edit->SetText((*block_)[i]);
  }
  filled_ = true;
}

void ZeltoItemInputDlg::EvChildNotify(int32_t childId, int32_t code) {
  const int32_t slot = childId - kItemInputFirstEdit;
  if (code != platform::kEnChange || slot < 0 || slot >= kHeaderSlots || !block_ || !filled_)
    return ZeltoDialog::EvChildNotify(childId, code);
  auto* edit = dynamic_cast<platform::Edit*>(ChildWithId(childId));
  if (!edit) return;
  const std::string text = CutToCharacters(edit->GetText(), kHeaderItemValueLength);
  std::snprintf((*block_)[slot], sizeof (*block_)[slot], "%s", text.c_str());
}
