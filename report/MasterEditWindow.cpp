/*
 * Hosts the window in which a master is edited by distance, with a page for each of two sites and
 * a check page. The base class registers the window as update receiver, runs the analysis and open
 * dialogs, and keeps a close command that its destructor can post to the report flow. Page
 * commands gather in DoCommand, which loads, saves, re-analyses or moves on. Values pass between
 * the pages and the global ReportData through LoadFromMaster and StoreToMaster, so the pages must
 * be stored before a file is written. UpdateView hands broadcast codes on to the pages.
 */
#include "report/MasterEditWindow.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string>
#include <cstring>

#include "core/GlobalObject.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "dialogs/FileDialogRequest.h"
#include "dialogs/ZeltoLabelOpenDlg.h"
#include "dialogs/ZeltoOpenDlg.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "platform/MdiClient.h"
#include "platform/MessageBox.h"
#include "platform/gdi/Dc.h"
#include "report/CheckMasterWindow.h"
#include "report/MakeMasterWindow.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportText.h"
#include "report/ZeltoAnalysisSetupDlg.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr int32_t kMasterIcon = 115;
constexpr int32_t kOpenDlgKind = 36;
constexpr int32_t kSaveDlgKind = 37;
constexpr int32_t kAnalysisSetupDlgKind = 39;
constexpr int32_t kMasterFileType = 7;

enum : int32_t {
  kTextOpen = 66,
  kTextSave = 67,
  kTextResumeSearch = 136,
  kTextMasterSetup = 218,
  kTextMasterCheck = 219,
  kTextSite1 = 220,
  kTextSite2 = 221,
  kTextSite1Order = 232,
  kTextSite2Order = 233,
  kTextFileError = 427,
  kTextFileMismatch = 428,
  kTextFileUnusable = 429,
  kTextToReference = 449,
  kTextEditLost = 450,
  kTextOverwrite = 455,
  kTextReadFailed = 139,
};

// Unlike the message box helper, this still gives a text without gZeltoLib, taken from the
// report's own table.
const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ReportText(id); }
void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}
// Without gZeltoLib the answer is Cancel, so a question that cannot be asked counts as refused:
// nothing is overwritten and the method is not switched.
int32_t ShowBox(const platform::Window* owner, const char* text, uint32_t style) {
  return gZeltoLib ? gZeltoLib->ShowMessageOwned(owner, text, style) : platform::kIdCancel;
}
int32_t ResourceOf(int32_t kind, int32_t fallback) { return gZeltoLib ? gZeltoLib->ResourceIdOf(kind) : fallback; }
// Null and empty paths count as absent. A directory of that name counts as existing, since only
// the success of stat is tested.
bool FileExists(const char* path) {
  struct stat st {};
  return path && path[0] && ::stat(path, &st) == 0;
}

// Both site pages' traces, slot by slot.
template <class F>
void ForEachPageTrace(MasterEditWindow& w, F&& f) {
  // Empty slots are skipped, so f gets a valid reference. Both sites are visited whatever the
  // measurement mode.
  for (int32_t site = 1; site <= 2; ++site)
    for (int32_t slot = 0; slot < OtdrDataList::kSlotCount; ++slot)
      if (ZeltoOtdrData* t = w.SitePage(site).Traces().GetTrace(slot)) f(*t);
}

}  // namespace

// ---- MasterSetupWindow

MasterSetupWindow::MasterSetupWindow(platform::MdiClient& client, const char* caption, int32_t receiverKind)
    : platform::MdiChild(client, caption), receiverKind_(receiverKind) {
  if (gZeltoResource) {
    // At least 1, because VisibleColumns divides by a multiple of the cell width.
    cw_ = std::max(1, gZeltoResource->GetCellWidth(0));
    ch_ = std::max(1, gZeltoResource->GetCellHeight(0));
  }
  SetStyle(platform::kWsChild | platform::kWsVisible | platform::kWsCaption | platform::kWsSysMenu |
           platform::kWsMinimizeBox);
  SetBkgndColour(ZeltoResource::GetColor(7));
  SetIcon(kMasterIcon);
  // The window is deleted when it closes, so code that starts a close must not count on the
  // pointer afterwards.
  SetDeleteOnClose(true);
}

// The registration is removed only if it still names this window; another one may have taken the
// place. It goes before the broadcast, so the closing message is not sent to an object being
// destroyed. The command stored by CloseWith is posted last.
MasterSetupWindow::~MasterSetupWindow() {
  if (GetUpdateReceiver(receiverKind_) == this) SetUpdateReceiver(receiverKind_, nullptr);
  Broadcast(UpdMasterEditClosed);
  if (handBack_) gReportFlow->PostCommand(closeCommand_);
}

void MasterSetupWindow::SetupWindow() {
  platform::MdiChild::SetupWindow();
  SetUpdateReceiver(receiverKind_, this);
}

void MasterSetupWindow::CleanupWindow() {
  // Done here as well as in the destructor, so that no update is directed at the window while its
  // controls are taken down.
  if (GetUpdateReceiver(receiverKind_) == this) SetUpdateReceiver(receiverKind_, nullptr);
  // The focus leaves the controls while the window is still whole: a focus change as they
  // disappear would otherwise run the window's pending delete in the middle of its destruction.
  for (platform::Window* w = platform::Window::GetFocus(); w; w = w->Parent()) {
    // Walks up from the focused control. If this window is among its ancestors, or has the focus
    // itself, the focus goes to the parent; a focus elsewhere is left alone.
    if (w != this) continue;
    if (Parent()) Parent()->SetFocus();
    break;
  }
  platform::MdiChild::CleanupWindow();
}

// Just notes the command and posts the close, so the calling handler can still finish on a whole
// window. The destructor delivers the command.
void MasterSetupWindow::CloseWith(int32_t command) {
  closeCommand_ = command;
  PostClose();
}

// Returns 0 when there is no report or the dialog was not confirmed, 1 when it was confirmed
// without a change, and 2 when a value differs. Condition re-analyses only on 2.
int32_t MasterSetupWindow::RunAnalysisSetup() {
  ReportData* r = GlobalReportData();
  if (!r) return 0;
  AnalysisSetupData data;
  FillAnalysisSetup(*r, data);
  if (ZeltoAnalysisSetupDlg(this, &data, ResourceOf(kAnalysisSetupDlgKind, kAnalysisSetupDlgTemplateId)).Execute() != 1)
    return 0;
  // The snapshot holds the seven settings that count as a change. A setting added to the dialog
  // has to be added here too, or a change to it alone would be reported as 1.
  auto values = [](const RptDataData& d) {
    return std::array<int32_t, 7>{d.AnalysisSpliceLoss, d.AnalysisReturnLoss, d.AnalysisEndOfFiber, d.BackscatterLevel,
                                  d.Ior,                d.ApproximationApplied, d.ApproximationMethod};
  };
  const auto before = values(*r);
  // Kept because storing may mark the data as modified. If the seven values come out equal, the
  // old mark is put back, so confirming without a change leaves no trace.
  const int32_t modified = r->RptDataData::Modified;
  StoreAnalysisSetup(data, *r);
  if (values(*r) == before) {
    r->RptDataData::Modified = modified;  // nothing was written back
    return 1;
  }
  if (gAppData) gAppData->Approximation = r->ApproximationMethod;
  return 2;
}

// Result 4 asks for the other kind of open dialog: the flag flips and the loop opens that one with
// the same request. The choice is kept in the report data, which is therefore marked as modified,
// and the next open starts with it. Result 1 gives 1, other results give 0.
int32_t MasterSetupWindow::RunMasterOpenDialog(platform::Window& owner, FileDialogRequest& request) {
  ReportData* r = GlobalReportData();
  if (!r) return 0;
  for (;;) {
    const bool label = r->LabelOpenReportDlg == 1;
    int32_t result = 2;
    if (label) {
      result = ZeltoLabelOpenDlg(&owner, &request, kLabelOpenDlgTemplateId).Execute();
    } else {
      result = ZeltoOpenDlg(&owner, &request, ResourceOf(kOpenDlgKind, kOpenDlgTemplateId)).Execute();
    }
    if (result != 4) return result == 1 ? 1 : 0;
    r->LabelOpenReportDlg = label ? 0 : 1;
    r->RptDataData::Modified = 1;
  }
}

// Returns 1 once the user agrees and the close is posted. On a refusal it returns 0 and the window
// stays as it was.
int32_t MasterSetupWindow::AskSwitchMethod(int32_t first, int32_t second) {
  const char* text = gZeltoLib ? gZeltoLib->JoinTexts(first, second) : "";
  if (ShowBox(this, text, platform::kMbOkCancel | platform::kMbIconQuestion) != platform::kIdOk) return 0;
  CloseWith(MasterCloseSwitchMethod);
  return 1;
}

// ---- MasterEditWindow

MasterEditWindow::MasterEditWindow(platform::MdiClient& client, const char* caption)
    : MasterSetupWindow(client, caption, ReceiverMasterByDistance) {
  // Along the bottom of the client, below the trace view; the border is the single one.
  constexpr int32_t kBorder = 1;
  // The width follows the client area but never drops below 100 cells. A client width of 1000 with
  // 8-pixel cells gives 996; one of 600 gives 800, wider than the client. The pages are created
  // after this, when the size is known.
  const platform::Rect area = client.GetClientRect();
  width_ = std::max(area.right - 2 * kBorder - 2, 100 * cw_);
  height_ = 10 * ch_ - 2;
  SetPlacement(0, area.bottom - 10 * ch_ - 2 * kBorder, width_, height_);
  site1_ = new MakeMasterWindow(*this, 1);
  site2_ = new MakeMasterWindow(*this, 2);
  check_ = new CheckMasterWindow(*this);
}

// The pages are deleted while this object is still a full MasterEditWindow. With the registration
// already cleared here, the base destructor finds nothing to remove and goes on to its broadcast.
MasterEditWindow::~MasterEditWindow() {
  // No broadcast the pages send on their way reaches this window any more.
  if (GetUpdateReceiver(ReceiverMasterByDistance) == this) SetUpdateReceiver(ReceiverMasterByDistance, nullptr);
  // The pages give their traces back first; the base then says the window closed.
  delete site1_;
  delete site2_;
  delete check_;
}

// Reserves 26 cells for what is not a column and gives each column 10. A width of 996 with 8-pixel
// cells leaves 788 pixels, so 9 columns of 80. The clamp turns a negative result into 0 and
// respects the page's maximum.
int32_t MasterEditWindow::VisibleColumns() const {
  const int32_t columns = (width_ - 26 * cw_) / (10 * cw_);
  return std::clamp(columns, 0, kMasterPageMaxColumns);
}

void MasterEditWindow::SetupWindow() {
  MasterSetupWindow::SetupWindow();
  // A page is shown before the Next buttons are updated, so the window opens on site 1 whatever
  // was edited before.
  ShowPage(MasterPageSite1);
  DoCommand(CmdEnableNext);
}

// The other pages are hidden before the wanted one is shown, so two are not visible together. A
// value that names neither site leads to the check page.
void MasterEditWindow::ShowPage(int32_t page) {
  page_ = page;
  if (page == MasterPageSite1 || page == MasterPageSite2) {
    SetCaption(Text(kTextMasterSetup));
    MakeMasterWindow& shown = SitePage(page);
    MakeMasterWindow& hidden = SitePage(page == 1 ? 2 : 1);
    hidden.ShowWindow(platform::kSwHide);
    check_->ShowWindow(platform::kSwHide);
    shown.ShowWindow(platform::kSwShow);
    return;
  }
  SetCaption(Text(kTextMasterCheck));
  site1_->ShowWindow(platform::kSwHide);
  site2_->ShowWindow(platform::kSwHide);
  check_->ShowWindow(platform::kSwShow);
}

void MasterEditWindow::PaintTabs(platform::Dc& dc, int32_t page) {
  ZeltoResource* res = gZeltoResource;
  if (!res) return;
  const ReportData* r = GlobalReportData();
  // A missing report is treated as one-way, which draws the second caption in colour 14 in place
  // of 0.
  const bool oneWay = !r || r->GetMeasMode() == 0;
  const int32_t right = SitePage(1).GetClientRect().right;
  const uint32_t align = dc.SetTextAlign(platform::kAlignCenter | platform::kAlignTop);
  dc.SetTextColour(ZeltoResource::GetColor(0));
  const char* t1 = Text(kTextSite1);
  dc.TextOut({6 * cw_, 0}, t1, static_cast<int32_t>(std::strlen(t1)));
  dc.SetTextColour(ZeltoResource::GetColor(oneWay ? 14 : 0));
  const char* t2 = Text(kTextSite2);
  dc.TextOut({18 * cw_, 0}, t2, static_cast<int32_t>(std::strlen(t2)));
  dc.SetTextAlign(align);
  dc.SetTextColour(ZeltoResource::GetColor(0));
  const platform::Pen pen = dc.SelectPen(res->GetPen(14));
  auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    dc.MoveTo({x1, y1});
    dc.LineTo({x2, y2});
  };
  for (int32_t x : {12 * cw_, 24 * cw_}) line(x, 0, x, ch_ - 2);
  dc.SelectPen(res->GetPen(0));
  for (int32_t x : {12 * cw_ + 1, 24 * cw_ + 1}) line(x, 1, x, ch_ - 1);
  dc.SelectPen(res->GetPen(15));
  // The lower edge is left out under the open tab, which joins it to the page: for page 1 it
  // starts after 12 cells, for page 2 it breaks off between 12 and 24.
  for (int32_t y : {ch_ - 2, ch_ - 1}) {
    if (page == 1) {
      line(12 * cw_ + 2, y, right, y);
    } else {
      line(0, y, 12 * cw_, y);
      line(24 * cw_ + 2, y, right, y);
    }
  }
  if (page == 2)
    for (int32_t x : {12 * cw_, 12 * cw_ + 1}) line(x, 1, x, ch_ - 1);
  // The caller's pen is put back, like the text alignment above. The text colour is left at colour
  // 0.
  dc.SelectPen(pen);
}

void MasterEditWindow::ClickTabs(const platform::Point& p) {
  const ReportData* r = GlobalReportData();
  // A one-way report has no second page to change to, so the tabs do not react.
  if (!r || r->GetMeasMode() == 0) return;
  SetCaption(Text(kTextMasterSetup));
  if (p.y <= 0 || p.y >= ch_) return;
  // The comparisons are strict, so a click exactly on the dividing line at 12 cells picks neither
  // tab.
  if (p.x > 0 && p.x < 12 * cw_) ShowPage(MasterPageSite1);
  else if (p.x > 12 * cw_ && p.x < 24 * cw_) ShowPage(MasterPageSite2);
}

void MasterEditWindow::DoCommand(int32_t code) {
  switch (code) {
    case CmdEnableNext:
      site1_->EnableNext(0);
      site2_->EnableNext(0);
      check_->EnableNext(0);
      break;
    case CmdLoadMaster: LoadMaster(); break;
    case CmdSaveMaster: SaveMaster(); break;
    case CmdCondition: Condition(); break;
    case CmdNext:
      // The order is checked before anything is stored or shown, so distances out of order keep
      // the user on the page. A two-way report goes on to the check page; a one-way report has
      // nothing to compare, so site 1 is stored and the window closes for the calculation.
      if (!CheckOrder()) break;
      if (GlobalReportData() && GlobalReportData()->GetMeasMode() == 1) {
        ShowPage(MasterPageCheck);
      } else {
        site1_->StoreToMaster();
        CloseWith(MasterCloseCalculate);
      }
      break;
    case CmdCancel: CloseWith(MasterCloseEnd); break;
    case CmdHelp:
      if (gZeltoLib) gZeltoLib->ShowHelp(this, page_ == MasterPageCheck ? 62 : 58);
      break;
    case CmdMarker: AskSwitchMethod(kTextToReference, kTextEditLost); break;
    default: break;
  }
}

// Distances must rise strictly, so equal neighbours fail too: 100, 250, 250 stops at i = 1. The
// count of site 1 serves for both sites. Fewer than two entries pass without a comparison, and a
// missing report gives 0, so Next does nothing.
int32_t MasterEditWindow::CheckOrder() {
  const ReportData* r = GlobalReportData();
  if (!r) return 0;
  const bool twoWay = r->GetMeasMode() == 1;
  const int32_t count = site1_->Count();
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (site1_->Distance(i) >= site1_->Distance(i + 1)) {
      ShowBox(this, Text(kTextSite1Order), platform::kMbOk | platform::kMbIconError);
      return 0;
    }
    if (twoWay && site2_->Distance(i) >= site2_->Distance(i + 1)) {
      ShowBox(this, Text(kTextSite2Order), platform::kMbOk | platform::kMbIconError);
      return 0;
    }
  }
  return 1;
}

void MasterEditWindow::LoadMaster() {
  ReportData* r = GlobalReportData();
  if (!r) return;
  FileDialogRequest request;
  CopyReportText(request.Caption, sizeof request.Caption - 1, Text(kTextOpen));
  if (gAppData) CopyReportText(request.Directory, sizeof request.Directory - 1, gAppData->DataDirectory);
  request.FileTypes[0] = kMasterFileType;
  // -1 ends the list of file types.
  request.FileTypes[1] = -1;
  BuildFileDialogFilter(request);
  request.HelpIndex = 59;
  if (RunMasterOpenDialog(*this, request) == 1) ReadMasterFile(request.Path);
}

int32_t MasterEditWindow::ReadMasterFile(const char* path) {
  ReportData* r = GlobalReportData();
  if (!r || !path) return 0;
  if (gAppData) {
    // The directory the file was chosen in is where the next dialog starts.
    std::string dir(path);
    const size_t slash = dir.rfind('/');
    // Kept even if the read below fails, so the next dialog opens in the same place. /data/a gives
    // /data, /a gives /, and a path without a slash leaves the directory alone.
    if (slash != std::string::npos) gAppData->SetDataDirectory(slash == 0 ? "/" : dir.substr(0, slash).c_str());
  }
  if (r->ReadMasterFile(path)) {
    // Both pages take over the new data, also in a one-way report, so site 2 does not keep values
    // from the previous master.
    for (int32_t site = 1; site <= 2; ++site) {
      SitePage(site).LoadFromMaster();
      SitePage(site).RefreshColumns();
      SitePage(site).Invalidate();
    }
    DoCommand(CmdEnableNext);
    return 1;
  }
  // State 1 has its own message about a file that does not match; other failures get the general
  // read error.
  if (r->MasterFile::GetReadState() == 1) {
    const char* text = gZeltoLib ? gZeltoLib->JoinTexts(kTextFileMismatch, kTextFileUnusable) : "";
    platform::ShowMessageBox(this, text, Text(kTextFileError), platform::kMbOk | platform::kMbIconWarning);
  } else {
    // A file that cannot be read at all says so instead of doing nothing.
    ShowBox(this, Text(kTextReadFailed), platform::kMbOk | platform::kMbIconWarning);
  }
  return 0;
}

void MasterEditWindow::SaveMaster() {
  ReportData* r = GlobalReportData();
  if (!r) return;
  FileDialogRequest request;
  CopyReportText(request.Caption, sizeof request.Caption - 1, Text(kTextSave));
  CopyReportText(request.Path, sizeof request.Path - 1, r->GetMasterFilePath());
  CopyReportText(request.Label, sizeof request.Label - 1, r->GetMasterLabel());
  request.HelpIndex = 67;
  request.FileTypes[0] = kMasterFileType;
  request.FileTypes[1] = -1;
  if (ZeltoSaveDlg(this, &request, ResourceOf(kSaveDlgKind, kSaveDlgTemplateId)).Execute() != 1) return;
  // An existing file is only replaced when the user agrees.
  if (FileExists(request.Path) &&
      ShowBox(this, Text(kTextOverwrite), platform::kMbYesNo | platform::kMbIconQuestion) != platform::kIdYes)
    return;
  BeginWaitCursor();
  // The pages hold the edits until now, so both are stored before the file is written. A cancelled
  // dialog or a refused overwrite returns earlier and leaves the report's master untouched.
  site1_->StoreToMaster();
  site2_->StoreToMaster();
  r->SetMasterLabel(request.Label);
  r->WriteMasterFile(request.Path);
  EndWaitCursor();
}

void MasterEditWindow::Condition() {
  if (RunAnalysisSetup() == 2) ReanalyseTraces();
}

// The new settings are applied to the loaded traces at once, but events are searched again only if
// the user agrees. The condition is broadcast even with no traces loaded.
void MasterEditWindow::ReanalyseTraces() {
  ReportData* r = GlobalReportData();
  BeginWaitCursor();
  const bool traces = HasTraces() == 1;
  if (traces && r) ForEachPageTrace(*this, [&](ZeltoOtdrData& t) { r->ApplyAnalysisSettings(t); });
  Broadcast(UpdAnalysisCondition);
  if (traces && gZeltoLib) {
    // The wait cursor is ended before the question and begun again after it, so the calls stay
    // paired with the last EndWaitCursor on either path.
    EndWaitCursor();  // not over the question
    const int32_t answer = gZeltoLib->ShowMessageDialog(Text(kTextResumeSearch), 36,
                                                        kMessageDlgOk | kMessageDlgCancel | kMessageDlgHelp);
    BeginWaitCursor();
    if (answer == 1) {
      ForEachPageTrace(*this, [](ZeltoOtdrData& t) { t.RunAutoSearch(); });
      Broadcast(UpdEventTable);
    }
  }
  EndWaitCursor();
}

// Hidden pages get the code too, so they are up to date when ShowPage brings them up.
void MasterEditWindow::UpdateView(int32_t code) {
  site1_->UpdateView(code);
  site2_->UpdateView(code);
  check_->UpdateView(code);
}

int32_t MasterEditWindow::HasTraces() {
  return site1_->Traces().GetCount() > 0 || site2_->Traces().GetCount() > 0 ? 1 : 0;
}

// The receiver entry is the one record of an open window. The cast gives null when the slot is
// empty or holds another type.
MasterEditWindow* OpenMasterEditWindow() {
  return dynamic_cast<MasterEditWindow*>(GetUpdateReceiver(ReceiverMasterByDistance));
}

// Returns 1 for a window that is already open, so a second one is not made. The new window is
// registered before Create, so updates sent during creation can reach it; on failure the entry is
// cleared before the object is deleted, or it would dangle.
int32_t CreateMasterEditWindow(platform::MdiClient& client) {
  if (OpenMasterEditWindow()) return 1;
  auto* w = new MasterEditWindow(client, Text(kTextMasterSetup));
  SetUpdateReceiver(ReceiverMasterByDistance, w);
  if (!w->Create()) {
    SetUpdateReceiver(ReceiverMasterByDistance, nullptr);
    w->Abandon();
    delete w;
    return 0;
  }
  return 1;
}
