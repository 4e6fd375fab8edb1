/*
 * Computes the losses and return losses of a trace from its event rows and samples.
 * CalcEventTableResults drives the work: it sets up the parameters, measures each row, moves the
 * rows worth keeping to the front, and then has CalcCumulativeLoss add up the loss along the kept
 * rows before it fills in the fibre end and the totals. Splice losses must be stored before the
 * cumulative pass, which adds them in. Splice loss comes from lines fitted on both sides of an
 * event, return loss from the height of a peak over the level before it.
 */
#include "analysis/EventResults.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int32_t kPlainSaturation = 46241;  // level (offset included) of a saturated receiver

// The sign is turned so that a falling line gives a positive loss: slope -0.2 at resolution 10000
// gives 200. SlopePerLength uses the same scale but keeps the sign of the slope.
double LossPerLength(double slope, int32_t resolution) { return -slope * 1e7 / resolution; }

// The row end that bounds the reflection of a reflective row (code 1 or 3): the fibre end when
// the fibre ends at the next event, the next peak when it is a secondary peak, else Y2.
int32_t ReflectionEnd(const OtdrEventTable& src, int32_t row) {
  // For the last used row this is the terminator row, so the table must have one behind its
  // events.
  const OtdrEventRow& next = src.Rows[row + 1];
  if (next.Code == EventCodeEndAtLastEvent) return src.EndIndex;
  if (next.Code == EventCodeSecondaryPeak) return next.M2;
  return src.Rows[row].Y2;
}

}  // namespace

void InitEventTable(OtdrEventTable& table, int32_t start, int32_t end, int32_t last) {
  table.Count = 0;
  table.StartIndex = static_cast<uint16_t>(start);
  table.EndIndex = static_cast<uint16_t>(end);
  table.LastIndex = static_cast<uint16_t>(last);
  for (auto& row : table.Rows) row = OtdrEventRow{EventCodeEmpty, 0, 0, 0, 0};
}

void InitResultTable(OtdrResultTable& table) {
  table.Count = 0;
  for (auto& row : table.Rows) {
    row.Position = 0;
    row.SpliceLoss = 0;
    row.ReturnLossBound = 0;
    row.ReturnLoss = 0;
  }
  table.EndAtLastSample = 0;
  table.EndPosition = 0;
  table.EndReturnLossBound = 0;
  table.EndReturnLoss = 0;
  table.TotalLoss = 0;
  table.TotalReturnLoss = 0;
  table.TotalUnitLoss = 0;
}

void ClearAnalysisTables(OtdrEventTable& events, OtdrResultTable& results) {
  InitEventTable(events, 0, 0, 0);
  InitResultTable(results);
}

int32_t ReturnLossFromPeak(int32_t base, int32_t peak, int32_t pulseWidth, int32_t backscatter) {
  // Peaks under 500 (0.5 dB) are not measured. This also keeps the logarithm below defined, as its
  // argument reaches 0 at height 0.
  int64_t h = int64_t{peak} - base;
  if (h < 500) return kReturnLossNone;
  // A higher peak gives a smaller return loss. At pulse width 1000 the pulse term is 0; with
  // height 5000 the last term is 10000 * log10(10 - 1), about 9542, so a backscatter of 50000
  // gives about 40458.
  double rl = backscatter - (10.0 * std::log10(double(pulseWidth)) - 30.0) * 1000.0 -
              10000.0 * std::log10(std::pow(10.0, 0.0002 * double(h)) - 1.0);
  return ClampResult(rl);
}

int32_t EventReturnLoss(int32_t i, int32_t j, int32_t pulseWidth, int32_t backscatter, Samples s) {
  int32_t lo = std::min(i, j), hi = std::max(i, j);
  // The base is the mean of up to 10 samples before the lower index and that sample itself. Near
  // the start the window shrinks: index 4 uses samples 0 to 4.
  int32_t base = MeanLevel(lo - std::min(10, std::max(lo, 0)), lo, s);
  int32_t peak = s[PeakIndex(lo, hi, s)];
  return ReturnLossFromPeak(base, peak, pulseWidth, backscatter);
}

int32_t IsSaturated(int32_t start, int32_t end, Samples s, const SaturationContext& c) {
  int32_t peak = MaxSample(start, end, s);
  int32_t level = peak + kStandardLevelOffset;
  if (!c.HasTrace) return level > kPlainSaturation;
  // Keeps the step loops inside the arrays whatever count the trace carries.
  int32_t steps = std::clamp(c.LevelSteps.Count, 0, OtdrLevelSteps::kMaxSteps);
  switch (c.FileType) {
    case 0:
    case 2:
    case 3: {
      int64_t limit = kPlainSaturation;
      for (int32_t i = 0; i < steps; ++i) {
        if (c.LevelSteps.Positions[i] <= start) continue;
        for (int32_t k = i; k <= steps - i - 1; ++k) limit += c.LevelSteps.Heights[k];
      }
      return level > limit;
    }
    case kFileTypeTrb: {
      // This type uses the trace's own level offset, and its limit depends on the pulse width once
      // there are level steps. Peak 48000 with offset 5000 gives 53000, which is saturated at
      // pulse width 100 (limit 52950) but not at 500 (limit 54200). A level equal to the limit is
      // not saturated.
      int64_t v = int64_t{peak} + c.LevelOffset;
      if (steps == 0) return v > kPlainSaturation;
      switch (c.PulseWidth) {
        case 10: case 20: return v > 50450;
        case 100: case 200: return v > 52950;
        case 500: return v > 54200;
        case 1000: case 4000: return v > 55450;
        case 10000: case 20000: return v > 60450;
        default: return v > kPlainSaturation;
      }
    }
    default:
      return level > kPlainSaturation;
  }
}

// Both end samples are included and the indexes may come in either order. Pulse width and
// resolution must be positive because their logarithms are taken; the callers here return earlier
// when HeaderUsable is 0. A zero sum has no logarithm and gives kReturnLossNone.
int32_t CalcTotalReturnLoss(int32_t a, int32_t b, Samples s, const AnalysisParams& p) {
  int32_t lo = std::min(a, b), hi = std::max(a, b);
  uint64_t sum = SumReturnLoss(lo, hi - lo + 1, s).Low64();
  if (sum == 0) return kReturnLossNone;
  double rl = p.TotalRlCoefficient * 100.0 + p.Attenuator * 2.0 +
              (90.0 - 10.0 * std::log10(double(p.PulseWidth))) * 1000.0 +
              (10.0 * std::log10(double(p.Resolution)) - 120.0) * 1000.0 +
              10.0 * std::log10(double(sum)) * 1000.0;
  return ClampResult(rl);
}

int32_t TotalReturnLossAtMarkers(const OtdrHeader& header, Samples s, AnalysisParams& p) {
  if (header.FixedPoints[FixedPointTotalRlStart] < 0 || header.FixedPoints[FixedPointTotalRlEnd] < 0) return 0;
  // The return value is not needed: a near end beyond the samples does not prevent this
  // measurement, only an unusable header does.
  SetupAnalysis(header, p);
  if (!p.HeaderUsable) return 0;
  // An index of 0 also stands for a position outside the samples. If just one index is 0, the sum
  // still runs from sample 0.
  if (p.TotalRlStartIndex == 0 && p.TotalRlEndIndex == 0) return 0;
  return CalcTotalReturnLoss(p.TotalRlStartIndex, p.TotalRlEndIndex, Samples(s.data, std::min(s.count, p.SampleCount)), p);
}

int32_t SlopePerLength(int32_t a, int32_t b, int32_t resolution, Samples s) {
  if (a == b || resolution <= 0) return kReturnLossNone;
  LineFit f;
  int64_t count = std::llabs(int64_t{b} - a) + 1;
  if (!LeastSquaresLine(std::min(a, b), static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX)), 1, s, f))
    return kReturnLossNone;
  return ClampResult(double(f.slope) * 1e7 / resolution);
}

// The two directions have their own limits. With 5000 and 10000, a rise of 5001 is steep, while a
// fall must go beyond -10000.
int32_t IsSteepSlope(int32_t a, int32_t b, const AnalysisParams& p, Samples s) {
  int32_t v = SlopePerLength(a, b, p.Resolution, s);
  return v > p.UpperSlopeLimit || v < -p.LowerSlopeLimit;
}

int32_t SpliceAtIndex(bool twoPoint, int32_t i1, int32_t i2, int32_t i3, int32_t i4, Samples s) {
  LineFit before, after;
  if (!FitLineByMethod(twoPoint, i1, i2, s, before) || !FitLineByMethod(twoPoint, i3, i4, s, after))
    return kReturnLossNone;
  // Both lines are extended to i2 and their levels subtracted. If they read 30000 before and 29800
  // after, the loss is 200; a step up gives a negative value.
  return ClampResult((double(before.slope) - after.slope) * i2 + (double(before.intercept) - after.intercept));
}

// Each section's slope is fitted from Y2 of the last event but applied from that event's M2, so
// the stretch hidden by the event counts as fibre. With slope -0.2 throughout, a first event 1000
// samples from the start shows 200. If its splice loss is 300, an event 2000 samples later shows
// 200 + 300 + 400 = 900.
void CalcCumulativeLoss(Samples s, const OtdrEventTable& table, OtdrResultTable& res, const AnalysisParams& p,
                        const RefStartOverride& refStart) {
  int32_t a = table.StartIndex;
  if (refStart.Flag == 1 && s.Contains(refStart.Index)) a = refStart.Index;
  int32_t prev = a;
  double sum = 0;
  int32_t rows = table.UsedRows();
  for (int32_t i = 0; i < rows; ++i) {
    const OtdrEventRow& row = table.Rows[i];
    OtdrResultRow& out = res.Rows[i];
    if (row.Code >= EventCodeEmpty) continue;
    // A secondary peak leaves a and prev alone, so the next event's section still covers the
    // distance across it.
    if (row.Code == EventCodeSecondaryPeak) {
      out.CumulativeLoss = 0;
      out.LossPerDistance = 0;
      continue;
    }
    LineFit f;
    FitLineByMethod(p.TwoPoint(), a, row.M2, s, f);
    sum -= double(f.slope) * (int32_t{row.M2} - prev);
    out.CumulativeLoss = ClampResult(sum);
    out.LossPerDistance = ClampResult(LossPerLength(f.slope, p.Resolution));
    // Added after the row's own value is stored, so an event's cumulative loss excludes its own
    // splice and the following rows include it.
    sum += out.SpliceLoss;
    prev = row.M2;
    a = row.Y2;
  }
  // The fibre ends at the last event here, so there is no closing section to fit.
  if (table.Rows[rows].Code == EventCodeEndAtLastEvent) {
    res.EndCumulativeLoss = 0;
    res.EndLossPerDistance = 0;
    return;
  }
  LineFit f;
  FitLineByMethod(p.TwoPoint(), a, table.EndIndex, s, f);
  sum -= double(f.slope) * (int32_t{table.EndIndex} - prev);
  res.EndCumulativeLoss = ClampResult(sum);
  res.EndLossPerDistance = ClampResult(LossPerLength(f.slope, p.Resolution));
}

// An unusable header gives empty tables. Otherwise src is read row by row and the kept rows are
// packed at the front of dst and res under the same index, so the two tables stay parallel.
void CalcEventTableResults(const OtdrHeader& header, const OtdrEventTable& src, Samples samples,
                           OtdrEventTable& dst, OtdrResultTable& res, int32_t keepAll,
                           const AnalysisContext& context, AnalysisParams& p) {
  SetupAnalysis(header, p);
  InitResultTable(res);
  if (!p.HeaderUsable) {
    InitEventTable(dst, 0, p.LastIndex, p.LastIndex);
    return;
  }
  Samples s(samples.data, std::min(samples.count, p.SampleCount));
  dst.Count = src.Count;
  dst.StartIndex = src.StartIndex;
  dst.EndIndex = src.EndIndex;
  dst.LastIndex = src.LastIndex;

  const bool twoPoint = p.TwoPoint();
  int32_t rows = src.UsedRows();
  int32_t kept = 0;
  int32_t lastReference = -1;
  for (int32_t i = 0; i < rows; ++i) {
    const OtdrEventRow& row = src.Rows[i];
    // A row from a file may point outside the samples; it has no measurable result.
    if (row.M1 > p.LastIndex || row.M2 > p.LastIndex || row.Y2 > p.LastIndex || row.M3 > p.LastIndex) continue;
    int32_t position = IndexToPosition(p.Resolution, p.StartOffset, row.M2);
    int32_t splice = 0;
    if (row.Code != EventCodeSecondaryPeak) {
      LineFit before, after;
      FitLineByMethod(twoPoint, row.M1, row.M2, s, before);
      FitLineByMethod(twoPoint, row.Y2, row.M3, s, after);
      splice = ClampResult((double(before.slope) - after.slope) * row.M2 +
                           (double(before.intercept) - after.intercept));
    }
    int32_t rl = 0;
    switch (row.Code) {
      case EventCodeMask:
      case EventCodeSmallReflective:
      case 8:
        rl = EventReturnLoss(row.M2, row.Y2, p.PulseWidth, p.BackscatterCoefficient, s);
        break;
      case EventCodeReflective:
        rl = EventReturnLoss(row.M2, ReflectionEnd(src, i), p.PulseWidth, p.BackscatterCoefficient, s);
        break;
      case EventCodeSecondaryPeak: {
        // The base is taken up to M1, not just before M2, because the reflection of the row before
        // can reach as far as M2.
        int32_t base = MeanLevel(std::max(row.M1 - 10, 0), row.M1, s);
        int32_t peak = s[PeakIndex(row.M2, ReflectionEnd(src, i), s)];
        rl = ReturnLossFromPeak(base, peak, p.PulseWidth, p.BackscatterCoefficient);
        break;
      }
      default:
        break;
    }
    // Set before the significance test, so a row that is then dropped can still supply the base
    // level for the fibre end below.
    lastReference = row.Code == EventCodeSecondaryPeak ? row.M1 : row.M2;

    // Gains count like losses: with a threshold of 200, -250 is significant. A splice of exactly 0
    // does not count even with threshold 0. For return loss the small values are the strong
    // reflections, hence the upper limit.
    bool spliceCounts = splice != 0 && std::abs(splice) >= p.SpliceLossThreshold;
    bool returnCounts = rl > 0 && rl <= p.ReturnLossThreshold;
    if (keepAll != 1 && !spliceCounts && !returnCounts) continue;
    dst.Rows[kept] = row;
    OtdrResultRow& out = res.Rows[kept];
    out.Position = position;
    out.SpliceLoss = splice;
    // A saturated peak is cut off, so the return loss computed from it is only a bound.
    out.ReturnLossBound = static_cast<int16_t>(IsSaturated(row.M2, row.Y2, s, context.Saturation));
    out.ReturnLoss = rl;
    ++kept;
  }
  // The terminator has to follow the last kept row before CalcCumulativeLoss runs, since it looks
  // for the end code there.
  dst.Rows[kept] = src.Rows[rows];
  dst.Count = static_cast<uint16_t>(kept);
  res.Count = static_cast<int16_t>(kept);

  CalcCumulativeLoss(s, dst, res, p, context.RefStart);

  const int32_t end = dst.EndIndex;
  res.EndAtLastSample = dst.EndIndex >= dst.LastIndex ? 1 : 0;
  res.EndPosition = IndexToPosition(p.Resolution, p.StartOffset, end);
  res.EndReturnLossBound = 0;
  const int32_t terminator = dst.Rows[kept].Code;
  // Looks one and a half long windows past the end for its reflection: with a long window of 50
  // and end 1000, up to 1075, but not past the last sample.
  const int32_t reach = std::min(end + 3 * p.Windows.Long / 2, p.LastIndex);
  int32_t endRl = 0;
  if (terminator == EventCodeEndReflective || terminator == EventCodeEndSmallReflective) {
    endRl = EventReturnLoss(end, reach, p.PulseWidth, p.BackscatterCoefficient, s);
  } else if (terminator == EventCodeEndAtLastEvent && kept > 0 && lastReference >= 0) {
    // When the fibre ends at the last event, the level just before the end belongs to that event,
    // so the base is taken before the event itself.
    int32_t base = MeanLevel(std::max(lastReference - 10, 0), lastReference, s);
    int32_t peak = s[PeakIndex(end, reach, s)];
    endRl = ReturnLossFromPeak(base, peak, p.PulseWidth, p.BackscatterCoefficient);
  }
  res.EndReturnLoss = endRl;
  if (endRl >= 0 && endRl <= p.ReturnLossThreshold)
    res.EndReturnLossBound = static_cast<int16_t>(IsSaturated(end, reach, s, context.Saturation));

  res.TotalLoss = int32_t{s[dst.StartIndex]} - s[end];
  bool endIsEvent = terminator >= EventCodeEndReflective && terminator <= EventCodeEndAtLastEvent;
  // When the end is itself an event, the sum runs on to reach so that its reflection is included.
  res.TotalReturnLoss = CalcTotalReturnLoss(p.NearEndIndex, endIsEvent ? reach : end, s, p);
  if (terminator == EventCodeEndAtLastEvent) {
    res.TotalUnitLoss = kMarkerResultNone;
  } else {
    LineFit f;
    // A single line over the whole fibre, so the losses at events weigh in the unit loss as well.
    FitLineByMethod(twoPoint, dst.StartIndex, end, s, f);
    res.TotalUnitLoss = ClampResult(LossPerLength(f.slope, p.Resolution));
  }
}
