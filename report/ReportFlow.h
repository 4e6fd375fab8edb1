// The report workflow controller: which report mode runs, where the master set-up stands,
// whether what the total table shows has changed, how the last master window or total-table
// editor was left, and the cores of a total-table page; and the steps of a report from the
// Report menu to the total-table editor or the waveform preview. One instance for the run,
// made by the global object, which also makes it the update receiver that passes codes on to
// the open master window. The windows it opens are reached through a ReportFlowHost.
#pragma once

#include <cstdint>

#include "core/UpdateBroadcast.h"

class ReportFlowHost;
class ReportMasterWindow;

enum ReportModeKind : int32_t {
  ReportModeTotalTable = 0,
  ReportModeWavePrint = 1,
  ReportModeTableLayout = 2,
  ReportModeWaveLayout = 3,
};

enum PendingCommandKind : int32_t {
  PendingEndReport = 0,
  PendingSwitchMasterMethod = 4,  // any other value goes on
};

class ReportFlow final : public UpdateReceiver {
 private:
  int32_t ReportMode = ReportModeTotalTable;
  // 1 a master window was opened; 0 after the master method was switched or the data files
  // changed; 2 after the calculation refused the traces; 4 after Back in the confirmation.
  int32_t FlowStep = 0;
  // Non-zero while what the total table shows changed since its editor was last ended, so
  // that the first editor of a run builds its column labels.
  int32_t ChangeState = 1;

 public:
  // How the master window or the total-table editor was left (PendingCommandKind).
  int32_t PendingCommand = PendingEndReport;
  // Cores per total-table page as the limits set-up leaves it; the paging itself asks
  // ReportData::GetCoresPerPage.
  int32_t CoresPerPage = 32;

  // host null: the program's own (ProgramReportFlowHost).
  explicit ReportFlow(ReportFlowHost* host = nullptr);
  ~ReportFlow() = default;
  ReportFlow(const ReportFlow&) = delete;
  ReportFlow& operator=(const ReportFlow&) = delete;

  int32_t GetMode() const { return ReportMode; }
  void SetMode(int32_t mode) { ReportMode = mode; }
  int32_t GetStep() const { return FlowStep; }
  void SetStep(int32_t step) { FlowStep = step; }
  int32_t GetChangeState() const { return ChangeState; }
  void SetChangeState(int32_t state) { ChangeState = state; }

  ReportFlowHost& Host() const { return *host_; }
  void SetHost(ReportFlowHost* host);

  // ReportRunning 1 (or 0) and the menu bar rebuilt; EndReport also broadcasts the event table
  // and the file name.
  void BeginReport();
  void EndReport();
  // The four entries of the Report menu; 1 when the report (or the edit) went ahead.
  int32_t StartTotalTable();
  int32_t StartWaveformReport();
  int32_t StartTableLayout();
  int32_t StartWaveLayout();
  // The data-file definition on a copy of the global report: 1 when the copy was installed.
  int32_t DefineDataFiles();
  // Opens the master window of the current mode's method; 0 when the choice was cancelled, the
  // first trace did not load (after its warning) or no window could be opened.
  int32_t SetupMaster();
  // How the master window or editor was left; the step itself runs when the MDI client
  // delivers command 900 (selector 0: NextStep, 1: CancelReport).
  void PostCommand(int32_t value);
  void PostCancel(int32_t value);
  void NextStep();
  // The checks, the confirmation and the calculation: 0 stop, 1 calculated (or refused by
  // CalcStatus), 2 back to the master window, 4 Back in the confirmation.
  int32_t RunAutoCalculation();
  // The calculating dialog over the main window; 1 when the calculation ran to its end.
  int32_t ShowCalculating();
  // 1 when the total-table editor opened.
  int32_t OpenTotalTable();
  void CancelReport();
  void ResetViews();

  // The open master window of the current mode's method, and what goes to it.
  ReportMasterWindow* OpenMasterWindow() const;
  void ForwardToMaster(int32_t code);
  int32_t MasterHasTraces();
  // The LSA (0) / TPA (1) tool command and the FIL tool button while a report runs.
  void SetAnalysisThreshold(int32_t method);
  void SetAnalysisSetting(int32_t on);

  // The update broadcast reaches the master window through here.
  void UpdateView(int32_t code) override { ForwardToMaster(code); }

 private:
  // The messages of a calculation that CalcStatus refused; 1 when refused.
  int32_t RefusedByCalcStatus();
  // After the calculation: the question about a core that could not be used; 0 when the user
  // declined to go on.
  int32_t ConfirmUnusableCores();

  ReportFlowHost* host_;
};
