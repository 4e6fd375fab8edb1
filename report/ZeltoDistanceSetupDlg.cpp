#include "report/ZeltoDistanceSetupDlg.h"

#include <iterator>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/ZeltoNumericField.h"
#include "platform/DialogTemplate.h"
#include "platform/ScrollBar.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Control.h"
#include "platform/controls/Edit.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

enum : int32_t { kExplanation = 2441, kValueEdit = 2442, kValueSpin = 2443, kUnitList = 2444, kInitialize = 2445 };
enum : int32_t { kTextMasterCaption = 253, kTextMasterExplanation = 254, kTextDeviationCaption = 255,
                 kTextDeviationExplanation = 256 };
constexpr int32_t kMaxChars = 8;
constexpr double kStep = 0.01;

const platform::ControlTemplate kControls[] = {
    {kIdDlgOk, ControlKind::Button, 34, "OK", 172, 6, 46, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 172, 21, 46, 12, 0},
    {kInitialize, ControlKind::Button, 37, "Initialize", 172, 36, 46, 12, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 172, 51, 46, 12, 0},
    {kExplanation, ControlKind::Static, kNoText, "", 12, 6, 150, 18, 0},
    {kValueEdit, ControlKind::Edit, kNoText, "", 48, 30, 36, 12, 0},
    {kValueSpin, ControlKind::ScrollBar, kNoText, nullptr, 84, 30, 6, 12, 0},
    {kUnitList, ControlKind::ComboBox, kNoText, nullptr, 93, 30, 30, 36, 0},
};
const platform::DialogTemplate kTemplate{kDistanceSetupDlgTemplateId, kNoText, "",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 224, 70, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// The lines of the unit list per distance-unit setting, as tolerance unit indices (-1: none).
constexpr int32_t kUnitLines[3][3] = {{0, 2, 1}, {0, 5, -1}, {0, 4, 3}};
const char* const kUnitLineNames[3][3] = {{"[%]", "[m]", "[km]"}, {"[%]", "[mile]", nullptr}, {"[%]", "[f]", "[kf]"}};

int32_t DistanceSetting() {
  const int32_t s = gAppData ? gAppData->DistanceUnit : 0;
  return s >= 0 && s < 3 ? s : 0;
}

int32_t LineOfUnit(int32_t unit) {
  switch (unit) {
    case 2: case 4: case 5: return 1;
    case 1: case 3: return 2;
    default: return 0;
  }
}

const char* Text(int32_t id, const char* fallback) {
  return gZeltoLib ? gZeltoLib->GetText(id) : fallback;
}

}  // namespace

ZeltoDistanceSetupDlg::ZeltoDistanceSetupDlg(platform::Window* parent, DistanceSetupData* record)
    : ZeltoDialog(parent, kDistanceSetupDlgTemplateId),
      record_(record),
      edit_(new platform::Edit(this, kValueEdit, kMaxChars + 1)),
      spin_(new platform::ScrollBar(this, kValueSpin, 0, 0, 0, 0, false)),
      units_(new platform::ComboBox(this, kUnitList)) {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = record_ && record_->EditKind == 0 ? 63 : 61;
}

void ZeltoDistanceSetupDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  const bool master = record_ && record_->EditKind == 0;
  SetCaption(master ? Text(kTextMasterCaption, "Error Setting of Master Distance")
                    : Text(kTextDeviationCaption, "Deviation of connection point distance"));
  if (auto* c = dynamic_cast<platform::Control*>(ChildWithId(kExplanation)))
    c->SetText(master ? Text(kTextMasterExplanation, "") : Text(kTextDeviationExplanation, ""));
  edit_->SetFilter(".0-9");
  spin_->SetRange(-1, 1);
  spin_->SetPosition(0);
  units_->ClearList();
  for (const char* name : kUnitLineNames[DistanceSetting()])
    if (name) units_->AddString(name);
  ShowValue();
}

int32_t ZeltoDistanceSetupDlg::SelectedUnit() const {
  const int32_t line = units_->GetSelIndex();
  if (line < 0 || line >= 3) return record_->Value.GetUnit();
  const int32_t unit = kUnitLines[DistanceSetting()][line];
  return unit < 0 ? record_->Value.GetUnit() : unit;
}

void ZeltoDistanceSetupDlg::ShowValue() {
  if (!record_) return;
  edit_->SetText(ZeltoNumericField::FormatValue("%.2lf", record_->Value.GetValue(-1)).c_str());
  units_->SetSelIndex(LineOfUnit(record_->Value.GetUnit()));
}

void ZeltoDistanceSetupDlg::Accept(double delta) {
  if (!record_) return;
  double v = record_->Value.GetValue(-1);
  // A text that is no number keeps the value it replaced.
  ZeltoNumericField::ReadNumber(edit_->GetText().substr(0, kMaxChars), v);
  record_->Value.Set(v + delta, SelectedUnit());
  ShowValue();
}

void ZeltoDistanceSetupDlg::EvChildNotify(int32_t childId, int32_t code) {
  if (childId == kValueEdit && code == platform::kEnKillFocus) return Accept(0.0);
  if (childId == kValueSpin) {
    if (code == platform::kSbLineUp) Accept(kStep);
    if (code == platform::kSbLineDown) Accept(-kStep);
    spin_->SetPosition(0);
    return;
  }
  if (childId == kUnitList && code == platform::kCbnSelChange) return Accept(0.0);
  ZeltoDialog::EvChildNotify(childId, code);
}

bool ZeltoDistanceSetupDlg::Find(int32_t id) {
  if (id == kInitialize) {
    Initialize();
    return true;
  }
  return ZeltoDialog::Find(id);
}

void ZeltoDistanceSetupDlg::Initialize() {
  if (!record_) return;
  record_->Value = ToleranceValue();
  ShowValue();
}

bool ZeltoDistanceSetupDlg::CanClose() {
  Accept(0.0);
  return ZeltoDialog::CanClose();
}
