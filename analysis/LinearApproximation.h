// The linear approximation: a trace's samples replaced by a cleaned version, noise smoothed
// and the back-scatter between events flattened by a running median while the fibre slope is
// kept. The caller keeps the samples from before the first application.
#pragma once

#include <cstdint>
#include <span>

#include "analysis/AnalysisParams.h"
#include "trace/OtdrDataBlock.h"

// Index of the first of the nine distance-range limits that is not below range (0..8); a
// range beyond the last limit takes the last class.
int32_t RangeClassOfDistance(int32_t range);
// Start index from which a 20000 ns trace is lowered, by range class and range text; 0 none.
int32_t LowLevelStart(int32_t rangeClass, bool rangeTextFive);
// Approximates samples in place; 1 when they were changed, 0 when nothing was done (the
// smoothing and lowering may have run before a later step gave up).
int32_t ApproximateSamples(const OtdrHeader& header, std::span<uint16_t> samples, AnalysisParams& params);
