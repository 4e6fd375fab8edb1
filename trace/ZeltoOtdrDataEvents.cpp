// The markers and event entries of a trace record: conversion between the entries and the
// instrument-style tables, the automatic re-search that keeps the user's comments, section IORs
// and reference point, event editing with its marker bookkeeping, and the approximation.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "analysis/AnalysisParams.h"
#include "analysis/EventAnalyzer.h"
#include "core/NumericHelpers.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoAppData.h"
#include "trace/TraceServices.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Where each MarkerKind lives in OtdrHeader::Markers (storage order M1, M2, M3, Y1, Y2, Y3).
constexpr int32_t kHeaderSlotOfKind[kMarkerKindCount] = {HdrM1, HdrY1, HdrY3, HdrM2, HdrY2, HdrM3};

constexpr int32_t kInsertProhibitedText = 410;  // "Insert is prohibited in the area."
// A loss value in the tables that means no value once it becomes an entry.
constexpr int32_t kTableNoValue = 999999;

// A table has no separate mark for a missing loss, so a stored 0 reads back as no value, just like
// 999999.
int32_t NoValueOfTable(int32_t v) { return v == 0 || v == kTableNoValue ? NoValue : v; }
// Writes 0 rather than 999999 for a missing value; NoValueOfTable turns either one back into
// NoValue on the next load.
int32_t TableOfNoValue(int32_t v) { return v == NoValue ? 0 : v; }
int32_t MarkerValue(int32_t v) { return v == kMarkerResultNone ? NoValue : v; }
// Keeps only the low 16 bits. A negative index would wrap to a large one (-1 gives 65535), so
// StoreEventsToTables sets unset markers to 0 before using it.
uint16_t Word(int32_t v) { return static_cast<uint16_t>(v); }

// Dead zone in metres behind a REF by pulse width (ns): an event this close to REF is part of it.
int32_t RefDeadZoneMetres(int32_t pulseWidth) {
  // The limits are inclusive: a 200 ns pulse gives 60 m, a 201 ns pulse already gives 200 m.
  if (pulseWidth <= 200) return 60;
  if (pulseWidth <= 500) return 200;
  if (pulseWidth <= 1000) return 300;
  if (pulseWidth <= 4000) return 800;
  return 2000;
}

}  // namespace

// Null or empty text clears the comment, and longer text is cut at kEventCommentLength bytes.
// memmove is used rather than memcpy, so text may point into Comment itself.
void OtdrEventData::SetComment(const char* text) {
  size_t n = text ? strnlen(text, kEventCommentLength) : 0;
  if (n) std::memmove(Comment, text, n);
  Comment[n] = 0;
}

// ---- markers ----

int32_t ZeltoOtdrData::GetMarker(uint32_t kind) const {
  // A kind out of range or a trace without a header reads as -1, the same as an unset marker.
  if (kind >= kMarkerKindCount || !Header) return -1;
  return Header->Markers[kHeaderSlotOfKind[kind]];
}

// Each call drops the selected event and the cached marker result, even when the kind is out of
// range and no position is written. Code that moves markers only for a while therefore still loses
// the selection.
void ZeltoOtdrData::SetMarker(uint32_t kind, int32_t position) {
  if (kind < kMarkerKindCount && Header) Header->Markers[kHeaderSlotOfKind[kind]] = position;
  SelectedEvent = -1;
  MarkerResultValid = 0;
}

// The kinds are numbered in their order along the fibre: M1, Y1, Y3, M2, Y2, M3. A position is
// allowed when it lies strictly between the nearest set markers of lower and higher kind.
int32_t ZeltoOtdrData::CanPlaceMarker(uint32_t kind, int32_t position) const {
  if (kind >= kMarkerKindCount || !Header) return 0;
  auto isSet = [this](int32_t k) { return GetMarker(k) >= 0; };
  const bool othersUnset = !isSet(MarkerM3) && !isSet(MarkerY1) && !isSet(MarkerY2) && !isSet(MarkerY3);
  // With only M1 and M2 in play they may stand in any order.
  if ((kind == MarkerM1 || kind == MarkerM2) && othersUnset) return 1;
  // M1 beyond M2 is allowed only while these two stand alone. With M1 at 500 and M2 at 300 there
  // is no valid order to add M3 or Y2 to, so both are refused.
  if ((kind == MarkerM3 || kind == MarkerY2) && GetMarker(MarkerM1) > GetMarker(MarkerM2) && othersUnset) return 0;
  // Outside the samples the order is not checked.
  if (position < Sampling->StartOffset || position >= IndexToDistance(GetSampleCount())) return 1;
  // Only the nearest set marker on each side is compared, and an equal position is refused. With
  // M1 at 100 and M2 at 300, Y1 may go to 200 but not to 100 or 300.
  for (int32_t k = static_cast<int32_t>(kind) - 1; k >= 0; --k) {
    if (!isSet(k)) continue;
    if (GetMarker(k) >= position) return 0;
    break;
  }
  for (int32_t k = static_cast<int32_t>(kind) + 1; k < kMarkerKindCount; ++k) {
    if (!isSet(k)) continue;
    if (GetMarker(k) <= position) return 0;
    break;
  }
  return 1;
}

int32_t ZeltoOtdrData::CountMarkers() const {
  int32_t n = 0;
  for (int32_t k = 0; k < kMarkerKindCount; ++k)
    if (GetMarker(k) >= 0) ++n;
  return n;
}

// The result is marked valid whatever the engine returns, so the getters do not run the
// calculation again until something clears the flag, such as SetMarker or a change of the samples.
int32_t ZeltoOtdrData::ComputeMarkerResult() {
  if (!HasBlock()) return 0;
  EventAnalyzer& engine = GetTraceServices().Engine();
  int32_t r = engine.CalcMarkerResult(*this, MakeTraceAnalysisContext());
  MarkerResultValid = 1;
  return r;
}

// Each getter computes on first use and then reads the shared MarkerResult, so reading several
// values for one marker placement costs one calculation.
#define ZELTO_MARKER_GETTER(Name, Field)                         \
  int32_t ZeltoOtdrData::Name() {                                \
    if (!HasBlock()) return NoValue;                             \
    if (!MarkerResultValid) ComputeMarkerResult();               \
    return MarkerValue(MarkerResult->Field);                     \
  }
ZELTO_MARKER_GETTER(GetLoss12, Loss12)
ZELTO_MARKER_GETTER(GetUnitLoss12, UnitLoss12)
ZELTO_MARKER_GETTER(GetLoss23, Loss23)
ZELTO_MARKER_GETTER(GetUnitLoss23, UnitLoss23)
ZELTO_MARKER_GETTER(GetSpliceLoss, SpliceLoss)
ZELTO_MARKER_GETTER(GetReturnLoss, ReturnLoss)
#undef ZELTO_MARKER_GETTER

int32_t ZeltoOtdrData::IsReturnLossExact() {
  // Without a block the value counts as exact; with one, it is exact unless the marker result is
  // flagged as saturated.
  if (!HasBlock()) return 1;
  if (!MarkerResultValid) ComputeMarkerResult();
  return MarkerResult->Saturated == 0 ? 1 : 0;
}

namespace {
// The span is signed: M1 at 500 and M2 at 300 give -200, while an unset marker gives NoValue
// instead of a misleading distance.
int32_t Span(int32_t from, int32_t to) {
  if (from < 0 || to < 0) return NoValue;
  return to - from;  // both are 0 or more: no overflow
}
}  // namespace

int32_t ZeltoOtdrData::GetMarkerSpan12() const { return Span(GetMarker(MarkerM1), GetMarker(MarkerM2)); }
int32_t ZeltoOtdrData::GetMarkerSpan23() const { return Span(GetMarker(MarkerM2), GetMarker(MarkerM3)); }

// ---- entries and tables ----

int32_t ZeltoOtdrData::LoadEventsFromTables(int32_t mode) {
  // An end position of 0 or less means that the tables hold no result, so the trace gets no
  // entries at all, not even a start.
  if (!HasBlock() || ResultTable->EndPosition <= 0) {
    EventCount = 0;
    return 0;
  }
  const OtdrEventTable& et = *EventTable;
  const OtdrResultTable& rt = *ResultTable;

  // The start has no event row, only StartIndex. Mode 1 builds it anew after a search; mode 0
  // keeps its role, its other markers and its losses, so that a REF start survives a
  // recalculation.
  OtdrEventData& start = Events[0];
  start.Markers[MarkerM2] = et.StartIndex;
  start.Position = IndexToDistance(et.StartIndex);
  if (mode == 1) {
    start.Role = EventRoleStart;
    for (int32_t k : {MarkerM1, MarkerM3, MarkerY1, MarkerY2, MarkerY3}) start.Markers[k] = kUnsetMarkerIndex;
    start.SpliceLoss = start.ReturnLoss = start.CumulativeLoss = start.LossPerDistance = NoValue;
    start.Code = 0;
  }

  // The counts come from files: the loop never runs past the rows, and the fibre-end row
  // after the last event must exist too.
  const int32_t rows = std::min({int32_t{static_cast<int16_t>(et.Count)}, int32_t{rt.Count}, kEventRowCount - 1});
  // j is declared outside the loop because its final value is also the number of the fibre-end row
  // read below.
  int32_t j = 0;
  for (; j < rows; ++j) {
    const OtdrEventRow& er = et.Rows[j];
    const OtdrResultRow& rr = rt.Rows[j];
    OtdrEventData& e = Events[j + 1];
    e.Markers[MarkerM1] = er.M1;
    e.Markers[MarkerM2] = er.M2;
    e.Markers[MarkerM3] = er.M3;
    e.Markers[MarkerY2] = er.Y2;
    // The row holds the code as an unsigned word; the cast brings the sign back, so a stored 65525
    // becomes -11.
    e.Code = static_cast<int16_t>(er.Code);
    e.Position = rr.Position;
    e.SpliceLoss = rr.SpliceLoss;
    e.ReturnLoss = rr.ReturnLoss;
    e.CumulativeLoss = rr.CumulativeLoss;
    e.LossPerDistance = rr.LossPerDistance;
    e.ReturnLossExact = rr.ReturnLossBound == 0 ? 1 : 0;
    e.Role = EventRoleEvent;
  }

  // The fibre end is put together from two places: M1, M3, Y2, the code and the splice loss come
  // from the row after the last event, while M2, the position and the other results come from the
  // End fields of the tables.
  const OtdrEventRow& er = et.Rows[j];
  OtdrEventData& end = Events[j + 1];
  end.Markers[MarkerM2] = et.EndIndex;
  end.Markers[MarkerM1] = er.M1;
  end.Markers[MarkerM3] = er.M3;
  end.Markers[MarkerY2] = er.Y2;
  end.Code = static_cast<int16_t>(er.Code);
  end.SpliceLoss = rt.Rows[j].SpliceLoss;
  end.Position = rt.EndPosition;
  end.ReturnLoss = rt.EndReturnLoss;
  end.CumulativeLoss = rt.EndCumulativeLoss;
  end.LossPerDistance = rt.EndLossPerDistance;
  end.ReturnLossExact = rt.EndReturnLossBound == 0 ? 1 : 0;
  end.Role = EventRoleEnd;

  // The start and the fibre end are counted as well: 3 event rows fill entries 1 to 3, row 3 gives
  // the end as entry 4, and the count is 5.
  EventCount = j + 2;
  for (int32_t i = 0; i < EventCount; ++i) {
    OtdrEventData& e = Events[i];
    e.SpliceLoss = NoValueOfTable(e.SpliceLoss);
    e.ReturnLoss = NoValueOfTable(e.ReturnLoss);
    e.CumulativeLoss = NoValueOfTable(e.CumulativeLoss);
    e.LossPerDistance = NoValueOfTable(e.LossPerDistance);
  }
  return EventCount;
}

// The reverse of LoadEventsFromTables. The entries themselves stay unchanged, because each one is
// converted on a copy.
void ZeltoOtdrData::StoreEventsToTables() {
  if (!HasBlock()) return;
  OtdrEventTable& et = *EventTable;
  OtdrResultTable& rt = *ResultTable;
  // The totals are results of the whole fibre that no entry carries: emptying the tables must
  // not lose them, or a trace saved as it was loaded would lose its total and return loss.
  const uint16_t endAtLastSample = rt.EndAtLastSample;
  const int32_t totalLoss = rt.TotalLoss, totalReturnLoss = rt.TotalReturnLoss, totalUnitLoss = rt.TotalUnitLoss;
  ClearEventTables();
  rt.EndAtLastSample = endAtLastSample;
  rt.TotalLoss = totalLoss;
  rt.TotalReturnLoss = totalReturnLoss;
  rt.TotalUnitLoss = totalUnitLoss;

  // Fills the same row number in both tables, which must stay parallel. Y1 and Y3 are not written,
  // so they exist only in the entries.
  auto writeRow = [&](int32_t n, const OtdrEventData& e, int16_t bound) {
    OtdrEventRow& er = et.Rows[n];
    er.Code = Word(e.Code);
    er.M1 = Word(e.Markers[MarkerM1]);
    er.M2 = Word(e.Markers[MarkerM2]);
    er.M3 = Word(e.Markers[MarkerM3]);
    er.Y2 = Word(e.Markers[MarkerY2]);
    OtdrResultRow& rr = rt.Rows[n];
    rr.Position = e.Position;
    rr.SpliceLoss = e.SpliceLoss;
    rr.ReturnLossBound = bound;
    rr.ReturnLoss = e.ReturnLoss;
    rr.CumulativeLoss = e.CumulativeLoss;
    rr.LossPerDistance = e.LossPerDistance;
  };

  int32_t n = 0;
  const int32_t count = UsedEventCount();
  for (int32_t i = 0; i < count; ++i) {
    OtdrEventData e = Events[i];
    for (int32_t& m : e.Markers)
      if (m == kUnsetMarkerIndex) m = 0;
    e.Position = TableOfNoValue(e.Position);
    e.SpliceLoss = TableOfNoValue(e.SpliceLoss);
    e.ReturnLoss = TableOfNoValue(e.ReturnLoss);
    e.CumulativeLoss = TableOfNoValue(e.CumulativeLoss);
    e.LossPerDistance = TableOfNoValue(e.LossPerDistance);
    const int16_t bound = e.ReturnLossExact == 1 ? 0 : 1;
    // The role, not the index, decides where an entry goes. The fibre end is written to row n
    // without raising n, so it has to come after the events, and Count covers the events alone.
    switch (e.Role) {
      case EventRoleEvent:
        // Up to 100 event rows; the row after them belongs to the fibre end.
        if (n < kEventRowCount - 1) writeRow(n++, e, bound);
        break;
      case EventRoleStart:
      case EventRoleRefStart:
        et.StartIndex = Word(e.Markers[MarkerM2]);
        break;
      case EventRoleEnd:
        et.EndIndex = Word(e.Markers[MarkerM2]);
        rt.EndPosition = e.Position;
        rt.EndReturnLossBound = bound;
        rt.EndReturnLoss = e.ReturnLoss;
        rt.EndCumulativeLoss = e.CumulativeLoss;
        rt.EndLossPerDistance = e.LossPerDistance;
        writeRow(n, e, bound);
        break;
      default:
        break;
    }
  }
  et.Count = Word(n);
  rt.Count = static_cast<int16_t>(n);
  const int32_t samples = GetSampleCount();
  // The test for an empty trace keeps 0 - 1 from being stored as 65535.
  et.LastIndex = Word(samples > 0 ? samples - 1 : 0);
}

namespace {

// The trace markers from an entry's sample indexes; an unset index gives an unset marker
// whatever the start offset.
void SetMarkersFromEntry(ZeltoOtdrData& t, const OtdrEventData& e) {
  for (int32_t k = 0; k < kMarkerKindCount; ++k) {
    int32_t index = e.Markers[k];
    t.SetMarker(k, index < 0 ? -1 : t.IndexToDistance(index));
  }
}

void UnsetAllMarkers(ZeltoOtdrData& t) {
  for (int32_t k = 0; k < kMarkerKindCount; ++k) t.SetMarker(k, -1);
}

struct MarkerPositions {
  int32_t Positions[kMarkerKindCount] = {};
};

MarkerPositions SaveMarkers(const ZeltoOtdrData& t) {
  MarkerPositions m;
  for (int32_t k = 0; k < kMarkerKindCount; ++k) m.Positions[k] = t.GetMarker(k);
  return m;
}

// Only the positions come back: SetMarker clears the selected event, and the marker result is
// computed again on the next read.
void RestoreMarkers(ZeltoOtdrData& t, const MarkerPositions& m) {
  for (int32_t k = 0; k < kMarkerKindCount; ++k) t.SetMarker(k, m.Positions[k]);
}

// The sample index of a marker; -1 for an unset marker.
int32_t MarkerIndexOf(const ZeltoOtdrData& t, int32_t kind) {
  int32_t p = t.GetMarker(kind);
  return p < 0 ? -1 : t.DistanceToIndex(p);
}

// The limit is passed as unsigned, so a negative one would turn into a huge index; both arguments
// are raised to at least 0 first.
int32_t RecoveryPoint(ZeltoOtdrData& t, int32_t from, int32_t limit) {
  EventAnalyzer& engine = GetTraceServices().Engine();
  return engine.FindRecoveryPoint(t, std::max(from, 0), static_cast<uint32_t>(std::max(limit, 0)));
}

}  // namespace

void ZeltoOtdrData::PlaceMarkersOnEntry(int32_t index) {
  if (index >= 0 && index < UsedEventCount()) SetMarkersFromEntry(*this, Events[index]);
}

// Sends the entries through the tables so that the engine can work on them, then puts the trace
// markers on each entry in turn to read its losses. It ends with all trace markers unset, so a
// caller that still needs them must save them first. A both-ends trace is left untouched.
void ZeltoOtdrData::RecomputeEventResults() {
  if (TraceKind == TraceKindBothEnds) return;
  StoreEventsToTables();
  GetTraceServices().Engine().CalcEventResults(*this, 1, MakeTraceAnalysisContext());
  LoadEventsFromTables(0);
  if (EventCount < 2) return;
  // The last entry, the fibre end, is left out and keeps the losses just loaded from the tables.
  for (int32_t i = 0; i + 1 < EventCount; ++i) {
    SetMarkersFromEntry(*this, Events[i]);
    Events[i].SpliceLoss = GetSpliceLoss();
    Events[i].ReturnLoss = GetReturnLoss();
  }
  UnsetAllMarkers(*this);
}

// ---- the automatic search ----

int32_t ZeltoOtdrData::RunAutoSearch() {
  // Returns 0 without a block or when REF lies at or beyond the fibre end found, otherwise 1. In
  // the second case the new entries are kept, but the start is not moved to REF.
  if (!HasBlock()) return 0;
  TraceServices& services = GetTraceServices();
  ZeltoAppData& settings = services.Settings();
  settings.RefStartOverride = {};

  // This is a reference into the header: REF is taken out while the engine searches and written
  // back through it afterwards. The value in ref is the only copy in between.
  int32_t& refField = Header->FixedPoints[FixedPointRef];
  const int32_t ref = refField;
  const bool refSet = ref >= 0;
  if (refSet) {
    refField = -1;
    Modified = 1;
  }

  struct Kept {
    int32_t Position;
    char Comment[kEventCommentLength + 1];
    double Ior;
  };
  // Comments and section IORs must be copied before the search, which replaces the entries they
  // are matched to by index.
  std::vector<Kept> kept;
  for (int32_t i = 0; i < UsedEventCount(); ++i) {
    OtdrEventData& e = Events[i];
    // Loading sets Y1 and Y3 on the start entry only, so old values would otherwise stay in slots
    // that the new events reuse.
    e.Markers[MarkerY1] = e.Markers[MarkerY3] = -1;
    Kept k{e.Position, {}, SectionIors[i]};
    std::memcpy(k.Comment, e.Comment, sizeof k.Comment);
    kept.push_back(k);
  }

  EventAnalyzer& engine = GetTraceServices().Engine();
  engine.AutoSearch(*this, MakeTraceAnalysisContext());
  LoadEventsFromTables(1);
  CurrentEvent = SelectedEvent = -1;

  // The whole array is cleared, not just the used part, since the new list may be longer or
  // shorter than the old one and would otherwise show comments of other events.
  for (OtdrEventData& e : Events) e.Comment[0] = 0;
  for (double& ior : SectionIors) ior = GetIor();
  // A comment belongs to a place: it stays only with an entry at exactly the same position.
  for (const Kept& k : kept) {
    for (int32_t i = 0; i < EventCount; ++i) {
      if (Events[i].Position == k.Position) {
        std::memcpy(Events[i].Comment, k.Comment, sizeof k.Comment);
        SectionIors[i] = k.Ior;
        break;
      }
      // The entries are in ascending order of position, so the search can stop early. A comment
      // kept from 1200 with entries at 0, 1000 and 1500 ends at 1500 and is dropped.
      if (Events[i].Position > k.Position) break;
    }
  }

  refField = ref;
  Modified = 1;
  SearchStartPosition = EventCount > 0 ? Events[0].Position : -1;

  // Without a fibre end found there is nothing to fix a REF start onto.
  if (!refSet || EventCount < 2) return 1;
  if (ref >= Events[EventCount - 1].Position) return 0;

  if (DistanceToIndex(ref) < 0) {
    // REF before the first sample: the start moves onto it. On an ordinary trace the delete
    // rebuilds the start from the tables (at the first sample); a both-ends trace is not
    // rebuilt, so there the start entry itself is taken over.
    if (TraceKind != TraceKindBothEnds) DeleteEvent(0);
    OtdrEventData& s = Events[0];
    s.Position = ref;
    for (int32_t& m : s.Markers) m = -1;
    s.Role = EventRoleStart;
    return 1;
  }

  // DeleteEvent and the steps below overwrite the trace markers, so the positions are saved before
  // the first of them.
  const MarkerPositions markers = SaveMarkers(*this);
  // Gives the first entry strictly beyond REF, or the fibre end if there is none. With entries at
  // 0, 1000, 2000 and 5000 and REF at 1500 the result is 2.
  auto firstBeyondRef = [&](int32_t from) {
    int32_t i = from;
    while (i < EventCount - 1 && Events[i].Position <= ref) ++i;
    return i;
  };
  int32_t i = firstBeyondRef(0);

  if (i > 0 && i < EventCount - 1) {
    const double metres =
        (double(Events[i].Position) - ref) * GetDistanceFactor(GetIor()) * 1e-6 * 1000.0;
    // With a 100 ns pulse an event 60 m behind REF is deleted and one at 61 m stays. After the
    // delete, i names the entry that followed the event.
    if (RefDeadZoneMetres(Header->PulseWidth) >= RoundToInt(metres)) DeleteEvent(i);
  }

  const int32_t refIndex = DistanceToIndex(ref);
  // M1 of the REF start is where the level before REF begins: the first sample, the old start, or
  // Y2 of the event before. If REF falls between M2 and Y2 of that event, its trace is still
  // disturbed there, so the search goes one entry further back.
  int32_t m1 = 0;
  if (i == 0) {
    m1 = DistanceToIndex(Sampling->StartOffset);
  } else if (i == 1) {
    m1 = DistanceToIndex(Events[0].Position);
  } else {
    const OtdrEventData& e = Events[i - 1];
    const bool refInsideEvent = refIndex >= e.Markers[MarkerM2] && refIndex <= e.Markers[MarkerY2];
    if (refInsideEvent)
      m1 = i == 2 ? DistanceToIndex(Events[0].Position) : Events[i - 2].Markers[MarkerY2];
    else
      m1 = e.Markers[MarkerY2];
  }

  {
    OtdrEventData& s = Events[0];
    s.Markers[MarkerM1] = m1;
    s.Markers[MarkerM2] = refIndex;
    // M3 goes to the next entry beyond REF. The lower limit of 1 keeps it off the start entry
    // itself when REF lies before the start.
    const int32_t m3From = i == EventCount - 1 ? EventCount - 1 : std::max(i, 1);
    s.Markers[MarkerM3] = DistanceToIndex(Events[m3From].Position);
    // M2 and M3 must be set before this, as the recovery point is searched between them.
    s.Markers[MarkerY2] = RecoveryPoint(*this, s.Markers[MarkerM2], s.Markers[MarkerM3]);
    settings.RefStartOverride = {1, s.Markers[MarkerY2]};
    s.Position = ref;
    s.Role = EventRoleRefStart;
  }
  SetMarkersFromEntry(*this, Events[0]);

  // Counting starts at 1 because entry 0 is now the REF start. With j at 3, entries 1 and 2 lie at
  // or before REF and are deleted.
  const int32_t j = firstBeyondRef(1);
  if (j > 1) DeleteEvents(1, j - 1);

  if (EventCount >= 2 && Events[1].Markers[MarkerM1] >= 0 && IndexToDistance(Events[1].Markers[MarkerM1]) < ref)
    Events[1].Markers[MarkerM1] = refIndex;

  // A both-ends trace keeps the markers on its REF start.
  if (TraceKind == TraceKindBothEnds) return 1;

  // The order matters: the start's losses are read while the markers stand on it, then the user's
  // markers return, and the load in mode 0 fills in the events without overwriting those losses.
  StoreEventsToTables();
  SetMarkersFromEntry(*this, Events[0]);
  Events[0].SpliceLoss = GetSpliceLoss();
  Events[0].ReturnLoss = GetReturnLoss();
  RestoreMarkers(*this, markers);
  engine.CalcEventResults(*this, 1, MakeTraceAnalysisContext());
  LoadEventsFromTables(0);
  return 1;
}

// Returns 0 for an entry with a return loss, a REF start or a fibre end with a matching code, 2
// for a negative splice loss, and 1 for the rest, including a bad index.
int32_t ZeltoOtdrData::GetEventKind(int32_t index) const {
  if (index < 0 || index >= UsedEventCount()) return 1;
  const OtdrEventData& e = Events[index];
  if (e.ReturnLoss != NoValue) return 0;
  if (e.Role == EventRoleRefStart) return 0;
  if (e.Role == EventRoleEnd) {
    // Entry i was built from event row i - 1 (entry 0 is the start, which has no row).
    const int32_t row = index - 1;
    const int32_t code = EventTable && row >= 0 && row < kEventRowCount ? EventTable->Rows[row].Code : e.Code;
    // The sign of the code is ignored. A code of -21 has units 1 and tens 2 and gives 0; a code of
    // 30 has units 0 and tens 3 and falls through to the splice loss.
    const int32_t units = std::abs(code) % 10;
    const int32_t tens = std::abs(code) / 10 % 10;
    if (units == 1 || units == 2 || tens == 1 || tens == 2) return 0;
  }
  return e.SpliceLoss == NoValue || e.SpliceLoss >= 0 ? 1 : 2;
}

// ---- editing ----

int32_t ZeltoOtdrData::InsertEvent() {
  if (!HasBlock()) return -1;
  TraceServices& services = GetTraceServices();
  const int32_t k = Header->Cursor;
  if (k < 0) return -1;

  // With M2 on the cursor and the start or the fibre end as the current entry, the call moves that
  // entry instead of inserting one.
  if (CurrentEvent == 0 && GetMarker(MarkerM2) == k) {
    int32_t r = MoveStartToMarker();
    RecomputeEventResults();
    return r;
  }
  if (EventCount > 0 && CurrentEvent == EventCount - 1 && GetMarker(MarkerM2) == k) {
    int32_t r = MoveEndToMarker();
    RecomputeEventResults();
    return r;
  }

  if (EventCount < 2 || k >= Events[EventCount - 1].Position || k <= Events[0].Position) {
    services.ShowError(kInsertProhibitedText);
    return -1;
  }
  // The shift below writes to Events[EventCount], so a full array has to be refused here.
  if (EventCount >= kMaxEventEntries) return -1;

  OtdrEventData n;
  bool userPlaced = false;
  // Four set markers with M2 on the cursor are taken as the user's own placement. Otherwise the
  // loss markers are placed automatically on cleared markers, and the user's are put back
  // afterwards.
  const bool fourSet = GetMarker(MarkerM1) >= 0 && GetMarker(MarkerM2) >= 0 && GetMarker(MarkerM3) >= 0 &&
                       GetMarker(MarkerY2) >= 0;
  if (fourSet && GetMarker(MarkerM2) == k) {
    userPlaced = true;
    for (int32_t kind = 0; kind < kMarkerKindCount; ++kind) n.Markers[kind] = MarkerIndexOf(*this, kind);
  } else {
    const MarkerPositions saved = SaveMarkers(*this);
    UnsetAllMarkers(*this);
    services.PlaceLossMarkers(*this);
    for (int32_t kind : {MarkerM1, MarkerM2, MarkerM3, MarkerY2}) n.Markers[kind] = MarkerIndexOf(*this, kind);
    n.Markers[MarkerY1] = n.Markers[MarkerY3] = -1;
    // Restoring comes before the check, so the user's markers also survive when nothing could be
    // placed.
    RestoreMarkers(*this, saved);
    for (int32_t kind : {MarkerM1, MarkerM2, MarkerM3, MarkerY2})
      if (n.Markers[kind] < 0) return -1;  // nothing was placed
  }

  const int32_t m2 = n.Markers[MarkerM2];
  int32_t r = 0;
  while (r < EventCount && Events[r].Markers[MarkerM2] < m2) ++r;
  // Not beyond the fibre end, and never onto the start entry itself.
  if (r >= EventCount || r == 0) return -1;
  // An event already at this M2 is updated in place and keeps its comment. With M2 at 0, 100, 300
  // and 500, a new 300 updates entry 2, while a new 200 becomes entry 2 and moves the later ones
  // up.
  if (Events[r].Markers[MarkerM2] == m2) {
    std::copy(std::begin(n.Markers), std::end(n.Markers), Events[r].Markers);
    Events[r].Position = IndexToDistance(m2);
  } else {
    for (int32_t i = EventCount; i > r; --i) Events[i] = Events[i - 1];
    n.Position = IndexToDistance(m2);
    Events[r] = n;
    ++EventCount;
  }

  OtdrEventData& e = Events[r];
  // Markers placed by the user are limited only by the start and the fibre end; automatic ones
  // must fit between the adjacent entries.
  OtdrEventData& prev = Events[userPlaced ? 0 : r - 1];
  OtdrEventData& start = Events[0];
  // A start without M1 has no marker set of its own to trim, so its M2 is the only limit on the
  // left.
  if (r == 1 && start.Markers[MarkerM1] < 0) {
    e.Markers[MarkerM1] = std::max(e.Markers[MarkerM1], start.Markers[MarkerM2]);
  } else {
    // The entry on the left may not reach past the new event. With its M2 at 100, Y2 at 260 and M3
    // at 400, a new M2 of 200 cuts M3 to 200 and searches Y2 again; if Y2 still lies beyond M3, it
    // falls back to 100.
    if (prev.Markers[MarkerM3] > e.Markers[MarkerM2]) {
      prev.Markers[MarkerM3] = e.Markers[MarkerM2];
      if (prev.Markers[MarkerY2] > prev.Markers[MarkerM3]) {
        prev.Markers[MarkerY2] = RecoveryPoint(*this, prev.Markers[MarkerM2], prev.Markers[MarkerM3]);
        if (prev.Markers[MarkerY2] > prev.Markers[MarkerM3]) prev.Markers[MarkerY2] = prev.Markers[MarkerM2];
      }
    }
    e.Markers[MarkerM1] = std::max(e.Markers[MarkerM1], prev.Markers[MarkerY2]);
  }

  // Y2 is searched again only when cutting M3 leaves it outside; otherwise the placed Y2 is kept.
  auto limitRight = [&](int32_t limit) {
    if (e.Markers[MarkerM3] > limit) {
      e.Markers[MarkerM3] = limit;
      if (e.Markers[MarkerY2] > e.Markers[MarkerM3])
        e.Markers[MarkerY2] = RecoveryPoint(*this, e.Markers[MarkerM2], e.Markers[MarkerM3]);
    }
  };
  if (r == EventCount - 2) {
    limitRight(Events[EventCount - 1].Markers[MarkerM2]);
  } else {
    OtdrEventData& next = Events[userPlaced ? EventCount - 1 : r + 1];
    limitRight(next.Markers[MarkerM2]);
    next.Markers[MarkerM1] = std::max(next.Markers[MarkerM1], e.Markers[MarkerY2]);
  }

  RecomputeEventResults();
  return r;
}

int32_t ZeltoOtdrData::DeleteEvent(int32_t index) { return DeleteEvents(index, index) > 0 ? index : -1; }

// The range is clamped to the used entries, and the number removed is returned. Deleting 1 to 2 of
// five entries moves 3 and 4 down to 1 and 2 and resets the two freed slots.
int32_t ZeltoOtdrData::DeleteEvents(int32_t first, int32_t last) {
  const int32_t count = UsedEventCount();
  if (last < first || first >= count || last < 0) return 0;
  first = std::max(first, 0);
  last = std::min(last, count - 1);
  const int32_t removed = last - first + 1;
  for (int32_t i = last + 1; i < count; ++i) Events[i - removed] = Events[i];
  for (int32_t i = count - removed; i < count; ++i) Events[i] = OtdrEventData();
  // The count must be right before the recalculation, which writes the entries to the tables and
  // reads them back.
  EventCount = count - removed;
  RecomputeEventResults();
  return removed;
}

int32_t ZeltoOtdrData::MoveStartToMarker() {
  const int32_t p = GetMarker(MarkerM2);
  if (!HasBlock() || EventCount < 2 || p < 0) return 0;
  const int32_t x = DistanceToIndex(p);
  OtdrEventData& start = Events[0];
  OtdrEventData& first = Events[1];
  const bool refStart = start.Role == EventRoleRefStart;
  // An ordinary start has to stay before the first event. A REF start may pass events, but not
  // reach the fibre end.
  if (x >= Events[EventCount - 1].Markers[MarkerM2]) return 0;
  if (x >= first.Markers[MarkerM2] && !refStart) return 0;

  start.Position = p;
  start.Markers[MarkerM2] = x;
  first.Markers[MarkerM1] = std::max(first.Markers[MarkerM1], x);

  // A REF start and the header's reference point describe the same place, so both move together,
  // and the start takes over all markers of the trace.
  if (refStart) {
    Header->FixedPoints[FixedPointRef] = p;
    Modified = 1;
    for (int32_t kind : {MarkerM1, MarkerY2, MarkerM3, MarkerY1, MarkerY3})
      start.Markers[kind] = MarkerIndexOf(*this, kind);
    TraceServices& services = GetTraceServices();
    if (services.CurrentTrace() == this) {
      // Once REF has passed an event the entries no longer fit, so the search runs again and
      // removes those at or before REF.
      if (x >= Events[1].Markers[MarkerM2]) RunAutoSearch();
      services.BroadcastUpdate(UpdReferencePoint);
    }
  }
  return 0;
}

int32_t ZeltoOtdrData::MoveEndToMarker() {
  const int32_t p = GetMarker(MarkerM2);
  if (!HasBlock() || EventCount < 2 || p < 0) return EventCount - 1;
  const int32_t x = DistanceToIndex(p);
  // The fibre end never moves onto or before the start: that would delete the start entry.
  if (x <= Events[0].Markers[MarkerM2]) return EventCount - 1;
  OtdrEventData& end = Events[EventCount - 1];
  // The new end must be in place before DeleteEvents, which recalculates from the entries.
  end.Position = p;
  end.Markers[MarkerM2] = x;
  int32_t i = 0;
  while (i < EventCount - 1 && Events[i].Markers[MarkerM2] < x) ++i;
  // Events at or beyond the new end are removed. With M2 at 0, 100 and 300 and the end moved from
  // 500 to 250, entry 2 goes and the end becomes entry 2; moving the end outwards deletes nothing.
  if (i < EventCount - 1) DeleteEvents(i, EventCount - 2);
  return EventCount - 1;
}

// Corrects only markers outside their limits. Mode 0 takes the limits from the adjacent entries,
// other modes from the start and the fibre end. Going from left to right means that the previous
// Y2 has already been fitted when it serves as a limit.
void ZeltoOtdrData::FitEventMarkers(int32_t mode) {
  const int32_t count = UsedEventCount();
  if (count == 0) return;
  auto unset = [](int32_t v) { return v == kUnsetMarkerIndex; };
  for (int32_t i = 0; i < count; ++i) {
    OtdrEventData& e = Events[i];
    int32_t& m1 = e.Markers[MarkerM1];
    int32_t& m2 = e.Markers[MarkerM2];
    int32_t& m3 = e.Markers[MarkerM3];
    int32_t& y2 = e.Markers[MarkerY2];
    if (unset(m2)) continue;
    if (!unset(m1)) {
      const int32_t lo = i == 0 ? 0 : (mode == 0 ? Events[i - 1].Markers[MarkerY2] : Events[0].Markers[MarkerM2]);
      // With a lower limit of 150 and M2 at 200, an M1 of 120 or of 210 becomes 150, while 170
      // stays.
      if (!unset(lo) && (m1 < lo || m1 > m2)) m1 = lo;
    }
    if (!unset(m3)) {
      const int32_t hi = i == count - 1 ? GetSampleCount() - 1
                                        : (mode == 0 ? Events[i + 1].Markers[MarkerM2] : Events[count - 1].Markers[MarkerM2]);
      if (!unset(hi) && (m3 < m2 || m3 > hi)) m3 = hi;
    }
    // Y2 comes last because its range ends at M3, which may just have changed.
    if (!unset(y2) && !unset(m3) && (y2 < m2 || y2 > m3)) y2 = RecoveryPoint(*this, m2, m3);
  }
}

// ---- approximation ----

int32_t ZeltoOtdrData::SupportsApproximation() const { return FileType == 0 || FileType == 1 || FileType == 10 ? 1 : 0; }

void ZeltoOtdrData::ApplyApproximation() {
  if (!HasBlock()) return;
  // The samples as measured are kept from the first application on, so undo always returns to them.
  if (SavedSamples.empty()) SavedSamples.assign(Samples, Samples + GetSampleCount());
  EventAnalyzer& engine = GetTraceServices().Engine();
  engine.LinearApproximation(*this);
  ApproximationApplied = 1;
  Modified = 1;
  // The losses were calculated from the old samples, so the cached marker result no longer holds.
  MarkerResultValid = 0;
}

void ZeltoOtdrData::UndoApproximation() {
  // The saved samples are kept after the undo, so a later application does not save again. The
  // copy is limited to kMaxSamples, the size that Samples can take.
  if (HasBlock() && !SavedSamples.empty()) {
    const size_t n = std::min(SavedSamples.size(), static_cast<size_t>(kMaxSamples));
    std::copy(SavedSamples.begin(), SavedSamples.begin() + static_cast<std::ptrdiff_t>(n), Samples);
  }
  ApproximationApplied = 0;
  Modified = 1;
  MarkerResultValid = 0;
}

// After this, undo has nothing to return to and the present samples count as the measured ones.
// clear alone would keep the memory, hence the request to shrink.
void ZeltoOtdrData::DiscardSavedSamples() {
  SavedSamples.clear();
  SavedSamples.shrink_to_fit();
  ApproximationApplied = 0;
}
