// The façade of the event analysis engine. It owns no trace data: every operation takes a
// trace record, reads its header and samples and writes its event, result or marker tables or
// its samples. Each engine keeps the working parameters of its last operation and the work
// storage of its searches, reused from one search to the next; engines share nothing, so
// analyses in different engines may run at the same time.
#pragma once

#include <cstdint>
#include <memory>
#include <cstddef>

#include "analysis/AnalysisParams.h"

class ZeltoOtdrData;
struct MethodBWork;

enum SearchMethod : int32_t { SearchMethodA = 0, SearchMethodB = 1 };

class EventAnalyzer {
 public:
  EventAnalyzer();
  ~EventAnalyzer();
  EventAnalyzer(const EventAnalyzer&) = delete;
  EventAnalyzer& operator=(const EventAnalyzer&) = delete;

  // Empties the trace's tables, runs the search method of the trace and computes the results
  // (insignificant events dropped). The tables stay empty when the work arrays cannot be had.
  void AutoSearch(ZeltoOtdrData& trace, const AnalysisContext& context = {});
  // Recomputes both tables from the event rows as they stand. flag 0 drops events whose
  // splice and return losses are both insignificant; 1 keeps every event.
  void CalcEventResults(ZeltoOtdrData& trace, int32_t flag, const AnalysisContext& context = {});
  // Replaces the samples by their approximation; 1 when they changed.
  int32_t LinearApproximation(ZeltoOtdrData& trace);
  // The Y2 of an event whose M2 index is from and M3 index is limit (used as 16 bits).
  int32_t FindRecoveryPoint(const ZeltoOtdrData& trace, int32_t from, uint32_t limit);
  // Fills OtdrMarkerResult from the six markers; the caller marks it valid.
  int32_t CalcMarkerResult(ZeltoOtdrData& trace, const AnalysisContext& context = {});
  // out[0] slope (0.001 dB per sample), out[1] level at index 0 (level offset included) of the
  // line over the levels between two positions; 1 on success, 0 when the line is undefined.
  int32_t FitLine(ZeltoOtdrData& trace, int32_t position1, int32_t position2, float out[2]);
  uint16_t* GetSamples(ZeltoOtdrData& trace);

  static SearchMethod ChooseSearchMethod(const ZeltoOtdrData& trace);
  // The parameters of this engine's last operation (the approximation leaves its analysis
  // start and fibre end there); for inspection only.
  const AnalysisParams& LastParams() const { return params_; }

 private:
  AnalysisParams& ResetParams();
  // Work arrays of at least size entries, all zero; false when memory is short.
  bool PrepareWork(size_t size);

  AnalysisParams params_;
  std::unique_ptr<uint16_t[]> work1_;
  std::unique_ptr<int16_t[]> work2_;
  size_t workCapacity_ = 0;
  std::unique_ptr<MethodBWork> workB_;
};
