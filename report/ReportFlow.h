// The report workflow controller: which report mode runs, where the master set-up stands,
// whether what the total table shows has changed, how the last master window or total-table
// editor was left, and the cores of a total-table page. One instance for the run, made by
// the global object.
#pragma once

#include <cstdint>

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

class ReportFlow {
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

  ReportFlow() = default;

  int32_t GetMode() const { return ReportMode; }
  void SetMode(int32_t mode) { ReportMode = mode; }
  int32_t GetStep() const { return FlowStep; }
  void SetStep(int32_t step) { FlowStep = step; }
  int32_t GetChangeState() const { return ChangeState; }
  void SetChangeState(int32_t state) { ChangeState = state; }
};
