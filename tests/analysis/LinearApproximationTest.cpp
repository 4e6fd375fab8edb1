/*
 * Synthetic traces are built, disturbed, run through EventAnalyzer::LinearApproximation and
 * compared with what was built. The call rewrites the samples in place, so anything needed for
 * comparison is taken before it. It returns 1 when it has processed the trace and 0 when it has
 * left it alone. Raw samples lie 12041 below the level scale, and 1000 raw units are 1 dB.
 */
#include "analysis/LinearApproximation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/EventAnalyzer.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

SyntheticTraceSetup Fibre(int pulse) {
  SyntheticTraceSetup setup;
  setup.PulseWidth = pulse;
  setup.Events = {Splice(5000, 0.5)};
  setup.EndIndex = 17000;
  return setup;
}

// Raises samples [from, from + width) by height.
void Plateau(ZeltoOtdrData& t, int from, int width, int height) {
  // The sum is an int cut back to 16 bits, so a height that carries a sample past 65535 would wrap
  // to a low value instead of a plateau.
  for (int i = from; i < from + width; ++i) t.Samples[i] = static_cast<uint16_t>(t.Samples[i] + height);
}

// Root mean square distance between the samples in [from, to) and the level computed from the
// setup, brought to the raw scale. The range must not be empty, since 0/0 gives NaN.
double RmsAgainstBuilt(const ZeltoOtdrData& t, const SyntheticTraceSetup& setup, int from, int to) {
  double sum = 0;
  for (int i = from; i < to; ++i) {
    double d = t.Samples[i] - (SyntheticLevel(setup, i) - 12041);
    sum += d * d;
  }
  return std::sqrt(sum / (to - from));
}

}  // namespace

TEST(LinearApproximation, LongPulseSmoothsAndFlattensWithAHundredSampleMedian) {
  SyntheticTraceSetup setup = Fibre(1000);  // 100 samples: smoothing 25, median 100
  setup.NoiseDb = 0.2;
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  // The smoothing widens a plateau by 24 samples; the median then removes one that stays
  // narrower than half its window and keeps the middle of a wider one.
  Plateau(trace, 3000, 20, 3000);
  // 20 + 24 = 44 samples is under 50, half the median window, so the first plateau goes; 70 + 24 =
  // 94 is over it, so this one stays.
  Plateau(trace, 8000, 70, 3000);
  // Samples 10000 to 16000 hold neither plateau, splice nor fibre end, so this measures the noise
  // alone.
  double before = RmsAgainstBuilt(trace, setup, 10000, 16000);
  EventAnalyzer engine;
  ASSERT_EQ(engine.LinearApproximation(trace), 1);
  EXPECT_LT(RmsAgainstBuilt(trace, setup, 10000, 16000), before / 4);
  for (int i = 3000; i < 3020; ++i) EXPECT_NEAR(trace.Samples[i], SyntheticLevel(setup, i) - 12041, 150) << i;
  EXPECT_GT(trace.Samples[8035], SyntheticLevel(setup, 8035) - 12041 + 2000);
  // The splice keeps its size and the fibre its slope.
  double drop = trace.Samples[4800] - trace.Samples[5300];
  // 0.5 dB is 500 units, and the fibre itself falls for the 500 samples between the two points.
  // Both points are at least 200 samples from the splice, outside the reach of a 100-sample window
  // centred on them.
  EXPECT_NEAR(drop, 500 + SlopePerSample(setup) * 500, 40);
  EXPECT_NEAR(engine.LastParams().FiberEndIndex, 17060, 40);
}

TEST(LinearApproximation, ShortPulseOnlyMediansOverFiveSamples) {
  SyntheticTraceSetup setup = Fibre(50);  // 5 samples: no smoothing, median 5
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  std::vector<uint16_t> built(trace.Samples, trace.Samples + 20000);
  Plateau(trace, 3000, 1, 3000);
  // One or two raised samples are a minority in any window of five, so the middle value is still
  // an undisturbed one.
  Plateau(trace, 4000, 2, 3000);
  Plateau(trace, 6000, 3, 3000);  // three of five: the median keeps it
  ASSERT_EQ(EventAnalyzer().LinearApproximation(trace), 1);
  for (int i : {3000, 4000, 4001}) EXPECT_NEAR(trace.Samples[i], built[i], 2) << i;
  EXPECT_NEAR(trace.Samples[6001], built[6001] + 3000, 2);
  int changed = 0;
  // Only the surroundings of the plateau that is kept are left out. The removed plateaus and the
  // splice at 5000 are counted, so the median must also leave the step sharp.
  for (int i = 1000; i < 16000; ++i) changed += std::abs(trace.Samples[i] - built[i]) > 2 && (i < 5990 || i > 6010);
  EXPECT_EQ(changed, 0);
}

TEST(LinearApproximation, FrontMaskIsBlanked) {
  SyntheticTraceSetup setup = Fibre(1000);
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  trace.Header->FixedPoints[FixedPointFrontMask] = 300000;  // index 300
  ASSERT_EQ(EventAnalyzer().LinearApproximation(trace), 1);
  for (int i = 0; i < 300; ++i) ASSERT_EQ(trace.Samples[i], 0) << i;
  // The mask ends before its own index: 300 is the first sample kept.
  EXPECT_NE(trace.Samples[300], 0);
}

TEST(LinearApproximation, NothingToDoLeavesTheSamples) {
  struct Case { const char* what; int pulse, resolution; double level; };
  const Case kCases[] = {{"no resolution", 1000, 0, 40.0},
                         {"pulse shorter than a sample", 5, 10000, 40.0},
                         {"only noise", 1000, 10000, 15.0}};
  for (const auto& c : kCases) {
    SyntheticTraceSetup setup = Fibre(c.pulse);
    setup.StartLevelDb = c.level;
    setup.NoiseDb = 0.1;
    ZeltoOtdrData trace;
    BuildSyntheticTrace(setup, trace);
    // Only the header changes, after the samples are built, so the zero reaches the analysis but
    // not the synthetic trace.
    trace.Header->Resolution = c.resolution;
    std::vector<uint16_t> before(trace.Samples, trace.Samples + 20000);
    EXPECT_EQ(EventAnalyzer().LinearApproximation(trace), 0) << c.what;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), trace.Samples)) << c.what;
  }
}

TEST(LinearApproximation, LongRangeTwentyMicrosecondTracesAreLowered) {
  EXPECT_EQ(RangeClassOfDistance(2000000), 0);
  EXPECT_EQ(RangeClassOfDistance(2000001), 1);
  EXPECT_EQ(RangeClassOfDistance(160000000), 6);
  EXPECT_EQ(RangeClassOfDistance(320000001), 8);
  EXPECT_EQ(LowLevelStart(6, true), 156);
  EXPECT_EQ(LowLevelStart(8, true), 78);
  EXPECT_EQ(LowLevelStart(8, false), 0);
  EXPECT_EQ(LowLevelStart(5, true), 0);

  // 100 km at 5 m per sample, a 20000 ns pulse: range class 6. A "5..." range text lowers
  // everything after the first zero sample at or beyond index 156 by 1 dB.
  SyntheticTraceSetup setup;
  setup.Resolution = 50000;
  setup.PulseWidth = 20000;
  setup.EndIndex = 8000;
  setup.Events = {Splice(5000, 0.5)};
  ZeltoOtdrData plain, lowered;
  for (ZeltoOtdrData* t : {&plain, &lowered}) {
    BuildSyntheticTrace(setup, *t);
    // The zero sets where lowering begins: index 1500 is past 156 but before this sample, so it
    // must stay equal in both traces.
    t->Samples[2000] = 0;
  }
  std::strcpy(plain.Header->RangeText, "100");
  // The range text is the only difference between the two traces, so any difference in the results
  // comes from it.
  std::strcpy(lowered.Header->RangeText, "5k");
  ASSERT_EQ(EventAnalyzer().LinearApproximation(plain), 1);
  ASSERT_EQ(EventAnalyzer().LinearApproximation(lowered), 1);
  for (int i : {100, 1500}) EXPECT_EQ(lowered.Samples[i], plain.Samples[i]) << i;
  for (int i : {2300, 4000, 7500, 12000}) EXPECT_EQ(plain.Samples[i] - lowered.Samples[i], 1000) << i;
}
