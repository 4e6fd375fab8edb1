// Method B on a full 20000-sample trace: the search alone, and the whole automatic search
// (set-up, search and event results) as a user waits for it after opening a *.TRB file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "analysis/EventAnalyzer.h"
#include "analysis/EventSearch.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// 20 km at 1 m per sample, 1000 ns pulse (100 samples): a splice, two connectors, a 1 dB step,
// the fibre end at 15 km and the noise floor behind it.
std::vector<uint16_t> MakeTrace() {
  const int n = kMaxSamples, w = 100;
  std::vector<double> ideal(n);
  double level = 30000;
  for (int i = 0; i < n; ++i) {
    level -= 0.35;
    double v = i < 15000 ? level : 3000;
    if (i == 4000) level -= 500;
    if (i == 7000 || i == 12000) {
      level -= 300;
      v += 4000.0 * w;
    }
    if (i == 10000) level -= 1000;
    if (i == 15000) v += 20000.0 * w;
    ideal[i] = v;
  }
  std::vector<uint16_t> s(n);
  unsigned state = 1;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += ideal[i];
    if (i >= w) sum -= ideal[i - w];
    state = state * 1664525u + 1013904223u;
    const double mean = sum / std::min(i + 1, w);
    const double noise = ((state >> 16) / 65536.0 - 0.5) * (mean < 10000 ? 600 : 40);
    s[i] = static_cast<uint16_t>(std::clamp(i < 150 ? 45000 - 50.0 * i : mean + noise, 0.0, 65535.0));
  }
  return s;
}

ZeltoOtdrData MakeRecord() {
  const std::vector<uint16_t> s = MakeTrace();
  ZeltoOtdrData trace;
  trace.FileType = 1;
  trace.Header->NumberOfData = static_cast<uint16_t>(s.size());
  trace.Sampling->SampleCount = static_cast<uint16_t>(s.size());
  std::copy(s.begin(), s.end(), trace.Samples);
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
