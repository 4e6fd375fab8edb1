/*
 * Looks keywords up in both directions, text to id and id to text, in tables that are fetched by
 * number. A text without a row gives -1 and an id without a row gives null, so a caller has to
 * test the result before using it. The last test walks each table to its closing row, which pins
 * the row counts together with the end mark the walk depends on.
 */
#include "core/KeywordTable.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(KeywordTable, IdByText) {
  struct Case { int32_t table; const char* text; int32_t id; };
  const Case kCases[] = {
      {KwFileExtension, "*.CSV", 8},   // the first of two rows wins
      {KwFileTypeName, "CSV", 8},
      {KwFileExtension, "*.SOR", 12},
      {KwFileExtension, "*.", 4},
      {KwFileExtension, "*.BMP", 14},
      {KwOnOff, "On", 1},
      {KwOnOff, "on", -1},             // case matters
      {KwLanguage, "english", -1},
      {KwLanguage, "Japanese", 0},
      {KwProductName, "KX6604", 1},
      {KwWayMode, "2Way", 1},
      {KwEventKind, "S-", 2},
      {KwDistanceUnit, "kft", -1},
  };
  for (const auto& c : kCases)
    EXPECT_EQ(KeywordIdByText(GetKeywordTable(c.table), c.text), c.id) << c.table << " " << c.text;
}

TEST(KeywordTable, TextById) {
  struct Case { int32_t table; int32_t id; const char* text; };
  const Case kCases[] = {
      {KwFileExtension, 13, nullptr},  // no row for 13
      {KwFileTypeName, 13, nullptr},
      {KwFileTypeName, 14, "BITMAP"},
      {KwFileTypeName, 2, "KX-4340C/D"},
      {KwProductName, 0, "KX6604B"},
      {KwLanguageCode, 1, "enu"},
      {KwFiberType, 1, "GI"},
      {KwYesNo, 2, nullptr},
      {KwDistanceUnit, 2, "kf"},
  };
  for (const auto& c : kCases) {
    const char* t = KeywordTextById(GetKeywordTable(c.table), c.id);
    if (!c.text) {
      EXPECT_EQ(t, nullptr) << c.table << " " << c.id;
    } else {
      // Stops the whole test at the first missing row, so the remaining cases are not reported in
      // that run.
      ASSERT_NE(t, nullptr) << c.table << " " << c.id;
      EXPECT_STREQ(t, c.text);
    }
  }
}

TEST(KeywordTable, RowPositionsAndBadInput) {
  EXPECT_EQ(KeywordIndexById(GetKeywordTable(KwOnOff), 0), 1);  // rows are not in id order
  // A row's position is not its id: "*.BMP" is found at index 13 here, while the id lookup above
  // gives 14 for the same text.
  EXPECT_EQ(KeywordIndexByText(GetKeywordTable(KwFileExtension), "*.BMP"), 13);
  EXPECT_EQ(KeywordIndexByText(GetKeywordTable(KwFileExtension), nullptr), -1);
  EXPECT_EQ(GetKeywordTable(-1), nullptr);
  EXPECT_EQ(GetKeywordTable(KeywordTableCount), nullptr);
  // A null table is accepted, so the result for a bad table number can be passed straight on to
  // the lookup.
  EXPECT_EQ(KeywordTextById(nullptr, 0), nullptr);
  // Every table ends with {-1, null}: walking each finds its row count.
  const int32_t kRows[KeywordTableCount] = {2, 2, 2, 2, 14, 14, 3, 2, 3, 2, 2};
  // A table added without its count leaves a 0 in kRows, and the comparison fails as soon as that
  // table has a row.
  for (int32_t t = 0; t < KeywordTableCount; ++t) {
    KeywordTable table = GetKeywordTable(t);
    int32_t n = 0;
    while (table[n].text) ++n;
    EXPECT_EQ(n, kRows[t]) << t;
    EXPECT_EQ(table[n].id, -1);
  }
}

}  // namespace
