#include "analysis/SearchEventsB.h"

#include <gtest/gtest.h>

#include "analysis/EventAnalyzer.h"
#include "analysis/EventSearch.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A 20 km trace at 1 m per sample with a 1000 ns pulse (W = 100) and a little noise on the
// back-scatter, as the engine's generator builds it.
SyntheticTraceSetup Fibre(std::vector<SyntheticEvent> events, int32_t end = 15000,
                        double endReturnLoss = 0) {
  SyntheticTraceSetup setup;
  setup.Events = std::move(events);
  setup.EndIndex = end;
  setup.EndReturnLossDb = endReturnLoss;
  setup.NoiseDb = 0.02;
  setup.FileType = 1;
  return setup;
}

// The same behind a launch reflection of 150 samples.
SyntheticTraceSetup WithLaunch(SyntheticTraceSetup setup) {
  setup.LaunchSamples = 150;
  return setup;
}

MethodBTrace TraceOf(const std::vector<uint16_t>& s) {
  MethodBTrace t;
  t.samples = s.data();
  t.count = static_cast<int32_t>(s.size());
  t.wavelength = 13100;
  t.pulseWidth = 1000;
  t.resolution = 10000;
  t.attenuator = 0;
  t.fiberEndThreshold = 3000;
  return t;
}

MethodBResult Search(const std::vector<uint16_t>& s) {
  MethodBTrace t = TraceOf(s);
  std::vector<int16_t> w2(s.size() + 2048);
  MethodBResult r;
  RunSearchB(t, w2.data(), r);
  return r;
}

// The method's own table for a synthetic trace, through its entry.
OtdrEventTable SearchTrace(const SyntheticTraceSetup& setup) {
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  const int32_t n = trace.Header->NumberOfData;
  std::vector<uint16_t> w1(n + 2048);
  std::vector<int16_t> w2(n + 2048);
  AnalysisParams params;
  SearchEventsB(*trace.Header, Samples(trace.Samples, n), w1, w2, *trace.EventTable,
                0, params);
  return *trace.EventTable;
}

std::string Codes(const OtdrEventTable& t) {
  std::string out;
  for (int32_t i = 0; i <= t.Count && i < kEventRowCount; ++i) out += std::to_string(t.Rows[i].Code) + " ";
  return out;
}

TEST(SearchEventsB, WindowByPulseWidthAndResolution) {
  struct Case { int32_t pulse, resolution, window; };
  const Case kCases[] = {
      {1000, 10000, 100}, {2000, 10000, 200}, {5, 700000, 8},   // the documented anchors
      {10, 625, 128},     {11, 626, 64},      {20, 1250, 64},    {50, 2500, 64},
      {100, 625, 160},    {101, 5000, 40},    {200, 20000, 16},  {400, 40000, 10},
      {800, 80000, 8},    {1000, 80000, 13},  {1000, 160001, 8}, {3, 40000, 16},
      {1001, 10000, 100}, {1500, 10000, 150}, {4000, 1000000, 8},  // class 8: pulse / resolution
      {20000, 2500, kMethodBMaxWindow},       {32767, 1, kMethodBMaxWindow},  // bounded
      {2000, 0, kMethodBMaxWindow},           {-5, 10000, 32},    {0, -1, 128},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(MethodBWindow(c.pulse, c.resolution), c.window) << c.pulse << " ns, " << c.resolution;
}

TEST(SearchEventsB, DeadZoneAndNoiseLookback) {
  EXPECT_EQ(DeadZoneLength(1000, 10000), 124);
  EXPECT_EQ(DeadZoneLength(10, 10000), 6);    // ceil(5.2)
  EXPECT_EQ(DeadZoneLength(100, 3000), 54);   // ceil(16 x 10 / 3)
  EXPECT_EQ(DeadZoneLength(-1000, 10000), 0);
  EXPECT_EQ(DeadZoneLength(1000, 0), 0);
  EXPECT_EQ(DeadZoneLength(32767, 1), 39360400);
  struct Case { int32_t resolution, lookback; };
  const Case kCases[] = {{625, 128}, {5000, 128}, {5001, 64}, {20000, 32}, {80000, 8},
                         {160000, 4}, {160001, 2}, {-3, 128}};
  for (const auto& c : kCases) EXPECT_EQ(NoiseLookback(c.resolution), c.lookback) << c.resolution;
}

// One row per scenario: what the search reports for a 20 km trace with a 100-sample pulse.
TEST(SearchEventsB, ScenarioTable) {
  struct Case {
    const char* name;
    SyntheticTraceSetup setup;
    std::vector<int32_t> codes;  // event rows, then the terminator
    std::vector<int32_t> at;     // expected M2 of each event row
    int32_t endLow, endHigh;     // where the fibre end must lie
  };
  const int32_t w = 100;
  const Case kCases[] = {
      {"slope only", Fibre({}), {10}, {}, 15000 - 2 * w, 15000},
      {"splice", Fibre({Splice(6000, 0.5)}), {4, 10}, {6000}, 15000 - 2 * w, 15000},
      {"splice behind a launch reflection", WithLaunch(Fibre({Splice(6000, 0.5)})), {4, 10}, {6000},
       15000 - 2 * w, 15000},
      {"small splice", Fibre({Splice(6000, 0.3)}), {5, 10}, {6000}, 15000 - 2 * w, 15000},
      {"gain step", Fibre({GainStep(6000, 0.5)}), {6, 10}, {6000}, 15000 - 2 * w, 15000},
      {"reflective connector", Fibre({Connector(8000, 0.3, 45)}), {1, 10}, {8000}, 15000 - 2 * w, 15000},
      {"splice and connector", Fibre({Splice(5000, 0.5), Connector(8000, 0.3, 45)}), {4, 1, 10},
       {5000, 8000}, 15000 - 2 * w, 15000},
      {"3.5 dB step ends the fibre", Fibre({Splice(5000, 0.5), Splice(11000, 3.5)}), {4, 14}, {5000},
       11000 - w / 2, 11000 + w / 2},
      {"reflective fibre end", Fibre({}, 15000, 30), {11}, {}, 15000 - w / 2, 15000 + w / 2},
      {"no noise floor, end in the last 5 %", Fibre({}, -1), {10}, {}, 19999, 19999},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const OtdrEventTable t = SearchTrace(c.setup);
    ASSERT_EQ(t.Count + 1, static_cast<int32_t>(c.codes.size())) << Codes(t);
    for (int32_t i = 0; i <= t.Count; ++i) EXPECT_EQ(t.Rows[i].Code, c.codes[i]) << i;
    for (int32_t i = 0; i < t.Count; ++i) {
      const OtdrEventRow& r = t.Rows[i];
      EXPECT_NEAR(r.M2, c.at[i], w / 2) << i;
      // Each event sits between the runs before and after it.
      EXPECT_LE(r.M1, r.M2);
      EXPECT_LT(r.M2, r.Y2);
      EXPECT_LE(r.Y2, r.M3);
    }
    if (t.Count > 0) {
      EXPECT_EQ(t.Rows[0].M1, t.StartIndex);
      EXPECT_EQ(t.Rows[t.Count - 1].M3, t.EndIndex);
    }
    EXPECT_GE(t.EndIndex, c.endLow);
    EXPECT_LE(t.EndIndex, c.endHigh);
    EXPECT_GE(t.StartIndex, 124);  // behind the dead zone
    EXPECT_LT(t.StartIndex, 124 + 4 * w);
    EXPECT_EQ(t.LastIndex, 19999);
  }
}

TEST(SearchEventsB, NoiseOnlyGivesAnEmptyTable) {
  std::vector<uint16_t> s(20000);
  uint32_t state = 7;
  for (auto& v : s) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<uint16_t>(3000 + (state >> 24));
  }
  const MethodBResult r = Search(s);
  EXPECT_EQ(r.count, 0);
  EXPECT_EQ(r.rows[0].code, 10);
  EXPECT_EQ(r.startIndex, 0);
  EXPECT_EQ(r.endIndex, 19999);
  EXPECT_EQ(r.lastIndex, 19999);
}

TEST(SearchEventsB, NoiseThresholdFactorFollowsTheApproximation) {
  const int32_t n = 20000;
  std::vector<int16_t> x(n), b2(n);
  for (int32_t i = 0; i < n; ++i) x[i] = static_cast<int16_t>(i % 2 ? 1000 : -1000);
  BuildNoiseThreshold(n, 100, 0, x.data(), b2.data());
  EXPECT_TRUE(std::all_of(b2.begin(), b2.end(), [](int16_t v) { return v == 2800; }));
  BuildNoiseThreshold(n, 100, 1, x.data(), b2.data());
  EXPECT_TRUE(std::all_of(b2.begin(), b2.end(), [](int16_t v) { return v == 3200; }));
  // A signal near the filters' limit saturates the curve instead of wrapping negative.
  std::fill(x.begin(), x.end(), int16_t{32000});
  BuildNoiseThreshold(n, 100, 1, x.data(), b2.data());
  EXPECT_TRUE(std::all_of(b2.begin(), b2.end(), [](int16_t v) { return v == 32767; }));
}

// A second-difference signal made of Gaussian-free bumps: value v at index i, zero elsewhere,
// joined by straight lines so that the slope classes see clean turning points.
std::vector<int16_t> Polyline(int32_t n, const std::vector<std::pair<int32_t, int32_t>>& knots) {
  std::vector<int16_t> x(n);
  for (size_t k = 0; k + 1 < knots.size(); ++k) {
    const auto [a, va] = knots[k];
    const auto [b, vb] = knots[k + 1];
    for (int32_t i = a; i <= b && i < n; ++i)
      x[i] = static_cast<int16_t>(va + (vb - va) * (i - a) / std::max(b - a, 1));
  }
  return x;
}

TEST(SearchEventsB, PatternsOfTurningPoints) {
  const int32_t n = 4000, w = 100;
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> knots;
    std::vector<int32_t> kinds;
    int16_t noise = 50;  // the noise threshold curve, flat
  };
  const Case kCases[] = {
      // maximum, deeper minimum, maximum at 1.5 W spacing: a reflection
      {"reflection", {{0, 0}, {1000, 300}, {1150, -800}, {1300, 300}, {1500, 0}}, {1}},
      // minimum then maximum of like height: a loss step
      {"loss", {{0, 0}, {1000, -400}, {1150, 400}, {1400, 0}}, {4}},
      {"gain", {{0, 0}, {1000, 400}, {1150, -400}, {1400, 0}}, {6}},
      // heights that differ more than twice are no step
      {"lopsided", {{0, 0}, {1000, -100}, {1150, 400}, {1400, 0}}, {}},
      // spacing outside 1.5 W +- W/4
      {"too wide", {{0, 0}, {1000, -400}, {1200, 400}, {1400, 0}}, {}},
      // below the noise curve
      {"under the noise", {{0, 0}, {1000, -40}, {1150, 40}, {1400, 0}}, {}},
      // a first maximum of 10 is no turning point, of 11 it is
      {"maximum of 10", {{0, 0}, {850, 0}, {900, 10}, {1000, 10}, {1150, -800}, {1300, 300}, {1500, 0}},
       {}, 0},
      {"maximum of 11", {{0, 0}, {850, 0}, {900, 11}, {1000, 11}, {1150, -800}, {1300, 300}, {1500, 0}},
       {1}, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<int16_t> x = Polyline(n, c.knots);
    const std::vector<int16_t> b2(n, c.noise);
    MethodBPattern p[kMethodBMaxPatterns + 1];
    const int32_t found = DetectPatternsB(x.data(), n, 1000, w, b2.data(), p);
    std::vector<int32_t> kinds;
    for (int32_t i = 0; i < found; ++i) kinds.push_back(p[i].kind);
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(p[found].kind, 10);
  }
}

TEST(SearchEventsB, CleaningKeepsOnePatternPerEvent) {
  const int32_t n = 1000;
  std::vector<int16_t> x(n);
  x[150] = -500;  // the first reflection's minimum
  x[350] = -900;  // the second, deeper one
  struct Case {
    const char* name;
    std::vector<MethodBPattern> in;
    std::vector<MethodBPattern> out;
  };
  const Case kCases[] = {
      {"adjacent reflections: the deeper stays",
       {{1, 100, 200}, {1, 200, 400}}, {{1, 200, 400}}},
      {"reflection chain across a step",
       {{1, 100, 200}, {4, 150, 180}, {1, 200, 400}}, {{4, 150, 180}, {1, 200, 400}}},
      {"separate reflections both stay",
       {{1, 100, 200}, {1, 300, 400}}, {{1, 100, 200}, {1, 300, 400}}},
      {"loss sharing the reflection's end",
       {{1, 100, 200}, {4, 150, 200}}, {{1, 100, 200}}},
      {"gain and loss inside the reflection",
       {{1, 100, 200}, {6, 100, 150}, {4, 150, 200}}, {{1, 100, 200}}},
      {"step before an adjacent reflection",
       {{4, 50, 100}, {1, 100, 200}}, {{1, 100, 200}}},
      {"step after an adjacent reflection",
       {{1, 100, 200}, {6, 200, 260}}, {{1, 100, 200}}},
      {"gain then adjacent loss: the first stays",
       {{6, 100, 250}, {4, 250, 400}}, {{6, 100, 250}}},
      {"loss then separate gain",
       {{4, 100, 250}, {6, 300, 450}}, {{4, 100, 250}, {6, 300, 450}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MethodBPattern p[kMethodBMaxPatterns + 1];
    std::copy(c.in.begin(), c.in.end(), p);
    const int32_t count = CleanPatternList(p, static_cast<int32_t>(c.in.size()), x.data(), n);
    ASSERT_EQ(count, static_cast<int32_t>(c.out.size()));
    for (int32_t i = 0; i < count; ++i) {
      EXPECT_EQ(p[i].kind, c.out[i].kind) << i;
      EXPECT_EQ(p[i].first, c.out[i].first) << i;
      EXPECT_EQ(p[i].last, c.out[i].last) << i;
    }
    EXPECT_EQ(p[count].kind, 10);
  }
}

// The work arrays are static and the caller's W2 is not cleared: nothing of an earlier trace or
// of the array's old contents may change a result.
TEST(SearchEventsB, ResultDoesNotDependOnEarlierSearches) {
  const std::vector<uint16_t> a =
      MakeSyntheticSamples(Fibre({Splice(5000, 0.5), Connector(8000, 0.3, 45)}));
  const std::vector<uint16_t> b = MakeSyntheticSamples(Fibre({Connector(3000, 0.8, 35)}, 9000));
  const MethodBResult fresh = Search(a);
  Search(b);
  MethodBTrace t = TraceOf(a);
  std::vector<int16_t> w2(a.size() + 2048, int16_t{-12345});
  MethodBResult again;
  RunSearchB(t, w2.data(), again);
  // The filters define every entry they leave in W2, computed or not.
  EXPECT_EQ(std::count(w2.begin(), w2.begin() + t.count, int16_t{-12345}), 0);
  ASSERT_EQ(again.count, fresh.count);
  EXPECT_EQ(again.endIndex, fresh.endIndex);
  for (int32_t i = 0; i <= fresh.count; ++i) {
    EXPECT_EQ(again.rows[i].code, fresh.rows[i].code);
    EXPECT_EQ(again.rows[i].m1, fresh.rows[i].m1);
    EXPECT_EQ(again.rows[i].m2, fresh.rows[i].m2);
    EXPECT_EQ(again.rows[i].y2, fresh.rows[i].y2);
    EXPECT_EQ(again.rows[i].m3, fresh.rows[i].m3);
  }
}

// Whatever the samples and conditions, the table stays well formed: bounded counts, a
// terminator, and every index inside the samples. The sanitizer build checks every access.
TEST(SearchEventsB, RandomAndExtremeInputsStayInBounds) {
  struct Conditions { int32_t pulse, resolution, wavelength, attenuator; };
  const Conditions kConditions[] = {
      {1000, 10000, 13100, 0},   {10, 625, 8500, 0},        {32767, 1, 15500, 65535},
      {-32768, 10000, -1, 4999}, {0, 10000, 16500, 5000},   {1000, INT32_MAX, 13100, 0},
      {20000, 2500, 13500, 100}, {5, 700000, 9999, 0},      {1000, -10000, 13100, 0},
  };
  uint32_t state = 99;
  auto next = [&state] {
    state = state * 1664525u + 1013904223u;
    return state >> 16;
  };
  std::vector<std::vector<uint16_t>> inputs;
  std::vector<Conditions> own;  // conditions that match a synthetic trace's pulse
  for (int32_t count : {0, 1, 2, 3, 17, 200, 5000, 20000}) {
    std::vector<uint16_t> random(count), saw(count);
    for (int32_t i = 0; i < count; ++i) {
      random[i] = static_cast<uint16_t>(next());
      saw[i] = static_cast<uint16_t>((i / 37) % 2 ? 65535 : 0);
    }
    inputs.push_back(random);
    inputs.push_back(saw);
    inputs.push_back(std::vector<uint16_t>(count, 0));
    inputs.push_back(std::vector<uint16_t>(count, 65535));
  }
  // Saturating reflections.
  inputs.push_back(MakeSyntheticSamples(Fibre({Splice(5000, 0.5), Connector(8000, 0.3, 5)}, 15000, 5)));
  // Traces with random events reach the pattern, refinement and filter stages; each is also
  // searched with its own pulse and resolution (method windows 8, 20, 32, 64, 100, 400, 1600).
  static const Conditions kMatched[] = {{1000, 160001, 13100, 0}, {400, 20000, 15500, 0},
                                        {10, 10000, 8500, 0},     {100, 2500, 13100, 2000},
                                        {1000, 10000, 13100, 0},  {1000, 2500, 16500, 0},
                                        {1000, 625, 13100, 0}};
  for (int32_t k = 0; k < 12; ++k) {
    const Conditions& c = kMatched[next() % 7];
    SyntheticTraceSetup setup;
    setup.PulseWidth = c.pulse;
    setup.Resolution = c.resolution;
    setup.Wavelength = c.wavelength;
    setup.EndIndex = 2000 + static_cast<int32_t>(next() % 19000);
    setup.EndReturnLossDb = next() % 2 ? 15 + next() % 40 : 0;
    setup.NoiseDb = (next() % 200) * 0.001;
    for (int32_t e = static_cast<int32_t>(next() % 12); e > 0; --e)
      setup.Events.push_back({static_cast<int32_t>(next() % 20000), (next() % 4000) * 0.001 - 1.0,
                             next() % 2 ? 15.0 + next() % 45 : 0.0});
    std::sort(setup.Events.begin(), setup.Events.end(),
              [](const SyntheticEvent& x, const SyntheticEvent& y) { return x.Index < y.Index; });
    inputs.push_back(MakeSyntheticSamples(setup));
    own.resize(inputs.size());
    own.back() = c;
  }
  own.resize(inputs.size());
  int32_t withRows = 0;
  for (size_t input = 0; input < inputs.size(); ++input) {
    const std::vector<uint16_t>& s = inputs[input];
    std::vector<Conditions> conditions(std::begin(kConditions), std::end(kConditions));
    if (own[input].pulse != 0) conditions.push_back(own[input]);
    for (const Conditions& c : conditions) {
      MethodBTrace t = TraceOf(s);
      t.pulseWidth = c.pulse;
      t.resolution = c.resolution;
      t.wavelength = c.wavelength;
      t.attenuator = c.attenuator;
      std::vector<int16_t> w2(s.size() + 1);
      MethodBResult r;
      RunSearchB(t, w2.data(), r);
      const int32_t last = std::max(static_cast<int32_t>(s.size()) - 1, 0);
      SCOPED_TRACE(testing::Message() << s.size() << " samples, pulse " << c.pulse);
      ASSERT_GE(r.count, 0);
      withRows += r.count > 0;
      ASSERT_LE(r.count, kMethodBMaxRows);
      EXPECT_GE(r.rows[r.count].code, 10);
      EXPECT_EQ(r.lastIndex, last);
      EXPECT_LE(r.startIndex, last);
      EXPECT_LE(r.endIndex, last);
      for (int32_t i = 0; i <= r.count; ++i) {
        for (int32_t v : {r.rows[i].m1, r.rows[i].m2, r.rows[i].y2, r.rows[i].m3}) {
          EXPECT_GE(v, 0);
          EXPECT_LE(v, last);
        }
      }
    }
  }
  EXPECT_GE(withRows, 10);  // the deep stages did run
}

// A header may claim more samples than a trace holds: the search reads only the first 20000.
TEST(SearchEventsB, CountBeyondTheSampleBlockIsLimited) {
  std::vector<uint16_t> s = MakeSyntheticSamples(Fibre({Splice(6000, 0.5)}));
  MethodBTrace t = TraceOf(s);
  t.count = 65535;
  std::vector<int16_t> w2(s.size());
  MethodBResult r;
  RunSearchB(t, w2.data(), r);
  EXPECT_EQ(r.lastIndex, kMethodBMaxSamples - 1);
  EXPECT_EQ(r.count, 1);
}

// Through the engine's entry: a *.TRB trace is searched by this method and the results come
// from its rows; the bounds of the connector bracket its reflection, so its return loss is
// the one the trace was built with.
TEST(SearchEventsB, AutoSearchOfABlockTrace) {
  ZeltoOtdrData trace;
  BuildSyntheticTrace(Fibre({Splice(5000, 0.5), Connector(8000, 0.3, 45)}), trace);
  ASSERT_EQ(EventAnalyzer::ChooseSearchMethod(trace), SearchMethodB);
  EventAnalyzer().AutoSearch(trace);
  const OtdrEventTable& t = *trace.EventTable;
  ASSERT_EQ(t.Count, 2) << Codes(t);
  EXPECT_EQ(t.Rows[0].Code, 4);
  EXPECT_EQ(t.Rows[1].Code, 1);
  EXPECT_EQ(t.Rows[2].Code, 10);
  EXPECT_NEAR(t.Rows[0].M2, 5000, 50);
  EXPECT_NEAR(t.Rows[1].M2, 8000, 50);
  EXPECT_EQ(t.LastIndex, 19999);
  const OtdrResultTable& res = *trace.ResultTable;
  ASSERT_EQ(res.Count, 2);
  EXPECT_NEAR(res.Rows[0].SpliceLoss, 500, 50);
  EXPECT_NEAR(res.Rows[1].SpliceLoss, 300, 50);
  EXPECT_NEAR(res.Rows[1].ReturnLoss, 45000, 500);
}

// A header the engine cannot analyse (here: no pulse width) gives the empty table.
TEST(SearchEventsB, UnusableHeaderGivesAnEmptyTable) {
  ZeltoOtdrData trace;
  BuildSyntheticTrace(Fibre({Splice(5000, 0.5)}), trace);
  trace.Header->PulseWidth = 0;
  EventAnalyzer().AutoSearch(trace);
  EXPECT_EQ(trace.EventTable->Count, 0);
  EXPECT_EQ(trace.EventTable->StartIndex, 0);
  EXPECT_EQ(trace.EventTable->EndIndex, 19999);
  EXPECT_EQ(trace.EventTable->Rows[0].Code, 10);
  // So does a work array too short for the samples: nothing is filtered past its end.
  BuildSyntheticTrace(Fibre({Splice(5000, 0.5)}), trace);
  std::vector<uint16_t> w1(16);
  std::vector<int16_t> w2(16);
  AnalysisParams params;
  SearchEventsB(*trace.Header, Samples(trace.Samples, 20000), w1, w2, *trace.EventTable, 0, params);
  EXPECT_EQ(trace.EventTable->Count, 0);
  EXPECT_EQ(trace.EventTable->EndIndex, 19999);
}

}  // namespace
