/*
 * Keeps a label and the header item texts in a file of keyword lines, with one key table serving
 * both directions. Write builds the whole text in memory, one line per table entry, before it
 * hands it over to be written; Read looks up the first word of a line in the same table. Key 0
 * stays in this object, and key n is item n - 1 of the global report model.
 */
#include "report/ItemFile.h"

#include <cstring>

#include "formats/ZeltoFileRW.h"
#include "report/ReportData.h"
#include "report/ReportText.h"

namespace {

// The spellings are what stored files hold ("MeasDownSopt" included).
const char* const kItemKeys[kItemFileKeyCount] = {
    "Label",          "SectionName", "CableType",  "CableLength", "ConnectNumMaxN", "ConnectNumMaxC",
    "MeasDate",       "MeasPerson",  "MeasWaveLength", "MeasMachine", "MeasUpSpot", "MeasDownSopt",
    "Weather",        "Temperature", "FreeMemo1",  "FreeMemo2",   "FreeMemo3",      "FreeMemo4",
    "FreeMemo5",      "FreeMemo6",   "NotUse",
};

constexpr int32_t kItemFileBufferSize = 5676;

// The match is case-sensitive: "CableType" gives 2, which Read stores as item 1. An unknown key
// gives -1 and Read skips its line.
int32_t ItemKeyOf(const char* token) {
  for (int32_t k = 0; k < kItemFileKeyCount; ++k)
    if (std::strcmp(token, kItemKeys[k]) == 0) return k;
  return -1;
}

}  // namespace

const char* ItemFileKey(int32_t n) { return n >= 0 && n < kItemFileKeyCount ? kItemKeys[n] : ""; }

const char* ItemFileData::GetLabel(char* buffer) const {
  if (buffer) std::strcpy(buffer, Label);
  return Label;
}

void ItemFileData::SetLabel(const char* text) { CopyReportText(Label, kReportLabelLength, text); }

const char* ItemFile::GetPath(char* buffer) const {
  if (buffer) std::strcpy(buffer, Path);
  return Path;
}

void ItemFile::SetPath(const char* text) { CopyReportText(Path, kReportPathLength, text); }

int32_t ItemFile::Write(const char* path) {
  const char* target = path ? path : Path;
  const ReportData* global = GlobalReportData();
  ZeltoFileRW file(1);
  char* text = reinterpret_cast<char*>(file.NewBuffer(kItemFileBufferSize));
  if (!text) return 0;
  TextLineWriter out(text, kItemFileBufferSize);
  bool ok = out.AppendKeyLine(kItemKeys[0], Label, kReportLabelLength);
  // Without a global model the 20 item lines are still written, with empty values.
  for (int32_t n = 1; ok && n < kItemFileKeyCount; ++n)
    ok = out.AppendKeyLine(kItemKeys[n], global ? global->GetItemValue(n - 1) : "", kReportLabelLength);
  if (!ok) return 0;
  file.SetSize(static_cast<int32_t>(out.Size()));
  if (file.WriteFile(target) != 1) return 0;
  if (path) SetPath(path);
  return 1;
}

int32_t ItemFile::Read(const char* path) {
  // Counts as not readable until the end is reached, so the early return leaves 2.
  ReadState = 2;
  ZeltoFileRW file(1);
  if (!path || !file.ReadFile(path)) return 0;
  ReportData* global = GlobalReportData();
  const char* cursor = reinterpret_cast<const char*>(file.GetBuffer());
  size_t remaining = static_cast<size_t>(file.GetSize());
  char line[kFileLineSize];
  char token[kFileLineSize];
  // Starts empty, so a file with no Label line clears the label; of several such lines the last
  // one counts.
  char label[kReportLabelLength + 1] = "";
  while (ReadTextLine(cursor, remaining, line, sizeof line)) {
    const char* rest = SkipBlanks(ReadToken(line, token, sizeof token));
    int32_t key = ItemKeyOf(token);
    if (key == 0)
      CopyReportText(label, kReportLabelLength, rest);
    else if (key > 0 && global)
      global->SetItemValue(key - 1, rest);
  }
  SetLabel(label);
  ReadState = 0;
  if (path) SetPath(path);
  return 1;
}

const char* ItemFile::ReadLabel(const char* path) { return MasterFile::ReadLabel(path); }
