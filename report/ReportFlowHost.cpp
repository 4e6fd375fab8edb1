/*
 * Implements the host interface on the running program: calls go to the client window gMdiClient
 * or to a dialog built on the spot, and a missing client turns them into a no-op, a null or a 0.
 * Control comes back the other way through the stepper, which hands a delivered command to the
 * controller in gReportFlow. ConnectReportFlowToClient links the two and has to be switched on
 * before that path works.
 */
#include "report/ReportFlowHost.h"

#include "core/GlobalObject.h"
#include "core/UpdateBroadcast.h"
#include "report/MasterEditWindow.h"
#include "report/MasterMkEditWindow.h"
#include "report/ReportDlg.h"
#include "report/ReportFlow.h"
#include "report/RptAutoCalcOkDlg.h"
#include "report/RptSelectMasterModeDlg.h"
#include "report/TableLayoutWindow.h"
#include "report/WaveLayoutWindow.h"
#include "tables/TotalTableEdit.h"
#include "ui/ZeltoFrame.h"
#include "ui/ZeltoMDIClient.h"

namespace {

// Each operation reaches the window that does it; a window not in the program yet answers as
// cancelled, so a report that needs it ends at once.
class ProgramHost final : public ReportFlowHost {
 public:
  void PostReportCommand(int32_t selector) override {
    if (gMdiClient) gMdiClient->PostReportCommand(selector);
  }
  void RebuildMenuBar() override {
    if (gMdiClient) gMdiClient->BuildMenuBar();
  }
  void ApplyDefaultLayout() override {
    if (gMdiClient) gMdiClient->CmDefaultExecute();
  }
  void CloseTraceViews() override {
    // The dynamic_cast filters out both an empty slot and a receiver that is not a window, so
    // views that are not open are passed over.
    for (int32_t kind : {ReceiverTraceView, ReceiverMarkerView, ReceiverOverview, ReceiverEventList})
      if (auto* view = dynamic_cast<platform::Window*>(GetUpdateReceiver(kind))) view->PostClose();
  }
  platform::Window* MainWindow() override { return gMdiClient ? gMdiClient->Frame() : nullptr; }
  int32_t PreviewReport() override { return gMdiClient ? gMdiClient->PreviewReport() : 0; }

  // The dialog is a temporary that lives just as long as this statement; what survives it is the
  // result code and whatever it wrote into copy.
  int32_t RunDataFileDefinition(ReportData& copy) override { return ReportDlg(MainWindow(), &copy).Execute(); }
  int32_t RunSelectMasterMode(ReportData& report, int32_t mode) override {
    return RptSelectMasterModeDlg(MainWindow(), &report, mode).Execute();
  }
  int32_t RunAutoCalcConfirmation(ReportData& report) override {
    return RptAutoCalcOkDlg(MainWindow(), &report).Execute();
  }
  // A method outside the two known ones gives null, the same answer as a known method whose window
  // is not open.
  ReportMasterWindow* MasterWindow(int32_t method) override {
    if (method == MasterMethodMarkers) return OpenMasterMkEditWindow();
    return method == MasterMethodReferenceDistance ? OpenMasterEditWindow() : nullptr;
  }
  int32_t OpenMasterWindow(int32_t method) override {
    // Tested before the method because both create functions take the client by reference.
    if (!gMdiClient) return 0;
    if (method == MasterMethodMarkers) return CreateMasterMkEditWindow(*gMdiClient);
    return method == MasterMethodReferenceDistance ? CreateMasterEditWindow(*gMdiClient) : 0;
  }
  int32_t OpenTotalTable() override { return gMdiClient ? OpenTotalTableEdit(*gMdiClient) : 0; }
  int32_t RunTableLayout(ReportData& copy) override { return TableLayoutWindow(MainWindow(), &copy).Execute(); }
  int32_t RunWaveLayout(ReportData& copy) override { return WaveLayoutWindow(MainWindow(), &copy).Execute(); }
};

// What the MDI client calls for a delivered command 900, on the run's controller. Installed
// only while the global object holds the controller.
class FlowStepper final : public ReportStepper {
 public:
  // gReportFlow is dereferenced directly, so disconnect the stepper before that global is cleared.
  void NextStep() override { gReportFlow->NextStep(); }
  void CancelReport() override { gReportFlow->CancelReport(); }
  bool MasterHasTraces() const override { return gReportFlow->MasterHasTraces() == 1; }
};

FlowStepper g_stepper;

}  // namespace

ReportFlowHost& ProgramReportFlowHost() {
  // Built on the first call and shared by all callers; it holds no state of its own, so it can
  // serve one run after another.
  static ProgramHost host;
  return host;
}

void ConnectReportFlowToClient(bool on) {
  if (on) {
    SetReportStepper(&g_stepper);
    return;
  }
  // SetReportStepper hands back the stepper it replaces, so the installed one is found by taking
  // it out and, if it is foreign, putting it back.
  ReportStepper* current = SetReportStepper(nullptr);
  if (current != &g_stepper) SetReportStepper(current);  // someone else's: leave it
}
