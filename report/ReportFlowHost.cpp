#include "report/ReportFlowHost.h"

namespace {

// Each operation reaches the window that does it; a window not in the program yet answers as
// cancelled, so a report that needs it ends at once.
class ProgramHost final : public ReportFlowHost {
 public:
  void PostReportCommand(int32_t) override {}
  void RebuildMenuBar() override {}
  void ApplyDefaultLayout() override {}
  void CloseTraceViews() override {}
  platform::Window* MainWindow() override { return nullptr; }
  int32_t PreviewReport() override { return 0; }

  int32_t RunDataFileDefinition(ReportData&) override { return 2; }
  int32_t RunSelectMasterMode(ReportData&, int32_t) override { return 2; }
  int32_t RunAutoCalcConfirmation(ReportData&) override { return 2; }
  ReportMasterWindow* MasterWindow(int32_t) override { return nullptr; }
  int32_t OpenMasterWindow(int32_t) override { return 0; }
  int32_t OpenTotalTable() override { return 0; }
  int32_t RunTableLayout(ReportData&) override { return 2; }
  int32_t RunWaveLayout(ReportData&) override { return 2; }
};

}  // namespace

ReportFlowHost& ProgramReportFlowHost() {
  static ProgramHost host;
  return host;
}
