// ReportData: the total table as a CSV text file for spreadsheets: a header block with the
// report's facts and header items, six column-heading rows and one row per core.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "platform/Files.h"
#include "report/ReportData.h"
#include "report/ReportText.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr int32_t kCannotCreateText = 140;  // "Failed to write into the file."
constexpr int32_t kDiskFullText = 556;      // "Disk is full."
constexpr int32_t kTitleText = 286;

// Between double quotes, each quote doubled, so that a text holding a comma, a quote or a line
// break keeps its cell. No CP932 trail byte is a quote or a comma.
void AppendQuoted(std::string& out, const char* text) {
  out += '"';
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '"') out += '"';
    out += *p;
  }
  out += '"';
}

void AppendTextCell(std::string& out, const char* text) {
  out += ',';
  AppendQuoted(out, text);
}

void AppendNumber(std::string& out, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3lf", value);
  out += text;
}

void AppendNumberCell(std::string& out, double value) {
  out += ',';
  AppendNumber(out, value);
}

// A core name stays as typed unless it would break its row.
void AppendCoreName(std::string& out, const char* name) {
  if (std::strpbrk(name, ",\"\r\n"))
    AppendQuoted(out, name);
  else
    out += name;
}

void EndLine(std::string& out) { out += "\r\n"; }

// The number at the start of a column distance text; a text without one counts as 0.
double NumberOfText(const char* text) {
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  return end == text || !std::isfinite(v) ? 0.0 : v;
}

// How the columns of the table fall into cells.
struct CsvColumns {
  int32_t SubColumns = 1;   // 2 with the reflection or return loss (A(2), A(3))
  int32_t SiteColumns = 1;  // 2 in format B
  int32_t Refs = 0;         // RefColumnsKind
  int32_t Events = 0;
  int32_t Directions = 1;
  int32_t LabelShift = 0;   // 1 when a REF1 label occupies label 0
  int32_t TextShift = 0;    // 1 when any REF column comes before the events

  // The event of the other site's list at the same place; the fibre end is its own.
  int32_t Mirrored(int32_t j, int32_t site) const { return site == 1 && j < Events - 1 ? Events - j - 2 : j; }
};

}  // namespace

int32_t ReportData::WriteCsv(std::string& out, ZeltoLib& lib) const {
  CsvColumns c;
  c.SubColumns = TableFormat == 1 || TableFormat == 2 ? 2 : 1;
  c.SiteColumns = TableFormat == 3 ? 2 : 1;
  c.Refs = GetRefColumns();
  c.Events = std::clamp(EventCount[0], 0, kMaxMasterEvents);
  c.Directions = GetDirectionCount();
  c.LabelShift = c.Refs != RefColumnsNone && !(TableFormat == 3 && c.Refs == RefColumnsRef2) ? 1 : 0;
  c.TextShift = c.Refs != RefColumnsNone ? 1 : 0;
  const bool refGroup = c.Refs != RefColumnsNone;
  const bool totalLoss = TableTotalLoss == 1;
  const int32_t cores = std::clamp(NumberOfCore, 0, kMaxReportCores);

  auto belongs = [&](int32_t j, int32_t site) {
    const MasterEventData& ev = Event[j];
    return ev.Point[0] == -1 || ev.Point[0] == site || ev.End[0] == 1;
  };
  auto unitDistance = [&](double km) { return lib.KmToUnit(km, -1); };
  // Event cells in order: per event its sub-columns, per sub-column its site columns.
  auto forEachEventCell = [&](auto&& cell) {
    for (int32_t j = 0; j < c.Events; ++j)
      for (int32_t p = 0; p < c.SubColumns; ++p)
        for (int32_t s = 0; s < c.SiteColumns; ++s) cell(j, p, s);
  };
  auto forEachRefCell = [&](auto&& cell) {
    if (!refGroup) return;
    for (int32_t p = 0; p < c.SubColumns; ++p)
      for (int32_t s = 0; s < c.SiteColumns; ++s) cell(p, s);
  };

  // ---- the header block
  out += "\"Label\"";
  AppendTextCell(out, CsvLabel);
  out += ',';
  AppendTextCell(out, ReportText(kTitleText));
  AppendTextCell(out, TableTitle);
  EndLine(out);
  for (int32_t i = 0; i < 6; ++i) {
    switch (i) {
      case 0: out += "\"Direction\",\""; out += c.Directions == 2 ? "2way\"" : "1way\""; break;
      case 1: out += "\"RL Meas\",\""; out += c.SubColumns == 2 ? "on\"" : "off\""; break;
      case 2: out += "\"Cores\"," + std::to_string(NumberOfCore); break;
      case 3: out += "\"Events\"," + std::to_string(GetEventNum()); break;
      case 4: out += "\"Unit\""; AppendTextCell(out, lib.DistanceUnitText()); break;
      default: out += "\"Version\""; AppendTextCell(out, lib.GetFullVersionText()); break;
    }
    out += ',';
    for (int32_t slot : {i, i + 6}) {
      AppendTextCell(out, GetItemName(GetTableItem(slot)));
      AppendTextCell(out, GetItemValue(GetTableItem(slot)));
    }
    EndLine(out);
  }
  out += "\r\n\r\n\r\n";

  // ---- heading 1: column labels
  const int32_t lastLabel = c.Events - 1 + c.LabelShift;
  const bool ref2Label = TableFormat == 3 && (c.Refs == RefColumnsRef2 || c.Refs == RefColumnsBoth);
  out += ",\"Event No.\",\"Total\"";
  forEachRefCell([&](int32_t, int32_t s) {
    if (s == 0)
      AppendTextCell(out, TableFormat == 3 && c.Refs == RefColumnsRef2 ? "REF1" : GetColumnLabel(0));
    else
      AppendTextCell(out, TableFormat == 3 && c.Refs == RefColumnsRef1 ? "REF2" : GetColumnLabel(c.Events + c.LabelShift));
  });
  forEachEventCell([&](int32_t j, int32_t, int32_t) { AppendTextCell(out, GetColumnLabel(j + c.LabelShift)); });
  if (totalLoss) {
    const int32_t first = lastLabel + 2 + (ref2Label ? 1 : 0);
    out += ',';
    AppendTextCell(out, GetColumnLabel(first));
    AppendTextCell(out, GetColumnLabel(c.SubColumns == 2 ? first : first + 1));
  }
  EndLine(out);

  // ---- heading 2: connect names
  if (TableCsv == 1) {
    auto connectName = [&](int32_t type, int32_t connector) {
      return GetConnectName(type > 2 ? (type - 1) / 2 + 1 : connector == 1 ? 1 : 0);
    };
    out += ",\"Event type\",";
    forEachRefCell([&](int32_t, int32_t s) { AppendTextCell(out, connectName(RefColumnType[s], RefIsConnector[s])); });
    forEachEventCell([&](int32_t j, int32_t, int32_t) {
      const MasterEventData& ev = Event[j];
      if (ev.End[0] == 1)
        out += ',';  // the fibre end has no connect type; its cells keep their places
      else
        AppendTextCell(out, connectName(ev.ColumnType, ev.Connector[0]));
    });
    EndLine(out);
  }

  // ---- heading 3: loss or return loss, heading 4: the site
  out += ",\"Factor\",\"Loss\"";
  forEachRefCell([&](int32_t p, int32_t) { AppendTextCell(out, p == 0 ? "Loss" : "RL"); });
  forEachEventCell([&](int32_t j, int32_t p, int32_t s) {
    AppendTextCell(out, !belongs(j, s) ? "   -" : p == 0 ? "Loss" : "RL");
  });
  if (totalLoss) out += ",,\"Distance\",\"Loss\"";
  EndLine(out);

  out += ",\"Site\",";
  forEachRefCell([&](int32_t, int32_t s) { out += s == 0 ? ",1" : ",2"; });
  forEachEventCell([&](int32_t j, int32_t, int32_t s) {
    if (belongs(j, s))
      out += s == 0 ? ",1" : ",2";
    else
      AppendTextCell(out, "   -");
  });
  EndLine(out);

  // ---- heading 5: distances
  auto refStartDistance = [&](int32_t site) {
    const ZeltoOtdrData* ref = GetRefTrace(site);
    const int64_t start = ref && ref->UsedEventCount() > 0 ? ref->Events[0].Position : 0;
    return unitDistance(static_cast<double>(start - RefPosition[site]) * 1e-6);
  };
  out += ",\"Distance\",";
  forEachRefCell([&](int32_t, int32_t s) {
    if (s == 0)
      AppendNumberCell(out, TableFormat == 3 && c.Refs == RefColumnsRef2 ? refStartDistance(0)
                                                                          : NumberOfText(GetColumnDistanceText(0)));
    else
      AppendNumberCell(out, TableFormat == 3 && c.Refs == RefColumnsRef1
                                ? refStartDistance(1)
                                : NumberOfText(GetColumnDistanceText(c.Events + c.TextShift)));
  });
  {
    double sum = 0.0;
    forEachEventCell([&](int32_t j, int32_t p, int32_t s) {
      if (p == 0 && s == 0) sum += NumberOfText(GetColumnDistanceText(j + c.TextShift));
      if (!belongs(j, s))
        out += ",   -";
      else if (p == 0 && s == 0)
        AppendNumberCell(out, sum);
      else
        AppendNumberCell(out, unitDistance(GetEventDistance(s, c.Mirrored(j, s)) * 1e-6));
    });
  }
  EndLine(out);
  out += "\"Core No.\"\r\n";

  // ---- one row per core
  for (int32_t core = 0; core < cores; ++core) {
    AppendCoreName(out, GetCoreName(core));
    out += ",,";
    const bool usable = GetCoreUsable(core) != 0;
    auto valueCell = [&](int32_t v) {
      if (v == kNoValue)
        out += ',';
      else
        AppendNumberCell(out, v * 0.001);
    };
    forEachRefCell([&](int32_t p, int32_t s) {
      if (!usable) {
        out += ",*";
      } else if (p == 0) {
        if (RefColumnType[s] % 2 == 0)
          out += ",*";
        else
          valueCell(GetRefLoss(s, core));
      } else if (s < c.Directions && RefIsConnector[0] != 0 && GetRefReflect(s, core) != kNoValue) {
        if (RefColumnType[0] % 2 == 0)
          out += ",*";
        else
          valueCell(GetRefReflect(s, core));
      } else {
        out += ',';
      }
    });
    forEachEventCell([&](int32_t j, int32_t p, int32_t s) {
      const MasterEventData& ev = Event[j];
      if (!usable) {
        out += ",*";
      } else if (s >= c.Directions || (p == 1 && ev.Connector[0] != 1) || (p == 0 && ev.End[0] == 1)) {
        out += ',';
      } else if (!belongs(j, s)) {
        out += ",   -";
      } else {
        const int32_t v = GetValue(s, core, c.Mirrored(j, s), p);
        if (v == kNoValue) {
          out += ',';
        } else if (ev.ColumnType % 2 == 0) {
          out += ",*";
        } else {
          out += ',';
          if (p == 1 && TableFormat == 2 && GetReflectMeasured(0, core, j) == 0) out += '<';
          AppendNumber(out, v * 0.001);
        }
      }
    });
    if (totalLoss) {
      out += ',';
      if (!usable) {
        out += ",\"*\",\"*\"";
      } else {
        // A length or loss that was never measured stays empty rather than reading as 0.
        const int32_t length = GetFiberLength(core);
        const int32_t loss = GetTotalLoss(core);
        out += ',';
        if (length != kNoValue) {
          out += '"';
          AppendNumber(out, unitDistance(length * 1e-6));
          out += '"';
        }
        out += ',';
        if (loss != kNoValue) AppendQuoted(out, std::string(lib.FormatLevel(loss, 1)).c_str());
      }
    }
    EndLine(out);
  }
  return 1;
}

int32_t ReportData::WriteCsvFile(const char* path) {
  if (!path || !gZeltoLib) return 0;
  std::string text;
  WriteCsv(text, *gZeltoLib);
  platform::AtomicFileWriter file;
  if (!file.Open(path)) {
    ReportError(ReportText(kCannotCreateText));
    return 0;
  }
  if (!file.Write(text.data(), text.size()) || !file.Commit()) {
    ReportError(ReportText(kDiskFullText));
    return 0;
  }
  SetCsvFile(path);
  return 1;
}
