#include "report/MasterFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/KeywordTable.h"
#include "core/NumericHelpers.h"
#include "formats/ZeltoFileRW.h"
#include "report/ReportText.h"

namespace {

const ToleranceUnitRow kToleranceUnits[kToleranceUnitCount] = {
    {"%", 100.0, 0.01, 100.0},
    {"km", 1.0, 0.01, 100.0},
    {"m", 1000.0, 0.01, 1000.0},
    {"kf", 3.280839895013123, 0.01, 1000.0},
    {"f", 3280.839895013123, 0.01, 1000.0},
    {"mile", 1.0 / 1.609344, 0.01, 1000.0},
};

bool ValidUnit(int32_t unit) { return unit >= 0 && unit < kToleranceUnitCount; }
bool ValidDirection(int32_t d) { return d == 0 || d == 1; }

DistanceUnitSource g_distanceUnit = nullptr;
ReportErrorSink g_errorSink = nullptr;

// The text of a master file is built in a buffer of this size.
constexpr int32_t kMasterFileBufferSize = 28122;

enum MasterKey { KeyLabel, KeyMeasMode, KeyUpDownDiff, KeyM2Y2Diff, KeyDistanceUnit, KeyData, KeyCount };
const char* const kMasterKeys[KeyCount] = {"Label", "MeasMode", "UpDownDiff", "M2Y2Diff", "DistanceUnit", "Data"};

int32_t MasterKeyOf(const char* token) {
  for (int32_t k = 0; k < KeyCount; ++k)
    if (std::strcmp(token, kMasterKeys[k]) == 0) return k;
  return -1;
}

// A number at the start of text as "%lf" would scan it; NaN counts as none.
bool ScanNumber(const char* text, double& value, const char** end) {
  char* stop = nullptr;
  double v = std::strtod(text, &stop);
  if (stop == text || std::isnan(v)) return false;
  value = v;
  if (end) *end = stop;
  return true;
}

// "%lf%s" of a tolerance: a number and an optional unit name.
bool ParseTolerance(const char* rest, ToleranceValue& out) {
  double value;
  const char* after;
  if (!ScanNumber(SkipBlanks(rest), value, &after)) return false;
  char unitText[kFileLineSize];
  ReadToken(after, unitText, sizeof unitText);
  int32_t unit = 0;
  if (unitText[0]) {
    unit = -1;
    for (int32_t u = 0; u < kToleranceUnitCount; ++u)
      if (std::strcmp(unitText, kToleranceUnits[u].name) == 0) unit = u;
    if (unit < 0) return false;
  }
  out.Set(value, unit);
  return true;
}

// One line of the Data block into an event. False for a line without a valid type.
bool ParseEventLine(const char* line, int32_t directions, double unitFactor, MasterEventData& ev) {
  const char* p = line;
  char token[kFileLineSize];
  for (int32_t d = 0; d < directions; ++d) {
    const char* next = ReadToken(p, token, sizeof token);
    double value;
    if (!ScanNumber(token, value, nullptr)) break;  // not a number: the type comes now
    // To the nearest unit, so that a written master reads back to the same distances.
    ev.Distance[d] = RoundToInt(value * unitFactor * 1e6);
    p = next;
  }
  p = ReadToken(p, token, sizeof token);
  if (std::strcmp(token, "N") == 0) {
    ev.Connector[0] = 0;
  } else if (std::strcmp(token, "C") == 0) {
    ev.Connector[0] = 1;
  } else if (std::strcmp(token, "End") == 0) {
    ev.End[0] = 1;
  } else if (std::strcmp(token, "*") == 0) {
    ev.Used[0] = 0;
  } else {
    return false;
  }
  ReadToken(p, token, sizeof token);
  if (std::strcmp(token, "*") == 0) ev.Used[0] = 0;
  return true;
}

// Parses the whole text into out; false on any parse failure.
bool ParseMaster(const char* text, size_t size, MasterFileData& out) {
  const char* cursor = text;
  size_t remaining = size;
  char line[kFileLineSize];
  char token[kFileLineSize];
  double unitFactor = 1.0;  // distances are km without a DistanceUnit line
  while (ReadTextLine(cursor, remaining, line, sizeof line)) {
    const char* rest = ReadToken(line, token, sizeof token);
    int32_t key = MasterKeyOf(token);
    if (key < 0) continue;
    rest = SkipBlanks(rest);
    switch (key) {
      case KeyLabel:
        CopyReportText(out.Label, kReportLabelLength, rest);
        break;
      case KeyMeasMode: {
        int32_t mode = KeywordIdByText(GetKeywordTable(KwWayMode), rest);
        if (mode < 0) return false;
        out.MeasMode = mode;
        break;
      }
      case KeyUpDownDiff:
        if (!ParseTolerance(rest, out.UpDownDiff)) return false;
        break;
      case KeyM2Y2Diff:
        if (!ParseTolerance(rest, out.M2Y2Diff)) return false;
        break;
      case KeyDistanceUnit: {
        int32_t unit = KeywordIdByText(GetKeywordTable(KwDistanceUnit), rest);
        if (unit < 0) return false;
        unitFactor = MasterDistanceUnitFactor(unit);
        break;
      }
      case KeyData: {
        ReadTextLine(cursor, remaining, line, sizeof line);  // the "{"
        int32_t count = 0;
        while (ReadTextLine(cursor, remaining, line, sizeof line)) {
          if (*SkipBlanks(line) == '}') break;
          // More events than the master holds is not a master this program wrote.
          if (count >= kMaxMasterEvents) return false;
          MasterEventData ev;
          if (!ParseEventLine(line, out.GetDirectionCount(), unitFactor, ev)) return false;
          out.Event[count++] = ev;
        }
        out.EventCount[0] = count;
        break;
      }
    }
  }
  return true;
}

}  // namespace

// ---- ToleranceValue ----

const ToleranceUnitRow* ToleranceUnitTable() { return kToleranceUnits; }

const ToleranceUnitRow& ToleranceValue::GetUnitRow(int32_t unit) const {
  if (unit == -1) unit = unit_;
  return kToleranceUnits[ValidUnit(unit) ? unit : 0];
}

void ToleranceValue::Set(double value, int32_t unit) {
  if (!ValidUnit(unit)) unit = unit_;
  const ToleranceUnitRow& row = kToleranceUnits[unit];
  if (std::isnan(value) || value < row.min) value = row.min;
  if (value > row.max) value = row.max;
  value_ = value / row.factor;
  unit_ = unit;
}

double ToleranceValue::GetValue(int32_t unit) const { return value_ * GetUnitRow(unit).factor; }

void ToleranceValue::SetUnit(int32_t unit) {
  if (ValidUnit(unit)) unit_ = unit;
}

const char* ToleranceValue::GetUnitName(int32_t unit) const { return GetUnitRow(unit).name; }

// ---- MasterEventData ----

void MasterEventData::Init() {
  for (int32_t d = 0; d < 2; ++d) {
    Point[d] = -1;
    Distance[d] = 0;
    End[d] = 0;
    Used[d] = 1;
    Connector[d] = 0;
    EventName[d][0] = 0;
  }
  ColumnType = 1;
}

const char* MasterEventData::GetEventName(int32_t d, char* buffer) const {
  const char* name = ValidDirection(d) ? EventName[d] : "";
  if (buffer) std::strcpy(buffer, name);
  return name;
}

void MasterEventData::SetEventName(int32_t d, const char* text) {
  if (ValidDirection(d)) CopyReportText(EventName[d], kMasterEventNameLength, text);
}

// ---- MasterFileData ----

void MasterFileData::Init() {
  Modified = 1;
  EventCount[0] = EventCount[1] = 0;
  SetEventNum(1);
  MeasMode = TableMeasMode = WaveMeasMode = 0;
  Label[0] = 0;
  StartEventName[0][0] = StartEventName[1][0] = 0;
}

int32_t MasterFileData::GetEventCount(int32_t slot) const { return ValidDirection(slot) ? EventCount[slot] : 0; }

void MasterFileData::SetEventCount(int32_t n, int32_t slot) {
  if (!ValidDirection(slot)) return;
  EventCount[slot] = std::clamp(n, 0, kMaxMasterEvents);
  Modified = 1;
}

int32_t MasterFileData::GetEventDistance(int32_t d, int32_t n) const {
  if (!ValidDirection(d) || n < 0 || n >= kMaxMasterEvents) return 0;
  return Event[n].Distance[d];
}

void MasterFileData::SetEventDistance(int32_t d, int32_t n, int32_t v) {
  if (ValidDirection(d) && n >= 0 && n < kMaxMasterEvents) Event[n].Distance[d] = v;
}

const char* MasterFileData::GetColumnDistanceText(int32_t n, char* buffer) const {
  const char* text = n >= 0 && n < kColumnCount ? ColumnDistanceText[n] : "";
  if (buffer) std::strcpy(buffer, text);
  return text;
}

void MasterFileData::SetColumnDistanceText(int32_t n, const char* text) {
  if (n >= 0 && n < kColumnCount) CopyReportText(ColumnDistanceText[n], kColumnTextLength, text);
}

const char* MasterFileData::GetLabel(char* buffer) const {
  if (buffer) std::strcpy(buffer, Label);
  return Label;
}

void MasterFileData::SetLabel(const char* text) { CopyReportText(Label, kReportLabelLength, text); }

int32_t MasterFileData::AddEvent(const MasterEventData& event) {
  if (EventCount[0] < 0 || EventCount[0] >= kMaxMasterEvents) return 0;
  Event[EventCount[0]] = event;
  SetEventCount(EventCount[0] + 1, 0);
  return 1;
}

const char* MasterFileData::GetStartEventName(int32_t d, char* buffer) const {
  const char* name = ValidDirection(d) ? StartEventName[d] : "";
  if (buffer) std::strcpy(buffer, name);
  return name;
}

void MasterFileData::SetStartEventName(int32_t d, const char* text) {
  if (ValidDirection(d)) CopyReportText(StartEventName[d], kMasterEventNameLength, text);
}

// ---- MasterFile ----

const char* MasterFile::GetPath(char* buffer) const {
  if (buffer) std::strcpy(buffer, Path);
  return Path;
}

void MasterFile::SetPath(const char* text) { CopyReportText(Path, kReportPathLength, text); }

int32_t MasterFile::Write(const char* path) {
  const char* target = path ? path : Path;
  ZeltoFileRW file(1);
  char* text = reinterpret_cast<char*>(file.NewBuffer(kMasterFileBufferSize));
  bool ok = text != nullptr;
  if (ok) {
    TextLineWriter out(text, kMasterFileBufferSize);
    char value[kFileLineSize];
    int32_t unit = MasterDistanceUnit();
    const char* unitName = KeywordTextById(GetKeywordTable(KwDistanceUnit), unit);
    if (!unitName) {  // an unknown unit is written as km, so that the file reads back
      unit = 0;
      unitName = "km";
    }
    double unitFactor = MasterDistanceUnitFactor(unit);

    ok = out.AppendKeyLine(kMasterKeys[KeyLabel], Label, kReportLabelLength);
    ok = ok && out.AppendKeyLine(kMasterKeys[KeyMeasMode], MeasMode == 1 ? "2Way" : "1Way", kReportLabelLength);
    std::snprintf(value, sizeof value, "%.2f%s", UpDownDiff.GetValue(-1), UpDownDiff.GetUnitName(-1));
    ok = ok && out.AppendKeyLine(kMasterKeys[KeyUpDownDiff], value, kReportLabelLength);
    std::snprintf(value, sizeof value, "%.2f%s", M2Y2Diff.GetValue(-1), M2Y2Diff.GetUnitName(-1));
    ok = ok && out.AppendKeyLine(kMasterKeys[KeyM2Y2Diff], value, kReportLabelLength);
    ok = ok && out.AppendKeyLine(kMasterKeys[KeyDistanceUnit], unitName, kReportLabelLength);
    ok = ok && out.AppendTextLine(kMasterKeys[KeyData]) && out.AppendTextLine("{");
    int32_t count = std::clamp(EventCount[0], 0, kMaxMasterEvents);
    for (int32_t n = 0; ok && n < count; ++n) {
      const MasterEventData& ev = Event[n];
      char line[kFileLineSize] = "\t";
      size_t len = 1;
      for (int32_t d = 0; d < GetDirectionCount(); ++d) {
        // Rounded in units x 10^6; kept in a double so that long distances in kf never wrap.
        double units = std::round(ev.Distance[d] / unitFactor) * 1e-6;
        len += std::snprintf(line + len, sizeof line - len, "%s%10.6f", d ? " " : "", units);
      }
      const char* type = ev.End[0] == 1 ? "End" : ev.Connector[0] == 1 ? "C" : "N";
      std::snprintf(line + len, sizeof line - len, " %s%s", type, ev.Used[0] == 0 ? " *" : "");
      ok = out.AppendTextLine(line);
    }
    ok = ok && out.AppendTextLine("}");
    if (ok) file.SetSize(static_cast<int32_t>(out.Size()));
  }
  ok = ok && file.WriteFile(target) == 1;
  if (!ok) {
    ReportError(ReportText(556));
    return 0;
  }
  if (path) SetPath(path);
  return 1;
}

int32_t MasterFile::Read(const char* path) {
  ReadState = 2;
  if (!path) return 0;
  ZeltoFileRW file(1);
  if (!file.ReadFile(path)) return 0;
  auto parsed = std::make_unique<MasterFileData>();
  if (!ParseMaster(reinterpret_cast<const char*>(file.GetBuffer()), static_cast<size_t>(file.GetSize()), *parsed))
    return 0;
  if (parsed->MeasMode != MeasMode || parsed->EventCount[0] != EventCount[0]) {
    ReadState = 1;
    return 0;
  }
  SetEventCount(parsed->EventCount[0], 0);
  SetMeasMode(parsed->MeasMode);
  for (int32_t n = 0; n < parsed->EventCount[0]; ++n) Event[n] = parsed->Event[n];
  SetLabel(parsed->Label);
  SetUpDownDiff(parsed->UpDownDiff);
  SetM2Y2Diff(parsed->M2Y2Diff);
  ReadState = 0;
  SetPath(path);
  return 1;
}

const char* MasterFile::ReadLabel(const char* path) {
  char* out = ReportLabelBuffer();
  out[0] = 0;
  ZeltoFileRW file(1);
  if (!path || !file.ReadFile(path)) return out;
  const char* cursor = reinterpret_cast<const char*>(file.GetBuffer());
  size_t remaining = static_cast<size_t>(file.GetSize());
  char line[kFileLineSize];
  char token[kFileLineSize];
  while (ReadTextLine(cursor, remaining, line, sizeof line)) {
    const char* rest = ReadToken(line, token, sizeof token);
    if (std::strcmp(token, "Label") == 0) {
      CopyReportText(out, kReportLabelLength, SkipBlanks(rest));
      break;
    }
  }
  return out;
}

// ---- Environment ----

void SetMasterDistanceUnitSource(DistanceUnitSource source) { g_distanceUnit = source; }
int32_t MasterDistanceUnit() { return g_distanceUnit ? g_distanceUnit() : 0; }

double MasterDistanceUnitFactor(int32_t unit) {
  switch (unit) {
    case 1: return 1.609344;
    case 2: return 0.3048;
    default: return 1.0;
  }
}

void SetReportErrorSink(ReportErrorSink sink) { g_errorSink = sink; }
void ReportError(const char* text) {
  if (g_errorSink) g_errorSink(text);
}

char* ReportLabelBuffer() {
  static char buffer[kReportLabelBufferSize];
  return buffer;
}

// ---- Line operations ----

int32_t ReadTextLine(const char*& cursor, size_t& remaining, char* line, size_t lineSize) {
  if (remaining == 0 || !cursor) return 0;
  const char* end = static_cast<const char*>(std::memchr(cursor, '\n', remaining));
  size_t lineLen = end ? static_cast<size_t>(end - cursor) : remaining;
  size_t consumed = end ? lineLen + 1 : lineLen;
  if (lineLen > 0 && cursor[lineLen - 1] == '\r') --lineLen;
  size_t keep = std::min(lineLen, lineSize - 1);
  // A NUL inside a line ends its text, as it would for any text reader.
  std::memcpy(line, cursor, keep);
  line[keep] = 0;
  cursor += consumed;
  remaining -= consumed;
  return 1;
}

const char* SkipBlanks(const char* cursor) {
  while (*cursor == ' ' || *cursor == '\t') ++cursor;
  return cursor;
}

const char* ReadToken(const char* cursor, char* token, size_t tokenSize) {
  cursor = SkipBlanks(cursor);
  size_t len = 0;
  while (*cursor && *cursor != ' ' && *cursor != '\t') {
    if (len + 1 < tokenSize) token[len++] = *cursor;
    ++cursor;
  }
  token[len] = 0;
  return cursor;
}

bool TextLineWriter::AppendTextLine(const char* text) {
  size_t len = std::strlen(text);
  if (len + 2 > capacity_ - size_) return false;
  std::memcpy(buffer_ + size_, text, len);
  buffer_[size_ + len] = '\r';
  buffer_[size_ + len + 1] = '\n';
  size_ += len + 2;
  return true;
}

bool TextLineWriter::AppendKeyLine(const char* key, const char* value, size_t maxLine) {
  char line[kFileKeyWidth + 1 + kFileLineSize + 1];
  std::snprintf(line, sizeof line, "%-*s %s", static_cast<int>(kFileKeyWidth), key, value ? value : "");
  CutReportText(line, std::min(maxLine, sizeof line - 1));
  return AppendTextLine(line);
}
