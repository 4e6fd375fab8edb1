// From the master window's close to the total-table editor shown: command 900 through the MDI
// client, the calculation under its calculating dialog, the editor opened on the result. A
// two-way cable of 288 cores with 40 master events and one of 1000 cores with 60, on the
// Reference Distance method; the confirmation before the calculation is answered at once.
//
// Rows are Road/cores:<n>/events:<m>; "events" is the master's event count the search found.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchProgram.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "formats/DataFileRW.h"
#include "platform/testing/WindowDriver.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportFlowHost.h"
#include "tables/TotalTableEdit.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using platform::testing::WindowDriver;

constexpr int32_t kEnd = 18000;

// A fibre with points-1 splices and a reflective end, seen from either end.
SyntheticTraceSetup Fibre(int32_t site, int32_t points) {
  SyntheticTraceSetup s;
  auto at = [site](int32_t index) { return site == 0 ? index : kEnd - index; };
  const int32_t step = (kEnd - 1000) / points;
  for (int32_t i = 1; i < points; ++i) s.Events.push_back(Splice(at(500 + i * step), 0.3));
  if (site == 1) std::reverse(s.Events.begin(), s.Events.end());
  s.EndIndex = kEnd;
  s.PulseWidth = 200;  // short enough to tell 60 events apart
  s.EndReturnLossDb = 14.0;
  s.NoiseDb = 0.01;
  s.NoiseFloorDb = 5.0;
  s.Seed = static_cast<uint32_t>(site + 1);
  return s;
}

// The program's own host, with the confirmation answered OK.
class RoadHost final : public ReportFlowHost {
 public:
  ReportFlowHost& program = ProgramReportFlowHost();
  void PostReportCommand(int32_t selector) override { program.PostReportCommand(selector); }
  void RebuildMenuBar() override { program.RebuildMenuBar(); }
  void ApplyDefaultLayout() override { program.ApplyDefaultLayout(); }
  void CloseTraceViews() override { program.CloseTraceViews(); }
  platform::Window* MainWindow() override { return program.MainWindow(); }
  int32_t PreviewReport() override { return program.PreviewReport(); }
  int32_t RunDataFileDefinition(ReportData& copy) override { return program.RunDataFileDefinition(copy); }
  int32_t RunSelectMasterMode(ReportData& r, int32_t mode) override { return program.RunSelectMasterMode(r, mode); }
  int32_t RunAutoCalcConfirmation(ReportData&) override { return 1; }
  ReportMasterWindow* MasterWindow(int32_t) override { return nullptr; }
  int32_t OpenMasterWindow(int32_t method) override { return program.OpenMasterWindow(method); }
  int32_t OpenTotalTable() override { return program.OpenTotalTable(); }
  int32_t RunTableLayout(ReportData& copy) override { return program.RunTableLayout(copy); }
  int32_t RunWaveLayout(ReportData& copy) override { return program.RunWaveLayout(copy); }
};

class Road {
 public:
  static Road& Get() {
    static Road* road = new Road;  // lives to the end of the run, as the program's state does
    return *road;
  }
  // The cable's files, written once per size, and the global report set to it.
  const MasterFileData& Use(int32_t cores, int32_t points) {
    const std::string folder = program_.File("p200c" + std::to_string(cores) + "e" + std::to_string(points));
    ReportData& r = *GlobalReportData();
    r.NumberOfCore = cores;
    r.SetMeasMode(1);
    r.SetFileType(10);
    r.SetMasterMode(0, MasterMethodReferenceDistance);
    r.SetAnalysisSpliceLoss(100);
    r.SetAnalysisReturnLoss(50000);
    r.SetAnalysisEndOfFiber(3000);
    r.SetBackscatterLevel(50000);
    r.SetRequirePrint(0);
    for (int32_t site = 0; site < 2; ++site) {
      const std::string dir = folder + "/S" + std::to_string(site + 1);
      std::filesystem::create_directories(dir);
      r.SetSiteDirectory(site, dir.c_str());
      const std::string model = dir + "/model.VTD";
      if (!std::filesystem::exists(model)) {
        ZeltoOtdrData t;
        BuildSyntheticTrace(Fibre(site, points), t);
        DataFileRW rw;
        if (rw.Save(model.c_str(), t) != 1) std::exit(1);
      }
      for (int32_t core = 0; core < cores; ++core) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d", core + 1);
        r.SetDataFileName(site, core, name);
        const std::string path = JoinTracePath(dir.c_str(), name, 10);
        if (!std::filesystem::exists(path)) std::filesystem::create_hard_link(model, path);
      }
      if (!r.LoadAnalysedTrace(site, 0, *r.GetRefTrace(site), nullptr)) std::exit(1);
    }
    // The master: the reference events' distances, as the master window leaves them.
    const ZeltoOtdrData& ref = *r.GetRefTrace(0);
    const ZeltoOtdrData& ref2 = *r.GetRefTrace(1);
    const double k = ZeltoOtdrData::GetDistanceFactor(ref.GetIor());
    const int32_t n = std::min(ref.EventCount, ref2.EventCount);
    r.SetEventNum(n - 2);
    for (int32_t j = 0; j + 1 < n; ++j) {
      MasterEventData& ev = r.Event[j];
      ev.Init();
      ev.Distance[0] = static_cast<int32_t>(k * ref.Events[j + 1].Position);
      ev.Distance[1] = static_cast<int32_t>(k * ref2.Events[n - 1 - j].Position);
      ev.End[0] = j + 2 == n ? 1 : 0;
    }
    master_ = r;
    return master_;
  }
  // The master window closed with Next: command 900, then the editor, if it opened.
  TotalTableEdit* CloseMaster() {
    gReportFlow->BeginReport();
    gReportFlow->SetMode(ReportModeTotalTable);
    gReportFlow->SetStep(1);
    gReportFlow->PostCommand(1);
    WindowDriver::Drain();
    return dynamic_cast<TotalTableEdit*>(gMdiClient->GetActiveChild());
  }

 private:
  Road() : program_("road") {
    program_.RemoveAtExit();
    app_ = std::make_unique<ZeltoApp>();
    app_->InitMainWindow();
    app_->InitInstance();
    WindowDriver::Drain();
    gReportFlow->SetHost(&host_);
  }

  BenchProgram program_;
  std::unique_ptr<ZeltoApp> app_;
  RoadHost host_;
  MasterFileData master_;
};

void RoadToEditor(benchmark::State& state) {
  const int32_t cores = static_cast<int32_t>(state.range(0));
  const int32_t points = static_cast<int32_t>(state.range(1));
  Road& road = Road::Get();
  const MasterFileData master = road.Use(cores, points);
  for (auto _ : state) {
    state.PauseTiming();
    static_cast<MasterFileData&>(*GlobalReportData()) = master;
    state.ResumeTiming();
    TotalTableEdit* editor = road.CloseMaster();
    state.PauseTiming();
    if (!editor) {
      state.SkipWithError("the editor did not open");
      break;
    }
    editor->GetTteData().Notify(TteNotifyCancel);
    WindowDriver::Drain();
    state.ResumeTiming();
  }
  state.counters["events"] = master.GetEventNum() + 1;
  state.counters["report ended"] = gAppData->ReportRunning == 0 ? 1 : 0;
}

BENCHMARK(RoadToEditor)
    ->ArgNames({"cores", "events"})
    ->Args({288, 40})
    ->Args({1000, 60})
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
