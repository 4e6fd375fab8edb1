// Event search method A. Until the search itself is built the method finds no events.
#include "analysis/EventResults.h"
#include "analysis/EventSearch.h"

void SearchEventsA(const OtdrHeader& header, Samples, std::span<uint16_t>, std::span<int16_t>,
                   OtdrEventTable& table, AnalysisParams& params) {
  ReportAnalysisProgress(1);
  SetupAnalysis(header, params);
  InitEventTable(table, 0, params.LastIndex, params.LastIndex);
  ReportAnalysisProgress(-1);
}
