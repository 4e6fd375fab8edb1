/*
 * Turns ids into texts and texts into ids by scanning small constant tables from the top until a
 * null text. Callers fetch a table with GetKeywordTable and pass it to a lookup; the two value
 * lookups rest on the two position lookups. A null table, as given for a bad index, passes through
 * as "not found".
 */
#include "core/KeywordTable.h"

#include <cstring>

namespace {

const KeywordEntry kProductName[] = {{0, "KX6604B"}, {1, "KX6604"}, {-1, nullptr}};
const KeywordEntry kOnOff[] = {{1, "On"}, {0, "Off"}, {-1, nullptr}};
const KeywordEntry kYesNo[] = {{1, "Yes"}, {0, "No"}, {-1, nullptr}};
const KeywordEntry kLanguage[] = {{1, "English"}, {0, "Japanese"}, {-1, nullptr}};
// Ids 8 and 9 share "*.CSV", so a search by text finds only 8, while both ids give the text. Id 13
// has no row. The ids agree with those of kFileTypeName.
const KeywordEntry kFileExtension[] = {{0, "*.TRA"},  {1, "*.TRB"},  {2, "*.4"},    {3, "*.5"},   {4, "*."},
                                       {5, "*.WAV"},  {6, "*.*"},    {7, "*.STD"},  {8, "*.CSV"}, {9, "*.CSV"},
                                       {10, "*.VTD"}, {11, "*.ITM"}, {12, "*.SOR"}, {14, "*.BMP"}, {-1, nullptr}};
const KeywordEntry kFileTypeName[] = {{0, "KX5810/20"},  {1, "KX5850"}, {2, "KX-4340C/D"}, {3, "KX-4350C"},
                                      {4, "KX-4340A/B"}, {5, "KX-4350A"}, {6, "ALL"},     {7, "Master"},
                                      {8, "CSV"},        {9, "CSV"},    {10, "VTD"},       {11, "ITM"},
                                      {12, "SOR"},       {14, "BITMAP"}, {-1, nullptr}};
const KeywordEntry kDistanceUnit[] = {{0, "km"}, {1, "mile"}, {2, "kf"}, {-1, nullptr}};
const KeywordEntry kFiberType[] = {{0, "SM"}, {1, "GI"}, {-1, nullptr}};
const KeywordEntry kEventKind[] = {{0, "R"}, {1, "S+"}, {2, "S-"}, {-1, nullptr}};
const KeywordEntry kLanguageCode[] = {{1, "enu"}, {0, "jpn"}, {-1, nullptr}};
const KeywordEntry kWayMode[] = {{0, "1Way"}, {1, "2Way"}, {-1, nullptr}};

// The order must follow KeywordTableIndex, as the enum value is the array index.
const KeywordTable kTables[KeywordTableCount] = {kProductName,  kOnOff,        kYesNo,     kLanguage,
                                                  kFileExtension, kFileTypeName, kDistanceUnit, kFiberType,
                                                  kEventKind,    kLanguageCode, kWayMode};

}  // namespace

KeywordTable GetKeywordTable(int32_t index) {
  if (index < 0 || index >= KeywordTableCount) return nullptr;
  return kTables[index];
}

int32_t KeywordIndexByText(KeywordTable table, const char* text) {
  if (!table || !text) return -1;
  for (int32_t i = 0; table[i].text; ++i)
    if (std::strcmp(table[i].text, text) == 0) return i;
  return -1;
}

// Gives the row, not the id: in kOnOff id 1 is row 0.
int32_t KeywordIndexById(KeywordTable table, int32_t id) {
  if (!table) return -1;
  for (int32_t i = 0; table[i].text; ++i)
    if (table[i].id == id) return i;
  return -1;
}

// -1 also means "not found", so a row with that id could not be told from a miss.
int32_t KeywordIdByText(KeywordTable table, const char* text) {
  int32_t i = KeywordIndexByText(table, text);
  return i < 0 ? -1 : table[i].id;
}

const char* KeywordTextById(KeywordTable table, int32_t id) {
  int32_t i = KeywordIndexById(table, id);
  return i < 0 ? nullptr : table[i].text;
}
