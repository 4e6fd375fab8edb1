/*
 * Cleans a trace in place with a running median whose window is the pulse width in samples. The
 * fibre's start and end are found first, because the slope fitted between them sets a ramp that is
 * applied one way before the median and the other way after it. SetupAnalysis must succeed before
 * anything else, and the start and end found are left in the parameters for later users.
 */
#include "analysis/LinearApproximation.h"

#include <algorithm>

#include "analysis/AnalysisKernels.h"
#include "analysis/AnalysisRange.h"

namespace {

constexpr int32_t kRangeClassLimits[] = {2000000,  5000000,   10000000,  20000000, 40000000,
                                         80000000, 160000000, 240000000, 320000000};
constexpr int32_t kRangeClassCount = 9;
constexpr int32_t kSignalLevel = 10000;

}  // namespace

int32_t RangeClassOfDistance(int32_t range) {
  for (int32_t k = 0; k < kRangeClassCount; ++k)
    if (kRangeClassLimits[k] >= range) return k;
  return kRangeClassCount - 1;
}

// Only classes 6 to 8 have a start: a range of 240000000 is class 7 and gives 104.
int32_t LowLevelStart(int32_t rangeClass, bool rangeTextFive) {
  static constexpr int32_t kStarts[kRangeClassCount] = {0, 0, 0, 0, 0, 0, 156, 104, 78};
  if (!rangeTextFive || rangeClass < 0 || rangeClass >= kRangeClassCount) return 0;
  return kStarts[rangeClass];
}

int32_t ApproximateSamples(const OtdrHeader& header, std::span<uint16_t> samples, AnalysisParams& p) {
  if (SetupAnalysis(header, p) == -1) return 0;
  const int32_t count = std::min(p.SampleCount, static_cast<int32_t>(samples.size()));
  Samples s(samples.data(), count);

  BuildMaskRanges(p.SearchStartIndex, p.LastIndex, p.Windows.Short, kSignalLevel, s, p);
  const int32_t fiberEnd = FindFiberEnd(p.SearchStartIndex + p.Windows.Short, p.LastIndex, kSignalLevel, s, p);
  const int32_t start = FindAnalysisStart(p.SearchStartIndex, fiberEnd, kSignalLevel, p.SteadyWindow, s, p);
  p.SearchStartIndex = start;
  p.FiberEndIndex = fiberEnd;
  if (start >= fiberEnd || fiberEnd - start < 2 * p.Windows.Short) return 0;

  if (header.PulseWidth == 20000 && header.DistanceRange == header.DisplayRange) {
    int32_t from = LowLevelStart(RangeClassOfDistance(header.DistanceRange), header.RangeText[0] == '5');
    if (from > 0) {
      int32_t zero = from;
      while (zero < count && samples[zero] != 0) ++zero;
      // If no zero sample follows the start, zero equals count and nothing is lowered.
      for (int32_t i = zero + 1; i < count; ++i) samples[i] = static_cast<uint16_t>(std::max(samples[i] - 1000, 0));
    }
  }

  // A b of 200 is capped to a median of 100 and smooths over 25 first; a b of 8 skips the
  // smoothing.
  const int32_t b = p.PulseWidth * 1000 / p.Resolution;
  const int32_t median = std::min(b, 100);
  std::span<uint16_t> valid = samples.first(static_cast<size_t>(count));
  if (b >= 10 && median >= 8) SmoothSamples(count, median / 4, s, valid);
  if (b == 0) return 0;

  LineFit fit;
  // A stretch of 3500 samples is fitted with 1000 points at every third sample; below 1000 the
  // step is 0 and every sample counts.
  int32_t step = (fiberEnd - start) / 1000;
  bool fitted = step == 0 ? LeastSquaresLine(start, fiberEnd - start, 1, s, fit)
                          : LeastSquaresLine(start, 1000, step, s, fit);
  // A slope of -2.5 gives a ramp of 462; a rising or failed fit gives 0 and the median runs
  // without a ramp.
  int32_t ramp = fitted ? std::clamp(TruncateToInt(-double(fit.slope) * 0.185 * 1000), 0, 2000) : 0;

  if (ramp > 0) ApplyRamp(false, count, ramp, valid);
  MedianFilter(count, median, s, valid);
  if (ramp > 0) ApplyRamp(true, count, ramp, valid);
  for (int32_t i = 0; i < std::min(p.FrontMaskIndex, count); ++i) samples[i] = 0;
  return 1;
}
