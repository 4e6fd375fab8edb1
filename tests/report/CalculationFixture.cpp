/*
 * Writes synthetic traces to disk, sets up a report that refers to them, and condenses a
 * calculation's results into a record that can be compared. The constructor stores settings,
 * folders and file names in the report first, since the paths are then built from the report
 * itself. One of the two master methods is chosen afterwards: the distance method fills the events
 * from constants, while the marker method loads core 0 from the files just written. OutcomeOf
 * copies the results out of the report, so two runs can be compared even after the report has
 * changed.
 */
#include "tests/report/CalculationFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/TraceFiles.h"
#include "formats/DataFileRW.h"
#include "platform/Files.h"
#include "trace/ZeltoOtdrData.h"

namespace calc_testing {

SyntheticTraceSetup FibreOf(int32_t core, int32_t site, const CableOptions& options) {
  SyntheticTraceSetup s;
  const double extra = kPerCore * core;
  const bool coarse = std::find(options.OtherResolution.begin(), options.OtherResolution.end(), core) !=
                      options.OtherResolution.end();
  // A coarse core doubles the sample spacing and halves every index, so its events keep their
  // positions: 3000 * 10000 and 1500 * 20000 are the same.
  s.Resolution = coarse ? options.Resolution * 2 : options.Resolution;
  const int32_t scale = coarse ? 2 : 1;
  // Site 2 counts from the far end: the connector at 3000 becomes 11000, or 5500 on a coarse core.
  // Its events are listed in reverse below, so that the indices still ascend: 4500, 8000, 11000.
  auto at = [&](int32_t index) { return (site == 0 ? index : kEndAt - index) / scale; };
  if (site == 0) {
    s.Events = {Connector(at(kConnectorAt), kConnectorLoss + extra, kConnectorRl), Splice(at(kSplice1At), kSplice1Loss + extra),
                Splice(at(kSplice2At), kSplice2Loss + extra)};
  } else {
    s.Events = {Splice(at(kSplice2At), kSplice2Loss + extra), Splice(at(kSplice1At), kSplice1Loss + extra),
                Connector(at(kConnectorAt), kConnectorLoss + extra, kConnectorRl)};
  }
  s.PulseWidth = 200;  // short reflections: the loss fits run up to the next event
  s.EndIndex = kEndAt / scale;
  s.EndReturnLossDb = 14.0;
  s.NoiseDb = 0.01;
  // The files keep absolute levels: a floor this low is no signal to either search.
  s.NoiseFloorDb = 5.0;
  // Distinct for each core and site (core 0 gives 1 and 2, core 1 gives 3 and 4) and the same on
  // every run.
  s.Seed = static_cast<uint32_t>(core * 2 + site + 1);
  if (options.MethodA) s.FrontMaskIndex = 40 / scale;  // a masked launch: search method A
  return s;
}

Cable::Cable(const CableOptions& options) : options_(options), report_(std::make_unique<ReportData>()) {
  ReportData& r = *report_;
  r.NumberOfCore = options.Cores;
  r.SetMeasMode(options.TwoWay);
  r.SetFileType(10);
  r.SetAnalysisSpliceLoss(100);
  r.SetAnalysisReturnLoss(50000);
  r.SetAnalysisEndOfFiber(3000);
  r.SetBackscatterLevel(50000);
  // Must agree with the 1.48 from which UseReferenceDistanceMethod derives its distance factor.
  r.Ior = 1480000;
  for (int32_t site = 0; site < 2; ++site) {
    const std::string folder = dir_.File(site == 0 ? "S1" : "S2");
    platform::MakeDirectory(folder.c_str());
    r.SetSiteDirectory(site, folder.c_str());
    for (int32_t core = 0; core < options.Cores; ++core) {
      char name[16];
      std::snprintf(name, sizeof name, options.NumberedFiles ? "%03d" : "F%03d", core + 1);
      // The name has to be in the report before FilePath is called, which reads it back from
      // there. Core 0 becomes F001, or 001 with numbered files.
      r.SetDataFileName(site, core, name);
      const std::string path = FilePath(site, core);
      // Only site 1's file is spoilt. The report still names it, so a load finds a file that
      // exists but holds plain text.
      const bool broken = site == 0 && std::find(options.Broken.begin(), options.Broken.end(), core) != options.Broken.end();
      if (broken) {
        testing_support::WriteFileBytes(path, "not a trace\r\n");
        continue;
      }
      ZeltoOtdrData t;
      BuildSyntheticTrace(FibreOf(core, site, options), t);
      DataFileRW rw;
      // EXPECT rather than ASSERT, because ASSERT returns from the function and cannot be used in
      // a constructor. After a failed save the loop goes on.
      EXPECT_EQ(rw.Save(path.c_str(), t), 1) << path;
    }
  }
}

std::string Cable::FilePath(int32_t site, int32_t core) const {
  const ReportData& r = *report_;
  return JoinTracePath(r.GetSiteDirectory(site), r.GetDataFileName(site, core), r.GetFileType());
}

void Cable::UseReferenceDistanceMethod() {
  ReportData& r = *report_;
  r.SetMasterMode(0, 0);
  // The master as its window would leave it: each site's events by their distance from the
  // site, direction 1 in its own order.
  const double k = ZeltoOtdrData::GetDistanceFactor(1.48);
  const int32_t site1[] = {kConnectorAt, kSplice1At, kSplice2At, kEndAt};
  // Three events, yet four entries are filled: the fibre end follows the last event at index 3.
  r.SetEventNum(3);
  for (int32_t j = 0; j < 4; ++j) {
    MasterEventData& ev = r.Event[j];
    ev.Init();
    ev.Distance[0] = static_cast<int32_t>(std::lround(k * PositionOf(site1[j])));
    // Direction 1 meets the events in reverse: j = 0 gives 14000 - 9500 = 4500, then 8000 and
    // 11000. The end is 14000 from either site.
    const int32_t mirrored = j < 3 ? kEndAt - site1[2 - j] : kEndAt;
    ev.Distance[1] = static_cast<int32_t>(std::lround(k * PositionOf(mirrored)));
  }
  r.Event[0].Connector[0] = 1;
  r.Event[3].End[0] = 1;
}

void Cable::UseMarkerMethod() {
  ReportData& r = *report_;
  r.SetMasterMode(0, 1);
  // TwoWay is 0 or 1, so this loads one or two reference traces, straight into the report's own
  // objects.
  for (int32_t d = 0; d < options_.TwoWay + 1; ++d) {
    ZeltoOtdrData* ref = r.GetRefTrace(d);
    *ref = ZeltoOtdrData();
    EXPECT_EQ(r.LoadAnalysedTrace(d, 0, *ref, nullptr), 1);
    EXPECT_EQ(ref->EventCount, 5) << "start, three events and the end on site " << d + 1;
  }
  // The master's events as the marker window builds them from site 1.
  r.SetEventNum(3);
  for (int32_t j = 0; j < 4; ++j) r.Event[j].Init();
  // The connector is the first event from site 1 but the third from site 2, hence the different
  // indices.
  r.Event[0].Connector[0] = r.Event[2].Connector[1] = 1;
  r.Event[3].End[0] = 1;
}

namespace {

// Appends the raw bytes of v. This suits plain values only: padding or pointers inside a type
// could make equal contents compare as different.
template <class T>
void Append(std::vector<uint8_t>& out, const T& v) {
  const auto* p = reinterpret_cast<const uint8_t*>(&v);
  out.insert(out.end(), p, p + sizeof v);
}

}  // namespace

CalcOutcome OutcomeOf(const ReportData& r) {
  CalcOutcome o;
  // A core without values adds nothing, so Values can be shorter than cores times
  // kLossValuesPerCore. The usable flags below are taken for all kMaxReportCores, not just the
  // cores in use.
  for (int32_t core = 0; core < r.GetCores(); ++core)
    if (const int32_t* v = r.CoreValues(core)) o.Values.insert(o.Values.end(), v, v + kLossValuesPerCore);
  for (int32_t i = 0; i < kMaxReportCores; ++i) o.Usable.push_back(r.GetCoreUsable(i));
  for (const MasterEventData& ev : r.Event) {
    for (int32_t d = 0; d < 2; ++d) {
      for (int32_t v : {ev.Point[d], ev.Distance[d], ev.End[d], ev.Used[d], ev.Connector[d]}) Append(o.Master, v);
      // Takes the whole name buffer, so bytes behind the terminator count in the comparison too.
      o.Master.insert(o.Master.end(), ev.EventName[d], ev.EventName[d] + sizeof ev.EventName[d]);
    }
    Append(o.Master, ev.ColumnType);
  }
  for (int32_t d = 0; d < 2; ++d) {
    Append(o.Master, r.EventCount[d]);
    o.Master.insert(o.Master.end(), r.StartEventName[d], r.StartEventName[d] + sizeof r.StartEventName[d]);
  }
  o.Status = r.CalcStatus;
  o.Core = r.CalcCore;
  o.Direction = r.CalcDirection;
  o.CurrentDirection = r.CurrentDirection;
  o.Failure = r.LoadFailure;
  return o;
}

bool CalcOutcome::operator==(const CalcOutcome& o) const {
  return Values == o.Values && Usable == o.Usable && Master == o.Master && Status == o.Status && Core == o.Core &&
         Direction == o.Direction && CurrentDirection == o.CurrentDirection && Failure.Core == o.Failure.Core &&
         Failure.Direction == o.Failure.Direction && Failure.Result == o.Failure.Result;
}

}  // namespace calc_testing

namespace calc_testing {

std::string Difference(const CalcOutcome& a, const CalcOutcome& b) {
  std::string out;
  // Names the first differing element, so {1, 2} against {1, 5} gives "at 1: 2 vs 5". Sizes are
  // mentioned only if the common part is equal. For Master the index is a byte offset.
  auto first = [](const auto& x, const auto& y) {
    const size_t n = std::min(x.size(), y.size());
    for (size_t i = 0; i < n; ++i)
      if (x[i] != y[i]) return "at " + std::to_string(i) + ": " + std::to_string(x[i]) + " vs " + std::to_string(y[i]);
    return std::string(x.size() == y.size() ? "" : "sizes differ");
  };
  if (a.Values != b.Values) out += " values " + first(a.Values, b.Values);
  if (a.Usable != b.Usable) out += " usable " + first(a.Usable, b.Usable);
  if (a.Master != b.Master) out += " master " + first(a.Master, b.Master);
  if (a.Status != b.Status || a.Core != b.Core || a.Direction != b.Direction || a.CurrentDirection != b.CurrentDirection)
    out += " state";
  if (a.Failure.Core != b.Failure.Core) out += " failure";
  return out;
}

}  // namespace calc_testing
