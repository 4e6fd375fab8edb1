// Method A on a 20000-sample trace with a connector, splices, a gain step and a fibre end.
#include <benchmark/benchmark.h>

#include <vector>

#include "analysis/AnalysisParams.h"
#include "analysis/EventSearch.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Times the event search alone: the synthetic trace and the work buffers are made once, before the
// loop, and each pass searches the same samples into the same table.
void BM_SearchEventsA(benchmark::State& state) {
  SyntheticTraceSetup setup;
  setup.Events = {Connector(3000, 0.3, 45.0), Splice(6000, 0.5), Splice(6500, 0.2), GainStep(9000, 0.4),
                 Splice(12000, 1.5)};
  setup.EndIndex = 17000;
  setup.EndReturnLossDb = 14.0;
  setup.NoiseDb = 0.02;
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  const Samples samples(trace.Samples, setup.SampleCount);
  // Both work buffers are 2048 elements longer than the trace and keep what the previous pass left
  // in them.
  std::vector<uint16_t> w1(setup.SampleCount + 2048);
  std::vector<int16_t> w2(setup.SampleCount + 2048);
  AnalysisParams params;
  OtdrEventTable table;
  for (auto _ : state) {
    SearchEventsA(*trace.Header, samples, w1, w2, table, params);
    benchmark::DoNotOptimize(table.Count);
  }
  // The count left by the last pass, so a changed search result shows beside its time.
  state.counters["events"] = table.Count;
}
BENCHMARK(BM_SearchEventsA)->Unit(benchmark::kMicrosecond);

}  // namespace
