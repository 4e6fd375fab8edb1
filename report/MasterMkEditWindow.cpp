/*
 * Runs the window in which the master trace of each test site is built and corrected, and merges a
 * core's events into such a trace. The pages' buttons end up in DoCommand, which changes the page,
 * starts a new detection or closes the window with a result. MasterEventMerger adjusts the ends of
 * the master, sets a window around each inner event, and uses these windows twice: to match core
 * events and to keep near duplicates out. The update receiver entry ties the parts together: it is
 * set before creation and taken back first in the destructor.
 */
#include "report/MasterMkEditWindow.h"

#include <algorithm>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "platform/Cursor.h"
#include "platform/MdiClient.h"
#include "platform/MessageBox.h"
#include "report/MakeMasterMkWindow.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportText.h"
#include "trace/ZeltoOtdrData.h"

namespace {

enum : int32_t {
  kTextMasterSetup = 218,
  kTextToDistances = 448,
  kTextEditLost = 450,
  kTextAutoDetect = 457,
};
constexpr int32_t kHelpMaster = 87;
constexpr int32_t kHelpAutoDetect = 36;
constexpr int32_t kLayoutKind = 2;

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ReportText(id); }
void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}

}  // namespace

// The merge compares event positions as plain numbers, which needs both traces on one scale. A
// trace without a header matches nothing, so it is never merged.
bool SameRangeAndResolution(const ZeltoOtdrData& a, const ZeltoOtdrData& b) {
  return a.Header && b.Header && a.Header->DistanceRange == b.Header->DistanceRange &&
         a.Header->Resolution == b.Header->Resolution;
}

// ---- MasterEventMerger

void MasterEventMerger::BuildWindows(const ZeltoOtdrData& master) {
  count_ = master.UsedEventCount();
  for (int32_t i = 0; i < count_; ++i) {
    const int32_t p = master.Events[i].Position;
    // The half-width is 5 % of the gap to the previous event, cut to a whole number: positions 0,
    // 1000, 3000 and 5000 give 950 to 1050 for the second event and 2900 to 3100 for the third.
    // The start and the end get 0, so their lower and upper bounds are equal and the strict tests
    // against them cannot match.
    const int32_t g = i > 0 && i < count_ - 1 ? TruncateToInt(0.05 * (double(p) - master.Events[i - 1].Position)) : 0;
    // positions read from a file may lie near the ends of the range: the window saturates
    lower_[i] = TruncateToInt(double(p) - g);
    upper_[i] = TruncateToInt(double(p) + g);
  }
}

void MasterEventMerger::MergeEvents(ZeltoOtdrData& master, ZeltoOtdrData& core) {
  if (!SameRangeAndResolution(master, core)) return;
  const int32_t m = core.UsedEventCount();
  if (master.UsedEventCount() < 2 || m < 2) return;

  OtdrEventData& start = master.Events[0];
  const int32_t coreStart = core.Events[0].Position;
  // The start only moves later and the end below only earlier, each short of its neighbouring
  // event. Over several cores the master so shrinks to the stretch they share.
  if (start.Position < coreStart && coreStart < master.Events[1].Position) {
    start.Position = coreStart;
    start.Markers[MarkerM2] = core.DistanceToIndex(coreStart);
  }
  const int32_t n = master.UsedEventCount();
  const int32_t coreEnd = core.Events[m - 1].Position;
  if (master.Events[n - 2].Position < coreEnd && coreEnd < master.Events[n - 1].Position) {
    // The end is moved through the M2 marker, which is set for this one call and put back to -1
    // afterwards.
    master.SetMarker(MarkerM2, coreEnd);
    master.MoveEndToMarker();
    master.SetMarker(MarkerM2, -1);
  }

  // Built after the ends have moved, because the window of the second event depends on the start
  // position. From here on the windows stay fixed for both passes.
  BuildWindows(master);
  for (int32_t j = 1; j + 1 < m; ++j) {
    const int32_t x = core.Events[j].Position;
    for (int32_t i = 0; i < count_ && i < master.UsedEventCount(); ++i) {
      if (!(lower_[i] < x && x < upper_[i])) continue;
      if (x < master.Events[i].Position) {
        // The matched event moves to the earliest position any core shows it at.
        const OtdrEventData kept = master.Events[i];
        // Index i still names the same event after the move: x lies above lower_[i], which is not
        // below the previous event, so the order of the events does not change.
        master.DeleteEvent(i);
        master.CurrentEvent = -1;
        master.SetCursor(x);
        const int32_t placed = master.InsertEvent();
        master.SetCursor(-1);
        // An event the trace would not take again is not lost: it stays where it was.
        if (placed < 0) PutEvent(master, kept);
      }
      // Windows can overlap when a short gap follows a very long one; the first match takes the
      // core event.
      break;
    }
  }
  // The second pass tests the same windows, so the core events matched above are turned away here
  // and only unmatched ones are added.
  for (int32_t j = 1; j + 1 < m; ++j) InsertEvent(master, core.Events[j]);
}

// Works with the windows of the last merge; before any merge there are none and only the start and
// end limit the position. Events added here get no window of their own until the next merge, so
// two close events of one core can both be taken.
void MasterEventMerger::InsertEvent(ZeltoOtdrData& master, const OtdrEventData& event) {
  const int32_t n = master.UsedEventCount();
  if (n >= kMaxEventEntries || n < 2) return;
  const int32_t x = event.Position;
  if (!(master.Events[0].Position < x && x < master.Events[n - 1].Position)) return;
  for (int32_t i = 0; i < count_; ++i)
    if (lower_[i] < x && x < upper_[i]) return;
  PutEvent(master, event);
}

void MasterEventMerger::PutEvent(ZeltoOtdrData& master, const OtdrEventData& event) {
  const int32_t n = master.UsedEventCount();
  if (n >= kMaxEventEntries) return;
  const int32_t x = event.Position;
  int32_t at = 0;
  while (at < n && master.Events[at].Position <= x) ++at;
  // Copying runs from the end downwards so that no entry is overwritten before it has moved. An
  // event at an occupied position goes behind the one already there.
  for (int32_t i = n; i > at; --i) master.Events[i] = master.Events[i - 1];
  master.Events[at] = event;
  master.EventCount = n + 1;
}

// ---- MasterMkEditWindow

MasterMkEditWindow::MasterMkEditWindow(platform::MdiClient& client, const char* caption)
    : MasterSetupWindow(client, caption, ReceiverMasterByMarker) {
  WindowLayout layout;
  if (gZeltoLib) layout = gZeltoLib->GetWindowLayout(kLayoutKind);
  // Without a stored layout the window becomes a strip ten cells high along the bottom of the
  // client area, at least 60 cells wide.
  if (layout.Width <= 0 || layout.Height <= 0) {
    const platform::Rect area = client.GetClientRect();
    layout = {0, std::max(area.bottom - 10 * ch_, 0), std::max(area.right, 60 * cw_), 10 * ch_};
  }
  width_ = layout.Width;
  height_ = layout.Height;
  SetPlacement(layout.X, layout.Y, width_, height_);
  site1_ = new MakeMasterMkWindow(*this, 1);
  site2_ = new MakeMasterMkWindow(*this, 2);
}

MasterMkEditWindow::~MasterMkEditWindow() {
  // No broadcast the pages send on their way reaches this window any more.
  if (GetUpdateReceiver(ReceiverMasterByMarker) == this) SetUpdateReceiver(ReceiverMasterByMarker, nullptr);
  delete site1_;
  delete site2_;
}

void MasterMkEditWindow::SetupWindow() {
  MasterSetupWindow::SetupWindow();
  const ReportData* r = GlobalReportData();
  const bool twoWay = r && r->GetMeasMode() == 1;
  // Step 4 of a two-way report starts on the second site; any other case starts on the first.
  ShowPage(gReportFlow->GetStep() == 4 && twoWay ? 2 : 1);
  DoCommand(CmdEnableNext);
}

void MasterMkEditWindow::ShowPage(int32_t page) {
  page_ = page == 2 ? 2 : 1;
  // The event list's pop-up reads which site the master set-up edits.
  if (ReportData* r = GlobalReportData()) r->RefSiteSelector = page_ - 1;
  SetCaption(Text(kTextMasterSetup));
  SitePage(page_ == 1 ? 2 : 1).ShowWindow(platform::kSwHide);
  SitePage(page_).ShowWindow(platform::kSwShow);
}

void MasterMkEditWindow::DoCommand(int32_t code) {
  const ReportData* r = GlobalReportData();
  switch (code) {
    case CmdEnableNext:
      site1_->EnableNext(0);
      site2_->EnableNext(0);
      break;
    case CmdCondition:
      if (RunAnalysisSetup() != 0) AutoDetect();
      break;
    case CmdNext:
      // A two-way report needs both sites, so Next on page 1 leads to page 2. A one-way report
      // closes from page 1 straight away.
      if (r && r->GetMeasMode() == 1 && page_ == 1) ShowPage(2);
      else CloseWith(MasterCloseCalculate);
      break;
    case CmdCancel: CloseWith(MasterCloseEnd); break;
    case CmdHelp:
      if (gZeltoLib) gZeltoLib->ShowHelp(this, kHelpMaster);
      break;
    case CmdDistance: Distance(); break;
    default: break;
  }
}

void MasterMkEditWindow::Distance() {
  if (!AskSwitchMethod(kTextToDistances, kTextEditLost)) return;
  // The Reference Distance method starts from no distances and no connectors.
  if (ReportData* r = GlobalReportData())
    for (MasterEventData& e : r->Event) {
      // The loop runs over the whole event array and not just the counted events, so raising the
      // count later brings back no old distance.
      e.Distance[0] = e.Distance[1] = 0;
      e.Connector[0] = 0;
    }
}

// The settings are applied and broadcast before the question is asked, so Cancel keeps them and
// only spares the master. Without a current trace or a report nothing happens at all.
void MasterMkEditWindow::AutoDetect() {
  MakeMasterMkWindow& page = ShownPage();
  ReportData* r = GlobalReportData();
  ZeltoOtdrData* t = page.Traces().GetTrace(-1);
  if (!t || !r) return;
  r->ApplyAnalysisSettings(*t);
  Broadcast(UpdAnalysisCondition);
  const char* text = gZeltoLib ? gZeltoLib->JoinTexts(kTextAutoDetect, kTextEditLost) : "";
  if (!gZeltoLib ||
      gZeltoLib->ShowMessageDialog(text, kHelpAutoDetect, kMessageDlgOk | kMessageDlgCancel | kMessageDlgHelp) != 1)
    return;
  platform::WaitCursor wait;
  // The step is 0 while the master is built and 1 once it stands. The undo state has to be pushed
  // before BuildMaster replaces the events.
  gReportFlow->SetStep(0);
  page.PushUndo();
  page.SkipNextSnapshot();
  page.BuildMaster();
  gReportFlow->SetStep(1);
  Broadcast(UpdEventTable);
}

// The hidden page is updated too, so it is current when ShowPage brings it up.
void MasterMkEditWindow::UpdateView(int32_t code) {
  site1_->UpdateView(code);
  site2_->UpdateView(code);
}

int32_t MasterMkEditWindow::HasTraces() {
  return site1_->Traces().GetCount() > 0 || site2_->Traces().GetCount() > 0 ? 1 : 0;
}

// The cast gives null both for an empty receiver entry and for a receiver of another type.
MasterMkEditWindow* OpenMasterMkEditWindow() {
  return dynamic_cast<MasterMkEditWindow*>(GetUpdateReceiver(ReceiverMasterByMarker));
}

int32_t CreateMasterMkEditWindow(platform::MdiClient& client) {
  if (OpenMasterMkEditWindow()) return 1;
  auto* w = new MasterMkEditWindow(client, Text(kTextMasterSetup));
  // Named before its pages are set up: they compose through it.
  SetUpdateReceiver(ReceiverMasterByMarker, w);
  // On failure the receiver entry is cleared before the window is deleted, so nobody can find it
  // half destroyed.
  if (!w->Create()) {
    SetUpdateReceiver(ReceiverMasterByMarker, nullptr);
    w->Abandon();
    delete w;
    return 0;
  }
  return 1;
}
