// ReportData: judgement of values against the limits, the cut of the total table into pages
// and columns, the types and labels of event columns, and the view of a per-event waveform cell.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr int32_t kLimitedCoresPerPage = 32;  // the limits box takes the rest of the page
constexpr int32_t kFullCoresPerPage = 40;

// A negative fixed point entry counts as unset. A missing trace or header also gives false, so
// callers may pass a null reference trace.
bool HasRefPoint(const ZeltoOtdrData* trace) {
  return trace && trace->Header && trace->Header->FixedPoints[FixedPointRef] >= 0;
}

// The 64-bit parameter widens a 32-bit argument before the sign change, so even INT32_MIN can be
// negated without overflow.
int64_t Magnitude(int64_t value) { return value < 0 ? -value : value; }

// Clamped so that a stored count out of range cannot drive the event loops beyond
// kMaxMasterEvents.
int32_t EventsOf(const MasterFileData& master) { return std::clamp(master.EventCount[0], 0, kMaxMasterEvents); }

// The connect display style's codes for a non-reflective event, a reflective one and the end.
struct EventTypeCodes {
  int32_t Plain, Reflective, End;
};
// Indexed by ConnectDisplay, which GetEventTypeIndex checks to be 0 to 2 before it reads a row.
constexpr EventTypeCodes kEventTypeCodes[3] = {{2, 3, 4}, {5, 6, 7}, {8, 9, 10}};

// What one cell of the NG count needs: its column type, connector flag, whether it is the
// fibre end, whether its reflection is judged, and its two values.
struct JudgedCell {
  int32_t Type = 0;
  int32_t Connector = 0;
  bool End = false;
  bool JudgeReflection = false;
  int32_t Loss = kNoValue;
  int32_t Reflection = kNoValue;
};

// A sample index of an entry as a position on trace; an unset index gives -1.
int32_t EntryPosition(const ZeltoOtdrData& trace, int32_t index) {
  return index < 0 ? -1 : trace.IndexToDistance(index);
}

// At least 1, plus a little so that the step to the zoom scale lands on the intended side.
double CellZoom(double z) { return std::max(z, 1.0) + 0.001; }

}  // namespace

// A missing value passes, so an empty cell is never an NG. The sign is ignored and the limit
// itself fails: with a limit of 500, both 499 and -499 pass while 500 and -500 do not.
int32_t ReportData::IsLossOk(int32_t limitIndex, int32_t value) const {
  if (value == kNoValue) return 1;
  return Magnitude(value) < GetSpliceLimit(GetLimitSet(), limitIndex) ? 1 : 0;
}

// Limit set 0 holds reflection limits and the other sets return loss limits, which turns the
// comparison round. A value equal to the limit fails in either case, and a missing value passes.
int32_t ReportData::IsReflectionOk(int32_t limitIndex, int32_t value) const {
  if (value == kNoValue) return 1;
  const int32_t set = GetLimitSet();
  const int64_t limit = GetReturnLimit(set, limitIndex);
  // A reflection is good below its limit, a return loss above it.
  return (set == 0 ? Magnitude(value) < limit : Magnitude(value) > limit) ? 1 : 0;
}

// Formats 1 and 2 give an event two sub-columns, so only half as many events fit across the page.
int32_t ReportData::GetColumnsPerPage() const { return TableFormat == 1 || TableFormat == 2 ? 4 : 8; }

// Site 2 is looked at only in format 3; the other formats can have a REF1 column at most. A site
// counts only if its reference trace has its reference point set, and everything depends on master
// mode 1 with the reference measurement switched on.
int32_t ReportData::GetRefColumns() const {
  if (GetMasterMode(0) != 1 || TableRefMeasurement != 1) return RefColumnsNone;
  const bool site1 = HasRefPoint(GetRefTrace(0));
  if (TableFormat != 3) return site1 ? RefColumnsRef1 : RefColumnsNone;
  const bool site2 = HasRefPoint(GetRefTrace(1));
  if (site1 && site2) return RefColumnsBoth;
  if (site1) return RefColumnsRef1;
  return site2 ? RefColumnsRef2 : RefColumnsNone;
}

int32_t ReportData::HasRef1Column() const {
  const int32_t r = GetRefColumns();
  return r == RefColumnsRef1 || r == RefColumnsBoth ? 1 : 0;
}

int32_t ReportData::HasRef2Column() const {
  const int32_t r = GetRefColumns();
  return r == RefColumnsRef2 || r == RefColumnsBoth ? 1 : 0;
}

// Counts the columns after the events. REF1 is left out because it stands before them.
int32_t ReportData::GetTrailingColumnCount() const {
  int32_t n = HasRef2Column();
  if (TableTotalLoss == 1) n += TableFormat == 1 || TableFormat == 2 ? 2 : 3;
  return n;
}

// Rounds up by adding one to the quotient of the total less one. Format 0 with REF1, total loss
// and 20 events has 1 + 3 + 20 = 24 columns, and 23 / 8 + 1 gives 3 pages. With no columns at all,
// -1 / 8 truncates to 0, so the result is still 1 and can be used as a divisor.
int32_t ReportData::GetColumnPageCount() const {
  int32_t b = HasRef1Column() + HasRef2Column();
  if (TableTotalLoss == 1) b += TableFormat == 1 || TableFormat == 2 ? 2 : 3;
  return (b + EventsOf(*this) - 1) / GetColumnsPerPage() + 1;
}

// The smaller page is needed only when the limits box shares it. Once the limits move to a summary
// page of their own, the table gets the full height back.
int32_t ReportData::GetCoresPerPage() const {
  return RequirePrint == 1 && !HasLimitsSummaryPage() ? kLimitedCoresPerPage : kFullCoresPerPage;
}

// Each group of cores is repeated for each column page. With 100 cores at 40 a page and 3 column
// pages this is 3 * (99 / 40 + 1) = 9, and the summary page makes it 10 when printing. No cores
// still count as one group, as -1 / 40 is 0.
int32_t ReportData::GetTotalTablePageCount(int32_t printing) const {
  const int32_t cores = std::clamp(NumberOfCore, 0, kMaxReportCores);
  int32_t pages = GetColumnPageCount() * ((cores - 1) / GetCoresPerPage() + 1);
  if (printing == 1 && RequirePrint == 1 && HasLimitsSummaryPage()) ++pages;
  return pages;
}

// A column type above 2 means that some column has limits of its own. The loop stops before the
// last event, the fibre end, whose type does not matter here.
int32_t ReportData::HasLimitsSummaryPage() const {
  if (RequirePrint != 1) return 0;
  for (int32_t j = 0; j + 1 < EventsOf(*this); ++j)
    if (Event[j].ColumnType > 2) return 1;
  if (HasRef1Column() && RefColumnType[0] > 2) return 1;
  if (HasRef2Column() && RefColumnType[1] > 2) return 1;
  return 0;
}

// Pages run across the columns first and then go down to the next group of cores. With 3 column
// pages, page 7 is column page 1 of row page 2.
TtePagePosition ReportData::GetPagePosition(int32_t n) const {
  const int32_t columnPages = GetColumnPageCount();
  return TtePagePosition{n % columnPages, n / columnPages};
}

int32_t ReportData::CountPageNg(int32_t n) const { return CountNgOnPage(GetPagePosition(n)); }

// Counts failed values, not cells: a cell whose loss and reflection both fail adds two. Columns
// are numbered as events, with the REF columns just outside that range.
int32_t ReportData::CountNgOnPage(const TtePagePosition& page) const {
  const int64_t coresPerPage = GetCoresPerPage();
  const int64_t columnsPerPage = GetColumnsPerPage();
  const int32_t events = EventsOf(*this);
  const int32_t ref1 = HasRef1Column();
  const int32_t ref2 = HasRef2Column();
  const bool twoSubColumns = TableFormat == 1 || TableFormat == 2;

  // The products are taken in 64 bits, and a negative page number starts at the first core.
  const int64_t firstCore = std::max<int64_t>(page.RowPage * coresPerPage, 0);
  const int64_t endCore = std::min<int64_t>(firstCore + coresPerPage, std::clamp(NumberOfCore, 0, kMaxReportCores));
  // Column -1 is REF1 and column `events` REF2.
  const int64_t firstColumn = std::max<int64_t>(page.ColumnPage * columnsPerPage - ref1, -ref1);
  // The total loss columns lie beyond this end and are not judged. With REF1 and 4 columns a page,
  // page 0 covers columns -1 to 2 and page 1 covers 3 to 6.
  const int64_t endColumn = std::min<int64_t>(firstColumn + columnsPerPage, events + ref2);

  auto cellOf = [&](int32_t core, int32_t column) {
    JudgedCell c;
    if (column < 0 || column >= events) {
      const int32_t site = column < 0 ? 0 : 1;
      c.Type = RefColumnType[site];
      c.Connector = RefIsConnector[site];
      // A REF that is no connector shows "*" for its reflection, so it is not judged either.
      c.JudgeReflection = twoSubColumns && RefIsConnector[site] == 1;
      c.Loss = GetRefLoss(site, core);
      c.Reflection = GetRefReflect(site, core);
      return c;
    }
    const MasterEventData& ev = Event[column];
    c.Type = ev.ColumnType;
    c.Connector = ev.Connector[0];
    c.End = ev.End[0] == 1;
    c.JudgeReflection = twoSubColumns && ev.Connector[0] == 1;
    // Format 3 judges the value combined from both directions; the other formats judge the first
    // site alone.
    c.Loss = TableFormat == 3 ? GetEventValue(core, column, 0) : GetLoss(0, core, column);
    c.Reflection = TableFormat == 3 ? GetEventValue(core, column, 1) : GetReflect(0, core, column);
    return c;
  };

  int32_t ng = 0;
  for (int64_t core = firstCore; core < endCore; ++core) {
    // The table shows "*" for the values of an unusable core, so they must not count as NG.
    if (GetCoreUsable(static_cast<int32_t>(core)) == 0) continue;
    for (int64_t column = firstColumn; column < endColumn; ++column) {
      const JudgedCell c = cellOf(static_cast<int32_t>(core), static_cast<int32_t>(column));
      // These cells have no limit to be held against: type 0, the fibre end, and a connector flag
      // that is neither 0 nor 1.
      if (c.Type == 0 || c.End || (c.Connector != 0 && c.Connector != 1)) continue;
      int32_t lossLimit = 0;
      int32_t reflectionLimit = 0;
      // Type 1 uses the common limits, where a connector has its own loss limit at index 1 and any
      // other event uses index 0.
      if (c.Type == 1) {
        lossLimit = c.Connector == 1 ? 1 : 0;
        reflectionLimit = 1;
      } else if (c.Type >= 3 && c.Type % 2 == 1) {
        // Odd types from 3 on select a limit of their own, shared by loss and reflection: type 3
        // gives index 2, type 5 index 3 and type 7 index 4.
        lossLimit = reflectionLimit = (c.Type - 1) / 2 + 1;
      } else {
        continue;  // an even code marks the column as not used
      }
      if (!IsLossOk(lossLimit, c.Loss)) ++ng;
      if (c.JudgeReflection && !IsReflectionOk(reflectionLimit, c.Reflection)) ++ng;
    }
  }
  return ng;
}

// With two directions this is the mean of both sites, or the one value that exists. The second
// site lists the events from the other end, so with 5 events, event 1 here is its event 3. Halves
// round away from zero: 301 and 304 give 303, and -301 and -304 give -303.
int32_t ReportData::GetEventValue(int32_t core, int32_t event, int32_t kind) const {
  const int32_t a = GetValue(0, core, event, kind);
  if (GetDirectionCount() != 2) return a;
  const int32_t b = GetValue(1, core, GetEventNum() - event - 1, kind);
  if (a == kNoValue) return b;
  if (b == kNoValue) return a;
  // Added in 64 bits, as two large 32-bit values could overflow.
  const int64_t sum = int64_t{a} + b;
  return static_cast<int32_t>(sum >= 0 ? (sum + 1) / 2 : -((-sum + 1) / 2));
}

// Both directions get the same value, because the mean of two equal values is that value again
// when GetEventValue combines them.
void ReportData::SetEventValue(int32_t core, int32_t event, int32_t kind, int32_t value) {
  SetValue(0, core, event, kind, value);
  if (GetDirectionCount() == 2) SetValue(1, core, GetEventNum() - event - 1, kind, value);
}

// A force of 0 or 1 picks the kind without looking at the event, and -1 takes it from the event's
// own flags. Any other force, an event out of range or an unknown display style gives 0.
int32_t ReportData::GetEventTypeIndex(int32_t event, int32_t force) const {
  if (ConnectDisplay < 0 || ConnectDisplay > 2) return 0;
  const EventTypeCodes& codes = kEventTypeCodes[ConnectDisplay];
  if (force == 0) return codes.Plain;
  if (force == 1) return codes.Reflective;
  if (force != -1 || event < 0 || event >= kMaxMasterEvents) return 0;
  const MasterEventData& ev = Event[event];
  // Tested before the connector flag, so a fibre end that is also flagged as a connector still
  // gets the end code.
  if (ev.End[0] == 1) return codes.End;
  if (ev.Connector[0] == 1) return codes.Reflective;
  return ev.Connector[0] == 0 ? codes.Plain : 0;
}

// A null buffer or a size of 0 writes nothing; a long name is cut to fit.
char* ReportData::GetEventTypeName(int32_t event, int32_t force, char* buffer, size_t size) const {
  if (buffer && size) std::snprintf(buffer, size, "%s", GetEventTypeName(GetEventTypeIndex(event, force)));
  return buffer;
}

char* ReportData::GetEventLabel(int32_t event, char* buffer, size_t size) const {
  // An event out of range is labelled as an ordinary column of type 1.
  const int32_t t = event >= 0 && event < kMaxMasterEvents ? Event[event].ColumnType : 1;
  return FormatColumnLabel(t, GetEventTypeIndex(event, -1), buffer, size);
}

char* ReportData::GetEventTypeLabel(int32_t event, char* buffer, size_t size) const {
  if (!buffer || size == 0) return buffer;
  const char* name = GetEventTypeName(GetEventTypeIndex(event, -1));
  // Only the first site's flag decides. An event out of range counts as unused, so its name comes
  // out as "*(name)".
  const bool used = event >= 0 && event < kMaxMasterEvents && Event[event].Used[0] == 1;
  if (used)
    std::snprintf(buffer, size, "%s", name);
  else
    std::snprintf(buffer, size, "%s(%s)", "*", name);
  return buffer;
}

// Selector 10 limits the update to the site in RefSiteSelector; any other value updates all sites
// in use. Kind 0 in a reference trace marks a connector. REF flags change only where the trace has
// its reference point.
void ReportData::SetEventKindsFromTraces(int32_t selector) {
  const bool oneSite = selector == 10;
  for (int32_t site = 0; site < 2; ++site) {
    if (oneSite && RefSiteSelector != site) continue;
    const ZeltoOtdrData* ref = GetRefTrace(site);
    if (!HasRefPoint(ref)) continue;
    RefIsConnector[site] = ref->GetEventKind(0) == 0 ? 1 : 0;
    RefColumnType[site] = 1;
  }
  const int32_t first = oneSite ? RefSiteSelector : 0;
  // For a single site the range covers just that site. With RefSiteSelector 1 it ends at the
  // direction count, so a one-way report leaves the events alone.
  const int32_t last = oneSite && RefSiteSelector == 0 ? 1 : GetDirectionCount();
  // One more than the event number, so that the fibre end is included.
  const int32_t events = std::min(GetEventNum() + 1, kMaxMasterEvents);
  for (int32_t d = std::max(first, 0); d < std::min(last, 2); ++d) {
    const ZeltoOtdrData* ref = GetRefTrace(d);
    for (int32_t j = 0; j < events; ++j) {
      // Entry 0 of the trace is the REF, so column j takes its kind from entry j + 1. Without a
      // reference trace the event becomes a non-connector.
      Event[j].Connector[d] = ref && ref->GetEventKind(j + 1) == 0 ? 1 : 0;
      Event[j].Used[d] = 1;
    }
  }
}

// Sets markers, zoom and offsets of trace to show event n, and returns n or kNoEventCellView. The
// view of trace is touched only after the checks have passed. Zoom comes before the offsets, since
// centring depends on the scale.
int32_t ReportData::SetEventCellView(int32_t n, ZeltoOtdrData& trace, int32_t direction, int32_t ownMarkers) {
  const int32_t mode = gReportFlow->GetMode();
  ZeltoOtdrData* ref = GetRefTrace(direction);
  if (EventPrint != 1 || mode == ReportModeTotalTable || !ref || !trace.HasBlock()) return kNoEventCellView;
  // The first and last entries of the reference trace have no cell of their own.
  if (n <= 0 || n >= ref->UsedEventCount() - 1) return kNoEventCellView;

  // Called before the entry is read, so that any marker it adjusts is taken over in its new place.
  ref->FitEventMarkers(0);
  const OtdrEventData& stored = ref->Events[n];
  const bool own = ownMarkers == 1;
  if (own && n >= trace.UsedEventCount()) return kNoEventCellView;
  // Own markers replace only the marker places; stored zooms and offsets still come from the
  // reference trace.
  const OtdrEventData& source = own ? trace.Events[n] : stored;
  for (int32_t k = 0; k < kMarkerKindCount; ++k) trace.SetMarker(k, EntryPosition(trace, source.Markers[k]));
  const int32_t m2 = trace.GetMarker(MarkerM2);
  trace.SetCursor(m2);

  const int32_t m2Index = source.Markers[MarkerM2];
  if (stored.ViewXZoom > 0.0) {
    trace.SetZoom(stored.ViewXZoom, trace.ViewState.YZoom);
  } else {
    const int64_t a = Magnitude(int64_t{m2Index} - source.Markers[MarkerM1]);
    const int64_t b = Magnitude(int64_t{m2Index} - source.Markers[MarkerM3]);
    // Markers on one sample would ask for an endless zoom: one sample is the narrowest span.
    const double span = static_cast<double>(std::max<int64_t>({a, b, 1}));
    const double samples = trace.DistanceToIndex(trace.Header->DistanceRange);
    // Twice the larger marker distance is to fill nine tenths of the width. With 10000 samples and
    // a marker 100 samples away this is 9000 / 200 = 45.
    trace.SetZoom(CellZoom(samples * 0.9 / (2.0 * span)), trace.ViewState.YZoom);
    trace.StepDistanceZoom(1, MasterDistanceUnitFactor(MasterDistanceUnit()));
  }

  if (stored.ViewYZoom > 0.0) {
    // The X zoom set above is passed back unchanged, so this step must follow it.
    trace.SetZoom(trace.ViewState.XZoom, stored.ViewYZoom);
  } else {
    int64_t largest = 0;
    if (m2Index >= 0) {
      const int64_t level = trace.GetLevel(m2Index);
      for (int32_t k = 0; k < kMarkerKindCount; ++k)
        if (k != MarkerM2 && source.Markers[k] >= 0)
          largest = std::max(largest, Magnitude(level - trace.GetLevel(source.Markers[k])));
    }
    const double difference = static_cast<double>(std::max<int64_t>(largest, 1));
    // DbRange is in dB and levels are in thousandths of it. A range of 40 and a difference of 2000
    // give 32000 / 4000 = 8.
    trace.SetZoom(trace.ViewState.XZoom, CellZoom(trace.DbRange * 1000.0 * 0.8 / (2.0 * difference)));
    trace.StepLevelZoom(1);
  }

  // A negative stored offset means none was kept, so the cursor is centred instead.
  if (stored.ViewXOffset < 0)
    trace.CenterCursorX();
  else
    trace.ViewState.XOffset = stored.ViewXOffset;
  if (stored.ViewYOffset < 0) {
    trace.CenterCursorY(LevelOffsetOf(trace));
  } else {
    // Moves the stored offset by the level difference at the M2 marker, so the event keeps its
    // height in the cell. An offset of 500 stored at level 12000 becomes 300 on a trace with level
    // 11800 there.
    const int64_t shift = m2 < 0 ? 0 : int64_t{stored.ViewLevel} - trace.GetLevel(trace.DistanceToIndex(m2));
    trace.ViewState.YOffset = static_cast<int32_t>(std::clamp<int64_t>(stored.ViewYOffset - shift, INT32_MIN, INT32_MAX));
  }
  trace.SelectedEvent = n;
  trace.CurrentEvent = n;
  return n;
}
