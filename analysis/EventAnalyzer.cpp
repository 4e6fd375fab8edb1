/*
 * Runs the analysis operations on a trace record and keeps the parameters and work storage they
 * need between calls. Operations that need header or samples first check that the trace has its
 * block, then clear the parameters so nothing carries over from the previous operation. AutoSearch
 * empties the tables, fills the event table by one of two search methods and passes it to
 * CalcEventResults, which rewrites it together with the result table. The numerical work is done
 * by functions outside the class, which receive a view of the samples cut to kMaxSamples.
 */
#include "analysis/EventAnalyzer.h"

#include <algorithm>
#include <memory>
#include <new>

#include "analysis/AnalysisKernels.h"
#include "analysis/EventResults.h"
#include "analysis/EventSearch.h"
#include "analysis/LinearApproximation.h"
#include "analysis/MarkerMeasurement.h"
#include "analysis/SearchEventsB.h"
#include "trace/ZeltoOtdrData.h"

namespace {

Samples TraceSamples(const ZeltoOtdrData& trace) {
  return Samples(trace.Samples, std::min<int32_t>(trace.Header->NumberOfData, kMaxSamples));
}

constexpr int32_t kWorkArraySlack = 2048;

}  // namespace

void ReportAnalysisProgress(int32_t) {}

// For kFileTypeVtd, method B needs all point masks to be exactly -1 and the front mask to be 0 or
// less. A point mask at 0 therefore counts as set and leads to method A, as does a missing header.
SearchMethod EventAnalyzer::ChooseSearchMethod(const ZeltoOtdrData& trace) {
  if (trace.FileType == kFileTypeTrb) return SearchMethodB;
  if (trace.FileType == kFileTypeVtd && trace.Header) {
    bool noPointMasks = std::all_of(trace.Header->FixedPoints, trace.Header->FixedPoints + kPointMaskCount,
                                    [](int32_t p) { return p == -1; });
    if (noPointMasks && trace.Header->FixedPoints[FixedPointFrontMask] <= 0) return SearchMethodB;
  }
  return SearchMethodA;
}

EventAnalyzer::EventAnalyzer() = default;
EventAnalyzer::~EventAnalyzer() = default;

AnalysisParams& EventAnalyzer::ResetParams() {
  params_ = AnalysisParams{};
  return params_;
}

bool EventAnalyzer::PrepareWork(size_t size) {
  // The arrays are reused until a search needs longer ones. If either allocation fails the
  // capacity becomes 0, so the next search allocates both again instead of using a missing array.
  if (size > workCapacity_) {
    work1_.reset(new (std::nothrow) uint16_t[size]);
    work2_.reset(new (std::nothrow) int16_t[size]);
    workCapacity_ = work1_ && work2_ ? size : 0;
    if (!workCapacity_) return false;
  }
  // Every search starts from zeroed arrays, as it did from fresh ones.
  std::fill(work1_.get(), work1_.get() + size, uint16_t{0});
  std::fill(work2_.get(), work2_.get() + size, int16_t{0});
  return true;
}

void EventAnalyzer::AutoSearch(ZeltoOtdrData& trace, const AnalysisContext& context) {
  if (!trace.HasBlock()) return;
  AnalysisParams& params = ResetParams();
  // Clearing comes before the allocations, so an early return below leaves empty tables and not
  // the results of an older search.
  ClearAnalysisTables(*trace.EventTable, *trace.ResultTable);
  const size_t workSize =
      static_cast<size_t>(std::min<int32_t>(trace.Header->NumberOfData, kMaxSamples) + kWorkArraySlack);
  if (!PrepareWork(workSize)) return;
  Samples samples = TraceSamples(trace);
  std::span<uint16_t> work1(work1_.get(), workSize);
  std::span<int16_t> work2(work2_.get(), workSize);
  if (ChooseSearchMethod(trace) == SearchMethodB) {
    // Allocated at the first method B search and then kept for the life of the engine.
    if (!workB_) workB_.reset(new (std::nothrow) MethodBWork());
    if (!workB_) return;
    SearchEventsB(*trace.Header, samples, work1, work2, *trace.EventTable, trace.ApproximationApplied, params,
                  workB_.get());
  } else {
    SearchEventsA(*trace.Header, samples, work1, work2, *trace.EventTable, params);
  }
  // This resets the parameters again, so after a search LastParams shows those of the result
  // calculation.
  CalcEventResults(trace, 0, context);
}

void EventAnalyzer::CalcEventResults(ZeltoOtdrData& trace, int32_t flag, const AnalysisContext& context) {
  if (!trace.HasBlock()) return;
  AnalysisParams& params = ResetParams();
  // The destination is the trace's own event table, which is compacted while rows are being
  // evaluated. The copy lets the calculation read unchanged rows, including the row after the
  // current one.
  const OtdrEventTable source = *trace.EventTable;
  CalcEventTableResults(*trace.Header, source, TraceSamples(trace), *trace.EventTable, *trace.ResultTable, flag,
                        context, params);
}

int32_t EventAnalyzer::LinearApproximation(ZeltoOtdrData& trace) {
  if (!trace.HasBlock()) return 0;
  AnalysisParams& params = ResetParams();
  int32_t count = std::min<int32_t>(trace.Header->NumberOfData, kMaxSamples);
  // The span is writable and covers the trace's own samples, so the approximation overwrites them
  // in place.
  return ApproximateSamples(*trace.Header, std::span<uint16_t>(trace.Samples, static_cast<size_t>(count)), params);
}

int32_t EventAnalyzer::FindRecoveryPoint(const ZeltoOtdrData& trace, int32_t from, uint32_t limit) {
  if (!trace.HasBlock()) return from;
  ResetParams();
  // Only the low 16 bits of limit count: 65541 is used as 5.
  return FindRecoveryIndex(*trace.Header, from, static_cast<int32_t>(limit & 0xFFFFu), TraceSamples(trace));
}

int32_t EventAnalyzer::CalcMarkerResult(ZeltoOtdrData& trace, const AnalysisContext& context) {
  if (!trace.HasBlock()) return 0;
  AnalysisParams& params = ResetParams();
  return AnalyzeMarkerSections(*trace.Header, *trace.MarkerResult, TraceSamples(trace), context, params);
}

int32_t EventAnalyzer::FitLine(ZeltoOtdrData& trace, int32_t position1, int32_t position2, float out[2]) {
  if (!trace.HasBlock() || !out) return 0;
  ResetParams();
  int32_t i = trace.DistanceToIndex(position1);
  int32_t j = trace.DistanceToIndex(position2);
  LineFit line;
  bool ok = trace.IsTwoPointMethod() ? FitTwoPointLevels(i, j, TraceSamples(trace), line)
                                     : FitLeastSquaresLevels(i, j, TraceSamples(trace), line);
  // On failure out keeps whatever the caller had in it.
  if (!ok) return 0;
  out[0] = line.slope;
  out[1] = line.intercept;
  return 1;
}

uint16_t* EventAnalyzer::GetSamples(ZeltoOtdrData& trace) { return trace.Samples; }
