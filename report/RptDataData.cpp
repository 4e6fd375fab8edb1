/*
 * Holds the settings, names and per-core results of a report behind index-checked accessors. Init
 * sets the plain fields to their defaults, while the constructor also creates the traces and
 * per-core arrays, which are held through shared pointers. Getters answer a bad index with a
 * neutral value and setters ignore it. Some setters also raise Modified and others leave it alone,
 * so check the setter before relying on that flag. The last methods turn event codes and column
 * types into label texts.
 */
#include "report/RptDataData.h"

#include <cstdio>
#include <cstring>

#include "report/ReportText.h"
#include "trace/ZeltoOtdrData.h"

namespace {

bool InRange(int32_t i, int32_t count) { return i >= 0 && i < count; }
// Also guards the limit set and the report mode, which are likewise indexes of 0 or 1.
bool ValidSite(int32_t d) { return d == 0 || d == 1; }

}  // namespace

// Init does not touch the shared objects created after it, so calling it again later keeps traces
// and per-core results.
RptDataData::RptDataData() {
  Init();
  Traces = std::make_shared<RptSharedTraces>();
  for (int32_t d = 0; d < 2; ++d) {
    Traces->RefTrace[d] = std::make_shared<ZeltoOtdrData>();
    for (auto& w : Traces->WorkTrace[d]) w = std::make_shared<ZeltoOtdrData>();
  }
  // Every core counts as usable until something marks it otherwise, while length and loss start as
  // kNoValue so that a real 0 stays distinguishable from "not calculated".
  CoreUsable = std::make_shared<char[]>(kMaxReportCores, static_cast<char>(1));
  FiberLength = std::make_shared<int32_t[]>(kMaxReportCores, kNoValue);
  TotalLoss = std::make_shared<int32_t[]>(kMaxReportCores, kNoValue);
}

void RptDataData::Init() {
  Modified = 1;
  NumberOfCore = 1;
  StartCoreNo = 1;
  FileType = 0;
  for (int32_t d = 0; d < 2; ++d) {
    SiteDirectory[d][0] = 0;
    // Clearing the first byte is enough to make each name an empty string; the bytes behind it
    // keep their old content.
    for (auto& name : DataFileName[d]) name[0] = 0;
    FileAutoManual[d] = 0;
    FileOrder[d] = 0;
  }
  Wavelength = 13100;
  AnalysisSpliceLoss = 20;
  AnalysisReturnLoss = 50000;
  AnalysisEndOfFiber = 10000;
  ApproximationMethod = 0;
  ApproximationApplied = 0;
  BackscatterLevel = 50000;  // a magnitude, as the traces keep it: -50 dB
  Ior = 1480000;
  ApproximationAllowed = 1;
  // All names are emptied first, then the first two get their defaults, so the remaining
  // connection types start without a name.
  for (auto& name : ConnectName) name[0] = 0;
  std::strcpy(ConnectName[0], "n");
  std::strcpy(ConnectName[1], "c");
  for (int32_t set = 0; set < 2; ++set) {
    for (int32_t i = 0; i < kConnectTypes; ++i) {
      // The splice limit varies with the connection type and is the same in both sets; the return
      // limit below varies with the set and is the same for all types.
      SpliceLimit[set][i] = i == 1 ? 2300 : 1600;
      ReturnLimit[set][i] = set == 0 ? 6500 : 20000;
    }
  }
  RequireCalcMode = 0;
  RequirePrint = 1;
  // Both report modes start with method 1, MasterMethodMarkers.
  MasterMode[0] = MasterMode[1] = 1;
  MasterStat[0] = MasterStat[1] = 1;
  TablePrintPages = TablePrintFrom = TablePrintTo = 0;
  WavePrintPages = WavePrintFrom = WavePrintTo = 0;
  WaveLastPage = 1;
  TtmChkPage = 0, TtmStartPage = 1, TtmPositionAB = 1, TtmPositionRCL = 1, TtmChkChapter = 0, TtmChapterNum = 1;
  WaveChkPage = 0, WaveStartPage = 1, WavePositionAB = 1, WavePositionRCL = 1, WaveChkChapter = 0, WaveChapterNum = 1;
  CsvFile[0] = 0;
  CsvLabel[0] = 0;
  LoadZoomMode = 0;
  LabelOpenReportDlg = 0;
  RefColumnType[0] = RefColumnType[1] = 1;
  RefIsConnector[0] = RefIsConnector[1] = 0;
  RefSiteSelector = 0;
}

// The trace stays owned by Traces: callers must not delete the pointer. Null means a site other
// than 0 or 1, or no trace set.
ZeltoOtdrData* RptDataData::GetRefTrace(int32_t site) const {
  return Traces && ValidSite(site) ? Traces->RefTrace[site].get() : nullptr;
}

ZeltoOtdrData* RptDataData::GetWorkTrace(int32_t site, int32_t k) const {
  return Traces && ValidSite(site) && InRange(k, kWorkTracesPerSite) ? Traces->WorkTrace[site][k].get() : nullptr;
}

// The result points into this object, so a later SetCoreName changes the text behind it. A buffer,
// when given, receives its own copy and must have room for the longest name and its terminator.
const char* RptDataData::GetCoreName(int32_t i, char* buffer) const {
  const char* name = InRange(i, kMaxReportCores) ? CoreName[i] : "";
  if (buffer) std::strcpy(buffer, name);
  return name;
}

// A text over kCoreNameLength bytes is cut without splitting a double-byte character, and null
// stores an empty name. Modified is not raised.
void RptDataData::SetCoreName(int32_t i, const char* text) {
  if (InRange(i, kMaxReportCores)) CopyReportText(CoreName[i], kCoreNameLength, text);
}

const char* RptDataData::GetSiteDirectory(int32_t d, char* buffer) const {
  const char* dir = ValidSite(d) ? SiteDirectory[d] : "";
  if (buffer) std::strcpy(buffer, dir);
  return dir;
}

// An invalid site returns before anything is stored, so Modified then keeps its value too.
void RptDataData::SetSiteDirectory(int32_t d, const char* path) {
  if (!ValidSite(d)) return;
  CopyReportText(SiteDirectory[d], kSiteDirectoryLength, path);
  Modified = 1;
}

int32_t RptDataData::GetFileAutoManual(int32_t d) const { return ValidSite(d) ? FileAutoManual[d] : 0; }

void RptDataData::SetFileAutoManual(int32_t d, int32_t v) {
  if (ValidSite(d)) FileAutoManual[d] = v;
}

int32_t RptDataData::GetFileOrder(int32_t d) const { return ValidSite(d) ? FileOrder[d] : 0; }

void RptDataData::SetFileOrder(int32_t d, int32_t v) {
  if (!ValidSite(d)) return;
  FileOrder[d] = v;
  Modified = 1;
}

const char* RptDataData::GetConnectName(int32_t i) const { return InRange(i, kConnectTypes) ? ConnectName[i] : ""; }

void RptDataData::SetConnectName(int32_t i, const char* text) {
  if (!InRange(i, kConnectTypes)) return;
  CopyReportText(ConnectName[i], kConnectNameLength, text);
  Modified = 1;
}

// A 0 can be a stored limit or the answer to a bad index, so callers have to keep the indexes in
// range to tell them apart.
int32_t RptDataData::GetSpliceLimit(int32_t set, int32_t i) const {
  return ValidSite(set) && InRange(i, kConnectTypes) ? SpliceLimit[set][i] : 0;
}

void RptDataData::SetSpliceLimit(int32_t set, int32_t i, int32_t v) {
  if (!ValidSite(set) || !InRange(i, kConnectTypes)) return;
  SpliceLimit[set][i] = v;
  Modified = 1;
}

int32_t RptDataData::GetReturnLimit(int32_t set, int32_t i) const {
  return ValidSite(set) && InRange(i, kConnectTypes) ? ReturnLimit[set][i] : 0;
}

void RptDataData::SetReturnLimit(int32_t set, int32_t i, int32_t v) {
  if (!ValidSite(set) || !InRange(i, kConnectTypes)) return;
  ReturnLimit[set][i] = v;
  Modified = 1;
}

// m is the report mode index, not the method. A bad index gives 0, which reads as
// MasterMethodReferenceDistance.
int32_t RptDataData::GetMasterMode(int32_t m) const { return ValidSite(m) ? MasterMode[m] : 0; }

void RptDataData::SetMasterMode(int32_t m, int32_t v) {
  if (!ValidSite(m)) return;
  MasterMode[m] = v;
  Modified = 1;
}

int32_t RptDataData::GetMasterStat(int32_t m) const { return ValidSite(m) ? MasterStat[m] : 0; }

void RptDataData::SetMasterStat(int32_t m, int32_t v) {
  if (!ValidSite(m)) return;
  MasterStat[m] = v;
  Modified = 1;
}

// A core outside the table reads as 0, not usable, so loops that run too far skip it.
int32_t RptDataData::GetCoreUsable(int32_t i) const {
  return CoreUsable && InRange(i, kMaxReportCores) ? CoreUsable[i] : 0;
}

// The value is narrowed to a char; keep to 0 and 1, since 256, for example, would be stored as 0.
void RptDataData::SetCoreUsable(int32_t i, int32_t v) {
  if (CoreUsable && InRange(i, kMaxReportCores)) CoreUsable[i] = static_cast<char>(v);
}

// Unlike the limits, a bad index gives kNoValue here, because 0 would look like a measured length.
int32_t RptDataData::GetFiberLength(int32_t i) const {
  return FiberLength && InRange(i, kMaxReportCores) ? FiberLength[i] : kNoValue;
}

void RptDataData::SetFiberLength(int32_t i, int32_t v) {
  if (FiberLength && InRange(i, kMaxReportCores)) FiberLength[i] = v;
}

int32_t RptDataData::GetTotalLoss(int32_t i) const {
  return TotalLoss && InRange(i, kMaxReportCores) ? TotalLoss[i] : kNoValue;
}

void RptDataData::SetTotalLoss(int32_t i, int32_t v) {
  if (TotalLoss && InRange(i, kMaxReportCores)) TotalLoss[i] = v;
}

// Both indexes must be valid, otherwise the result is an empty string, which is also what a core
// without a file name gives.
const char* RptDataData::GetDataFileName(int32_t d, int32_t i, char* buffer) const {
  const char* name = ValidSite(d) && InRange(i, kMaxReportCores) ? DataFileName[d][i] : "";
  if (buffer) std::strcpy(buffer, name);
  return name;
}

void RptDataData::SetDataFileName(int32_t d, int32_t i, const char* name) {
  if (ValidSite(d) && InRange(i, kMaxReportCores)) CopyReportText(DataFileName[d][i], kDataFileNameLength, name);
}

const char* RptDataData::GetCsvFile(char* buffer) const {
  if (buffer) std::strcpy(buffer, CsvFile);
  return CsvFile;
}

void RptDataData::SetCsvFile(const char* path) { CopyReportText(CsvFile, kCsvFileLength, path); }

const char* RptDataData::GetCsvLabel(char* buffer) const {
  if (buffer) std::strcpy(buffer, CsvLabel);
  return CsvLabel;
}

void RptDataData::SetCsvLabel(const char* text) { CopyReportText(CsvLabel, kCsvLabelLength, text); }

// Codes 2, 5 and 8 share connection name 0, and 3, 6 and 9 share name 1; the codes of a group
// differ just in their fallback. After Init name 0 is "n", so code 5 also gives "n", and "N"
// appears only once that name has been emptied.
const char* RptDataData::GetEventTypeName(int32_t code) const {
  auto named = [this](int32_t i, const char* fallback) { return ConnectName[i][0] ? ConnectName[i] : fallback; };
  switch (code) {
    case 1: return "*";
    case 2: return named(0, "n");
    case 3: return named(1, "c");
    case 4: return "end";
    case 5: return named(0, "N");
    case 6: return named(1, "C");
    case 7: return "END";
    case 8: return named(0, ReportText(228));
    case 9: return named(1, ReportText(229));
    case 10: return ReportText(64);
    default: return "";
  }
}

// An invalid direction is treated as column type 1, which gives the plain event type name.
char* RptDataData::GetRefColumnLabel(int32_t d, int32_t eventTypeCode, char* buffer, size_t size) const {
  return FormatColumnLabel(ValidSite(d) ? RefColumnType[d] : 1, eventTypeCode, buffer, size);
}

// Types 1 and 2 take the name from the event code, higher types from the connection names in
// pairs: 3 and 4 use index 2, 5 and 6 use index 3. Odd types print the name alone, even ones wrap
// it, so type 4 with the name "x" gives "*(x)".
char* RptDataData::FormatColumnLabel(int32_t t, int32_t eventTypeCode, char* buffer, size_t size) const {
  // A null or zero-sized buffer is returned untouched, since there is no room even for the
  // terminator. Otherwise snprintf cuts a long label to size - 1 bytes.
  if (!buffer || size == 0) return buffer;
  const char* name = t > 2 ? GetConnectName((t - 1) / 2 + 1) : GetEventTypeName(eventTypeCode);
  if (t % 2 != 0)
    std::snprintf(buffer, size, "%s", name);
  else
    std::snprintf(buffer, size, "%s(%s)", "*", name);
  return buffer;
}
