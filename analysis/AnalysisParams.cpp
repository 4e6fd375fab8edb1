/*
 * Turns the header of a trace into the numbers an analysis works with: sample indexes, window
 * lengths, thresholds and slope limits. SetupAnalysis is the centre. It clears the parameters,
 * then converts each header position with PositionToIndex and sizes its windows from the pulse
 * width in samples. Later steps use earlier ones, so the search start needs the near end, front
 * mask and short window to be set first. MakeAnalysisContext separately gathers what the
 * saturation test needs from the program's settings and traces.
 */
#include "analysis/AnalysisParams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "analysis/AnalysisKernels.h"

SaturationContext SaturationContext::Of(const ZeltoOtdrData* trace) {
  SaturationContext c;
  if (!trace) return c;
  c.HasTrace = 1;
  c.FileType = trace->FileType;
  c.LevelOffset = trace->LevelOffset;
  c.PulseWidth = trace->Header ? trace->Header->PulseWidth : 0;
  c.LevelSteps = trace->LevelStepData;
  return c;
}

// Only a ReportRunning of exactly 1 selects reportTrace. If the chosen trace is null, the context
// keeps HasTrace 0 and the plain saturation limit applies, even when the other trace exists.
AnalysisContext MakeAnalysisContext(const ZeltoAppData& settings, const ZeltoOtdrData* currentTrace,
                                    const ZeltoOtdrData* reportTrace) {
  AnalysisContext c;
  c.RefStart = settings.RefStartOverride;
  c.Saturation = SaturationContext::Of(settings.ReportRunning == 1 ? reportTrace : currentTrace);
  return c;
}

// Position 5000 with offset 1000 and resolution 100 gives 4000 * 10 / 100 = index 400. With 400
// samples or fewer the result is 0, not the last index, so callers can't tell "outside" from the
// first sample.
int32_t PositionToIndex(int32_t position, int32_t startOffset, int32_t resolution, int32_t sampleCount) {
  if (startOffset >= position || resolution <= 0) return 0;
  double r = (double(position) - startOffset) * 10.0 / resolution;
  return r < sampleCount ? static_cast<int32_t>(r) : 0;
}

int32_t IndexToPosition(int32_t resolution, int32_t startOffset, int32_t index) {
  return TruncateToInt(double(index) * resolution * 0.1 + startOffset);
}

int32_t WavelengthCoefIndex(int32_t wavelength) {
  if (wavelength == 13000 || wavelength == 15500) return 1;
  if (wavelength == 16500) return 2;
  return 0;
}

namespace {

// The length jumps at the threshold: with threshold 10 and add 5, a = 9 gives 10 but a = 10 gives
// 15. It is capped at 1000.
int32_t Window(int32_t a, int32_t threshold, int32_t add) {
  int32_t w = a >= threshold ? a + add : threshold;
  return std::min(w, 1000);
}

struct RangeClassRow {
  int64_t limit;
  int32_t upper, lower;
};
constexpr RangeClassRow kRangeClasses[] = {
    {5000000, 5000, 10000}, {10000000, 5000, 10000}, {20000000, 3000, 5000},
    {40000000, 2000, 5000}, {INT64_MAX, 2000, 5000}};

}  // namespace

int32_t SetupAnalysis(const OtdrHeader& header, AnalysisParams& p) {
  p = AnalysisParams{};
  p.PulseWidth = header.PulseWidth;
  p.Resolution = header.Resolution;
  p.Attenuator = static_cast<uint16_t>(header.Attenuator);
  p.SampleCount = std::min<int32_t>(header.NumberOfData, kMaxSamples);
  p.StartOffset = header.StartPoint > 0 ? header.StartPoint : 0;
  p.TotalRlCoefficient = header.TotalRlCoefficient;
  // A header of a damaged file may give no samples, or a resolution or pulse width that would
  // divide by zero below and in the searches: such a trace is not analysed.
  p.HeaderUsable = p.SampleCount > 0 && p.Resolution > 0 && p.PulseWidth > 0;
  // Keeps the divisions below defined when the header is unusable, since the remaining fields are
  // still filled in that case.
  int32_t resolution = p.HeaderUsable ? p.Resolution : 1;

  auto toIndex = [&](int32_t position) {
    return PositionToIndex(position, p.StartOffset, p.Resolution, p.SampleCount);
  };
  // The pulse width in samples: 100 ns at resolution 5000 gives 20. The near end then lies 30
  // samples past the reference point, and the windows become 25, 30 and 50.
  int32_t a = p.PulseWidth * 1000 / resolution;
  p.NearEndIndex = toIndex(header.FixedPoints[FixedPointRef]) + a + a / 2;
  p.TotalRlStartIndex = toIndex(header.FixedPoints[FixedPointTotalRlStart]);
  p.TotalRlEndIndex = toIndex(header.FixedPoints[FixedPointTotalRlEnd]);

  p.SpliceLossThreshold = header.SpliceLossThreshold;
  p.ReturnLossThreshold = header.ReturnLossThreshold;
  p.BackscatterCoefficient = header.BackscatterLevels[WavelengthCoefIndex(header.Wavelength)];
  p.FiberEndThreshold = header.FiberEndThreshold;

  for (int32_t i = 0; i < kPointMaskCount; ++i) p.PointMaskIndexes[i] = toIndex(header.FixedPoints[i]);
  p.FrontMaskIndex = toIndex(header.FixedPoints[FixedPointFrontMask]);

  a = std::max(a, 0);
  p.Windows.Short = Window(a, 10, 5);
  p.Windows.Medium = Window(a, 20, 10);
  p.Windows.Long = Window(a, 50, 20);
  p.DoubleShortWindow = 2 * p.Windows.Short;

  // Each step can only raise the start. Without a front mask its index is 0, so a start of 0
  // becomes 1 before the near end is applied.
  p.SearchStartIndex = p.StartOffset > 0 ? 0 : p.DoubleShortWindow;
  if (p.SearchStartIndex <= p.FrontMaskIndex) p.SearchStartIndex = p.FrontMaskIndex + 1;
  if (p.SearchStartIndex < p.NearEndIndex) p.SearchStartIndex = p.NearEndIndex;

  p.LastIndex = std::max(p.SampleCount - 1, 0);
  p.FiberEndIndex = p.LastIndex;
  p.SteadyWindow = std::max(80000 / resolution, 2);

  auto range = static_cast<int64_t>(double(p.Resolution) * p.SampleCount * 0.1);
  // The limits ascend and the first row that reaches the range wins: a range of 15000000 takes
  // 3000 and 5000. The INT64_MAX row guarantees a match.
  for (const auto& row : kRangeClasses) {
    if (row.limit >= range) {
      p.UpperSlopeLimit = row.upper;
      p.LowerSlopeLimit = row.lower;
      break;
    }
  }
  p.Fit = std::strncmp(header.ApproximationMethod, "LSA", 3) == 0 ? FitLeastSquares : FitTwoPoint;

  if (!p.HeaderUsable) return -1;
  return p.NearEndIndex >= p.SampleCount ? -1 : 0;
}
