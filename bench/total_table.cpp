// The total-table editor of a 1000-core cable of 60 events measured both ways:
// - opening it: the working copy, the panes, and the fibre length and total loss of every core
//   read from its 2000 trace files (20000 samples each);
// - a full repaint of the grid container and its six panes on every page of the table, through
//   the windows' paint path on the offscreen platform. "per page" is one page's repaint,
//   the page change included;
// - the repaint of one page as it stands, without a page change.
#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchProgram.h"
#include "core/GlobalObject.h"
#include "formats/DataFileRW.h"
#include "platform/testing/WindowDriver.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tables/TotalTableEdit.h"
#include "tables/TteDataEdit.h"
#include "tables/TtePreview.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using platform::testing::WindowDriver;

constexpr int32_t kCores = 1000;
constexpr int32_t kEvents = 60;  // 59 connection points and the fibre end

// The program started once, with a report of the cable whose files lie in a scratch folder:
// one trace per site written, every core's name a link to it.
class Program {
 public:
  static Program& Get() {
    static Program* program = new Program;  // lives to the end of the run, as the program's state does
    return *program;
  }
  TotalTableEdit* Open() {
    gReportFlow->BeginReport();
    if (!OpenTotalTableEdit(*gMdiClient)) return nullptr;
    WindowDriver::Drain();
    return dynamic_cast<TotalTableEdit*>(gMdiClient->GetActiveChild());
  }

 private:
  Program() : program_(std::make_unique<BenchProgram>("table")), dir_(program_->Dir()) {
    program_->RemoveAtExit();
    app_ = std::make_unique<ZeltoApp>();
    app_->InitMainWindow();
    app_->InitInstance();
    WindowDriver::Drain();

    ReportData& r = *GlobalReportData();
    r.NumberOfCore = kCores;
    r.SetMeasMode(1);
    r.SetFileType(10);
    r.SetTableTotalLoss(1);
    r.SetRequirePrint(0);
    r.ReportLossData::Reset(kCores);
    r.SetEventNum(kEvents - 1);
    for (int32_t j = 0; j < kMaxMasterEvents; ++j) r.Event[j].Init();
    r.Event[kEvents - 1].End[0] = 1;
    for (int32_t j = 0; j < kEvents; j += 4) r.Event[j].Connector[0] = 1;
    for (int32_t core = 0; core < kCores; ++core)
      for (int32_t e = 0; e < kEvents; ++e) {
        // About one value in twenty beyond its limit.
        r.SetLoss(0, core, e, ((core + 3) * (e + 7) * 31) % 1700);
        r.SetReflect(0, core, e, ((core + 1) * (e + 2) * 977) % 40000);
      }
    for (int32_t site = 0; site < 2; ++site) {
      const std::string folder = dir_ + (site == 0 ? "/S1" : "/S2");
      std::filesystem::create_directory(folder);
      r.SetSiteDirectory(site, folder.c_str());
      SyntheticTraceSetup s;
      s.EndIndex = 18000;
      s.NoiseDb = 0.02;
      ZeltoOtdrData t;
      BuildSyntheticTrace(s, t);
      t.SetMarker(MarkerM1, PositionOfIndex(s, 1000));
      t.SetMarker(MarkerM2, PositionOfIndex(s, 17000 - 500 * site));
      t.SetCursor(PositionOfIndex(s, 17000));
      const std::string model = folder + "/model.VTD";
      DataFileRW rw;
      if (rw.Save(model.c_str(), t) != 1) std::exit(1);
      for (int32_t core = 0; core < kCores; ++core) {
        char name[16];
        std::snprintf(name, sizeof name, "C%04d", core + 1);
        r.SetDataFileName(site, core, name);
        std::filesystem::create_hard_link(model, folder + "/" + name + ".VTD");
      }
    }
  }

  std::unique_ptr<BenchProgram> program_;
  std::string dir_;
  std::unique_ptr<ZeltoApp> app_;
};

void Close(TotalTableEdit* editor) {
  editor->GetTteData().Notify(TteNotifyCancel);
  WindowDriver::Drain();
}

void BM_OpenWithTwoThousandTraceFiles(benchmark::State& state) {
  Program& program = Program::Get();
  for (auto _ : state) {
    TotalTableEdit* editor = program.Open();
    if (!editor || GlobalReportData()->GetFiberLength(kCores - 1) == kNoValue) {
      state.SkipWithError("the editor did not open on the cable");
      break;
    }
    state.PauseTiming();
    Close(editor);
    state.ResumeTiming();
  }
  state.counters["per trace file"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kCores,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenWithTwoThousandTraceFiles)->Unit(benchmark::kMillisecond)->Iterations(3);

// The grid container and its six panes, in the order a repaint reaches them.
std::vector<platform::Window*> GridPanes(TotalTableEdit& editor) {
  TtePreview& preview = *dynamic_cast<TtePreview*>(editor.GetClient().GetPreview());
  return {&preview,
          &preview.GetItem(),
          &preview.GetEventType(),
          &preview.GetDistance(),
          &preview.GetLossType(),
          &preview.GetFiberNum(),
          &preview.GetDataEdit()};
}

void Repaint(const std::vector<platform::Window*>& panes) {
  for (platform::Window* pane : panes) {
    pane->Invalidate(true);
    pane->UpdateWindow();
  }
}

TotalTableEdit* OpenOrSkip(benchmark::State& state) {
  TotalTableEdit* editor = Program::Get().Open();
  if (!editor) state.SkipWithError("the editor did not open");
  return editor;
}

void BM_RepaintEveryPage(benchmark::State& state) {
  TotalTableEdit* editor = OpenOrSkip(state);
  if (!editor) return;
  const std::vector<platform::Window*> panes = GridPanes(*editor);
  TteData& data = editor->GetTteData();
  const int32_t pages = data.GetPageCount();
  for (auto _ : state) {
    for (int32_t page = 0; page < pages; ++page) {
      data.SetPage(page);
      Repaint(panes);
    }
  }
  state.counters["pages"] = pages;
  state.counters["per page"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * pages,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Close(editor);
}
BENCHMARK(BM_RepaintEveryPage)->Unit(benchmark::kMillisecond);

// The repaint a user waits for on one page (after a scroll, an edit or an uncovered window): the
// first (where:0), a middle (where:1) and the last page (where:2), the page set before timing.
void BM_RepaintOnePage(benchmark::State& state) {
  TotalTableEdit* editor = OpenOrSkip(state);
  if (!editor) return;
  const std::vector<platform::Window*> panes = GridPanes(*editor);
  TteData& data = editor->GetTteData();
  const int32_t pages = data.GetPageCount();
  const int32_t page = state.range(0) == 0 ? 0 : state.range(0) == 1 ? pages / 2 : pages - 1;
  data.SetPage(page);
  Repaint(panes);
  for (auto _ : state) Repaint(panes);
  state.counters["page"] = page + 1;
  Close(editor);
}
BENCHMARK(BM_RepaintOnePage)->ArgName("where")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
