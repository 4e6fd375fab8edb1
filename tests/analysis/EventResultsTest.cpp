#include "analysis/EventResults.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/EventAnalyzer.h"
#include "core/ZeltoAppData.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/ZeltoOtdrData.h"

namespace {

struct Line {
  double slope, intercept;
};

// Plain double least squares over raw samples a..b.
Line ReferenceFit(const uint16_t* s, int a, int b) {
  double n = b - a + 1, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int x = a; x <= b; ++x) {
    sx += x;
    sy += s[x];
    sxx += double(x) * x;
    sxy += double(x) * s[x];
  }
  double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  return {slope, (sy - sx * slope) / n};
}

double ReferenceSplice(const uint16_t* s, const OtdrEventRow& r) {
  Line before = ReferenceFit(s, r.M1, r.M2), after = ReferenceFit(s, r.Y2, r.M3);
  return (before.slope - after.slope) * r.M2 + (before.intercept - after.intercept);
}

// The closed-form return loss of a reflection of height h (0.001 dB) above the back-scatter.
double ClosedFormReturnLoss(double h, int pulse, int bsc) {
  return bsc - (10 * std::log10(double(pulse)) - 30) * 1000 - 10000 * std::log10(std::pow(10.0, 0.0002 * h) - 1);
}

// The engine's base and peak of a reflection between m2 and end, measured independently.
double ReferenceReturnLoss(const uint16_t* s, int m2, int end, int pulse, int bsc) {
  int sum = 0;
  for (int i = m2 - 10; i <= m2; ++i) sum += s[i];
  int base = sum / 11, peak = 0;
  for (int i = m2; i <= end; ++i) peak = std::max<int>(peak, s[i]);
  return ClosedFormReturnLoss(peak - base, pulse, bsc);
}

constexpr int kStart = 300, kEnd = 17000;

// A 20 km fibre at 1 m per sample, 1000 ns pulse (100 samples): a 0.5 dB splice at 5000, a
// 0.3 dB connector of 45 dB return loss at 9000, a 0.2 dB gain at 13000, a 0.05 dB splice at
// 15000 and the fibre end at 17000.
SyntheticTraceSetup Scenario() {
  SyntheticTraceSetup setup;
  setup.Events = {Splice(5000, 0.5), Connector(9000, 0.3, 45.0), GainStep(13000, 0.2), Splice(15000, 0.05)};
  setup.EndIndex = kEnd;
  setup.NoiseDb = 0.02;
  return setup;
}

OtdrEventTable HandPlacedRows() {
  OtdrEventTable t;
  InitEventTable(t, kStart, kEnd, 19999);
  const OtdrEventRow rows[] = {{EventCodeLoss, kStart, 4999, 5120, 8950},
                               {EventCodeReflective, 5120, 8999, 9130, 12950},
                               {EventCodeGain, 9130, 12999, 13120, 14950},
                               {EventCodeSmallLoss, 13120, 14999, 15120, 16950}};
  for (int i = 0; i < 4; ++i) t.Rows[i] = rows[i];
  t.Count = 4;
  t.Rows[4] = {EventCodeEmpty, 0, 0, 0, 0};
  return t;
}

struct Analysed {
  ZeltoOtdrData trace;
  Analysed(const SyntheticTraceSetup& setup, const OtdrEventTable& rows, int flag, const AnalysisContext& context = {},
           int rawShift = 0) {
    BuildSyntheticTrace(setup, trace);
    for (int i = 0; i < trace.Header->NumberOfData; ++i) trace.Samples[i] = static_cast<uint16_t>(trace.Samples[i] + rawShift);
    *trace.EventTable = rows;
    EventAnalyzer().CalcEventResults(trace, flag, context);
  }
  const OtdrResultTable& res() const { return *trace.ResultTable; }
  const OtdrEventTable& events() const { return *trace.EventTable; }
};

}  // namespace

TEST(EventResults, SpliceAndReturnLossMatchTheFitAndTheClosedForm) {
  SyntheticTraceSetup setup = Scenario();
  OtdrEventTable rows = HandPlacedRows();
  Analysed a(setup, rows, 1);
  ASSERT_EQ(a.events().Count, 4);
  ASSERT_EQ(a.res().Count, 4);
  const uint16_t* s = a.trace.Samples;
  const double built[] = {500, 300, -200, 50};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(a.res().Rows[i].SpliceLoss, ReferenceSplice(s, rows.Rows[i]), 2.0) << i;
    EXPECT_NEAR(a.res().Rows[i].SpliceLoss, built[i], 15.0) << i;
    EXPECT_EQ(a.res().Rows[i].Position, rows.Rows[i].M2 * 1000) << i;
  }
  const int bsc = SyntheticBackscatter(setup);
  EXPECT_EQ(a.res().Rows[0].ReturnLoss, 0);  // a loss step has no reflection
  EXPECT_NEAR(a.res().Rows[1].ReturnLoss, ReferenceReturnLoss(s, 8999, 9130, 1000, bsc), 1.0);
  EXPECT_NEAR(a.res().Rows[1].ReturnLoss, 45000, 300);
  EXPECT_EQ(a.res().Rows[1].ReturnLossBound, 0);
  EXPECT_EQ(a.res().Rows[2].ReturnLoss, 0);
}

TEST(EventResults, CumulativeLossFollowsFibreAndEarlierSplices) {
  SyntheticTraceSetup setup = Scenario();
  Analysed a(setup, HandPlacedRows(), 1);
  const double perSample = SlopePerSample(setup);  // 0.001 dB per sample
  // Fibre loss up to each M2 and the splices of the events before it, not its own.
  const double want[] = {perSample * (4999 - kStart), perSample * (8999 - kStart) + 500,
                         perSample * (12999 - kStart) + 800, perSample * (14999 - kStart) + 600};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(a.res().Rows[i].CumulativeLoss, want[i], 20.0) << i;
    EXPECT_NEAR(a.res().Rows[i].LossPerDistance, perSample * 1000, 5.0) << i;
  }
  EXPECT_NEAR(a.res().EndCumulativeLoss, perSample * (kEnd - kStart) + 650, 20.0);
  EXPECT_NEAR(a.res().EndLossPerDistance, perSample * 1000, 5.0);
  EXPECT_NEAR(a.res().TotalLoss, perSample * (kEnd - kStart) + 650, 80.0);
  EXPECT_EQ(a.res().EndPosition, kEnd * 1000);
  EXPECT_EQ(a.res().EndAtLastSample, 0);

  // With the reference start fixed further in, the first section begins there.
  AnalysisContext ref;
  ref.RefStart = RefStartOverride{1, 2000};
  Analysed b(setup, HandPlacedRows(), 1, ref);
  EXPECT_NEAR(b.res().Rows[0].CumulativeLoss, perSample * (4999 - 2000), 20.0);
}

TEST(EventResults, TotalReturnLossMatchesTheIntegratedPower) {
  SyntheticTraceSetup setup = Scenario();
  Analysed a(setup, HandPlacedRows(), 1);
  const uint16_t* s = a.trace.Samples;
  const int nearEnd = 150;  // REF unset: index 0 plus 1.5 pulse windows
  double power = 0;
  for (int i = nearEnd; i <= kEnd; ++i) power += std::pow(10.0, s[i] / 5000.0);
  double want = (90 - 10 * std::log10(1000.0)) * 1000 + (10 * std::log10(10000.0) - 120) * 1000 +
                10 * std::log10(power) * 1000;
  EXPECT_NEAR(a.res().TotalReturnLoss, want, 3.0);
}

TEST(EventResults, ShiftingEveryRawSampleKeepsTheLosses) {
  SyntheticTraceSetup setup = Scenario();
  Analysed base(setup, HandPlacedRows(), 0);
  // Well away from the saturation limit and the no-signal value.
  for (int shift : {-3000, -1, 1, 2500}) {
    Analysed m(setup, HandPlacedRows(), 0, {}, shift);
    ASSERT_EQ(m.res().Count, base.res().Count) << shift;
    for (int i = 0; i < base.res().Count; ++i) {
      EXPECT_NEAR(m.res().Rows[i].SpliceLoss, base.res().Rows[i].SpliceLoss, 1) << shift << " " << i;
      EXPECT_EQ(m.res().Rows[i].ReturnLoss, base.res().Rows[i].ReturnLoss) << shift << " " << i;
      EXPECT_NEAR(m.res().Rows[i].CumulativeLoss, base.res().Rows[i].CumulativeLoss, 1) << shift << " " << i;
    }
    EXPECT_EQ(m.res().TotalLoss, base.res().TotalLoss) << shift;
  }
}

TEST(EventResults, InsignificantEventsAreDroppedOnlyWhenAsked) {
  SyntheticTraceSetup setup = Scenario();
  Analysed dropped(setup, HandPlacedRows(), 0);
  // The 0.05 dB splice lies below the 0.1 dB threshold and has no reflection.
  ASSERT_EQ(dropped.events().Count, 3);
  EXPECT_EQ(dropped.events().Rows[2].M2, 12999);
  EXPECT_EQ(dropped.events().Rows[3].Code, EventCodeEmpty);  // the terminator follows the kept rows
  Analysed kept(setup, HandPlacedRows(), 1);
  EXPECT_EQ(kept.events().Count, 4);
}

TEST(EventResults, SecondaryPeakRowHasNoFitsAndDoesNotAdvanceTheSum) {
  SyntheticTraceSetup setup = Scenario();
  OtdrEventTable plain = HandPlacedRows();
  OtdrEventTable withPeak = plain;
  // A secondary peak between the connector and the gain step.
  for (int i = 5; i > 2; --i) withPeak.Rows[i] = withPeak.Rows[i - 1];
  withPeak.Rows[2] = {EventCodeSecondaryPeak, 8999, 9300, 9400, 12950};
  withPeak.Count = 5;
  Analysed a(setup, plain, 1), b(setup, withPeak, 1);
  ASSERT_EQ(b.res().Count, 5);
  EXPECT_EQ(b.res().Rows[2].SpliceLoss, 0);
  EXPECT_EQ(b.res().Rows[2].CumulativeLoss, 0);
  EXPECT_EQ(b.res().Rows[2].LossPerDistance, 0);
  EXPECT_EQ(b.res().Rows[3].CumulativeLoss, a.res().Rows[2].CumulativeLoss);
  EXPECT_EQ(b.res().EndCumulativeLoss, a.res().EndCumulativeLoss);
  // No reflection there: base and peak are flat back-scatter.
  EXPECT_EQ(b.res().Rows[2].ReturnLoss, kReturnLossNone);
}

TEST(EventResults, FibreEndRowReturnLossAndSaturation) {
  struct Case { double endRl; int bound; };
  for (const Case c : {Case{30.0, 0}, Case{14.0, 1}}) {
    SyntheticTraceSetup setup = Scenario();
    setup.EndReturnLossDb = c.endRl;
    OtdrEventTable rows = HandPlacedRows();
    rows.Rows[4] = {EventCodeEndReflective, 0, kEnd - 1, 0, 0};
    rows.EndIndex = kEnd - 1;
    Analysed a(setup, rows, 1);
    const uint16_t* s = a.trace.Samples;
    const int reach = kEnd - 1 + 3 * 120 / 2;  // three half long windows (120) after the end
    EXPECT_NEAR(a.res().EndReturnLoss, ReferenceReturnLoss(s, kEnd - 1, reach, 1000, SyntheticBackscatter(setup)), 1.0)
        << c.endRl;
    EXPECT_NEAR(a.res().EndReturnLoss, c.endRl * 1000, 300) << c.endRl;
    EXPECT_EQ(a.res().EndReturnLossBound, c.bound) << c.endRl;
    EXPECT_NE(a.res().TotalUnitLoss, kMarkerResultNone);
  }
  OtdrEventTable rows = HandPlacedRows();
  rows.Rows[4] = {EventCodeEndAtLastEvent, 0, kEnd, 0, 0};
  Analysed last(Scenario(), rows, 1);
  EXPECT_EQ(last.res().TotalUnitLoss, kMarkerResultNone);
  EXPECT_EQ(last.res().EndCumulativeLoss, 0);
  EXPECT_EQ(last.res().EndLossPerDistance, 0);
}

TEST(EventResults, DamagedInputGivesNoEventsOrSkipsTheRow) {
  SyntheticTraceSetup setup = Scenario();
  // A row pointing beyond the samples is left out even when every row is kept.
  OtdrEventTable rows = HandPlacedRows();
  rows.Rows[1].M3 = 30000;
  Analysed a(setup, rows, 1);
  ASSERT_EQ(a.events().Count, 3);
  EXPECT_EQ(a.events().Rows[1].M2, 12999);

  // A count beyond the table is taken as the rows the table holds.
  OtdrEventTable many = HandPlacedRows();
  many.Count = 4000;
  Analysed b(setup, many, 1);
  EXPECT_LE(b.events().Count, 100);

  struct Case { const char* what; int resolution, pulse, count; };
  const Case kCases[] = {{"resolution 0", 0, 1000, 20000},
                         {"negative resolution", -10000, 1000, 20000},
                         {"pulse 0", 10000, 0, 20000},
                         {"negative pulse", 10000, -5, 20000},
                         {"no samples", 10000, 1000, 0}};
  for (const auto& c : kCases) {
    ZeltoOtdrData trace;
    BuildSyntheticTrace(setup, trace);
    *trace.EventTable = HandPlacedRows();
    trace.Header->Resolution = c.resolution;
    trace.Header->PulseWidth = static_cast<int16_t>(c.pulse);
    trace.Header->NumberOfData = static_cast<uint16_t>(c.count);
    EventAnalyzer().CalcEventResults(trace, 1);
    EXPECT_EQ(trace.EventTable->Count, 0) << c.what;
    EXPECT_EQ(trace.ResultTable->Count, 0) << c.what;
    EXPECT_EQ(trace.EventTable->Rows[0].Code, EventCodeEmpty) << c.what;
  }
  // A header that claims more samples than the block holds is read as a full block.
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  *trace.EventTable = HandPlacedRows();
  trace.Header->NumberOfData = 65535;
  EventAnalyzer().CalcEventResults(trace, 1);
  EXPECT_EQ(trace.EventTable->Count, 4);
}

TEST(ReturnLoss, PeakHeightBoundaryAndFormula) {
  EXPECT_EQ(ReturnLossFromPeak(20000, 20499, 1000, 50000), kReturnLossNone);
  EXPECT_EQ(ReturnLossFromPeak(20000, 20500, 1000, 50000), ClampResult(ClosedFormReturnLoss(500, 1000, 50000)));
  EXPECT_EQ(ReturnLossFromPeak(20000, 19000, 1000, 50000), kReturnLossNone);
  // A pulse width that no instrument gives leaves no value, not a division by zero.
  EXPECT_EQ(ReturnLossFromPeak(20000, 25000, 0, 50000), kResultLimit);
  for (double rl : {20.0, 45.0, 60.0})
    EXPECT_NEAR(ReturnLossFromPeak(20000, 20000 + int(std::lround(PeakHeightForReturnLoss(rl, 100, 50000))), 100, 50000),
                rl * 1000, 10)
        << rl;
}

TEST(Saturation, LimitByTraceContext) {
  std::vector<uint16_t> peak(10, 1000);
  auto saturated = [&](int raw, const SaturationContext& c, int start = 0) {
    peak[5] = static_cast<uint16_t>(raw);
    return IsSaturated(start, 9, peak, c);
  };
  SaturationContext none;
  EXPECT_EQ(saturated(34200, none), 0);  // 34200 + 12041 = 46241 is still below saturation
  EXPECT_EQ(saturated(34201, none), 1);

  SaturationContext stepped;
  stepped.HasTrace = 1;
  stepped.FileType = 0;
  stepped.LevelSteps.Count = 2;
  stepped.LevelSteps.Positions[0] = 2;
  stepped.LevelSteps.Positions[1] = 4;
  stepped.LevelSteps.Heights[0] = 1000;
  stepped.LevelSteps.Heights[1] = 2000;
  EXPECT_EQ(saturated(37200, stepped, 0), 0);  // both steps lie after the start: +3000
  EXPECT_EQ(saturated(37201, stepped, 0), 1);
  EXPECT_EQ(saturated(34201, stepped, 3), 1);  // the second step alone adds nothing
  stepped.LevelSteps.Count = 99;                  // a damaged count reads only the five steps
  EXPECT_EQ(saturated(60000, stepped, 0), 1);

  SaturationContext trb;
  trb.HasTrace = 1;
  trb.FileType = kFileTypeTrb;
  trb.LevelOffset = 12041;
  EXPECT_EQ(saturated(34201, trb), 1);  // no level steps: the plain limit
  trb.LevelSteps.Count = 1;
  struct Case { int pulse, limit; };
  for (const Case c : {Case{10, 50450}, Case{200, 52950}, Case{500, 54200}, Case{4000, 55450}, Case{20000, 60450},
                       Case{300, 46241}}) {
    trb.PulseWidth = c.pulse;
    EXPECT_EQ(saturated(c.limit - 12041, trb), 0) << c.pulse;
    EXPECT_EQ(saturated(c.limit - 12040, trb), 1) << c.pulse;
  }
}

TEST(Saturation, ContextComesFromTheReportWhileItRuns) {
  ZeltoAppData settings;
  ZeltoOtdrData current, report;
  current.FileType = 3;
  report.FileType = kFileTypeTrb;
  EXPECT_EQ(MakeAnalysisContext(settings, &current, &report).Saturation.FileType, 3);
  settings.ReportRunning = 1;
  EXPECT_EQ(MakeAnalysisContext(settings, &current, &report).Saturation.FileType, kFileTypeTrb);
  EXPECT_EQ(MakeAnalysisContext(settings, &current).Saturation.HasTrace, 0);
  settings.RefStartOverride = RefStartOverride{1, 77};
  EXPECT_EQ(MakeAnalysisContext(settings, nullptr).RefStart.Index, 77);
}

TEST(SlopeMeasures, SlopePerLengthSteepnessAndSplice) {
  std::vector<uint16_t> s(3000);
  for (int i = 0; i < 3000; ++i) s[i] = static_cast<uint16_t>(30000 - 2 * i - (i >= 1500 ? 700 : 0));
  // -2 per sample at 10000: -2 x 10^7 / 10000 = -2000 per length unit.
  EXPECT_EQ(SlopePerLength(0, 1000, 10000, s), -2000);
  EXPECT_EQ(SlopePerLength(1000, 0, 10000, s), -2000);
  EXPECT_EQ(SlopePerLength(5, 5, 10000, s), kReturnLossNone);
  EXPECT_EQ(SlopePerLength(0, 1000, 0, s), kReturnLossNone);
  AnalysisParams p;
  p.Resolution = 10000;
  p.UpperSlopeLimit = 5000;
  p.LowerSlopeLimit = 1999;
  EXPECT_EQ(IsSteepSlope(0, 1000, p, s), 1);
  p.LowerSlopeLimit = 2000;
  EXPECT_EQ(IsSteepSlope(0, 1000, p, s), 0);
  EXPECT_NEAR(SpliceAtIndex(false, 0, 1499, 1500, 2999, s), 700, 1);
  EXPECT_EQ(SpliceAtIndex(true, 0, 1499, 1500, 2999, s), 700);
  EXPECT_EQ(SpliceAtIndex(false, 7, 7, 1500, 2999, s), kReturnLossNone);
}
