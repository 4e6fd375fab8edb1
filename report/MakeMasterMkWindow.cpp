/*
 * Runs the page on which the master trace of one test site is built, corrected and saved. The
 * master is composed from the cores' trace files, and up to four cores are loaded for display. The
 * page owns these records in traces_ and lends them to the global trace list, so they must leave
 * that list before they are closed. Edits arrive as broadcasts in UpdateView: a snapshot is taken
 * for Undo, the change goes into the master, and the distances in the report are worked out again.
 * Work that replaces the displayed traces is posted, so that it runs after the broadcast.
 */
#include "report/MakeMasterMkWindow.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/TraceFiles.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "dialogs/FileDialogRequest.h"
#include "dialogs/ZeltoSaveDlg.h"
#include "formats/DataFileRW.h"
#include "platform/Cursor.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/controls/Button.h"
#include "report/MasterMkEditWindow.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportText.h"
#include "report/RptComposeDlg.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoControls.h"

namespace {

enum : int32_t {
  kTextCancel = 35,
  kTextHelp = 36,
  kTextNext = 40,
  kTextBack = 41,
  kTextOpen = 66,
  kTextSave = 67,
  kTextBadFormat = 137,
  kTextInvalidName = 138,
  kTextReadFailed = 139,
  kTextWriteFailed = 140,
  kTextLoadTrace = 222,
  kTextLoadMaster = 223,
  kTextCondition = 224,
  kTextSaveMaster = 234,
  kTextDistance = 446,
  kTextApprove = 451,
  kTextMasterFile = 452,
  kTextMarker = 453,
  kTextMismatch = 454,
  kTextOverwrite = 455,
  kTextUndo = 460,
  kTextNotVtd = 510,
  kTextY13Lost = 511,
  kTextUseVtd = 512,
  kTextSaveAnyway = 513,
  kTextOtherRange = 517,
  kTextGoOn = 518,
};
constexpr int32_t kSaveDlgKind = 37;
constexpr int32_t kShownCores = 4;
// Posted to the page: the work of a broadcast that replaces the traces the broadcast came from.
constexpr int32_t kCmReferenceChanged = 120;
constexpr int32_t kCmShowTraces = 121;
// Tab order; the last entry is the Back or the Distance button.
constexpr int32_t kTabOrder[] = {kMkLoadTrace, kMkCondition, kMkUndo,  kMkLoadMaster, kMkSaveMaster, kMkApprove,
                                 kMkCancelApproval, kMkNext, kMkCancel, kMkHelp, kMkBack, kMkDistance};
// The marker slots of an approval backup, in its order.
constexpr int32_t kBackupKinds[6] = {MarkerM1, MarkerM2, MarkerY2, MarkerM3, MarkerY1, MarkerY3};

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ReportText(id); }
void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}
// Without the library no box appears and the answer is Cancel, which the questions in this file
// treat as a refusal.
int32_t ShowBox(const platform::Window* owner, const char* text, uint32_t style) {
  return gZeltoLib ? gZeltoLib->ShowMessageOwned(owner, text, style) : platform::kIdCancel;
}
int32_t ReadResultText(int32_t result) {
  if (result == DataFileNotSupported) return kTextInvalidName;
  if (result == DataFileLayout) return kTextBadFormat;
  return kTextReadFailed;
}
// -1 stands for a trace without a header too, so callers test for >= 0 before they use the result
// as a position.
int32_t RefOf(const ZeltoOtdrData& t) { return t.Header ? t.Header->FixedPoints[FixedPointRef] : -1; }
// The start position, or the sampling start offset when the start is not before b.
int32_t ScanStart(const ZeltoOtdrData& t, int32_t b) {
  const int32_t s = t.EventCount > 0 ? t.Events[0].Position : 0;
  return s < b || !t.Sampling ? s : t.Sampling->StartOffset;
}
// The edge lies 3 % of the way back from b to s, with the fraction cut off: b = 1050 and s = 0
// give 31.5, cut to 31, so 1019.
int32_t RefWindowEdge(int32_t b, int32_t s) { return b - TruncateToInt(0.03 * (double(b) - s)); }
bool FileExists(const char* path) {
  struct stat st {};
  return path && path[0] && ::stat(path, &st) == 0;
}
bool HasYMarkers(const ZeltoOtdrData& t) {
  for (int32_t i = 0; i < t.UsedEventCount(); ++i)
    if (t.Events[i].Markers[MarkerY1] >= 0 || t.Events[i].Markers[MarkerY3] >= 0) return true;
  return false;
}
// Text 510 with the name and extension put in for its two "%s"; nothing else of it is read as
// a format.
std::string NotVtdText(const std::string& name, const std::string& ext) {
  std::string text = Text(kTextNotVtd);
  const std::string parts[2] = {name, ext};
  size_t from = 0;
  for (const std::string& part : parts) {
    const size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, part);
    // The search goes on behind the text just put in, so a "%s" inside a file name is not replaced
    // in its turn.
    from = at + part.size();
  }
  return text;
}

}  // namespace

// The master's event 0 is the start and has no distance, so report event i takes master event i +
// 1. Ior holds the index times a million, 1468000 for 1.468. Lengths count from the reference
// point, or from 0 when it is not set: with the reference at 100, an event at 600 is stored as k *
// 500. The smaller of the two event counts limits the loop.
int32_t StoreMasterTraceDistances(ReportData& r, int32_t d, const ZeltoOtdrData& master) {
  if (r.Ior <= 0) return 0;  // no length without an IOR
  const double k = ZeltoOtdrData::GetDistanceFactor(r.Ior * 1e-6);
  const int32_t ref = std::max(RefOf(master), 0);
  const int32_t events = std::min(r.GetEventCount(0), master.UsedEventCount() - 1);
  for (int32_t i = 0; i < events; ++i)
    r.SetEventDistance(d, i, RoundToInt(k * (double(master.Events[i + 1].Position) - ref)));
  return 1;
}

// Any site other than 2 is taken as 1. d_ is the same choice counted from 0 and picks this page's
// half of the report's per-site arrays.
MakeMasterMkWindow::MakeMasterMkWindow(MasterMkEditWindow& owner, int32_t site)
    : platform::Window(&owner), owner_(owner), site_(site == 2 ? 2 : 1), d_(site == 2 ? 1 : 0) {
  cw_ = owner.CellWidth();
  ch_ = owner.CellHeight();
  SetPlacement(0, 0, owner.Width(), owner.Height());
  SetStyle(platform::kWsChild);
  SetBkgndColour(ZeltoResource::GetColor(7));
  const int32_t y0 = ch_ / 3 - ch_ / 6, w = 12 * cw_, h = ch_ + ch_ / 2;
  struct Place {
    int32_t id, x, y;
  };
  const Place places[] = {
      {kMkLoadTrace, 3 * cw_, y0},
      {kMkCondition, 16 * cw_, y0},
      {kMkUndo, 29 * cw_, y0},
      {kMkLoadMaster, 6 * cw_, y0 + 3 * ch_},
      {kMkSaveMaster, 6 * cw_, y0 + 5 * ch_ - ch_ / 4},
      {kMkApprove, 26 * cw_, y0 + 3 * ch_},
      {kMkCancelApproval, 26 * cw_, y0 + 5 * ch_ - ch_ / 4},
      {kMkNext, 45 * cw_, y0},
      {kMkCancel, 45 * cw_, y0 + 2 * ch_ - ch_ / 3},
      {kMkHelp, 45 * cw_, y0 + 4 * ch_ - 2 * (ch_ / 3)},
      {site_ == 2 ? kMkBack : kMkDistance, 45 * cw_, y0 + 6 * ch_ - 3 * (ch_ / 3)},
  };
  groups_[0] = new platform::GroupBox(this, kMkMasterGroup, "", 4 * cw_, y0 + 2 * ch_ - ch_ / 4, 16 * cw_, 5 * ch_ - ch_ / 6);
  groups_[1] = new platform::GroupBox(this, kMkMarkerGroup, "", 24 * cw_, y0 + 2 * ch_ - ch_ / 4, 16 * cw_, 5 * ch_ - ch_ / 6);
  // A button's place in buttons_ is its id less kMkLoadTrace. Only one of Back and Distance is
  // made on a page, so the other's place has to be tested before use.
  for (const Place& p : places) buttons_[p.id - kMkLoadTrace] = new ZeltoTButton(this, p.id, "", p.x, p.y, w, h);
}

MakeMasterMkWindow::~MakeMasterMkWindow() {
  if (gOtdrDataList) {
    // Asked before DetachAll empties the list, so that the broadcast is sent only when something
    // was on show.
    const bool lent = gOtdrDataList->GetCount() > 0;
    gOtdrDataList->DetachAll();
    // The views drop what they showed before any record goes.
    if (lent) Broadcast(UpdTraceList);
  }
  traces_.CloseAll();
}

ZeltoOtdrData* MakeMasterMkWindow::MasterTrace() const {
  const ReportData* r = GlobalReportData();
  return r ? r->GetRefTrace(d_) : nullptr;
}

bool MakeMasterMkWindow::Shown() const { return owner_.GetPage() == site_; }
// True on the second page unless the measuring mode is 1. BuildMaster, ApplyToMaster and
// CancelApproval then leave the master alone.
bool MakeMasterMkWindow::OneWaySite2() const {
  const ReportData* r = GlobalReportData();
  return site_ == 2 && (!r || r->GetMeasMode() != 1);
}

void MakeMasterMkWindow::SetupWindow() {
  platform::Window::SetupWindow();
  SetCaptions();
  buttons_[kMkUndo - kMkLoadTrace]->EnableWindow(false);
  const ReportData* r = GlobalReportData();
  // That combination forces the Marker Editing method.
  if (ZeltoTButton* distance = buttons_[kMkDistance - kMkLoadTrace])
    distance->EnableWindow(!(gReportFlow->GetMode() != 0 && r && r->EventPrint == 1));
  BuildMaster();
}

void MakeMasterMkWindow::SetCaptions() {
  // Entry k is the caption of the button with id kMkLoadTrace + k, so this order has to follow the
  // ids. Text 35 serves both Cancel and the button that cancels an approval.
  const int32_t texts[12] = {kTextLoadTrace, kTextLoadMaster, kTextSaveMaster, kTextCondition,
                             kTextNext,      kTextCancel,     kTextHelp,       kTextBack,
                             kTextDistance,  kTextApprove,    kTextCancel,     kTextUndo};
  for (int32_t k = 0; k < 12; ++k)
    if (buttons_[k]) buttons_[k]->SetText(Text(texts[k]));
  groups_[0]->SetText(Text(kTextMasterFile));
  groups_[1]->SetText(Text(kTextMarker));
  if (gZeltoResource)
    for (platform::Window* child : Children()) child->SetWindowFont(gZeltoResource->GetFont(0));
}

void MakeMasterMkWindow::EnableNext(int32_t code) { buttons_[kMkNext - kMkLoadTrace]->EnableWindow(code == 0); }

// Approvals are kept by event number, so they lose their meaning as soon as the master's events
// are replaced.
void MakeMasterMkWindow::ClearApprovals() {
  std::fill(std::begin(approved_), std::end(approved_), 0);
  buttons_[kMkCancelApproval - kMkLoadTrace]->EnableWindow(false);
}

// On steps 1, 2 and 4 the existing master is kept and the report takes its level and index from
// it; on other steps it is composed anew. If composing fails or is cancelled, the cores are still
// loaded for display, but the report's event count and distances stay as they were.
void MakeMasterMkWindow::BuildMaster() {
  ReportData* r = GlobalReportData();
  ZeltoOtdrData* master = MasterTrace();
  if (OneWaySite2() || !r || !master) return;
  const int32_t step = gReportFlow->GetStep();
  if (step == 1 || step == 2 || step == 4) {
    // Back to a master built before: the report follows it.
    r->BackscatterLevel = master->GetBackscatterLevel();
    r->Ior = RoundToInt(master->GetIor() * 1e6);
  } else if (!ComposeEvents(*master, d_, 0)) {
    ClearApprovals();
    LoadCores(0);
    return;
  }
  r->SetEventCount(master->UsedEventCount() - 1, d_);
  StoreMasterTraceDistances(*r, d_, *master);
  ClearApprovals();
  LoadCores(0);
}

// Mode 0 finds the reference point and composes from scratch; mode -1 does the same but keeps the
// reference already set in the report; mode 1 keeps the master's present content and lets the
// dialog run in its quick form. The result is 0 when the first trace cannot be read, otherwise
// what the dialog returned.
int32_t MakeMasterMkWindow::ComposeEvents(ZeltoOtdrData& master, int32_t d, int32_t mode) {
  ReportData* r = GlobalReportData();
  if (!r) return 0;
  // The usable flags are reset for the first site only, so cores it ruled out stay marked while
  // the second site is composed.
  if (d == 0)
    for (int32_t i = 0; i < kMaxReportCores; ++i) r->SetCoreUsable(i, 1);
  DetectReference(mode);
  const int32_t quick = mode == 1 ? 1 : 0;
  // The current core's trace is loaded straight into the master and serves as its base.
  if (!quick) {
    int32_t result = DataFileLoaded;
    if (!r->LoadAnalysedTrace(d, current_, master, nullptr, &result) || !master.HasBlock()) {
      // Said, not passed over in silence: the master cannot be made.
      const std::string text = std::string(r->GetDataFileName(d, current_)) + ": " + Text(ReadResultText(result));
      ShowBox(this, text.c_str(), platform::kMbOk | platform::kMbIconWarning);
      return 0;
    }
    // The comments came from that one core's file and do not belong in a master for all cores.
    for (int32_t i = 0; i < master.UsedEventCount(); ++i) master.Events[i].SetComment("");
  }
  auto work = std::make_unique<ZeltoOtdrData>();
  RptComposeDlg dlg(this, current_, quick, d, master, *work);
  const int32_t ran = dlg.Execute();
  work.reset();

  // The count comes from the report and indexes per-core data below, so it is held within the
  // array size.
  const int32_t cores = std::clamp(r->NumberOfCore, 0, kMaxReportCores);
  bool mismatch = false;
  for (int32_t i = 0; i < cores; ++i) mismatch = mismatch || r->GetCoreUsable(i) == 0;
  // RangeWarningShown keeps the question from being asked again on later runs while it stays set.
  if (mismatch && r->RangeWarningShown == 0) {
    r->RangeWarningShown = 1;
    // Cores that could not be read are named with the reason; the rest differ in range.
    std::string text;
    for (const RptComposeDlg::Unreadable& u : dlg.UnreadableCores())
      text += std::string(r->GetDataFileName(d, u.Core)) + ": " + Text(ReadResultText(u.Result)) + "\n";
    bool otherRange = false;
    for (int32_t i = 0; i < cores; ++i) {
      if (r->GetCoreUsable(i) != 0) continue;
      const auto& list = dlg.UnreadableCores();
      // A core marked unusable but absent from the dialog's unreadable list was read, so its range
      // is what ruled it out.
      otherRange = otherRange || std::none_of(list.begin(), list.end(), [i](const auto& u) { return u.Core == i; });
    }
    if (otherRange) text += std::string(Text(kTextOtherRange)) + "\n";
    text += Text(kTextGoOn);
    if (ShowBox(this, text.c_str(), platform::kMbYesNo | platform::kMbIconError) != platform::kIdYes)
      owner_.DoCommand(MasterMkEditWindow::CmdCancel);
  }
  // Clears the stored view of the events between the start and the end. With 5 events these are 1,
  // 2 and 3; the outer two keep theirs.
  for (int32_t i = 1; i + 1 < master.UsedEventCount(); ++i) {
    OtdrEventData& e = master.Events[i];
    e.ViewXZoom = e.ViewYZoom = 0.0;
    e.ViewXOffset = e.ViewYOffset = -1;
  }
  return ran;
}

// Walks the cores from current_ and moves the reference forward to a nearer one. A core's
// reference g is taken when it lies strictly between the window's edge e and the present reference
// b; in mode 0 the first core that has one is taken regardless. With b = 1050 and a start of 0, e
// is 1019: 1030 is taken, 1010 and 1050 are not. The window is then worked out again from the
// trace after its search.
void MakeMasterMkWindow::DetectReference(int32_t mode) {
  ReportData* r = GlobalReportData();
  const ZeltoOtdrData* master = MasterTrace();
  if (mode == -1 || !r || !master) return;
  int32_t b = RefOf(*master);
  int32_t s = ScanStart(*master, b);
  int32_t e = RefWindowEdge(b, s);
  const int32_t cores = std::clamp(r->NumberOfCore, 0, kMaxReportCores);
  int32_t n = 0, k = 0;
  bool first = true;
  for (int32_t core = current_, scanned = 0; core >= 0 && core < cores; ++scanned) {
    // The quick mode looks at no more cores than the page displays, and takes them in plain order.
    if (mode == 1 && scanned >= kShownCores) break;
    ZeltoOtdrData t;
    // A core that cannot be loaded ends the walk, so n counts the cores read up to there.
    if (!r->LoadTrace(d_, core, t) || !t.HasBlock()) break;
    ++n;
    const int32_t g = RefOf(t);
    if (g >= 0) {
      if ((e < g && g < b) || (mode == 0 && first)) {
        // The report's reference has to be set before its settings are applied and the search
        // runs, as b is then read back from the searched trace.
        r->RefPosition[d_] = g;
        r->ApplyAnalysisSettings(t);
        t.RunAutoSearch();
        b = RefOf(t);
        s = ScanStart(t, b);
        e = RefWindowEdge(b, s);
      }
      first = false;
      ++k;
    }
    core = mode != 1 ? NextComposeCore(core, current_, cores) : core + 1;
  }
  // The quick mode sees too few cores for the vote below, so RefSet stays as it was.
  if (mode == 1) return;
  // The reference stands only if more than half of the cores read have one: 3 of 5 is enough, 2 of
  // 4 is not. With no core read it is unset.
  if (k > n / 2) {
    r->RefSet[d_] = 1;
  } else {
    r->RefSet[d_] = 0;
    r->RefPosition[d_] = -1;
  }
}

// Loads the four cores from current_ on and displays them. With advance 1 it first moves to the
// next four and starts over past the end: with 10 cores current_ goes 0, 4, 8 and back to 0. Any
// other value reloads the present group, which is how a changed master reaches the displayed
// traces.
void MakeMasterMkWindow::LoadCores(int32_t advance) {
  ReportData* r = GlobalReportData();
  ZeltoOtdrData* master = MasterTrace();
  if (!r || !master) return;
  const int32_t cores = std::clamp(r->NumberOfCore, 0, kMaxReportCores);
  if (advance == 1) {
    current_ += kShownCores;
    if (current_ >= cores) current_ = 0;
    ComposeEvents(*master, d_, 1);
    PushUndo();
  }
  platform::WaitCursor wait;
  if (gOtdrDataList)
    for (int32_t slot = 0; slot < kShownCores; ++slot) {
      if (!gOtdrDataList->GetTrace(slot)) continue;
      // Owns is 0 just for this Close, so the global list gives up its entry without deleting the
      // record; traces_ owns it and closes it further down.
      gOtdrDataList->Owns = 0;
      gOtdrDataList->Close(slot);
      gOtdrDataList->Owns = 1;
    }
  // The views drop what they showed before the records go.
  Broadcast(UpdTraceList);
  for (int32_t slot = 0; slot < kShownCores; ++slot) traces_.Close(slot);
  for (int32_t i = 0; i < kShownCores && current_ + i < cores; ++i) {
    auto t = std::make_unique<ZeltoOtdrData>();
    if (r->LoadAnalysedTrace(d_, current_ + i, *t, master) && t->HasBlock()) {
      // traces_ has to accept the record before the global list may borrow it. If it refuses,
      // nobody owns the record and it is deleted here.
      ZeltoOtdrData* loaded = t.release();
      if (!traces_.Attach(loaded)) {
        delete loaded;
      } else if (gOtdrDataList) {
        gOtdrDataList->Attach(loaded);
      }
    }
    if (current_ + i >= cores - 1) break;
  }
  if (traces_.GetTrace(0)) traces_.Select(0);
  if (gOtdrDataList && gOtdrDataList->GetTrace(0)) gOtdrDataList->Select(0);
  Broadcast(UpdTraceList);
}

// Takes the events of a trace into the master; null means the current trace of the global list.
// Undo passes a snapshot through the same path.
void MakeMasterMkWindow::ApplyToMaster(ZeltoOtdrData* trace) {
  ReportData* r = GlobalReportData();
  ZeltoOtdrData* master = MasterTrace();
  if (OneWaySite2() || !Shown() || !r || !master) return;
  if (!trace) trace = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  if (!trace) return;
  const int32_t ref = RefOf(*trace);
  // The report follows the trace's reference even if the range test below then keeps its events
  // out of the master.
  r->RefSet[d_] = ref >= 0 ? 1 : 0;
  r->RefPosition[d_] = ref;
  if (!SameRangeAndResolution(*master, *trace)) return;
  platform::WaitCursor wait;
  r->ApproximationMethod = trace->IsTwoPointMethod() ? 1 : 0;
  r->ApproximationApplied = trace->ApproximationApplied;
  r->ApplyMasterEvents(d_, *master, trace);
  r->SetEventCount(master->UsedEventCount() - 1, 0);
  StoreMasterTraceDistances(*r, d_, *master);
  // The events may have been added, removed or moved, so backups kept by event number no longer
  // fit.
  ClearApprovals();
  gReportFlow->SetChangeState(3);
}

// Saves the master and its reference and approximation state as snapshot 0. It has to be called
// before the master changes, or Undo would bring back the changed state.
void MakeMasterMkWindow::PushUndo() {
  ReportData* r = GlobalReportData();
  ZeltoOtdrData* master = MasterTrace();
  if (!Shown() || !r || !master || !r->Traces) return;
  // ReferenceChanged has already taken its snapshot; the flag uses up one call so that the same
  // change is not saved twice.
  if (skipSnapshot_) {
    skipSnapshot_ = 0;
    return;
  }
  // The depth stops at the number of slots, so beyond that the oldest change can no longer be
  // undone.
  undoDepth_ = std::min(undoDepth_ + 1, kMkUndoDepth);
  buttons_[kMkUndo - kMkLoadTrace]->EnableWindow(true);
  // The oldest snapshot makes room for the newest.
  auto& shots = r->Traces->WorkTrace[d_];
  std::rotate(std::begin(shots), std::end(shots) - 1, std::end(shots));
  // Source and target overlap and the values move up by one, so they are copied from the end.
  for (auto* kept : {r->UndoRefPosition[d_], r->UndoApproximationMethod[d_], r->UndoApproximationApplied[d_]})
    std::copy_backward(kept, kept + kMkUndoDepth - 1, kept + kMkUndoDepth);
  if (!shots[0]) shots[0] = std::make_shared<ZeltoOtdrData>();
  // A copy of its own: the master's block is never shared with a snapshot.
  *shots[0] = *master;
  r->UndoRefPosition[d_][0] = RefOf(*master);
  r->UndoApproximationMethod[d_][0] = master->IsTwoPointMethod() ? 1 : 0;
  r->UndoApproximationApplied[d_][0] = master->ApproximationApplied;
}

void MakeMasterMkWindow::Undo() {
  ReportData* r = GlobalReportData();
  ZeltoOtdrData* master = MasterTrace();
  if (!Shown() || undoDepth_ <= 0 || !r || !master || !r->Traces) return;
  --undoDepth_;
  if (undoDepth_ == 0) buttons_[kMkUndo - kMkLoadTrace]->EnableWindow(false);
  auto& shots = r->Traces->WorkTrace[d_];
  std::shared_ptr<ZeltoOtdrData> shot = shots[0];
  // These belong to snapshot 0 and must be read before the lists below move down over them.
  const int32_t ref = r->UndoRefPosition[d_][0];
  const int32_t method = r->UndoApproximationMethod[d_][0];
  const int32_t applied = r->UndoApproximationApplied[d_][0];
  // Snapshots 1 .. 9 move down; the one taken back goes last.
  std::rotate(std::begin(shots), std::begin(shots) + 1, std::end(shots));
  // Moving down copies from the front. The last entry is then there twice, which does no harm
  // because undoDepth_ limits what is read.
  for (auto* kept : {r->UndoRefPosition[d_], r->UndoApproximationMethod[d_], r->UndoApproximationApplied[d_]})
    std::copy(kept + 1, kept + kMkUndoDepth, kept);
  if (shot && shot->HasBlock()) {
    // The kept state goes into the snapshot and the master alike: they share no block.
    for (ZeltoOtdrData* t : {shot.get(), master}) {
      if (!t->Header) continue;
      t->Header->FixedPoints[FixedPointRef] = ref;
      t->SetApproximationMethod(method);
      t->ApproximationApplied = applied;
      t->Modified = 1;
    }
    // The snapshot goes back through the normal route, so event count, distances and approvals
    // follow it as well.
    ApplyToMaster(shot.get());
  }
  LoadCores(0);
}

// Copies master event k into the displayed cores that have an event k, then works out their
// results again, so that the approved markers are seen on every one of them.
void MakeMasterMkWindow::SpreadEntry(const ZeltoOtdrData& master, int32_t k) {
  const OtdrEventData& m = master.Events[k];
  for (int32_t slot = 0; slot < kShownCores && gOtdrDataList; ++slot) {
    ZeltoOtdrData* t = gOtdrDataList->GetTrace(slot);
    if (!t || k >= t->UsedEventCount()) continue;
    OtdrEventData& e = t->Events[k];
    for (int32_t kind : {MarkerM1, MarkerM2, MarkerY2, MarkerM3}) e.Markers[kind] = m.Markers[kind];
    // Y1 and Y3 are optional: where the master has none, a core keeps its own.
    for (int32_t kind : {MarkerY1, MarkerY3})
      if (m.Markers[kind] > 0) e.Markers[kind] = m.Markers[kind];
    // The start and the end keep each core's own position. With 5 events, only events 1 to 3 move.
    if (k > 0 && k + 1 < t->UsedEventCount()) e.Position = m.Position;
    e.ViewXZoom = m.ViewXZoom;
    e.ViewYZoom = m.ViewYZoom;
    e.ViewXOffset = m.ViewXOffset;
    e.ViewYOffset = m.ViewYOffset;
    e.ViewLevel = m.ViewLevel;
    // The markers are fitted first, since the results are computed from them.
    t->FitEventMarkers(1);
    t->RecomputeEventResults();
  }
}

// m, the master's event, decides whether Y1 and Y3 are set, but the positions come from the
// trace's own event, because SpreadEntry may have fitted them to that trace. Event markers are
// sample indexes and SetMarker takes distances, hence the conversion.
void MakeMasterMkWindow::ShowEntryMarkers(ZeltoOtdrData& t, const OtdrEventData& m, int32_t k) {
  const OtdrEventData& mine = t.Events[k];
  for (int32_t kind : {MarkerM1, MarkerM2, MarkerY2, MarkerM3}) t.SetMarker(kind, t.IndexToDistance(mine.Markers[kind]));
  for (int32_t kind : {MarkerY1, MarkerY3})
    if (m.Markers[kind] > 0) t.SetMarker(kind, t.IndexToDistance(mine.Markers[kind]));
  t.SetCursor(t.GetMarker(MarkerM2));
  t.CurrentEvent = k;
  Broadcast(UpdTraceList);
}

// Makes the markers of the current trace the master's markers for its current event, then copies
// them to the displayed cores. The two traces must agree in range and resolution, as sample
// indexes pass between them unchanged.
void MakeMasterMkWindow::Approve() {
  ZeltoOtdrData* master = MasterTrace();
  ZeltoOtdrData* t = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  if (!t || !master || !SameRangeAndResolution(*master, *t)) return;
  const int32_t k = t->CurrentEvent;
  if (k < 0 || k >= t->UsedEventCount() || k >= master->UsedEventCount()) return;
  const int32_t last = t->UsedEventCount() - 1;
  if ((k == 0 || k == last) && t->GetMarker(MarkerM2) == t->Header->Cursor) {
    // On the start or the end with M2 at the cursor the markers make a new event; the master
    // takes it with the event table's update.
    if (gZeltoLib) gZeltoLib->InsertEvent();
    return;
  }
  // An approval is a step Undo takes back like any other change of the master.
  PushUndo();
  platform::WaitCursor wait;
  // Columns 0 to 5 hold the trace's old markers in the order of kBackupKinds and column 6 the
  // master's old position. This must be filled before SpreadEntry overwrites the trace's event.
  for (int32_t j = 0; j < 6; ++j) backup_[k][j] = t->Events[k].Markers[kBackupKinds[j]];
  backup_[k][6] = master->Events[k].Position;
  approved_[k] = 1;
  buttons_[kMkCancelApproval - kMkLoadTrace]->EnableWindow(true);

  OtdrEventData& m = master->Events[k];
  for (int32_t kind : {MarkerM1, MarkerM2, MarkerY2, MarkerM3}) m.Markers[kind] = t->DistanceToIndex(t->GetMarker(kind));
  // An optional marker that is not set is stored as -1 and not converted.
  for (int32_t kind : {MarkerY1, MarkerY3})
    m.Markers[kind] = t->GetMarker(kind) >= 0 ? t->DistanceToIndex(t->GetMarker(kind)) : -1;
  // An event between the start and the end lies where its M2 marker now is.
  if (k > 0 && k < master->UsedEventCount() - 1 && m.Markers[MarkerM2] >= 0)
    m.Position = master->IndexToDistance(m.Markers[MarkerM2]);
  m.ViewXZoom = t->ViewState.XZoom;
  m.ViewYZoom = t->ViewState.YZoom;
  m.ViewXOffset = t->ViewState.XOffset;
  m.ViewYOffset = t->ViewState.YOffset;
  // Read before SpreadEntry replaces it: the level belongs to the trace's marker as it stood, or
  // is -1 without one.
  const int32_t own = t->Events[k].Markers[MarkerM2];
  m.ViewLevel = own >= 0 ? t->GetLevel(own) : -1;
  master->FitEventMarkers(1);
  SpreadEntry(*master, k);
  if (ReportData* r = GlobalReportData()) StoreMasterTraceDistances(*r, d_, *master);

  ShowEntryMarkers(*t, m, k);
}

// Puts the backup of one approved event back into the master and spreads it the same way Approve
// did. An event that was not approved is left alone, and clearing the flag at the end makes a
// backup usable only once.
void MakeMasterMkWindow::CancelApproval() {
  ZeltoOtdrData* master = MasterTrace();
  ZeltoOtdrData* t = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  if (OneWaySite2() || !t || !master || !SameRangeAndResolution(*master, *t)) return;
  const int32_t k = t->CurrentEvent;
  if (k < 0 || k >= t->UsedEventCount() || k >= master->UsedEventCount() || !approved_[k]) return;
  platform::WaitCursor wait;
  OtdrEventData& m = master->Events[k];
  for (int32_t j = 0; j < 6; ++j) m.Markers[kBackupKinds[j]] = backup_[k][j];
  m.Position = backup_[k][6];
  master->FitEventMarkers(1);
  SpreadEntry(*master, k);
  if (ReportData* r = GlobalReportData()) StoreMasterTraceDistances(*r, d_, *master);
  ShowEntryMarkers(*t, m, k);
  approved_[k] = 0;
  buttons_[kMkCancelApproval - kMkLoadTrace]->EnableWindow(false);
}

void MakeMasterMkWindow::LoadMaster() {
  ReportData* r = GlobalReportData();
  ZeltoOtdrData* master = MasterTrace();
  if (!r || !master) return;
  FileDialogRequest request;
  CopyReportText(request.Caption, sizeof request.Caption - 1, Text(kTextOpen));
  if (gAppData) CopyReportText(request.Directory, sizeof request.Directory - 1, gAppData->DataDirectory);
  const int32_t types[] = {FileTypeTra,         FileTypeTrb, FileType5,   FileType4,    FileTypeNoExtension,
                         FileTypeWav,         FileTypeVtd, FileTypeSor, FileTypeAll, -1};
  // The -1 ends the list. SelectedType counts from 0 in it, which makes entry 6 FileTypeVtd.
  std::copy(std::begin(types), std::end(types), request.FileTypes);
  BuildFileDialogFilter(request);
  request.SelectedType = 6;  // *.VTD
  request.HelpIndex = 88;
  if (MasterSetupWindow::RunMasterOpenDialog(*this, request) == 1) {
    // The directory is remembered as soon as a file is chosen, even if that file turns out not to
    // fit.
    if (gAppData) gAppData->SetDataDirectory(platform::PathDirectory(request.Path).c_str());
    // Read once into a record of its own; the master changes only when the whole file fits it.
    ZeltoOtdrData loaded;
    DataFileRW rw;
    if (!rw.Load(request.Path, loaded) || !loaded.HasBlock()) {
      ShowBox(this, Text(ReadResultText(rw.GetResult())), platform::kMbOk | platform::kMbIconWarning);
    } else if (!SameRangeAndResolution(loaded, *master) || loaded.GetSampleCount() != master->GetSampleCount()) {
      ShowBox(this, Text(kTextMismatch), platform::kMbOk | platform::kMbIconError);
    } else {
      *master = loaded;
      const int32_t ref = RefOf(*master);
      r->RefSet[d_] = ref >= 0 ? 1 : 0;
      r->RefPosition[d_] = ref;
      r->BackscatterLevel = master->GetBackscatterLevel();
      // The report keeps the index as a whole number of millionths, the form
      // StoreMasterTraceDistances expects; it has to be set before that call.
      r->Ior = RoundToInt(master->GetIor() * 1e6);
      r->ApproximationMethod = master->IsTwoPointMethod() ? 1 : 0;
      r->ApproximationApplied = master->ApproximationApplied;
      r->SetEventCount(master->UsedEventCount() - 1, d_);
      StoreMasterTraceDistances(*r, d_, *master);
      // The snapshots belong to the master that was replaced.
      undoDepth_ = 0;
      buttons_[kMkUndo - kMkLoadTrace]->EnableWindow(false);
      ClearApprovals();
      LoadCores(0);
    }
  }
  gReportFlow->SetChangeState(3);
  // The reversed copy is shifted by the position of the master's end, so a new master needs a new
  // copy.
  if (r->GetMeasMode() == 1 && owner_.GetPage() == 2) ShowTraces();
}

// Writes the current trace of the global list, with the label entered in the dialog.
void MakeMasterMkWindow::SaveMaster() {
  ReportData* r = GlobalReportData();
  ZeltoOtdrData* t = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  if (!r || !t) return;
  FileDialogRequest request;
  CopyReportText(request.Caption, sizeof request.Caption - 1, Text(kTextSave));
  CopyReportText(request.Path, sizeof request.Path - 1, r->GetMasterFilePath());
  t->GetLabel(request.Label, sizeof request.Label);
  request.HelpIndex = 89;
  int32_t type = r->GetFileType();
  // A master is not offered in these two types; VTD takes their place.
  if (type == FileTypeWav || type == FileTypeNoExtension) type = FileTypeVtd;
  request.FileTypes[0] = type;
  // The list offers the cores' own type and then VTD, or VTD alone. SelectedType below is its
  // index, so VTD is the one preselected in both cases.
  request.FileTypes[1] = type == FileTypeVtd ? -1 : FileTypeVtd;
  request.FileTypes[2] = -1;
  BuildFileDialogFilter(request);
  request.SelectedType = type == FileTypeVtd ? 0 : 1;
  const int32_t kind = gZeltoLib ? gZeltoLib->ResourceIdOf(kSaveDlgKind) : kSaveDlgTemplateId;
  if (ZeltoSaveDlg(this, &request, kind).Execute() != 1) return;
  if (FileExists(request.Path) &&
      ShowBox(this, Text(kTextOverwrite), platform::kMbOkCancel | platform::kMbIconQuestion) != platform::kIdOk)
    return;
  // The question comes only when another type was chosen and some event really has a Y1 or Y3
  // marker to lose.
  if (FileTypeOfPath(request.Path) != FileTypeVtd && HasYMarkers(*t)) {
    const std::string name = platform::PathFileName(request.Path);
    const std::string ext = platform::PathExtension(request.Path);
    // The name without the extension and its dot: "a.sor" has 5 characters, less 3 and 1 leaves
    // "a".
    const std::string stem = ext.empty() ? name : name.substr(0, name.size() - ext.size() - 1);
    const std::string question = NotVtdText(stem, ext) + "\n" + Text(kTextY13Lost) + "\n" + Text(kTextUseVtd) +
                                 "\n\n" + Text(kTextSaveAnyway);
    if (ShowBox(this, question.c_str(), platform::kMbYesNo | platform::kMbIconQuestion) != platform::kIdYes) return;
  }
  platform::WaitCursor wait;
  // The label has to be set before saving to get into the file; it stays on the trace even if the
  // write fails.
  t->SetLabel(request.Label);
  DataFileRW rw;
  // The write is atomic: a failure leaves the file that was there.
  if (!rw.Save(request.Path, *t)) {
    ShowBox(this, Text(rw.GetResult() == DataFileNotSupported ? kTextInvalidName : kTextWriteFailed),
            platform::kMbOk | platform::kMbIconError);
    return;
  }
  // Reached only after a successful write, so the report keeps its former path on a cancel or an
  // error.
  r->SetMasterFilePath(request.Path);
}

// Fills the global list from traces_ again, slot by slot, and on the second page adds the first
// site's first core, reversed, in slot 4. Nothing is loaded for slots 0 to 3; that is the job of
// LoadCores.
void MakeMasterMkWindow::ShowTraces() {
  if (!gOtdrDataList) return;
  platform::WaitCursor wait;
  gOtdrDataList->DetachAll();
  if (traces_.GetTrace(4)) {
    Broadcast(UpdTraceList);  // nothing shows the old copy when it goes
    traces_.Close(4);
  }
  for (int32_t slot = 0; slot < kShownCores; ++slot)
    if (ZeltoOtdrData* t = traces_.GetTrace(slot)) gOtdrDataList->Attach(t, slot);
  ReportData* r = GlobalReportData();
  ZeltoOtdrData* own = MasterTrace();
  if (site_ == 2 && r && own && own->Header) {
    // Test Site1's first core seen from this end.
    auto t = std::make_unique<ZeltoOtdrData>();
    if (r->LoadAnalysedTrace(0, 0, *t, r->GetRefTrace(0)) && t->HasBlock() && t->EventCount > 0) {
      t->Reversed = 1;
      const int32_t end = own->UsedEventCount() > 0 ? own->Events[own->UsedEventCount() - 1].Position : 0;
      // Lines the far end up with this site's start: a range of 10000, an end at 8000 and a first
      // event at 100 give a shift of 1900.
      t->ReversedShift = own->Header->DistanceRange - end - t->Events[0].Position;
      t->TraceKind = TraceKindReversedCopy;
      ZeltoOtdrData* copy = t.release();
      if (traces_.Attach(copy, 4)) gOtdrDataList->Attach(copy, 4);
      else delete copy;
    }
  }
  if (traces_.GetTrace(0)) traces_.Select(0);
  if (gOtdrDataList->GetTrace(0)) gOtdrDataList->Select(0);
  Broadcast(UpdTraceList);
  buttons_[0]->SetFocus();
}

void MakeMasterMkWindow::EvShowWindow(bool show, uint32_t status) {
  platform::Window::EvShowWindow(show, status);
  // Both pages lend their traces to the same global list, so the one coming into view has to put
  // its own back.
  if (show) ShowTraces();
}

// Composes the master again around the reference point the user moved. The snapshot comes first
// because composing overwrites the master, and mode -1 keeps the search from replacing the chosen
// point.
void MakeMasterMkWindow::ReferenceChanged() {
  ReportData* r = GlobalReportData();
  ZeltoOtdrData* master = MasterTrace();
  ZeltoOtdrData* t = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  if (!Shown() || !r || !master || !t) return;
  PushUndo();
  skipSnapshot_ = 1;
  // Has to be read now: LoadCores closes the trace t points to.
  const int32_t ref = RefOf(*t);
  r->RefSet[d_] = ref >= 0 ? 1 : 0;
  r->RefPosition[d_] = ref;
  ComposeEvents(*master, d_, -1);
  LoadCores(0);
}

// Handles the broadcasts. Those that change the master act only while this page is in view, so the
// hidden page does not apply them a second time.
void MakeMasterMkWindow::UpdateView(int32_t code) {
  ReportData* r = GlobalReportData();
  ZeltoOtdrData* master = MasterTrace();
  ZeltoOtdrData* t = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  switch (code) {
    case UpdCursor:
      if (t && t->Header) {
        const int32_t cursor = t->Header->Cursor;
        // Approving is off without a cursor or an event. It is also off when the start is current,
        // M2 already lies at the cursor and the cursor is not before event 1. EventCount is tested
        // first because Events[1] is read.
        const bool on = cursor >= 0 && t->EventCount >= 1 &&
                        (t->GetMarker(MarkerM2) != cursor || cursor < t->Events[1].Position || t->CurrentEvent != 0);
        buttons_[kMkApprove - kMkLoadTrace]->EnableWindow(on);
      }
      break;
    case UpdEventComment:
      if (!Shown()) break;
      // Taken before ApplyMasterEvents touches the master, so Undo returns to the old comment.
      PushUndo();
      if (t && master && r && SameRangeAndResolution(*master, *t)) {
        r->ApplyMasterEvents(d_, *master, t);
        const int32_t k = t->CurrentEvent;
        if (k >= 0 && k < master->UsedEventCount())
          for (int32_t slot = 0; slot < kShownCores; ++slot)
            if (ZeltoOtdrData* s = gOtdrDataList->GetTrace(slot); s && k < s->UsedEventCount())
              s->Events[k].SetComment(master->Events[k].Comment);
      }
      break;
    case UpdEventTable:
      if (!Shown()) break;
      PushUndo();
      ApplyToMaster(nullptr);
      // The reversed copy is made again once the broadcast is over: it may be what sent it.
      if (site_ == 2) PostCommand(kCmShowTraces);
      break;
    case UpdLanguage:
      SetCaptions();
      Invalidate();
      break;
    case UpdColor:
    case UpdUnit:
    case UpdTraceList: Invalidate(); break;
    case UpdReferencePoint:
      // The traces are read again once the broadcast is over: the trace that sent it is one
      // of those replaced.
      if (Shown() && t) PostCommand(kCmReferenceChanged);
      if (r) r->SetEventKindsFromTraces(10);
      break;
    case UpdCurrentEvent:
      if (!Shown() || !t || !r) break;
      // The approval belongs to an event, so its button follows each change of the current event.
      buttons_[kMkCancelApproval - kMkLoadTrace]->EnableWindow(HasApproval(t->CurrentEvent) == 1);
      r->SetEventCellView(t->CurrentEvent, *t, d_, 1);
      // This comes back to the page as UpdTraceList, which only repaints, so the broadcast does
      // not go round in circles.
      Broadcast(UpdTraceList);
      break;
    default: break;
  }
}

void MakeMasterMkWindow::Navigate(int32_t from, bool back) {
  std::vector<platform::Window*> ring;
  // A page has either Back or Distance, so the ring has no window for the other.
  for (int32_t id : kTabOrder) ring.push_back(ChildWithId(id));
  if (platform::Window* next = NextInFocusRing(ring, ChildWithId(from), back)) next->SetFocus();
}

bool MakeMasterMkWindow::EvCommand(int32_t id) {
  // Has to be asked before the switch: a Tab key arrives under the button's own id and would
  // otherwise run that button's action.
  if (bool back = false; ReportedTab(*this, id, back)) {
    Navigate(id, back);
    return true;
  }
  switch (id) {
    case kMkLoadTrace: LoadCores(1); return true;
    case kMkLoadMaster: LoadMaster(); return true;
    case kMkSaveMaster: SaveMaster(); return true;
    case kMkCondition: owner_.DoCommand(MasterMkEditWindow::CmdCondition); return true;
    case kMkNext: owner_.DoCommand(MasterMkEditWindow::CmdNext); return true;
    case kMkCancel: owner_.DoCommand(MasterMkEditWindow::CmdCancel); return true;
    case kMkHelp: owner_.DoCommand(MasterMkEditWindow::CmdHelp); return true;
    case kMkBack: owner_.ShowPage(1); return true;
    case kMkDistance:
      owner_.DoCommand(MasterMkEditWindow::CmdDistance);
      gReportFlow->SetChangeState(3);
      return true;
    case kMkApprove: Approve(); return true;
    case kMkCancelApproval: CancelApproval(); return true;
    case kMkUndo: Undo(); return true;
    // The two posted commands arrive later, when the other page may be in view. ReferenceChanged
    // tests for that itself; ShowTraces does not, so the test stands in its case.
    case kCmReferenceChanged: ReferenceChanged(); return true;
    case kCmShowTraces:
      if (Shown()) ShowTraces();
      return true;
    default: break;
  }
  return platform::Window::EvCommand(id);
}
