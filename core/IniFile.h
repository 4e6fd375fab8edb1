// The two settings files in the program directory: the program INI ("KX6604B.INI"), which
// holds the settings record, and REPORT.INI, which holds the report settings. Both are read
// once at start-up and written once at exit, and only when something changed. Every value is
// text; enumerated values are stored by name; sections and keys are named through keyword
// tables and addressed by id.
//
// Numbers are written and read in the C form ('.' decimals, no grouping) whatever the user's
// locale is, so a file reads back the same on every machine. A save gathers all writes to one
// file and stores them with one atomic write: a save that fails leaves the old file as it was.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/KeywordTable.h"

namespace platform {
class ProfileBatch;
}

class ZeltoAppData;
class ReportData;

enum IniSection : int32_t {
  IniSecBitmap = 0,
  IniSecColor = 1,
  IniSecCoreNo = 2,
  IniSecDebug = 3,
  IniSecEventList = 4,
  IniSecEventName = 5,
  IniSecFile = 6,
  IniSecItem = 7,
  IniSecLayout = 8,
  IniSecPrint = 9,
  IniSecReport = 10,
  IniSecSystemParam = 11,
  IniSecTableHeader = 12,
  IniSecTraceView = 13,
  IniSecView = 14,
  IniSecWaveHeader = 15,
  IniSecWindow = 16,
};

// Key ids; a name holding "%d" takes an index from 1 (IniKeyName). The stored spellings are
// kept as the files have always had them ("TtmChpaterNum").
enum IniKey : int32_t {
  // Program INI
  IniKeyQamDebugMode,
  IniKeyDebugMode,
  IniKeyApplicationType,
  IniKeyLanguage,
  IniKeyMultiLanguageMode,
  IniKeyVtdTextMode,
  IniKeyVersion,
  IniKeyLoadZoomMode,
  IniKeyLabelOpenNormalDlg,
  IniKeyLabelOpenAnalysisDlg,
  IniKeyDataDirectory,
  IniKeyFromDataDirectory,
  IniKeyToDataDirectory,
  IniKeyBothEndsUpDir,
  IniKeyBothEndsDownDir,
  IniKeyFileType,
  IniKeyFromFileFilter,
  IniKeyToFileFilter,
  IniKeyConvCheckStat,
  IniKeyDataFile,
  IniKeyCurrentDataFile,
  IniKeyBackground,
  IniKeyGrid,
  IniKeyEventMarker,
  IniKeyWaveform,
  IniKeyDbScale,
  IniKeyDistanceUnit,
  IniKeyLineType,
  IniKeyAverage,
  IniKeyCursorType,
  IniKeyGhostCursor,
  IniKeySlopeFit,
  IniKeyYShift,
  IniKeyDiffYShift,
  IniKeyCurrentWindow,
  IniKeyCursorLink,
  IniKeyEventListItem,
  IniKeyMultiTrace,
  IniKeyCurrentTrace,
  IniKeyMarkerInformation,
  IniKeyEventTable,
  IniKeyBitmapImage0,
  IniKeyBitmapImage1,
  IniKeyBitmapZoom0,
  IniKeyBitmapZoom1,
  IniKeyBitmapSaveFlag0,
  IniKeyBitmapSaveFlag1,
  // REPORT.INI
  IniKeyNumberOfCore,
  IniKeyNumberOfConnection,
  IniKeySite1Directory,
  IniKeySite2Directory,
  IniKeyDirection,
  IniKeyReportDirection,
  IniKeyWaveDirection,
  IniKeyMasterFile,
  IniKeyItemFile,
  IniKeyStartCoreNo,
  IniKeyConnectRequire,
  IniKeySpliceRequire,
  IniKeySpliceRequire2,
  IniKeyReturnRequire,
  IniKeyReturnRequire2,
  IniKeyRequireCalcMode,
  IniKeyRequirePrint,
  IniKeyFileUpAutoManual,
  IniKeyFileUpOrder,
  IniKeyFileDownAutoManual,
  IniKeyFileDownOrder,
  IniKeyLabelOpenReportDlg,
  IniKeyMasterStatTotalTable,
  IniKeyMasterModeTotalTable,
  IniKeyAnalysisSpliceLoss,
  IniKeyAnalysisReturnLoss,
  IniKeyAnalysisEndOfFiber,
  IniKeyTtmChkPage,
  IniKeyTtmPositionAB,
  IniKeyTtmPositionRCL,
  IniKeyTtmChkChapter,
  IniKeyTtmChapterNum,
  IniKeyWaveChkPage,
  IniKeyWavePositionAB,
  IniKeyWavePositionRCL,
  IniKeyWaveChkChapter,
  IniKeyWaveChapterNum,
  IniKeyMasterStatWavePrint,
  IniKeyMasterModeWavePrint,
  IniKeyTtmFormat,
  IniKeyTtmDspConnect,
  IniKeyTtmREFMeasurement,
  IniKeyTtmTotalLoss,
  IniKeyTtmAddition,
  IniKeyTtmCSV,
  IniKeyEventPrint,
  IniKeyEvent,
  IniKeyWfpFormat,
  IniKeyWfpImage,
  IniKeyTitle,
  IniKeyItem,
  IniKeyItem2,
  IniKeyTteChangeCalculation,
  IniKeyTteChangeTotalLossName,
  IniKeyChangeCalculation,
  IniKeyChangeTotalLossName,
  IniKeyEventName,
  IniKeyCount
};

// The value tables of the two files, by the names they are stored with.
enum IniValueTable : int32_t {
  IniColorNames,          // PaletteColor
  IniDbScaleNames,        // 0 "0.001", 1 "0.01", 2 "0.1"
  IniLineTypeNames,       // 0 "Line", 1 "Dot"
  IniCursorTypeNames,     // 0 "Line", 1 "Cross"
  IniWindowNames,         // ViewKind
  IniShowStateNames,      // WindowShowState
  IniColumnNames,         // event-list column kinds, 8 "Noting" = no column
  IniTableFormatNames,    // 0 "A(1)" .. 3 "B"
  IniConnectDisplayNames, // 0 "SmallLetter", 1 "CaptitalLetter", 2 "Word"
  IniWavePageNames,       // waveforms per page: 0 "1" .. 4 "8"
  IniWaveImageNames,      // 0 "Normal" .. 5 "KX5850+EventMarker"
  IniHeaderItemNames,     // header item kinds 0..19, also the [Item] keys
  IniCoreNoItemNames,     // core-number item kinds 0..9
  IniValueTableCount
};

KeywordTable IniSectionTable();
KeywordTable IniKeyTable();
// Null for an index outside the tables.
KeywordTable GetIniValueTable(int32_t index);

// The name of a key with its "%d" replaced by index into out (size bytes); "" for an unknown
// key or a name that does not fit. A name without "%d" is copied as it is.
const char* IniKeyName(int32_t key, int32_t index, char* out, size_t size);

// The C-form number texts of the two files, independent of the process locale.
// "%d"; "%.<decimals>lf"; "%.0lf%%" of value x 100.
void FormatIniInt(int32_t value, char* out, size_t size);
void FormatIniDouble(double value, int32_t decimals, char* out, size_t size);
void FormatIniPercent(double fraction, char* out, size_t size);
// A leading number after blanks, as scanf reads it; what follows is ignored. False for a text
// without one, a number outside 32 bits, or a value that is not finite.
bool ParseIniInt(const char* text, int32_t& out);
bool ParseIniDouble(const char* text, double& out);
// Reads "x,y,width,height,show-state name"; false unless all five are there, the show state
// is a known name and the width and height are not negative.
bool ParseIniWindowLayout(const char* text, int32_t (&fields)[5]);

class IniFile {
 public:
  static constexpr size_t kPathSize = 2049;
  enum Which : int32_t { ProgramIni = 0, ReportIni = 1 };

  // Fixes both paths from the program directory (the program INI named by the first product
  // name, whatever the file holds); current file 0, no snapshot.
  IniFile();
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  // The program INI into the global settings, REPORT.INI into the global report, then the report
  // counts as unmodified and its snapshot is taken. 1 (a missing file leaves the defaults).
  int32_t Load();
  // The settings into the program INI; REPORT.INI when the report changed; then a new snapshot.
  // 1 when every write succeeded.
  int32_t Save();
  // 1 when the settings or the report changed since the last load or save.
  int32_t NeedsSaving() const;
  // Replaces the snapshot with a copy of the global report.
  void TakeReportSnapshot();

  int32_t ReadAppSettings(ZeltoAppData& data);
  int32_t WriteAppSettings(ZeltoAppData& data);
  int32_t ReadReportSettings(ReportData& data);
  int32_t WriteReportSettings(ReportData& data);

  const char* GetPath(int32_t which) const { return which == ReportIni ? paths_[1] : paths_[0]; }
  int32_t GetCurrentFile() const { return current_; }
  void SetCurrentFile(int32_t which) { current_ = which == ReportIni ? 1 : 0; }
  const ReportData* GetReportSnapshot() const { return snapshot_.get(); }

  // ---- Typed operations on the current file. A read gives false (and leaves out alone) when
  // the key is missing, empty or not convertible; the caller keeps its default. A write gives
  // false when it failed. Reads share one buffer (the global scratch buffer): a text read stays
  // valid only until the next read.
  const char* ReadValue(const char* section, const char* key);
  // A null value deletes the key.
  bool WriteValue(const char* section, const char* key, const char* value);

  const char* ReadString(int32_t section, int32_t key);
  bool WriteString(int32_t section, int32_t key, const char* text);
  const char* ReadIndexedString(int32_t section, int32_t key, int32_t index);
  bool WriteIndexedString(int32_t section, int32_t key, int32_t index, const char* text);
  // Integer keys may carry an index (0: the name as it stands).
  bool ReadInt(int32_t section, int32_t key, int32_t& out, int32_t index = 0);
  bool ReadIntInRange(int32_t section, int32_t key, int32_t low, int32_t high, int32_t& out, int32_t index = 0);
  bool WriteInt(int32_t section, int32_t key, int32_t value, int32_t index = 0);
  // The files' long integers are 32-bit.
  bool ReadLong(int32_t section, int32_t key, int32_t& out) { return ReadInt(section, key, out); }
  bool ReadLongInRange(int32_t section, int32_t key, int32_t low, int32_t high, int32_t& out) {
    return ReadIntInRange(section, key, low, high, out);
  }
  bool WriteLong(int32_t section, int32_t key, int32_t value) { return WriteInt(section, key, value); }
  bool ReadDouble(int32_t section, int32_t key, double& out, int32_t index = 0);
  bool WriteDouble(int32_t section, int32_t key, double value, int32_t decimals, int32_t index = 0);
  // The id of the first row whose text equals the value exactly; an unknown text is missing.
  bool ReadKeyword(int32_t section, int32_t key, KeywordTable table, int32_t& id);
  // An id the table lacks writes no value, which deletes the key.
  bool WriteKeyword(int32_t section, int32_t key, KeywordTable table, int32_t id);
  bool ReadIndexedKeyword(int32_t section, int32_t key, int32_t index, KeywordTable table, int32_t& id);
  bool WriteIndexedKeyword(int32_t section, int32_t key, int32_t index, KeywordTable table, int32_t id);
  bool ReadPercent(int32_t section, int32_t key, double& fraction, int32_t index = 0);
  bool WritePercent(int32_t section, int32_t key, double fraction, int32_t index = 0);
  bool ReadKeywordByName(const char* section, const char* key, KeywordTable table, int32_t& id);
  bool WriteKeywordByName(const char* section, const char* key, KeywordTable table, int32_t id);
  bool ReadPercentByName(const char* section, const char* key, double& fraction);
  bool WritePercentByName(const char* section, const char* key, double fraction);

 private:
  const char* SectionName(int32_t section) const;
  const char* KeyName(int32_t key, int32_t index);
  char* ReadBuffer();
  bool BeginBatch();
  bool CommitBatch();

  char paths_[2][kPathSize] = {};
  int32_t current_ = 0;
  std::unique_ptr<ReportData> snapshot_;
  std::unique_ptr<platform::ProfileBatch> batch_;  // open while a save writes one file
  std::unique_ptr<char[]> ownBuffer_;              // when no global scratch buffer exists
  char keyName_[64] = {};
};
