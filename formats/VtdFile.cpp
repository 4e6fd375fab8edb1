/*
 * Reads and writes a trace as a text file of named values, one key after another, and swaps the
 * label of such a file in place. Reading and writing share one key table and meet in TransferKey,
 * which either puts a key's text into the record or turns the record's field into text, depending
 * on Mode. Plain keys carry one value on their line; point mask, events, comments, section IORs
 * and samples are blocks or raw bytes whose lines their own methods fetch from the open file. The
 * order of keys matters: ranges come before the display edges, the event count before the event
 * blocks, and Logcor and the sample count before the samples. Once the last key is read,
 * FinishRead applies the IORs and works out the event losses, which the file does not hold.
 */
#include "formats/VtdFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "analysis/EventAnalyzer.h"
#include "core/KeywordTable.h"
#include "core/NumericHelpers.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "trace/TraceServices.h"
#include "trace/ZeltoOtdrData.h"

// A key's position here is its Key value and also its place in a written file, so a new key needs
// the same slot in both lists. The reader compares the whole text, case included: a changed string
// would make it pass over that key in existing files.
const char* const VtdKeyTable[kVtdKeyCount] = {
    "Version",          "Label",
    "Application",      "Wavelength",
    "Fiber Type",       "Pulse Width",
    "IOR",              "Attenuator",
    "Resolution",       "Distance Range",
    "dB Range",         "Start Point",
    "Setup of Average", "Setup of Averaging Time",
    "Averaging Mode",   "Date",
    "Time",             "OTDR",
    "Unit",             "Operator",
    "Cable Type",       "Cable Length",
    "Location",         "Test Site 1",
    "Test Site 2",      "Weather",
    "Temperature",      "Average",
    "Averaging Time",   "Waveform Type",
    "Splice Loss Threshold", "Return Loss Threshold",
    "Fiber End Threshold",   "Backscatter Level",
    "Linear Approximation",  "Filter",
    "Display Left",     "Display Right",
    "Display Top",      "Display Bottom",
    "Initial Display Top", "Reference",
    "Cursor",           "M1",
    "M2",               "M3",
    "Y1",               "Y2",
    "Y3",               "Point Mask",
    "Front Mask",       "Total RL Coefficient",
    "Total RL Start",   "Total RL End",
    "Number of Event",  "Event Marker",
    "Event Comment",    "Section IOR",
    "Total Return Loss", "Total Uint Loss",
    "Total Loss",       "Logcor",
    "Number of Data",   "Data",
};

namespace {

// Must match VtdKeyTable position by position. KeyM1 to KeyY3 also have to stay consecutive and in
// the order of kMarkerKeyKinds, because the marker cases index that array with index - KeyM1.
enum Key : int32_t {
  KeyVersion, KeyLabel, KeyApplication, KeyWavelength, KeyFiberType, KeyPulseWidth, KeyIor,
  KeyAttenuator, KeyResolution, KeyDistanceRange, KeyDbRange, KeyStartPoint, KeySetupAverage,
  KeySetupAveragingTime, KeyAveragingMode, KeyDate, KeyTime, KeyOtdr, KeyUnit, KeyOperator,
  KeyCableType, KeyCableLength, KeyLocation, KeyTestSite1, KeyTestSite2, KeyWeather,
  KeyTemperature, KeyAverage, KeyAveragingTime, KeyWaveformType, KeySpliceThreshold,
  KeyReturnThreshold, KeyEndThreshold, KeyBackscatter, KeyApproximation, KeyFilter,
  KeyDisplayLeft, KeyDisplayRight, KeyDisplayTop, KeyDisplayBottom, KeyInitialTop, KeyReference,
  KeyCursor, KeyM1, KeyM2, KeyM3, KeyY1, KeyY2, KeyY3, KeyPointMask, KeyFrontMask,
  KeyTotalRlCoefficient, KeyTotalRlStart, KeyTotalRlEnd, KeyEventCount, KeyEventMarker,
  KeyEventComment, KeySectionIor, KeyTotalReturnLoss, KeyTotalUnitLoss, KeyTotalLoss, KeyLogcor,
  KeyNumberOfData, KeyData
};

// The markers of keys "M1".."Y3" in MarkerKind order.
const int32_t kMarkerKeyKinds[6] = {MarkerM1, MarkerM2, MarkerM3, MarkerY1, MarkerY2, MarkerY3};
// The position of a letter is the event's Role number, so 'E' stands for role 2. The array has no
// terminating zero, which is why the reader searches it with memchr over 4 bytes and not with a
// string function.
const char kRoleLetters[4] = {'C', 'S', 'E', 'R'};
constexpr size_t kLineSize = 256;
// Both directions use this count: the writer puts out 20 lines even when no mask is set, and the
// reader takes at most 20.
constexpr int32_t kPointMaskLines = 20;
// Upper bound for the values ReadSectionIors collects in sectionIorList_; further ones are read
// and dropped.
constexpr int32_t kMaxSectionIors = 102;

// Text of v / d in its shortest form, so 12500 with d = 1000 gives "12.5". It is the counterpart
// of the reader's "value x scale, rounded".
std::string Fsd(int32_t v, int32_t d) {
  char out[48];
  FormatShortestDecimal(out, sizeof out, v, d);
  return out;
}

// Text after the number is ignored, so "1310 nm" gives 1310. The finite test is needed because
// sscanf also accepts "inf" and "nan", which must not reach the rounding and the integer fields.
// On false the caller keeps its old value.
bool ReadNumber(const char* text, double& v) { return std::sscanf(text, "%lf", &v) == 1 && std::isfinite(v); }

// Goes through a double and cuts the fraction, so "12.9" gives 12 and "1e3" gives 1000. v is left
// alone when the text holds no number.
bool ReadInt(const char* text, int32_t& v) {
  double d;
  if (!ReadNumber(text, d)) return false;
  v = RoundToInt(std::trunc(d));
  return true;
}

// "h:m:s" with all three fields, in seconds (held in 32 bits).
bool ReadHms(const char* text, int32_t& seconds) {
  // "1:02:03" gives 3600 + 120 + 3 = 3723. The sum is built in 64 bits and then clamped, since a
  // large hour count times 3600 would overflow an int. With fewer than three fields the caller's
  // seconds stay as they were.
  int h, m, s;
  if (std::sscanf(text, "%d:%d:%d", &h, &m, &s) != 3) return false;
  int64_t total = int64_t{h} * 3600 + int64_t{m} * 60 + s;
  seconds = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
  return true;
}

// Hours are not wrapped at a day: 3723 gives "01:02:03" and 90000 gives "25:00:00". Both callers
// pass only values above zero.
void FormatHms(char* out, size_t size, int32_t seconds) {
  std::snprintf(out, size, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// A marker index is set when it is not negative.
double MarkerValue(const ZeltoOtdrData& record, int32_t index) {
  // The factor 1e-5 turns the record's distance into the file's number; the readers undo it with x
  // 100000.
  return record.IndexToDistanceExact(index) * 1e-5;
}

// Lets a null text go into a std::string or a "%s", neither of which may be given a null pointer.
const char* TextOrEmpty(const char* s) { return s ? s : ""; }

// The free texts of a record: read by their setter, written by their getter when not empty.
struct TextField {
  int32_t key;
  void (ZeltoOtdrData::*set)(const char*);
  const char* (ZeltoOtdrData::*get)() const;
};
// A key listed here is handled before the switches in ReadKeyValue and FormatKeyValue, so a case
// for it there would not be reached. The same holds for kScaledFields.
const TextField kTextFields[] = {
    {KeyOtdr, &ZeltoOtdrData::SetOtdrModel, &ZeltoOtdrData::GetOtdrModel},
    {KeyUnit, &ZeltoOtdrData::SetUnitModel, &ZeltoOtdrData::GetUnitModel},
    {KeyOperator, &ZeltoOtdrData::SetOperator, &ZeltoOtdrData::GetOperator},
    {KeyCableType, &ZeltoOtdrData::SetCableType, &ZeltoOtdrData::GetCableType},
    {KeyLocation, &ZeltoOtdrData::SetLocation, &ZeltoOtdrData::GetLocation},
    {KeyTestSite1, &ZeltoOtdrData::SetTestSite1, &ZeltoOtdrData::GetTestSite1},
    {KeyTestSite2, &ZeltoOtdrData::SetTestSite2, &ZeltoOtdrData::GetTestSite2},
    {KeyWeather, &ZeltoOtdrData::SetWeather, &ZeltoOtdrData::GetWeather},
    {KeyTemperature, &ZeltoOtdrData::SetTemperature, &ZeltoOtdrData::GetTemperature},
};

// Null means that the key is not a free text, and the caller goes on to the scaled fields and then
// to its switch.
const TextField* FindTextField(int32_t key) {
  for (const TextField& f : kTextFields)
    if (f.key == key) return &f;
  return nullptr;
}

// Whole numbers kept as a decimal of a fixed scale: read as value x scale rounded, written as
// the field / scale in its shortest form, always or only when above zero.
struct ScaledField {
  int32_t key;
  // An accessor instead of a member pointer, because the fields lie in the record itself, its
  // header, its fixed points and its result table. The reference serves both the read and the
  // write.
  int32_t& (*field)(ZeltoOtdrData&);
  int32_t scale;
  bool alwaysWritten;
};
// With scale 1000000 a cable length of "12.5" is stored as 12500000 and written back as "12.5".
// Entries marked false leave their key out of the file when the value is zero or negative.
const ScaledField kScaledFields[] = {
    {KeyResolution, [](ZeltoOtdrData& r) -> int32_t& { return r.Header->Resolution; }, 1000, true},
    {KeyDistanceRange, [](ZeltoOtdrData& r) -> int32_t& { return r.Header->DistanceRange; }, 1000000, true},
    {KeyCableLength, [](ZeltoOtdrData& r) -> int32_t& { return r.CableLength; }, 1000000, false},
    {KeyFrontMask, [](ZeltoOtdrData& r) -> int32_t& { return r.Header->FixedPoints[FixedPointFrontMask]; }, 100000,
     false},
    {KeyTotalRlStart, [](ZeltoOtdrData& r) -> int32_t& { return r.Header->FixedPoints[FixedPointTotalRlStart]; },
     100000, false},
    {KeyTotalRlEnd, [](ZeltoOtdrData& r) -> int32_t& { return r.Header->FixedPoints[FixedPointTotalRlEnd]; }, 100000,
     false},
    {KeyTotalReturnLoss, [](ZeltoOtdrData& r) -> int32_t& { return r.ResultTable->TotalReturnLoss; }, 1000, false},
    {KeyTotalUnitLoss, [](ZeltoOtdrData& r) -> int32_t& { return r.ResultTable->TotalUnitLoss; }, 1000, false},
    {KeyTotalLoss, [](ZeltoOtdrData& r) -> int32_t& { return r.ResultTable->TotalLoss; }, 1000, false},
};

const ScaledField* FindScaledField(int32_t key) {
  for (const ScaledField& f : kScaledFields)
    if (f.key == key) return &f;
  return nullptr;
}

ZeltoAppData& Settings() { return GetTraceServices().Settings(); }

}  // namespace

VtdFile::VtdFile() = default;
VtdFile::~VtdFile() = default;

// Fills the record key by key in the order of the file and returns 1, or 0 with the reason in
// status_. Path, Modified and FileType are set before the file is opened, so they are changed even
// when the read fails. Fields whose keys are absent keep what the record held before.
int32_t VtdFile::Read(const char* path, ZeltoOtdrData& record) {
  std::snprintf(record.Path, sizeof record.Path, "%s", path ? path : "");
  record.Modified = 1;
  // 10 is the number by which FormatKeyValue and WriteData later recognise a record that came from
  // this format.
  record.FileType = 10;
  Mode = 1;
  status_ = StatusDone;
  if (!record.HasBlock() && !record.AllocateDataBlock()) {
    status_ = StatusIo;
    return 0;
  }
  file_ = std::make_unique<StdDataFile>(path, StdDataFile::kReadMode);
  if (!file_->Ok) {
    status_ = StatusIo;
    return 0;
  }
  // Starts from the record's own IOR, so that a file without an "IOR" key leaves it unchanged when
  // FinishRead stores it back.
  readIor_ = record.GetIor();
  // The same object can read several files, so whatever is collected across keys has to be emptied
  // first; otherwise section IORs, label positions or display edges of the last file would mix
  // with this one.
  sectionIorCount_ = 0;
  labelValues_.clear();
  lastLabelTagged_ = false;
  displaySeen_ = 0;
  int32_t keysKnown = 0;
  char key[kLineSize];
  char value[kLineSize];
  for (;;) {
    file_->ReadKey(key, sizeof key);
    if (!key[0]) break;
    int32_t index = -1;
    for (int32_t i = 0; i < kVtdKeyCount; ++i) {
      if (std::strcmp(key, VtdKeyTable[i]) == 0) {
        index = i;
        break;
      }
    }
    if (index < 0) {
      // An unknown tagged key: skip its value so its bytes are not read as keys.
      if (file_->ByteMode || file_->EncloseMode) {
        if (file_->ByteMode) {
          // Raw values are counted in words of two bytes, hence WordCount x 2; the extra byte
          // gives ReadValue room beyond the data.
          std::vector<char> skip(static_cast<size_t>(file_->WordCount) * 2 + 1);
          file_->ReadValue(skip.data(), skip.size());
        }
        file_->ByteMode = 0;
        file_->EncloseMode = 0;
      }
      continue;
    }
    ++keysKnown;
    // Taken after the key and before the value, so the span from here to the position after
    // ReadValue covers the value together with its line end. Relabel relies on that.
    const size_t valueAt = file_->Position();
    value[0] = 0;
    if (index == KeyLabel) lastLabelTagged_ = file_->ByteMode || file_->EncloseMode;
    // Only a plain value is fetched here. For a block or raw bytes the value stays empty and the
    // key's own reader takes the lines from file_, with the mode flag telling it which form
    // follows.
    if (!file_->ByteMode && !file_->EncloseMode) {
      file_->ReadValue(value, sizeof value);
      if (index == KeyLabel) labelValues_.push_back(ValueSpan{valueAt, file_->Position()});
    }
    // The result is not looked at while reading, so keys that come after "Data" are still taken.
    TransferKey(index, value, record);
    if (file_->ByteMode) {  // raw bytes under a key that takes none: skip them whole
      std::vector<char> skip(static_cast<size_t>(file_->WordCount) * 2 + 1);
      file_->ReadValue(skip.data(), skip.size());
      file_->ByteMode = 0;
    }
    // Block readers return early on some paths with the flag still set; clearing it here keeps it
    // from being taken for the form of the next key.
    file_->EncloseMode = 0;
  }
  if (keysKnown == 0) {
    // Not one key of ours: this is not a text trace, whatever its name says.
    status_ = StatusLayout;
    return 0;
  }
  FinishRead(record);
  file_.reset();
  return 1;
}

// Finishes what depends on several keys and so cannot be done while they arrive. The order counts:
// IORs first, then the approximation, then the event results, which are calculated from the
// finished record.
void VtdFile::FinishRead(ZeltoOtdrData& record) {
  // The record keeps the IOR in millionths: 1.4677 becomes 1467700.
  record.Ior = RoundToInt(readIor_ * 1e6);
  // Each section first gets the file's general IOR and then its own where the file lists one. This
  // is what allows WriteEventBlocks to leave out "Section IOR" when no section differs.
  for (int32_t i = 0; i < kMaxEventEntries; ++i) record.SectionIors[i] = readIor_;
  for (int32_t i = 0; i < sectionIorCount_ && i < kMaxEventEntries; ++i) record.SectionIors[i] = sectionIorList_[i];
  if (record.ApproximationApplied == 1) record.ApplyApproximation();
  int32_t count = record.UsedEventCount();
  if (count > 0) {
    // The analyzer gets the events through the record's tables, so they are stored there first and
    // loaded back afterwards. The count is then taken anew from the reloaded entries.
    record.StoreEventsToTables();
    EventAnalyzer analyzer;
    analyzer.CalcEventResults(record, 1, MakeTraceAnalysisContext());
    record.LoadEventsFromTables(0);
    count = record.UsedEventCount();
    // GetSpliceLoss and GetReturnLoss take no event, so each event's markers are set on the record
    // in turn before they are called. The markers read from "M1" to "Y3" are kept here and put
    // back at the end; without that the record would be left with those of an event.
    int32_t saved[kMarkerKindCount];
    for (int32_t k = 0; k < kMarkerKindCount; ++k) saved[k] = record.GetMarker(k);
    // The last event is left out, so a record with a single event gets no losses from this loop.
    for (int32_t e = 0; e + 1 < count; ++e) {
      OtdrEventData& entry = record.Events[e];
      // Events keep their markers as sample indexes while SetMarker takes a distance, hence the
      // conversion.
      for (int32_t k = 0; k < kMarkerKindCount; ++k) record.SetMarker(k, record.IndexToDistance(entry.Markers[k]));
      entry.SpliceLoss = record.GetSpliceLoss();
      entry.ReturnLoss = record.GetReturnLoss();
    }
    for (int32_t k = 0; k < kMarkerKindCount; ++k) record.SetMarker(k, saved[k]);
  }
}

// Writes the keys in table order and returns 1, or 0 with StatusIo. The record needs its data
// block, as the fields to be written are reached through it. The record's path changes only after
// the file has been closed without error.
int32_t VtdFile::Write(const char* path, ZeltoOtdrData& record) {
  Mode = 0;
  status_ = StatusDone;
  if (!record.HasBlock()) {
    status_ = StatusIo;
    return 0;
  }
  file_ = std::make_unique<StdDataFile>(path, 0);
  if (!file_->Ok) {
    status_ = StatusIo;
    return 0;
  }
  char name[kLineSize];
  for (int32_t i = 0; i < kVtdKeyCount; ++i) {
    // TransferKey raises this flag when it leaves a text in Value. Keys that write their own
    // lines, or have nothing to write, leave it at 0, and no line is added for them here.
    ValuePending = 0;
    int32_t r = TransferKey(i, name, record);
    if (r < 0) {
      status_ = StatusIo;
      return 0;
    }
    if (ValuePending == 1) {
      if (!file_->WriteKey(name, static_cast<int32_t>(std::strlen(name)), 0) || !file_->WriteValue(Value, 0, 0)) {
        status_ = StatusIo;
        return 0;
      }
    }
    ValuePending = 0;
    if (r == 1) break;
  }
  // A failing close counts as a failed write, so success is reported only after it.
  if (!file_->Close()) {
    status_ = StatusIo;
    return 0;
  }
  file_.reset();
  std::snprintf(record.Path, sizeof record.Path, "%s", path ? path : "");
  record.Modified = 1;
  return 1;
}

// Reads keys up to the first plain "Label" and skips the rest of the file. Returns 1 once the file
// could be opened, even without a label; the buffer is then an empty string. A null buffer or a
// zero size is allowed and turns the call into a mere test of opening.
int32_t VtdFile::ReadLabel(const char* path, char* buffer, size_t size) {
  if (buffer && size) buffer[0] = 0;
  StdDataFile f(path, StdDataFile::kReadMode);
  if (!f.Ok) return 0;
  char key[kLineSize];
  for (;;) {
    f.ReadKey(key, sizeof key);
    if (!key[0]) break;
    if (f.ByteMode || f.EncloseMode) {
      // Tagged values are skipped whole; a label never carries a tag.
      std::vector<char> skip(f.ByteMode ? static_cast<size_t>(f.WordCount) * 2 + 1 : kLineSize);
      if (f.ByteMode) f.ReadValue(skip.data(), skip.size());
      f.ByteMode = 0;
      f.EncloseMode = 0;
      continue;
    }
    if (std::strcmp(key, "Label") == 0) {
      if (buffer && size) f.ReadValue(buffer, size);
      break;
    }
  }
  return 1;
}

// Changes the label in the file's bytes and keeps all others as they are, where a read followed by
// a write would format every value anew. The full read comes first for two reasons: it rejects a
// file that is not a text trace, and it yields the offsets of the label values.
int32_t VtdFile::Relabel(const char* path, const char* label) {
  VtdFile reader;
  ZeltoOtdrData record;
  if (!record.HasBlock() || reader.Read(path, record) != 1) return 0;
  // A tagged "Label" key reads as an empty label and has no value line to rewrite; when it is
  // the last one the reader takes, no new value could take its place.
  if (reader.lastLabelTagged_) return 0;
  std::vector<uint8_t> bytes;
  if (platform::ReadWholeFile(path, bytes, StdDataFile::kMaxFileSize) != platform::ReadResult::Ok) return 0;
  // strnlen stops at kLabelLength, so a longer label is cut there; a null label acts as an empty
  // one.
  const std::string text(label ? label : "", label ? strnlen(label, kLabelLength) : 0);
  // Without a plain label in the file a new line goes to the very front, where it cannot fall
  // inside a block or the raw samples. Otherwise all label values are replaced, so that ReadLabel,
  // which takes the first, and Read, which ends with the last, give the same text.
  if (reader.labelValues_.empty()) {
    const std::string line = "Label=" + text + "\r\n";
    bytes.insert(bytes.begin(), line.begin(), line.end());
  }
  // From the last value back, so that the earlier offsets still hold.
  for (auto span = reader.labelValues_.rbegin(); span != reader.labelValues_.rend(); ++span) {
    // The offsets come from the earlier read and the bytes from a second one, so a span has to be
    // checked against the size of what was loaded this time.
    if (span->begin > span->end || span->end > bytes.size()) return 0;
    const bool lf = span->end > span->begin && bytes[span->end - 1] == '\n';
    const bool crlf = lf && span->end - span->begin >= 2 && bytes[span->end - 2] == '\r';
    // The line end stays as the file had it, but for an empty value (a bare LF would take the
    // next line as the value) and a value the file ends without one (which the reader drops).
    const std::string value = text + (text.empty() || !lf || crlf ? "\r\n" : "\n");
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(span->begin),
                bytes.begin() + static_cast<std::ptrdiff_t>(span->end));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(span->begin), value.begin(), value.end());
  }
  return platform::WriteFileAtomic(path, bytes.data(), bytes.size()) ? 1 : 0;
}

// The meaning of buffer depends on Mode: when reading it holds the key's value, when writing it
// receives the key's name and needs at least 64 bytes. When writing, -1 is a failure, 0 means go
// on and 1 means that the samples are out and the file is complete.
int32_t VtdFile::TransferKey(int32_t index, char* buffer, ZeltoOtdrData& record) {
  if (Mode == 1) return ReadKeyValue(index, buffer, record);
  std::snprintf(buffer, 64, "%s", VtdKeyTable[index]);
  // Block keys write their own lines.
  switch (index) {
    case KeyPointMask: return WritePointMask(record) ? 0 : -1;
    case KeyEventMarker: return WriteEventBlocks(record) ? 0 : -1;
    case KeyData: return WriteData(record) ? 1 : -1;
    default: break;
  }
  std::string out;
  if (FormatKeyValue(index, record, out)) {
    std::snprintf(Value, sizeof Value, "%s", out.c_str());
    ValuePending = 1;
  }
  return 0;
}

// Stores one value in the record. A text that cannot be read as the key expects leaves the field
// as it was and is not an error. The result is 1 after the samples and 0 for all other keys.
int32_t VtdFile::ReadKeyValue(int32_t index, const char* v, ZeltoOtdrData& record) {
  if (const TextField* field = FindTextField(index)) {
    (record.*field->set)(v);
    return 0;
  }
  if (const ScaledField* field = FindScaledField(index)) {
    double d = 0;
    if (ReadNumber(v, d)) field->field(record) = RoundToInt(d * field->scale);
    return 0;
  }
  OtdrHeader& h = *record.Header;
  OtdrSampling& s = *record.Sampling;
  double d = 0;
  int32_t n = 0;
  switch (index) {
    case KeyLabel: record.SetLabel(v); break;
    // Kept in tenths: "1310" becomes 13100. The writer divides by 10 as a whole number, so a tenth
    // does not go back into the file: 13105 is written as "1310".
    case KeyWavelength: if (ReadNumber(v, d)) h.Wavelength = ClampToShort(RoundToInt(d * 10)); break;
    case KeyFiberType: {
      int32_t id = KeywordIdByText(GetKeywordTable(KwFiberType), v);
      if (id >= 0) record.FiberType = id;
      break;
    }
    case KeyPulseWidth: if (ReadNumber(v, d)) h.PulseWidth = ClampToShort(RoundToInt(d)); break;
    case KeyIor: if (ReadNumber(v, d)) readIor_ = d; break;
    case KeyAttenuator: if (ReadNumber(v, d)) h.Attenuator = ClampToShort(RoundToInt(d * 1000)); break;
    // Rounded to three decimals, the precision the writer uses.
    case KeyDbRange: if (ReadNumber(v, d)) record.DbRange = RoundToInt(d * 1000) * 0.001; break;
    case KeyStartPoint:
      // An empty value means zero here, while most numeric keys leave their field alone in that
      // case. StartPoint and StartOffset are set together; the writer takes StartOffset.
      if (!v[0]) {
        h.StartPoint = s.StartOffset = 0;
      } else if (ReadNumber(v, d)) {
        h.StartPoint = s.StartOffset = RoundToInt(d * 100000);
      }
      break;
    case KeySetupAverage:
      if (ReadInt(v, n)) {
        // The count is held twice, as the number itself and as its base 2 logarithm in the header,
        // so the two have to be changed together. "Average" does the same for the averages done.
        record.AverageSet = n;
        h.AverageSetLog2 = static_cast<uint16_t>(IntLog2(n));
      }
      break;
    case KeySetupAveragingTime: ReadHms(v, record.AveragingTimeSet); break;
    case KeyAveragingMode:
      if (std::strcmp(v, "Number") == 0) record.AveragingMode = 0;
      if (std::strcmp(v, "Time") == 0) record.AveragingMode = 1;
      break;
    case KeyDate:
    case KeyTime: {
      platform::LocalTime t;
      // Date and time arrive as separate keys but share one stamp, so each replaces its own three
      // fields and takes the others from the stamp so far. If there is none yet, the present
      // moment supplies them.
      int64_t base = record.Date ? record.Date : platform::NowSeconds();
      int a, b, c;
      const char* form = index == KeyDate ? "%d/%d/%d" : "%d:%d:%d";
      if (std::sscanf(v, form, &a, &b, &c) != 3 || !platform::ToLocalTime(base, t)) break;
      if (index == KeyDate) {
        t.year = a, t.month = b, t.day = c;
      } else {
        t.hour = a, t.minute = b, t.second = c;
      }
      int64_t stamp;
      if (platform::FromLocalTime(t, stamp) && stamp >= INT32_MIN && stamp <= INT32_MAX)
        record.Date = static_cast<int32_t>(stamp);
      break;
    }
    case KeyAverage:
      if (ReadInt(v, n)) {
        record.AverageDone = n;
        s.AverageDoneLog2 = static_cast<uint16_t>(IntLog2(n));
      }
      break;
    case KeyAveragingTime: ReadHms(v, record.AveragingTimeDone); break;
    case KeyWaveformType:
      if (std::strcmp(v, "Normal") == 0) record.TraceKind = TraceKindNormal, record.LevelEncoding = 0;
      if (std::strcmp(v, "Difference") == 0) record.TraceKind = TraceKindDifference, record.LevelEncoding = 2;
      if (std::strcmp(v, "Composition") == 0) record.TraceKind = TraceKindBothEnds, record.LevelEncoding = 0;
      break;
    case KeySpliceThreshold:
      if (ReadNumber(v, d)) h.SpliceLossThreshold = ClampToWord(RoundToInt(d * 1000)), record.Modified = 1;
      break;
    case KeyReturnThreshold:
      if (ReadNumber(v, d)) h.ReturnLossThreshold = RoundToInt(d * 1000), record.Modified = 1;
      break;
    case KeyEndThreshold:
      if (ReadNumber(v, d)) h.FiberEndThreshold = ClampToWord(RoundToInt(d * 1000)), record.Modified = 1;
      break;
    // The file shows the level with a minus sign and the record keeps it positive: "-50" is stored
    // as 50000, and the writer puts the sign back in front. A file without the sign gives the same
    // value.
    case KeyBackscatter: if (ReadNumber(v, d)) record.SetBackscatterLevel(RoundToInt(std::fabs(d) * 1000)); break;
    case KeyApproximation:
      if (std::strcmp(v, "TPA") == 0) record.SetApproximationMethod(1);
      if (std::strcmp(v, "LSA") == 0) record.SetApproximationMethod(0);
      break;
    case KeyFilter:
      if (std::strcmp(v, "On") == 0) record.ApproximationApplied = 1;
      if (std::strcmp(v, "Off") == 0) record.ApproximationApplied = 0;
      break;
    // Each edge sets its own bit in displaySeen_ (1, 2, 4, 8), and 15 means that all four have
    // been read. The view is worked out at the bottom edge, the last of the four in the table, so
    // the other edges must come before it.
    case KeyDisplayLeft: if (ReadNumber(v, d)) displayLeft_ = d * 100000, displaySeen_ |= 1; break;
    case KeyDisplayRight: if (ReadNumber(v, d)) displayRight_ = d * 100000, displaySeen_ |= 2; break;
    case KeyDisplayTop: if (ReadNumber(v, d)) displayTop_ = d * 1000, displaySeen_ |= 4; break;
    case KeyDisplayBottom:
      if (ReadNumber(v, d)) displayBottom_ = d * 1000, displaySeen_ |= 8;
      // Only a whole, non-empty view is taken: equal edges would divide by zero.
      if (displaySeen_ == 15 && displayRight_ > displayLeft_ && displayTop_ > displayBottom_) {
        record.ViewState.XZoom = h.DistanceRange / (displayRight_ - displayLeft_);
        // With a range of 40 dB and edges at 30 and 10 this is 40000 / 20000 = 2. The ranges have
        // to be in the record by now, which is why their keys come earlier in the table.
        record.ViewState.YZoom = RoundToInt(record.DbRange * 1000) / (displayTop_ - displayBottom_);
        record.ViewState.XOffset = RoundToInt(displayLeft_);
        record.ViewState.YOffset = RoundToInt(displayBottom_);
      }
      break;
    case KeyInitialTop: if (ReadNumber(v, d)) record.InitialDisplayTop = d; break;
    case KeyReference:
      if (ReadNumber(v, d)) h.FixedPoints[FixedPointRef] = RoundToInt(d * 100000), record.Modified = 1;
      break;
    case KeyCursor: if (ReadNumber(v, d)) record.SetCursor(RoundToInt(d * 100000)); break;
    case KeyM1: case KeyM2: case KeyM3: case KeyY1: case KeyY2: case KeyY3:
      if (ReadNumber(v, d)) record.SetMarker(kMarkerKeyKinds[index - KeyM1], RoundToInt(d * 100000));
      break;
    case KeyPointMask: ReadPointMask(record, v); break;
    case KeyTotalRlCoefficient:
      // Kept in tenths: "52.3" gives 52300 and then 523. The writer multiplies by 100 again and
      // divides by 1000 in the text.
      if (ReadNumber(v, d)) h.TotalRlCoefficient = ClampToShort(RoundToInt(RoundToInt(d * 1000) * 0.01));
      break;
    // The event blocks read as many lines as there are events, so this key has to come before
    // them. The clamp keeps the loops over Events inside the array whatever the file says.
    case KeyEventCount: if (ReadInt(v, n)) record.EventCount = std::clamp(n, 0, kMaxEventEntries); break;
    case KeyEventMarker: ReadEventMarkers(record); break;
    case KeyEventComment: ReadEventComments(record); break;
    case KeySectionIor: ReadSectionIors(record); break;
    case KeyLogcor: if (ReadInt(v, n)) record.Logcor = ClampToWord(n); break;
    case KeyNumberOfData:
      if (ReadInt(v, n)) {
        // Limited to kMaxSamples because ReadData uses the count as the bound for filling the
        // sample buffer. The header and the sampling block both hold it and are set together.
        n = std::clamp(n, 0, kMaxSamples);
        h.NumberOfData = s.SampleCount = static_cast<uint16_t>(n);
      }
      break;
    case KeyData: ReadData(record); return 1;
    default: break;  // "Version", "Application": nothing to take
  }
  return 0;
}

// Gives the text of one key, or false when the key is to be left out of the file. Leaving out is
// the way to express "not set", as the reader then does not touch the field.
bool VtdFile::FormatKeyValue(int32_t index, ZeltoOtdrData& record, std::string& out) {
  if (const TextField* field = FindTextField(index)) {
    const char* text = (record.*field->get)();
    if (!*text) return false;
    out = text;
    return true;
  }
  if (const ScaledField* field = FindScaledField(index)) {
    const int32_t value = field->field(record);
    if (!field->alwaysWritten && value <= 0) return false;
    out = Fsd(value, field->scale);
    return true;
  }
  const OtdrHeader& h = *record.Header;
  const OtdrSampling& s = *record.Sampling;
  bool write = false;
  char text[kLineSize];
  auto put = [&](const std::string& t) { out = t, write = true; };
  switch (index) {
    case KeyLabel: {
      char label[kLabelLength + 1];
      put(record.GetLabel(label, sizeof label));
      break;
    }
    case KeyApplication: {
      const WriterIdentity writer = GetWriterIdentity();
      std::snprintf(text, sizeof text, "%s Ver %s", TextOrEmpty(writer.Name), TextOrEmpty(writer.Version));
      put(text);
      break;
    }
    case KeyWavelength: put(std::to_string(h.Wavelength / 10)); break;
    case KeyFiberType: put(TextOrEmpty(KeywordTextById(GetKeywordTable(KwFiberType), record.FiberType))); break;
    case KeyPulseWidth: put(std::to_string(h.PulseWidth)); break;
    case KeyIor: put(Fsd(record.Ior, 1000000)); break;
    case KeyAttenuator: put(Fsd(h.Attenuator, 1000)); break;
    case KeyDbRange: put(Fsd(RoundToInt(record.DbRange * 1000), 1000)); break;
    case KeyStartPoint: if (s.StartOffset >= 1) put(Fsd(s.StartOffset, 100000)); break;
    case KeySetupAverage: if (record.AverageSet >= 1) put(std::to_string(record.AverageSet)); break;
    case KeySetupAveragingTime:
      if (record.AveragingTimeSet >= 1) FormatHms(text, sizeof text, record.AveragingTimeSet), put(text);
      break;
    // Averaging by number is not written; the key appears only for averaging by time. The waveform
    // type is likewise left out for a normal trace.
    case KeyAveragingMode: if (record.AveragingMode == 1) put("Time"); break;
    case KeyDate:
    case KeyTime: {
      platform::LocalTime t;
      if (record.Date == 0 || !platform::ToLocalTime(record.Date, t)) break;
      if (index == KeyDate) {
        std::snprintf(text, sizeof text, "%d/%02d/%02d", t.year, t.month, t.day);
      } else {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
      }
      put(text);
      break;
    }
    case KeyAverage: put(std::to_string(record.AverageDone)); break;
    case KeyAveragingTime:
      if (record.AveragingTimeDone > 0) FormatHms(text, sizeof text, record.AveragingTimeDone), put(text);
      break;
    case KeyWaveformType:
      if (record.TraceKind == TraceKindDifference) put("Difference");
      if (record.TraceKind == TraceKindBothEnds) put("Composition");
      break;
    case KeySpliceThreshold: put(Fsd(h.SpliceLossThreshold, 1000)); break;
    case KeyReturnThreshold: put(Fsd(h.ReturnLossThreshold, 1000)); break;
    case KeyEndThreshold: put(Fsd(h.FiberEndThreshold, 1000)); break;
    case KeyBackscatter: put("-" + Fsd(record.GetBackscatterLevel(), 1000)); break;
    case KeyApproximation: put(record.IsTwoPointMethod() ? "TPA" : "LSA"); break;
    case KeyFilter: put(record.ApproximationApplied == 1 ? "On" : "Off"); break;
    case KeyDisplayLeft: put(Fsd(record.GetDisplayLeft(), 100000)); break;
    case KeyDisplayRight: put(Fsd(record.GetDisplayRight(), 100000)); break;
    case KeyDisplayTop: put(Fsd(record.GetDisplayTop(), 1000)); break;
    case KeyDisplayBottom: put(Fsd(record.GetDisplayBottom(), 1000)); break;
    case KeyInitialTop: put(Fsd(RoundToInt(record.InitialDisplayTop * 1000), 1000)); break;
    case KeyReference:
      // A negative position means not set, while 0 is a valid one and is written. The cursor and
      // the markers follow the same rule.
      if (h.FixedPoints[FixedPointRef] >= 0) put(Fsd(h.FixedPoints[FixedPointRef], 100000));
      break;
    case KeyCursor: if (h.Cursor >= 0) put(Fsd(h.Cursor, 100000)); break;
    case KeyM1: case KeyM2: case KeyM3: case KeyY1: case KeyY2: case KeyY3: {
      int32_t p = record.GetMarker(kMarkerKeyKinds[index - KeyM1]);
      if (p >= 0) put(Fsd(p, 100000));
      break;
    }
    case KeyTotalRlCoefficient:
      if (h.TotalRlCoefficient > 0) put(Fsd(h.TotalRlCoefficient * 100, 1000));
      break;
    case KeyEventCount: if (record.UsedEventCount() > 0) put(std::to_string(record.UsedEventCount())); break;
    case KeyEventComment:
    case KeySectionIor: break;  // written with the event markers
    case KeyLogcor:
      // A record read from this format gives back its own word. For the others the choice follows
      // the same test on FileType and LevelStepData by which WriteData lowers the raw levels, so
      // the two conditions have to be changed together.
      if (record.FileType == 10) {
        put(std::to_string(record.Logcor));
      } else if (record.FileType == 1 || record.LevelStepData.Count < 1) {
        put("0");
      } else {
        put("12041");
      }
      break;
    case KeyNumberOfData: put(std::to_string(record.GetSampleCount())); break;
    default: break;  // "Version" is never written
  }
  return write;
}

// Writes one line of a block, including the closing "}", which is passed as an ordinary line.
int32_t VtdFile::WriteBlockLine(const char* line) { return file_->WriteValue(line, 0, 0); }

// Writes the mask as a block with one line for each of the 20 positions. Lines carry no number of
// their own, so an unset position still needs its line: it is written as "-1".
int32_t VtdFile::WritePointMask(ZeltoOtdrData& record) {
  file_->EncloseMode = 1;
  int32_t ok = file_->WriteKey("Point Mask", 10, 1);
  file_->EncloseMode = 0;
  char line[64];
  for (int32_t i = 0; ok && i < kPointMaskLines; ++i) {
    int32_t p = record.Header->FixedPoints[i];
    std::snprintf(line, sizeof line, "    %s", p < 0 ? "-1" : Fsd(p, 100000).c_str());
    ok = WriteBlockLine(line);
  }
  return ok && WriteBlockLine("}");
}

int32_t VtdFile::WriteEventBlocks(ZeltoOtdrData& record) {
  const int32_t count = record.UsedEventCount();
  // Without events no block is written, and that counts as success.
  if (count <= 0) return 1;
  char line[kLineSize];
  file_->EncloseMode = 1;
  int32_t ok = file_->WriteKey("Event Marker", 12, 1);
  for (int32_t i = 0; ok && i < count; ++i) {
    const OtdrEventData& e = record.Events[i];
    const int32_t* m = e.Markers;
    double m1 = m[MarkerM1] < 0 ? 0 : MarkerValue(record, m[MarkerM1]);
    double m2 = m[MarkerM2] < 0 ? -1 : MarkerValue(record, m[MarkerM2]);
    double y2 = m[MarkerY2] < 0 ? -1 : MarkerValue(record, m[MarkerY2]);
    double m3 = m[MarkerM3] < 0 ? -1 : MarkerValue(record, m[MarkerM3]);
    double y1 = m[MarkerY1] < 0 ? m1 : MarkerValue(record, m[MarkerY1]);
    double y3 = m[MarkerY3] < 0 ? m2 : MarkerValue(record, m[MarkerY3]);
    char role = e.Role >= 0 && e.Role < 4 ? kRoleLetters[e.Role] : 'C';
    // The columns run M1, M2, Y2, M3, Y1, Y3, not in the order of the marker kinds.
    // ReadEventMarkers depends on this order.
    std::snprintf(line, sizeof line, "    %c,%10.5lf,%10.5lf,%10.5lf,%10.5lf,%10.5lf,%10.5lf,%10.5lf,%10.5lf,%10d,%10d,%10d",
                  role, m1, m2, y2, m3, y1, y3, e.ExtraValues[0], e.ExtraValues[1], e.ExtraCodes[0], e.ExtraCodes[1],
                  e.ExtraCodes[2]);
    ok = WriteBlockLine(line);
  }
  ok = ok && WriteBlockLine("}");
  bool anyComment = false;
  // The block is left out when no event has a comment. Otherwise all events get a line, empty
  // comments included, because the reader pairs lines with events by counting.
  for (int32_t i = 0; i < count; ++i) anyComment = anyComment || record.Events[i].Comment[0];
  if (ok && anyComment) {
    ok = file_->WriteKey("Event Comment", 13, 1);
    for (int32_t i = 0; ok && i < count; ++i) {
      std::snprintf(line, sizeof line, "    \"%s\"", record.Events[i].Comment);
      ok = WriteBlockLine(line);
    }
    ok = ok && WriteBlockLine("}");
  }
  bool anyIor = false;
  // Compared in millionths, as the record keeps its IOR. If no section differs the block can be
  // left out, since FinishRead fills the sections from the general IOR. If one does, all are
  // written to keep the count of lines.
  for (int32_t i = 0; i < count; ++i) anyIor = anyIor || RoundToInt(record.SectionIors[i] * 1e6) != record.Ior;
  if (ok && anyIor) {
    ok = file_->WriteKey("Section IOR", 11, 1);
    for (int32_t i = 0; ok && i < count; ++i) {
      std::snprintf(line, sizeof line, "    %7.5f", record.SectionIors[i]);
      ok = WriteBlockLine(line);
    }
    ok = ok && WriteBlockLine("}");
  }
  file_->EncloseMode = 0;
  return ok;
}

// Writes the samples as levels, not as raw words, in one of two forms chosen by the setting: raw
// bytes, or a text block of dB values. Without a sample buffer a raw value of 0 stands for each
// sample, so the length still matches "Number of Data".
int32_t VtdFile::WriteData(ZeltoOtdrData& record) {
  const int32_t n = record.GetSampleCount();
  const uint16_t* samples = record.GetMeasuredSamples();
  if (!Settings().VtdTextMode) {
    const bool difference = record.LevelEncoding == LevelEncodingDifference;
    // Instrument levels carry the standard offset once; a difference level never does.
    const bool lower = !difference && ((record.FileType != 1 && record.LevelStepData.Count > 0) ||
                                       (record.FileType == 10 && record.Logcor != 0));
    std::vector<uint8_t> words(static_cast<size_t>(n) * 2);
    for (int32_t i = 0; i < n; ++i) {
      int32_t level = record.LevelFromRaw(samples ? samples[i] : 0);
      if (lower) level = std::max(level - kStandardLevelOffset, 0);
      // A difference level can be negative and is stored as a signed word: -2 becomes 0xFFFE.
      // Other levels are limited to the unsigned range. The low byte goes first on any machine, so
      // 12345 (0x3039) is written as 39 30.
      uint16_t w = difference ? static_cast<uint16_t>(ClampToShort(level)) : ClampToWord(level);
      words[2 * i] = static_cast<uint8_t>(w);
      words[2 * i + 1] = static_cast<uint8_t>(w >> 8);
    }
    // The mode and the word count must be set before WriteKey is called, and the mode is taken
    // back afterwards so that it does not apply to later calls on the file.
    file_->ByteMode = 1;
    file_->WordCount = n;
    int32_t ok = file_->WriteKey("Data", 4, 0) && file_->WriteValue(words.data(), n * 2, 0);
    file_->ByteMode = 0;
    return ok;
  }
  file_->EncloseMode = 1;
  int32_t ok = file_->WriteKey("Data", 4, 1);
  file_->EncloseMode = 0;
  std::string line;
  char cell[32];
  for (int32_t i = 0; ok && i < n; ++i) {
    double db = record.LevelFromRaw(samples ? samples[i] : 0) * 0.001;
    // Five values a row, the last row possibly shorter: with n = 7 the rows end at i = 4 and i =
    // 6. The last cell brings its own line feed, so the row is passed to WriteValue with 1 as its
    // last argument and not through WriteBlockLine.
    bool lineEnd = i % 5 == 4 || i == n - 1;
    std::snprintf(cell, sizeof cell, lineEnd ? "%10.3lf\n" : "%10.3lf,", db);
    if (i % 5 == 0) line = "    ";
    line += cell;
    if (lineEnd) ok = file_->WriteValue(line.c_str(), 0, 1);
  }
  return ok && WriteBlockLine("}");
}

// Reads one line for each event counted so far. A line that cannot be used is passed over together
// with its event, so the following lines still meet the right entries. The closing "}" is not read
// here.
void VtdFile::ReadEventMarkers(ZeltoOtdrData& record) {
  if (!file_->EncloseMode) return;  // a plain value is not a block: nothing to read
  char line[kLineSize];
  const int32_t count = record.UsedEventCount();
  for (int32_t i = 0; i < count; ++i) {
    file_->ReadValue(line, sizeof line);
    if (!file_->Ok) break;
    char role = 0;
    double p[8] = {};
    int32_t c[3] = {-1, -1, -1};
    int fields = std::sscanf(line, "    %c,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%lf,%d,%d,%d", &role, &p[0], &p[1], &p[2],
                             &p[3], &p[4], &p[5], &p[6], &p[7], &c[0], &c[1], &c[2]);
    // The role and four markers make 5 fields, the shortest form accepted. From 7 fields on Y1 and
    // Y3 are present, and only a full line of 12 supplies the extra values and codes; with fewer
    // they are reset to 0 and -1, partly read ones too.
    if (fields < 5) continue;  // none of the forms: the entry stays as it was
    if (fields < 12) {
      p[6] = p[7] = 0;
      c[0] = c[1] = c[2] = -1;
    }
    if (!std::all_of(std::begin(p), std::end(p), [](double v) { return std::isfinite(v); })) continue;
    const bool haveY = fields >= 7;
    OtdrEventData& e = record.Events[i];
    // An unknown letter leaves the event's role as it was.
    const char* r = static_cast<const char*>(std::memchr(kRoleLetters, role, 4));
    if (r) e.Role = static_cast<int32_t>(r - kRoleLetters);
    auto idx = [&](double v) { return record.DistanceToIndex(RoundToInt(v * 100000)); };
    e.Markers[MarkerM1] = idx(p[0]);
    e.Markers[MarkerM2] = idx(p[1]);
    e.Markers[MarkerY2] = idx(p[2]);
    e.Markers[MarkerM3] = idx(p[3]);
    // The counterpart of the writer's substitution: with M1 and Y1 both 1.25 the Y1 marker is
    // stored as -1, with 1.30 it gets its own index. Short lines without the two columns give -1
    // as well.
    e.Markers[MarkerY1] = haveY && p[4] != p[0] ? idx(p[4]) : -1;
    e.Markers[MarkerY3] = haveY && p[5] != p[1] ? idx(p[5]) : -1;
    e.ExtraValues[0] = p[6];
    e.ExtraValues[1] = p[7];
    for (int k = 0; k < 3; ++k) e.ExtraCodes[k] = c[k];
    // The event's position is its M2 value at full file precision, not the sample index: 12.5
    // gives 1250000.
    e.Position = RoundToInt(p[1] * 100000);
    e.Code = e.Role == EventRoleEnd ? 11 : 2;
  }
  file_->EncloseMode = 0;
}

void VtdFile::ReadEventComments(ZeltoOtdrData& record) {
  if (!file_->EncloseMode) return;
  char line[kLineSize];
  char lead[kLineSize];
  char text[kEventCommentLength + 1];
  const int32_t count = record.UsedEventCount();
  for (int32_t i = 0; i < count; ++i) {
    file_->ReadValue(line, sizeof line);
    if (!file_->Ok) break;
    // Takes the text between the quotes, at most 60 characters. An empty pair of quotes yields
    // only the first field, so the event keeps the comment it had. The indent before the quote is
    // required, because the first field must match at least one character.
    if (std::sscanf(line, "%255[^\"]\"%60[^\"]", lead, text) == 2) record.Events[i].SetComment(text);
  }
  file_->EncloseMode = 0;
}

// Only collects the values; FinishRead assigns them to the sections once the general IOR is known,
// as it first fills every section with that one.
void VtdFile::ReadSectionIors(ZeltoOtdrData& record) {
  if (!file_->EncloseMode) return;
  char line[kLineSize];
  const int32_t count = record.UsedEventCount();
  for (int32_t i = 0; i < count; ++i) {
    file_->ReadValue(line, sizeof line);
    if (!file_->Ok) break;
    double v;
    if (ReadNumber(line, v) && sectionIorCount_ < kMaxSectionIors) sectionIorList_[sectionIorCount_++] = v;
  }
  file_->EncloseMode = 0;
}

void VtdFile::ReadPointMask(ZeltoOtdrData& record, const char* plainValue) {
  int32_t* points = record.Header->FixedPoints;
  double v;
  if (!file_->EncloseMode) {
    // The short form: a single positive number after the key fills all 20 positions. Zero, a
    // negative number or other text changes nothing.
    if (ReadNumber(plainValue, v) && v > 0) {
      for (int32_t i = 0; i < kPointMaskLines; ++i) points[i] = RoundToInt(v * 100000);
    }
    return;
  }
  char line[kLineSize];
  for (int32_t i = 0; i < kPointMaskLines; ++i) {
    file_->ReadValue(line, sizeof line);
    if (!file_->Ok) break;
    if (!ReadNumber(line, v)) continue;
    // -1 is the mark for an unset position and must stay as it is; scaled like the others it would
    // become -100000. A line without a number leaves its position unchanged.
    points[i] = v == -1 ? -1 : RoundToInt(v * 100000);
  }
  file_->EncloseMode = 0;
}

// Takes the samples in either of the two forms WriteData produces. The number to store comes from
// "Number of Data", so that key must have been read before.
void VtdFile::ReadData(ZeltoOtdrData& record) {
  uint16_t* samples = record.GetSamples();
  const int32_t n = record.GetSampleCount();
  if (file_->ByteMode) {
    std::vector<char> bytes(static_cast<size_t>(file_->WordCount) * 2 + 1);
    file_->ReadValue(bytes.data(), bytes.size());
    const int32_t words = file_->WordCount;
    // The value has been consumed, so the flag is cleared; otherwise Read would take the bytes
    // that follow for an unread value and skip them.
    file_->ByteMode = 0;
    if (!file_->Ok || !samples) return;  // a short value leaves the samples as they were
    // This is where Logcor takes effect on raw bytes, so its key has to precede the samples. It is
    // set before the words are decoded and converted.
    record.LevelOffset = record.Logcor;
    // The smaller of the announced count and the words present: with 5000 announced and 6000 in
    // the file, 5000 are stored. If the file has fewer words, the remaining samples keep their old
    // content.
    const int32_t take = std::max(0, std::min(n, words));
    DecodeSamples(reinterpret_cast<const uint8_t*>(bytes.data()), samples, static_cast<size_t>(take));
    // A difference trace's words are its signed levels, as the writer stores them.
    if (record.LevelEncoding == LevelEncodingDifference)
      for (int32_t i = 0; i < take; ++i) samples[i] = static_cast<uint16_t>(record.RawFromLevel(static_cast<int16_t>(samples[i])));
    return;
  }
  if (!file_->EncloseMode || !samples) return;
  char line[kLineSize];
  for (int32_t i = 0; i < n;) {
    file_->ReadValue(line, sizeof line);
    if (!file_->Ok) break;
    // The number of values this row must supply: with n = 7 it is 5 and then 2. A row with fewer
    // ends the reading, and the samples stored up to there remain.
    int32_t b = std::min(5, n - i);
    double v[5];
    int got = std::sscanf(line, "%lf,%lf,%lf,%lf,%lf", &v[0], &v[1], &v[2], &v[3], &v[4]);
    if (got < b) break;
    for (int32_t k = 0; k < b; ++k) {
      if (!std::isfinite(v[k])) return;
      // The text holds dB with three decimals, so the value x 1000 is the level, which is then
      // turned into the record's raw form: 12.345 gives level 12345.
      samples[i + k] = static_cast<uint16_t>(record.RawFromLevel(RoundToInt(v[k] * 1000)));
    }
    i += b;
  }
  file_->EncloseMode = 0;
}
