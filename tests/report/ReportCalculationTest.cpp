// The automatic calculation: the steps of each method, their edge cases and failures, the
// parallel runner against the step-by-step run, cancelling, and a cable end to end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "analysis/AnalysisParams.h"
#include "analysis/EventAnalyzer.h"
#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "formats/DataFileRW.h"
#include "report/ReportCalculation.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tests/core/GlobalFixture.h"
#include "tests/report/CalculationFixture.h"
#include "tests/support/ScopedReportFlow.h"
#include "tests/support/SyntheticTrace.h"
#include "trace/TraceServices.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using namespace calc_testing;

// The calculation reads the report mode from the run's controller: total table, unless a
// case sets another.
class CalcWithController : public ::testing::Test {
 protected:
  testing_support::ScopedReportFlow flow_{ReportModeTotalTable};
};
class ReportCalcSteps : public CalcWithController {};
class ReportCalcParallel : public CalcWithController {};
class ReportCalcEndToEnd : public CalcWithController {};

int32_t CountSteps(ReportData& r, int32_t (ReportData::*step)()) {
  int32_t steps = 1;
  while ((r.*step)()) ++steps;
  return steps;
}

// A whole run through the runner.
CalcOutcome RunAll(ReportData& r, int32_t threads) {
  ReportCalculation calc(r);
  calc.Start(threads);
  while (calc.Step()) {
  }
  EXPECT_FALSE(calc.HasWorkers());
  return OutcomeOf(r);
}

TEST_F(ReportCalcSteps, ReferenceDistanceTakesOneStepPerCoreAndDirection) {
  for (int32_t twoWay : {0, 1}) {
    CableOptions options;
    options.Cores = 3;
    options.TwoWay = twoWay;
    Cable cable(options);
    cable.UseReferenceDistanceMethod();
    ReportData& r = cable.Report();
    r.StartCalculation();
    EXPECT_EQ(r.GetCalculatedCoreNumber(), 1);
    EXPECT_EQ(CountSteps(r, &ReportData::CalculateStep), twoWay ? 6 : 3);
    EXPECT_EQ(r.CalcCore, 3);
    EXPECT_EQ(r.CalculateStep(), 0) << "nothing after the last core";
    EXPECT_EQ(r.CurrentDirection, twoWay);
  }
}

TEST_F(ReportCalcSteps, StartFillsTheTableWithMissingValues) {
  Cable cable(CableOptions{});
  ReportData& r = cable.Report();
  r.ReportLossData::Reset(4);
  r.SetLoss(0, 1, 2, 77);
  r.LoadFailure = {3, 1, 4};
  r.StartCalculation();
  EXPECT_EQ(r.GetCores(), 4);
  for (int32_t core = 0; core < 4; ++core)
    for (int32_t i = 0; i < kLossValuesPerCore; ++i) ASSERT_EQ(r.CoreValues(core)[i], kNoValue) << core << " " << i;
  EXPECT_EQ(r.LoadFailure.Core, -1);
  EXPECT_EQ(r.CalcCore, 0);
  EXPECT_EQ(r.CalcDirection, 0);
}

TEST_F(ReportCalcSteps, MarkersAroundAMasterEvent) {
  // IOR 1.49896229: one master distance unit is one position unit.
  SyntheticTraceSetup setup;
  setup.Ior = 1.49896229;
  setup.Events = {Splice(5000, 0.5)};
  setup.EndIndex = 15000;
  ZeltoOtdrData trace;
  BuildSyntheticTrace(setup, trace);
  trace.RunAutoSearch();
  ASSERT_GE(trace.EventCount, 2);
  ReportData r;
  r.SetMasterMode(0, 0);
  r.SetEventNum(2);
  const int32_t p = 5000000;
  const double k = ZeltoOtdrData::GetDistanceFactor(trace.GetIor());
  r.Event[0].Distance[0] = RoundToInt((p - 1000) * k);
  r.Event[1].Distance[0] = RoundToInt(p * k);
  r.Event[2].Distance[0] = RoundToInt((p + 2000) * k);
  ASSERT_EQ(r.GetMasterEventPoint(0, 1, trace), p);
  // M2Y2Diff 3 %: 30 of the 1000 to the left, 60 of the 2000 to the right.
  r.SetEventMarkers(0, 1, trace);
  EXPECT_EQ(trace.GetMarker(MarkerM1), p - 1000);
  EXPECT_EQ(trace.GetMarker(MarkerM2), p - 30);
  EXPECT_EQ(trace.GetMarker(MarkerM3), p + 2000 - 60) << "the event before the end";
  const int32_t recovery = EventAnalyzer().FindRecoveryPoint(trace, trace.DistanceToIndex(p), trace.DistanceToIndex(p + 1940));
  EXPECT_EQ(trace.GetMarker(MarkerY2), std::min(trace.IndexToDistance(recovery) + 60, p + 1940));
  EXPECT_EQ(trace.GetMarker(MarkerY1), -1);

  // 0.5 km either way in an absolute unit: the widths are capped by it.
  r.M2Y2Diff = ToleranceValue(0.0005 * 1000, 2);  // 0.5 m
  r.SetEventMarkers(0, 1, trace);
  EXPECT_EQ(trace.GetMarker(MarkerM2), p - 500);
  // The fibre end: Y2 at M3, and the last event's right neighbour is the last sample.
  r.Event[2].End[0] = 1;
  r.SetEventMarkers(0, 2, trace);
  EXPECT_EQ(trace.GetMarker(MarkerM3), trace.IndexToDistance(trace.GetSampleCount() - 1));
  EXPECT_EQ(trace.GetMarker(MarkerY2), trace.GetMarker(MarkerM3));
  // Points are clamped into the trace.
  EXPECT_EQ(ReportData::ClampTracePoint(trace, -5), trace.Sampling->StartOffset);
  EXPECT_EQ(ReportData::ClampTracePoint(trace, INT32_MAX), trace.IndexToDistance(trace.GetSampleCount() - 1));
}

// A trace drawn on a waveform page without event marks keeps its own analysis settings; in
// every other case it takes the report's, the approximation included.
TEST_F(ReportCalcSteps, AnalysisSettingsReachATraceUnlessAWaveformPageShowsNoEventMarks) {
  struct Case {
    int32_t mode, image, format;
    bool applied;
  };
  const Case kCases[] = {
      {ReportModeTotalTable, 0, 1, true}, {ReportModeWavePrint, 0, 1, false}, {ReportModeWavePrint, 2, 4, false},
      {ReportModeWavePrint, 4, 2, false}, {ReportModeWavePrint, 1, 1, true},  {ReportModeWavePrint, 3, 3, true},
      {ReportModeWavePrint, 5, 1, true},  {ReportModeWavePrint, 0, 0, true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " image " << c.image << " format " << c.format);
    flow_->SetMode(c.mode);
    ReportData r;
    r.SetWaveImage(c.image);
    r.SetWaveFormat(c.format);
    r.SetAnalysisSpliceLoss(250);
    r.SetAnalysisReturnLoss(45000);
    r.SetAnalysisEndOfFiber(4000);
    r.SetBackscatterLevel(52500);  // as the report takes it from a trace: the magnitude
    r.SetApproximationMethod(1);
    r.SetApproximationApplied(1);
    r.Ior = 1460000;
    ZeltoOtdrData trace;
    BuildSyntheticTrace(SyntheticTraceSetup(), trace);  // a *.TRA record: approximation allowed
    ASSERT_TRUE(trace.HasBlock());
    const OtdrHeader before = *trace.Header;
    const double iorBefore = trace.GetIor();
    const int32_t levelBefore = trace.GetBackscatterLevel();
    const double sectionBefore = trace.SectionIors[kMaxEventEntries - 1];
    const int32_t twoPointBefore = trace.IsTwoPointMethod();
    ASSERT_EQ(twoPointBefore, 0);
    ASSERT_NE(before.SpliceLossThreshold, 250);
    ASSERT_NE(levelBefore, 52500);
    ASSERT_EQ(trace.ApproximationApplied, 0);
    trace.Modified = 0;

    r.ApplyAnalysisSettings(trace);
    EXPECT_EQ(trace.Header->SpliceLossThreshold, c.applied ? 250 : before.SpliceLossThreshold);
    EXPECT_EQ(trace.Header->ReturnLossThreshold, c.applied ? 45000 : before.ReturnLossThreshold);
    EXPECT_EQ(trace.Header->FiberEndThreshold, c.applied ? 4000 : before.FiberEndThreshold);
    EXPECT_EQ(trace.GetBackscatterLevel(), c.applied ? 52500 : levelBefore);
    EXPECT_DOUBLE_EQ(trace.GetIor(), c.applied ? 1.46 : iorBefore);
    EXPECT_DOUBLE_EQ(trace.SectionIors[kMaxEventEntries - 1], c.applied ? 1.46 : sectionBefore);
    EXPECT_EQ(trace.IsTwoPointMethod(), c.applied ? 1 : twoPointBefore);
    EXPECT_EQ(trace.ApproximationApplied, c.applied ? 1 : 0);
    EXPECT_EQ(trace.Modified, c.applied ? 1 : 0);
  }
}

// The failures and edge cases of one run, as a table: what the report holds afterwards.
TEST_F(ReportCalcSteps, FailuresAndEdgeCases) {
  struct Case {
    const char* name;
    int32_t method;  // 0 Reference Distance, 1 Marker Editing
    CableOptions options;
    int32_t ior;
    // Expected: steps until 0, the usable flags of cores 0..3, the load failure's core.
    int32_t steps;
    int32_t usable[4];
    int32_t failedCore;
  };
  CableOptions broken;
  broken.Broken = {2};
  CableOptions coarse;
  coarse.OtherResolution = {1};
  const Case kCases[] = {
      // Reference Distance skips the (core, direction) that does not load and goes on.
      {"skip", 0, broken, 1480000, 8, {1, 1, 1, 1}, -1},
      // Marker Editing stops at the core; it and every later one are not usable.
      {"stop", 1, broken, 1480000, 3, {1, 1, 0, 0}, 2},
      // Another resolution: calculated, but not usable.
      {"resolution", 1, coarse, 1480000, 4, {1, 0, 1, 1}, -1},
      // An IOR of 0: no distance can be had, nothing divides by it.
      {"no IOR", 1, CableOptions{}, 0, 4, {0, 0, 0, 0}, -1},
      {"no IOR", 0, CableOptions{}, 0, 8, {0, 0, 0, 0}, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Cable cable(c.options);
    if (c.method == 1)
      cable.UseMarkerMethod();
    else
      cable.UseReferenceDistanceMethod();
    ReportData& r = cable.Report();
    r.Ior = c.ior;
    r.StartCalculation();
    EXPECT_EQ(CountSteps(r, c.method == 1 ? &ReportData::CalculateStepByMarkers : &ReportData::CalculateStep), c.steps);
    for (int32_t core = 0; core < 4; ++core) EXPECT_EQ(r.GetCoreUsable(core), c.usable[core]) << core;
    EXPECT_EQ(r.GetCoreUsable(999), c.failedCore >= 0 ? 0 : 1);
    EXPECT_EQ(r.LoadFailure.Core, c.failedCore);
    if (c.failedCore >= 0) {
      EXPECT_EQ(r.LoadFailure.Direction, 0);
      EXPECT_NE(r.LoadFailure.Result, DataFileLoaded) << "the load text can be shown";
      EXPECT_EQ(r.CalcCore, c.failedCore);
    }
    if (std::string(c.name) == "skip") {
      for (int32_t j = 0; j < 4; ++j) EXPECT_EQ(r.GetLoss(0, 2, j), kNoValue) << "no value for a trace never read";
      EXPECT_NE(r.GetLoss(1, 2, 0), kNoValue) << "the other direction is measured";
    }
    if (std::string(c.name) == "resolution") {
      EXPECT_NE(r.GetLoss(0, 1, 0), kNoValue);
    }
    if (c.ior == 0) {
      EXPECT_EQ(r.GetLoss(0, 0, 0), kNoValue);
    }
    for (int32_t i = 4; i < 999; ++i) r.SetCoreUsable(i, 1);
  }
}

// Reference traces with many events: the master cannot hold them all, or shows too many.
TEST_F(ReportCalcSteps, TooManyEventsEndTheCalculation) {
  struct Case {
    int32_t eachSite;
    int32_t expectedCount;  // master events written before the stop
  };
  for (const Case c : {Case{60, 121}, Case{100, kMaxMasterEvents - 1}}) {
    CableOptions options;
    options.Cores = 2;
    Cable cable(options);
    cable.UseMarkerMethod();
    ReportData& r = cable.Report();
    // Events of the two sites interleaved, never close enough to be one.
    for (int32_t d = 0; d < 2; ++d) {
      ZeltoOtdrData& ref = *r.GetRefTrace(d);
      const OtdrEventData end = ref.Events[ref.EventCount - 1];
      for (int32_t i = 0; i < c.eachSite; ++i) {
        OtdrEventData& e = ref.Events[i + 1];
        e = ref.Events[1];
        e.Position = cable.PositionOf(100 + 120 * i + (d == 0 ? 0 : 60));
        e.Markers[MarkerM2] = 100 + 120 * i + (d == 0 ? 0 : 60);
        e.Markers[MarkerM1] = e.Markers[MarkerM2] - 20;
        e.Markers[MarkerY2] = e.Markers[MarkerM2] + 20;
        e.Markers[MarkerM3] = e.Markers[MarkerM2] + 50;
      }
      ref.Events[c.eachSite + 1] = end;
      ref.EventCount = c.eachSite + 2;
    }
    r.CalcStatus = CalcStatusOk;
    r.StartCalculation();
    EXPECT_EQ(r.CalculateStepByMarkers(), 0) << c.eachSite;
    EXPECT_EQ(r.CalcStatus, CalcStatusTooManyEvents) << c.eachSite;
    EXPECT_EQ(r.CalcCore, 0);
    if (c.eachSite == 60) {
      EXPECT_EQ(r.EventCount[0], c.expectedCount);
    }
  }
}

// The parallel runner leaves the report exactly as the step-by-step run, for both master
// methods and both search methods, with a broken file in the middle.
TEST_F(ReportCalcParallel, SameOutcomeAsTheSerialRun) {
  struct Case {
    int32_t method;  // CalcMethodKind
    bool methodA;
    int32_t twoWay;
  };
  const Case kCases[] = {
      {CalcMethodReferenceDistance, false, 1}, {CalcMethodReferenceDistance, true, 1},
      {CalcMethodMarkers, false, 1},           {CalcMethodMarkers, true, 1},
      {CalcMethodMarkers, false, 0},           {CalcMethodOwnEvents, false, 1},
  };
  for (const Case& c : kCases) {
    for (bool withBroken : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "method " << c.method << (c.methodA ? " A" : " B") << " two-way "
                                        << c.twoWay << (withBroken ? " broken core 3" : ""));
      CableOptions options;
      options.Cores = 6;
      options.TwoWay = c.twoWay;
      options.MethodA = c.methodA;
      options.OtherResolution = {4};
      if (withBroken) options.Broken = {3};
      testing_support::ScopedReportFlow mode(c.method == CalcMethodOwnEvents ? ReportModeWavePrint : ReportModeTotalTable);
      Cable cable(options);
      if (c.method == CalcMethodReferenceDistance)
        cable.UseReferenceDistanceMethod();
      else
        cable.UseMarkerMethod();
      ReportData& r = cable.Report();
      if (c.method == CalcMethodOwnEvents) {
        r.SetMasterMode(1, 1);
        r.SetEventPrint(0);
        r.SetWaveImage(1);
      }
      ASSERT_EQ(r.GetCalcMethod(), c.method);
      // Each run starts from the same master: Marker Editing reorders core 0's flags.
      const MasterFileData initial = r;
      const CalcOutcome serial = RunAll(r, 1);
      EXPECT_FALSE(serial.Values.empty());
      for (int32_t threads : {2, 8}) {
        static_cast<MasterFileData&>(r) = initial;
        for (int32_t core = 0; core < kMaxReportCores; ++core) r.SetCoreUsable(core, 1);
        const CalcOutcome parallel = RunAll(r, threads);
        EXPECT_TRUE(parallel == serial) << threads << " threads:" << Difference(parallel, serial);
      }
    }
  }
}

TEST_F(ReportCalcParallel, CancelLeavesTheSerialPrefix) {
  for (int32_t method : {0, 1}) {
    CableOptions options;
    options.Cores = 40;
    Cable cable(options);
    if (method == 1)
      cable.UseMarkerMethod();
    else
      cable.UseReferenceDistanceMethod();
    ReportData& r = cable.Report();
    const MasterFileData initial = r;
    ReportCalculation calc(r);
    calc.Start(4);
    // A few ticks: until some steps are in.
    while (calc.GetMergedSteps() < 2 && calc.Step()) {
    }
    calc.Cancel();
    EXPECT_FALSE(calc.HasWorkers());
    const int32_t taken = calc.GetMergedSteps();
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, method == 1 ? 40 : 80) << "cancelled before the end";
    EXPECT_EQ(calc.Step(), 0) << "a cancelled run takes nothing more";
    EXPECT_EQ(calc.GetMergedSteps(), taken);
    const CalcOutcome cancelled = OutcomeOf(r);

    static_cast<MasterFileData&>(r) = initial;
    ReportCalculation serial(r);
    serial.Start(1);
    for (int32_t step = 0; step < taken; ++step) serial.Step();
    const CalcOutcome prefix = OutcomeOf(r);
    EXPECT_TRUE(prefix == cancelled) << "method " << method << ", " << taken << " steps:" << Difference(prefix, cancelled);
  }
}

// Four cores measured both ways: the losses and reflections found are the ones built in.
TEST_F(ReportCalcEndToEnd, FourCoresBothWays) {
  const double rlHeight = PeakHeightForReturnLoss(kConnectorRl, 200, 50000);
  for (int32_t method : {0, 1}) {
    SCOPED_TRACE(method == 0 ? "Reference Distance" : "Marker Editing");
    Cable cable(CableOptions{});
    if (method == 1)
      cable.UseMarkerMethod();
    else
      cable.UseReferenceDistanceMethod();
    ReportData& r = cable.Report();
    ReportCalculation calc(r);
    calc.Start(4);
    while (calc.Step()) {
    }
    ASSERT_EQ(r.EventCount[0], 4);
    for (int32_t core = 0; core < 4; ++core) {
      SCOPED_TRACE(core);
      EXPECT_EQ(r.GetCoreUsable(core), 1);
      const double extra = kPerCore * core;
      const double site1[] = {kConnectorLoss, kSplice1Loss, kSplice2Loss};
      const double site2[] = {kSplice2Loss, kSplice1Loss, kConnectorLoss};
      for (int32_t j = 0; j < 3; ++j) {
        // Reference Distance puts M1 on the previous event: a reflection there costs the
        // following loss a little.
        const double tolerance = method == 0 && j == 1 ? 0.1 : 0.02;
        EXPECT_NEAR(r.GetLoss(0, core, j) * 0.001, site1[j] + extra, tolerance) << "site 1 event " << j;
        EXPECT_NEAR(r.GetLoss(1, core, j) * 0.001, site2[j] + extra, tolerance) << "site 2 event " << j;
      }
      EXPECT_NEAR(r.GetReflect(0, core, 0), rlHeight, 500) << "the connector's reflection";
      if (method == 0) {
        // The master keeps the event types in site 1's order; site 2 meets the connector last,
        // the splices first: the reflection is the third event's of its list, its first has none.
        EXPECT_NEAR(r.GetReflect(1, core, 2), rlHeight, 500) << "the connector's reflection from site 2";
        EXPECT_EQ(r.GetReflect(1, core, 0), kNoValue) << "a splice from site 2";
      }
      EXPECT_GT(r.GetReflect(0, core, 3), r.GetReflect(0, core, 0)) << "the end reflects more";
      EXPECT_EQ(r.GetLoss(0, core, 3), kNoValue) << "the fibre end has no splice loss";
      if (method == 1) {
        // Both sites saw every event: each is one event of both.
        for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(r.Event[j].Point[0], -1) << j;
        EXPECT_EQ(r.Event[3].End[0], 1);
        EXPECT_NEAR(r.Event[0].Distance[0] * 1e-6, KmPerSample(FibreOf(0, 0, CableOptions{})) * kConnectorAt, 0.01);
        EXPECT_EQ(r.CalcStatus, CalcStatusOk);
      }
    }
  }
}

}  // namespace

namespace {

class ReportEngineContext : public GlobalFixture {};

// While a report runs the saturation test takes the reference trace of the direction the
// report works on; a calculation step names its own, with settings of its own.
TEST_F(ReportEngineContext, SaturationTraceDuringAReport) {
  ReportData& report = *GlobalReportData();
  SyntheticTraceSetup setup;
  setup.FileType = 1;
  BuildSyntheticTrace(setup, *report.GetRefTrace(1));
  Settings().ReportRunning = 1;
  report.CurrentDirection = 1;
  AnalysisContext c = MakeTraceAnalysisContext();
  EXPECT_EQ(c.Saturation.HasTrace, 1);
  EXPECT_EQ(c.Saturation.FileType, 1);
  report.CurrentDirection = 0;  // site 1's reference trace holds no samples
  EXPECT_EQ(MakeTraceAnalysisContext().Saturation.HasTrace, 0);

  Settings().ReportRunning = 0;
  Settings().RefStartOverride = {1, 55};
  CalculationServices services(Settings(), nullptr);
  ZeltoOtdrData own;
  setup.FileType = 10;
  BuildSyntheticTrace(setup, own);
  services.SetSaturationTrace(&own);
  TraceServices* previous = SetThreadTraceServices(&services);
  c = MakeTraceAnalysisContext();
  services.Settings().RefStartOverride = {};
  SetThreadTraceServices(previous);
  EXPECT_EQ(c.Saturation.FileType, 10) << "the report runs in the step's own settings";
  EXPECT_EQ(c.RefStart.Index, 55);
  EXPECT_EQ(Settings().RefStartOverride.Index, 55) << "the program's settings are not the step's";
  EXPECT_EQ(&GetTraceServices().Settings(), &Settings());
}

}  // namespace
