// Constant id <-> text tables: the values the INI files store by name, file extensions and
// file-type names, unit, fibre and event names, product names.
#pragma once

#include <cstdint>

struct KeywordEntry {
  int32_t id;
  const char* text;  // null ends the table
};

// A table is an array of entries ended by {-1, nullptr}.
using KeywordTable = const KeywordEntry*;

enum KeywordTableIndex : int32_t {
  KwProductName = 0,
  KwOnOff = 1,
  KwYesNo = 2,
  KwLanguage = 3,
  KwFileExtension = 4,
  KwFileTypeName = 5,
  KwDistanceUnit = 6,
  KwFiberType = 7,
  KwEventKind = 8,
  KwLanguageCode = 9,
  KwWayMode = 10,
  KeywordTableCount = 11
};

// The table at a KeywordTableIndex; null for an index outside 0..10.
KeywordTable GetKeywordTable(int32_t index);

// Row position (0-based) of the first row whose text equals text exactly (case-sensitive), or -1.
int32_t KeywordIndexByText(KeywordTable table, const char* text);
// Row position of the first row with that id, or -1.
int32_t KeywordIndexById(KeywordTable table, int32_t id);
// Id of the first row with that text, or -1.
int32_t KeywordIdByText(KeywordTable table, const char* text);
// Text of the first row with that id, or null when the id is absent.
const char* KeywordTextById(KeywordTable table, int32_t id);
