// The master of a report (which events a cable has and where, per test site) and the
// master file *.STD that stores it, with the line operations the item file shares.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Tolerances ----

struct ToleranceUnitRow {
  const char* name;
  double factor;  // units per km (per fraction for %)
  double min;     // bounds of a value given in this unit
  double max;
};

inline constexpr int32_t kToleranceUnitCount = 6;  // %, km, m, kf, f, mile

// A distance tolerance, stored in km (or as a fraction for %) with the unit it is shown in.
class ToleranceValue {
 public:
  ToleranceValue() = default;  // 3 %
  ToleranceValue(double value, int32_t unit) { Set(value, unit); }

  // value is given in unit (-1: the own unit); it is clamped to the unit's bounds and
  // stored converted. An unknown unit is taken as the own one; NaN as the minimum.
  void Set(double value, int32_t unit);
  // The stored value in unit (-1: the own unit).
  double GetValue(int32_t unit) const;
  int32_t GetUnit() const { return unit_; }
  void SetUnit(int32_t unit);
  const char* GetUnitName(int32_t unit) const;
  void Assign(const ToleranceValue& other) { Set(other.GetValue(-1), other.GetUnit()); }
  // The row of unit (-1: the own unit; an unknown unit gives row 0).
  const ToleranceUnitRow& GetUnitRow(int32_t unit) const;

  // The stored form, for exact comparisons.
  double StoredValue() const { return value_; }

 private:
  double value_ = 0.03;
  int32_t unit_ = 0;
};

const ToleranceUnitRow* ToleranceUnitTable();  // kToleranceUnitCount rows

// ---- Master events ----

inline constexpr int32_t kMasterEventNameLength = 60;
inline constexpr int32_t kMaxMasterEvents = 152;
inline constexpr int32_t kColumnCount = 106;
inline constexpr int32_t kColumnTextLength = 10;
inline constexpr int32_t kReportLabelLength = 255;
inline constexpr int32_t kReportPathLength = 2048;

// One master event; index d is the direction (0 site 1, 1 site 2).
struct MasterEventData {
  int32_t Point[2];
  int32_t Distance[2];  // km x 10^6
  int32_t End[2];
  int32_t Used[2];
  int32_t Connector[2];
  char EventName[2][kMasterEventNameLength + 1];
  int32_t ColumnType;  // 1: the default limits; above 2: a connect type

  MasterEventData() { Init(); }
  void Init();
  // Copies the name into buffer (kMasterEventNameLength + 1 bytes) when one is given.
  const char* GetEventName(int32_t d, char* buffer = nullptr) const;
  void SetEventName(int32_t d, const char* text);
};

// ---- Master data ----

struct MasterFileData {
  int32_t RefSet[2] = {0, 0};
  int32_t RefPosition[2] = {0, 0};
  char StartEventName[2][kMasterEventNameLength + 1] = {};
  int32_t Modified = 1;
  int32_t MeasMode = 0;       // 0 one way, 1 two way
  int32_t TableMeasMode = 0;  // kept for the total-table report
  int32_t WaveMeasMode = 0;   // kept for the waveform report
  int32_t EventCount[2] = {2, 0};
  char Label[kReportLabelLength + 1] = {};
  char ColumnDistanceText[kColumnCount][kColumnTextLength + 1] = {};
  MasterEventData Event[kMaxMasterEvents];
  ToleranceValue UpDownDiff;
  ToleranceValue M2Y2Diff;

  MasterFileData() { Init(); }
  // The header defaults; the events, tolerances and column texts stay.
  void Init();

  int32_t GetModified() const { return Modified; }
  void SetModified(int32_t v) { Modified = v; }
  // Counts are kept within the event array (0..kMaxMasterEvents).
  int32_t GetEventCount(int32_t slot) const;
  void SetEventCount(int32_t n, int32_t slot);
  int32_t GetEventNum() const { return EventCount[0] > 0 ? EventCount[0] - 1 : 0; }
  void SetEventNum(int32_t n) { SetEventCount(n < INT32_MAX ? n + 1 : n, 0); }
  int32_t GetMeasMode() const { return MeasMode; }
  void SetMeasMode(int32_t v) { MeasMode = v; Modified = 1; }
  int32_t GetTableMeasMode() const { return TableMeasMode; }
  void SetTableMeasMode(int32_t v) { TableMeasMode = v; Modified = 1; }
  int32_t GetWaveMeasMode() const { return WaveMeasMode; }
  void SetWaveMeasMode(int32_t v) { WaveMeasMode = v; Modified = 1; }
  int32_t GetDirectionCount() const { return MeasMode == 1 ? 2 : 1; }
  // 0 for an index outside the arrays.
  int32_t GetEventDistance(int32_t d, int32_t n) const;
  void SetEventDistance(int32_t d, int32_t n, int32_t v);
  // buffer holds kColumnTextLength + 1 bytes.
  const char* GetColumnDistanceText(int32_t n, char* buffer = nullptr) const;
  void SetColumnDistanceText(int32_t n, const char* text);
  const ToleranceValue& GetUpDownDiff() const { return UpDownDiff; }
  void SetUpDownDiff(const ToleranceValue& t) { UpDownDiff = t; Modified = 1; }
  const ToleranceValue& GetM2Y2Diff() const { return M2Y2Diff; }
  void SetM2Y2Diff(const ToleranceValue& t) { M2Y2Diff = t; Modified = 1; }
  // buffer holds kReportLabelLength + 1 bytes.
  const char* GetLabel(char* buffer = nullptr) const;
  void SetLabel(const char* text);
  // Appends a copy of the event; 0 (nothing changes) when the event array is full.
  int32_t AddEvent(const MasterEventData& event);
  const char* GetStartEventName(int32_t d, char* buffer = nullptr) const;
  void SetStartEventName(int32_t d, const char* text);
};

// ---- Master file ----

class MasterFile : public MasterFileData {
 public:
  char Path[kReportPathLength + 1] = {};
  int32_t ReadState = 0;  // 0 read and taken, 1 not matching the current master, 2 not readable

  // Writes the master to path (null: Path) through the atomic writer. 1 when written, then
  // a given path becomes Path; on 0 an existing file is left as it was and text 556 is
  // reported.
  int32_t Write(const char* path);
  // Reads and parses a master file and takes it when its direction mode and event count
  // match the current master. 1 when taken.
  int32_t Read(const char* path);
  // The Label value of a master file in the shared label buffer ("" when the file cannot
  // be read or has none).
  static const char* ReadLabel(const char* path);

  const char* GetPath(char* buffer = nullptr) const;
  void SetPath(const char* text);
  int32_t GetReadState() const { return ReadState; }
};

// ---- Environment of the master and item files ----

// The program's distance unit (0 km, 1 mile, 2 kf) that master files are written in; km
// until the settings install their source.
using DistanceUnitSource = int32_t (*)();
void SetMasterDistanceUnitSource(DistanceUnitSource source);
int32_t MasterDistanceUnit();
// km per distance unit: 1, 1.609344, 0.3048 (an unknown unit counts as km).
double MasterDistanceUnitFactor(int32_t unit);

// Where a failed master write reports its error text; nothing is shown until the message
// service installs itself.
using ReportErrorSink = void (*)(const char* text);
void SetReportErrorSink(ReportErrorSink sink);
void ReportError(const char* text);

// The shared buffer that label reads return their text in, valid until the next call.
inline constexpr size_t kReportLabelBufferSize = 4096;
char* ReportLabelBuffer();

// ---- Line operations of the master and item files ----

inline constexpr size_t kFileLineSize = 258;  // a line keeps at most 257 bytes
inline constexpr size_t kFileKeyWidth = 15;   // keys are padded to 15, the value starts at 17

// Takes the next line (up to its line end, at most lineSize - 1 bytes kept, the rest of a
// longer line skipped) and moves past the line end. 0 when nothing remains.
int32_t ReadTextLine(const char*& cursor, size_t& remaining, char* line, size_t lineSize);
// Skips blanks and TABs.
const char* SkipBlanks(const char* cursor);
// Skips blanks and TABs and copies the characters up to the next blank, TAB or end (at
// most tokenSize - 1 of them); returns the position after the token.
const char* ReadToken(const char* cursor, char* token, size_t tokenSize);

// A text built line by line into a buffer of fixed capacity.
class TextLineWriter {
 public:
  TextLineWriter(char* buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}
  // Appends the text and CR LF; false (nothing appended) when it would not fit.
  bool AppendTextLine(const char* text);
  // A keyword line: the key padded to kFileKeyWidth, a blank and the value, the whole
  // line cut to maxLine bytes.
  bool AppendKeyLine(const char* key, const char* value, size_t maxLine);
  size_t Size() const { return size_; }

 private:
  char* buffer_;
  size_t capacity_;
  size_t size_ = 0;
};
