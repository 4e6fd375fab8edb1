// The generator the search tests rely on builds what it says it builds.
#include "tests/support/SyntheticTrace.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/EventResults.h"
#include "trace/ZeltoOtdrData.h"

TEST(SyntheticTrace, LevelsSlopeStepsAndEncoding) {
  SyntheticTraceSetup setup;
  setup.Events = {Splice(5000, 0.5), GainStep(8000, 0.2), Connector(12000, 0.3, 40.0)};
  setup.EndIndex = 17000;
  std::vector<uint16_t> raw = MakeSyntheticSamples(setup);
  ASSERT_EQ(raw.size(), 20000u);
  EXPECT_NEAR(KmPerSample(setup), 1.0128e-3, 1e-6);  // 1 m at IOR 1.48
  // Levels are in thousandths of a dB and stored less 12041, so 40000 goes into the record as
  // 27959.
  EXPECT_EQ(raw[0], 40000 - 12041);                   // 40 dB in the level scale
  const double slope = SlopePerSample(setup);
  EXPECT_NEAR(raw[1000] - raw[4000], slope * 3000, 1);
  EXPECT_NEAR(raw[4999] - raw[5100 + 1000], 500 + slope * 1101, 1);  // a step over one pulse
  // A gain step raises the level, hence the minus sign: 200 up, less 101 samples of slope down.
  EXPECT_NEAR(raw[7999] - raw[8100], -200 + slope * 101, 1);
  // The connector peak sits at the height its return loss asks for.
  double height = PeakHeightForReturnLoss(40.0, 1000, 50000);
  // One sample of slope is taken off although 51 samples lie between, because the peak's height
  // counts from the level at the event's index, 12000.
  EXPECT_NEAR(raw[12050] - raw[11999], height - slope, 1);
  EXPECT_NEAR(ReturnLossFromPeak(raw[11999], raw[12050], 1000, 50000), 40000, 5);
  // After the end the noise floor.
  EXPECT_NEAR(raw[19000], 15000 - 12041, 1000);
  EXPECT_EQ(PositionOfIndex(setup, 5000), 5000000);
}

TEST(SyntheticTrace, NoiseIsDeterministicAndFillsTheRecord) {
  SyntheticTraceSetup setup;
  setup.NoiseDb = 0.05;
  setup.EndIndex = 15000;
  EXPECT_EQ(MakeSyntheticSamples(setup), MakeSyntheticSamples(setup));
  SyntheticTraceSetup other = setup;
  other.Seed = 2;
  EXPECT_NE(MakeSyntheticSamples(setup), MakeSyntheticSamples(other));
  std::vector<uint16_t> raw = MakeSyntheticSamples(setup);
  int outside = 0;
  // Noise of 0.05 dB may move a level by 50 either way, and the extra 0.5 covers rounding to whole
  // samples. The loop stops at 14000, before the trace ends at 15000.
  for (int i = 0; i < 14000; ++i) outside += std::fabs(raw[i] - (SyntheticLevel(setup, i) - 12041)) > 50.5;
  EXPECT_EQ(outside, 0);

  setup.SampleCount = 12000;
  setup.Resolution = 20000;
  setup.PulseWidth = 500;
  setup.Wavelength = 15500;
  setup.StartOffset = 3000;
  setup.FileType = 10;
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  EXPECT_EQ(trace.Header->NumberOfData, 12000);
  EXPECT_EQ(trace.Sampling->SampleCount, 12000);
  EXPECT_EQ(trace.Header->Resolution, 20000);
  EXPECT_EQ(trace.Header->PulseWidth, 500);
  EXPECT_EQ(trace.Header->Wavelength, 15500);
  EXPECT_EQ(trace.Header->StartPoint, 3000);
  EXPECT_EQ(trace.Sampling->StartOffset, 3000);
  // A resolution of 20000 makes each sample 2000 distance units, so 12000 samples span 24000000.
  EXPECT_EQ(trace.Header->DistanceRange, 24000000);
  EXPECT_EQ(trace.FileType, 10);
  EXPECT_EQ(trace.Samples[100], MakeSyntheticSamples(setup)[100]);
  EXPECT_EQ(trace.EventTable->Count, 0);
  EXPECT_EQ(SyntheticBackscatter(setup), 52000);
}

TEST(SyntheticTrace, LaunchMasksAndDistances) {
  SyntheticTraceSetup setup;
  setup.LaunchSamples = 30;
  setup.PointMasks = {8950, 12000};
  setup.FrontMaskIndex = 40;
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  // Samples 0 to 29 hold the launch level, and sample 30 is already back on the plain trace.
  EXPECT_EQ(trace.Samples[29], 60000 - 12041);
  EXPECT_EQ(trace.Samples[30], MakeSyntheticSamples(SyntheticTraceSetup{})[30]);
  // A mask is given as a sample index and stored as a position, here 8950 * 1000; a slot without a
  // mask holds -1.
  EXPECT_EQ(trace.Header->FixedPoints[0], 8950000);
  EXPECT_EQ(trace.Header->FixedPoints[1], 12000000);
  EXPECT_EQ(trace.Header->FixedPoints[2], -1);
  EXPECT_EQ(trace.Header->FixedPoints[FixedPointFrontMask], 40000);
  EXPECT_EQ(trace.DistanceToIndex(trace.Header->FixedPoints[0]), 8950);
  EXPECT_EQ(IndexOfKm(setup, 10.0), 9873);  // 10 km at 1.0128 m per sample
  // 9873 whole samples fall short of 10 km by less than one sample, which is about 1012.8 in these
  // units, hence the tolerance of 1013.
  EXPECT_NEAR(trace.GetLengthBetween(0, PositionOfIndex(setup, 9873)), 10.0e6, 1013);
}
