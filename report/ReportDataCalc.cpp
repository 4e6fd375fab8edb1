// ReportData: the automatic calculation. Every core's traces are loaded, prepared with the
// report's analysis settings and made to agree with the master; each master event is measured
// and the values stored; the Marker Editing methods rebuild the master's events from the
// reference traces on the way.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "analysis/EventAnalyzer.h"
#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/TraceFiles.h"
#include "formats/DataFileRW.h"
#include "report/ReportCalculation.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "trace/TraceServices.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr double kLightFactor = 1.49896229;  // fibre length per position unit times the IOR
// A trace holds at most this many entries before another event is forced onto it.
constexpr int32_t kMaxEntriesBeforeInsert = 101;
// More merged events than this cannot be shown.
constexpr int32_t kMaxMergedEvents = 100;

// A negative fixed point means that no REF is set, so position 0 is still a valid REF.
bool HasRef(const ZeltoOtdrData& t) { return t.Header && t.Header->FixedPoints[FixedPointRef] >= 0; }
// Without a REF this gives 0, so callers can subtract it unconditionally; a REF at 0 looks the
// same, and only HasRef tells the two apart.
int32_t RefOf(const ZeltoOtdrData& t) { return HasRef(t) ? t.Header->FixedPoints[FixedPointRef] : 0; }
bool IsLoaded(const ZeltoOtdrData* t) { return t && t->GetSampleCount() > 0; }
int32_t LastPosition(const ZeltoOtdrData& t) { return t.IndexToDistance(std::max(t.GetSampleCount() - 1, 0)); }
int32_t EndPosition(const ZeltoOtdrData& t) { return t.EventCount > 0 ? t.Events[t.UsedEventCount() - 1].Position : 0; }
// A negative index means an unset marker and must stay -1; converting it would turn it into a real
// position on the trace.
int32_t MarkerPosition(const ZeltoOtdrData& t, int32_t index) { return index < 0 ? -1 : t.IndexToDistance(index); }
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The highest level from the sample of one position to that of another, less the level at
// the first: the height of a reflection.
int32_t PeakHeight(const ZeltoOtdrData& t, int32_t fromIndex, int32_t toIndex) {
  if (fromIndex < 0) return 0;
  const int32_t base = t.GetLevel(fromIndex);
  // Starting from the base keeps the result from going negative, and a range that ends before it
  // starts gives 0. Levels 100, 140, 120 give a height of 40.
  int32_t top = base;
  for (int32_t i = fromIndex; i <= toIndex && i < t.GetSampleCount(); ++i) top = std::max(top, t.GetLevel(i));
  return Saturate(int64_t{top} - base);
}

// The services of the calling thread for the duration of a step.
class ScopedThreadServices {
 public:
  // Remembers the services that were installed before, so scopes can nest: each destructor puts
  // back what its constructor replaced.
  explicit ScopedThreadServices(TraceServices& services) : previous_(SetThreadTraceServices(&services)) {}
  ~ScopedThreadServices() { SetThreadTraceServices(previous_); }
  // A copy would restore the previous services a second time, possibly after another scope has
  // installed its own.
  ScopedThreadServices(const ScopedThreadServices&) = delete;
  ScopedThreadServices& operator=(const ScopedThreadServices&) = delete;

 private:
  TraceServices* previous_;
};

// One step's work. It reads the run settings, the layout and a master, and writes only the
// values of its core, the master it rebuilds (Marker Editing methods) and its job.
class CalcStep {
 public:
  // The step keeps references, so all the arguments must outlive it. RunCalcJob passes the same
  // object as master and rebuilt: a row written through rebuilt_ is seen at once through master_,
  // and RunMarkers depends on that. Values may be null; then Set writes nothing and Get returns
  // kNoValue.
  CalcStep(const RptDataData& data, const RptLayoutData& layout, const MasterFileData& master,
           MasterFileData* rebuilt, int32_t* values, CalcJob& job)
      : data_(data), layout_(layout), master_(master), rebuilt_(rebuilt), values_(values), job_(job) {}

  bool MarkerMethod() const { return (job_.Mode == 0 || job_.Mode == 1) && data_.GetMasterMode(job_.Mode) == 1; }

  // The values cover a single core, hence core 0 in the index. Event -1 addresses the start of the
  // fibre. An index outside the array is dropped silently.
  void Set(int32_t direction, int32_t event, int32_t kind, int32_t value) {
    const int32_t i = ReportLossData::IndexOf(direction, 0, event, kind);
    if (values_ && i >= 0 && i < kLossValuesPerCore) values_[i] = value;
  }
  int32_t Get(int32_t direction, int32_t event, int32_t kind) const {
    const int32_t i = ReportLossData::IndexOf(direction, 0, event, kind);
    return values_ && i >= 0 && i < kLossValuesPerCore ? values_[i] : kNoValue;
  }

  // The result code is handed out whether or not the load succeeded; the return value alone says
  // if the trace can be used.
  int32_t LoadTrace(int32_t direction, int32_t core, ZeltoOtdrData& trace, int32_t* result) const {
    const std::string path =
        FindTracePath(data_.GetSiteDirectory(direction), data_.GetDataFileName(direction, core), data_.FileType);
    DataFileRW rw;
    const int32_t ok = rw.Load(path.c_str(), trace);
    if (result) *result = rw.GetResult();
    return ok;
  }

  void ApplyAnalysisSettings(ZeltoOtdrData& trace) const {
    const int32_t image = layout_.WaveImage;
    // In mode 1, with a wave format other than 0 and a wave image other than 1, 3 or 5, the trace
    // keeps the settings it was loaded with.
    if (job_.Mode == 1 && image != 1 && image != 3 && image != 5 && layout_.WaveFormat != 0) return;
    if (!trace.HasBlock()) return;
    OtdrHeader& h = *trace.Header;
    h.SpliceLossThreshold = ClampToWord(data_.AnalysisSpliceLoss);
    h.ReturnLossThreshold = data_.AnalysisReturnLoss;
    h.FiberEndThreshold = ClampToWord(data_.AnalysisEndOfFiber);
    trace.SetApproximationMethod(data_.ApproximationMethod == 1 ? 1 : 0);
    trace.SetBackscatterLevel(data_.BackscatterLevel);
    // The report keeps the IOR in millionths: 1467000 becomes 1.467. Each section gets the same
    // value, so no section keeps an index of its own.
    const double ior = data_.Ior * 1e-6;
    trace.SetIor(ior);
    for (double& s : trace.SectionIors) s = ior;
    trace.Modified = 1;
    // The approximation is switched only when the trace's state differs from the report's, so a
    // repeated call does not apply or undo it twice. The method was set above, before it is
    // applied here.
    if (trace.SupportsApproximation() && data_.ApproximationApplied != trace.ApproximationApplied) {
      if (data_.ApproximationApplied == 1)
        trace.ApplyApproximation();
      else
        trace.UndoApproximation();
    }
  }

  // The master's REF point of the direction onto a trace (cleared when the master has none).
  // Only a change is written: the reference traces are shared by every step.
  void SetMasterRef(ZeltoOtdrData& trace, int32_t direction) const {
    if (!trace.Header) return;
    const int32_t ref = master_.RefSet[direction] == 1 ? master_.RefPosition[direction] : -1;
    if (trace.Header->FixedPoints[FixedPointRef] == ref) return;
    trace.Header->FixedPoints[FixedPointRef] = ref;
    trace.Modified = 1;
  }

  // Replaces the events found on a trace by those of the master trace and has their results
  // computed again. Returns 0 only when some master events found no room; the early exits return 1
  // and leave the trace with the events of its own search.
  int32_t ApplyMasterEvents(int32_t direction, ZeltoOtdrData& trace, ZeltoOtdrData* masterTrace) {
    job_.CurrentDirection = direction;
    const bool marker = MarkerMethod();
    if (marker) SetMasterRef(trace, direction);
    // The settings go in before the search, so that it runs with the report's thresholds and IOR.
    ApplyAnalysisSettings(trace);
    trace.RunAutoSearch();
    if (!masterTrace || !masterTrace->HasBlock() || !trace.HasBlock() ||
        masterTrace->Header->DistanceRange != trace.Header->DistanceRange)
      return 1;
    if (marker) SetMasterRef(*masterTrace, direction);
    const int32_t masterCount = masterTrace->UsedEventCount();
    // Both lists need at least a start and an end entry, since the code below rewrites the first
    // and moves the last.
    if (trace.EventCount < 2 || masterCount < 2) return 1;

    // The start as the master's, the fibre end no further than the master's.
    const OtdrEventData& masterStart = masterTrace->Events[0];
    OtdrEventData& start = trace.Events[0];
    start.Position = masterStart.Position;
    for (int32_t k : {MarkerM1, MarkerY1, MarkerY3, MarkerY2, MarkerM3}) start.Markers[k] = masterStart.Markers[k];
    // M2 is worked out from the position on this trace, while the other start markers are taken
    // over as they are.
    start.Markers[MarkerM2] = trace.DistanceToIndex(masterStart.Position);
    const OtdrEventData& masterEnd = masterTrace->Events[masterCount - 1];
    // The end is only ever pulled back. MoveEndToMarker takes its target from M2, so that marker
    // has to be set first.
    if (masterEnd.Position < LastPosition(trace)) {
      trace.SetMarker(MarkerM2, masterEnd.Position);
      trace.MoveEndToMarker();
    }
    for (int32_t k = 0; k < kMarkerKindCount; ++k) trace.SetMarker(k, -1);

    // Every event between start and end gives way to the master's; the results are computed
    // once below, for all of them.
    trace.Events[1] = trace.Events[trace.EventCount - 1];
    for (int32_t i = 2; i < trace.EventCount; ++i) trace.Events[i] = OtdrEventData();
    trace.EventCount = 2;
    int32_t complete = 1;
    // Runs over the inner events only; the master's start and end were handled above.
    for (int32_t i = 1; i + 1 < masterCount; ++i) {
      // Entries are added while the count is 101 or less, so the list ends with at most 102:
      // start, end and 100 events. A master with 101 inner events loses the last one and the
      // result is 0.
      if (trace.EventCount > kMaxEntriesBeforeInsert) {
        complete = 0;
        break;
      }
      const OtdrEventData& e = masterTrace->Events[i];
      // The search starts after the start entry and stops at the end entry, so these two keep
      // their places even for a master event beyond the end. Events at equal positions stay in the
      // master's order.
      int32_t at = 1;
      while (at < trace.EventCount - 1 && trace.Events[at].Position <= e.Position) ++at;
      // Shifts from the back, so that no entry is overwritten before it has been moved; the end
      // entry moves along.
      for (int32_t j = trace.EventCount; j > at; --j) trace.Events[j] = trace.Events[j - 1];
      trace.Events[at] = e;
      trace.Events[at].Role = EventRoleEvent;
      ++trace.EventCount;
    }
    trace.Events[0].SetComment(masterStart.Comment);
    trace.Events[trace.EventCount - 1].SetComment(masterEnd.Comment);

    // The markers must be fitted first, because the results are then computed from them.
    trace.FitEventMarkers(0);
    trace.RecomputeEventResults();
    // The start's Y2 is left in the settings of the calling thread's services and so outlasts this
    // call. During a calculation step these are the services that RunCalcJob installed, not the
    // program's own.
    if (HasRef(trace) && trace.EventCount > 0)
      GetTraceServices().Settings().RefStartOverride = {1, trace.Events[0].Markers[MarkerY2]};
    return complete;
  }

  // The trace loaded and analysed; complete (when given) says whether every master event found
  // room on it.
  int32_t LoadAnalysedTrace(int32_t direction, int32_t core, ZeltoOtdrData& trace, ZeltoOtdrData* masterTrace,
                            int32_t* result, int32_t* complete) {
    // When the load fails, complete is still 1; the return value has to be checked for the
    // failure.
    const int32_t loaded = LoadTrace(direction, core, trace, result);
    const int32_t all = loaded ? ApplyMasterEvents(direction, trace, masterTrace) : 1;
    if (complete) *complete = all;
    return loaded;
  }

  // Turns the master's event distance into a position on this trace: distance divided by the
  // length of one position unit, plus the REF. With an unusable IOR every event falls on the REF
  // instead of dividing by zero.
  int32_t GetMasterEventPoint(int32_t direction, int32_t n, const ZeltoOtdrData& trace) const {
    const double k = ZeltoOtdrData::GetDistanceFactor(trace.GetIor());
    if (k <= 0.0) return RefOf(trace);
    return Saturate(int64_t{RoundToInt(master_.GetEventDistance(direction, n) / k)} + RefOf(trace));
  }

  // Puts M1 on the previous event and M3 on the next one, then M2 a little before the event and Y2
  // behind the point where the trace has recovered. Leaves the markers alone when the trace has no
  // data or no events.
  void SetEventMarkers(int32_t direction, int32_t n, ZeltoOtdrData& trace) const {
    if (!trace.HasBlock() || trace.EventCount < 1) return;
    const int32_t p = GetMasterEventPoint(direction, n, trace);
    const bool ref = HasRef(trace);
    const int32_t first = trace.Events[0].Position;
    // The fibre's start that neighbours may not cross: the start event when a REF is set,
    // otherwise the search start. The second value is the fallback for a first event that lies at
    // or before it.
    const int32_t s = ref ? first : trace.SearchStartPosition;
    const int32_t s0 = ref ? trace.SearchStartPosition : trace.Sampling->StartOffset;
    const int32_t f = job_.Mode == 1 && MarkerMethod() ? master_.GetEventCount(direction) : master_.GetEventCount(0);

    int32_t left = 0;
    if (n == 0) {
      left = p > s ? s : s0;
    } else {
      left = GetMasterEventPoint(direction, n - 1, trace);
      // When the start lies between the previous event and this one, M1 moves up to the start, so
      // that the stretch before the event does not reach back across it.
      if (left < s && p > s) left = s;
    }
    int32_t right = 0;
    if (n == f - 1) {
      right = LastPosition(trace);
    } else {
      right = GetMasterEventPoint(direction, n + 1, trace);
      // The mirror case: an event before the start with its neighbour behind it gets the start as
      // its right limit.
      if (p < s && s < right) right = s;
    }

    int64_t leftWidth = 0, rightWidth = 0;
    const ToleranceValue& tolerance = master_.GetM2Y2Diff();
    if (tolerance.GetUnit() != 0) {
      const double k = ZeltoOtdrData::GetDistanceFactor(trace.GetIor());
      // A tolerance given as a length becomes position units, and is cut to the gap on either side
      // so that M2 and Y2 do not pass the neighbours.
      const int64_t w = k > 0.0 ? RoundToInt(RoundToInt(tolerance.GetValue(1) * 1e6) / k) : 0;
      leftWidth = std::min<int64_t>(int64_t{p} - left, w);
      rightWidth = std::min<int64_t>(int64_t{right} - p, w);
    } else {
      // A tolerance in percent is taken of each gap. For an event at 10000 between 8000 and 14000,
      // 10 percent gives 200 on the left and 400 on the right, so M2 goes to 9800.
      const double percent = tolerance.GetValue(0) * 0.01;
      leftWidth = RoundToInt((double(p) - left) * percent);
      rightWidth = RoundToInt((double(right) - p) * percent);
    }

    int32_t m2 = ReportData::ClampTracePoint(trace, Saturate(p - leftWidth));
    const int32_t m1 = ReportData::ClampTracePoint(trace, left);
    // For the event next to the fibre end, M3 stops short of the end by the right width: with the
    // end at 14000 and a width of 400 it goes to 13600. The first event is exempt, even when it is
    // also the last one before the end.
    const int32_t m3 = ReportData::ClampTracePoint(trace, n == f - 2 && n != 0 ? Saturate(right - rightWidth) : right);
    // The search limit is unsigned, so a negative index is raised to 0 first; cast as it is, it
    // would become a huge limit.
    const int32_t recovery = GetTraceServices().Engine().FindRecoveryPoint(
        trace, trace.DistanceToIndex(p), static_cast<uint32_t>(std::max(trace.DistanceToIndex(m3), 0)));
    int32_t y2 = ReportData::ClampTracePoint(trace, Saturate(int64_t{trace.IndexToDistance(recovery)} + rightWidth));
    // Keeps M2 from falling before M1 and Y2 from passing M3, which a long recovery or a wide
    // tolerance could otherwise cause.
    if (m2 <= m1) m2 = m1;
    if (y2 >= m3) y2 = m3;
    // Nothing follows the fibre end, so its Y2 takes the whole stretch up to M3.
    if (n >= 0 && n < kMaxMasterEvents && master_.Event[n].End[0] == 1) y2 = m3;
    for (int32_t k = 0; k < kMarkerKindCount; ++k) trace.SetMarker(k, -1);
    trace.SetMarker(MarkerM1, m1);
    trace.SetMarker(MarkerM2, m2);
    trace.SetMarker(MarkerY2, y2);
    trace.SetMarker(MarkerM3, m3);
  }

  // Measures every master event on one trace. SetEventMarkers must run first in each round,
  // because the values below are taken at the markers it leaves on the trace.
  void StoreTraceLosses(int32_t direction, ZeltoOtdrData& trace) {
    const int32_t events = std::clamp(master_.EventCount[0], 0, kMaxMasterEvents);
    for (int32_t i = 0; i < events; ++i) {
      SetEventMarkers(direction, i, trace);
      const MasterEventData& ev = master_.Event[i];
      // The event types are kept in site 1's order; site 2 lists the same events from the far
      // end, so its event i is site 1's event count - 2 - i (the fibre end stays last).
      const MasterEventData& type = direction == 1 && i + 1 < events ? master_.Event[events - 2 - i] : ev;
      // The fibre end has no splice loss. For other events a missing loss is not stored, so the
      // value already held stays.
      if (ev.End[0] != 1) {
        const int32_t loss = trace.GetSpliceLoss();
        if (loss != NoValue) Set(direction, i, 0, loss);
      }
      // Only connectors and the fibre end get a reflection height. With 5 events, event 0 of site
      // 2 takes its type from row 3 and event 3 from row 0, while row 4 is the end for both.
      if (type.Connector[0] == 1 || ev.End[0] == 1)
        Set(direction, i, 1,
            PeakHeight(trace, trace.DistanceToIndex(trace.GetMarker(MarkerM2)),
                       trace.DistanceToIndex(trace.GetMarker(MarkerY2))));
    }
  }

  // The markers M1, M2, Y2 and M3 of an event of the source direction's reference trace on
  // the trace of the target direction: at its own sample indexes for an event of the trace's
  // own direction; for one of the other direction at its place on this trace (its distance
  // from this direction's start), with the same spacing around it.
  void PlaceSourceMarkers(int32_t source, int32_t target, int32_t traceEvent, ZeltoOtdrData& trace) const {
    const ZeltoOtdrData* reference = data_.GetRefTrace(source);
    for (int32_t k = 0; k < kMarkerKindCount; ++k) trace.SetMarker(k, -1);
    // The markers are cleared before this check, so an event that does not exist leaves M2 at -1;
    // StoreMarkerEventValues takes that as nothing to measure.
    if (!reference || traceEvent < 0 || traceEvent >= reference->UsedEventCount()) return;
    const OtdrEventData& e = reference->Events[traceEvent];
    const int32_t kinds[] = {MarkerM1, MarkerM2, MarkerY2, MarkerM3};
    if (source == target) {
      for (int32_t k : kinds) trace.SetMarker(k, MarkerPosition(trace, e.Markers[k]));
      return;
    }
    // Seen from this side, an event lies as far from the start as it lies from the end on the
    // other trace. With the REF at 1000, the other end at 50000 and the event at 20000, its place
    // is 31000.
    const int64_t place = int64_t{RefOf(trace)} + EndPosition(*reference) - e.Position;
    const int32_t at = trace.DistanceToIndex(Saturate(place));
    const int32_t last = std::max(trace.GetSampleCount() - 1, 0);
    for (int32_t k : kinds) {
      if (e.Markers[k] < 0 || e.Markers[MarkerM2] < 0) continue;
      // M2 lands on the place itself and the others keep their offset from it in samples: with the
      // place at 3100, an M1 of 1950 and an M2 of 2000, M1 goes to 3050. The spacing is carried
      // over, not mirrored.
      const int64_t index = int64_t{at} + e.Markers[k] - e.Markers[MarkerM2];
      trace.SetMarker(k, trace.IndexToDistance(static_cast<int32_t>(std::clamp<int64_t>(index, 0, last))));
    }
  }

  // Stores the start's values and those of master event b in the target direction's list. The
  // source says whose reference trace the event comes from, and traceEvent is its index there. The
  // End flag of row b must be right before the call, since it decides what is stored.
  void StoreMarkerEventValues(int32_t source, int32_t b, int32_t traceEvent, int32_t target, ZeltoOtdrData& trace) {
    if (!trace.HasBlock() || trace.EventCount < 1 || b < 0 || b >= kMaxMasterEvents) return;
    const MasterEventData& ev = master_.Event[b];
    const bool end = ev.End[0] == 1;
    PlaceSourceMarkers(source, target, traceEvent, trace);
    const int32_t m2 = trace.GetMarker(MarkerM2);
    if (end && m2 >= 0) {
      // The reflection of the end lasts about a pulse: 1.5 windows of it after M2, in
      // position units.
      const OtdrHeader& h = *trace.Header;
      int32_t w = h.Resolution > 0 ? h.PulseWidth * 1000 / h.Resolution : 0;
      // Short pulses get a window of 50, longer ones 20 more than their own width, up to 1000. A
      // pulse width of 100 at resolution 500 gives 200, then 220, and Y2 lands 16500 positions
      // behind M2.
      w = std::min(w > 49 ? w + 20 : 50, 1000);
      trace.SetMarker(MarkerY2, ReportData::ClampTracePoint(trace, Saturate(m2 + int64_t{RoundToInt(1.5 * w * h.Resolution * 0.1)})));
    }

    // The start's values belong to the direction, not to event b; each call writes them again.
    const OtdrEventData& start = trace.Events[0];
    if (start.SpliceLoss != NoValue) Set(target, -1, 0, start.SpliceLoss);
    // Table format 2 shows the return loss itself, even when it has no value; the other formats
    // show the height of the reflection.
    if (layout_.TableFormat == 2)
      Set(target, -1, 1, start.ReturnLoss);
    else if (start.ReturnLoss != NoValue)
      Set(target, -1, 1, PeakHeight(trace, start.Markers[MarkerM2], start.Markers[MarkerY2]));

    int32_t splice = NoValue, returnLoss = NoValue, exact = 1;
    // An event of the trace's own direction already has its results in the event table, under the
    // same index as on the reference trace because ApplyMasterEvents took the events from there.
    // An event of the other direction is not in that table and is measured at the markers placed
    // above.
    if (source == target && traceEvent >= 0 && traceEvent < trace.UsedEventCount()) {
      const OtdrEventData& e = trace.Events[traceEvent];
      splice = e.SpliceLoss;
      returnLoss = e.ReturnLoss;
      exact = e.ReturnLossExact;
    } else if (m2 >= 0) {
      splice = trace.GetSpliceLoss();
      returnLoss = trace.GetReturnLoss();
      exact = trace.IsReturnLossExact();
    }
    if (!end && splice != NoValue) Set(target, b, 0, splice);
    // Format 2 also stores a missing return loss, which overwrites an older value, and then marks
    // it as exact.
    if (layout_.TableFormat == 2) {
      Set(target, b, 1, returnLoss);
      Set(target, b, 2, returnLoss == NoValue ? 1 : exact);
    } else if (ev.Connector[0] == 1 || end) {
      Set(target, b, 1,
          PeakHeight(trace, trace.DistanceToIndex(trace.GetMarker(MarkerM2)),
                     trace.DistanceToIndex(trace.GetMarker(MarkerY2))));
    }
  }

  // Stores the results of one of the trace's own events as row b. Missing results are skipped, so
  // the earlier value stays. Whether it is the fibre end is read from the trace's own event, not
  // from the master.
  void StoreOwnEventValues(int32_t direction, int32_t b, int32_t traceEvent, ZeltoOtdrData& trace) {
    if (trace.EventCount < 1 || traceEvent < 0 || traceEvent >= trace.UsedEventCount()) return;
    auto store = [&](int32_t event, int32_t kind, int32_t v) {
      if (v != NoValue) Set(direction, event, kind, v);
    };
    const OtdrEventData& start = trace.Events[0];
    store(-1, 0, start.SpliceLoss);
    store(-1, 1, start.ReturnLoss);
    const OtdrEventData& e = trace.Events[traceEvent];
    const bool end = e.Role == EventRoleEnd;
    if (!end) store(b, 0, e.SpliceLoss);
    if (end || trace.GetEventKind(traceEvent) == 0) store(b, 1, e.ReturnLoss);
    store(b, 3, e.CumulativeLoss);
    store(b, 4, e.LossPerDistance);
  }

  // ---- the steps

  void RunReferenceDistance(int32_t core, int32_t direction, CalculationServices& services) {
    ZeltoOtdrData trace;
    const ZeltoOtdrData* reference = data_.GetRefTrace(direction);
    // The saturation test uses the reference trace if it is loaded, otherwise the trace about to
    // be loaded. That trace is local to this step; RunCalcJob resets the pointer once the step has
    // returned.
    services.SetSaturationTrace(IsLoaded(reference) ? reference : &trace);
    // No master trace is passed, so the trace keeps the events of its own search; the master's
    // events are located by distance in StoreTraceLosses. If the load fails, the stored values
    // stay as they were.
    if (!LoadAnalysedTrace(direction, core, trace, nullptr, nullptr, nullptr)) return;  // skipped
    if (trace.Ior <= 0) {
      job_.Usable = 0;  // no length can be had from this trace
      return;
    }
    StoreTraceLosses(direction, trace);
  }

  // Steps 1 and 2 of both Marker Editing methods: the core's traces, loaded against the
  // reference traces. Returns the factor that turns positions into master distances by the
  // report's IOR; 0 when the step goes no further: a trace did not load (the calculation
  // stops) or there is no IOR to divide by.
  double LoadCoreTraces(int32_t core, ZeltoOtdrData (&traces)[2], CalculationServices& services) {
    job_.Usable = 1;
    for (int32_t d = 0; d < master_.GetDirectionCount(); ++d) {
      ZeltoOtdrData* reference = data_.GetRefTrace(d);
      services.SetSaturationTrace(IsLoaded(reference) ? reference : &traces[d]);
      int32_t result = DataFileLoaded, complete = 1;
      if (!LoadAnalysedTrace(d, core, traces[d], reference, &result, &complete)) {
        job_.Usable = 0;
        // Stopping here means that later cores are not calculated, so MergeCalcJob marks this core
        // and all after it as unusable.
        job_.UnusableFrom = core;
        job_.LoadDirection = d;
        job_.LoadResult = result;
        job_.Stop = 1;
        return 0.0;
      }
      const bool sameRange = reference && reference->Header && traces[d].Header &&
                             reference->Header->DistanceRange == traces[d].Header->DistanceRange &&
                             reference->Header->Resolution == traces[d].Header->Resolution;
      // A core that does not match its reference is only marked as unusable; the step goes on and
      // still measures it.
      if (!sameRange || !complete || traces[d].Ior <= 0) job_.Usable = 0;
    }
    if (!rebuilt_) return 0;
    if (data_.Ior <= 0) {
      job_.Usable = 0;
      return 0;
    }
    // With an IOR of 1467000 the factor is 1.49896229 / 1.467, about 1.02179, so position 10000
    // becomes distance 10217 after truncation.
    return kLightFactor / (data_.Ior * 1e-6);
  }

  void RunMarkers(int32_t core, CalculationServices& services);
  void RunOwnEvents(int32_t core, CalculationServices& services);

 private:
  const RptDataData& data_;
  const RptLayoutData& layout_;
  const MasterFileData& master_;
  MasterFileData* rebuilt_;
  int32_t* values_;
  CalcJob& job_;
};

// Builds one event list from both reference traces. Direction 0's list is merged by distance from
// its own events and those of direction 1, direction 1's list is its mirror image, and events that
// nearly coincide are then joined. The core's values are stored along the way and move with their
// rows.
void CalcStep::RunMarkers(int32_t core, CalculationServices& services) {
  ZeltoOtdrData traces[2];
  const double k = LoadCoreTraces(core, traces, services);
  if (k <= 0.0) return;
  MasterFileData& master = *rebuilt_;
  const bool twoWay = master.GetDirectionCount() == 2;
  // The connector and used flags are moved into the merged order on the first core only. In serial
  // steps later cores start from the master that already has them in that order, and moving them
  // again would mix them up.
  const bool carryFlags = twoWay && core == 0;
  const ZeltoOtdrData* refs[2] = {data_.GetRefTrace(0), data_.GetRefTrace(1)};
  if (!refs[0] || (twoWay && !refs[1])) return;

  int32_t count = 0;       // master events of direction 0, the fibre end included
  int32_t firstOwn1 = 1;   // direction 1's first own event
  bool overflow = false;
  std::vector<int32_t> carriedConnector, carriedUsed;
  auto distance = [&](int64_t positions) { return TruncateToInt(k * static_cast<double>(positions)); };

  // Direction 0 must come first: direction 1 reads the row count and the Point entries that
  // direction 0 leaves.
  for (int32_t i = 0; i < (twoWay ? 2 : 1) && !overflow; ++i) {
    ZeltoOtdrData& trace = traces[i];
    const ZeltoOtdrData& own = *refs[i];
    const ZeltoOtdrData* other = twoWay ? refs[1 - i] : nullptr;
    const int32_t o = 1 - i;
    const int32_t ownRef = RefOf(own);
    const int32_t ownEnd = own.UsedEventCount() - 1;
    const int32_t otherEndPosition = other ? EndPosition(*other) : 0;
    if (ownEnd < 1 || trace.EventCount < 1) break;

    for (int32_t kd = 0; kd < kMarkerKindCount; ++kd) trace.SetMarker(kd, -1);
    for (int32_t kd : {MarkerM1, MarkerM2, MarkerY2, MarkerM3})
      trace.SetMarker(kd, MarkerPosition(trace, own.Events[0].Markers[kd]));
    const int32_t refLoss = trace.GetSpliceLoss();
    if (refLoss != NoValue) Set(i, -1, 0, refLoss);

    // Own events are taken forward from index 1, as index 0 is the start. The other direction's
    // are taken backward from the last one before its end, so both sequences come with growing
    // distance from this side.
    int32_t l = i == 1 ? firstOwn1 : 1;
    int32_t m = other ? other->UsedEventCount() - 2 : 0;
    // Writes own event l into row p. End is cleared before the values are stored, because
    // StoreMarkerEventValues reads it and would skip the splice loss of a row still marked as the
    // fibre end.
    auto takeOwn = [&](int32_t p) {
      MasterEventData& ev = master.Event[p];
      ev.End[0] = 0;
      ev.Point[i] = i;
      ev.Distance[i] = distance(int64_t{own.Events[l].Position} - ownRef);
      ev.SetEventName(i, own.Events[l].Comment);
      StoreMarkerEventValues(i, p, l, i, trace);
      ++l;
    };
    // Like takeOwn, for an event that only the other direction's trace has: the distance is
    // counted back from that trace's end, and m moves down.
    auto takeOther = [&](int32_t p) {
      MasterEventData& ev = master.Event[p];
      ev.End[0] = 0;
      ev.Point[i] = o;
      ev.Distance[i] = distance(int64_t{otherEndPosition} - other->Events[m].Position);
      ev.SetEventName(i, other->Events[m].Comment);
      StoreMarkerEventValues(o, p, m, i, trace);
      --m;
    };

    int32_t p = 0;
    if (i == 0) {
      bool othersBeyondEnd = false;
      // How far direction 0's trace reaches, counted from its REF like the distances it is
      // compared with.
      const int64_t reach = int64_t{EndPosition(trace)} - RefOf(trace);
      for (;;) {
        const bool ownLeft = l < ownEnd;
        bool otherLeft = other && !othersBeyondEnd && m >= 1;
        const int64_t g = otherLeft ? int64_t{otherEndPosition} - other->Events[m].Position : 0;
        if (otherLeft && g > reach) {
          // This and every later event of direction 1 lie beyond direction 0's end: direction
          // 1 leaves them out of its own list too.
          firstOwn1 = m + 1;
          // From here on only own events are taken. If m is 2 at this point, direction 1's events
          // 1 and 2 are beyond the end and its own list begins with event 3.
          othersBeyondEnd = true;
          otherLeft = false;
        }
        if (!ownLeft && !otherLeft) break;
        if (p >= kMaxMasterEvents - 1) {  // the fibre end needs the last place
          overflow = true;
          // The rows filled so far are still reported, so MergeCalcJob copies them back.
          job_.Events[0] = p;
          break;
        }
        // The nearer event goes first; at equal distance the own event wins.
        const bool own0 = ownLeft && (!otherLeft || g >= int64_t{own.Events[l].Position} - ownRef);
        if (carryFlags) {
          // Row l - 1 holds the flags of own event l, since the rows do not list the start.
          // Direction 1's flags are in the second entry of row m - 1. They are collected in
          // vectors because rows written now may still have to be read for later events.
          const MasterEventData& before = own0 ? master.Event[std::max(l - 1, 0)] : master.Event[std::max(m - 1, 0)];
          carriedConnector.push_back(own0 ? before.Connector[0] : before.Connector[1]);
          carriedUsed.push_back(own0 ? before.Used[0] : before.Used[1]);
        }
        if (own0)
          takeOwn(p);
        else
          takeOther(p);
        ++p;
      }
      count = p + 1;
    } else {
      // Direction 1 lists the same events in mirrored order: its own where direction 0 took
      // one of direction 1's, direction 0's where direction 0 took its own.
      for (; p < count - 1; ++p) {
        // Mirrors the rows ahead of the fibre end: with a count of 6, row 0 pairs with row 4 and
        // row 4 with row 0, while row 5 is the end for both.
        const int32_t q = count - 2 - p;
        const bool fromOne = master.Event[q].Point[0] == 1;
        if (fromOne && l < ownEnd) {
          takeOwn(p);
        } else if (!fromOne && m >= 1) {
          takeOther(p);
        } else {
          MasterEventData& ev = master.Event[p];  // nothing left to pair it with
          ev.End[0] = 0;
          ev.Point[i] = -1;
          ev.Distance[i] = 0;
          ev.SetEventName(i, "");
        }
      }
    }
    if (overflow) break;

    MasterEventData& end = master.Event[count - 1];
    // Set before the values are stored, so that the last row gets the height of the end reflection
    // and no splice loss.
    end.End[0] = 1;
    end.Point[i] = i;
    end.SetEventName(i, own.Events[ownEnd].Comment);
    StoreMarkerEventValues(i, count - 1, ownEnd, i, trace);
    end.Distance[i] = distance(int64_t{own.Events[ownEnd].Position} - ownRef);
    job_.Events[i] = count;
  }
  // Returns before the event count is set; the stop flag keeps the calculation from going on to
  // the next core.
  if (overflow) {
    job_.Status = CalcStatusTooManyEvents;
    job_.Stop = 1;
    return;
  }
  if (count < 1) return;

  if (carryFlags) {
    for (int32_t p = 0; p + 1 < count && p < static_cast<int32_t>(carriedConnector.size()); ++p) {
      master.Event[p].Connector[0] = carriedConnector[static_cast<size_t>(p)];
      master.Event[p].Used[0] = carriedUsed[static_cast<size_t>(p)];
    }
    // Tells MergeCalcJob how many rows of flags to copy back.
    job_.Flags = count;
  }

  // Events of the two directions at nearly the same distance are one event.
  int32_t n = count;
  if (twoWay) {
    // Closes row "from" in one direction's list by moving the later rows up by one, with their
    // values. The two directions drop different rows, so each is moved on its own; the End flags
    // do not move and are set again at the end.
    auto moveDown = [&](int32_t d, int32_t from, int32_t total) {
      for (int32_t j = from; j + 1 < total; ++j) {
        MasterEventData& to = master.Event[j];
        const MasterEventData& next = master.Event[j + 1];
        to.Point[d] = next.Point[d];
        to.Distance[d] = next.Distance[d];
        std::memcpy(to.EventName[d], next.EventName[d], sizeof to.EventName[d]);
        if (carryFlags && d == 0) {
          to.Connector[0] = next.Connector[0];
          to.Used[0] = next.Used[0];
        }
        for (int32_t kind = 0; kind < 3; ++kind) Set(d, j, kind, Get(d, j + 1, kind));
      }
    };
    for (int32_t q = 0; q + 1 < n; ++q) {
      const int64_t before = q == 0 ? 0 : master.Event[q - 1].Distance[0];
      // The window is 6 percent of the distance to the previous event. With events at 10000 and
      // 20000 it is 600: an event at 20500 can be joined to the second one, an event at 20700
      // cannot.
      const int64_t w = RoundToInt(0.06 * static_cast<double>(master.Event[q].Distance[0] - before));
      int32_t g = q + 1;
      // The last row is left out, so the fibre end is not joined to an event.
      while (g + 1 < n && std::abs(int64_t{master.Event[g].Distance[0]} - master.Event[q].Distance[0]) <= w) {
        // Two neighbouring rows from the same direction are separate events on one trace, so they
        // are not joined.
        if (master.Event[g - 1].Point[0] == master.Event[g].Point[0]) {
          ++g;
          continue;
        }
        // Row g of direction 0 is this row of direction 1. With n = 6 and g = 3 it is row 1, and
        // the partner g - 1 is row 2.
        const int32_t mirrored = n - g - 2;
        // Each direction should keep what it measured at its own event. If row g came from
        // direction 1, direction 1's own values are moved to the row that survives; otherwise
        // direction 0's are. The moveDown calls then drop the other row.
        if (master.Event[g].Point[0] == 1) {
          for (int32_t kind = 0; kind < 3; ++kind) Set(1, mirrored + 1, kind, Get(1, mirrored, kind));
          master.Event[mirrored + 1].Distance[1] = master.Event[mirrored].Distance[1];
        } else {
          for (int32_t kind = 0; kind < 3; ++kind) Set(0, g - 1, kind, Get(0, g, kind));
          master.Event[g - 1].Distance[0] = master.Event[g].Distance[0];
        }
        moveDown(0, g, n);
        moveDown(1, mirrored, n);
        // Reduced only after both moves, which need the old count. g stays where it is, because
        // the next row has moved into its place.
        --n;
        // -1 marks an event known from both sides, so the loop below does not copy a loss over
        // either measured value.
        master.Event[g - 1].Point[0] = -1;
        master.Event[mirrored].Point[1] = -1;
      }
    }
    // An event seen from one site only gives its loss to the other site's list too.
    for (int32_t q = 0; q + 1 < n; ++q) {
      const int32_t mirrored = n - q - 2;
      if (master.Event[q].Point[0] == 0)
        Set(1, mirrored, 0, Get(0, q, 0));
      else if (master.Event[q].Point[0] == 1)
        Set(0, q, 0, Get(1, mirrored, 0));
    }
  }

  master.SetEventCount(n, 0);
  job_.Count[0] = 1;
  // The end row has moved up by one for each joined pair, but its flag has not: with 6 rows and
  // one pair, row 4 is now the end and still has its flag cleared.
  master.Event[n - 1].End[0] = 1;
  job_.Status = CalcStatusOk;
  // The fibre end does not count, so 100 events and the end are still accepted. The list is
  // complete at this point and is merged into the report even when it is too long.
  if (n - 1 > kMaxMergedEvents) {
    job_.Status = CalcStatusTooManyEvents;
    job_.Stop = 1;
  }
}

// Gives each direction a list of its own trace's events, without pairing the two. Names come from
// the reference trace at the same index, and are empty where it has fewer events.
void CalcStep::RunOwnEvents(int32_t core, CalculationServices& services) {
  ZeltoOtdrData traces[2];
  const double k = LoadCoreTraces(core, traces, services);
  if (k <= 0.0) return;
  MasterFileData& master = *rebuilt_;
  for (int32_t i = 0; i < master.GetDirectionCount(); ++i) {
    ZeltoOtdrData& trace = traces[i];
    const ZeltoOtdrData* reference = data_.GetRefTrace(i);
    const int32_t refCount = reference ? reference->UsedEventCount() : 0;
    master.SetStartEventName(i, refCount > 0 ? reference->Events[0].Comment : "");
    job_.StartName[i] = 1;
    const int32_t entries = trace.UsedEventCount();
    int32_t written = 0;
    // Entry 0 is the start and gets no row, so entry s goes to row s - 1 and the last entry
    // becomes the fibre end.
    for (int32_t s = 1; s < entries && s - 1 < kMaxMasterEvents; ++s) {
      const int32_t b = s - 1;
      MasterEventData& ev = master.Event[b];
      ev.End[i] = s == entries - 1 ? 1 : 0;
      // The calculation is done in floating point from the first factor on, so the subtraction of
      // the REF cannot overflow an integer.
      ev.Distance[i] = TruncateToInt(k * (double{1.0} * trace.Events[s].Position - RefOf(trace)));
      ev.SetEventName(i, s < refCount ? reference->Events[s].Comment : "");
      StoreOwnEventValues(i, b, s, trace);
      written = b + 1;
    }
    master.SetEventCount(written, i);
    job_.Events[i] = written;
    job_.Count[i] = 1;
  }
}

}  // namespace

// ---- CalculationServices

CalculationServices::CalculationServices(const ZeltoAppData& settings, TraceServices* forward)
    : settings_(settings), forward_(forward) {
  // The readers take the report's zoom mode, and the saturation test the report's trace.
  settings_.ReportRunning = 1;
}

// With a forward target the warning is shown at once. Otherwise it is kept in the current job
// until MergeCalcJob shows it; with neither it is dropped.
void CalculationServices::ShowWarning(int32_t first, int32_t second) {
  if (forward_)
    forward_->ShowWarning(first, second);
  else if (job_)
    job_->Warnings.emplace_back(first, second);
}

// ---- the operations of the report

namespace {

// Fills in the report's mode, which decides the settings and the marker method, for single
// operations that run outside a calculation job.
CalcJob& ScratchJob(CalcJob& job, const ReportFlow& flow) {
  job.Mode = flow.GetMode();
  return job;
}

}  // namespace

int32_t ReportData::LoadTrace(int32_t direction, int32_t coreIndex, ZeltoOtdrData& trace, int32_t* result) const {
  CalcJob job;
  return CalcStep(*this, *this, *this, nullptr, nullptr, job).LoadTrace(direction, coreIndex, trace, result);
}

void ReportData::ApplyAnalysisSettings(ZeltoOtdrData& trace) const {
  CalcJob job;
  CalcStep(*this, *this, *this, nullptr, nullptr, ScratchJob(job, *gReportFlow)).ApplyAnalysisSettings(trace);
}

int32_t ReportData::ApplyMasterEvents(int32_t direction, ZeltoOtdrData& trace, ZeltoOtdrData* masterTrace) {
  CalcJob job;
  const int32_t complete =
      CalcStep(*this, *this, *this, nullptr, nullptr, ScratchJob(job, *gReportFlow)).ApplyMasterEvents(direction, trace, masterTrace);
  // The step notes the direction only in its scratch job, which is thrown away, so it is set on
  // the report here.
  CurrentDirection = direction;
  return complete;
}

int32_t ReportData::LoadAnalysedTrace(int32_t direction, int32_t coreIndex, ZeltoOtdrData& trace,
                                      ZeltoOtdrData* masterTrace, int32_t* result) {
  const int32_t loaded = LoadTrace(direction, coreIndex, trace, result);
  if (loaded) ApplyMasterEvents(direction, trace, masterTrace);
  return loaded;
}

// Puts the calculation back to the first core and direction and forgets the last load failure. It
// has to run before the first step.
void ReportData::StartCalculation() {
  CalcCore = 0;
  CalcDirection = 0;
  LoadFailure = CalcLoadFailure{};
  // A (core, direction) that is never measured keeps no value, not a measured 0.
  if (ReportLossData::Reset(NumberOfCore))
    for (int32_t core = 0; core < GetCores(); ++core) std::fill_n(CoreValues(core), kLossValuesPerCore, kNoValue);
}

int32_t ReportData::GetCalcCoreCount() const { return std::clamp(NumberOfCore, 0, kMaxReportCores); }

// Any master mode other than 1 measures at the master's distances. In mode 1 the wave print
// without event print lists each trace's own events, and everything else uses the merged list.
int32_t ReportData::GetCalcMethod() const {
  const int32_t mode = gReportFlow->GetMode();
  if (GetMasterMode(mode) != 1) return CalcMethodReferenceDistance;
  return mode == ReportModeWavePrint && EventPrint == 0 ? CalcMethodOwnEvents : CalcMethodMarkers;
}

// Creates the input of one step, with its own copy of the values and, for the Marker Editing
// methods, of the master. The step can then work without changing the report until MergeCalcJob
// takes the results over.
std::unique_ptr<CalcJob> ReportData::NewCalcJob(int32_t method, int32_t coreIndex, int32_t direction,
                                                const MasterFileData* master) const {
  auto job = std::make_unique<CalcJob>();
  job->Method = method;
  job->Mode = gReportFlow->GetMode();
  job->Core = coreIndex;
  job->Direction = method == CalcMethodReferenceDistance ? direction : -1;
  std::fill(std::begin(job->Values), std::end(job->Values), kNoValue);
  // The step starts from the values its core (or its direction of the core) holds.
  if (const int32_t* values = CoreValues(coreIndex)) {
    // A reference distance job covers one direction, which is half of the core's values; the other
    // methods take both halves.
    const int32_t from = job->Direction >= 0 ? ReportLossData::IndexOf(job->Direction, 0, -1, 0) : 0;
    const int32_t size = job->Direction >= 0 ? kLossValuesPerCore / 2 : kLossValuesPerCore;
    std::copy(values + from, values + from + size, job->Values + from);
  }
  if (method != CalcMethodReferenceDistance && master) job->Master = std::make_unique<MasterFileData>(*master);
  return job;
}

// Runs one step with the given services installed for the calling thread. The report is only read;
// results, warnings and status go into the job. Without a master of its own the job reads the
// report's, and there is nothing to rebuild.
void ReportData::RunCalcJob(CalcJob& job, CalculationServices& services) const {
  ScopedThreadServices installed(services);
  services.SetJob(&job);
  const MasterFileData& master = job.Master ? *job.Master : static_cast<const MasterFileData&>(*this);
  CalcStep step(*this, *this, master, job.Master.get(), job.Values, job);
  switch (job.Method) {
    case CalcMethodReferenceDistance: step.RunReferenceDistance(job.Core, job.Direction, services); break;
    case CalcMethodMarkers: step.RunMarkers(job.Core, services); break;
    default: step.RunOwnEvents(job.Core, services); break;
  }
  // The services may outlive the job and the step's local traces, so no pointer to them may
  // remain.
  services.SetJob(nullptr);
  services.SetSaturationTrace(nullptr);
}

// Writes a finished job into the report and moves on to the next step. Returns 1 while steps are
// left and 0 at the end or after a stop.
int32_t ReportData::MergeCalcJob(CalcJob& job) {
  if (int32_t* values = CoreValues(job.Core)) {
    // Copies back only the part the job owns, so the jobs for the two directions of a core do not
    // overwrite each other's values.
    const int32_t from = job.Direction >= 0 ? ReportLossData::IndexOf(job.Direction, 0, -1, 0) : 0;
    const int32_t size = job.Direction >= 0 ? kLossValuesPerCore / 2 : kLossValuesPerCore;
    std::copy(job.Values + from, job.Values + from + size, values + from);
  }
  // A negative entry means the step did not decide this, and the report keeps what it has; the
  // status and direction fields below work the same way.
  if (job.Usable >= 0) SetCoreUsable(job.Core, job.Usable);
  if (job.UnusableFrom >= 0)
    for (int32_t i = job.UnusableFrom; i < kMaxReportCores; ++i) SetCoreUsable(i, 0);
  if (job.Master) {
    const MasterFileData& m = *job.Master;
    const bool markers = job.Method == CalcMethodMarkers;
    for (int32_t d = 0; d < 2; ++d) {
      for (int32_t j = 0; j < std::min(job.Events[d], kMaxMasterEvents); ++j) {
        MasterEventData& to = Event[j];
        const MasterEventData& from = m.Event[j];
        to.Distance[d] = from.Distance[d];
        std::memcpy(to.EventName[d], from.EventName[d], sizeof to.EventName[d]);
        if (markers) to.Point[d] = from.Point[d];
        // The marker method sets the end flag for entry 0 only, so its second entry is not copied
        // over the report's.
        if (!markers || d == 0) to.End[d] = from.End[d];
      }
      if (job.Count[d]) SetEventCount(m.EventCount[d], d);
      if (job.StartName[d]) SetStartEventName(d, m.StartEventName[d]);
    }
    for (int32_t j = 0; j < std::min(job.Flags, kMaxMasterEvents); ++j) {
      Event[j].Connector[0] = m.Event[j].Connector[0];
      Event[j].Used[0] = m.Event[j].Used[0];
    }
  }
  if (job.Status >= 0) CalcStatus = job.Status;
  if (job.CurrentDirection >= 0) CurrentDirection = job.CurrentDirection;
  if (job.LoadDirection >= 0) LoadFailure = CalcLoadFailure{job.Core, job.LoadDirection, job.LoadResult};
  for (const auto& [first, second] : job.Warnings) GetTraceServices().ShowWarning(first, second);

  const int32_t cores = GetCalcCoreCount();
  if (job.Method == CalcMethodReferenceDistance) {
    // Goes through all directions of a core before the next core: with 2 directions and 3 cores,
    // the sixth call returns 0. After the last core the direction is not set back to 0.
    if (++CalcDirection >= GetDirectionCount()) {
      ++CalcCore;
      if (CalcCore < cores) CalcDirection = 0;
    }
    return CalcCore < cores ? 1 : 0;
  }
  // On a stop the core counter stays at the core that caused it.
  if (job.Stop) return 0;
  ++CalcCore;
  return CalcCore < cores ? 1 : 0;
}

namespace {

// One step of a method on the calling thread, exactly as a worker runs it.
int32_t RunSerialStep(ReportData& report, int32_t method) {
  if (report.CalcCore >= report.GetCalcCoreCount()) return 0;
  std::unique_ptr<CalcJob> job = report.NewCalcJob(method, report.CalcCore, report.CalcDirection, &report);
  TraceServices& program = GetTraceServices();
  // The services work on their own copy of the settings, so what the step changes there does not
  // reach the program's. Warnings are forwarded and appear at once.
  CalculationServices services(program.Settings(), &program);
  report.RunCalcJob(*job, services);
  return report.MergeCalcJob(*job);
}

}  // namespace

int32_t ReportData::CalculateStep() { return RunSerialStep(*this, CalcMethodReferenceDistance); }
int32_t ReportData::CalculateStepByMarkers() { return RunSerialStep(*this, CalcMethodMarkers); }
int32_t ReportData::CalculateStepOwnEvents() { return RunSerialStep(*this, CalcMethodOwnEvents); }

// Uses the reference distance method whatever GetCalcMethod says, and returns 1 even if some
// traces could not be loaded.
int32_t ReportData::CalculateAll() {
  StartCalculation();
  while (CalculateStep()) {
  }
  return 1;
}

// Writes straight into the report's values for the core, without a job to merge.
void ReportData::StoreTraceLosses(int32_t direction, int32_t coreIndex, ZeltoOtdrData& trace) {
  CalcJob job;
  CalcStep(*this, *this, *this, nullptr, CoreValues(coreIndex), ScratchJob(job, *gReportFlow))
      .StoreTraceLosses(direction, trace);
}

void ReportData::SetEventMarkers(int32_t direction, int32_t event, ZeltoOtdrData& trace) const {
  CalcJob job;
  CalcStep(*this, *this, *this, nullptr, nullptr, ScratchJob(job, *gReportFlow)).SetEventMarkers(direction, event, trace);
}

int32_t ReportData::GetMasterEventPoint(int32_t direction, int32_t event, const ZeltoOtdrData& trace) const {
  CalcJob job;
  return CalcStep(*this, *this, *this, nullptr, nullptr, job).GetMasterEventPoint(direction, event, trace);
}

int32_t ReportData::ClampTracePoint(const ZeltoOtdrData& trace, int32_t position) {
  if (!trace.HasBlock()) return position;
  const int32_t first = trace.Sampling->StartOffset;
  // The upper bound is raised to at least the first position, because std::clamp needs its bounds
  // in order and a very short trace could end before it.
  return std::clamp(position, first, std::max(first, LastPosition(trace)));
}

void ReportData::StoreMarkerEventValues(int32_t sourceDirection, int32_t coreIndex, int32_t event, int32_t traceEvent,
                                        int32_t targetDirection, ZeltoOtdrData& trace) {
  CalcJob job;
  CalcStep(*this, *this, *this, this, CoreValues(coreIndex), ScratchJob(job, *gReportFlow))
      .StoreMarkerEventValues(sourceDirection, event, traceEvent, targetDirection, trace);
}

void ReportData::StoreOwnEventValues(int32_t direction, int32_t coreIndex, int32_t event, int32_t traceEvent,
                                     ZeltoOtdrData& trace) {
  CalcJob job;
  CalcStep(*this, *this, *this, this, CoreValues(coreIndex), ScratchJob(job, *gReportFlow))
      .StoreOwnEventValues(direction, event, traceEvent, trace);
}
