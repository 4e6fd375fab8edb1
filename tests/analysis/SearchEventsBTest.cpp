#include "analysis/SearchEventsB.h"

#include <gtest/gtest.h>

#include "analysis/EventAnalyzer.h"
#include "trace/ZeltoOtdrData.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A trace as the instrument records it: back-scatter falling along the fibre, events spread
// over the pulse (a running mean of W samples), noise, and the noise floor after the end.
struct Event {
  int32_t at;
  int32_t loss;        // 0.001 dB
  int32_t reflection;  // height of the reflected pulse above the back-scatter, 0.001 dB
};

struct TraceSpec {
  std::vector<Event> events;
  int32_t end = 15000;           // first sample past the fibre; beyond the count: no end
  int32_t endReflection = 0;
  int32_t noise = 20;            // amplitude on the fibre
  int32_t floorNoise = 300;      // amplitude below the noise level
  int32_t count = 20000;
  int32_t window = 100;          // pulse in samples (1000 ns at resolution 10000)
};

std::vector<uint16_t> MakeTrace(const TraceSpec& spec) {
  const int32_t n = spec.count, w = spec.window;
  std::vector<double> ideal(n);
  double level = 30000;
  for (int32_t i = 0; i < n; ++i) {
    level -= 0.35;  // 0.35 dB/km at 1 m per sample
    double v = i < spec.end ? level : 3000;
    for (const Event& e : spec.events) {
      if (i == e.at) level -= e.loss;
      if (i == e.at) v += static_cast<double>(e.reflection) * w;
    }
    if (i == spec.end) v += static_cast<double>(spec.endReflection) * w;
    ideal[i] = v;
  }
  uint32_t state = 12345;
  auto uniform = [&state] {  // xorshift: the same noise on every platform
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state / 4294967296.0 - 0.5;
  };
  std::vector<uint16_t> s(n);
  double sum = 0;
  for (int32_t i = 0; i < n; ++i) {
    sum += ideal[i];
    if (i >= w) sum -= ideal[i - w];
    const double mean = sum / std::min(i + 1, w);
    const double amplitude = mean < 10000 ? spec.floorNoise : spec.noise;
    double v = mean + (uniform() + uniform()) * amplitude;
    const int32_t launch = w + w / 2;  // the launch pulse decays onto the back-scatter
    if (i < launch) v += (45000 - v) * (launch - i) / launch;
    s[i] = static_cast<uint16_t>(std::clamp(v, 0.0, 65535.0));
  }
  return s;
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

MethodBResult Search(const std::vector<uint16_t>& s, int32_t approximationApplied = 0) {
  MethodBTrace t = TraceOf(s);
  t.approximationApplied = approximationApplied;
  std::vector<int16_t> w2(s.size() + 2048);
  MethodBResult r;
  RunSearchB(t, w2.data(), r);
  return r;
}

std::string Codes(const MethodBResult& r) {
  std::string out;
  for (int32_t i = 0; i <= r.count; ++i) out += std::to_string(r.rows[i].code) + " ";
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

// One row per scenario: what the search must report for a 20 km trace with a 100-sample pulse.
TEST(SearchEventsB, ScenarioTable) {
  struct Case {
    const char* name;
    TraceSpec spec;
    std::vector<int32_t> codes;  // event rows, then the terminator
    std::vector<int32_t> at;     // expected M2 of each event row
    int32_t endLow, endHigh;     // where the fibre end must lie
  };
  const int32_t w = 100;
  const Case kCases[] = {
      {"slope only", {}, {10}, {}, 15000 - 2 * w, 15000},
      {"splice", {{{6000, 500, 0}}}, {4, 10}, {6000}, 15000 - 2 * w, 15000},
      {"small splice", {{{6000, 300, 0}}}, {5, 10}, {6000}, 15000 - 2 * w, 15000},
      {"gain step", {{{6000, -500, 0}}}, {6, 10}, {6000}, 15000 - 2 * w, 15000},
      {"reflective connector", {{{8000, 300, 4000}}}, {1, 10}, {8000}, 15000 - 2 * w, 15000},
      {"splice and connector", {{{5000, 500, 0}, {8000, 300, 4000}}}, {4, 1, 10}, {5000, 8000},
       15000 - 2 * w, 15000},
      {"3.5 dB step ends the fibre", {{{5000, 500, 0}, {11000, 3500, 0}}}, {4, 14}, {5000},
       11000 - w / 2, 11000 + w / 2},
      {"reflective fibre end", {{}, 15000, 20000}, {11}, {}, 15000 - w / 2, 15000 + w / 2},
      {"no noise floor, end in the last 5 %", {{}, 25000}, {10}, {}, 19999, 19999},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const MethodBResult r = Search(MakeTrace(c.spec));
    ASSERT_EQ(r.count + 1, static_cast<int32_t>(c.codes.size())) << Codes(r);
    for (int32_t i = 0; i <= r.count; ++i) EXPECT_EQ(r.rows[i].code, c.codes[i]) << i;
    for (int32_t i = 0; i < r.count; ++i) {
      EXPECT_NEAR(r.rows[i].m2, c.at[i], w / 2) << i;
      // Each event sits between the runs before and after it.
      EXPECT_LE(r.rows[i].m1, r.rows[i].m2);
      EXPECT_LT(r.rows[i].m2, r.rows[i].y2);
      EXPECT_LE(r.rows[i].y2, r.rows[i].m3);
    }
    if (r.count > 0) {
      EXPECT_EQ(r.rows[0].m1, r.startIndex);
      EXPECT_EQ(r.rows[r.count - 1].m3, r.endIndex);
    }
    EXPECT_GE(r.endIndex, c.endLow);
    EXPECT_LE(r.endIndex, c.endHigh);
    EXPECT_GT(r.startIndex, 124);  // behind the dead zone
    EXPECT_LT(r.startIndex, 124 + 4 * w);
    EXPECT_EQ(r.lastIndex, 19999);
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
  const std::vector<int16_t> b2(n, 50);
  struct Case {
    const char* name;
    std::vector<std::pair<int32_t, int32_t>> knots;
    std::vector<int32_t> kinds;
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
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::vector<int16_t> x = Polyline(n, c.knots);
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
  const std::vector<uint16_t> a = MakeTrace({{{5000, 500, 0}, {8000, 300, 4000}}});
  TraceSpec other;
  other.events = {{3000, 800, 6000}};
  other.end = 9000;
  const std::vector<uint16_t> b = MakeTrace(other);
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
  inputs.push_back(MakeTrace({{{5000, 500, 0}, {8000, 300, 60000}}, 15000, 60000}));
  // Traces with random events reach the pattern, refinement and filter stages.
  for (int32_t k = 0; k < 12; ++k) {
    TraceSpec spec;
    // Pulse and resolution of each window: 8, 20, 32, 64, 100, 400, 1600 samples.
    static const Conditions kMatched[] = {{1000, 160001, 13100, 0}, {400, 20000, 15500, 0},
                                          {10, 10000, 8500, 0},     {100, 2500, 13100, 2000},
                                          {1000, 10000, 13100, 0},  {1000, 2500, 16500, 0},
                                          {1000, 625, 13100, 0}};
    static const int32_t kWindows[] = {8, 20, 32, 64, 100, 400, 1600};
    const uint32_t pick = next() % 7;
    spec.window = kWindows[pick];
    spec.end = 2000 + static_cast<int32_t>(next() % 19000);
    spec.endReflection = static_cast<int32_t>(next() % 30000);
    spec.noise = static_cast<int32_t>(next() % 200);
    for (int32_t e = static_cast<int32_t>(next() % 12); e > 0; --e)
      spec.events.push_back({static_cast<int32_t>(next() % 20000),
                             static_cast<int32_t>(next() % 4000) - 1000,
                             next() % 2 ? static_cast<int32_t>(next() % 20000) : 0});
    inputs.push_back(MakeTrace(spec));
    own.resize(inputs.size());
    own.back() = kMatched[pick];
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
  std::vector<uint16_t> s = MakeTrace({{{6000, 500, 0}}});
  MethodBTrace t = TraceOf(s);
  t.count = 65535;
  std::vector<int16_t> w2(s.size());
  MethodBResult r;
  RunSearchB(t, w2.data(), r);
  EXPECT_EQ(r.lastIndex, kMethodBMaxSamples - 1);
  EXPECT_EQ(r.count, 1);
}

// Through the engine's entry: a *.TRB trace is searched by this method, its rows reach the
// trace's tables with the results computed from them.
TEST(SearchEventsB, AutoSearchOfABlockTrace) {
  const std::vector<uint16_t> s = MakeTrace({{{5000, 500, 0}, {8000, 300, 4000}}});
  ZeltoOtdrData trace;
  ASSERT_TRUE(trace.HasBlock());
  trace.FileType = 1;
  trace.Header->NumberOfData = static_cast<uint16_t>(s.size());
  trace.Sampling->SampleCount = static_cast<uint16_t>(s.size());
  std::copy(s.begin(), s.end(), trace.Samples);
  ASSERT_EQ(EventAnalyzer::ChooseSearchMethod(trace), SearchMethodB);
  EventAnalyzer().AutoSearch(trace);
  const OtdrEventTable& t = *trace.EventTable;
  ASSERT_EQ(t.Count, 2);
  EXPECT_EQ(t.Rows[0].Code, 4);
  EXPECT_EQ(t.Rows[1].Code, 1);
  EXPECT_EQ(t.Rows[2].Code, 10);
  EXPECT_NEAR(t.Rows[0].M2, 5000, 50);
  EXPECT_NEAR(t.Rows[1].M2, 8000, 50);
  EXPECT_NEAR(t.EndIndex, 14900, 100);
  EXPECT_EQ(t.LastIndex, 19999);
  EXPECT_EQ(trace.ResultTable->Count, 2);
  EXPECT_NEAR(trace.ResultTable->Rows[0].SpliceLoss, 500, 60);
  EXPECT_NEAR(trace.ResultTable->Rows[1].SpliceLoss, 300, 60);
}

// A header the engine cannot analyse (here: no pulse width) gives the empty table.
TEST(SearchEventsB, UnusableHeaderGivesAnEmptyTable) {
  const std::vector<uint16_t> s = MakeTrace({{{5000, 500, 0}}});
  ZeltoOtdrData trace;
  trace.FileType = 1;
  trace.Header->NumberOfData = static_cast<uint16_t>(s.size());
  trace.Sampling->SampleCount = static_cast<uint16_t>(s.size());
  std::copy(s.begin(), s.end(), trace.Samples);
  trace.Header->PulseWidth = 0;
  EventAnalyzer().AutoSearch(trace);
  EXPECT_EQ(trace.EventTable->Count, 0);
  EXPECT_EQ(trace.EventTable->StartIndex, 0);
  EXPECT_EQ(trace.EventTable->EndIndex, 19999);
  EXPECT_EQ(trace.EventTable->Rows[0].Code, 10);
}

}  // namespace
