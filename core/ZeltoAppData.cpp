/*
 * Holds the program's settings with their defaults and the write path that detects changes. A new
 * object fills itself through SetDefaults and starts with the modified flag down. After that the
 * public setters pass a value to SetInt, SetText or SetShift, which compare it with the stored
 * one, write it if it differs and raise Modified. Readers use the fields directly, so a write that
 * bypasses the setters takes effect at once but leaves Modified as it was. Text fields keep one
 * fixed form, cut to their length and padded with zeros.
 */
#include "core/ZeltoAppData.h"

#include <cstring>

#include "core/NumericHelpers.h"

namespace {

// The field must have length + 1 bytes. A null text stores as empty, and a longer one is cut to
// length bytes. Everything after the text is zeroed, so the field stays terminated and no remains
// of a longer old text survive behind a shorter one.
void StoreText(char* field, size_t length, const char* text) {
  size_t n = text ? strnlen(text, length) : 0;
  if (n) std::memcpy(field, text, n);
  std::memset(field + n, 0, length + 1 - n);
}

// The upper bound is exclusive: with n = 8 the slots 0 to 7 pass, while -1 and 8 fail.
bool InRange(int32_t i, int32_t n) { return i >= 0 && i < n; }

}  // namespace

ZeltoAppData::ZeltoAppData() {
  SetDefaults();
  // Defaults are not a user's change, so a fresh object has nothing to save.
  Modified = 0;
}

// Assigns the fields directly instead of through the setters, which would raise Modified. The
// run-time switches are reset along with the stored settings.
void ZeltoAppData::SetDefaults() {
  RefStartOverride = {};
  StoreText(VersionText, kVersionTextLength, "?.??.??");
  TwoTraceMode = 0;
  EventEditMode = 0;
  ReportRunning = 0;
  Approximation = 0;
  LoadZoomMode = 0;
  StoreText(DataDirectory, kPathLength, "");
  StoreText(FromDataDirectory, kPathLength, "");
  StoreText(ToDataDirectory, kPathLength, "");
  StoreText(BothEndsUpDir, kPathLength, "");
  StoreText(BothEndsDownDir, kPathLength, "");
  ConvCheckStat = 0;
  FileType = 0;
  FromFileFilter = 0;
  ToFileFilter = 0;
  for (auto& f : DataFile) StoreText(f, kPathLength, "");
  CurrentDataFile = -1;
  BackgroundColor = 0;
  GridColor = 9;
  EventMarkerColor = 2;
  // One colour per trace slot, all different and none equal to the default background 0. If
  // kTraceSlots grew without a new value here, the added slot would get 0 and match that
  // background.
  static constexpr int32_t kWaveformColors[kTraceSlots] = {6, 4, 3, 1, 5, 2, 15, 11};
  for (int32_t i = 0; i < kTraceSlots; ++i) WaveformColor[i] = kWaveformColors[i];
  DbScale = 0;
  DistanceUnit = 0;
  LineType = 0;
  Average = 1;
  Grid = 1;
  CursorType = 0;
  GhostCursor = 0;
  SlopeFit = 0;
  for (auto& y : YShift) y = 0.0;
  DiffYShift = 0.25;
  // Zero width and height select the default placement; layout 0 alone starts maximized.
  for (int32_t i = 0; i < kWindowLayoutCount; ++i)
    WindowLayouts[i] = WindowLayout{0, 0, 0, 0, i == 0 ? ShowMaximize : ShowNormal};
  CurrentWindow = -1;
  CursorLink = 0;
  static constexpr int32_t kEventColumns[kColumnCount] = {0, 1, 2, 3, 4, 5, 6, 8};
  static constexpr int32_t kSectionIorColumns[kColumnCount] = {0, 1, 2, 3, 4, 5, 7, 8};
  for (int32_t i = 0; i < kColumnCount; ++i) {
    EventListColumnOrder[i] = kEventColumns[i];
    SectionIorColumnOrder[i] = kSectionIorColumns[i];
  }
  PrintMultiTrace = 0;
  PrintCurrentTrace = 1;
  PrintMarkerInformation = 1;
  PrintEventTable = 1;
  DebugMode = 0;
  ApplicationType = 0;
  Language = LanguageEnglish;
  PrintFontFamily = 16;
  MultiLanguageMode = 0;
  VtdTextMode = 0;
  LabelOpenNormalDlg = 0;
  LabelOpenAnalysisDlg = 0;
  for (int32_t i = 0; i < kBitmapSetups; ++i) {
    BitmapImage[i] = 0;
    BitmapZoom[i] = 100;
    BitmapSaveFlag[i] = 0;
  }
  BitmapSetInUse = -1;
}

// Values are stored as given; neither this nor the one-line setters check their range.
void ZeltoAppData::SetInt(int32_t& field, int32_t v) {
  if (field == v) return;
  field = v;
  Modified = 1;
}

void ZeltoAppData::SetText(char* field, size_t length, const char* text) {
  if (!text) text = "";
  // Comparing only length bytes matches what StoreText would keep: an overlong text whose first
  // length bytes are already stored counts as unchanged.
  if (std::strncmp(field, text, length) == 0) return;
  StoreText(field, length, text);
  Modified = 1;
}

void ZeltoAppData::SetShift(double& field, double v) {
  // Shifts are kept to 0.0001: closer values are the same setting.
  if (RoundToInt(field * 10000.0) == RoundToInt(v * 10000.0)) return;
  // The value is stored unrounded. From 0.25, a new 0.25004 still gives 2500 and is dropped, while
  // 0.2502 gives 2502 and is stored. Dropped steps do not add up, because the field keeps its old
  // value.
  field = v;
  Modified = 1;
}

void ZeltoAppData::SetVersionText(const char* text) { SetText(VersionText, kVersionTextLength, text); }
void ZeltoAppData::SetLoadZoomMode(int32_t v) { SetInt(LoadZoomMode, v); }
void ZeltoAppData::SetDataDirectory(const char* dir) { SetText(DataDirectory, kPathLength, dir); }
void ZeltoAppData::SetFromDataDirectory(const char* dir) { SetText(FromDataDirectory, kPathLength, dir); }
void ZeltoAppData::SetToDataDirectory(const char* dir) { SetText(ToDataDirectory, kPathLength, dir); }
void ZeltoAppData::SetBothEndsUpDir(const char* dir) { SetText(BothEndsUpDir, kPathLength, dir); }
void ZeltoAppData::SetBothEndsDownDir(const char* dir) { SetText(BothEndsDownDir, kPathLength, dir); }
void ZeltoAppData::SetConvCheckStat(int32_t v) { SetInt(ConvCheckStat, v); }
void ZeltoAppData::SetFileType(int32_t v) { SetInt(FileType, v); }
void ZeltoAppData::SetFromFileFilter(int32_t v) { SetInt(FromFileFilter, v); }
void ZeltoAppData::SetToFileFilter(int32_t v) { SetInt(ToFileFilter, v); }

void ZeltoAppData::SetDataFile(int32_t slot, const char* path) {
  if (InRange(slot, kTraceSlots)) SetText(DataFile[slot], kPathLength, path);
}

void ZeltoAppData::SetCurrentDataFile(int32_t v) { SetInt(CurrentDataFile, v); }
void ZeltoAppData::SetBackgroundColor(int32_t v) { SetInt(BackgroundColor, v); }
void ZeltoAppData::SetGridColor(int32_t v) { SetInt(GridColor, v); }
void ZeltoAppData::SetEventMarkerColor(int32_t v) { SetInt(EventMarkerColor, v); }

void ZeltoAppData::SetWaveformColor(int32_t slot, int32_t color) {
  if (InRange(slot, kTraceSlots)) SetInt(WaveformColor[slot], color);
}

void ZeltoAppData::SetDbScale(int32_t v) { SetInt(DbScale, v); }
void ZeltoAppData::SetDistanceUnit(int32_t v) { SetInt(DistanceUnit, v); }
void ZeltoAppData::SetLineType(int32_t v) { SetInt(LineType, v); }
void ZeltoAppData::SetAverage(int32_t v) { SetInt(Average, v); }
void ZeltoAppData::SetGrid(int32_t v) { SetInt(Grid, v); }
void ZeltoAppData::SetCursorType(int32_t v) { SetInt(CursorType, v); }
void ZeltoAppData::SetGhostCursor(int32_t v) { SetInt(GhostCursor, v); }
void ZeltoAppData::SetSlopeFit(int32_t v) { SetInt(SlopeFit, v); }

void ZeltoAppData::SetYShift(int32_t slot, double v) {
  if (InRange(slot, kTraceSlots)) SetShift(YShift[slot], v);
}

void ZeltoAppData::SetDiffYShift(double v) { SetShift(DiffYShift, v); }

void ZeltoAppData::SetWindowLayout(int32_t viewKind, const WindowLayout& layout) {
  // The range test comes first, so the array is not read with a bad index. Layouts are equal only
  // if position, size and show state all agree.
  if (!InRange(viewKind, kWindowLayoutCount) || WindowLayouts[viewKind] == layout) return;
  WindowLayouts[viewKind] = layout;
  Modified = 1;
}

void ZeltoAppData::SetCurrentWindow(int32_t v) { SetInt(CurrentWindow, v); }
void ZeltoAppData::SetCursorLink(int32_t v) { SetInt(CursorLink, v); }

void ZeltoAppData::SetEventListItem(int32_t position, int32_t columnKind) {
  // Only the position is checked; the column kind is stored as given.
  if (InRange(position, kColumnCount)) SetInt(EventListColumnOrder[position], columnKind);
}

void ZeltoAppData::SetPrintMultiTrace(int32_t v) { SetInt(PrintMultiTrace, v); }
void ZeltoAppData::SetPrintCurrentTrace(int32_t v) { SetInt(PrintCurrentTrace, v); }
void ZeltoAppData::SetPrintMarkerInformation(int32_t v) { SetInt(PrintMarkerInformation, v); }
void ZeltoAppData::SetPrintEventTable(int32_t v) { SetInt(PrintEventTable, v); }
