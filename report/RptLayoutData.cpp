/*
 * Fills the report's layout settings with their defaults and guards access to their arrays by
 * index. The constructor runs Init, which copies titles and names from ReportText, so they keep
 * the language in force at that moment, while the static name getters look their text up again at
 * the call. A getter given a bad index answers 0 or an empty string, and a setter returns without
 * a change. Setters of titles, header items and core-number parts raise Modified; those of column
 * labels, core-number texts and total-loss names leave it alone.
 */
#include "report/RptLayoutData.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "report/ReportText.h"

namespace {

// Display text of each header item kind.
const int32_t kItemNameText[kHeaderItemKinds] = {144, 145, 146, 147, 148, 149, 150, 151, 152, 153,
                                                 154, 155, 156, 157, 158, 159, 462, 463, 464, 160};
// Default display text of each core-number item kind.
const int32_t kCoreNoItemText[kCoreNoItemKinds] = {189, 188, 187, 521, 157, 158, 159, 462, 463, 160};

// The index is the header slot and the value the item kind it starts with: slot 5 of the table
// gets kind 13, a note.
const int32_t kDefaultTableItem[kHeaderSlots] = {0, 1, 2, 3, 4, 13, 5, 6, 7, 8, 9, 10};
// Kind 19 is the "none" class of GetItemClass, so slots 5 and 11 of the waveform page start
// without an item.
const int32_t kDefaultWaveItem[kHeaderSlots] = {0, 1, 2, 3, 4, 19, 5, 6, 7, 8, 13, 19};
const int32_t kDefaultCoreNoItem[kCoreNoParts] = {0, 1, 2};
const int32_t kDefaultCoreNoItem2[kCoreNoParts] = {0, 1, 3};

bool InRange(int32_t i, int32_t count) { return i >= 0 && i < count; }

}  // namespace

// ChgLossTarget and CurrentDirection are not reset here: they get 0 from their member
// initializers, so a later call of Init keeps their values. Modified ends up 1, as after an edit.
void RptLayoutData::Init() {
  Modified = 1;
  for (auto& v : ItemValue) v[0] = 0;
  TableFormat = ConnectDisplay = TableRefMeasurement = TableTotalLoss = 0;
  CopyReportText(TableTitle, kTitleLength, ReportText(166));
  CopyReportText(WaveTitle, kTitleLength, ReportText(186));
  for (int32_t s = 0; s < kHeaderSlots; ++s) {
    TableItem[s] = kDefaultTableItem[s];
    WaveItem[s] = kDefaultWaveItem[s];
  }
  InitColumnLabels();
  WaveFormat = 1;
  WaveImage = 2;
  EventPrint = 0;
  WaveOrder = 0;
  for (int32_t i = 0; i < kCoreNoParts; ++i) {
    CoreNoItem[i] = kDefaultCoreNoItem[i];
    CoreNoItem2[i] = kDefaultCoreNoItem2[i];
  }
  for (auto& t : CoreNoText) t[0] = 0;
  for (auto& t : CoreNoText2) t[0] = 0;
  WaveTotalLossCalc = TableTotalLossCalc = 0;
  for (int32_t i = 0; i < kCoreNoItemKinds; ++i) {
    CoreNoItemName[i].kind = i;
    CopyReportText(CoreNoItemName[i].name, kCoreNoItemNameLength, GetDefaultCoreNoItemName(i));
  }
  // Must follow the loop above: entry 2 has just received text 187 through kCoreNoItemText, the
  // same text the table name gets on the next line.
  CopyReportText(WaveTotalLossName, kTotalLossNameLength, CoreNoItemName[2].name);
  CopyReportText(TableTotalLossName, kTotalLossNameLength, ReportText(187));
  TableAddition = 0;
  TableCsv = 1;
}

// Labels 0..101 become F1..F102; the last four, 102..105, have no default name and stay empty.
void RptLayoutData::InitColumnLabels() {
  for (int32_t i = 0; i < kColumnLabels; ++i) {
    if (i < kNamedColumns)
      std::snprintf(ColumnLabel[i], sizeof ColumnLabel[i], "F%d", i + 1);
    else
      ColumnLabel[i][0] = 0;
  }
}

const char* RptLayoutData::GetItemValue(int32_t kind) const {
  return InRange(kind, kHeaderItemKinds) ? ItemValue[kind] : "";
}

void RptLayoutData::SetItemValue(int32_t kind, const char* text) {
  if (!InRange(kind, kHeaderItemKinds)) return;
  CopyReportText(ItemValue[kind], kHeaderItemValueLength, text);
  Modified = 1;
}

void RptLayoutData::SetTableTitle(const char* text) {
  CopyReportText(TableTitle, kTitleLength, text);
  Modified = 1;
}

void RptLayoutData::SetWaveTitle(const char* text) {
  CopyReportText(WaveTitle, kTitleLength, text);
  Modified = 1;
}

int32_t RptLayoutData::GetTableItem(int32_t slot) const { return InRange(slot, kHeaderSlots) ? TableItem[slot] : 0; }

// Just the slot is checked. A kind outside 0..19 is stored as given; GetItemName then answers ""
// for it and GetItemClass 0.
void RptLayoutData::SetTableItem(int32_t slot, int32_t kind) {
  if (!InRange(slot, kHeaderSlots)) return;
  TableItem[slot] = kind;
  Modified = 1;
}

int32_t RptLayoutData::GetWaveItem(int32_t slot) const { return InRange(slot, kHeaderSlots) ? WaveItem[slot] : 0; }

void RptLayoutData::SetWaveItem(int32_t slot, int32_t kind) {
  if (!InRange(slot, kHeaderSlots)) return;
  WaveItem[slot] = kind;
  Modified = 1;
}

const char* RptLayoutData::GetColumnLabel(int32_t i) const { return InRange(i, kColumnLabels) ? ColumnLabel[i] : ""; }

void RptLayoutData::SetColumnLabel(int32_t i, const char* text) {
  if (InRange(i, kColumnLabels)) CopyReportText(ColumnLabel[i], kColumnLabelLength, text);
}

int32_t RptLayoutData::GetCoreNoItem(int32_t i) const { return InRange(i, kCoreNoParts) ? CoreNoItem[i] : 0; }

void RptLayoutData::SetCoreNoItem(int32_t i, int32_t kind) {
  if (!InRange(i, kCoreNoParts)) return;
  CoreNoItem[i] = kind;
  Modified = 1;
}

int32_t RptLayoutData::GetCoreNoItem2(int32_t i) const { return InRange(i, kCoreNoParts) ? CoreNoItem2[i] : 0; }

void RptLayoutData::SetCoreNoItem2(int32_t i, int32_t kind) {
  if (!InRange(i, kCoreNoParts)) return;
  CoreNoItem2[i] = kind;
  Modified = 1;
}

const char* RptLayoutData::GetCoreNoText(int32_t i) const { return InRange(i, kCoreNoItemKinds) ? CoreNoText[i] : ""; }

void RptLayoutData::SetCoreNoText(int32_t i, const char* text) {
  if (InRange(i, kCoreNoItemKinds)) CopyReportText(CoreNoText[i], kCoreNoTextLength, text);
}

// This array has two entries, not the ten of CoreNoText, hence the literal bound.
const char* RptLayoutData::GetCoreNoText2(int32_t i) const { return InRange(i, 2) ? CoreNoText2[i] : ""; }

void RptLayoutData::SetCoreNoText2(int32_t i, const char* text) {
  if (InRange(i, 2)) CopyReportText(CoreNoText2[i], kCoreNoTextLength, text);
}

void RptLayoutData::SetWaveTotalLossName(const char* text) {
  CopyReportText(WaveTotalLossName, kTotalLossNameLength, text);
}

void RptLayoutData::SetTableTotalLossName(const char* text) {
  CopyReportText(TableTotalLossName, kTotalLossNameLength, text);
}

// Replaces the stored name; the entry's kind stays the index Init gave it.
void RptLayoutData::SetCoreNoItemName(int32_t i, const char* text) {
  if (InRange(i, kCoreNoItemKinds)) CopyReportText(CoreNoItemName[i].name, kCoreNoItemNameLength, text);
}

const char* RptLayoutData::GetItemName(int32_t kind) {
  return InRange(kind, kHeaderItemKinds) ? ReportText(kItemNameText[kind]) : "";
}

int32_t RptLayoutData::GetItemClass(int32_t kind) {
  if (kind >= 13 && kind <= 18) return 1;
  return kind == 19 ? 2 : 0;
}

// Notes and "none" are left out of the measure. GetItemValueWidth subtracts the result from 49, so
// a longest name of 20 bytes leaves 29 for the value.
int32_t RptLayoutData::GetMaxItemNameLength() {
  size_t longest = 0;
  for (int32_t k = 0; k < kHeaderItemKinds; ++k)
    if (GetItemClass(k) == 0) longest = std::max(longest, std::strlen(GetItemName(k)));
  return static_cast<int32_t>(longest);
}

int32_t RptLayoutData::GetCoreNoItemClass(int32_t kind) {
  if (kind >= 4 && kind <= 8) return 1;
  return kind == 9 ? 2 : 0;
}

const char* RptLayoutData::GetDefaultCoreNoItemName(int32_t kind) {
  return InRange(kind, kCoreNoItemKinds) ? ReportText(kCoreNoItemText[kind]) : "";
}

// Any useDefault other than 1 gives the stored name, which may have been set by SetCoreNoItemName
// or date from an earlier language.
const char* RptLayoutData::GetCoreNoItemName(int32_t i, int32_t useDefault) const {
  if (!InRange(i, kCoreNoItemKinds)) return "";
  return useDefault == 1 ? GetDefaultCoreNoItemName(i) : CoreNoItemName[i].name;
}
