/*
 * Carries a report from its menu entry to the total-table editor or the waveform preview. The
 * Start methods let the user edit a copy of the global report, and SetupMaster then opens a master
 * window and returns, leaving the report running. When that window is left, PostCommand stores the
 * answer and posts a command, and NextStep later reads it to calculate, switch method, reopen the
 * master window or cancel. The global report, ReportMode and PendingCommand are what link these
 * separate calls. Once BeginReport has run, a path that does not leave a window open has to reach
 * EndReport, directly or through CancelReport.
 */
#include "report/ReportFlow.h"

#include <cstdio>
#include <string>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "formats/DataFileRW.h"
#include "platform/MessageBox.h"
#include "report/ReportData.h"
#include "report/ReportFlowHost.h"
#include "report/RptCalculatingDlg.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

enum : int32_t {
  kTextInvalidName = 138,
  kTextBadFormat = 137,
  kTextReadFailed = 139,
  kTextNRef = 228,
  kTextRef = 229,
  kTextCoreNo = 259,
  kTextTooManyEvents = 502,
  kTextEditEventCount = 503,
  kTextSiteRangeDiffers = 514,
  kTextSite2BeyondEnd = 515,
  kTextCalculateAnyway = 516,
  kTextRangeDiffers = 517,
  kTextContinueAnyway = 518,
};

// The outcomes NextStep goes on from.
enum StepOutcome : int32_t {
  // RunAutoCalculation returns 0, 1, 2 or 4 from this list; 3 is set only by NextStep itself, when
  // the master method is switched.
  OutcomeStop = 0,
  OutcomeCalculated = 1,
  OutcomeBackToMaster = 2,
  OutcomeMethodSwitched = 3,
  OutcomeConfirmationBack = 4,
};

// The report side always works on the global report; an installed copy replaces it, so it is
// fetched again after every editor.
ReportData& Report() { return *GlobalReportData(); }

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

// Without the library no box can be shown and the answer is No, so AskToGoOn then counts as
// declined.
int32_t ShowBox(const char* text, uint32_t style) { return gZeltoLib ? gZeltoLib->ShowMessage(text, style) : platform::kIdNo; }

void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}

// Yes on a Yes/No question with the error icon.
bool AskToGoOn(const char* text) { return ShowBox(text, platform::kMbYesNo | platform::kMbIconError) == platform::kIdYes; }

int32_t LoadResultText(int32_t result) {
  if (result == DataFileNotSupported) return kTextInvalidName;
  if (result == DataFileLayout) return kTextBadFormat;
  // Also the text for a load that reported DataFileLoaded but left no data block, which
  // SetupMaster treats as a failure.
  return kTextReadFailed;
}

bool WaveImageHasMarkers(int32_t image) { return image == 1 || image == 3 || image == 5; }

// Waveform pages whose cells need the events of a master: per-event marks, or one waveform a page.
bool WaveReportNeedsMaster(const ReportData& r) { return WaveImageHasMarkers(r.WaveImage) || r.WaveFormat == 0; }

// A trace the two-way checks can read: loaded, with a start and at least one more event.
bool HasEvents(const ZeltoOtdrData* t) { return t && t->HasBlock() && t->GetSampleCount() > 0 && t->UsedEventCount() >= 2; }

// Runs an editor on a copy of the global report and installs the copy when it returns 1.
template <class Run>
int32_t EditCopy(Run run) {
  // The copy has one owner at any time: this function until it is installed, the global report
  // afterwards. Installing hands back the replaced report, which is deleted here, so a ReportData
  // reference taken before the call dangles once 1 is returned.
  auto* copy = new ReportData(GlobalReportData());
  if (run(*copy) == 1) {
    delete InstallGlobalReportData(copy);
    return 1;
  }
  delete copy;
  return 0;
}

}  // namespace

// A null host falls back to the program's own, so host_ is never null and is used unchecked. The
// flow does not own the host and never deletes it.
ReportFlow::ReportFlow(ReportFlowHost* host) : host_(host ? host : &ProgramReportFlowHost()) {}

void ReportFlow::SetHost(ReportFlowHost* host) { host_ = host ? host : &ProgramReportFlowHost(); }

void ReportFlow::BeginReport() {
  if (gAppData) gAppData->ReportRunning = 1;
  host_->RebuildMenuBar();
}

void ReportFlow::EndReport() {
  // Cleared before the broadcasts and the menu rebuild, so that whatever reads the flag during
  // them finds the report already ended.
  if (gAppData) gAppData->ReportRunning = 0;
  Broadcast(UpdEventTable);
  Broadcast(UpdFileName);
  host_->RebuildMenuBar();
}

int32_t ReportFlow::StartTotalTable() {
  CoresPerPage = Report().GetRequirePrint() == 1 ? 32 : 40;
  ReportMode = ReportModeTotalTable;
  BeginReport();
  // SetupMaster runs only after the definition was accepted, because it loads a trace from the
  // files defined there. On success the report is still running: NextStep ends it or hands it to
  // the editor.
  if (DefineDataFiles() && SetupMaster()) {
    Report().SetEventKindsFromTraces(-1);
    return 1;
  }
  EndReport();
  return 0;
}

int32_t ReportFlow::StartWaveformReport() {
  ReportMode = ReportModeWavePrint;
  BeginReport();
  if (!DefineDataFiles()) {
    EndReport();
    return 0;
  }
  // Tested after the definition, on the report just installed. With WaveImage 2 and WaveFormat 1,
  // for example, no master is needed, so the preview runs at once and the report ends here; with
  // WaveImage 3 or WaveFormat 0 the master window comes first.
  if (!WaveReportNeedsMaster(Report())) {
    const int32_t ran = host_->PreviewReport();
    EndReport();
    return ran == 1 ? 1 : 0;
  }
  if (!SetupMaster()) {
    EndReport();
    return 0;
  }
  return 1;
}

int32_t ReportFlow::StartTableLayout() {
  ReportMode = ReportModeTableLayout;
  if (!EditCopy([this](ReportData& copy) { return host_->RunTableLayout(copy); })) return 0;
  // Fetched only now, since the accepted edit has replaced and deleted the earlier report.
  ReportData& r = Report();
  switch (r.GetConnectDisplay()) {
    case 0:
      r.SetConnectName(0, "n");
      r.SetConnectName(1, "c");
      break;
    case 1:
      r.SetConnectName(0, "N");
      r.SetConnectName(1, "C");
      break;
    case 2:
      r.SetConnectName(0, Text(kTextNRef));
      r.SetConnectName(1, Text(kTextRef));
      break;
    // Other display kinds keep the connection names the report already has.
    default: break;
  }
  return 1;
}

int32_t ReportFlow::StartWaveLayout() {
  ReportMode = ReportModeWaveLayout;
  return EditCopy([this](ReportData& copy) { return host_->RunWaveLayout(copy); });
}

int32_t ReportFlow::DefineDataFiles() {
  return EditCopy([this](ReportData& copy) { return host_->RunDataFileDefinition(copy); });
}

int32_t ReportFlow::SetupMaster() {
  ReportData& r = Report();
  const int32_t mode = ReportMode;
  // The method is asked for only while the mode's master stat is 1, and a waveform report with
  // EventPrint set skips the question.
  if ((mode != ReportModeWavePrint || r.EventPrint == 0) && r.GetMasterStat(mode) == 1) {
    // Only OK goes on; a choice that could not be shown counts as cancelled.
    if (host_->RunSelectMasterMode(r, mode) != 1) return 0;
    // Cleared once answered, so that a later pass from NextStep, such as after a method switch,
    // does not ask again.
    r.SetMasterStat(mode, 0);
  }
  // Per-event waveform cells need the master's markers.
  if (mode == ReportModeWavePrint && r.GetMasterMode(1) == MasterMethodReferenceDistance && r.EventPrint == 1)
    r.SetMasterMode(1, MasterMethodMarkers);

  if (gOtdrDataList && gOtdrDataList->GetCount() > 0) {
    gOtdrDataList->CloseAll();
    Broadcast(UpdTraceList);
  }
  if (gAppData && gAppData->EventEditMode == 0) {
    gAppData->EventEditMode = 1;
    Broadcast(UpdEventEditMode);
  }

  {
    // The very first trace serves as the pattern for the report's analysis settings. It is local
    // to this block and is gone before the master window opens.
    ZeltoOtdrData first;
    int32_t result = DataFileLoaded;
    if (!r.LoadTrace(0, 0, first, &result) || !first.HasBlock()) {
      ShowBox(Text(LoadResultText(result)), platform::kMbOk | platform::kMbIconWarning);
      return 0;
    }
    r.SetWavelength(first.Header->Wavelength);
    r.SetApproximationApplied(first.ApproximationApplied);
    r.SetApproximationMethod(first.IsTwoPointMethod() ? 1 : 0);
    r.SetBackscatterLevel(first.GetBackscatterLevel());
    // Kept as an integer in millionths: 1.4675 becomes 1467500. Rounding keeps a product such as
    // 1467499.9999 from losing a unit.
    r.Ior = RoundToInt(first.GetIor() * 1e6);
    r.SetApproximationAllowed(first.SupportsApproximation() ? 1 : 0);
  }

  const int32_t method = r.GetMasterMode(mode) == MasterMethodMarkers ? MasterMethodMarkers : MasterMethodReferenceDistance;
  if (method == MasterMethodMarkers) Broadcast(UpdMasterEditOpened);
  // A window of this method that is already open is kept; a new one is opened only when there is
  // none.
  if (!host_->MasterWindow(method) && host_->OpenMasterWindow(method) != 1) return 0;
  FlowStep = 1;
  return 1;
}

void ReportFlow::PostCommand(int32_t value) {
  // Stored before posting, because NextStep reads it when the command is delivered. There is a
  // single slot, so a second call before delivery overwrites the first value.
  PendingCommand = value;
  host_->PostReportCommand(0);
}

void ReportFlow::PostCancel(int32_t value) {
  PendingCommand = value;
  host_->PostReportCommand(1);
}

void ReportFlow::NextStep() {
  int32_t outcome = OutcomeStop;
  if (PendingCommand == PendingEndReport) {
    outcome = OutcomeStop;
  } else if (PendingCommand == PendingSwitchMasterMethod) {
    ReportData& r = Report();
    // Toggles between 0 and 1; any value other than 0 becomes 0. SetupMaster below then opens the
    // window of the new method.
    r.SetMasterMode(ReportMode, r.GetMasterMode(ReportMode) == 0 ? 1 : 0);
    outcome = OutcomeMethodSwitched;
  } else if (ReportMode == ReportModeTotalTable) {
    outcome = RunAutoCalculation();
    if (outcome == OutcomeCalculated) {
      if (!RefusedByCalcStatus()) {
        // When the editor opens, the report stays running and this returns without EndReport.
        if (!OpenTotalTable()) CancelReport();  // no editor to end the report later
        return;
      }
      outcome = OutcomeBackToMaster;
    }
  } else if (WaveReportNeedsMaster(Report())) {
    outcome = RunAutoCalculation();
    if (outcome == OutcomeCalculated) {
      // The preview shows what the calculation found, so it is refused as the total table is.
      if (!RefusedByCalcStatus()) {
        host_->PreviewReport();
        EndReport();
        return;
      }
      outcome = OutcomeBackToMaster;
    }
  }

  int32_t step = 0;
  switch (outcome) {
    case OutcomeBackToMaster: step = 2; break;
    case OutcomeMethodSwitched: step = 0; break;
    case OutcomeConfirmationBack: step = 4; break;
    default:
      CancelReport();
      return;
  }
  // Visible only while SetupMaster runs or after it fails, since its success sets the step to 1.
  FlowStep = step;
  // A master window that does not open leaves nothing to end the report with.
  if (!SetupMaster()) CancelReport();
}

int32_t ReportFlow::RefusedByCalcStatus() {
  const int32_t status = Report().CalcStatus;
  if (status == CalcStatusTooManyEvents) {
    ShowBox(gZeltoLib ? gZeltoLib->JoinTexts(kTextTooManyEvents, kTextEditEventCount) : "",
            platform::kMbOk | platform::kMbIconError);
    return 1;
  }
  if (status == CalcStatusSiteMismatch) {
    ShowBox(Text(kTextSiteRangeDiffers), platform::kMbOk | platform::kMbIconError);
    return 1;
  }
  return 0;
}

int32_t ReportFlow::RunAutoCalculation() {
  ReportData& r = Report();
  // Reset first, or a refusal left from an earlier pass would still be reported by
  // RefusedByCalcStatus.
  r.CalcStatus = CalcStatusOk;
  if (r.GetDirectionCount() == 2) {
    // The Reference Distance method never loads the reference traces: nothing to compare then.
    const ZeltoOtdrData* site1 = r.GetRefTrace(0);
    const ZeltoOtdrData* site2 = r.GetRefTrace(1);
    // If either site has no loaded trace or fewer than two used events, both comparisons are
    // skipped and the calculation goes on.
    if (HasEvents(site1) && HasEvents(site2)) {
      if (site1->Header->DistanceRange != site2->Header->DistanceRange ||
          site1->Header->Resolution != site2->Header->Resolution) {
        r.CalcStatus = CalcStatusSiteMismatch;
        // Returned as calculated although nothing was: NextStep then finds the mismatch in
        // CalcStatus, shows its message and goes back to the master window.
        return OutcomeCalculated;
      }
      const int64_t span1 = int64_t{site1->Events[site1->UsedEventCount() - 1].Position} - site1->Events[0].Position;
      const int64_t span2 = int64_t{site2->Events[site2->UsedEventCount() - 1].Position} - site2->Events[1].Position;
      if (span1 < span2 && gZeltoLib && !AskToGoOn(gZeltoLib->JoinTexts(kTextSite2BeyondEnd, kTextCalculateAnyway)))
        return OutcomeBackToMaster;
    }
  }
  const int32_t confirmed = host_->RunAutoCalcConfirmation(r);
  if (confirmed == 4) return OutcomeConfirmationBack;
  if (confirmed != 1) return OutcomeStop;
  if (ShowCalculating() != 1) return OutcomeStop;
  if (!ConfirmUnusableCores()) return OutcomeStop;
  return OutcomeCalculated;
}

int32_t ReportFlow::ConfirmUnusableCores() {
  ReportData& r = Report();
  // With no library the question cannot be put, and the flow goes on instead of stopping.
  if (!gZeltoLib) return 1;
  const CalcLoadFailure failure = r.LoadFailure;
  // A core index of 0 or more marks a recorded load failure; a negative one means there was none,
  // and the range check follows.
  if (failure.Core >= 0) {
    // A trace that did not load is not a range difference: say which one, each time.
    char name[kDataFileNameLength + 1];
    const std::string file =
        JoinTracePath("", r.GetDataFileName(failure.Direction, failure.Core, name), r.GetFileType());
    char where[128];
    std::snprintf(where, sizeof where, "%s %d %s", Text(kTextCoreNo), r.GetCoreNo(failure.Core), file.c_str());
    const std::string question =
        std::string(Text(LoadResultText(failure.Result))) + "\n" + where + "\n" + Text(kTextContinueAnyway);
    return AskToGoOn(question.c_str()) ? 1 : 0;
  }
  if (r.RangeWarningShown != 0) return 1;
  for (int32_t core = 0; core < r.GetCalcCoreCount(); ++core) {
    if (r.GetCoreUsable(core) != 0) continue;
    // Set before asking, so the question comes once whatever the answer, and only the first
    // unusable core triggers it. While it stays set, later calculations pass without asking.
    r.RangeWarningShown = 1;
    return AskToGoOn(gZeltoLib->JoinTexts(kTextRangeDiffers, kTextContinueAnyway)) ? 1 : 0;
  }
  return 1;
}

int32_t ReportFlow::ShowCalculating() {
  RptCalculatingDlg dialog(host_->MainWindow(), Report());
  return dialog.Execute();
}

int32_t ReportFlow::OpenTotalTable() {
  host_->CloseTraceViews();
  return host_->OpenTotalTable() == 1 ? 1 : 0;
}

void ReportFlow::CancelReport() {
  // The views are reset while the report still counts as running; EndReport then clears the flag
  // and rebuilds the menu bar.
  ResetViews();
  EndReport();
}

void ReportFlow::ResetViews() {
  if (gAppData) gAppData->EventEditMode = 0;
  if (gOtdrDataList && gOtdrDataList->GetCount() > 0) gOtdrDataList->CloseAll();
  Broadcast(UpdTraceList);
  host_->ApplyDefaultLayout();
}

ReportMasterWindow* ReportFlow::OpenMasterWindow() const {
  // Broadcasts reach this through UpdateView, so a missing report is checked for here, unlike in
  // Report(). The method is chosen by the same rule as in SetupMaster, so the window opened there
  // is the one found.
  const ReportData* r = GlobalReportData();
  if (!r) return nullptr;
  return host_->MasterWindow(r->GetMasterMode(ReportMode) == MasterMethodMarkers ? MasterMethodMarkers
                                                                                 : MasterMethodReferenceDistance);
}

void ReportFlow::ForwardToMaster(int32_t code) {
  // With no master window open the code is simply dropped.
  if (ReportMasterWindow* w = OpenMasterWindow()) w->UpdateView(code);
}

int32_t ReportFlow::MasterHasTraces() {
  ReportMasterWindow* w = OpenMasterWindow();
  return w && w->HasTraces() ? 1 : 0;
}

void ReportFlow::SetAnalysisThreshold(int32_t method) {
  // Both the program setting and the report are updated before the open master window analyses its
  // traces again. Without a window the values are still stored.
  if (gAppData) gAppData->Approximation = method;
  if (ReportData* r = GlobalReportData()) r->SetApproximationMethod(method);
  if (ReportMasterWindow* w = OpenMasterWindow()) w->ReanalyseTraces();
}

void ReportFlow::SetAnalysisSetting(int32_t on) {
  if (ReportData* r = GlobalReportData()) r->SetApproximationApplied(on);
  if (ReportMasterWindow* w = OpenMasterWindow()) w->ReanalyseTraces();
}
