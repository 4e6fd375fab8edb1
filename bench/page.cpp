// A trace page drawn into a BMP file, in each of the three page layouts at 100%: a 20000-sample
// SOR trace with its events, through the program's own save path (global object, settings,
// page drawer, bitmap writer).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchProgram.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "formats/DataFileRW.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

class Page {
 public:
  static Page& Get() {
    static Page page;
    return page;
  }
  ZeltoOtdrData& Trace() { return trace_; }
  std::string File(const char* name) const { return program_.File(name); }

 private:
  Page() {
    SyntheticTraceSetup setup;
    setup.Events = {Connector(3000, 0.3, 45.0), Splice(6000, 0.5), Splice(12000, 1.5)};
    setup.EndIndex = 17000;
    setup.EndReturnLossDb = 14.0;
    setup.NoiseDb = 0.02;
    ZeltoOtdrData made;
    BuildSyntheticTrace(setup, made);
    DataFileRW rw;
    if (rw.Save(File("page.sor").c_str(), made) != 1 || rw.Load(File("page.sor").c_str(), trace_) != 1) std::exit(1);
    trace_.RunAutoSearch();
  }
  BenchProgram program_{"page"};
  ZeltoOtdrData trace_;
};

void BM_TracePageBmp(benchmark::State& state) {
  Page& page = Page::Get();
  ZeltoAppData& settings = *gAppData;
  settings.BitmapImage[1] = static_cast<int32_t>(state.range(0));
  settings.BitmapZoom[1] = 100;
  settings.BitmapSaveFlag[1] = 0;
  const std::string path = page.File("page.bmp");
  OutputResult result = OutputResult::NoImage;
  for (auto _ : state) benchmark::DoNotOptimize(gZeltoLib->SaveTraceBitmap(nullptr, path.c_str(), &page.Trace(), 1, &result));
  if (result != OutputResult::Written) state.SkipWithError("the page was not written");
  static const char* const kLayouts[] = {"standard", "KX-4340", "KX-5850"};
  state.SetLabel(kLayouts[state.range(0)]);
}
BENCHMARK(BM_TracePageBmp)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
