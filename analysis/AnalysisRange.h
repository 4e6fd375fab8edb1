// The analysable range of a trace: the ranges hidden by point masks, the fibre end (the sample
// before the first lasting drop under a level) and the analysis start (where the back-scatter
// after the near end has settled). Shared by search method A and the linear approximation.
#pragma once

#include <cstdint>

#include "analysis/AnalysisKernels.h"
#include "analysis/AnalysisParams.h"

// Builds params.MaskRanges from the point-mask indexes strictly between a and b; c is the
// short window, level the signal level that ends a masked reflection.
void BuildMaskRanges(int32_t a, int32_t b, int32_t c, int32_t level, Samples s, AnalysisParams& params);
// The start / end of the first mask range that contains i; i itself when none does.
int32_t RangeStartContaining(int32_t i, const AnalysisParams& params);
int32_t RangeEndContaining(int32_t i, const AnalysisParams& params);
int32_t FindFiberEnd(int32_t start, int32_t last, int32_t level, Samples s, const AnalysisParams& params);
int32_t FindAnalysisStart(int32_t i, int32_t end, int32_t level, int32_t w, Samples s, const AnalysisParams& params);
