/*
 * Measures a trace at its markers and finds where the level settles after an event. Positions are
 * first turned into sample indexes, with -1 for a marker that has none, and each result is
 * computed only when the indexes it needs exist. AnalyzeMarkerSections fits one line before marker
 * 2 and one after it and derives the losses and the splice from the two. FindRecoveryIndex takes
 * mask ranges from PrepareMaskPoints, walks the levels until they are steady and then steps out of
 * any mask.
 */
#include "analysis/MarkerMeasurement.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "analysis/EventResults.h"

namespace {

int32_t SampleCountOf(const OtdrHeader& h) { return std::min<int32_t>(h.NumberOfData, kMaxSamples); }

// A falling trace has a negative slope and gives a positive loss: -0.5 at a resolution of 1000
// gives 5000.
double LossPerLength(double slope, int32_t resolution) { return -slope * 1e7 / resolution; }

}  // namespace

int32_t MarkerIndex(const OtdrHeader& h, int32_t position) {
  if (position < 0 || h.Resolution <= 0) return -1;
  // One index covers a tenth of the resolution in position units: with resolution 1000 and start
  // point 0, position 250 gives 251 / 100, index 2. Working in double keeps large positions from
  // overflowing.
  double numerator = double(position) + 1 - h.StartPoint;
  if (numerator < 0) return -1;
  double i = std::trunc(numerator / (h.Resolution * 0.1));
  return i < SampleCountOf(h) ? static_cast<int32_t>(i) : -1;
}

// The rows run from the longest pulse down, so the first match is the right one. A pulse of 1000
// at a resolution of 10000 gives 80 samples; the result stays within 3 to 999.
int32_t RecoveryWindow(int32_t pulseWidth, int32_t resolution) {
  struct Row { int32_t pulse, width; };
  static constexpr Row kRows[] = {{10000, 480}, {4000, 200}, {1000, 80}, {500, 50}, {200, 16},
                                  {100, 14},    {20, 12},    {10, 10},   {3, 8}};
  int32_t width = 8;  // pulses below 3 ns take the shortest width
  for (const Row& r : kRows) {
    if (pulseWidth >= r.pulse) {
      width = r.width;
      break;
    }
  }
  if (resolution <= 0) return 3;
  double w = std::trunc(width / (resolution * 0.0001));
  return static_cast<int32_t>(std::clamp(w, 3.0, 999.0));
}

int32_t MarkerCoefIndex(int32_t wavelength) { return wavelength == 15500 || wavelength == 13000 ? 1 : 0; }

int32_t LevelAt(Samples s, int32_t i) {
  uint16_t raw = s[i];
  return raw == 0 ? 0 : raw + kStandardLevelOffset;
}

int32_t MaxLevel(int32_t a, int32_t b, Samples s) {
  int32_t m = 0;
  int64_t hi = std::min<int64_t>(b, int64_t{s.count});  // beyond the samples every level is 0
  for (int64_t i = std::max(a, 0); i <= hi; ++i) m = std::max(m, LevelAt(s, static_cast<int32_t>(i)));
  return m;
}

int32_t MeanLevelWithOffset(int32_t a, int32_t b, Samples s) {
  int32_t lo = std::min(a, b), hi = std::max(a, b);
  int64_t sum = 0;
  for (int64_t i = std::max(lo, 0); i <= std::min<int64_t>(hi, int64_t{s.count} - 1); ++i)
    sum += LevelAt(s, static_cast<int32_t>(i));
  // The divisor is the whole width asked for, so indexes outside the samples count as level 0 and
  // pull the mean down: -2..1 divides the sum of two samples by 4.
  return static_cast<int32_t>(sum / (int64_t{hi} - lo + 1));
}

int32_t LevelDrop(int32_t i, int32_t j, Samples s) { return std::max(LevelAt(s, i) - LevelAt(s, j), 0); }

int32_t LevelChange(int32_t i, int32_t j, Samples s) { return std::abs(LevelAt(s, i) - LevelAt(s, j)); }

int32_t MarkerReturnLoss(int32_t base, int32_t peak, int32_t pulseWidth, int32_t backscatter) {
  if (base >= peak || int64_t{peak} - base < 500) return kMarkerResultNone;
  // The 500 minimum keeps the argument of the logarithm above 0. With a pulse of 1000 the pulse
  // term is 0, so a rise of 5000 gives log10(9) and a coefficient of 50000 ends at 40457. A pulse
  // of 0 makes the value infinite and the clamp brings it to kResultLimit.
  double rl = backscatter - (10.0 * std::log10(double(pulseWidth)) - 30.0) * 1000.0 -
              10000.0 * std::log10(std::pow(10.0, 0.0002 * (double(peak) - base)) - 1.0);
  if (std::isnan(rl)) return kMarkerResultNone;
  return static_cast<int32_t>(std::clamp(rl, -double(kResultLimit), double(kResultLimit)));
}

bool FitTwoPointLevels(int32_t i, int32_t j, Samples s, LineFit& out) {
  out = LineFit{};
  if (i == j) return false;
  double li = LevelAt(s, i), lj = LevelAt(s, j), d = double(i) - j;
  out.slope = static_cast<float>((li - lj) / d);
  // The intercept is the line's level at index 0: levels 20500 at 10 and 20400 at 20 give slope
  // -10 and intercept 20600.
  out.intercept = static_cast<float>((lj * i - li * j) / d);
  return true;
}

bool FitLeastSquaresLevels(int32_t a, int32_t b, Samples s, LineFit& out) {
  if (!FitLineLeastSquares(a, b, s, out)) return false;
  // The offset moves the line up without touching its slope, so both fits give intercepts on the
  // same scale and either can serve AnalyzeMarkerSections.
  out.intercept += kStandardLevelOffset;
  return true;
}

int32_t AnalyzeMarkerSections(const OtdrHeader& h, OtdrMarkerResult& r, Samples s, const AnalysisContext& context,
                              AnalysisParams& params) {
  // Every result starts as not measured, so the early return and each skipped branch leave a
  // defined value.
  r.Loss12 = r.UnitLoss12 = r.Loss23 = r.UnitLoss23 = kMarkerResultNone;
  r.SpliceLoss = r.ReturnLoss = r.TotalReturnLoss = kMarkerResultNone;
  r.Saturated = 0;
  if (h.Resolution <= 0) return r.TotalReturnLoss;  // no marker has an index then

  int32_t i1 = MarkerIndex(h, h.Markers[HdrM1]);
  int32_t i2 = MarkerIndex(h, h.Markers[HdrM2]);
  int32_t i3 = MarkerIndex(h, h.Markers[HdrM3]);
  int32_t y1 = MarkerIndex(h, h.Markers[HdrY1]);
  int32_t y2 = MarkerIndex(h, h.Markers[HdrY2]);
  int32_t y3 = MarkerIndex(h, h.Markers[HdrY3]);
  int32_t rlStart = MarkerIndex(h, h.FixedPoints[FixedPointTotalRlStart]);
  int32_t rlEnd = MarkerIndex(h, h.FixedPoints[FixedPointTotalRlEnd]);
  // Without Y1 or Y3 the first line runs from marker 1 to marker 2. Y2 has no substitute, so
  // without it there is neither a second line nor a splice loss.
  if (y1 < 0) y1 = i1;
  if (y3 < 0) y3 = i2;

  const bool twoPoint = std::strncmp(h.ApproximationMethod, "TPA", 3) == 0;
  auto fit = [&](int32_t a, int32_t b, LineFit& line) {
    return twoPoint ? FitTwoPointLevels(a, b, s, line) : FitLeastSquaresLevels(a, b, s, line);
  };
  LineFit lineA, lineB;
  bool aValid = y1 >= 0 && y3 >= 0 && fit(y1, y3, lineA);
  bool bValid = y2 >= 0 && i3 >= 0 && i2 >= 0 && fit(y2, i3, lineB);

  if (aValid && i1 >= 0 && i2 >= 0) {
    r.UnitLoss12 = TruncateToInt(LossPerLength(lineA.slope, h.Resolution));
    r.Loss12 = TruncateToInt(-double(lineA.slope) * (i2 - i1));
  }
  if (bValid) r.UnitLoss23 = TruncateToInt(LossPerLength(lineB.slope, h.Resolution));
  if (aValid && bValid) {
    // This is line A minus line B, both taken at marker 2: levels 20000 and 19700 there give a
    // splice loss of 300.
    r.SpliceLoss = TruncateToInt((double(lineA.slope) - lineB.slope) * i2 +
                                 (double(lineA.intercept) - lineB.intercept));
    r.Loss23 = TruncateToInt(-double(lineB.slope) * (i3 - i2));
  }

  const int32_t coefficient = h.BackscatterLevels[MarkerCoefIndex(h.Wavelength)];
  if (i1 >= 0 && i2 >= 0) {
    int32_t base = MeanLevelWithOffset(std::max(i1 - 10, 0), i1, s);
    int32_t peak = MaxLevel(i1, i2, s);
    int32_t rl = MarkerReturnLoss(base, peak, h.PulseWidth, coefficient);
    // Above a rise of 1500 the peak formula gives way to EventReturnLoss, which works on the
    // samples from i1 to i2.
    if (int64_t{peak} - base > 1500) rl = EventReturnLoss(i1, i2, h.PulseWidth, coefficient, s);
    r.ReturnLoss = rl;
    r.Saturated = IsSaturated(i1, i2, s, context.Saturation);
  }
  // When Y2 is set, the section from marker 2 to Y2 replaces the return loss and saturation just
  // taken between markers 1 and 2, so this block must stay second.
  if (i2 >= 0 && y2 >= 0) {
    int32_t base = MeanLevelWithOffset(std::max(i2 - 10, 0), i2, s);
    int32_t peak = MaxLevel(i2, y2, s);
    r.ReturnLoss = MarkerReturnLoss(base, peak, h.PulseWidth, coefficient);
    r.Saturated = IsSaturated(i2, y2, s, context.Saturation);
  }
  // Either Total RL point unset: the 16-bit indexes OR to all ones.
  if (rlStart >= 0 && rlEnd >= 0) r.TotalReturnLoss = TotalReturnLossAtMarkers(h, s, params);
  return r.TotalReturnLoss;
}

int32_t MaskAdjust(bool after, const MaskList& masks, int32_t i) {
  for (int32_t k = 0; k < masks.Count; ++k) {
    const MaskRange& m = masks.Ranges[k];
    if (m.First <= i && i <= m.Last) return std::max(after ? m.Last + 1 : m.First - 1, 0);
  }
  return i;
}

void PrepareMaskPoints(const OtdrHeader& h, MaskList& masks, Samples s) {
  constexpr int32_t kHigh = 17959;  // a raw sample of 17959 is a level of 30.000 dB
  masks = MaskList{};
  uint16_t indexes[kPointMaskCount];
  int32_t n = 0;
  for (int32_t k = 0; k < kPointMaskCount; ++k) {
    // Fixed points at positions up to 4 make no mask.
    if (h.FixedPoints[k] <= 4) continue;
    int32_t m = MarkerIndex(h, h.FixedPoints[k]);
    if (m >= 0) indexes[n++] = static_cast<uint16_t>(m);
  }
  // The merge at the end compares only neighbouring ranges, so the indexes must be in ascending
  // order.
  ShellSortU16(indexes, n);
  const int32_t recovery = RecoveryWindow(h.PulseWidth, h.Resolution);
  const int32_t w = std::clamp(recovery, 8, 150);
  // With w at least 8, half is at least 4 and the first walk's step of half / 2 is at least 2, so
  // it cannot stall.
  const int32_t half = w / 2;
  const int32_t last = SampleCountOf(h) - 1;
  for (int32_t k = 0; k < n; ++k) {
    int32_t m = indexes[k];
    // One limit bounds all three walks. A walk that finds nothing leaves e at or past it, the
    // later walks then end at once, and the mask closes near m + 10 * w.
    int32_t limit = m + 10 * w;
    int32_t e = m + half;
    // The rise out of the masked reflection ...
    for (; e < limit; e += half / 2) {
      if (MeanLevelWithOffset(e + half, e + w, s) - MeanLevelWithOffset(e, e + half, s) > 3000) break;
      if (s[e] > kHigh && int32_t{s[e + w]} - s[e] > 3000) break;
    }
    // ... its fall ...
    for (e += half; e < limit && !(LevelChange(e + half, e, s) > 3000); ++e) {}
    // ... and the first point where the trace falls steadily again above 30 dB.
    for (e += half; e < limit; ++e) {
      bool high = s[e] > kHigh && s[e + 1] > kHigh && s[e + 2] > kHigh;
      if (high && s[e + 1] < s[e] && s[e + 2] < s[e]) break;
    }
    masks.Ranges[masks.Count++] = MaskRange{std::max(m - 5, 0), std::min(e + 5, last)};
  }
  if (masks.Count < 2) return;
  int32_t merged = 0;
  for (int32_t k = 1; k < masks.Count; ++k) {
    // The gap is measured with the window before its clamp to 150. With a recovery of 80, ranges
    // 100..200 and 350..500 are 150 apart, within 160, and become 100..500.
    if (masks.Ranges[k].First - masks.Ranges[merged].Last <= 2 * recovery)
      masks.Ranges[merged].Last = masks.Ranges[k].Last;
    else
      masks.Ranges[++merged] = masks.Ranges[k];
  }
  masks.Count = merged + 1;
}

int32_t FindRecoveryIndex(const OtdrHeader& h, int32_t from, int32_t limit, Samples s) {
  const int32_t count = std::min(SampleCountOf(h), s.count);
  if (count <= 0 || h.Resolution <= 0) return std::max(from, 0);
  s = Samples(s.data, count);
  from = std::clamp(from, 0, count - 1);
  limit = std::min(limit, count);  // M3 of a damaged row may lie beyond the samples
  const int32_t w = RecoveryWindow(h.PulseWidth, h.Resolution);
  const int32_t b = std::max(w / 2, 4);
  MaskList masks;
  PrepareMaskPoints(h, masks, s);

  int32_t i = from;
  // A rise of more than 1000 within three windows marks a reflection; its fall must be found
  // before the search for a steady level starts.
  const bool reflective = MaxLevel(from, std::min(limit, from + 3 * w), s) - LevelAt(s, from) > 1000;
  if (reflective)
    while (i < limit && !(LevelDrop(i, i + b, s) > 1000)) ++i;
  int32_t steady = 0;
  for (i += b; i < limit; ++i) {
    // Steady means more than b consecutive indexes whose level b samples on differs by less than
    // 500; one larger change restarts the count. With b 20 the walk stops at the 21st and the
    // result lies 10 samples back, in the middle of the stretch.
    steady = LevelChange(i, i + b, s) < 500 ? steady + 1 : 0;
    if (steady > b) break;
  }
  int32_t r = i < limit ? i - steady / 2 : from + 3 * w;
  if (!reflective) {
    // Without a reflection the point stays between two and three windows after from, wherever the
    // steady stretch was.
    r = std::clamp(r, from + 2 * w, from + 3 * w);
  } else {
    r = std::max(r, from + 2 * w);
    while (r < limit && LevelDrop(r, r + b, s) >= 500) r += b;
  }
  if (r >= limit) r = limit - 1;
  // The mask step comes after the limit check, so it can carry the point past limit, and the clamp
  // then keeps it on the samples.
  return std::clamp(MaskAdjust(true, masks, r), 0, count - 1);
}
