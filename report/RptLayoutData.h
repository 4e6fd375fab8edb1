// Layout settings of the report: total-table and waveform-page formats, header items and
// their texts, titles, column labels, the core-number field and total-loss naming.
#pragma once

#include <cstdint>

inline constexpr int32_t kHeaderItemKinds = 20;
inline constexpr int32_t kHeaderItemValueLength = 50;
inline constexpr int32_t kHeaderSlots = 12;
inline constexpr int32_t kTitleLength = 50;
inline constexpr int32_t kColumnLabels = 106;
inline constexpr int32_t kColumnLabelLength = 10;
inline constexpr int32_t kNamedColumns = 102;
inline constexpr int32_t kCoreNoItemKinds = 10;
inline constexpr int32_t kCoreNoParts = 3;
inline constexpr int32_t kCoreNoTextLength = 20;
inline constexpr int32_t kTotalLossNameLength = 12;
inline constexpr int32_t kCoreNoItemNameLength = 255;

struct CoreNoItemNameEntry {
  int32_t kind;
  char name[kCoreNoItemNameLength + 1];
};

// Getters with an index outside their array give 0 or ""; such setters do nothing.
struct RptLayoutData {
  int32_t Modified = 1;
  char ItemValue[kHeaderItemKinds][kHeaderItemValueLength + 1];
  int32_t TableFormat;          // 0 A(1), 1 A(2), 2 A(3), 3 B
  int32_t ConnectDisplay;       // 0 small letter, 1 capital letter, 2 word
  int32_t TableRefMeasurement;  // On/Off
  int32_t TableTotalLoss;       // On/Off
  char TableTitle[kTitleLength + 1];
  int32_t TableItem[kHeaderSlots];
  char ColumnLabel[kColumnLabels][kColumnLabelLength + 1];
  int32_t TableAddition;
  int32_t TableCsv;
  int32_t WaveFormat;  // waveforms per page: index of 1, 2, 4, 6, 8
  int32_t WaveImage;   // 0..5
  char WaveTitle[kTitleLength + 1];
  int32_t WaveItem[kHeaderSlots];
  int32_t CoreNoItem[kCoreNoParts];
  int32_t CoreNoItem2[kCoreNoParts];
  char CoreNoText[kCoreNoItemKinds][kCoreNoTextLength + 1];
  char CoreNoText2[2][kCoreNoTextLength + 1];
  int32_t EventPrint;
  int32_t WaveOrder;  // 0 by core, 1 by event
  int32_t ChgLossTarget = 0;
  int32_t WaveTotalLossCalc;
  char WaveTotalLossName[kTotalLossNameLength + 1];
  int32_t TableTotalLossCalc;
  char TableTotalLossName[kTotalLossNameLength + 1];
  CoreNoItemNameEntry CoreNoItemName[kCoreNoItemKinds];
  int32_t CurrentDirection = 0;

  RptLayoutData() { Init(); }
  // Every default; the titles and names in the language in force.
  void Init();

  int32_t IsModified() const { return Modified; }
  void SetModified(int32_t v) { Modified = v; }
  const char* GetItemValue(int32_t kind) const;
  void SetItemValue(int32_t kind, const char* text);
  int32_t GetTableFormat() const { return TableFormat; }
  void SetTableFormat(int32_t v) { TableFormat = v; Modified = 1; }
  int32_t GetConnectDisplay() const { return ConnectDisplay; }
  void SetConnectDisplay(int32_t v) { ConnectDisplay = v; Modified = 1; }
  int32_t GetTableRefMeasurement() const { return TableRefMeasurement; }
  void SetTableRefMeasurement(int32_t v) { TableRefMeasurement = v; Modified = 1; }
  int32_t GetTableTotalLoss() const { return TableTotalLoss; }
  void SetTableTotalLoss(int32_t v) { TableTotalLoss = v; Modified = 1; }
  const char* GetTableTitle() const { return TableTitle; }
  void SetTableTitle(const char* text);
  int32_t GetTableItem(int32_t slot) const;
  void SetTableItem(int32_t slot, int32_t kind);
  const char* GetColumnLabel(int32_t i) const;
  void SetColumnLabel(int32_t i, const char* text);
  int32_t GetTableAddition() const { return TableAddition; }
  void SetTableAddition(int32_t v) { TableAddition = v; }
  int32_t GetTableCsv() const { return TableCsv; }
  void SetTableCsv(int32_t v) { TableCsv = v; }
  int32_t GetWaveFormat() const { return WaveFormat; }
  void SetWaveFormat(int32_t v) { WaveFormat = v; Modified = 1; }
  int32_t GetWaveImage() const { return WaveImage; }
  void SetWaveImage(int32_t v) { WaveImage = v; Modified = 1; }
  const char* GetWaveTitle() const { return WaveTitle; }
  void SetWaveTitle(const char* text);
  int32_t GetWaveItem(int32_t slot) const;
  void SetWaveItem(int32_t slot, int32_t kind);
  int32_t GetCoreNoItem(int32_t i) const;
  void SetCoreNoItem(int32_t i, int32_t kind);
  int32_t GetCoreNoItem2(int32_t i) const;
  void SetCoreNoItem2(int32_t i, int32_t kind);
  const char* GetCoreNoText(int32_t i) const;
  void SetCoreNoText(int32_t i, const char* text);
  const char* GetCoreNoText2(int32_t i) const;
  void SetCoreNoText2(int32_t i, const char* text);
  int32_t GetEventPrint() const { return EventPrint; }
  void SetEventPrint(int32_t v) { EventPrint = v; }
  int32_t GetWaveOrder() const { return WaveOrder; }
  void SetWaveOrder(int32_t v) { WaveOrder = v; }
  int32_t GetChgLossTarget() const { return ChgLossTarget; }
  void SetChgLossTarget(int32_t v) { ChgLossTarget = v; }
  int32_t GetWaveTotalLossCalc() const { return WaveTotalLossCalc; }
  void SetWaveTotalLossCalc(int32_t v) { WaveTotalLossCalc = v; }
  const char* GetWaveTotalLossName() const { return WaveTotalLossName; }
  void SetWaveTotalLossName(const char* text);
  int32_t GetTableTotalLossCalc() const { return TableTotalLossCalc; }
  void SetTableTotalLossCalc(int32_t v) { TableTotalLossCalc = v; }
  const char* GetTableTotalLossName() const { return TableTotalLossName; }
  void SetTableTotalLossName(const char* text);
  void SetCoreNoItemName(int32_t i, const char* text);

  // The display name of a header item kind in the language in force.
  static const char* GetItemName(int32_t kind);
  // 1 for the notes (13..18), 2 for "none" (19), else 0.
  static int32_t GetItemClass(int32_t kind);
  // The longest display name, in bytes, among the kinds of class 0.
  static int32_t GetMaxItemNameLength();
  // The characters left for a value beside the longest name in the item input.
  static int32_t GetItemValueWidth() { return 49 - GetMaxItemNameLength(); }
  // 1 for the notes (4..8), 2 for "none" (9), else 0.
  static int32_t GetCoreNoItemClass(int32_t kind);
  // useDefault 1: the default name of kind i in the language in force; else the stored one.
  const char* GetCoreNoItemName(int32_t i, int32_t useDefault) const;
  static const char* GetDefaultCoreNoItemName(int32_t kind);
  void InitColumnLabels();
};
