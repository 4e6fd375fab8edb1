// What the report controller needs of the windows around it: the MDI client (command 900, the
// menu bar, the views and their layout, the waveform preview) and the report windows it opens
// (data-file definition, master method choice, master windows, calculation confirmation,
// total-table editor, layout editors). The controller runs its steps only through this seam, so
// each window is filled in where it is built and the steps never change for it.
//
// Results follow the program's rule: 1 OK, 2 Cancel, 4 Back; an operation whose window cannot
// be made answers as if it was cancelled (0 for the Open operations), and the controller then
// ends the report instead of leaving it running with no window.
#pragma once

#include <cstdint>

#include "core/UpdateBroadcast.h"

namespace platform {
class Window;
}

class ReportData;

// Master methods (RptDataData::GetMasterMode of a report mode).
enum MasterMethodKind : int32_t {
  MasterMethodReferenceDistance = 0,  // MasterEditWindow
  MasterMethodMarkers = 1,            // MasterMkEditWindow
};

// An open master window as the controller sees it; UpdateView gets the codes of the update
// broadcast that the controller passes on.
class ReportMasterWindow : public UpdateReceiver {
 public:
  // 1 when a site pane of the window holds traces.
  virtual int32_t HasTraces() = 0;
  // The report's analysis settings changed: apply them to the window's traces and search again.
  virtual void ReanalyseTraces() = 0;

 protected:
  ~ReportMasterWindow() = default;
};

class ReportFlowHost {
 public:
  virtual ~ReportFlowHost() = default;

  // ---- The MDI client.
  // Posts command 900 with the selector to the client: once delivered, 0 runs
  // ReportFlow::NextStep and 1 ReportFlow::CancelReport. Never runs either before returning.
  virtual void PostReportCommand(int32_t selector) = 0;
  // Builds the menu bar again (greyed while ReportRunning is 1).
  virtual void RebuildMenuBar() = 0;
  // Puts the main window and the views back to their stored default layout.
  virtual void ApplyDefaultLayout() = 0;
  // Asks the open trace view, marker view, overview and event list to close.
  virtual void CloseTraceViews() = 0;
  // The window the controller's own dialogs run over (null: none).
  virtual platform::Window* MainWindow() = 0;
  // The waveform report preview of the global report; 1 when it ran.
  virtual int32_t PreviewReport() = 0;

  // ---- The report windows.
  // The data-file definition, modally on the copy: 1 when the copy is to be installed.
  virtual int32_t RunDataFileDefinition(ReportData& copy) = 0;
  // The master method choice for report mode: 1 OK (the choice stored in report), 2 Cancel.
  virtual int32_t RunSelectMasterMode(ReportData& report, int32_t mode) = 0;
  // The confirmation before the calculation: 1 calculate, 2 Cancel, 4 Back.
  virtual int32_t RunAutoCalcConfirmation(ReportData& report) = 0;
  // The open master window of a method, or null.
  virtual ReportMasterWindow* MasterWindow(int32_t method) = 0;
  // Creates and shows the master window of the method on the global report (its set-up runs
  // before this returns, reading ReportFlow's step); 1 when it is open.
  virtual int32_t OpenMasterWindow(int32_t method) = 0;
  // Creates and shows the total-table editor on a copy of the global report; 1 when it is open.
  virtual int32_t OpenTotalTable() = 0;
  // The layout editors, modally on the copy: 1 when the copy is to be installed.
  virtual int32_t RunTableLayout(ReportData& copy) = 0;
  virtual int32_t RunWaveLayout(ReportData& copy) = 0;
};

// The program's host: the MDI client and the report windows of the running program.
ReportFlowHost& ProgramReportFlowHost();
// Makes the MDI client's command 900 reach the run's controller (gReportFlow), or stops it.
void ConnectReportFlowToClient(bool on);
