// The generator the search tests rely on builds what it says it builds.
#include "tests/support/SyntheticTrace.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/EventResults.h"
#include "trace/ZeltoOtdrData.h"

TEST(SyntheticTrace, LevelsSlopeStepsAndEncoding) {
  SyntheticTraceSpec spec;
  spec.Events = {Splice(5000, 0.5), GainStep(8000, 0.2), Connector(12000, 0.3, 40.0)};
  spec.EndIndex = 17000;
  std::vector<uint16_t> raw = MakeSyntheticSamples(spec);
  ASSERT_EQ(raw.size(), 20000u);
  EXPECT_NEAR(KmPerSample(spec), 1.0128e-3, 1e-6);  // 1 m at IOR 1.48
  EXPECT_EQ(raw[0], 40000 - 12041);                   // 40 dB in the level scale
  const double slope = SlopePerSample(spec);
  EXPECT_NEAR(raw[1000] - raw[4000], slope * 3000, 1);
  EXPECT_NEAR(raw[4999] - raw[5100 + 1000], 500 + slope * 1101, 1);  // a step over one pulse
  EXPECT_NEAR(raw[7999] - raw[8100], -200 + slope * 101, 1);
  // The connector peak sits at the height its return loss asks for.
  double height = PeakHeightForReturnLoss(40.0, 1000, 50000);
  EXPECT_NEAR(raw[12050] - raw[11999], height - slope, 1);
  EXPECT_NEAR(ReturnLossFromPeak(raw[11999], raw[12050], 1000, 50000), 40000, 5);
  // After the end the noise floor.
  EXPECT_NEAR(raw[19000], 15000 - 12041, 1000);
  EXPECT_EQ(PositionOfIndex(spec, 5000), 5000000);
}

TEST(SyntheticTrace, NoiseIsDeterministicAndFillsTheRecord) {
  SyntheticTraceSpec spec;
  spec.NoiseDb = 0.05;
  spec.EndIndex = 15000;
  EXPECT_EQ(MakeSyntheticSamples(spec), MakeSyntheticSamples(spec));
  SyntheticTraceSpec other = spec;
  other.Seed = 2;
  EXPECT_NE(MakeSyntheticSamples(spec), MakeSyntheticSamples(other));
  std::vector<uint16_t> raw = MakeSyntheticSamples(spec);
  int outside = 0;
  for (int i = 0; i < 14000; ++i) outside += std::fabs(raw[i] - (SyntheticLevel(spec, i) - 12041)) > 50.5;
  EXPECT_EQ(outside, 0);

  spec.SampleCount = 12000;
  spec.Resolution = 20000;
  spec.PulseWidth = 500;
  spec.Wavelength = 15500;
  spec.StartOffset = 3000;
  spec.FileType = 10;
  ZeltoOtdrData trace;
  BuildSyntheticTrace(spec, trace);
  EXPECT_EQ(trace.Header->NumberOfData, 12000);
  EXPECT_EQ(trace.Sampling->SampleCount, 12000);
  EXPECT_EQ(trace.Header->Resolution, 20000);
  EXPECT_EQ(trace.Header->PulseWidth, 500);
  EXPECT_EQ(trace.Header->Wavelength, 15500);
  EXPECT_EQ(trace.Header->StartPoint, 3000);
  EXPECT_EQ(trace.Sampling->StartOffset, 3000);
  EXPECT_EQ(trace.Header->DistanceRange, 24000000);
  EXPECT_EQ(trace.FileType, 10);
  EXPECT_EQ(trace.Samples[100], MakeSyntheticSamples(spec)[100]);
  EXPECT_EQ(trace.EventTable->Count, 0);
  EXPECT_EQ(SyntheticBackscatter(spec), 52000);
}

TEST(SyntheticTrace, LaunchMasksAndDistances) {
  SyntheticTraceSpec spec;
  spec.LaunchSamples = 30;
  spec.PointMasks = {8950, 12000};
  spec.FrontMaskIndex = 40;
  ZeltoOtdrData trace;
  BuildSyntheticTrace(spec, trace);
  EXPECT_EQ(trace.Samples[29], 60000 - 12041);
  EXPECT_EQ(trace.Samples[30], MakeSyntheticSamples(SyntheticTraceSpec{})[30]);
  EXPECT_EQ(trace.Header->FixedPoints[0], 8950000);
  EXPECT_EQ(trace.Header->FixedPoints[1], 12000000);
  EXPECT_EQ(trace.Header->FixedPoints[2], -1);
  EXPECT_EQ(trace.Header->FixedPoints[FixedPointFrontMask], 40000);
  EXPECT_EQ(trace.DistanceToIndex(trace.Header->FixedPoints[0]), 8950);
  EXPECT_EQ(IndexOfKm(spec, 10.0), 9873);  // 10 km at 1.0128 m per sample
  EXPECT_NEAR(trace.GetLengthBetween(0, PositionOfIndex(spec, 9873)), 10.0e6, 1013);
}
