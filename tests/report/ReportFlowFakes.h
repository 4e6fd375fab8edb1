// Recording stand-ins for what the report controller opens: the MDI client's side of command
// 900, the menu bar and the views, and the report windows that are built elsewhere. Each call
// goes into a log as a short line; the answers are set by the test.
#pragma once

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"

namespace flow_testing {

// Threads the program started itself (the calculation's workers): they carry the name of the
// thread that made them, unlike the window system's own pooled threads.
inline int32_t ProgramThreadCount() {
  auto nameOf = [](const std::string& task) {
    std::string name;
    if (FILE* f = std::fopen(("/proc/self/task/" + task + "/comm").c_str(), "r")) {
      char buf[64] = {};
      if (std::fgets(buf, sizeof buf, f)) name = buf;
      std::fclose(f);
    }
    return name;
  };
  const std::string own = nameOf(std::to_string(getpid()));
  int32_t n = 0;
  if (DIR* dir = opendir("/proc/self/task")) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.' && nameOf(e->d_name) == own) ++n;
    closedir(dir);
  }
  return n;
}

class FakeMasterWindow final : public ReportMasterWindow {
 public:
  void UpdateView(int32_t code) override { codes.push_back(code); }
  int32_t HasTraces() override { return hasTraces; }
  void ReanalyseTraces() override { ++reanalysed; }

  std::vector<int32_t> codes;
  int32_t hasTraces = 0;
  int32_t reanalysed = 0;
};

// The report windows, faked. The MDI client's operations are virtual so that a test may hand
// them to the real client.
class FakeReportWindows : public ReportFlowHost {
 public:
  void PostReportCommand(int32_t selector) override {
    log.push_back("post " + std::to_string(selector));
    posted.push_back(selector);
  }
  void RebuildMenuBar() override { log.push_back("menu"); }
  void ApplyDefaultLayout() override { log.push_back("layout"); }
  void CloseTraceViews() override { log.push_back("close views"); }
  platform::Window* MainWindow() override { return nullptr; }
  int32_t PreviewReport() override {
    log.push_back("preview");
    return preview;
  }

  int32_t RunDataFileDefinition(ReportData& copy) override {
    log.push_back("define");
    return define ? define(copy) : 1;
  }
  int32_t RunSelectMasterMode(ReportData& report, int32_t mode) override {
    log.push_back("select " + std::to_string(mode));
    return select ? select(report, mode) : 1;
  }
  int32_t RunAutoCalcConfirmation(ReportData& report) override {
    log.push_back("confirm");
    return confirm ? confirm(report) : 1;
  }
  ReportMasterWindow* MasterWindow(int32_t method) override {
    return method >= 0 && method < 2 && open[method] ? &masters[method] : nullptr;
  }
  // The window reads the controller's step while it sets itself up.
  int32_t OpenMasterWindow(int32_t method) override {
    log.push_back("master " + std::to_string(method) + " at step " +
                  std::to_string(gReportFlow->GetStep()));
    if (openMaster == 1 && method >= 0 && method < 2) open[method] = true;
    return openMaster;
  }
  int32_t OpenTotalTable() override {
    log.push_back("total table");
    if (totalTable) totalTable();
    return totalTableResult;
  }
  int32_t RunTableLayout(ReportData& copy) override {
    log.push_back("table layout");
    return tableLayout ? tableLayout(copy) : 2;
  }
  int32_t RunWaveLayout(ReportData& copy) override {
    log.push_back("wave layout");
    return waveLayout ? waveLayout(copy) : 2;
  }

  // The master window of the method closes as its destructor does: PostCommand(value).
  void CloseMaster(int32_t method, int32_t value) {
    open[method] = false;
    gReportFlow->PostCommand(value);
  }

  std::vector<std::string> log;
  std::vector<int32_t> posted;
  std::function<int32_t(ReportData&)> define, confirm, tableLayout, waveLayout;
  std::function<int32_t(ReportData&, int32_t)> select;
  std::function<void()> totalTable;
  int32_t preview = 1;
  int32_t openMaster = 1;
  int32_t totalTableResult = 1;
  FakeMasterWindow masters[2];
  bool open[2] = {false, false};
};

// The program's own master windows, method choice and confirmation behind the fake's record;
// the data-file definition and the editor stay faked.
class ProgramMasterWindows final : public FakeReportWindows {
 public:
  void PostReportCommand(int32_t selector) override {
    FakeReportWindows::PostReportCommand(selector);
    ProgramReportFlowHost().PostReportCommand(selector);
  }
  void RebuildMenuBar() override { ProgramReportFlowHost().RebuildMenuBar(); }
  platform::Window* MainWindow() override { return ProgramReportFlowHost().MainWindow(); }
  int32_t RunSelectMasterMode(ReportData& r, int32_t mode) override {
    return ProgramReportFlowHost().RunSelectMasterMode(r, mode);
  }
  int32_t RunAutoCalcConfirmation(ReportData& r) override { return ProgramReportFlowHost().RunAutoCalcConfirmation(r); }
  ReportMasterWindow* MasterWindow(int32_t method) override { return ProgramReportFlowHost().MasterWindow(method); }
  int32_t OpenMasterWindow(int32_t method) override {
    FakeReportWindows::OpenMasterWindow(method);
    return ProgramReportFlowHost().OpenMasterWindow(method);
  }
};

}  // namespace flow_testing
