/*
 * Checks the analysis engine from its setup up to whole searches. Tables of cases first pin what
 * SetupAnalysis derives from a header, then the conversion between positions and sample indexes
 * and the choice of search method. The later tests build synthetic traces, let AutoSearch fill the
 * event and result tables inside the trace, and check those tables for consistency. The last test
 * compares serialised tables from fresh, reused and concurrent engines; since a search writes into
 * its trace, it runs on copies there.
 */
#include "analysis/EventAnalyzer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "analysis/AnalysisParams.h"
#include "analysis/EventResults.h"
#include "platform/Bytes.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// The defaults go in first, because set later they could replace the three values given here.
OtdrHeader Header(int pulse, int resolution, int count = 20000) {
  OtdrHeader h;
  h.SetDefaults();
  h.PulseWidth = static_cast<int16_t>(pulse);
  h.Resolution = resolution;
  h.NumberOfData = static_cast<uint16_t>(count);
  return h;
}

}  // namespace

TEST(SetupAnalysis, WindowsFromPulseAndResolution) {
  // A is the pulse in samples, pulse x 1000 / resolution: 100 x 1000 / 2500 = 40. The short window
  // fits A + 5 with a floor of 10, the medium one A + 10 with a floor of 20, and both stop at
  // 1000. The steady window depends on the resolution alone, 80000 / resolution: 2500 gives 32.
  struct Case { int pulse, resolution, shortW, mediumW, longW, steady; };
  const Case kCases[] = {
      {1000, 10000, 105, 110, 120, 8},   // A = 100
      {10, 10000, 10, 20, 50, 8},        // A = 1
      {50, 10000, 10, 20, 50, 8},        // A = 5
      {100, 2500, 45, 50, 50, 32},       // A = 40: long stays at its floor
      {20000, 1000, 1000, 1000, 1000, 80},  // A = 20000: every window capped
      {1000, 100000, 15, 20, 50, 2},     // A = 10; steady window at least 2
  };
  for (const auto& c : kCases) {
    AnalysisParams p;
    SetupAnalysis(Header(c.pulse, c.resolution), p);
    EXPECT_EQ(p.Windows.Short, c.shortW) << c.pulse << "/" << c.resolution;
    EXPECT_EQ(p.Windows.Medium, c.mediumW) << c.pulse << "/" << c.resolution;
    EXPECT_EQ(p.Windows.Long, c.longW) << c.pulse << "/" << c.resolution;
    // The doubling follows the cap, so this may reach 2000.
    EXPECT_EQ(p.DoubleShortWindow, 2 * c.shortW) << c.pulse << "/" << c.resolution;
    EXPECT_EQ(p.SteadyWindow, c.steady) << c.pulse << "/" << c.resolution;
  }
}

TEST(SetupAnalysis, NearEndAndSearchStart) {
  AnalysisParams p;
  OtdrHeader h = Header(1000, 10000);
  h.FixedPoints[FixedPointRef] = 500000;  // index 500
  EXPECT_EQ(SetupAnalysis(h, p), 0);
  // The raw pulse window is A = 100, not the padded short window of 105: 500 + 150 = 650.
  EXPECT_EQ(p.NearEndIndex, 650);  // REF plus 1.5 raw pulse windows
  EXPECT_EQ(p.SearchStartIndex, 650);

  // The search starts at the furthest of several limits. The near end always counts, 150 without a
  // REF. Without a start offset two short windows count too, 2 x 105 = 210, and a front mask adds
  // the index after it: 300000 gives 301, while 100000 gives 101 and loses to 210.
  struct Case { int startPoint, frontMask, ref, searchStart; };
  const Case kCases[] = {
      {0, -1, -1, 210},          // two short windows
      {5000, -1, -1, 150},       // with a start offset and no masks 1, but the near end is further
      {5000, -1, 5000 + 50000, 200},  // REF at index 50 pushes it to the near end (50 + 150)
      {0, 300000, -1, 301},      // just after the front mask
      {0, 100000, -1, 210},      // a front mask before two short windows changes nothing
  };
  for (const auto& c : kCases) {
    OtdrHeader k = Header(1000, 10000);
    k.StartPoint = c.startPoint;
    k.FixedPoints[FixedPointFrontMask] = c.frontMask;
    k.FixedPoints[FixedPointRef] = c.ref;
    // p is carried over from case to case, so the setup has to work out every value it leaves
    // afresh.
    SetupAnalysis(k, p);
    EXPECT_EQ(p.SearchStartIndex, c.searchStart) << c.startPoint << " " << c.frontMask << " " << c.ref;
  }
  OtdrHeader shortPulse = Header(10, 10000);
  shortPulse.StartPoint = 5000;
  SetupAnalysis(shortPulse, p);
  EXPECT_EQ(p.SearchStartIndex, 1);  // near end at index 1
  // A REF so far out that the near end passes the last sample.
  h.FixedPoints[FixedPointRef] = 19950000;
  // h still has a pulse of 1000, so the near end is 19950 + 150 = 20100, past the last index
  // 19999.
  EXPECT_EQ(SetupAnalysis(h, p), -1);
}

TEST(SetupAnalysis, RangeClassFitMethodAndBackscatter) {
  // The limits fit classes of resolution x count, with the upper bound inside the class: 10000 x
  // 10000 is still in the first, one more sample moves to the second, and 10001 x 20000 passes
  // 10000 x 20000 into the third.
  struct Case { int resolution, count, upper, lower; };
  const Case kCases[] = {{10000, 5000, 5000, 10000},  {10000, 10000, 5000, 10000}, {10000, 10001, 3000, 5000},
                         {10000, 20000, 3000, 5000},  {10001, 20000, 2000, 5000},  {100000, 20000, 2000, 5000}};
  for (const auto& c : kCases) {
    AnalysisParams p;
    SetupAnalysis(Header(1000, c.resolution, c.count), p);
    EXPECT_EQ(p.UpperSlopeLimit, c.upper) << c.resolution << " x " << c.count;
    EXPECT_EQ(p.LowerSlopeLimit, c.lower) << c.resolution << " x " << c.count;
  }
  struct Method { const char* text; int fit; };
  // Only the full text LSA selects least squares here; the shortened LS gets the two-point fit.
  for (const Method m : {Method{"LSA", FitLeastSquares}, Method{"TPA", FitTwoPoint}, Method{"LS", FitTwoPoint}}) {
    OtdrHeader h = Header(1000, 10000);
    std::strcpy(h.ApproximationMethod, m.text);
    AnalysisParams p;
    SetupAnalysis(h, p);
    EXPECT_EQ(p.Fit, m.fit) << m.text;
  }
  struct Wave { int wavelength, coefficient; };
  // Close values are not merged: 13000 gets 52000 like 15500, not the 50000 of 13100. 8500 shares
  // the 50000.
  for (const Wave w : {Wave{13100, 50000}, Wave{13000, 52000}, Wave{15500, 52000}, Wave{16500, 53000}, Wave{8500, 50000}}) {
    OtdrHeader h = Header(1000, 10000);
    h.Wavelength = static_cast<int16_t>(w.wavelength);
    AnalysisParams p;
    SetupAnalysis(h, p);
    EXPECT_EQ(p.BackscatterCoefficient, w.coefficient) << w.wavelength;
  }
}

TEST(SetupAnalysis, UnusableHeadersAndOversizedCounts) {
  struct Case { int pulse, resolution, count; };
  // The window sizes divide by the resolution, so zero and negative values must be refused before
  // that. Pulse and count need at least 1.
  for (const Case c : {Case{1000, 0, 20000}, Case{1000, -3, 20000}, Case{0, 10000, 20000}, Case{-1, 10000, 20000},
                       Case{1000, 10000, 0}}) {
    AnalysisParams p;
    EXPECT_EQ(SetupAnalysis(Header(c.pulse, c.resolution, c.count), p), -1);
    EXPECT_EQ(p.HeaderUsable, 0);
  }
  AnalysisParams p;
  // 65535 is the largest count the 16-bit field can hold. It is accepted but cut to the array
  // size, and the last index follows the cut count.
  EXPECT_EQ(SetupAnalysis(Header(1000, 10000, 65535), p), 0);
  EXPECT_EQ(p.SampleCount, kMaxSamples);
  EXPECT_EQ(p.LastIndex, kMaxSamples - 1);
}

TEST(PositionConversions, IndexesAndPositions) {
  // The index is (position - offset) x 10 / resolution, so at 10000 one sample spans 1000 position
  // units. Code that gets 0 cannot tell the first sample from an unset or outlying position.
  struct Case { int position, offset, resolution, count, index; };
  const Case kCases[] = {
      {1500, 0, 10000, 100, 1},        // truncated, not rounded
      {99999, 0, 10000, 100, 99},
      {100000, 0, 10000, 100, 0},      // beyond the last sample: 0, not the last index
      {-1, 0, 10000, 100, 0},          // unset
      {5000, 5000, 10000, 100, 0},     // at the start offset
      {6000, 5000, 10000, 100, 1},
      {5000, 0, 0, 100, 0},            // no resolution
  };
  for (const auto& c : kCases)
    EXPECT_EQ(PositionToIndex(c.position, c.offset, c.resolution, c.count), c.index) << c.position;
  // The offset is added after scaling: 3 x 10000 / 10 + 7 = 3007.
  EXPECT_EQ(IndexToPosition(10000, 7, 3), 3007);
  EXPECT_EQ(IndexToPosition(15, 0, 3), 4);  // 4.5 truncated
}

TEST(EventAnalyzer, ChoosesTheSearchMethodByFileTypeAndMasks) {
  // In these cases kFileTypeTrb takes method B even with masks, and kFileTypeVtd takes it only
  // without a point mask and with a front mask of 0 or less. The remaining types take method A.
  struct Case { int fileType, pointMask, frontMask; SearchMethod method; };
  const Case kCases[] = {
      {kFileTypeVtd, -1, -1, SearchMethodB}, {kFileTypeVtd, 123456, -1, SearchMethodA},
      {kFileTypeVtd, -1, 0, SearchMethodB},  {kFileTypeVtd, -1, 5, SearchMethodA},
      {kFileTypeTrb, 123456, 5, SearchMethodB}, {0, -1, -1, SearchMethodA},
      {6, -1, -1, SearchMethodA},            {12, -1, -1, SearchMethodA},
  };
  for (const auto& c : kCases) {
    ZeltoOtdrData trace;
    trace.FileType = c.fileType;
    trace.Header->FixedPoints[7] = c.pointMask;
    trace.Header->FixedPoints[FixedPointFrontMask] = c.frontMask;
    EXPECT_EQ(EventAnalyzer::ChooseSearchMethod(trace), c.method) << c.fileType << " " << c.pointMask << " " << c.frontMask;
  }
}

TEST(EventAnalyzer, AutoSearchLeavesCompleteTables) {
  SyntheticTraceSetup setup;
  setup.Events = {Splice(5000, 0.5)};
  setup.EndIndex = 17000;
  for (int fileType : {0, kFileTypeTrb}) {
    setup.FileType = fileType;
    ZeltoOtdrData trace;
    BuildSyntheticTrace(setup, trace);
    // Stale tables from an earlier search.
    trace.EventTable->Count = 3;
    trace.EventTable->Rows[0] = {EventCodeLoss, 10, 20, 30, 40};
    trace.ResultTable->Count = 3;
    trace.ResultTable->TotalLoss = 1234;
    EventAnalyzer().AutoSearch(trace);
    const OtdrEventTable& t = *trace.EventTable;
    EXPECT_EQ(t.Count, t.UsedRows());
    // Readers can stop at this row, so one row past the count must exist and must not hold a
    // leftover event.
    EXPECT_GE(t.Rows[t.Count].Code, EventCodeEmpty) << fileType;  // a terminator follows the rows
    EXPECT_EQ(trace.ResultTable->Count, t.Count) << fileType;
    EXPECT_EQ(t.LastIndex, 19999) << fileType;
    EXPECT_LE(t.StartIndex, t.EndIndex) << fileType;
    // The position follows from the index at 1000 units a sample, so the two tables must agree on
    // the end.
    EXPECT_EQ(trace.ResultTable->EndPosition, t.EndIndex * 1000) << fileType;
  }
  // A trace without samples is searched to empty tables, without reading any sample.
  ZeltoOtdrData empty;
  EventAnalyzer().AutoSearch(empty);
  EXPECT_EQ(empty.EventTable->Count, 0);
  EXPECT_EQ(empty.EventTable->Rows[0].Code, EventCodeEmpty);
}

TEST(EventAnalyzer, FitLineThroughTheLevels) {
  SyntheticTraceSetup setup;
  setup.AttenuationDbPerKm = 0;
  setup.StartLevelDb = 30.0;
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  // Replaces the built samples with a known slope. Integer division makes pairs of equal samples:
  // 2000 and 2001 both read 19000.
  for (int i = 0; i < 20000; ++i) trace.Samples[i] = static_cast<uint16_t>(20000 - i / 2);
  float out[2] = {0, 0};
  // Positions 1000000 and 3000000 are indexes 1000 and 3000.
  ASSERT_EQ(EventAnalyzer().FitLine(trace, 1000000, 3000000, out), 1);
  EXPECT_NEAR(out[0], -0.5, 1e-4);
  // Odd samples lie 0.5 above the true line because i / 2 is truncated, which lifts the least
  // squares line by 0.25 on average.
  EXPECT_NEAR(out[1], 20000 + 12041 + 0.25, 0.05);  // level offset included
  trace.SetApproximationMethod(1);
  ASSERT_EQ(EventAnalyzer().FitLine(trace, 3000000, 1000000, out), 1);
  EXPECT_NEAR(out[0], -0.5, 1e-6);
  // The two-point fit uses samples 1000 and 3000 alone. Both are even and lie on the line, so the
  // 0.25 is gone, and the reversed positions change nothing.
  EXPECT_NEAR(out[1], 20000 + 12041, 0.01);
  EXPECT_EQ(EventAnalyzer().FitLine(trace, 1000000, 1000400, out), 0);  // both round to index 1000
}

namespace {

// The tables a search leaves, as bytes of the file layout.
std::vector<uint8_t> TablesOf(const ZeltoOtdrData& t) {
  std::vector<uint8_t> bytes;
  platform::ByteWriter out(bytes);
  // EXPECT is needed because ASSERT returns without a value and does not compile in a function
  // that returns one. If the first table fails, the second is not written.
  EXPECT_TRUE(t.EventTable->Serialise(out) && t.ResultTable->Serialise(out));
  return bytes;
}

std::vector<SyntheticTraceSetup> EngineTraces() {
  std::vector<SyntheticTraceSetup> setups;
  // The order of the result matters: both traces of file type 0 come first, then both of type 1,
  // and the test below relies on indexes 0 and 2 for the two methods.
  for (int32_t fileType : {0, 1}) {  // method A, method B
    SyntheticTraceSetup a;
    a.FileType = fileType;
    a.Events = {Connector(3000, 0.3, 45.0), Splice(6000, 0.5), GainStep(9000, 0.4)};
    a.EndIndex = 15000;
    a.EndReturnLossDb = 14.0;
    a.NoiseDb = 0.02;
    setups.push_back(a);
    SyntheticTraceSetup b = a;  // another fibre, so that a reused engine holds other data
    b.Events = {Splice(2500, 1.2)};
    b.EndIndex = 8000;
    b.PulseWidth = 500;
    b.Seed = 7;
    setups.push_back(b);
  }
  return setups;
}

}  // namespace

// Each engine keeps its own state: a fresh engine per search, one engine reused over other
// traces in any order, and engines searching at once on threads all give the same tables.
TEST(EventAnalyzer, EnginesShareNothing) {
  const std::vector<SyntheticTraceSetup> setups = EngineTraces();
  std::vector<std::unique_ptr<ZeltoOtdrData>> traces;
  std::vector<std::vector<uint8_t>> expected;
  for (const SyntheticTraceSetup& s : setups) {
    traces.push_back(std::make_unique<ZeltoOtdrData>());
    BuildSyntheticTrace(s, *traces.back());
    ZeltoOtdrData copy = *traces.back();
    EventAnalyzer().AutoSearch(copy);
    // Empty tables would compare equal everywhere and prove nothing.
    ASSERT_GT(copy.EventTable->Count, 0);
    expected.push_back(TablesOf(copy));
  }
  EXPECT_EQ(EventAnalyzer::ChooseSearchMethod(*traces[0]), SearchMethodA);
  EXPECT_EQ(EventAnalyzer::ChooseSearchMethod(*traces[2]), SearchMethodB);

  EventAnalyzer reused;
  for (int32_t round = 0; round < 2; ++round) {
    for (size_t k = 0; k < traces.size(); ++k) {
      // Forwards, then backwards, so that trace 1 follows trace 0 in the first round and trace 2
      // in the second. State left over from another trace would change the tables.
      const size_t i = round == 0 ? k : traces.size() - 1 - k;
      ZeltoOtdrData copy = *traces[i];
      reused.AutoSearch(copy);
      EXPECT_EQ(TablesOf(copy), expected[i]) << "trace " << i << ", round " << round;
    }
  }

  // Sized before the threads start: the outer vector never moves, and each thread appends to its
  // own element only, so no lock is needed. The source traces are only read.
  std::vector<std::vector<std::vector<uint8_t>>> found(4);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < found.size(); ++t)
    threads.emplace_back([&, t] {
      EventAnalyzer engine;
      for (int32_t repeat = 0; repeat < 3; ++repeat)
        for (size_t k = 0; k < traces.size(); ++k) {
          // Each thread begins one trace further on, so at any moment the engines tend to work on
          // different traces and methods.
          const size_t i = (k + t) % traces.size();
          ZeltoOtdrData copy = *traces[i];
          engine.AutoSearch(copy);
          // Only the third pass is kept, after the engine has been through every trace twice. The
          // results are in this thread's rotated order, which is why the comparison uses (k + t)
          // again.
          if (repeat == 2) found[t].push_back(TablesOf(copy));
        }
    });
  // All threads must have ended before found is read.
  for (std::thread& t : threads) t.join();
  for (size_t t = 0; t < found.size(); ++t)
    for (size_t k = 0; k < traces.size(); ++k) EXPECT_EQ(found[t][k], expected[(k + t) % traces.size()]) << t << " " << k;
}
