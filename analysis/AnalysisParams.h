// The working parameters of one analysis, derived from a trace's header, and what the engine
// reads of the program around it (the reference start and the trace that bounds the
// saturation test). The engine's one instance of the parameters lives in EventAnalyzer.cpp;
// every internal operation takes them by reference so that the state stays in one place.
#pragma once

#include <cstdint>

#include "core/ZeltoAppData.h"
#include "trace/OtdrDataBlock.h"
#include "trace/ZeltoOtdrData.h"

class ZeltoOtdrData;

inline constexpr int32_t kPointMaskCount = 20;
inline constexpr int32_t kMaxMaskRanges = 20;
// File types the engine tells apart.
inline constexpr int32_t kFileTypeTrb = 1;
inline constexpr int32_t kFileTypeVtd = 10;

enum FitMethod : int32_t { FitLeastSquares = 0, FitTwoPoint = 1 };

struct MaskRange {
  int32_t First = 0;
  int32_t Last = 0;
};

struct AnalysisWindows {
  int32_t Short = 0;
  int32_t Medium = 0;
  int32_t Long = 0;
};

struct AnalysisParams {
  // 0 when the header cannot be analysed at all (no samples, resolution or pulse width not
  // positive): every operation then gives its empty result.
  int32_t HeaderUsable = 0;
  int32_t PulseWidth = 0;   // ns
  int32_t Resolution = 0;
  int32_t Attenuator = 0;
  int32_t StartOffset = 0;
  int32_t SampleCount = 0;  // at most kMaxSamples
  int32_t NearEndIndex = 0;
  int32_t TotalRlCoefficient = 0;
  int32_t TotalRlStartIndex = 0;
  int32_t TotalRlEndIndex = 0;
  int32_t PointMaskIndexes[kPointMaskCount] = {};
  int32_t FrontMaskIndex = 0;
  int32_t SpliceLossThreshold = 0;
  int32_t ReturnLossThreshold = 0;
  int32_t BackscatterCoefficient = 0;
  int32_t FiberEndThreshold = 0;
  // Up to 20 ranges, then the terminator {0, 0}; MaskRangeCount says how many are real (a
  // range may begin at 0).
  MaskRange MaskRanges[kMaxMaskRanges + 1] = {};
  int32_t MaskRangeCount = 0;
  int32_t SearchStartIndex = 0;
  int32_t FiberEndIndex = 0;
  int32_t LastIndex = 0;
  AnalysisWindows Windows;
  int32_t DoubleShortWindow = 0;
  int32_t SteadyWindow = 0;
  int32_t UpperSlopeLimit = 0;  // 0.001 dB/km
  int32_t LowerSlopeLimit = 0;
  int32_t Fit = FitLeastSquares;

  bool TwoPoint() const { return Fit == FitTwoPoint; }
};

// The trace whose level steps bound the saturation test: its file type, level offset, level
// steps and pulse width. Without a trace the plain limit applies.
struct SaturationContext {
  int32_t HasTrace = 0;
  int32_t FileType = 0;
  int32_t LevelOffset = kStandardLevelOffset;
  int32_t PulseWidth = 0;
  OtdrLevelSteps LevelSteps;

  static SaturationContext Of(const ZeltoOtdrData* trace);
};

// What an analysis reads of the program: the reference start set by the last search and the
// saturation trace. The default is no reference start and no trace.
struct AnalysisContext {
  RefStartOverride RefStart;
  SaturationContext Saturation;
};

// The context of the running program: while a report runs the saturation test takes the
// trace the report calculation works on (reportTrace; none until the report side provides
// it), otherwise the current trace of the trace list.
AnalysisContext MakeAnalysisContext(const ZeltoAppData& settings, const ZeltoOtdrData* currentTrace,
                                    const ZeltoOtdrData* reportTrace = nullptr);

// Fills params from the header; -1 when the near-end index is not below the sample count or
// the header cannot be analysed (params.HeaderUsable 0), else 0.
int32_t SetupAnalysis(const OtdrHeader& header, AnalysisParams& params);

// 0 for a position at or before the start offset, beyond the samples or with a resolution
// that is not positive; else the sample index, truncated.
int32_t PositionToIndex(int32_t position, int32_t startOffset, int32_t resolution, int32_t sampleCount);
int32_t IndexToPosition(int32_t resolution, int32_t startOffset, int32_t index);
int32_t WavelengthCoefIndex(int32_t wavelength);
