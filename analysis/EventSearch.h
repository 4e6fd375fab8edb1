// The two automatic event searches. Each fills the event table of a trace from its samples;
// the results are computed afterwards from the rows. On a header that cannot be analysed both
// leave an empty table (start 0, end and last = the last sample index).
#pragma once

#include <cstdint>
#include <span>

#include "analysis/AnalysisKernels.h"
#include "analysis/AnalysisParams.h"
#include "trace/OtdrDataBlock.h"

// Method A: every file type but *.TRB and *.VTD traces without masks. w1 and w2 are work
// arrays of at least the sample count + 2048 entries.
void SearchEventsA(const OtdrHeader& header, Samples samples, std::span<uint16_t> w1, std::span<int16_t> w2,
                   OtdrEventTable& table, AnalysisParams& params);
// Method B: *.TRB traces and *.VTD traces without masks; work is the engine's storage for it
// (none: the search makes its own).
struct MethodBWork;
void SearchEventsB(const OtdrHeader& header, Samples samples, std::span<uint16_t> w1, std::span<int16_t> w2,
                   OtdrEventTable& table, int32_t approximationApplied, AnalysisParams& params,
                   MethodBWork* work = nullptr);
// Called by both searches with stages 1 to 5 and finally -1; it does nothing.
void ReportAnalysisProgress(int32_t stage);
