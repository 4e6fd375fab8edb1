/*
 * Shows one of two versions of the confirmation, chosen in SetupWindow from the master method of
 * the running report's mode. With reference distances it displays M2Y2Diff, which the Condition
 * button can change through a second dialog; with any other method that part is hidden. Find
 * routes the two extra buttons and leaves the remaining ids to the base class. SetupWindow reads
 * gReportFlow, so the dialog needs a running report.
 */
#include "report/RptAutoCalcOkDlg.h"

#include <iterator>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/ZeltoNumericField.h"
#include "platform/DialogTemplate.h"
#include "platform/controls/Control.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "report/ZeltoDistanceSetupDlg.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

enum : int32_t { kCondition = 2581, kDeviation = 2582, kBack = 2583, kFirstLine = 2584, kSecondLine = 2585 };
enum : int32_t { kTextDone = 249, kTextDeviation = 250, kTextCondition = 251, kTextStarts = 458, kTextSure = 459,
                 kTextBack = 41 };
// The Back result that the report controller expects from its windows, next to 1 for OK and 2 for
// Cancel.
constexpr int32_t kEndBack = 4;

// The three static lines start empty because their wording depends on the master method and is
// filled in by SetupWindow.
const platform::ControlTemplate kControls[] = {
    {kIdDlgOk, ControlKind::Button, 34, "OK", 210, 6, 45, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 210, 21, 45, 12, 0},
    {kBack, ControlKind::Button, kTextBack, "Back", 210, 36, 45, 12, 0},
    {kCondition, ControlKind::Button, kTextCondition, "Condition", 210, 57, 45, 12, 0},
    {kFirstLine, ControlKind::Static, kNoText, "", 3, 9, 204, 9, platform::kSsCentre},
    {kSecondLine, ControlKind::Static, kNoText, "", 3, 27, 204, 18, platform::kSsCentre},
    {kDeviation, ControlKind::Static, kNoText, "", 57, 45, 76, 9, platform::kSsRight | platform::kSsNoWrap},
};
const platform::DialogTemplate kTemplate{kAutoCalcOkDlgTemplateId, 248, "Automatic Calculation Check",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 260, 76, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// An id that is absent or does not belong to a Control is skipped silently.
void SetItemText(platform::Dialog& d, int32_t id, const char* text) {
  if (auto* c = dynamic_cast<platform::Control*>(d.ChildWithId(id))) c->SetText(text);
}

}  // namespace

RptAutoCalcOkDlg::RptAutoCalcOkDlg(platform::Window* parent, ReportData* data)
    : ZeltoDialog(parent, kAutoCalcOkDlgTemplateId), data_(data) {
  CreateOkButton();
  CreateCancelButton();
}

void RptAutoCalcOkDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  // Master methods are stored per report mode: index 1 for the waveform print, 0 for every other
  // mode.
  const int32_t mode = gReportFlow->GetMode() == ReportModeWavePrint ? 1 : 0;
  // Without data this is false, so the reference-distance version appears, with its deviation line
  // left empty.
  const bool markers = data_ && data_->GetMasterMode(mode) != MasterMethodReferenceDistance;
  if (markers) {
    SetItemText(*this, kFirstLine, "");
    SetItemText(*this, kSecondLine, gZeltoLib ? gZeltoLib->JoinTexts(kTextStarts, kTextSure) : "");
    for (int32_t id : {kCondition, kDeviation})
      if (platform::Window* w = ChildWithId(id)) w->ShowWindow(platform::kSwHide);
    // Leaving here keeps ShowDeviation from writing to the line just hidden.
    return;
  }
  if (gZeltoLib) {
    SetItemText(*this, kFirstLine, gZeltoLib->GetText(kTextDone));
    SetItemText(*this, kSecondLine, gZeltoLib->GetText(kTextDeviation));
  }
  ShowDeviation();
}

void RptAutoCalcOkDlg::ShowDeviation() {
  if (!data_) return;
  const ToleranceValue& t = data_->M2Y2Diff;
  // The same argument goes to both calls so that the number and its unit belong together.
  const std::string text = ZeltoNumericField::FormatValue("%.2lf", t.GetValue(-1)) + " " + t.GetUnitName(-1);
  SetItemText(*this, kDeviation, text.c_str());
}

void RptAutoCalcOkDlg::CmCondition() {
  if (!data_) return;
  DistanceSetupData copy;
  // The second dialog edits this copy, so leaving it with anything but 1 keeps the report's
  // deviation as it was.
  copy.EditKind = 1;
  copy.Value = data_->M2Y2Diff;
  ZeltoDistanceSetupDlg dialog(this, &copy);
  if (dialog.Execute() != 1) return;
  data_->M2Y2Diff = copy.Value;
  // The line holds plain text, so it has to be written again after the value changes.
  ShowDeviation();
}

bool RptAutoCalcOkDlg::Find(int32_t id) {
  if (id == kCondition) {
    CmCondition();
    return true;
  }
  if (id == kBack) {
    // Closes the dialog with 4 without touching data_, so an already accepted Condition edit stays
    // in force.
    EndDialog(kEndBack);
    return true;
  }
  return ZeltoDialog::Find(id);
}
