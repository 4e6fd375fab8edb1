// Run settings of a report and the per-core data: cores and their trace files, analysis
// settings, connect-type names and limits, master method per report mode, print ranges and
// page numbering, the CSV target, the per-core results and the running calculation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "report/ReportLossData.h"

class ZeltoOtdrData;

inline constexpr int32_t kWorkTracesPerSite = 10;
inline constexpr int32_t kDataFileNameLength = 12;
inline constexpr int32_t kSiteDirectoryLength = 2048;
inline constexpr int32_t kConnectTypes = 10;
inline constexpr int32_t kConnectNameLength = 10;
inline constexpr int32_t kCoreNameLength = 7;
inline constexpr int32_t kCsvFileLength = 2048;
inline constexpr int32_t kCsvLabelLength = 255;

// Records and arrays every copy of a report shares with the global instance: made once by
// the default construction and released with the last report that refers to them.
struct RptSharedTraces {
  std::shared_ptr<ZeltoOtdrData> RefTrace[2];
  std::shared_ptr<ZeltoOtdrData> WorkTrace[2][kWorkTracesPerSite];
};

// Getters with an index outside their array give 0, "" or kNoValue (per-core results);
// such setters do nothing.
struct RptDataData {
  std::shared_ptr<RptSharedTraces> Traces;
  int32_t UndoRefPosition[2][kWorkTracesPerSite] = {};
  int32_t UndoApproximationMethod[2][kWorkTracesPerSite] = {};
  int32_t UndoApproximationApplied[2][kWorkTracesPerSite] = {};
  std::shared_ptr<char[]> CoreUsable;       // kMaxReportCores flags
  std::shared_ptr<int32_t[]> FiberLength;   // kMaxReportCores, 10^-6 km
  std::shared_ptr<int32_t[]> TotalLoss;     // kMaxReportCores, 0.001 dB
  int32_t Modified;
  int32_t NumberOfCore;
  int32_t StartCoreNo;
  int32_t FileType;
  char SiteDirectory[2][kSiteDirectoryLength + 1];
  char DataFileName[2][kMaxReportCores][kDataFileNameLength + 1];
  int32_t FileAutoManual[2];
  int32_t FileOrder[2];
  int32_t Wavelength;
  int32_t AnalysisSpliceLoss;
  int32_t AnalysisReturnLoss;
  int32_t AnalysisEndOfFiber;
  int32_t ApproximationMethod;  // 0 LSA, 1 TPA
  int32_t ApproximationApplied;
  int32_t BackscatterLevel;
  int32_t Ior;  // x 10^6
  int32_t ApproximationAllowed;
  char ConnectName[kConnectTypes][kConnectNameLength + 1];
  int32_t SpliceLimit[2][kConnectTypes];
  int32_t ReturnLimit[2][kConnectTypes];
  int32_t RequireCalcMode;
  int32_t RequirePrint;
  int32_t MasterMode[2];  // per report mode: 0 Reference Distance, 1 Marker Editing
  int32_t MasterStat[2];
  int32_t TablePrintPages, TablePrintFrom, TablePrintTo;
  int32_t WavePrintPages, WavePrintFrom, WavePrintTo;
  int32_t WaveLastPage;
  int32_t TtmChkPage, TtmStartPage, TtmPositionAB, TtmPositionRCL, TtmChkChapter, TtmChapterNum;
  int32_t WaveChkPage, WaveStartPage, WavePositionAB, WavePositionRCL, WaveChkChapter, WaveChapterNum;
  char CsvFile[kCsvFileLength + 1];
  char CsvLabel[kCsvLabelLength + 1];
  int32_t LoadZoomMode;
  int32_t LabelOpenReportDlg;
  char CoreName[kMaxReportCores][kCoreNameLength + 1] = {};
  int32_t RefColumnType[2];
  int32_t RefIsConnector[2];
  int32_t RefSiteSelector;
  int32_t CalcCore = 0;
  int32_t CalcDirection = 0;
  int32_t RangeWarningShown = 0;

  // The defaults, and the shared records and arrays made here.
  RptDataData();
  // Every default but the shared records and arrays, the core names and the calculation
  // state.
  void Init();

  ZeltoOtdrData* GetRefTrace(int32_t site) const;
  ZeltoOtdrData* GetWorkTrace(int32_t site, int32_t k) const;

  int32_t GetStartCoreNo() const { return StartCoreNo; }
  void SetStartCoreNo(int32_t v) { StartCoreNo = v; Modified = 1; }
  int32_t GetCoreNo(int32_t i) const { return i + StartCoreNo; }
  // buffer holds kCoreNameLength + 1 bytes.
  const char* GetCoreName(int32_t i, char* buffer = nullptr) const;
  void SetCoreName(int32_t i, const char* text);
  int32_t GetFileType() const { return FileType; }
  void SetFileType(int32_t v) { FileType = v; Modified = 1; }
  // buffer holds kSiteDirectoryLength + 1 bytes.
  const char* GetSiteDirectory(int32_t d, char* buffer = nullptr) const;
  void SetSiteDirectory(int32_t d, const char* path);
  int32_t GetFileAutoManual(int32_t d) const;
  void SetFileAutoManual(int32_t d, int32_t v);
  int32_t GetFileOrder(int32_t d) const;
  void SetFileOrder(int32_t d, int32_t v);
  int32_t GetWavelength() const { return Wavelength; }
  void SetWavelength(int32_t v) { Wavelength = v; }
  int32_t GetAnalysisSpliceLoss() const { return AnalysisSpliceLoss; }
  void SetAnalysisSpliceLoss(int32_t v) { AnalysisSpliceLoss = v; }
  int32_t GetAnalysisReturnLoss() const { return AnalysisReturnLoss; }
  void SetAnalysisReturnLoss(int32_t v) { AnalysisReturnLoss = v; }
  int32_t GetAnalysisEndOfFiber() const { return AnalysisEndOfFiber; }
  void SetAnalysisEndOfFiber(int32_t v) { AnalysisEndOfFiber = v; }
  int32_t GetApproximationApplied() const { return ApproximationApplied; }
  void SetApproximationApplied(int32_t v) { ApproximationApplied = v; }
  int32_t GetApproximationMethod() const { return ApproximationMethod; }
  void SetApproximationMethod(int32_t v) { ApproximationMethod = v; }
  int32_t GetBackscatterLevel() const { return BackscatterLevel; }
  void SetBackscatterLevel(int32_t v) { BackscatterLevel = v; }
  int32_t GetApproximationAllowed() const { return ApproximationAllowed; }
  void SetApproximationAllowed(int32_t v) { ApproximationAllowed = v; }
  const char* GetConnectName(int32_t i) const;
  void SetConnectName(int32_t i, const char* text);
  int32_t GetSpliceLimit(int32_t set, int32_t i) const;
  void SetSpliceLimit(int32_t set, int32_t i, int32_t v);
  int32_t GetReturnLimit(int32_t set, int32_t i) const;
  void SetReturnLimit(int32_t set, int32_t i, int32_t v);
  int32_t GetRequireCalcMode() const { return RequireCalcMode; }
  void SetRequireCalcMode(int32_t v) { RequireCalcMode = v; Modified = 1; }
  int32_t GetRequirePrint() const { return RequirePrint; }
  void SetRequirePrint(int32_t v) { RequirePrint = v; Modified = 1; }
  int32_t GetMasterMode(int32_t m) const;
  void SetMasterMode(int32_t m, int32_t v);
  int32_t GetMasterStat(int32_t m) const;
  void SetMasterStat(int32_t m, int32_t v);

  int32_t GetTablePrintPages() const { return TablePrintPages; }
  void SetTablePrintPages(int32_t v) { TablePrintPages = v; }
  int32_t GetTablePrintFrom() const { return TablePrintFrom; }
  void SetTablePrintFrom(int32_t v) { TablePrintFrom = v; }
  int32_t GetTablePrintTo() const { return TablePrintTo; }
  void SetTablePrintTo(int32_t v) { TablePrintTo = v; }
  int32_t GetWavePrintPages() const { return WavePrintPages; }
  void SetWavePrintPages(int32_t v) { WavePrintPages = v; }
  int32_t GetWavePrintFrom() const { return WavePrintFrom; }
  void SetWavePrintFrom(int32_t v) { WavePrintFrom = v; }
  int32_t GetWavePrintTo() const { return WavePrintTo; }
  void SetWavePrintTo(int32_t v) { WavePrintTo = v; }
  int32_t GetWaveLastPage() const { return WaveLastPage; }
  void SetWaveLastPage(int32_t v) { WaveLastPage = v; }

  int32_t GetTtmChkPage() const { return TtmChkPage; }
  void SetTtmChkPage(int32_t v) { TtmChkPage = v; }
  int32_t GetTtmStartPage() const { return TtmStartPage; }
  void SetTtmStartPage(int32_t v) { TtmStartPage = v; }
  int32_t GetTtmPositionAB() const { return TtmPositionAB; }
  void SetTtmPositionAB(int32_t v) { TtmPositionAB = v; }
  int32_t GetTtmPositionRCL() const { return TtmPositionRCL; }
  void SetTtmPositionRCL(int32_t v) { TtmPositionRCL = v; }
  int32_t GetTtmChkChapter() const { return TtmChkChapter; }
  void SetTtmChkChapter(int32_t v) { TtmChkChapter = v; }
  int32_t GetTtmChapterNum() const { return TtmChapterNum; }
  void SetTtmChapterNum(int32_t v) { TtmChapterNum = v; }
  int32_t GetWaveChkPage() const { return WaveChkPage; }
  void SetWaveChkPage(int32_t v) { WaveChkPage = v; }
  int32_t GetWaveStartPage() const { return WaveStartPage; }
  void SetWaveStartPage(int32_t v) { WaveStartPage = v; }
  int32_t GetWavePositionAB() const { return WavePositionAB; }
  void SetWavePositionAB(int32_t v) { WavePositionAB = v; }
  int32_t GetWavePositionRCL() const { return WavePositionRCL; }
  void SetWavePositionRCL(int32_t v) { WavePositionRCL = v; }
  int32_t GetWaveChkChapter() const { return WaveChkChapter; }
  void SetWaveChkChapter(int32_t v) { WaveChkChapter = v; }
  int32_t GetWaveChapterNum() const { return WaveChapterNum; }
  void SetWaveChapterNum(int32_t v) { WaveChapterNum = v; }

  int32_t GetLoadZoomMode() const { return LoadZoomMode; }
  void SetLoadZoomMode(int32_t v) { LoadZoomMode = v; }
  int32_t GetCoreUsable(int32_t i) const;
  void SetCoreUsable(int32_t i, int32_t v);
  int32_t GetFiberLength(int32_t i) const;
  void SetFiberLength(int32_t i, int32_t v);
  int32_t GetTotalLoss(int32_t i) const;
  void SetTotalLoss(int32_t i, int32_t v);
  // buffer holds kDataFileNameLength + 1 bytes.
  const char* GetDataFileName(int32_t d, int32_t i, char* buffer = nullptr) const;
  void SetDataFileName(int32_t d, int32_t i, const char* name);
  const char* GetCsvFile(char* buffer = nullptr) const;
  void SetCsvFile(const char* path);
  const char* GetCsvLabel(char* buffer = nullptr) const;
  void SetCsvLabel(const char* text);

  // The display text of an event-type code 0..10.
  const char* GetEventTypeName(int32_t code) const;
  // The label of the REF1 (d 0) or REF2 (d 1) column into buffer (size bytes), from
  // RefColumnType[d]; eventTypeCode is the event-type code of the master event the column
  // stands for, used by column types 1 and 2. Returns buffer.
  char* GetRefColumnLabel(int32_t d, int32_t eventTypeCode, char* buffer, size_t size) const;
  // The label of a column of column type t: connect type (t - 1) / 2 + 1 for t above 2, else
  // the name of the event-type code; an even t is marked "*(...)" as not used.
  char* FormatColumnLabel(int32_t t, int32_t eventTypeCode, char* buffer, size_t size) const;
};
