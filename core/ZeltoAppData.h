// Every setting of the program and the few run-time switches that several windows share.
// Windows read the fields directly; stored settings change only through the setters, which
// store a value only when it really differs and then raise the modified flag that decides
// whether the INI file is written at exit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/ZeltoString.h"  // the language rows

// The event search fixes a start event at the reference point REF; the cumulative losses then
// begin at Index. A run-time switch, never stored.
struct RefStartOverride {
  int32_t Flag = 0;
  int32_t Index = 0;
};

enum WindowShowState : int32_t { ShowNormal = 0, ShowMaximize = 1, ShowMinimize = 2, ShowNothing = 3 };

// A width or height that is not positive means the window's default placement.
struct WindowLayout {
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t ShowState = ShowNormal;

  bool operator==(const WindowLayout&) const = default;
};

class ZeltoAppData {
 public:
  static constexpr size_t kVersionTextLength = 31;
  static constexpr size_t kPathLength = 2048;
  static constexpr int32_t kTraceSlots = 8;
  static constexpr int32_t kWindowLayoutCount = 5;  // by ViewKind 0..4
  static constexpr int32_t kColumnCount = 8;
  static constexpr int32_t kBitmapSetups = 2;

  ZeltoAppData();

  // Every default; the modified flag is left as it is.
  void SetDefaults();

  // Setters: each stores only a real change and then raises Modified. Slot and position
  // arguments outside their range store nothing.
  void SetVersionText(const char* text);
  void SetLoadZoomMode(int32_t v);
  void SetDataDirectory(const char* dir);
  void SetFromDataDirectory(const char* dir);
  void SetToDataDirectory(const char* dir);
  void SetBothEndsUpDir(const char* dir);
  void SetBothEndsDownDir(const char* dir);
  void SetConvCheckStat(int32_t v);
  void SetFileType(int32_t v);
  void SetFromFileFilter(int32_t v);
  void SetToFileFilter(int32_t v);
  void SetDataFile(int32_t slot, const char* path);
  void SetCurrentDataFile(int32_t v);
  void SetBackgroundColor(int32_t v);
  void SetGridColor(int32_t v);
  void SetEventMarkerColor(int32_t v);
  void SetWaveformColor(int32_t slot, int32_t color);
  void SetDbScale(int32_t v);
  void SetDistanceUnit(int32_t v);
  void SetLineType(int32_t v);
  void SetAverage(int32_t v);
  void SetGrid(int32_t v);
  void SetCursorType(int32_t v);
  void SetGhostCursor(int32_t v);
  void SetSlopeFit(int32_t v);
  // Two shifts that agree to 0.0001 count as equal.
  void SetYShift(int32_t slot, double v);
  void SetDiffYShift(double v);
  void SetWindowLayout(int32_t viewKind, const WindowLayout& layout);
  void SetCurrentWindow(int32_t v);
  void SetCursorLink(int32_t v);
  void SetEventListItem(int32_t position, int32_t columnKind);
  void SetPrintMultiTrace(int32_t v);
  void SetPrintCurrentTrace(int32_t v);
  void SetPrintMarkerInformation(int32_t v);
  void SetPrintEventTable(int32_t v);

  ::RefStartOverride RefStartOverride;
  int32_t Modified = 0;
  char VersionText[kVersionTextLength + 1] = {};
  int32_t TwoTraceMode = 0;   // 0 normal, 1 differential display, 2 both ends
  int32_t EventEditMode = 0;
  int32_t ReportRunning = 0;
  int32_t Approximation = 0;  // of the current trace: 0 LSA, 1 TPA
  int32_t LoadZoomMode = 0;
  char DataDirectory[kPathLength + 1] = {};
  char FromDataDirectory[kPathLength + 1] = {};
  char ToDataDirectory[kPathLength + 1] = {};
  char BothEndsUpDir[kPathLength + 1] = {};
  char BothEndsDownDir[kPathLength + 1] = {};
  int32_t ConvCheckStat = 0;
  int32_t FileType = 0;
  int32_t FromFileFilter = 0;
  int32_t ToFileFilter = 0;
  char DataFile[kTraceSlots][kPathLength + 1] = {};
  int32_t CurrentDataFile = -1;
  int32_t BackgroundColor = 0;
  int32_t GridColor = 9;
  int32_t EventMarkerColor = 2;
  int32_t WaveformColor[kTraceSlots] = {};
  int32_t DbScale = 0;       // 0 0.001 dB, 1 0.01 dB, 2 0.1 dB
  int32_t DistanceUnit = 0;  // 0 km, 1 mile, 2 kf
  int32_t LineType = 0;
  int32_t Average = 1;
  int32_t Grid = 1;
  int32_t CursorType = 0;
  int32_t GhostCursor = 0;
  int32_t SlopeFit = 0;
  double YShift[kTraceSlots] = {};  // fractions; the INI stores percentages
  double DiffYShift = 0.25;
  WindowLayout WindowLayouts[kWindowLayoutCount];
  int32_t CurrentWindow = -1;
  int32_t CursorLink = 0;
  int32_t EventListColumnOrder[kColumnCount] = {};
  int32_t SectionIorColumnOrder[kColumnCount] = {};
  int32_t PrintMultiTrace = 0;
  int32_t PrintCurrentTrace = 1;
  int32_t PrintMarkerInformation = 1;
  int32_t PrintEventTable = 1;
  int32_t DebugMode = 0;
  int32_t ApplicationType = 0;
  int32_t Language = LanguageEnglish;
  int32_t PrintFontFamily = 16;
  int32_t MultiLanguageMode = 0;
  int32_t VtdTextMode = 0;
  int32_t LabelOpenNormalDlg = 0;
  int32_t LabelOpenAnalysisDlg = 0;
  int32_t BitmapImage[kBitmapSetups] = {};
  int32_t BitmapZoom[kBitmapSetups] = {};
  int32_t BitmapSaveFlag[kBitmapSetups] = {};
  int32_t BitmapSetInUse = -1;  // -1 none, 0 Save As, 1 File Convert

 private:
  void SetInt(int32_t& field, int32_t v);
  void SetText(char* field, size_t length, const char* text);
  void SetShift(double& field, double v);
};
