/*
 * Pins the rules of the two settings holders behind a report: what a fresh object returns, which
 * setters raise its modified flag, how labels are chosen and where text is cut. The tests build
 * their own objects and share only the report text source. A layout object takes its texts from
 * that source when constructed, so the language test installs its source before construction and
 * removes it before checking.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "report/ReportText.h"
#include "report/RptDataData.h"
#include "report/RptLayoutData.h"

namespace {

TEST(RptDataData, DefaultsOfTheRunSettings) {
  RptDataData d;
  EXPECT_EQ(d.NumberOfCore, 1);
  EXPECT_EQ(d.GetCoreNo(0), d.GetStartCoreNo());
  d.SetStartCoreNo(101);
  EXPECT_EQ(d.GetCoreNo(0), 101);
  EXPECT_EQ(d.GetCoreNo(9), 110);
  EXPECT_STREQ(d.GetConnectName(0), "n");
  EXPECT_STREQ(d.GetConnectName(1), "c");
  EXPECT_STREQ(d.GetConnectName(9), "");
  const int32_t kSplice[] = {1600, 2300, 1600, 1600, 1600, 1600, 1600, 1600, 1600, 1600};
  for (int32_t i = 0; i < kConnectTypes; ++i) {
    EXPECT_EQ(d.GetSpliceLimit(0, i), kSplice[i]);
    EXPECT_EQ(d.GetSpliceLimit(1, i), kSplice[i]);
    EXPECT_EQ(d.GetReturnLimit(0, i), 6500);
    EXPECT_EQ(d.GetReturnLimit(1, i), 20000);
  }
  EXPECT_EQ(d.GetAnalysisSpliceLoss(), 20);
  EXPECT_EQ(d.GetAnalysisReturnLoss(), 50000);
  EXPECT_EQ(d.GetAnalysisEndOfFiber(), 10000);
  EXPECT_EQ(d.GetMasterMode(0), 1);
  EXPECT_EQ(d.GetMasterStat(1), 1);
  EXPECT_EQ(d.GetCoreUsable(999), 1);
  EXPECT_EQ(d.GetFiberLength(0), kNoValue);
  EXPECT_EQ(d.GetTotalLoss(999), kNoValue);
  // Indexes outside the arrays read as nothing and write nowhere.
  d.SetFiberLength(1000, 5);
  d.SetDataFileName(2, 0, "x");
  EXPECT_EQ(d.GetFiberLength(1000), kNoValue);
  EXPECT_EQ(d.GetFiberLength(-1), kNoValue);
  EXPECT_STREQ(d.GetDataFileName(0, 1000), "");
}

// The marks column holds the value Modified must have after one call of the setter on an object
// whose flag was 0. The rows with 0 fail as soon as such a setter starts to mark.
TEST(RptDataData, OnlyTheMarkingSettersRaiseModified) {
  struct Case {
    const char* name;
    std::function<void(RptDataData&)> set;
    int32_t marks;
  };
  const Case kCases[] = {
      {"StartCoreNo", [](RptDataData& d) { d.SetStartCoreNo(3); }, 1},
      {"FileType", [](RptDataData& d) { d.SetFileType(12); }, 1},
      {"SiteDirectory", [](RptDataData& d) { d.SetSiteDirectory(1, "/x"); }, 1},
      {"FileOrder", [](RptDataData& d) { d.SetFileOrder(0, 1); }, 1},
      {"ConnectName", [](RptDataData& d) { d.SetConnectName(3, "fc"); }, 1},
      {"SpliceLimit", [](RptDataData& d) { d.SetSpliceLimit(1, 4, 500); }, 1},
      {"ReturnLimit", [](RptDataData& d) { d.SetReturnLimit(0, 4, 500); }, 1},
      {"RequireCalcMode", [](RptDataData& d) { d.SetRequireCalcMode(1); }, 1},
      {"RequirePrint", [](RptDataData& d) { d.SetRequirePrint(0); }, 1},
      {"MasterMode", [](RptDataData& d) { d.SetMasterMode(1, 0); }, 1},
      {"MasterStat", [](RptDataData& d) { d.SetMasterStat(0, 0); }, 1},
      {"FileAutoManual", [](RptDataData& d) { d.SetFileAutoManual(0, 1); }, 0},
      {"AnalysisSpliceLoss", [](RptDataData& d) { d.SetAnalysisSpliceLoss(30); }, 0},
      {"LoadZoomMode", [](RptDataData& d) { d.SetLoadZoomMode(1); }, 0},
      {"TtmChkPage", [](RptDataData& d) { d.SetTtmChkPage(1); }, 0},
      {"FiberLength", [](RptDataData& d) { d.SetFiberLength(0, 1); }, 0},
      {"CoreName", [](RptDataData& d) { d.SetCoreName(0, "a"); }, 0},
      {"CsvFile", [](RptDataData& d) { d.SetCsvFile("/x.CSV"); }, 0},
  };
  RptDataData d;
  for (const auto& c : kCases) {
    // One object serves the whole table, so without this reset the 1 left by the first row would
    // hide a setter that no longer marks and fail the rows that expect 0.
    d.Modified = 0;
    c.set(d);
    EXPECT_EQ(d.Modified, c.marks) << c.name;
  }
}

// Codes 2, 5 and 8 take connect name 0 and codes 3, 6 and 9 take connect name 1, unless that name
// is empty. With empty names each code has its own text, so code 5 gives "N" and code 8 "n-ref";
// once the names are set both give "FS". Codes 1, 4, 7 and 10 ignore the names, and -1, 0 and 11
// give an empty text.
TEST(RptDataData, EventTypeNamesFallBackWhenTheConnectNamesAreEmpty) {
  RptDataData d;
  d.SetConnectName(0, "");
  d.SetConnectName(1, "");
  const char* kEmpty[] = {"", "*", "n", "c", "end", "N", "C", "END", "n-ref", "ref", "End Point", ""};
  for (int32_t code = 0; code <= 11; ++code) EXPECT_STREQ(d.GetEventTypeName(code), kEmpty[code]) << code;
  EXPECT_STREQ(d.GetEventTypeName(-1), "");

  d.SetConnectName(0, "FS");
  d.SetConnectName(1, "MC");
  const char* kNamed[] = {"", "*", "FS", "MC", "end", "FS", "MC", "END", "FS", "MC", "End Point"};
  for (int32_t code = 0; code <= 10; ++code) EXPECT_STREQ(d.GetEventTypeName(code), kNamed[code]) << code;
}

// Column types 1 and 2 take the label from the event type code, types 3 and 4 from connect name 2,
// and types 5 and 6 from connect name 3. The even type of each pair wraps the same text, so type 4
// turns "third" into "*(third)".
TEST(RptDataData, RefColumnLabelByColumnType) {
  RptDataData d;
  d.SetConnectName(2, "third");
  d.SetConnectName(3, "fourth");
  struct Case {
    int32_t type;
    int32_t eventTypeCode;
    const char* label;
  };
  const Case kCases[] = {
      {1, 3, "c"},           {2, 3, "*(c)"},          {1, 10, "End Point"},
      {3, 0, "third"},       {4, 0, "*(third)"},      {5, 0, "fourth"},
      {6, 0, "*(fourth)"},   {19, 0, ""},  // names no connect type: empty, never beyond the table
  };
  char buffer[64];
  for (const auto& c : kCases) {
    d.RefColumnType[1] = c.type;
    EXPECT_STREQ(d.GetRefColumnLabel(1, c.eventTypeCode, buffer, sizeof buffer), c.label) << c.type;
  }
}

TEST(RptLayoutData, EnglishDefaults) {
  RptLayoutData l;
  EXPECT_STREQ(l.GetTableTotalLossName(), "Total Loss");
  EXPECT_STREQ(l.GetWaveTotalLossName(), "Total Loss");
  EXPECT_STREQ(l.GetColumnLabel(0), "F1");
  EXPECT_STREQ(l.GetColumnLabel(101), "F102");
  EXPECT_STREQ(l.GetColumnLabel(102), "");
  EXPECT_STREQ(l.GetTableTitle(), "");  // texts 166 and 186 are empty in English
  EXPECT_EQ(RptLayoutData::GetItemValueWidth(), 49 - 21);  // "Number of n-ref.event"
  EXPECT_EQ(l.GetWaveFormat(), 1);
  EXPECT_EQ(l.GetWaveImage(), 2);
  EXPECT_EQ(l.GetTableCsv(), 1);
  // Item 19 is the one named "(None)", so header slots 5 and 11 start without an item.
  const int32_t kWaveItems[] = {0, 1, 2, 3, 4, 19, 5, 6, 7, 8, 13, 19};
  for (int32_t s = 0; s < kHeaderSlots; ++s) EXPECT_EQ(l.GetWaveItem(s), kWaveItems[s]);
  EXPECT_EQ(l.GetTableItem(5), 13);
  EXPECT_EQ(l.GetCoreNoItem2(2), 3);
  EXPECT_STREQ(l.GetCoreNoItemName(3, 0), "Event No.");
  EXPECT_STREQ(RptLayoutData::GetItemName(16), "(Note.4)");
  EXPECT_STREQ(RptLayoutData::GetItemName(19), "(None)");
  // Items 0 to 12 are class 0, 13 to 18 class 1, and 19 class 2. The core number items below have
  // their own shorter numbering, where 9 is already class 2.
  const int32_t kClass[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2};
  for (int32_t k = 0; k < kHeaderItemKinds; ++k) EXPECT_EQ(RptLayoutData::GetItemClass(k), kClass[k]) << k;
  EXPECT_EQ(RptLayoutData::GetCoreNoItemClass(3), 0);
  EXPECT_EQ(RptLayoutData::GetCoreNoItemClass(8), 1);
  EXPECT_EQ(RptLayoutData::GetCoreNoItemClass(9), 2);
}

const char* TestLanguage(int32_t id) {
  switch (id) {
    // The last byte, 0x5C, is also the ASCII backslash, so code that handles the title byte by
    // byte as ASCII could damage it.
    case 166: return "\x91\x8D\x8D\x87\x95\x5C";  // a Shift-JIS title ("総合表")
    case 186: return "Waveform";
    case 187: return "Loss over all spans";         // longer than the 12 a name holds
    case 189: return "Fibre";
    default: return "";
  }
}

TEST(RptLayoutData, DefaultsFollowTheLanguageInForce) {
  SetReportTextSource(TestLanguage);
  RptLayoutData l;
  // Removing the source before the checks proves that the layout kept the texts it took at
  // construction, and keeps the test language out of later tests.
  SetReportTextSource(nullptr);
  EXPECT_STREQ(l.GetTableTitle(), "\x91\x8D\x8D\x87\x95\x5C");
  EXPECT_STREQ(l.GetWaveTitle(), "Waveform");
  EXPECT_STREQ(l.GetTableTotalLossName(), "Loss over al");
  EXPECT_STREQ(l.GetCoreNoItemName(0, 0), "Fibre");
  EXPECT_STREQ(l.GetCoreNoItemName(0, 1), "Core No.");  // the default now in force again
}

TEST(RptLayoutData, MarkingAndCuttingSetters) {
  RptLayoutData l;
  l.SetModified(0);
  l.SetColumnLabel(3, "Splice-0004-long");
  l.SetTableTotalLossName("TL");
  l.SetEventPrint(1);
  // The three setters above must leave the flag at 0. This is checked before SetTableItem, because
  // once that raises the flag a stray mark could no longer be seen.
  EXPECT_EQ(l.IsModified(), 0);
  EXPECT_STREQ(l.GetColumnLabel(3), "Splice-000");  // cut at 10
  l.SetTableItem(0, 19);
  EXPECT_EQ(l.IsModified(), 1);
  EXPECT_EQ(l.GetTableItem(0), 19);

  // Item values hold 50 bytes; a cut never splits a double-byte character.
  const std::string ascii(60, 'a');
  l.SetItemValue(2, ascii.c_str());
  EXPECT_EQ(std::string(l.GetItemValue(2)), ascii.substr(0, 50));
  // The first double-byte character would take bytes 50 and 51. Only its lead byte fits, so the
  // whole character is dropped and 49 bytes remain.
  const std::string kanji = std::string(49, 'b') + "\x93\xFA\x96\x7B";  // 49 + two 2-byte characters
  l.SetItemValue(3, kanji.c_str());
  EXPECT_EQ(std::string(l.GetItemValue(3)), std::string(49, 'b'));
  const std::string fits = std::string(46, 'c') + "\x93\xFA\x96\x7B";  // exactly 50: kept whole
  l.SetItemValue(4, fits.c_str());
  EXPECT_EQ(std::string(l.GetItemValue(4)), fits);
}

}  // namespace
