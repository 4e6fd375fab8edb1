/*
 * Lets the user choose all pages or a range and puts the choice into the report's run settings.
 * SetupWindow finds the page count for the current report mode and starts from the full range.
 * From then on 1 <= from_ <= to_ <= last_ holds, because edits and spins reach from_ and to_ only
 * through SetFromPage and SetToPage, which clamp the value and show it again. CmOk converts these
 * 1-based pages to the 0-based ones that the report keeps.
 */
#include "dialogs/ZeltoReportDlg.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "dialogs/DialogTexts.h"
#include "platform/DialogTemplate.h"
#include "platform/Printer.h"
#include "platform/ScrollBar.h"
#include "platform/controls/Button.h"
#include "platform/controls/Control.h"
#include "platform/controls/Edit.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "ui/ZeltoApp.h"

namespace {

using platform::ControlKind;
using platform::kNoText;

enum : int32_t {
  kPrinterName = 2501, kRangeGroup = 2502, kAllRadio = 2503, kPagesRadio = 2504, kFromEdit = 2505,
  kToEdit = 2506, kFromSpin = 2507, kToSpin = 2508, kFromLabel = 2509, kToLabel = 2510, kPrinterLabel = 2511,
  kHiddenButton = 2512,
};
constexpr int32_t kHelpTopic = 66;
// The edits are read up to this length; a nine-digit number plus a step still fits int32_t.
constexpr int32_t kReadChars = 9;

const platform::ControlTemplate kControls[] = {
    {kPrinterLabel, ControlKind::Static, 260, "Printer", 8, 8, 36, 10, 0},
    {kPrinterName, ControlKind::Static, kNoText, "", 46, 8, 130, 10, platform::kSsNoWrap},
    {kRangeGroup, ControlKind::GroupBox, 261, "Printer Range", 6, 24, 170, 58, 0},
    {kAllRadio, ControlKind::RadioButton, 262, "All", 14, 38, 60, 10, platform::kCsGroup},
    {kPagesRadio, ControlKind::RadioButton, 263, "Pages", 14, 58, 40, 10, 0},
    {kFromLabel, ControlKind::Static, 264, "from", 56, 59, 20, 10, 0},
    {kFromEdit, ControlKind::Edit, kNoText, "", 78, 57, 28, 12, 0},
    {kFromSpin, ControlKind::ScrollBar, kNoText, nullptr, 106, 57, 8, 12, 0},
    {kToLabel, ControlKind::Static, 265, "to", 120, 59, 12, 10, 0},
    {kToEdit, ControlKind::Edit, kNoText, "", 134, 57, 28, 12, 0},
    {kToSpin, ControlKind::ScrollBar, kNoText, nullptr, 162, 57, 8, 12, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 184, 6, 46, 14, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 184, 24, 46, 14, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 184, 42, 46, 14, 0},
    {kHiddenButton, ControlKind::Button, kNoText, "", 184, 62, 46, 14, platform::kCsHidden},
};
const platform::DialogTemplate kTemplate{kReportDlgTemplateId, 81, "Print",
                                         platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                         40, 40, 238, 90, kControls, std::size(kControls)};
const platform::DialogTemplateRegistration kRegistration(kTemplate);

// Everything that is usable only while Pages is chosen; the labels are listed too, so that they
// grey together with their edits.
constexpr int32_t kRangeControls[] = {kFromEdit, kToEdit, kFromSpin, kToSpin, kFromLabel, kToLabel};

std::string NumberText(int32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%d", v);
  return buffer;
}

}  // namespace

ZeltoReportDlg::ZeltoReportDlg(platform::Window* parent, ReportData* report, int32_t templateId)
    : ZeltoDialog(parent, templateId),
      report_(report),
      allRadio_(new platform::RadioButton(this, kAllRadio)),
      pagesRadio_(new platform::RadioButton(this, kPagesRadio)),
      fromEdit_(new platform::Edit(this, kFromEdit, kReadChars + 1)),
      toEdit_(new platform::Edit(this, kToEdit, kReadChars + 1)),
      fromSpin_(new platform::ScrollBar(this, kFromSpin, 0, 0, 0, 0, false)),
      toSpin_(new platform::ScrollBar(this, kToSpin, 0, 0, 0, 0, false)) {
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  HelpTopic = kHelpTopic;
}

ZeltoReportDlg::~ZeltoReportDlg() = default;

void ZeltoReportDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  SetControlText(*this, kPrinterName, gZeltoApp ? gZeltoApp->GetPrinter().DeviceName().c_str() : "");
  // The dialog opens on All, whatever range was stored by an earlier run.
  allRadio_->SetCheck(platform::kChecked);
  pagesRadio_->SetCheck(platform::kUnchecked);
  all_ = true;
  fromEdit_->SetFilter("0-9");
  toEdit_->SetFilter("0-9");
  for (platform::ScrollBar* spin : {fromSpin_, toSpin_}) {
    spin->SetRange(-1, 1);
    spin->SetPosition(0);
  }
  mode_ = gReportFlow->GetMode();
  last_ = 1;
  // The waveform call gives the last page counted from 0, hence the added 1; the table call is
  // taken as a count already.
  if (report_) last_ = mode_ == ReportModeWavePrint ? report_->GetWaveLastPage() + 1 : report_->GetTotalTablePageCount(1);
  // A report without pages still counts as one. ReadPage clamps to 1..last_, and std::clamp is
  // undefined when its upper bound lies below the lower one.
  last_ = std::max(last_, 1);
  from_ = 1;
  to_ = last_;
  fromEdit_->SetText(NumberText(from_).c_str());
  toEdit_->SetText(NumberText(to_).c_str());
  // Comes after the radio buttons are set, since it reads all_ back from them; here it greys the
  // range controls.
  ApplyRangeChoice();
}

void ZeltoReportDlg::ApplyRangeChoice() {
  all_ = allRadio_->GetCheck() == platform::kChecked;
  for (int32_t id : kRangeControls)
    if (platform::Window* c = ChildWithId(id)) c->EnableWindow(!all_);
}

int32_t ZeltoReportDlg::ReadPage(const platform::Edit& edit, int32_t step) const {
  const std::string text = edit.GetText().substr(0, kReadChars);
  // An empty edit means page 1, and the step is ignored.
  if (text.empty()) return 1;
  int32_t v = 0;
  std::from_chars(text.data(), text.data() + text.size(), v);
  // With last_ at 12, "40" gives 12 and "0" gives 1. Text without digits leaves v at 0 and so also
  // ends at 1, unless a step moves it within the range.
  return std::clamp(v + step, 1, last_);
}

void ZeltoReportDlg::SetFromPage(int32_t step) {
  // The other end stays put and limits this one: with to_ at 5, typing 8 gives 5. To move the
  // range up, the last page has to be raised first.
  from_ = std::min(ReadPage(*fromEdit_, step), to_);
  fromEdit_->SetText(NumberText(from_).c_str());
}

void ZeltoReportDlg::SetToPage(int32_t step) {
  // The mirror case: with from_ at 3, typing 2 gives 3.
  to_ = std::max(ReadPage(*toEdit_, step), from_);
  toEdit_->SetText(NumberText(to_).c_str());
}

bool ZeltoReportDlg::Find(int32_t id) {
  if (id == kAllRadio || id == kPagesRadio) {
    ApplyRangeChoice();
    return true;
  }
  // The spare button does nothing.
  if (id == kHiddenButton) return true;
  return ZeltoDialog::Find(id);
}

void ZeltoReportDlg::EvChildNotify(int32_t childId, int32_t code) {
  if (code == platform::kEnKillFocus && childId == kFromEdit) return SetFromPage(0);
  if (code == platform::kEnKillFocus && childId == kToEdit) return SetToPage(0);
  if (childId == kFromSpin || childId == kToSpin) {
    // Codes other than the two line steps give 0; they leave the page alone and only bring the
    // spin back to the middle.
    const int32_t step = code == platform::kSbLineUp ? 1 : code == platform::kSbLineDown ? -1 : 0;
    if (step != 0) {
      if (childId == kFromSpin)
        SetFromPage(step);
      else
        SetToPage(step);
    }
    (childId == kFromSpin ? fromSpin_ : toSpin_)->SetPosition(0);
    return;
  }
  ZeltoDialog::EvChildNotify(childId, code);
}

void ZeltoReportDlg::CmOk() {
  // Without a report nothing is stored, and OK still goes on to the base class.
  if (report_) {
    RptDataData& r = *report_;
    if (all_) {
      // The whole document, for whichever printout asks next.
      if (mode_ == ReportModeWavePrint)
        r.SetWavePrintPages(0);
      else
        r.SetTablePrintPages(0);
      // Stored pages count from 0, so a last_ of 12 is stored as 0 to 11.
      r.SetTablePrintFrom(0);
      r.SetTablePrintTo(last_ - 1);
      r.SetWavePrintFrom(0);
      r.SetWavePrintTo(last_ - 1);
    } else {
      // What the edits show is the range, also when OK comes straight after typing.
      SetFromPage(0);
      // The first page has just been settled against the old to_; settling the last page against
      // the new from_ keeps the two in order, whichever edit was typed in last.
      SetToPage(0);
      if (mode_ == ReportModeWavePrint) {
        r.SetWavePrintPages(1);
        // Pages 3 to 5 on screen are stored as 2 and 4.
        r.SetWavePrintFrom(from_ - 1);
        r.SetWavePrintTo(to_ - 1);
      } else {
        r.SetTablePrintPages(1);
        r.SetTablePrintFrom(from_ - 1);
        r.SetTablePrintTo(to_ - 1);
      }
    }
  }
  ZeltoDialog::CmOk();
}
