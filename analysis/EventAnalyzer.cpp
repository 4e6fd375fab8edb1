#include "analysis/EventAnalyzer.h"

#include <algorithm>
#include <memory>
#include <new>

#include "analysis/AnalysisKernels.h"
#include "analysis/EventResults.h"
#include "analysis/EventSearch.h"
#include "analysis/LinearApproximation.h"
#include "analysis/MarkerMeasurement.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Everything one analysis works with. One instance for the program; each entry operation
// starts from a fresh one.
struct AnalysisState {
  AnalysisParams Params;
};

AnalysisState& State() {
  static AnalysisState state;
  return state;
}

AnalysisParams& ResetState() {
  State() = AnalysisState{};
  return State().Params;
}

Samples TraceSamples(const ZeltoOtdrData& trace) {
  return Samples(trace.Samples, std::min<int32_t>(trace.Header->NumberOfData, kMaxSamples));
}

constexpr int32_t kWorkArraySlack = 2048;

}  // namespace

void ReportAnalysisProgress(int32_t) {}

SearchMethod EventAnalyzer::ChooseSearchMethod(const ZeltoOtdrData& trace) {
  if (trace.FileType == kFileTypeTrb) return SearchMethodB;
  if (trace.FileType == kFileTypeVtd && trace.Header) {
    bool noPointMasks = std::all_of(trace.Header->FixedPoints, trace.Header->FixedPoints + kPointMaskCount,
                                    [](int32_t p) { return p == -1; });
    if (noPointMasks && trace.Header->FixedPoints[FixedPointFrontMask] <= 0) return SearchMethodB;
  }
  return SearchMethodA;
}

const AnalysisParams& EventAnalyzer::LastParams() { return State().Params; }

void EventAnalyzer::AutoSearch(ZeltoOtdrData& trace, const AnalysisContext& context) {
  if (!trace.HasBlock()) return;
  AnalysisParams& params = ResetState();
  ClearAnalysisTables(*trace.EventTable, *trace.ResultTable);
  size_t workSize = static_cast<size_t>(std::min<int32_t>(trace.Header->NumberOfData, kMaxSamples) + kWorkArraySlack);
  std::unique_ptr<uint16_t[]> w1(new (std::nothrow) uint16_t[workSize]());
  std::unique_ptr<int16_t[]> w2(new (std::nothrow) int16_t[workSize]());
  if (!w1 || !w2) return;
  Samples samples = TraceSamples(trace);
  std::span<uint16_t> work1(w1.get(), workSize);
  std::span<int16_t> work2(w2.get(), workSize);
  if (ChooseSearchMethod(trace) == SearchMethodB)
    SearchEventsB(*trace.Header, samples, work1, work2, *trace.EventTable, trace.ApproximationApplied, params);
  else
    SearchEventsA(*trace.Header, samples, work1, work2, *trace.EventTable, params);
  CalcEventResults(trace, 0, context);
}

void EventAnalyzer::CalcEventResults(ZeltoOtdrData& trace, int32_t flag, const AnalysisContext& context) {
  if (!trace.HasBlock()) return;
  AnalysisParams& params = ResetState();
  const OtdrEventTable source = *trace.EventTable;
  CalcEventTableResults(*trace.Header, source, TraceSamples(trace), *trace.EventTable, *trace.ResultTable, flag,
                        context, params);
}

int32_t EventAnalyzer::LinearApproximation(ZeltoOtdrData& trace) {
  if (!trace.HasBlock()) return 0;
  AnalysisParams& params = ResetState();
  int32_t count = std::min<int32_t>(trace.Header->NumberOfData, kMaxSamples);
  return ApproximateSamples(*trace.Header, std::span<uint16_t>(trace.Samples, static_cast<size_t>(count)), params);
}

int32_t EventAnalyzer::FindRecoveryPoint(const ZeltoOtdrData& trace, int32_t from, uint32_t limit) {
  if (!trace.HasBlock()) return from;
  ResetState();
  return FindRecoveryIndex(*trace.Header, from, static_cast<int32_t>(limit & 0xFFFFu), TraceSamples(trace));
}

int32_t EventAnalyzer::CalcMarkerResult(ZeltoOtdrData& trace, const AnalysisContext& context) {
  if (!trace.HasBlock()) return 0;
  AnalysisParams& params = ResetState();
  return AnalyzeMarkerSections(*trace.Header, *trace.MarkerResult, TraceSamples(trace), context, params);
}

int32_t EventAnalyzer::FitLine(ZeltoOtdrData& trace, int32_t position1, int32_t position2, float out[2]) {
  if (!trace.HasBlock() || !out) return 0;
  ResetState();
  int32_t i = trace.DistanceToIndex(position1);
  int32_t j = trace.DistanceToIndex(position2);
  LineFit line;
  bool ok = trace.IsTwoPointMethod() ? FitTwoPointLevels(i, j, TraceSamples(trace), line)
                                     : FitLeastSquaresLevels(i, j, TraceSamples(trace), line);
  if (!ok) return 0;
  out[0] = line.slope;
  out[1] = line.intercept;
  return 1;
}

uint16_t* EventAnalyzer::GetSamples(ZeltoOtdrData& trace) { return trace.Samples; }
