/*
 * Runs the modal dialog that edits a ReportData copy on three pages: the defining values first,
 * then one page for each site. The first page writes a value into the copy as soon as its field is
 * committed, and its Next button compares the result with a snapshot taken on entry to decide
 * whether the report steps start over. ReportDlg creates the panes, shows one at a time and ends
 * with 1 for acceptance or 2 for cancelling. The panes reach it through gReportDlg, which is set
 * for the life of the window.
 */
#include "report/ReportDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/GlobalObject.h"
#include "core/KeywordTable.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/ScrollBar.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Dc.h"
#include "report/MakeReportWindow.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "ui/ZeltoControls.h"

// Null while no dialog exists, which is why the panes test it before use.
ReportDlg* gReportDlg = nullptr;

// The order of the file type list on screen, so a position here is also a list index; type 2, for
// instance, stands at index 3. The closing -1 ends the loops.
const int32_t ReportFileTypes[kReportFileTypeCount + 1] = {0, 1, 3, 2, 4, 5, 10, 12, -1};

// An unknown type gives -1, and so does a search for -1, because the loop stops at the closing
// entry before comparing it.
int32_t ReportFileTypeIndex(int32_t type) {
  for (int32_t i = 0; ReportFileTypes[i] >= 0; ++i)
    if (ReportFileTypes[i] == type) return i;
  return -1;
}

// A type without a keyword entry gives empty parts instead of passing a null pointer to
// std::string.
std::string ReportFileTypeText(int32_t type) {
  const char* name = KeywordTextById(GetKeywordTable(KwFileTypeName), type);
  const char* pattern = KeywordTextById(GetKeywordTable(KwFileExtension), type);
  return std::string(name ? name : "") + " (" + (pattern ? pattern : "") + ")";
}

// Cell sizes are held to at least 1, so that layouts built on them never collapse to nothing.
// Without resources the grid's default sizes remain.
ReportCellGrid ReportCellGrid::Current() {
  ReportCellGrid g;
  if (gZeltoResource) {
    g.cw = std::max(1, gZeltoResource->GetCellWidth(1));
    g.ch = std::max(1, gZeltoResource->GetCellHeight(1));
  }
  return g;
}

namespace {

constexpr int32_t kPaneFont = 1;
constexpr int32_t kMaxCores = 1000;
constexpr int32_t kMaxEvents = 100;
// StoreNumber keeps the start number plus the core count within one above this, so the last core
// never goes beyond it.
constexpr int32_t kLastCoreNumber = 9999;
constexpr int32_t kResetMasterEvents = 102;
constexpr int32_t kDataHelpTopic = 56;
constexpr int32_t kSiteHelpTopic = 57;
constexpr int32_t kClearHelpTopic = 79;

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

int32_t ReportMode() { return gReportFlow->GetMode(); }

// At most six characters of the field, as a number; an empty field is 1.
int32_t ReadNumber(const std::string& text) {
  // Six characters keep the result far inside the int range. Text without leading digits gives 0,
  // which the clamps in StoreNumber raise to 1.
  const std::string head = text.substr(0, 6);
  if (head.empty()) return 1;
  return std::atoi(head.c_str());
}

// A field and its spin arrows share one index, which is their place in edits_ and spins_.
int32_t FieldIndex(int32_t id) {
  switch (id) {
    case kReportCores:
    case kReportCoresSpin: return 0;
    case kReportStartCore:
    case kReportStartSpin: return 1;
    case kReportEvents:
    case kReportEventsSpin: return 2;
    default: return -1;
  }
}

}  // namespace

// ---- Page 0

MakeReportDataWindow::MakeReportDataWindow(platform::Window* parent, ReportData* copy)
    : platform::Window(parent), data_(copy) {
  SetStyle(platform::kWsChild);
  SetPlacement(0, 0, 800, 800);
  SetBkgndColour(ZeltoResource::GetColor(7));
  const ReportCellGrid g = ReportCellGrid::Current();
  const int32_t cw = g.cw, ch = g.ch, rowH = g.RowH();
  // One unit smaller on each side than the frame that Paint draws round the same cells, so the
  // text does not cover it.
  tableType_ = new platform::Static(this, kReportTableType, "", 17 * cw + 1, 2 * ch + 1, 21 * cw - 2, rowH - 2);
  // These lists must keep the order of FieldIndex, which turns either id back into the array
  // index.
  const int32_t editIds[3] = {kReportCores, kReportStartCore, kReportEvents};
  const int32_t spinIds[3] = {kReportCoresSpin, kReportStartSpin, kReportEventsSpin};
  const int32_t limits[3] = {5, 5, 4};
  for (int32_t i = 0; i < 3; ++i) {
    edits_[i] = new ZeltoTEdit(this, editIds[i], "", 17 * cw, (4 + 2 * i) * ch, 5 * cw, rowH, limits[i]);
    edits_[i]->SetFilter("0-9");
    spins_[i] = new platform::ScrollBar(this, spinIds[i], 22 * cw, (4 + 2 * i) * ch, 2 * cw, rowH, false);
  }
  direction_ = new ZeltoTComboBox(this, kReportDirection, 17 * cw, 10 * ch, 21 * cw, 3 * rowH);
  fileType_ = new ZeltoTComboBox(this, kReportFileType, 17 * cw, 12 * ch, 21 * cw, 3 * rowH);
  const int32_t buttonIds[4] = {kReportDataNext, kReportDataCancel, kReportDataHelp, kReportDataClear};
  const int32_t captions[4] = {40, 35, 36, 42};
  for (int32_t i = 0; i < 4; ++i)
    buttons_[i] = new ZeltoTButton(this, buttonIds[i], Text(captions[i]), 40 * cw, (2 + 2 * i) * ch, 10 * cw, rowH);
}

// The values whose change makes the report start over. Apply compares them with entry_ and Clear
// with defaults_, so a field added to the page counts as a change only if it is added here too.
ReportDefiningValues MakeReportDataWindow::Values() const {
  ReportDefiningValues v;
  v.TableFormat = data_->TableFormat;
  v.NumberOfCore = data_->NumberOfCore;
  v.StartCoreNo = data_->StartCoreNo;
  v.EventNum = data_->GetEventNum();
  v.MeasMode = data_->GetMeasMode();
  v.FileType = data_->FileType;
  return v;
}

void MakeReportDataWindow::SetupWindow() {
  platform::Window::SetupWindow();
  ReportData& r = *data_;
  if (gZeltoResource) fileType_->SetWindowFont(gZeltoResource->GetFont(kPaneFont), false);
  for (platform::ScrollBar* s : spins_) {
    // Kept in the middle so that both arrows always step.
    s->SetRange(0, 2);
    s->SetPosition(1);
  }
  const int32_t mode = ReportMode();
  const bool typeB = r.TableFormat == 3;
  // Outside format 3 a table is measured one way, so a two-way setting left in the copy is
  // dropped.
  if (mode == 0 && !typeB && r.GetMeasMode() == 1) r.SetMeasMode(0);
  direction_->AddString(Text(199));
  // The two-way entry is offered only where it can apply. Its list index 1 equals the measurement
  // mode, which Refresh relies on.
  if (mode == 1 || typeB) direction_->AddString(Text(200));
  // Waveform reports bring back their own saved mode. For the others the table format dictates the
  // direction, so the list is only shown, not enabled.
  if (mode == 1) {
    r.SetMeasMode(r.GetWaveMeasMode());
  } else {
    r.SetTableMeasMode(typeB ? 1 : 0);
    direction_->EnableWindow(false);
    r.SetMeasMode(r.GetTableMeasMode());
  }
  for (int32_t i = 0; ReportFileTypes[i] >= 0; ++i) fileType_->AddString(ReportFileTypeText(ReportFileTypes[i]).c_str());
  // Comes after the mode has been settled, so that these adjustments are part of the snapshot and
  // do not look like a change by the user.
  Refresh();
  if (mode == 1) tableType_->ShowWindow(platform::kSwHide);
}

// Takes a new snapshot as well as filling the controls. Clear calls it too, so changes are counted
// from the cleared values afterwards.
void MakeReportDataWindow::Refresh() {
  entry_ = Values();
  static const int32_t kTableTypeTexts[4] = {192, 193, 557, 194};
  const int32_t format = data_->TableFormat;
  tableType_->SetText(format >= 0 && format < 4 ? Text(kTableTypeTexts[format]) : "");
  for (int32_t id : {kReportCores, kReportStartCore, kReportEvents}) ShowNumber(id);
  // Kept inside the list, which may hold only the one-way entry; an empty list gives 0.
  direction_->SetSelIndex(std::clamp(data_->GetMeasMode(), 0, std::max(direction_->GetCount() - 1, 0)));
  // A type that is not in the list is shown as the first entry.
  fileType_->SetSelIndex(std::max(ReportFileTypeIndex(data_->FileType), 0));
}

// Overwrites whatever was typed with the stored value, which is how Esc undoes an edit.
void MakeReportDataWindow::ShowNumber(int32_t id) {
  const int32_t i = FieldIndex(id);
  if (i < 0) return;
  const int32_t v = i == 0 ? data_->NumberOfCore : i == 1 ? data_->StartCoreNo : data_->GetEventNum();
  char text[16];
  std::snprintf(text, sizeof text, "%d", v);
  edits_[i]->SetText(text);
}

// The clamps of each field, then the value goes into the copy and the field.
void MakeReportDataWindow::StoreNumber(int32_t id, int32_t value) {
  ReportData& r = *data_;
  switch (FieldIndex(id)) {
    case 0:
      value = std::clamp(value, 1, kMaxCores);
      // The new count wins and the start number gives way. With a start of 9500, entering 1000
      // cores moves the start to 9000, so the last core is 9999.
      if (value + r.StartCoreNo > kLastCoreNumber) {
        r.SetStartCoreNo(kLastCoreNumber + 1 - value);
        ShowNumber(kReportStartCore);
      }
      r.NumberOfCore = value;
      // The count is written straight into the member, so the change has to be flagged here.
      r.RptDataData::Modified = 1;
      break;
    case 1:
      value = std::max(value, 1);
      // Here the core count stays and the entered start is lowered: with 1000 cores, 9500 becomes
      // 9000.
      if (value + r.NumberOfCore > kLastCoreNumber) value = kLastCoreNumber + 1 - r.NumberOfCore;
      r.SetStartCoreNo(value);
      break;
    case 2:
      r.SetEventNum(std::clamp(value, 1, kMaxEvents));
      break;
    default: return;
  }
  // Shows the value after clamping, so an entry of 0 turns into 1 in the field.
  ShowNumber(id);
}

void MakeReportDataWindow::CommitNumber(int32_t id) {
  const int32_t i = FieldIndex(id);
  if (i >= 0) StoreNumber(id, ReadNumber(edits_[i]->GetText()));
}

void MakeReportDataWindow::Spin(int32_t id, int32_t step) {
  const int32_t i = FieldIndex(id);
  if (i < 0) return;
  // Puts the thumb back in the middle, or the next click on the same arrow would find it at the
  // end of its range.
  spins_[i]->SetPosition(1);
  // Steps from the text in the field, so digits typed but not yet committed count. The sum is
  // taken in 64 bits and clamped before it is narrowed.
  const int64_t v = int64_t{ReadNumber(edits_[i]->GetText())} + step;
  StoreNumber(edits_[i]->Id(), static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
  edits_[i]->SetFocus();
}

void MakeReportDataWindow::FocusControl(int32_t id) {
  if (platform::Window* w = ChildWithId(id)) w->SetFocus();
}

// Tab goes round the controls in screen order and Shift+Tab the other way, with the last button
// joined to the first field. The direction list is passed over from both sides while it is
// disabled, since it could not take the focus.
void MakeReportDataWindow::MoveFocus(int32_t from, int32_t kind) {
  const bool back = kind == CeShiftTab;
  const bool directionOn = direction_->IsWindowEnabled();
  int32_t to = 0;
  switch (from) {
    case kReportCores: to = back ? kReportDataClear : kReportStartCore; break;
    case kReportStartCore: to = back ? kReportCores : kReportEvents; break;
    case kReportEvents: to = back ? kReportStartCore : (directionOn ? kReportDirection : kReportFileType); break;
    case kReportDirection: to = back ? kReportEvents : kReportFileType; break;
    case kReportFileType: to = back ? (directionOn ? kReportDirection : kReportEvents) : kReportDataNext; break;
    case kReportDataNext: to = back ? kReportFileType : kReportDataCancel; break;
    case kReportDataCancel: to = back ? kReportDataNext : kReportDataHelp; break;
    case kReportDataHelp: to = back ? kReportDataCancel : kReportDataClear; break;
    case kReportDataClear: to = back ? kReportDataHelp : kReportCores; break;
    default: return;
  }
  FocusControl(to);
}

bool MakeReportDataWindow::EvCommand(int32_t id) {
  // A child that does not report key events, or an id without a child, gives a null pointer here
  // and leaves the command unhandled.
  auto* reporting = dynamic_cast<ZeltoControlEventType*>(ChildWithId(id));
  if (!reporting) return false;
  const int32_t kind = reporting->GetEventType();
  // Tab keys are dealt with first for all controls, so the cases below see only the other events.
  if (kind == CeTab || kind == CeShiftTab) {
    MoveFocus(id, kind);
    return true;
  }
  switch (id) {
    case kReportCores:
    case kReportStartCore:
    case kReportEvents:
      // Enter stores the field and Esc restores it; neither leaves the page.
      if (kind == CeEnter) CommitNumber(id);
      if (kind == CeEsc) ShowNumber(id);
      return true;
    case kReportDataNext:
      if (kind == CeNone || kind == CeEnter) Apply();
      return true;
    case kReportDataCancel:
      if ((kind == CeNone || kind == CeEnter) && gReportDlg) gReportDlg->Command(1);
      return true;
    case kReportDataHelp:
      if ((kind == CeNone || kind == CeEnter) && gReportDlg) gReportDlg->Command(2);
      return true;
    case kReportDataClear:
      if (kind == CeNone || kind == CeEnter) Clear();
      return true;
    default: return true;
  }
}

void MakeReportDataWindow::EvChildNotify(int32_t childId, int32_t code) {
  switch (childId) {
    case kReportCores:
    case kReportStartCore:
    case kReportEvents:
      // Leaving a field stores it just as Enter does. Entering one shows the stored value and
      // selects it all, so typing replaces it.
      if (code == platform::kEnKillFocus) CommitNumber(childId);
      if (code == platform::kEnSetFocus) {
        ShowNumber(childId);
        edits_[FieldIndex(childId)]->SetSelection(0, -1);
      }
      break;
    case kReportCoresSpin:
    case kReportStartSpin:
    case kReportEventsSpin:
      if (code == platform::kSbLineUp) Spin(childId, 1);
      if (code == platform::kSbLineDown) Spin(childId, -1);
      break;
    case kReportDirection:
      if (code == platform::kCbnSelChange) {
        const std::string text = direction_->GetText();
        // Compared by text, so the mode follows the wording chosen; a text that matches neither
        // entry changes nothing.
        if (text == Text(199)) data_->SetMeasMode(0);
        else if (text == Text(200)) data_->SetMeasMode(1);
      }
      break;
    case kReportFileType:
      if (code == platform::kCbnSelChange) {
        const int32_t sel = fileType_->GetSelIndex();
        // No selection gives a negative index, which must not reach the table; the upper bound
        // keeps out the closing -1.
        if (sel >= 0 && sel < kReportFileTypeCount) data_->SetFileType(ReportFileTypes[sel]);
      }
      break;
    default: break;
  }
}

void MakeReportDataWindow::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  // The first paint after help was opened returns the focus to the Help button, once. On another
  // page the flag is left for that page.
  if (gReportDlg && gReportDlg->HelpShown && gReportDlg->Page == 0) {
    gReportDlg->HelpShown = 0;
    FocusControl(kReportDataHelp);
  }
  const ReportCellGrid g = ReportCellGrid::Current();
  const int32_t cw = g.cw, ch = g.ch;
  if (gZeltoResource) dc.SelectFont(gZeltoResource->GetFont(kPaneFont));
  dc.SetTextColour(ZeltoResource::GetColor(0));
  dc.SetBackColour(ZeltoResource::GetColor(7));
  dc.SetBackMode(platform::BackMode::Opaque);
  dc.SetTextAlign(platform::kAlignLeft | platform::kAlignTop);
  const int32_t mode = ReportMode();
  // The table type exists only for table reports; the frame goes round the static control placed
  // in the constructor.
  if (mode == 0) {
    dc.TextOut({2 * cw, 2 * ch}, Text(191), -1);
    if (gZeltoResource) dc.SelectPen(gZeltoResource->GetPen(0));
    dc.SelectBrush(platform::Brush{platform::BrushStyle::Null, {}});
    dc.Rectangle({17 * cw, 2 * ch, 38 * cw, 2 * ch + g.RowH()});
  }
  const int32_t labels[5] = {195, 196, 197, 198, 201};
  // The rows match the constructor: three number fields at 4, 6 and 8 cells, then direction at 10
  // and file type at 12.
  for (int32_t i = 0; i < 5; ++i) dc.TextOut({2 * cw, (4 + 2 * i) * ch}, Text(labels[i]), -1);
}

void MakeReportDataWindow::Apply() {
  ReportData& r = *data_;
  // Each report mode keeps its own measurement mode, so it is saved where SetupWindow picks it up
  // next time.
  if (ReportMode() == 1) r.SetWaveMeasMode(r.GetMeasMode());
  else r.SetTableMeasMode(r.GetMeasMode());

  int32_t state = gReportFlow->GetChangeState();
  // A changed definition makes the earlier site entries unfit: both panes go back to their first
  // row, the flow returns to step 0 and the change state becomes 2. Without a change the state is
  // written back as it was.
  if (!(Values() == entry_)) {
    Changed = 1;
    for (int32_t site : {1, 2})
      if (gReportDlg) gReportDlg->SitePane(site)->CurrentRow = 0;
    gReportFlow->SetStep(0);
    state = 2;
  }
  gReportFlow->SetChangeState(state);

  if (gReportDlg) {
    gReportDlg->SelectPage(1);
    for (int32_t site : {1, 2}) {
      MakeReportWindow* pane = gReportDlg->SitePane(site);
      // The second site takes part only in a two-way measurement.
      if (site == 2 && r.GetMeasMode() != 1) continue;
      pane->UpdateRows();
      pane->RefreshSite();
    }
  }
  // Tests the member rather than the comparison above, so a flag set earlier also clears the
  // events. It is lowered only after that.
  if (Changed)
    for (int32_t n = 0; n < kResetMasterEvents; ++n) r.Event[n].Init();
  Changed = 0;
}

void MakeReportDataWindow::Clear() {
  // With everything already at its defaults there is nothing to lose, so no question is asked.
  if (Values() == defaults_) return;
  if (!gZeltoLib || gZeltoLib->ShowMessageDialogOwned(gReportDlg, gZeltoLib->JoinTexts(212, 413), kClearHelpTopic,
                                                      kMessageDlgOk | kMessageDlgCancel | kMessageDlgHelp) != 1)
    return;
  ReportData& r = *data_;
  // Read before Reset, together with the folders, because Reset puts the copy back to its
  // defaults. The folders survive clearing, the second one only if the report was two-way.
  const bool twoWay = r.GetMeasMode() == 1;
  const std::string folder1 = r.GetSiteDirectory(0);
  const std::string folder2 = r.GetSiteDirectory(1);
  r.Reset();
  r.SetSiteDirectory(0, folder1.c_str());
  if (twoWay) r.SetSiteDirectory(1, folder2.c_str());
  if (gReportDlg)
    for (int32_t site : {1, 2}) gReportDlg->SitePane(site)->CurrentRow = 0;
  Refresh();
  if (!gReportDlg) return;
  for (int32_t site : {1, 2}) {
    // Asks the copy again instead of using twoWay, as the mode may have changed with Reset.
    if (site == 2 && r.GetMeasMode() != 1) continue;
    MakeReportWindow* pane = gReportDlg->SitePane(site);
    pane->UpdateRows();
    pane->RefreshSite();
  }
}

// ---- The window

ReportDlg::ReportDlg(platform::Window* parent, ReportData* copy) : platform::Window(parent), data_(copy) {
  // Set before the panes are created, as their code finds the window through this pointer.
  gReportDlg = this;
  const ReportCellGrid g = ReportCellGrid::Current();
  SetStyle(platform::kWsPopup | platform::kWsVisible | platform::kWsCaption);
  SetPlacement(0, 0, 52 * g.cw, 21 * g.ch);
  SetBkgndColour(ZeltoResource::GetColor(7));
  copy->RangeWarningShown = 0;
  dataPane_ = new MakeReportDataWindow(this, copy);
  site1_ = new MakeReportWindow(this, copy, 1);
  site2_ = new MakeReportWindow(this, copy, 2);
}

ReportDlg::~ReportDlg() {
  // Cleared only if it still points here, so that destroying an older window does not cut off a
  // newer one.
  if (gReportDlg == this) gReportDlg = nullptr;
}

int32_t ReportDlg::Execute() { return platform::Window::Execute(); }

void ReportDlg::SetupWindow() {
  platform::Window::SetupWindow();
  CenterWindowOnScreen(*this);
  HelpShown = 0;
  SelectPage(0);
}

// Closing the window counts as Cancel.
void ReportDlg::EvClose() { Command(1); }

// Page numbers outside 0 to 2 go to the nearest page. The other panes are hidden before the chosen
// one is shown, so two are never visible together.
void ReportDlg::SelectPage(int32_t page) {
  Page = std::clamp(page, 0, 2);
  SetCaption(Text(Page == 0 ? 190 : 202));
  platform::Window* panes[3] = {dataPane_, site1_, site2_};
  for (int32_t i = 0; i < 3; ++i)
    if (i != Page) panes[i]->ShowWindow(platform::kSwHide);
  panes[Page]->ShowWindow(platform::kSwShow);
  panes[Page]->Invalidate();
  if (Page == 0) {
    // Focus goes to the first field rather than the pane, so the user can type at once.
    if (platform::Window* cores = dataPane_->ChildWithId(kReportCores)) cores->SetFocus();
  } else {
    panes[Page]->SetFocus();
  }
}

// The panes' way to end the dialog or ask for help: 0 accepts with result 1, 1 cancels with result
// 2, and 2 opens the help topic of the current page. Other selectors do nothing.
void ReportDlg::Command(int32_t selector) {
  switch (selector) {
    case 0: EndModal(1); break;
    case 1: EndModal(2); break;
    case 2:
      if (gZeltoLib) gZeltoLib->ShowHelp(this, Page == 0 ? kDataHelpTopic : kSiteHelpTopic);
      // Tells the page that is painted next to take the focus back to its Help button.
      HelpShown = 1;
      break;
    default: break;
  }
}
