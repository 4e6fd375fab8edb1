#include "tables/TteCell.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/NumericHelpers.h"
#include "drawing/DspMarkerInfo.h"
#include "report/ReportData.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// What a missing value shows: a dash form of the two-decimal number, never the no-value mark
// itself printed as a number.
constexpr const char* kMissingText = "---.--";
// The two-decimal level text shows stars from here on.
constexpr int32_t kMaxShownLevel = 999995;

int32_t EventsOf(const ReportData& r) { return std::clamp(r.GetEventCount(0), 0, kMaxMasterEvents); }
bool IsOdd(int32_t v) { return v % 2 != 0; }
bool IsA3(const ReportData& r) { return r.GetTableFormat() == 2; }

const MasterEventData* EventOf(const ReportData& r, const TteCell& cell) {
  return cell.Kind == TteCellEvent && cell.Event >= 0 && cell.Event < kMaxMasterEvents ? &r.Event[cell.Event] : nullptr;
}

bool IsEnd(const ReportData& r, const TteCell& cell) {
  const MasterEventData* ev = EventOf(r, cell);
  return ev && ev->End[0] == 1;
}

// The column type code that judges the cell, and its connector flag.
int32_t TypeOf(const ReportData& r, const TteCell& cell) {
  if (cell.Kind == TteCellRef1) return r.RefColumnType[0];
  if (cell.Kind == TteCellRef2) return r.RefColumnType[1];
  const MasterEventData* ev = EventOf(r, cell);
  return ev ? ev->ColumnType : 0;
}

int32_t ConnectorOf(const ReportData& r, const TteCell& cell) {
  if (cell.Kind == TteCellRef1) return r.RefIsConnector[0];
  if (cell.Kind == TteCellRef2) return r.RefIsConnector[1];
  const MasterEventData* ev = EventOf(r, cell);
  return ev ? ev->Connector[0] : 0;
}

std::string Format(const char* format, const std::string& text) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, text.c_str());
  return buffer;
}

std::string LevelText(int32_t v) {
  if (v == kNoValue) return kMissingText;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2lf", v * 0.001);
  return buffer;
}

std::string LengthText(int32_t v, double kmPerUnit) {
  const double km = v == kNoValue ? 0.0 : v * 0.000001;
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.3lf", kmPerUnit > 0.0 ? km / kmPerUnit : km);
  return buffer;
}

std::string TotalLossText(int32_t v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2lf", v == kNoValue ? 0.0 : v * 0.001);
  return buffer;
}

// One whole finite number in the C form, blanks around it allowed; the text after one "<".
bool ParseNumber(const char* text, double& out, bool& bound) {
  std::string_view s(text);
  auto trim = [&] {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  };
  trim();
  bound = !s.empty() && s.front() == '<';
  if (bound) {
    s.remove_prefix(1);
    trim();
  }
  const bool plus = !s.empty() && s.front() == '+';
  if (plus) s.remove_prefix(1);
  if (s.empty() || !(std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.' || (!plus && s.front() == '-')))
    return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

}  // namespace

bool IsTteTwoSubColumns(const ReportData& r) { return r.GetTableFormat() == 1 || r.GetTableFormat() == 2; }

int32_t TteColumnCount(const ReportData& r) { return EventsOf(r) + r.HasRef1Column() + r.GetTrailingColumnCount(); }

TteCell TteCellOf(const ReportData& r, int32_t core, int32_t column, int32_t subKind) {
  TteCell cell;
  cell.Core = core;
  cell.Column = column;
  cell.SubKind = subKind;
  const bool two = IsTteTwoSubColumns(r);
  if (core < 0 || core >= std::min(r.NumberOfCore, kMaxReportCores) || column < 0 || subKind < 0 ||
      subKind > (two ? 1 : 0))
    return cell;
  const int32_t ref1 = r.HasRef1Column();
  const int32_t events = EventsOf(r);
  const int32_t last = TteColumnCount(r) - 1;
  const bool totalLoss = r.GetTableTotalLoss() == 1;
  cell.Event = column - ref1;
  if (ref1 && column == 0) {
    cell.Kind = TteCellRef1;
  } else if (r.HasRef2Column() && column == events + ref1) {
    cell.Kind = TteCellRef2;
  } else if (totalLoss && (two ? column == last && subKind == 0 : column == last - 1)) {
    cell.Kind = TteCellFiberLength;
  } else if (totalLoss && (two ? column == last && subKind == 1 : column == last)) {
    cell.Kind = TteCellTotalLoss;
  } else if (cell.Event < events && (two || r.Event[cell.Event].End[0] == 0)) {
    cell.Kind = TteCellEvent;
  }
  return cell;
}

TteCell TteCellAt(const ReportData& r, int32_t firstColumn, int32_t firstCore, int32_t subColumn, int32_t row) {
  if (subColumn < 0 || subColumn > 7) return TteCell{};
  const bool two = IsTteTwoSubColumns(r);
  return TteCellOf(r, firstCore + row, firstColumn + (two ? subColumn / 2 : subColumn), two ? subColumn % 2 : 0);
}

bool TteCellExists(const TteCell& cell) { return cell.Kind != TteCellNone; }

bool IsTteCellEditable(const ReportData& r, const TteCell& cell) {
  if (!TteCellExists(cell) || r.GetCoreUsable(cell.Core) == 0) return false;
  switch (cell.Kind) {
    case TteCellRef1: {
      if (cell.SubKind == 0) return IsOdd(r.RefColumnType[0]);
      const int32_t connector = r.RefIsConnector[0];
      if (r.GetRefReflect(0, cell.Core) == kNoValue) return false;
      return (connector == 1 && IsOdd(r.RefColumnType[0])) || (connector != 0 && connector != 1);
    }
    case TteCellRef2: return IsOdd(r.RefColumnType[1]);
    case TteCellFiberLength:
    case TteCellTotalLoss: return true;
    case TteCellEvent: {
      const MasterEventData& ev = r.Event[cell.Event];
      const bool end = ev.End[0] == 1;
      if (!end && !IsOdd(ev.ColumnType)) return false;
      if (cell.SubKind == 1 && !end && ev.Connector[0] == 0) return false;
      if (cell.SubKind == 0 && end) return false;
      return !(IsA3(r) && cell.SubKind == 1 && TteCellValue(r, cell) == kNoValue);
    }
    default: return false;
  }
}

int32_t TteCellValue(const ReportData& r, const TteCell& cell) {
  switch (cell.Kind) {
    case TteCellRef1: return cell.SubKind == 0 ? r.GetRefLoss(0, cell.Core) : r.GetRefReflect(0, cell.Core);
    case TteCellRef2: return r.GetRefLoss(1, cell.Core);
    case TteCellFiberLength: return r.GetFiberLength(cell.Core);
    case TteCellTotalLoss: return r.GetTotalLoss(cell.Core);
    case TteCellEvent:
      return r.GetTableFormat() == 3 ? r.GetEventValue(cell.Core, cell.Event, cell.SubKind)
                                     : r.GetValue(0, cell.Core, cell.Event, cell.SubKind);
    default: return kNoValue;
  }
}

bool IsTteCellBound(const ReportData& r, const TteCell& cell) {
  return cell.Kind == TteCellEvent && IsA3(r) && cell.SubKind == 1 &&
         r.GetReflectMeasured(0, cell.Core, cell.Event) == 0;
}

bool IsTteCellNg(const ReportData& r, const TteCell& cell) {
  if (cell.Kind != TteCellRef1 && cell.Kind != TteCellRef2 && cell.Kind != TteCellEvent) return false;
  if (!IsTteCellEditable(r, cell) || IsEnd(r, cell)) return false;
  // A connector flag the judgement does not know is never counted, so it is never red.
  const int32_t connector = ConnectorOf(r, cell);
  if (connector != 0 && connector != 1) return false;
  const int32_t type = TypeOf(r, cell);
  int32_t lossLimit = 0;
  int32_t reflectionLimit = 0;
  if (type == 1) {
    lossLimit = connector == 1 ? 1 : 0;
    reflectionLimit = 1;
  } else if (type >= 3 && IsOdd(type)) {
    lossLimit = reflectionLimit = (type - 1) / 2 + 1;
  } else {
    return false;
  }
  const int32_t v = TteCellValue(r, cell);
  return cell.SubKind == 0 ? !r.IsLossOk(lossLimit, v) : !r.IsReflectionOk(reflectionLimit, v);
}

std::string TteCellEditText(const ReportData& r, const TteCell& cell, double kmPerUnit) {
  const int32_t v = TteCellValue(r, cell);
  switch (cell.Kind) {
    case TteCellRef1: return LevelText(v);
    case TteCellRef2: return cell.SubKind == 0 ? LevelText(v) : std::string();
    case TteCellFiberLength: return LengthText(v, kmPerUnit);
    case TteCellTotalLoss: return TotalLossText(v);
    case TteCellEvent: return (IsTteCellBound(r, cell) ? "<" : "") + LevelText(v);
    default: return std::string();
  }
}

std::string TteCellShownText(const ReportData& r, const TteCell& cell, double kmPerUnit) {
  if (!TteCellExists(cell)) return std::string();
  if (!IsTteCellEditable(r, cell)) return "*";
  const int32_t v = TteCellValue(r, cell);
  switch (cell.Kind) {
    case TteCellFiberLength: return Format("%8s", LengthText(v, kmPerUnit));
    case TteCellTotalLoss: return Format("%8s", TotalLossText(v));
    default: return Format(IsTteCellBound(r, cell) ? "<%7s" : "%7s", LevelText(v));
  }
}

int32_t StoreTteCellText(ReportData& r, const TteCell& cell, const char* text, double kmPerUnit) {
  if (!TteCellExists(cell) || text == nullptr) return 0;
  // The edit box gives at most ten characters.
  const std::string typed(text, strnlen(text, 10));
  if (typed == TteCellEditText(r, cell, kmPerUnit)) return 0;
  double number = 0;
  bool bound = false;
  if (!ParseNumber(typed.c_str(), number, bound)) return 0;
  const double limit = cell.Kind == TteCellFiberLength ? 999.995 : 99.995;
  if (cell.Kind != TteCellTotalLoss && (number < -limit || number > limit)) return 0;
  const int32_t v = RoundToInt(number * 1000.0);
  // A total loss is held only within what its two-decimal level text shows.
  if (cell.Kind == TteCellTotalLoss && (v == kNoValue || v <= -kMaxShownLevel || v >= kMaxShownLevel)) return 0;
  switch (cell.Kind) {
    case TteCellRef1:
      if (cell.SubKind == 0)
        r.SetRefLoss(0, cell.Core, v);
      else
        r.SetRefReflect(0, cell.Core, v);
      break;
    case TteCellRef2:
      if (cell.SubKind == 0)
        r.SetRefLoss(1, cell.Core, v);
      else
        r.SetRefReflect(1, cell.Core, v);
      break;
    case TteCellFiberLength: {
      const double km = v * 0.001 * (kmPerUnit > 0.0 ? kmPerUnit : 1.0);
      r.SetFiberLength(cell.Core, RoundToInt(km * 1000000.0));
      break;
    }
    case TteCellTotalLoss: r.SetTotalLoss(cell.Core, v); break;
    case TteCellEvent:
      if (r.GetTableFormat() == 3)
        r.SetEventValue(cell.Core, cell.Event, cell.SubKind, v);
      else
        r.SetValue(0, cell.Core, cell.Event, cell.SubKind, v);
      if (IsA3(r) && cell.SubKind == 1) r.SetReflectMeasured(0, cell.Core, cell.Event, bound ? 0 : 1);
      break;
    default: return 0;
  }
  return 1;
}

// ---- Fibre lengths and total losses

TteTraceFigures ReadTteTraceFigures(const ReportData& r, int32_t direction, int32_t core) {
  TteTraceFigures f{kNoValue, kNoValue};
  ZeltoOtdrData trace;
  if (!r.LoadTrace(direction, core, trace)) return f;
  const int32_t span = trace.GetMarkerSpan12();
  if (span != kNoValue) f.Length = RoundToInt(span * ZeltoOtdrData::GetDistanceFactor(trace.GetIor()));
  if (r.GetTableTotalLossCalc() == 1) {
    const DspMarkerInfo info(&trace);
    const int32_t distance = info.GetDistance();
    const int32_t unitLoss = info.GetUnitLoss12();
    if (distance != kNoValue && unitLoss != kNoValue) f.Loss = RoundToInt(distance * 0.000001 * unitLoss);
  } else {
    f.Loss = trace.GetLoss12();
  }
  return f;
}

int32_t CombineTteFigures(int32_t first, int32_t second, int32_t directions) {
  if (first == kNoValue) return kNoValue;
  if (directions != 2) return first;
  if (second == kNoValue) return kNoValue;
  return static_cast<int32_t>((int64_t{first} + second) / 2);
}

std::vector<TteCoreFigures> ReadTteCoreFigures(const ReportData& r) {
  const int32_t cores = std::clamp(r.NumberOfCore, 0, kMaxReportCores);
  const bool twoWay = r.GetMeasMode() == 1;
  std::vector<TteCoreFigures> out(static_cast<size_t>(cores));
  for (int32_t core = 0; core < cores; ++core) {
    TteCoreFigures& f = out[static_cast<size_t>(core)];
    f.Direction[0] = ReadTteTraceFigures(r, 0, core);
    f.Direction[1] = twoWay ? ReadTteTraceFigures(r, 1, core) : TteTraceFigures{kNoValue, kNoValue};
  }
  return out;
}

void StoreTteFiberLengths(ReportData& r, const std::vector<TteCoreFigures>& figures) {
  const int32_t directions = r.GetMeasMode() == 1 ? 2 : 1;
  for (size_t core = 0; core < figures.size(); ++core) {
    const TteCoreFigures& f = figures[core];
    r.SetFiberLength(static_cast<int32_t>(core), CombineTteFigures(f.Direction[0].Length, f.Direction[1].Length, directions));
  }
}

void StoreTteTotalLosses(ReportData& r, const std::vector<TteCoreFigures>& figures) {
  const int32_t directions = r.GetMeasMode() == 1 ? 2 : 1;
  for (size_t core = 0; core < figures.size(); ++core) {
    const TteCoreFigures& f = figures[core];
    r.SetTotalLoss(static_cast<int32_t>(core), CombineTteFigures(f.Direction[0].Loss, f.Direction[1].Loss, directions));
  }
}
