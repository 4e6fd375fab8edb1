// The waveform report of a 100-core cable measured both ways, four cells a page with event
// markers (the Normal layout), every cell read from its own trace file (20000 samples):
// - one preview page built afresh, as every page step, zoom or entry does, and drawn into
//   the page area (zoom 0 in an area of the offscreen screen);
// - the whole report (50 pages) printed into a PDF file.
#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/BenchProgram.h"
#include "core/GlobalObject.h"
#include "formats/DataFileRW.h"
#include "platform/Preview.h"
#include "platform/Printer.h"
#include "platform/testing/PrinterSeam.h"
#include "platform/testing/WindowDriver.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tables/PreviewWindow.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoApp.h"
#include "ui/ZeltoMDIClient.h"

namespace {

using platform::testing::WindowDriver;

constexpr int32_t kCores = 100;

class Program {
 public:
  static Program& Get() {
    static Program* program = new Program;  // lives to the end of the run, as the program's state does
    return *program;
  }
  const std::string& Dir() const { return dir_; }

 private:
  Program() : program_(std::make_unique<BenchProgram>("wave")), dir_(program_->Dir()) {
    program_->RemoveAtExit();
    app_ = std::make_unique<ZeltoApp>();
    app_->InitMainWindow();
    app_->InitInstance();
    WindowDriver::Drain();

    ReportData& r = *GlobalReportData();
    gReportFlow->SetMode(ReportModeWavePrint);
    r.NumberOfCore = kCores;
    r.SetMeasMode(1);
    r.SetFileType(10);
    r.SetWaveFormat(2);
    r.SetWaveImage(1);
    r.SetWaveTitle("Cable 100 waveforms");
    for (int32_t site = 0; site < 2; ++site) {
      const std::string folder = dir_ + (site == 0 ? "/S1" : "/S2");
      std::filesystem::create_directory(folder);
      r.SetSiteDirectory(site, folder.c_str());
      for (int32_t core = 0; core < kCores; ++core) {
        SyntheticTraceSetup s;
        s.Events = {Connector(3000 + 10 * core, 0.3, 45.0), Splice(9000, 0.4)};
        s.EndIndex = 18000 - 20 * core;
        s.NoiseDb = 0.02;
        ZeltoOtdrData t;
        BuildSyntheticTrace(s, t);
        t.SetMarker(MarkerM1, PositionOfIndex(s, 1000));
        t.SetMarker(MarkerM2, PositionOfIndex(s, 17000 - 20 * core));
        char name[16];
        std::snprintf(name, sizeof name, "C%04d", core + 1);
        r.SetDataFileName(site, core, name);
        r.SetCoreUsable(core, 1);
        if (DataFileRW().Save((folder + "/" + name + ".VTD").c_str(), t) != 1) std::exit(1);
      }
    }
  }

  std::unique_ptr<BenchProgram> program_;
  std::string dir_;
  std::unique_ptr<ZeltoApp> app_;
};

// A preview over the main window while the application prints.
struct OpenPreview {
  OpenPreview() : window(gMdiClient, gZeltoApp->GetPrinter()) {
    ++gZeltoApp->PrintingCount;
    window.Create();
    WindowDriver::Drain();
  }
  ~OpenPreview() { --gZeltoApp->PrintingCount; }
  PreviewWindow window;
};

void BM_PreviewBuildPage(benchmark::State& state) {
  Program::Get();
  OpenPreview preview;
  for (auto _ : state) {
    preview.window.BuildPage(true);
    WindowDriver page(*preview.window.Page());
    page.PaintNow();
    benchmark::DoNotOptimize(page.Pixel(10, 10));
  }
  const platform::Rect place = preview.window.PagePlace();
  state.SetLabel(std::to_string(place.right - place.left) + " x " + std::to_string(place.bottom - place.top) +
                 ", 4 cells");
}
BENCHMARK(BM_PreviewBuildPage)->Unit(benchmark::kMillisecond);

void BM_PrintWaveformReport(benchmark::State& state) {
  Program& program = Program::Get();
  OpenPreview preview;
  const std::string pdf = program.Dir() + "/report.pdf";
  int32_t pages = preview.window.PageCount();
  for (auto _ : state) {
    platform::testing::ScriptedPrinterDialogs dialogs;
    platform::testing::PrinterDialogAnswer file;
    file.file = pdf;
    dialogs.Expect(platform::testing::PrinterDialog::FileName, file);
    if (!preview.window.PrintPages(1, pages)) state.SkipWithError("not printed");
  }
  state.SetLabel(std::to_string(pages) + " pages, " + std::to_string(std::filesystem::file_size(pdf) / 1024) + " KiB");
}
BENCHMARK(BM_PrintWaveformReport)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
