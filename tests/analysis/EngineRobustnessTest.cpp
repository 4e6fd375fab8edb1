// Headers, tables and samples from damaged files: every entry operation finishes with results
// inside the samples and the tables (run under the sanitizers as well).
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "analysis/EventAnalyzer.h"
#include "analysis/EventResults.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Overwrites the header, event table and samples of a built trace with values that are partly
// plausible and partly from the full range of the field, so that the engine gets past its first
// checks as well as into them.
void Scramble(ZeltoOtdrData& t, std::mt19937& rng, int samplePattern) {
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  OtdrHeader& h = *t.Header;
  const int resolutions[] = {0, -10000, 1, 10, 10000, 700000, INT32_MAX};
  h.Resolution = resolutions[any(0, 6)];
  // The shift by 0 to 15 bits spreads the magnitudes, so small pulse widths turn up often; a
  // negative value stays negative.
  h.PulseWidth = static_cast<int16_t>(any(-32768, 32767) >> any(0, 15));
  h.Attenuator = static_cast<int16_t>(any(-32768, 32767));
  h.NumberOfData = static_cast<uint16_t>(any(0, 3) == 0 ? any(0, 65535) : any(0, 20000));
  h.StartPoint = any(0, 1) ? 0 : any(INT32_MIN, INT32_MAX);
  h.Wavelength = static_cast<int16_t>(any(0, 1) ? 13100 : any(-32768, 32767));
  for (auto& m : h.Markers) m = any(0, 2) ? any(-1, 25000000) : any(INT32_MIN, INT32_MAX);
  for (auto& p : h.FixedPoints) p = any(0, 2) ? -1 : any(-5, 25000000);
  h.TotalRlCoefficient = static_cast<int16_t>(any(-32768, 32767));
  if (any(0, 1)) std::strcpy(h.ApproximationMethod, "TPA");
  OtdrEventTable& e = *t.EventTable;
  e.Count = static_cast<uint16_t>(any(0, 3) ? any(0, 12) : any(0, 65535));
  e.StartIndex = static_cast<uint16_t>(any(0, 65535));
  e.EndIndex = static_cast<uint16_t>(any(0, 65535));
  e.LastIndex = static_cast<uint16_t>(any(0, 65535));
  for (auto& r : e.Rows) {
    r.Code = static_cast<uint16_t>(any(0, 15));
    // Four of five indexes lie within 0..20000, the rest anywhere in 16 bits.
    auto index = [&] { return static_cast<uint16_t>(any(0, 4) ? any(0, 20000) : any(0, 65535)); };
    r.M1 = index();
    r.M2 = index();
    r.Y2 = index();
    r.M3 = index();
  }
  for (int i = 0; i < kMaxSamples; ++i) {
    // Pattern 3 falls to the default and keeps the built samples under the damaged header and
    // tables.
    switch (samplePattern) {
      case 0: t.Samples[i] = 0; break;
      case 1: t.Samples[i] = 65535; break;
      case 2: t.Samples[i] = static_cast<uint16_t>(any(0, 65535)); break;
      default: break;  // the synthetic fibre
    }
  }
  t.LevelStepData.Count = any(-3, 9);
  t.FileType = any(0, 12);
}

}  // namespace

TEST(EngineRobustness, DamagedInputsGiveBoundedResults) {
  // One generator runs through all rounds, so the input of a round depends on the draws before it.
  // To reproduce a failing round, start again from round 0.
  std::mt19937 rng(20261231);
  SyntheticTraceSetup setup;
  setup.Events = {Splice(5000, 0.5), Connector(9000, 0.3, 45.0)};
  setup.EndIndex = 17000;
  setup.NoiseDb = 0.1;
  EventAnalyzer engine;
  for (int round = 0; round < 160; ++round) {
    ZeltoOtdrData trace;
    BuildSyntheticTrace(setup, trace);
    Scramble(trace, rng, round % 4);
    // The header may claim more samples than the array holds, so the bounds below use the capped
    // count.
    const int count = std::min<int>(trace.Header->NumberOfData, kMaxSamples);
    AnalysisContext context;
    context.Saturation = SaturationContext::Of(&trace);
    context.RefStart = RefStartOverride{round % 2, round * 997};

    // Every operation that writes its results works on its own copy, so none sees what another
    // left behind.
    ZeltoOtdrData results = trace;
    engine.CalcEventResults(results, round % 2, context);
    const OtdrEventTable& t = *results.EventTable;
    ASSERT_LE(t.Count, 100) << round;
    ASSERT_EQ(results.ResultTable->Count, t.Count) << round;
    for (int i = 0; i < t.Count; ++i)
      ASSERT_TRUE(t.Rows[i].M1 < count && t.Rows[i].M2 < count && t.Rows[i].Y2 < count && t.Rows[i].M3 < count) << round;

    int r = engine.FindRecoveryPoint(trace, trace.Header->Markers[0] / 1000, static_cast<uint32_t>(trace.Header->Markers[2]));
    ASSERT_GE(r, 0) << round;
    // The start marker can lie past the last sample, 25000000 / 1000 = 25000 for one, so the bound
    // is the larger of the two.
    ASSERT_LE(r, std::max(count - 1, trace.Header->Markers[0] / 1000)) << round;

    ZeltoOtdrData marker = trace;
    // Marker results and the line fit have no expected values here; the calls only have to return.
    engine.CalcMarkerResult(marker, context);
    float line[2];
    engine.FitLine(marker, trace.Header->Markers[0], trace.Header->Markers[1], line);

    ZeltoOtdrData approx = trace;
    engine.LinearApproximation(approx);
    ZeltoOtdrData searched = trace;
    engine.AutoSearch(searched, context);
    ASSERT_LE(searched.EventTable->Count, 100) << round;
  }
}
