#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

#include "analysis/AnalysisParams.h"
#include "analysis/EventAnalyzer.h"
#include "analysis/EventSearch.h"
#include "analysis/SearchEventsA.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// What a scenario expects of one event: the two codes that name its kind (large or small),
// where it was built and the losses built into it.
struct ExpectedEvent {
  int32_t code;       // 1 reflective, 4 loss, 6 gain, 0 mask range; the small code is code + 1
  int32_t index;
  double spliceDb;
  double returnLossDb;  // 0: not reflective
};

struct Scenario {
  const char* name;
  std::vector<SyntheticEvent> events;
  int32_t endIndex;        // -1: no end, the trace runs to its last sample
  int32_t maskIndex;       // -1: no point mask
  std::vector<ExpectedEvent> expected;
  double noiseDb = 0.01;
};

bool CodeMatches(int32_t code, int32_t expected) {
  if (expected == 0) return code == 0;
  return code == expected || code == expected + 1;
}

struct SearchResult {
  OtdrEventTable events;
  OtdrResultTable results;
};

SearchResult AutoSearchOf(const SyntheticTraceSetup& setup, int32_t maskIndex) {
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  if (maskIndex >= 0) trace.Header->FixedPoints[0] = PositionOfIndex(setup, maskIndex);
  EventAnalyzer engine;
  engine.AutoSearch(trace);
  return {*trace.EventTable, *trace.ResultTable};
}

TEST(SearchEventsA, FindsTheEventsBuiltIntoSyntheticTraces) {
  const Scenario scenarios[] = {
      {"slope only", {}, 15000, -1, {}},
      {"0.5 dB splice", {Splice(6000, 0.5)}, 15000, -1, {{4, 6000, 0.5, 0}}},
      {"45 dB connector followed by a loss",
       {Connector(5000, 0.3, 45.0), Splice(10000, 1.0)},
       15000,
       -1,
       {{1, 5000, 0.3, 45.0}, {4, 10000, 1.0, 0}}},
      {"splice below the threshold", {Splice(6000, 0.05)}, 15000, -1, {}},
      {"gain step", {GainStep(7000, 0.5)}, 15000, -1, {{6, 7000, -0.5, 0}}},
      {"masked reflection", {Connector(5000, 0.5, 40.0)}, 15000, 5000, {{0, 5000, 0.5, 40.0}}},
      {"connector and splice close together",
       {Connector(6000, 0.3, 45.0), Splice(6400, 0.5)},
       15000,
       -1,
       {{1, 6000, 0.3, 45.0}, {4, 6400, 0.5, 0}}},
      {"two splices close together",
       {Splice(6000, 0.5), Splice(6500, 0.5)},
       15000,
       -1,
       {{4, 6000, 0.5, 0}, {4, 6500, 0.5, 0}}},
      {"two splices closer still, no noise",
       {Splice(6000, 0.5), Splice(6400, 0.5)},
       15000,
       -1,
       {{4, 6000, 0.5, 0}, {4, 6400, 0.5, 0}},
       0.0},
      {"fibre end in the last samples", {Splice(8000, 0.5)}, 19995, -1, {{4, 8000, 0.5, 0}}},
  };
  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    SyntheticTraceSetup setup;
    setup.Events = sc.events;
    setup.EndIndex = sc.endIndex;
    setup.NoiseDb = sc.noiseDb;
    const int32_t pulse = PulseSamples(setup);
    const SearchResult r = AutoSearchOf(setup, sc.maskIndex);
    const OtdrEventTable& t = r.events;

    ASSERT_EQ(t.Count, sc.expected.size());
    for (size_t k = 0; k < sc.expected.size(); ++k) {
      const ExpectedEvent& e = sc.expected[k];
      const OtdrEventRow& row = t.Rows[k];
      SCOPED_TRACE(k);
      EXPECT_TRUE(CodeMatches(row.Code, e.code)) << "code " << row.Code;
      EXPECT_LE(std::abs(row.M2 - e.index), pulse) << "M2 " << row.M2;
      EXPECT_NEAR(r.results.Rows[k].SpliceLoss, e.spliceDb * 1000, 50);
      if (e.returnLossDb > 0) {
        EXPECT_NEAR(r.results.Rows[k].ReturnLoss, e.returnLossDb * 1000, 500);
      }
      EXPECT_LT(row.M2, t.EndIndex) << "an event beyond the fibre end";
    }
    EXPECT_GE(t.Rows[t.Count].Code, kEmptyEventCode);
    const int32_t end = sc.endIndex < 0 ? setup.SampleCount - 1 : std::min(sc.endIndex, setup.SampleCount - 1);
    EXPECT_LE(std::abs(t.EndIndex - end), pulse) << "fibre end " << t.EndIndex;
    EXPECT_EQ(t.LastIndex, setup.SampleCount - 1);
    EXPECT_GT(t.StartIndex, 0);
  }
}

TEST(SearchEventsA, ReflectiveFibreEndGivesItsReturnLoss) {
  SyntheticTraceSetup setup;
  setup.EndIndex = 15000;
  setup.EndReturnLossDb = 14.0;
  setup.NoiseDb = 0.01;
  const SearchResult r = AutoSearchOf(setup, -1);
  EXPECT_EQ(r.events.Count, 0);
  EXPECT_EQ(r.events.Rows[0].Code, 11);  // the end was found from a reflection
  EXPECT_LE(std::abs(r.events.EndIndex - 15000), PulseSamples(setup));
  EXPECT_NEAR(r.results.EndReturnLoss, 14000, 500);
}

TEST(SearchEventsA, UnusableTracesGiveAnEmptyTable) {
  struct Case {
    const char* name;
    double startLevelDb;  // 20 dB is below the signal level everywhere
    double noiseDb;
    int32_t endIndex;
  };
  const Case cases[] = {{"all noise", 20.0, 1.0, -1}, {"ends before the analysis can start", 40.0, 0.0, 260}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SyntheticTraceSetup setup;
    setup.StartLevelDb = c.startLevelDb;
    setup.NoiseDb = c.noiseDb;
    setup.EndIndex = c.endIndex;
    const SearchResult r = AutoSearchOf(setup, -1);
    EXPECT_EQ(r.events.Count, 0);
    EXPECT_EQ(r.events.StartIndex, 0);
    EXPECT_EQ(r.events.EndIndex, setup.SampleCount - 1);
    EXPECT_EQ(r.events.LastIndex, setup.SampleCount - 1);
    EXPECT_EQ(r.events.Rows[0].Code, kEmptyEventCode);
  }
}

// Two peaks in one raised run: the valley between them either belongs to the first reflection
// (a secondary peak in its tail) or starts a new one, by its smoothed level against the level at
// the rise start plus 1000. A large loss step later in the gap tilts the fitted line so that
// the valley lies inside the run.
TEST(SearchEventsA, ValleyBetweenTwoPeaksIsLowUpTo1000AboveTheRiseStart) {
  struct Case {
    int32_t valleyAbove;
    bool secondary;
  };
  for (const Case c : {Case{999, true}, Case{1000, true}, Case{1001, false}}) {
    SCOPED_TRACE(c.valleyAbove);
    const int32_t n = 6000, base = 25000, top = base + 4000, valley = base + c.valleyAbove;
    std::vector<uint16_t> s(n);
    for (int32_t i = 0; i < n; ++i) s[i] = static_cast<uint16_t>(i < 2000 ? base : base - 3000);
    auto ramp = [&](int32_t at, int32_t from, int32_t to) {
      for (int32_t k = 0; k < 8; ++k) s[at + k] = static_cast<uint16_t>(from + (to - from) * (k + 1) / 8);
    };
    auto hold = [&](int32_t at, int32_t v) { std::fill(s.begin() + at, s.begin() + at + 20, v); };
    ramp(1000, base, top), hold(1008, top), ramp(1028, top, valley), hold(1036, valley);
    ramp(1056, valley, top), hold(1064, top), ramp(1084, top, base);

    AnalysisParams p;
    p.Windows = {15, 20, 50};
    p.LastIndex = n - 1;
    std::vector<uint16_t> w1 = s;  // taken as already smoothed
    std::vector<int16_t> w2(n);
    const SearchAContext ctx = SearchAContext::From(p, Samples(s), w1.data(), w2.data(), n);
    CandidateList out;
    DetectEventCandidates(ctx, 100, 5000, out);

    ASSERT_GE(out.count, 1);
    EXPECT_EQ(out[0].kind, CandReflection);
    EXPECT_NEAR(out[0].first, 1000, 2);
    if (c.secondary) {
      ASSERT_EQ(out.count, 2);
      EXPECT_EQ(out[1].kind, CandSecondaryPeak);
      EXPECT_NEAR(out[1].first, 1055, 3);  // at the valley
      EXPECT_EQ(out[1].last, out[0].last);  // both end where the second peak has fallen
      EXPECT_GT(out[0].last, 1090);
    } else {
      // The first reflection ends before the valley; the last valley of a run starts nothing,
      // the later stages find what follows it.
      ASSERT_EQ(out.count, 1);
      EXPECT_LT(out[0].last, 1056);
    }
  }
}

TEST(SearchEventsA, RiseStartIsTheLastLowSampleAndNeverAfterThePeak) {
  std::vector<uint16_t> w(300, 1000);
  for (size_t i = 100; i < w.size(); ++i) w[i] = 5000;
  const Samples s(w);
  struct Case {
    int32_t e, f, want;
  };
  // The rise is first seen at 95; the walks settle on 99, the last sample before the step. From
  // 106 on the trace is flat: no rise.
  const Case cases[] = {{60, 150, 99}, {95, 120, 99}, {95, 97, 97}, {95, 96, 96}, {106, 200, 0}};
  for (const Case& c : cases) EXPECT_EQ(FindRiseStart(50, c.e, c.f, s, s), c.want) << c.e << " " << c.f;
}

TEST(SearchEventsA, StepWalkTellsReflectionsFromSteps) {
  // The window difference of a reflection is a rise followed closely by a drop; a lone drop is
  // a loss step, a lone rise a gain step.
  struct Pulse {
    int32_t at, length, value;
  };
  struct Case {
    const char* name;
    std::vector<Pulse> pulses;
    std::vector<int32_t> kinds;
  };
  const int32_t c = 110, d = 800;
  const Case cases[] = {
      {"rise then drop", {{500, 60, 1500}, {600, 60, -1500}}, {CandReflection}},
      {"rise, drop far later", {{500, 60, 1500}, {500 + 5 * c, 60, -1500}}, {CandGainStep, CandLossStep}},
      {"drop only", {{700, 80, -1200}}, {CandLossStep}},
      {"below the threshold", {{700, 80, -(d - 10)}}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<int16_t> w2(2000, 0);
    for (const Pulse& p : k.pulses) std::fill(w2.begin() + p.at, w2.begin() + p.at + p.length, p.value);
    CandidateList steps;
    FindSteps(0, d, 100, 1900, c, SignedSamples(w2), steps);
    ASSERT_EQ(steps.count, static_cast<int32_t>(k.kinds.size()));
    for (int32_t i = 0; i < steps.count; ++i) EXPECT_EQ(steps[i].kind, k.kinds[i]);
  }
}

TEST(SearchEventsA, MergeKeepsOldEntriesAndOnlyNewOnesThatFitBetween) {
  CandidateList L;
  L.Add(CandReflection, 1000, 1100);
  L.Add(CandMask, 3000, 3200);
  L.Terminate(CandEnd, 9000, 9000);
  CandidateList N;
  N.Add(CandLossStep, 500, 600);     // before everything: taken
  N.Add(CandLossStep, 1050, 1150);   // inside the reflection: dropped
  N.Add(CandLossStep, 2000, 2100);   // between: taken
  N.Add(CandLossStep, 2900, 3050);   // runs into the mask range: dropped
  N.Add(CandLossStep, 3000, 3100);   // same start as the mask range: dropped
  N.Add(CandGainStep, 5000, 5100);   // after the last old entry: taken
  N.Terminate(CandEnd, 0, 0);
  MergeCandidates(L, N);
  const int32_t firsts[] = {500, 1000, 2000, 3000, 5000};
  ASSERT_EQ(L.count, 5);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(L[i].first, firsts[i]) << i;
  EXPECT_EQ(L[L.count].kind, CandEnd);
  EXPECT_EQ(L[L.count].first, 9000);
}

TEST(SearchEventsA, EventRowsSpanTheSectionsAroundEachEvent) {
  CandidateList L;
  L.Add(CandReflection, 1000, 1100);
  L.Add(CandSecondaryPeak, 1050, 1100);
  L.Add(CandLossStep, 5000, 5150);
  L.Terminate(CandEnd, 9000, 9000);
  EventRowList rows;
  BuildEventRows(200, 9000, L, rows);
  ASSERT_EQ(rows.count, 3);
  struct Row {
    int32_t code, m1, m2, y2, m3;
  };
  // The reflection's section after it skips its secondary peak; the secondary peak shares the
  // reflection's sections; sections are at most 2000 samples.
  const Row expected[] = {{1, 200, 1000, 1100, 3100}, {3, 1000, 1050, 1100, 3100}, {4, 3000, 5000, 5150, 7150}};
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows.rows[i].code, expected[i].code);
    EXPECT_EQ(rows.rows[i].m1, expected[i].m1);
    EXPECT_EQ(rows.rows[i].m2, expected[i].m2);
    EXPECT_EQ(rows.rows[i].y2, expected[i].y2);
    EXPECT_EQ(rows.rows[i].m3, expected[i].m3);
  }
  EXPECT_EQ(rows.rows[3].code, CandEnd);
  EXPECT_EQ(rows.rows[3].m3, 9000);
}

TEST(SearchEventsA, SmallStepsWithoutARealSpliceAreDropped) {
  // A gently sloped trace with one real 0.5 dB step at 3000.
  const int32_t n = 8000;
  std::vector<uint16_t> s(n);
  for (int32_t i = 0; i < n; ++i) s[i] = static_cast<uint16_t>(30000 - i / 3 - (i >= 3000 ? 500 : 0));
  AnalysisParams p;
  SyntheticTraceSetup setup;
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  ASSERT_EQ(SetupAnalysis(*trace.Header, p), 0);
  std::vector<uint16_t> w1(n);
  std::vector<int16_t> w2(n);
  const SearchAContext ctx = SearchAContext::From(p, Samples(s), w1.data(), w2.data(), n);

  EventRowList rows;
  rows.rows[0] = {CandSmallLossStep, 1000, 2000, 2100, 2900};  // no step inside: dropped
  rows.rows[1] = {CandSmallLossStep, 2100, 2990, 3010, 4000};  // the real step: kept
  rows.rows[2] = {CandLossStep, 4100, 5000, 5100, 6000};        // a large step stays whatever its splice
  rows.rows[3] = {CandSmallGainStep, 6000, 6000, 6100, 7000};  // no section before it: dropped
  rows.rows[4] = {14, 3, 7500, 7500, 7500};
  rows.count = 4;
  OtdrEventTable table;
  FillEventTable(ctx, 500, 7500, n - 1, rows, table);
  ASSERT_EQ(table.Count, 2);
  EXPECT_EQ(table.Rows[0].M2, 2990);
  EXPECT_EQ(table.Rows[1].Code, CandLossStep);
  EXPECT_EQ(table.Rows[2].Code, 14);
  EXPECT_EQ(table.Rows[2].M1, 3);
  EXPECT_EQ(table.Rows[3].Code, kEmptyEventCode);
  EXPECT_EQ(table.StartIndex, 500);
  EXPECT_EQ(table.EndIndex, 7500);
}

TEST(SearchEventsA, WithNoEventTheEndRowHasReasonOne) {
  SyntheticTraceSetup setup;
  setup.EndIndex = 12000;
  const std::vector<uint16_t> s = MakeSyntheticSamples(setup);
  AnalysisParams p;
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  ASSERT_EQ(SetupAnalysis(*trace.Header, p), 0);
  std::vector<uint16_t> w1(s.size());
  std::vector<int16_t> w2(s.size());
  const SearchAContext ctx =
      SearchAContext::From(p, Samples(s), w1.data(), w2.data(), static_cast<int32_t>(s.size()));
  EventRowList rows;
  rows.rows[0] = {CandEnd, 0, 0, 0, 12100};
  rows.count = 0;
  const int32_t end = RefineFiberEnd(ctx, 300, 12100, rows);
  EXPECT_LE(std::abs(end - 12000), PulseSamples(setup));
  EXPECT_EQ(rows.count, 0);
  EXPECT_EQ(rows.rows[0].code, CandEnd);
  EXPECT_EQ(rows.rows[0].m1, 1);
}

TEST(SearchEventsA, NoiseClassFollowsTheShareOfDips) {
  struct Case {
    const char* name;
    int32_t depth;  // of a two-sample dip every eight samples; 0 for a flat trace
    int32_t cls;
  };
  for (const Case c : {Case{"flat", 0, 0}, Case{"deep dips everywhere", 3000, 19}}) {
    SCOPED_TRACE(c.name);
    std::vector<uint16_t> s(2000, 20000);
    for (size_t i = 0; i < s.size(); ++i)
      if (i % 8 < 2) s[i] = static_cast<uint16_t>(20000 - c.depth);
    CandidateWindow w;
    NoiseClass(0, 2000, Samples(s), w);
    EXPECT_EQ(w.noiseClass, c.cls);
  }
}

TEST(SearchEventsA, APureNoiseWindowEndsTheSmallEventStage) {
  SyntheticTraceSetup setup;
  setup.Events = {Splice(6000, 0.5)};
  setup.EndIndex = 15000;
  std::vector<uint16_t> s = MakeSyntheticSamples(setup);
  for (int32_t i = 1000; i < 3000; ++i)
    if (i % 8 < 2) s[i] = static_cast<uint16_t>(s[i] - 3000);  // deep dips: noise class 19
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  AnalysisParams p;
  ASSERT_EQ(SetupAnalysis(*trace.Header, p), 0);
  const int32_t work = setup.SampleCount + 2048;
  std::vector<uint16_t> w1(work);
  std::vector<int16_t> w2(work);
  const SearchAContext ctx = SearchAContext::From(p, Samples(s), w1.data(), w2.data(), work);

  for (const bool noisyFirst : {false, true}) {
    SCOPED_TRACE(noisyFirst);
    WindowList windows;
    if (noisyFirst) windows.windows[windows.count++] = CandidateWindow{0, 1000, 3000};
    windows.windows[windows.count++] = CandidateWindow{0, 5000, 7000};
    windows.windows[windows.count] = CandidateWindow{CandEnd, 15000, 15000};
    CandidateList found;
    DetectSmallEvents(ctx, windows, found);
    if (noisyFirst) {
      EXPECT_EQ(windows.windows[0].noiseClass, 19);
      EXPECT_EQ(found.count, 0);
    } else {
      ASSERT_EQ(found.count, 1);
      EXPECT_EQ(found[0].kind, CandSmallLossStep);
      EXPECT_LE(std::abs(found[0].first - 6000), PulseSamples(setup));
    }
  }
}

// Whatever the header and samples hold, the search stays on its arrays (the sanitizer run
// checks that) and leaves a table that the rest of the program can walk.
void ExpectSoundTable(const OtdrEventTable& t, int32_t claimedCount, int32_t sampleCount) {
  const int32_t last = std::max(std::min(claimedCount, kMaxSamples) - 1, 0);
  EXPECT_EQ(t.LastIndex, last);
  ASSERT_LE(t.Count, kEventRowCount - 1);
  EXPECT_GE(t.Rows[t.Count].Code, kEmptyEventCode);
  EXPECT_LE(t.StartIndex, t.EndIndex);
  EXPECT_LE(t.EndIndex, last);
  for (int32_t i = 0; i < t.Count; ++i) {
    EXPECT_LT(t.Rows[i].Code, kEmptyEventCode);
    EXPECT_LT(t.Rows[i].M2, sampleCount);
    EXPECT_LT(t.Rows[i].Y2, sampleCount);
    EXPECT_LT(t.Rows[i].M3, sampleCount);
    EXPECT_LE(t.Rows[i].M2, t.EndIndex);
    if (i > 0) {
      EXPECT_GE(t.Rows[i].M2, t.Rows[i - 1].M2);
    }
  }
}

void SearchRaw(OtdrHeader header, const std::vector<uint16_t>& samples) {
  AnalysisParams p;
  OtdrEventTable table;
  const size_t work = samples.size() + 2048;
  std::vector<uint16_t> w1(work);
  std::vector<int16_t> w2(work);
  SearchEventsA(header, Samples(samples), w1, w2, table, p);
  ExpectSoundTable(table, header.NumberOfData, static_cast<int32_t>(samples.size()));
}

TEST(SearchEventsA, ExtremeSamplesAndHeadersFinishCleanly) {
  struct Case {
    const char* name;
    int32_t count;
    uint16_t value;
    int32_t pulse, resolution;
  };
  const Case cases[] = {
      {"all zeros", 20000, 0, 1000, 10000},     {"all 65535", 20000, 65535, 1000, 10000},
      {"one sample", 1, 30000, 1000, 10000},     {"two samples", 2, 30000, 10, 10000},
      {"short pulse", 20000, 30000, 1, 100000},  {"longest windows", 20000, 30000, 20000, 10000},
      {"all 65535, short", 300, 65535, 10, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OtdrHeader h;
    h.SetDefaults();
    h.NumberOfData = static_cast<uint16_t>(c.count);
    h.PulseWidth = static_cast<int16_t>(c.pulse);
    h.Resolution = c.resolution;
    SearchRaw(h, std::vector<uint16_t>(static_cast<size_t>(c.count), c.value));
  }
}

TEST(SearchEventsA, RandomTracesAndHeadersFinishCleanly) {
  std::mt19937 rng(7);
  auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
  for (int32_t round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    SyntheticTraceSetup setup;
    setup.SampleCount = pick(1, 20000);
    setup.PulseWidth = std::vector<int32_t>{10, 100, 500, 1000, 4000, 20000}[pick(0, 5)];
    setup.Resolution = std::vector<int32_t>{2500, 10000, 40000}[pick(0, 2)];
    setup.NoiseDb = pick(0, 300) / 100.0;
    setup.EndIndex = pick(-1, setup.SampleCount);
    for (int32_t k = pick(0, 12), at = 0; k > 0; --k) {
      at += pick(50, 3000);
      setup.Events.push_back({at, pick(-2000, 6000) / 1000.0, pick(0, 1) ? pick(14, 60) * 1.0 : 0.0});
    }
    setup.Seed = static_cast<uint32_t>(round + 1);
    std::vector<uint16_t> s = MakeSyntheticSamples(setup);
    if (round % 3 == 0)  // raw noise over the whole range
      for (uint16_t& v : s) v = static_cast<uint16_t>(pick(0, 65535));
    ZeltoOtdrData trace;
    BuildSyntheticTrace(setup, trace);
    OtdrHeader h = *trace.Header;
    for (int32_t m = pick(0, 20), k = 0; k < m; ++k)
      h.FixedPoints[k] = PositionOfIndex(setup, pick(0, setup.SampleCount + 100));
    if (pick(0, 3) == 0) h.FixedPoints[FixedPointFrontMask] = PositionOfIndex(setup, pick(0, 500));
    if (pick(0, 3) == 0) h.FixedPoints[FixedPointRef] = PositionOfIndex(setup, pick(0, setup.SampleCount));
    if (pick(0, 3) == 0) h.StartPoint = pick(1, 100000);
    h.FiberEndThreshold = static_cast<uint16_t>(pick(0, 65535));
    if (round % 5 == 0) h.NumberOfData = static_cast<uint16_t>(pick(0, 65535));  // claims more or fewer
    SearchRaw(h, s);
  }
}

}  // namespace
