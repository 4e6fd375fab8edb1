/*
 * Marker measurements are checked against values worked out independently here and against the
 * losses built into synthetic traces. A test builds a trace, writes marker or fixed point
 * positions into its header, runs EventAnalyzer::CalcMarkerResult and reads trace.MarkerResult.
 * Other tests call the helpers for indexes, recovery windows and mask ranges directly. Losses are
 * in thousandths of a dB, and one sample is 1000 position units in the traces used.
 */
#include "analysis/MarkerMeasurement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "analysis/EventAnalyzer.h"
#include "analysis/EventResults.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// A level line over the sample index: level = slope * index + intercept. The slope is negative
// where the fibre loses power.
struct Line {
  double slope, intercept;
};

// Double least squares over the levels (raw + 12041) of a..b.
Line LevelFit(const uint16_t* s, int a, int b) {
  // Both ends count, hence the + 1. At least two samples are needed, or the denominator of the
  // slope is zero.
  double n = b - a + 1, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int x = a; x <= b; ++x) {
    double y = s[x] + 12041.0;
    sx += x;
    sy += y;
    sxx += double(x) * x;
    sxy += double(x) * y;
  }
  // For levels 10 and 8 at x = 0 and 1: n = 2, sx = 1, sy = 18, sxx = 1, sxy = 8, so the slope is
  // (16 - 18) / (2 - 1) = -2 and the intercept (18 + 2) / 2 = 10.
  double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return {slope, (sy - sx * slope) / n};
}

SyntheticTraceSetup Fibre() {
  SyntheticTraceSetup setup;
  setup.Events = {Splice(5000, 0.5), Connector(9000, 0.3, 45.0)};
  setup.EndIndex = 17000;
  setup.NoiseDb = 0.02;
  return setup;
}

// Markers by sample index (-1 unset), in the order M1, M2, M3, Y1, Y2, Y3.
void SetMarkers(ZeltoOtdrData& t, std::initializer_list<int> indexes) {
  int slot = 0;
  // A position is index * 1000 only at 1 m per sample with the start point at 0.
  for (int i : indexes) t.Header->Markers[slot++] = i < 0 ? -1 : i * 1000;
}

}  // namespace

TEST(MarkerIndex, PositionsToIndexes) {
  OtdrHeader h;
  h.SetDefaults();
  h.NumberOfData = 100;
  h.StartPoint = 5000;
  struct Case { int resolution, position, index; };
  // The valid rows agree with (position - start + 1) * 10 / resolution, truncated: 6999 gives 2000
  // * 10 / 10000 = 2, and 5000 at resolution 10 gives 1. An unset position, one before the start,
  // a zero resolution and an index equal to NumberOfData (100) all give -1.
  const Case kCases[] = {{10000, 5000, 0}, {10000, 6999, 2}, {10, 5000, 1}, {10000, -1, -1}, {10000, 4000, -1},
                         {10000, 5000 + 100000, -1}, {0, 6000, -1}};
  for (const auto& c : kCases) {
    h.Resolution = c.resolution;
    EXPECT_EQ(MarkerIndex(h, c.position), c.index) << c.resolution << " " << c.position;
  }
}

TEST(RecoveryWindow, ByPulseAndResolution) {
  struct Case { int pulse, resolution, window; };
  // The window shrinks as samples get coarser: 1000 ns needs 80 samples at 10000 and 8 at 100000.
  // The last two rows show the limits, 999 at the top and 3 at the bottom.
  const Case kCases[] = {{1000, 10000, 80}, {1000, 100000, 8}, {10000, 10000, 480}, {4000, 10000, 200},
                         {500, 10000, 50},  {200, 10000, 16},  {100, 10000, 14},    {20, 10000, 12},
                         {10, 10000, 10},   {3, 10000, 8},     {1, 10000, 8},       {20000, 1000, 999},
                         {10, 100000, 3}};
  for (const auto& c : kCases) EXPECT_EQ(RecoveryWindow(c.pulse, c.resolution), c.window) << c.pulse << "/" << c.resolution;
  EXPECT_EQ(MarkerCoefIndex(16500), 0);
  EXPECT_EQ(MarkerCoefIndex(13000), 1);
}

TEST(MarkerMeasurement, OnlyM1AndM2GiveTheFirstSection) {
  ZeltoOtdrData trace;
  SyntheticTraceSetup setup = Fibre();
  BuildSyntheticTrace(setup, trace);
  SetMarkers(trace, {1000, 4000, -1, -1, -1, -1});
  EventAnalyzer().CalcMarkerResult(trace);
  const OtdrMarkerResult& r = *trace.MarkerResult;
  Line a = LevelFit(trace.Samples, 1000, 4000);
  // The loss is the fall of the fitted line over the 3000 samples between the markers, so the
  // slope changes sign.
  EXPECT_NEAR(r.Loss12, -a.slope * 3000, 1);
  EXPECT_NEAR(r.Loss12, SlopePerSample(setup) * 3000, 10);
  EXPECT_NEAR(r.UnitLoss12, -a.slope * 1000, 1);
  EXPECT_EQ(r.SpliceLoss, kMarkerResultNone);
  EXPECT_EQ(r.Loss23, kMarkerResultNone);
  EXPECT_EQ(r.UnitLoss23, kMarkerResultNone);
  EXPECT_EQ(r.ReturnLoss, kMarkerResultNone);  // a falling fibre has no reflection
  EXPECT_EQ(r.Saturated, 0);
  EXPECT_EQ(r.TotalReturnLoss, kMarkerResultNone);
}

TEST(MarkerMeasurement, SpliceBetweenTwoFits) {
  ZeltoOtdrData trace;
  SyntheticTraceSetup setup = Fibre();
  for (const char* method : {"LSA", "TPA"}) {
    BuildSyntheticTrace(setup, trace);
    std::strcpy(trace.Header->ApproximationMethod, method);
    // M2 is the last sample before the step. The first line ends at Y3 (4900) and the second
    // starts at Y2 (5150), which keeps the step and the 100-sample pulse after it out of both
    // fits.
    SetMarkers(trace, {2000, 4999, 8000, 2000, 5150, 4900});
    EventAnalyzer().CalcMarkerResult(trace);
    const OtdrMarkerResult& r = *trace.MarkerResult;
    EXPECT_NEAR(r.SpliceLoss, 500, method[0] == 'L' ? 15 : 60) << method;
    EXPECT_NEAR(r.Loss23, SlopePerSample(setup) * (8000 - 4999), method[0] == 'L' ? 15 : 60) << method;
    EXPECT_NEAR(r.UnitLoss23, SlopePerSample(setup) * 1000, method[0] == 'L' ? 5 : 25) << method;
    if (method[0] == 'L') {
      Line a = LevelFit(trace.Samples, 2000, 4900), b = LevelFit(trace.Samples, 5150, 8000);
      // The splice loss is the vertical gap between the two lines at M2, positive when the second
      // line lies lower.
      EXPECT_NEAR(r.SpliceLoss, (a.slope - b.slope) * 4999 + (a.intercept - b.intercept), 2);
    }
  }
}

TEST(MarkerMeasurement, ReturnLossOfTheReflectionAtTheMarkers) {
  SyntheticTraceSetup setup = Fibre();
  const int bsc = 50000;  // 1310 nm
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  // Return loss from the peak height h over a base, which is the floored mean of the eleven
  // samples up to and including m. It needs h above zero, as the logarithm has no value otherwise.
  auto closedForm = [&](int m, int end) {
    double sum = 0;
    for (int i = m - 10; i <= m; ++i) sum += trace.Samples[i] + 12041;
    double base = std::floor(sum / 11), peak = 0;
    for (int i = m; i <= end; ++i) peak = std::max(peak, trace.Samples[i] + 12041.0);
    double h = peak - base;
    return bsc - 10000 * std::log10(std::pow(10.0, 0.0002 * h) - 1);
  };
  // Between M2 and Y2.
  SetMarkers(trace, {5200, 8999, 12000, -1, 9130, -1});
  EventAnalyzer().CalcMarkerResult(trace);
  EXPECT_NEAR(trace.MarkerResult->ReturnLoss, closedForm(8999, 9130), 1.0);
  // 45000 is 5000 under bsc, so 10^(h / 5000) - 1 must be 10^0.5 = 3.16, a peak about 3100 units
  // high.
  EXPECT_NEAR(trace.MarkerResult->ReturnLoss, 45000, 300);
  EXPECT_EQ(trace.MarkerResult->Saturated, 0);
  // Between M1 and M2 (no Y2): a peak more than 1.5 dB high is measured as an event.
  SetMarkers(trace, {8999, 9130, -1, -1, -1, -1});
  EventAnalyzer().CalcMarkerResult(trace);
  EXPECT_NEAR(trace.MarkerResult->ReturnLoss, 45000, 300);

  EXPECT_EQ(MarkerReturnLoss(30000, 30499, 1000, bsc), kMarkerResultNone);
  // A height of 500 is the lowest that gives a value: 10^0.1 - 1 = 0.259, whose logarithm is
  // -0.587, so the result is about 50000 + 5868 = 55868.
  EXPECT_EQ(MarkerReturnLoss(30000, 30500, 1000, bsc), static_cast<int>(bsc - 10000 * std::log10(std::pow(10.0, 0.1) - 1)));
  EXPECT_EQ(MarkerReturnLoss(30000, 29000, 1000, bsc), kMarkerResultNone);
}

TEST(MarkerMeasurement, TotalReturnLossBetweenTheFixedPoints) {
  ZeltoOtdrData trace;
  BuildSyntheticTrace(Fibre(), trace);
  SetMarkers(trace, {1000, 4000, -1, -1, -1, -1});
  trace.Header->FixedPoints[FixedPointTotalRlStart] = 500000;
  trace.Header->FixedPoints[FixedPointTotalRlEnd] = 12000000;
  EventAnalyzer().CalcMarkerResult(trace);
  double power = 0;
  // Both fixed points are included, and the raw samples are used without the 12041 offset.
  for (int i = 500; i <= 12000; ++i) power += std::pow(10.0, trace.Samples[i] / 5000.0);
  double want = (90 - 30) * 1000 + (40 - 120) * 1000 + 10000 * std::log10(power);
  EXPECT_NEAR(trace.MarkerResult->TotalReturnLoss, want, 3);
  // One point unset: no value.
  trace.Header->FixedPoints[FixedPointTotalRlEnd] = -1;
  // The second run must replace the value left by the first one, not keep it.
  EventAnalyzer().CalcMarkerResult(trace);
  EXPECT_EQ(trace.MarkerResult->TotalReturnLoss, kMarkerResultNone);
}

TEST(RecoveryPoint, AfterStepsAndReflections) {
  ZeltoOtdrData trace;
  SyntheticTraceSetup setup = Fibre();
  BuildSyntheticTrace(setup, trace);
  const int w = 80;  // 1000 ns at 1 m per sample
  EventAnalyzer engine;
  // A splice: the trace is steady right after the step, so two windows after M2.
  EXPECT_EQ(engine.FindRecoveryPoint(trace, 4999, 8950), 4999 + 2 * w);
  // A reflection ending at 9100: past its fall, at least two windows after M2.
  int r = engine.FindRecoveryPoint(trace, 8999, 12950);
  // With w = 80 the point must lie between 9159 and 9239.
  EXPECT_GE(r, 8999 + 2 * w);
  EXPECT_LE(r, 8999 + 3 * w);
  EXPECT_GE(r, 9100);
  // The result stays below the limit and inside the samples.
  EXPECT_EQ(engine.FindRecoveryPoint(trace, 4999, 5050), 5049);
  // 19990 + 160 would pass the end, so the last of the 20000 samples is returned.
  EXPECT_EQ(engine.FindRecoveryPoint(trace, 19990, 0xFFFFu), 19999);
  // 0x10000 + 5050 keeps only its low 16 bits, 5050, and so gives the same result as that limit.
  EXPECT_EQ(engine.FindRecoveryPoint(trace, 4999, 0x10000u + 5050), 5049);  // the limit is 16 bits
  // A limit of 0 has no sample below it, so the result stays at 0 instead of becoming -1.
  EXPECT_EQ(engine.FindRecoveryPoint(trace, 100, 0), 0);
}

TEST(RecoveryPoint, MaskRangesAreSkipped) {
  MaskList masks;
  // Ranges include both ends and need not be sorted. Moving after a range gives Last + 1 (150
  // becomes 201), moving before it gives First - 1 (150 becomes 99), and an index outside both
  // ranges, such as 60, is returned as it is.
  masks.Count = 2;
  masks.Ranges[0] = {100, 200};
  masks.Ranges[1] = {2, 50};
  struct Case { bool after; int i, out; };
  for (const Case c : {Case{true, 150, 201}, Case{false, 150, 99}, Case{true, 100, 201}, Case{true, 201, 201},
                       Case{false, 3, 1}, Case{true, 60, 60}}) {
    EXPECT_EQ(MaskAdjust(c.after, masks, c.i), c.out) << c.after << " " << c.i;
  }
  masks.Ranges[1] = {0, 50};
  EXPECT_EQ(MaskAdjust(false, masks, 10), 0);  // never before sample 0

  // A point mask just before the connector covers the reflection up to its fall.
  ZeltoOtdrData trace;
  BuildSyntheticTrace(Fibre(), trace);
  trace.Header->FixedPoints[0] = 8950 * 1000;
  PrepareMaskPoints(*trace.Header, masks, Samples(trace.Samples, 20000));
  ASSERT_EQ(masks.Count, 1);
  EXPECT_EQ(masks.Ranges[0].First, 8945);
  EXPECT_GE(masks.Ranges[0].Last, 9100);
  EXPECT_LE(masks.Ranges[0].Last, 9120);
  // A recovery point inside the masked reflection moves to one past the range.
  EXPECT_EQ(EventAnalyzer().FindRecoveryPoint(trace, 8960, 9050), masks.Ranges[0].Last + 1);

  // Two masks closer than two recovery windows become one range.
  trace.Header->FixedPoints[1] = 9000 * 1000;
  PrepareMaskPoints(*trace.Header, masks, Samples(trace.Samples, 20000));
  EXPECT_EQ(masks.Count, 1);
  // 15000 is thousands of samples past the first range, far more than two windows of 80, so the
  // masks stay apart.
  trace.Header->FixedPoints[1] = 15000 * 1000;
  PrepareMaskPoints(*trace.Header, masks, Samples(trace.Samples, 20000));
  EXPECT_EQ(masks.Count, 2);
}
