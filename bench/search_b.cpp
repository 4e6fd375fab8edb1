// Method B on a full 20000-sample trace: the search alone, and the whole automatic search
// (set-up, search and event results) as a user waits for it after opening a *.TRB file. The
// trace: 20 km at 1 m per sample, a 100-sample pulse, a splice, two connectors, a 1 dB step,
// the fibre end at 15 km and the noise floor behind it.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/EventAnalyzer.h"
#include "analysis/EventSearch.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

ZeltoOtdrData MakeRecord() {
  ZeltoOtdrData trace;
  BuildPulseAveragedTrace(trace);
  return trace;
}

void BM_SearchEventsB(benchmark::State& state) {
  ZeltoOtdrData trace = MakeRecord();
  const int32_t n = trace.Header->NumberOfData;
  std::vector<uint16_t> w1(n + 2048);
  std::vector<int16_t> w2(n + 2048);
  AnalysisParams params;
  for (auto _ : state) {
    SearchEventsB(*trace.Header, Samples(trace.Samples, n), w1, w2, *trace.EventTable, 0, params);
    benchmark::DoNotOptimize(trace.EventTable->Count);
  }
  state.counters["events"] = trace.EventTable->Count;
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SearchEventsB)->Unit(benchmark::kMillisecond);

void BM_AutoSearchMethodB(benchmark::State& state) {
  ZeltoOtdrData trace = MakeRecord();
  EventAnalyzer analyzer;
  for (auto _ : state) {
    analyzer.AutoSearch(trace);
    benchmark::DoNotOptimize(trace.ResultTable->Count);
  }
  state.counters["events"] = trace.EventTable->Count;
}
BENCHMARK(BM_AutoSearchMethodB)->Unit(benchmark::kMillisecond);

}  // namespace
