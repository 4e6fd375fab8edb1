/*
 * Runs the limits dialog, which edits ten connect-type names with their splice and return limits,
 * and the small summary dialog opened from it. SetupWindow copies the limits from the report into
 * SpliceValue and ReturnValue, in units of 0.001 dB, and shows them as dB text. Leaving a limit
 * edit or clicking its spin goes through EvChildNotify to TakeLimit, which reads the text, has
 * ClampLimit step, bound and store it, and shows the result. Names stay in their edits until CmOk,
 * which checks them and then writes names and limits to the report together.
 */
#include "report/RptRequireDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoLib.h"
#include "dialogs/DialogTexts.h"
#include "dialogs/FileDialogRequest.h"
#include "dialogs/ZeltoNumericField.h"
#include "platform/DialogTemplate.h"
#include "platform/MessageBox.h"
#include "platform/ScrollBar.h"
#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "report/ReportData.h"

// The ids follow no regular step from row to row, so code must go through this table and not
// compute an id from the row number.
const RptRequireRowIds kRptRequireRowIds[kRptRequireRows] = {
    {2627, 2634, 2628, 2629, 2632, 2668, 2702, 2703}, {2621, 2635, 2622, 2623, 2630, 2625, 2626, 2631},
    {2624, 2642, 2636, 2638, 2640, 2637, 2639, 2641}, {2643, 2650, 2644, 2646, 2648, 2645, 2647, 2649},
    {2651, 2658, 2652, 2654, 2656, 2653, 2655, 2657}, {2659, 2666, 2660, 2662, 2664, 2661, 2663, 2665},
    {2667, 2674, 2704, 2670, 2672, 2669, 2671, 2673}, {2675, 2682, 2676, 2678, 2680, 2677, 2679, 2681},
    {2683, 2690, 2684, 2686, 2688, 2685, 2687, 2689}, {2691, 2698, 2692, 2694, 2696, 2693, 2695, 2697},
};

namespace {

using platform::ControlKind;
using platform::kNoText;

constexpr int32_t kRequireHelpTopic = 69;
constexpr int32_t kCalcModeHelpTopic = 85;
constexpr int32_t kNameHeading = 2699;
constexpr int32_t kSpliceHeading = 2700;
// Equals kConnectNameLength, the room the report has for a stored connect name; raise both
// together.
constexpr int32_t kNameBytes = 10;
constexpr int32_t kLimitBytes = 10;
constexpr int32_t kRowLabelTexts[kRptRequireRows] = {407, 408, 409, 529, 530, 531, 532, 533, 534, 535};
enum : int32_t { kOverlapText = 539, kUsedDeletedText = 540, kReflectText = 538, kReturnLossText = 567,
                 kNRefText = 228, kRefText = 229 };

// Spins stand in the middle of their range so that both arrows always step.
constexpr int32_t kSpinMiddle = 0;

// Step, Low and High are in 0.001 dB like the stored limits, while Format prints the value after
// its conversion to dB.
struct LimitRule {
  int32_t Step;  // 0.001 dB
  int32_t Low, High;
  const char* Format;
};
// Splice comes first, then return, as ShowLimit indexes by kind. Splice limits run from 0.01 to
// 9.99 dB in steps of 0.01, return limits from 0.1 to 99.0 dB in steps of 0.1; the decimals of
// each format match its step.
constexpr LimitRule kLimitRules[2] = {{10, 10, 9990, "%.2lf"}, {100, 100, 99000, "%.1lf"}};

// Builds the control list in a loop because the ten rows differ just in ids, label and height: row
// r stands at y = 20 + 12 * r, so the last one is at 128 in a dialog 149 high.
std::vector<platform::ControlTemplate> RequireControls() {
  std::vector<platform::ControlTemplate> rows;
  for (int32_t r = 0; r < kRptRequireRows; ++r) {
    const RptRequireRowIds& id = kRptRequireRowIds[r];
    const int32_t y = 20 + 12 * r;
    // Row 1 has no return limit of its own to edit.
    const uint32_t hiddenReturn = r == 0 ? platform::kCsHidden : 0;
    const uint32_t disabledSpin = r == 0 ? platform::kCsDisabled : 0;
    rows.push_back({id.Label, ControlKind::Static, kRowLabelTexts[r], "", 8, y + 1, 65, 9, platform::kSsNoWrap});
    rows.push_back({id.Name, ControlKind::Edit, kNoText, "", 72, y, 50, 10, 0});
    rows.push_back({id.Splice, ControlKind::Edit, kNoText, "", 128, y, 24, 10, platform::kEsRight});
    rows.push_back({id.SpliceSpin, ControlKind::ScrollBar, kNoText, nullptr, 152, y, 6, 10, platform::kCsNoTabStop});
    rows.push_back({id.SpliceUnit, ControlKind::Static, kNoText, "dB", 160, y + 1, 12, 9, platform::kSsNoWrap});
    rows.push_back({id.Return, ControlKind::Edit, kNoText, "", 176, y, 24, 10, platform::kEsRight | hiddenReturn});
    rows.push_back({id.ReturnSpin, ControlKind::ScrollBar, kNoText, nullptr, 200, y, 6, 10,
                    platform::kCsNoTabStop | disabledSpin});
    rows.push_back({id.ReturnUnit, ControlKind::Static, kNoText, "dB", 208, y + 1, 12, 9,
                    platform::kSsNoWrap | hiddenReturn});
  }
  rows.push_back({kNameHeading, ControlKind::Static, 536, "Event Type", 72, 9, 54, 9, platform::kSsNoWrap});
  rows.push_back({kSpliceHeading, ControlKind::Static, 537, "Splice Loss", 128, 9, 46, 9, platform::kSsNoWrap});
  // Left without text because SetupWindow picks the heading by table format.
  rows.push_back({kRptRequireReturnHeading, ControlKind::Static, kNoText, "", 176, 9, 46, 9, platform::kSsNoWrap});
  rows.push_back({kIdDlgOk, ControlKind::Button, 34, "OK", 229, 8, 45, 12, platform::kBsDefault});
  rows.push_back({kIdDlgCancel, ControlKind::Button, 35, "Cancel", 229, 23, 45, 12, 0});
  rows.push_back({kIdDlgHelp, ControlKind::Button, 36, "Help", 229, 38, 45, 12, 0});
  rows.push_back({kRptRequireSummary, ControlKind::Button, 430, "Summary", 229, 56, 45, 12, 0});
  return rows;
}

// Must stay defined before kRequireTemplate, which keeps a raw pointer into this vector and its
// size. Objects in one source file are initialized in order of definition, so swapping them would
// register a template made from an unbuilt vector.
const std::vector<platform::ControlTemplate> kRequireControls = RequireControls();
const platform::DialogTemplate kRequireTemplate{kRptRequireDlgTemplateId, 406, "Limits Setup",
                                                platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
                                                20, 20, 284, 149, kRequireControls.data(), kRequireControls.size()};
const platform::DialogTemplateRegistration kRequireRegistration(kRequireTemplate);

const platform::ControlTemplate kCalcModeControls[] = {
    {kRptCalcModeGroup, ControlKind::GroupBox, 431, "Calc Mode", 9, 6, 93, 36, 0},
    {kRptCalcModeStandard, ControlKind::RadioButton, 432, "Standard", 20, 15, 70, 10, platform::kCsGroup},
    {kRptCalcModeAbsolute, ControlKind::RadioButton, 433, "Absolute", 20, 27, 70, 10, 0},
    {kRptCalcModePrintout, ControlKind::CheckBox, 541, "Printout", 20, 47, 72, 10, 0},
    {kIdDlgOk, ControlKind::Button, 34, "OK", 111, 6, 45, 12, platform::kBsDefault},
    {kIdDlgCancel, ControlKind::Button, 35, "Cancel", 111, 21, 45, 12, 0},
    {kIdDlgHelp, ControlKind::Button, 36, "Help", 111, 36, 45, 12, 0},
};
const platform::DialogTemplate kCalcModeTemplate{
    kRptRequireCalcModeDlgTemplateId, 430, "Summary", platform::kDsCaption | platform::kDsSysMenu | platform::kDsModalFrame,
    30, 30, 164, 61, kCalcModeControls, std::size(kCalcModeControls)};
const platform::DialogTemplateRegistration kCalcModeRegistration(kCalcModeTemplate);

// Gives "" while there is no library object, so callers need no check of their own.
const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

// Gives null when the id is absent or its control is of another class. Callers use the result
// directly, so an id passed here must belong to a control object of type T made in the
// constructor.
template <class T>
T* Child(const platform::Window& w, int32_t id) {
  return dynamic_cast<T*>(w.ChildWithId(id));
}

void Hide(const platform::Window& w, int32_t id) {
  if (platform::Window* c = w.ChildWithId(id)) c->ShowWindow(platform::kSwHide);
}

// Where a master or reference column type code names its connect type: codes 0, 1 and 2 the
// second row, 3 and 4 the third and so on; -1 for a code past the ten rows.
int32_t RowOfColumnType(int32_t t) {
  // Division truncates toward zero, so code 0 gives -1 / 2 = 0 and row 1, like codes 1 and 2. Code
  // 18 gives 17 / 2 + 1 = 9, the last row; code 19 gives 10 and thus -1.
  const int32_t row = (t - 1) / 2 + 1;
  return row >= 0 && row < kRptRequireRows ? row : -1;
}

}  // namespace

// ---- Limits

RptRequireDlg::RptRequireDlg(platform::Window* parent, ReportData* report)
    : ZeltoDialog(parent, kRptRequireDlgTemplateId), report_(report) {
  HelpTopic = kRequireHelpTopic;
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  // These objects give the template's controls their class, which the typed lookups by Child
  // depend on. The sizes are one above the byte limits; NameText and TakeLimit cut the text to the
  // limits themselves.
  for (const RptRequireRowIds& id : kRptRequireRowIds) {
    new platform::Edit(this, id.Name, kNameBytes + 1);
    new platform::Edit(this, id.Splice, kLimitBytes + 1);
    new platform::Edit(this, id.Return, kLimitBytes + 1);
    new platform::ScrollBar(this, id.SpliceSpin, 0, 0, 0, 0, false);
    new platform::ScrollBar(this, id.ReturnSpin, 0, 0, 0, 0, false);
  }
}

void RptRequireDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  if (!report_) return;
  const ReportData& r = *report_;
  const int32_t format = r.GetTableFormat();
  // Kept for the life of the dialog, so CmOk writes the limits back to the set they were read
  // from.
  set_ = r.GetLimitSet();
  SetControlText(*this, kRptRequireReturnHeading, Text(format == 1 ? kReflectText : kReturnLossText));
  for (int32_t i = 0; i < kRptRequireRows; ++i) {
    const RptRequireRowIds& id = kRptRequireRowIds[i];
    std::string name = r.GetConnectName(i);
    // The first two rows name the default types when nothing is stored; only OK stores them.
    if (name.empty() && i < 2) {
      static const char* const kLetters[2][2] = {{"n", "N"}, {"c", "C"}};
      const int32_t display = r.GetConnectDisplay();
      // Display 2 uses the words; otherwise the column picks small or capital letters, so row 1
      // under display 1 gives "C".
      name = display == 2 ? Text(i == 0 ? kNRefText : kRefText) : kLetters[i][display == 1 ? 1 : 0];
    }
    Child<platform::Edit>(*this, id.Name)->SetText(name.c_str());
    // Taken over as stored, without bounds; a limit is clamped when TakeLimit first handles it.
    SpliceValue[i] = r.GetSpliceLimit(set_, i);
    ReturnValue[i] = r.GetReturnLimit(set_, i);
    for (int32_t kind : {Splice, Return}) {
      Child<platform::Edit>(*this, kind == Splice ? id.Splice : id.Return)->SetFilter("0-9.-");
      auto* spin = Child<platform::ScrollBar>(*this, kind == Splice ? id.SpliceSpin : id.ReturnSpin);
      spin->SetRange(kSpinMiddle - 1, kSpinMiddle + 1);
      spin->SetPosition(kSpinMiddle);
      ShowLimit(i, kind);
    }
  }
  StepPending = StepDown = CurrentRow = 0;
  // Formats other than 1 and 2 have no return column. Their return limits are hidden but still
  // loaded above, so CmOk writes them back unchanged.
  if (format != 1 && format != 2) {
    for (const RptRequireRowIds& id : kRptRequireRowIds)
      for (int32_t c : {id.Return, id.ReturnSpin, id.ReturnUnit}) Hide(*this, c);
    Hide(*this, kRptRequireReturnHeading);
  }
  // The template hides the first row's return edit and unit but merely disables its spin, so the
  // spin is hidden here for the formats that keep the column.
  Hide(*this, kRptRequireRowIds[0].ReturnSpin);
}

// Finds the row, the kind and whether the control is the spin or the edit. For other ids, such as
// the name edits, it returns false and leaves the three outputs untouched.
bool RptRequireDlg::LimitOfControl(int32_t id, int32_t& row, int32_t& kind, bool& spin) {
  for (int32_t i = 0; i < kRptRequireRows; ++i) {
    const RptRequireRowIds& r = kRptRequireRowIds[i];
    if (id != r.Splice && id != r.SpliceSpin && id != r.Return && id != r.ReturnSpin) continue;
    row = i;
    kind = id == r.Splice || id == r.SpliceSpin ? Splice : Return;
    spin = id == r.SpliceSpin || id == r.ReturnSpin;
    return true;
  }
  return false;
}

// Shows the stored value, not what was typed: a splice limit of 250 appears as 0.25, a return
// limit of 14500 as 14.5.
void RptRequireDlg::ShowLimit(int32_t row, int32_t kind) {
  const RptRequireRowIds& id = kRptRequireRowIds[row];
  const int32_t value = kind == Splice ? SpliceValue[row] : ReturnValue[row];
  const std::string text = ZeltoNumericField::FormatValue(kLimitRules[kind].Format, value * 0.001);
  Child<platform::Edit>(*this, kind == Splice ? id.Splice : id.Return)->SetText(text.c_str());
}

// Reads the edit even when a spin was clicked, so a typed but not yet accepted number is the base
// of the step. With "0.5" in a splice edit, an up click gives 500 + 10 = 510 and shows 0.51.
void RptRequireDlg::TakeLimit(int32_t row, int32_t kind) {
  // ClampLimit stores into CurrentRow, so this must be set before it is called.
  CurrentRow = row;
  const RptRequireRowIds& id = kRptRequireRowIds[row];
  const std::string text = Child<platform::Edit>(*this, kind == Splice ? id.Splice : id.Return)->GetText();
  // A text that reads as no number keeps the value taken in last.
  int32_t value = kind == Splice ? SpliceValue[row] : ReturnValue[row];
  double dB = 0.0;
  // Rounding absorbs the binary error of the product, which plain truncation could turn into a
  // value one unit too low.
  if (ZeltoNumericField::ReadNumber(text.substr(0, kLimitBytes), dB)) value = RoundToInt(dB * 1000.0);
  ClampLimit(kind, value);
  ShowLimit(row, kind);
}

// Applies a pending spin step, bounds the result and stores it in CurrentRow. A splice limit of
// 9990 stepped up gives 10000 and is held at 9990; one of 10 stepped down gives 0 and is held at
// 10.
int32_t RptRequireDlg::ClampLimit(int32_t kind, int32_t value) {
  const LimitRule& rule = kLimitRules[kind == Splice ? 0 : 1];
  // Wider than the input, so adding a step to a value near the int32_t limits cannot overflow
  // before the clamp.
  int64_t v = value;
  if (StepPending == 1) v += StepDown == 1 ? -rule.Step : rule.Step;
  // The step is used up here; left pending, it would be applied again when an edit next loses the
  // focus.
  StepPending = 0;
  const int32_t kept = static_cast<int32_t>(std::clamp<int64_t>(v, rule.Low, rule.High));
  const int32_t row = std::clamp(CurrentRow, 0, kRptRequireRows - 1);
  (kind == Splice ? SpliceValue : ReturnValue)[row] = kept;
  return kept;
}

// Limit controls are handled entirely here and never reach the base class. A change in a name edit
// also ends here, while other codes from name edits and notices from other controls go on to
// ZeltoDialog.
void RptRequireDlg::EvChildNotify(int32_t childId, int32_t code) {
  int32_t row = 0, kind = 0;
  bool spin = false;
  if (LimitOfControl(childId, row, kind, spin)) {
    if (spin) {
      if (code != platform::kSbLineUp && code != platform::kSbLineDown) return;
      // The range is just -1..1, so without this return to the middle a second click in the same
      // direction would find the spin at its end.
      Child<platform::ScrollBar>(*this, childId)->SetPosition(kSpinMiddle);
      StepPending = 1;
      // The upper arrow raises the limit and the lower one reduces it.
      StepDown = code == platform::kSbLineDown ? 1 : 0;
      TakeLimit(row, kind);
    } else if (code == platform::kEnKillFocus) {
      // No step is pending at this point, so the typed text is just read, bounded and shown again.
      TakeLimit(row, kind);
    }
    return;
  }
  for (const RptRequireRowIds& id : kRptRequireRowIds) {
    if (childId != id.Name || code != platform::kEnChange) continue;
    // A name of one blank, half or full width, is no name.
    auto* edit = Child<platform::Edit>(*this, id.Name);
    const std::string text = edit->GetText();
    // Should emptying the edit raise another change notice, that one finds no blank and stops, so
    // this does not loop.
    if (text == " " || text == "\x81\x40") edit->SetText("");
    return;
  }
  ZeltoDialog::EvChildNotify(childId, code);
}

bool RptRequireDlg::Find(int32_t id) {
  if (id == kRptRequireSummary) {
    // The summary dialog writes to the report on its own OK, independently of this dialog's CmOk.
    RptRequireCalcModeDlg(this, report_).Execute();
    return true;
  }
  return ZeltoDialog::Find(id);
}

// CheckNames and CmOk both use this cut text, so names are compared exactly as they will be
// stored, and two that differ only past the limit count as equal.
std::string RptRequireDlg::NameText(int32_t row) const {
  return CutToCharacters(Child<platform::Edit>(*this, kRptRequireRowIds[row].Name)->GetText(), kNameBytes);
}

// Returns the text id of the reason for refusal, or 0 when the names can be stored. Empty names
// may repeat; a name in use may not, nor may a row be emptied while a reference or master event
// column still refers to it.
int32_t RptRequireDlg::CheckNames() const {
  std::string names[kRptRequireRows];
  for (int32_t i = 0; i < kRptRequireRows; ++i) names[i] = NameText(i);
  for (int32_t i = 0; i < kRptRequireRows; ++i)
    for (int32_t j = i + 1; j < kRptRequireRows; ++j)
      if (!names[i].empty() && names[i] == names[j]) return kOverlapText;
  const ReportData& r = *report_;
  std::vector<int32_t> used = {r.RefColumnType[0], r.RefColumnType[1]};
  const int32_t refs = r.GetRefColumns();
  // With a REF1 column in use, one entry more than the event count is examined: 5 events then mean
  // Event[0] to Event[5]. The clamp keeps the loop inside the array.
  const int32_t events =
      std::clamp(r.GetEventNum() + (refs == RefColumnsRef1 || refs == RefColumnsBoth ? 1 : 0), 0, kMaxMasterEvents);
  for (int32_t j = 0; j < events; ++j) used.push_back(r.Event[j].ColumnType);
  for (int32_t t : used) {
    // Codes past the ten rows give -1 and have no name to check.
    const int32_t row = RowOfColumnType(t);
    if (row >= 0 && names[row].empty()) return kUsedDeletedText;
  }
  return 0;
}

void RptRequireDlg::CmOk() {
  if (!report_) return ZeltoDialog::CmOk();
  // Enter in a limit edit ends the dialog without the edit losing the focus: take it in first.
  if (platform::Window* focus = platform::Window::GetFocus()) {
    int32_t row = 0, kind = 0;
    bool spin = false;
    // The parent check keeps out a control of another window that happens to share the id. Spins
    // are skipped because a click on one has already been taken in.
    if (focus->Parent() == this && LimitOfControl(focus->Id(), row, kind, spin) && !spin) TakeLimit(row, kind);
  }
  // Checked before the first write, so a refusal leaves the report as it was and the dialog open
  // for correction.
  if (const int32_t refusal = CheckNames()) {
    if (gZeltoLib) gZeltoLib->ShowMessageOwned(this, Text(refusal), platform::kMbOk | platform::kMbIconError);
    return;
  }
  ReportData& r = *report_;
  // Goes over rows and limits the user never touched too; those hold the values SetupWindow
  // loaded.
  for (int32_t i = 0; i < kRptRequireRows; ++i) {
    r.SetConnectName(i, NameText(i).c_str());
    r.SetSpliceLimit(set_, i, SpliceValue[i]);
    r.SetReturnLimit(set_, i, ReturnValue[i]);
  }
  ZeltoDialog::CmOk();
}

// ---- Summary mode

RptRequireCalcModeDlg::RptRequireCalcModeDlg(platform::Window* parent, ReportData* report)
    : ZeltoDialog(parent, kRptRequireCalcModeDlgTemplateId), report_(report) {
  HelpTopic = kCalcModeHelpTopic;
  CreateOkButton();
  CreateCancelButton();
  CreateHelpButton();
  // SetupWindow and CmOk reach these three through Child, which needs the objects to exist with
  // these classes.
  new platform::RadioButton(this, kRptCalcModeStandard);
  new platform::RadioButton(this, kRptCalcModeAbsolute);
  new platform::CheckBox(this, kRptCalcModePrintout);
}

void RptRequireCalcModeDlg::SetupWindow() {
  ZeltoDialog::SetupWindow();
  ApplyTemplateTexts(*this);
  if (!report_) return;
  // Any nonzero mode shows as Absolute, whereas Printout is checked just for the value 1.
  const bool absolute = report_->GetRequireCalcMode() != 0;
  Child<platform::RadioButton>(*this, kRptCalcModeStandard)->SetCheck(absolute ? 0 : 1);
  Child<platform::RadioButton>(*this, kRptCalcModeAbsolute)->SetCheck(absolute ? 1 : 0);
  Child<platform::CheckBox>(*this, kRptCalcModePrintout)->SetCheck(report_->GetRequirePrint() == 1 ? 1 : 0);
}

// The rows of a page follow the report (32 under printed limits, else 40) as soon as the
// printing switch changes, so nothing else needs setting here.
void RptRequireCalcModeDlg::CmOk() {
  if (report_) {
    // Reading one radio button is enough: Standard stores 0, and anything else stores 1 for
    // Absolute.
    report_->SetRequireCalcMode(Child<platform::RadioButton>(*this, kRptCalcModeStandard)->GetCheck() ? 0 : 1);
    report_->SetRequirePrint(Child<platform::CheckBox>(*this, kRptCalcModePrintout)->GetCheck() ? 1 : 0);
  }
  // Called after the settings are stored, and also without a report, so OK still reaches the base
  // class.
  ZeltoDialog::CmOk();
}
