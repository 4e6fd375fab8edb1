// Measurements on a trace's markers and fixed points rather than on its event table: the
// marker measurement (losses, splice and return loss at the six markers), the level line fits
// behind the slope display, and the recovery point that places an event's Y2 where the
// back-scatter resumes, skipping the ranges of point masks.
//
// Levels here include the level offset: level(i) = sample[i] + 12041, and a sample of 0 stays 0.
#pragma once

#include <cstdint>

#include "analysis/AnalysisKernels.h"
#include "analysis/AnalysisParams.h"
#include "trace/OtdrDataBlock.h"

// Up to 20 point-mask ranges for the recovery search.
struct MaskList {
  int32_t Count = 0;
  MaskRange Ranges[kMaxMaskRanges] = {};
};

// -1 for a negative position, a position before the start point or beyond the samples.
int32_t MarkerIndex(const OtdrHeader& header, int32_t position);
int32_t RecoveryWindow(int32_t pulseWidth, int32_t resolution);
int32_t MarkerCoefIndex(int32_t wavelength);

int32_t LevelAt(Samples s, int32_t i);
int32_t MaxLevel(int32_t a, int32_t b, Samples s);
int32_t MeanLevelWithOffset(int32_t a, int32_t b, Samples s);
int32_t LevelDrop(int32_t i, int32_t j, Samples s);
int32_t LevelChange(int32_t i, int32_t j, Samples s);
// kMarkerResultNone when the peak is less than 500 above the base.
int32_t MarkerReturnLoss(int32_t base, int32_t peak, int32_t pulseWidth, int32_t backscatter);

// Lines through the levels (level offset included in the intercept).
bool FitTwoPointLevels(int32_t i, int32_t j, Samples s, LineFit& out);
bool FitLeastSquaresLevels(int32_t a, int32_t b, Samples s, LineFit& out);

// Fills result from the header's markers; returns the total return loss field.
int32_t AnalyzeMarkerSections(const OtdrHeader& header, OtdrMarkerResult& result, Samples s,
                              const AnalysisContext& context, AnalysisParams& params);

void PrepareMaskPoints(const OtdrHeader& header, MaskList& masks, Samples s);
// An index inside a mask range moves to one past its end (after) or one before its start.
int32_t MaskAdjust(bool after, const MaskList& masks, int32_t i);
// The Y2 of an event whose M2 is from and whose M3 is limit: after from, below limit (unless
// a mask range moves it), inside the samples.
int32_t FindRecoveryIndex(const OtdrHeader& header, int32_t from, int32_t limit, Samples s);
