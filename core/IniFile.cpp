/*
 * Turns the program's settings and the report's settings into INI text and back, one file for
 * each. Load and Save point current_ at a file and then run the matching reader or writer. These
 * pass section and key numbers to typed helpers, which look up the names, move the text through
 * ReadValue or WriteValue and parse or format it. A read that fails leaves its target alone, so
 * whatever was there before, normally the default, stays in force. Reads share one text buffer and
 * one key name buffer, so each result has to be used before the next call, while a save gathers
 * its writes in a batch that is committed at the end.
 */
#include "core/IniFile.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "platform/Profile.h"
#include "report/ReportData.h"

namespace {

// The report file has this fixed name in the program directory, while the program INI is named
// after a product.
constexpr const char* kReportIniName = "REPORT.INI";
constexpr const char* kIniExtension = ".INI";

// These are the six characters that isspace accepts in the C locale. Testing them directly keeps
// parsing independent of the locale and of whether char is signed.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Stops at the terminating zero, so a text of nothing but blanks yields a pointer to an empty
// string, which the number parsers then refuse.
const char* SkipIniBlanks(const char* p) {
  while (*p && IsBlank(*p)) ++p;
  return p;
}

// scanf takes one '+' before the digits; from_chars takes none.
const char* SkipIniPlus(const char* p) { return *p == '+' && p[1] != '-' && p[1] != '+' ? p + 1 : p; }

// Copies the range from..to and terminates it. The range need not be terminated itself, since
// to_chars writes no zero. The size must be at least 1, which the callers check first, because the
// terminator is written in any case.
void CopyOut(const char* from, const char* to, char* out, size_t size) {
  size_t n = static_cast<size_t>(to - from);
  // A text that does not fit becomes empty rather than cut: a number that lost its last digits
  // would still parse, but as another value.
  if (n >= size) n = 0;  // a number never needs more room than its buffer gives
  std::memcpy(out, from, n);
  out[n] = 0;
}

// Leaves out as an empty string for a null or too long path. ReadValue and WriteValue take an
// empty path as "no file" and do nothing.
void CopyPath(char (&out)[IniFile::kPathSize], const char* path) {
  size_t n = path ? std::strlen(path) : 0;
  if (n >= IniFile::kPathSize) n = 0;  // a cut path would name another file
  if (n) std::memcpy(out, path, n);
  out[n] = 0;
}

// Two families of tables are in use: this one holds words that belong to the INI files, such as
// colour and window names, and KwTable reaches the general keyword tables.
KeywordTable ValueTable(int32_t index) { return GetIniValueTable(index); }
// Calls the free function and not the GlobalObject member, so the tables are found even while
// gGlobalObject is null.
KeywordTable KwTable(int32_t index) { return GetKeywordTable(index); }

}  // namespace

// ---- Number texts

void FormatIniInt(int32_t value, char* out, size_t size) {
  // With no room even for the terminator nothing can be written, so the call leaves the output as
  // it is.
  if (!out || size == 0) return;
  // The longest int32_t text, "-2147483648", has 11 characters, so the conversion cannot run out
  // of room here.
  char buf[16];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  CopyOut(buf, r.ptr, out, size);
}

// Writes fixed notation with a point as the decimal sign whatever the locale, so a file written
// under one locale reads back under another. With 2 decimals, 0.5 becomes "0.50".
void FormatIniDouble(double value, int32_t decimals, char* out, size_t size) {
  if (!out || size == 0) return;
  // The largest double has 309 digits before the point. With a sign, the point and the 30 decimals
  // allowed below that makes 341 characters, which fits.
  char buf[400];
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;
  auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
  // After a failed conversion r.ptr points to the end of the buffer, whose content is then
  // unspecified. Moving it back to the start makes the result an empty text.
  if (r.ec != std::errc()) r.ptr = buf;
  CopyOut(buf, r.ptr, out, size);
}

// Stores a fraction as a whole percentage: 0.25 becomes "25%" and 0.126 becomes "13%", which reads
// back as 0.13. Finer steps than one percent do not survive a save.
void FormatIniPercent(double fraction, char* out, size_t size) {
  if (!out || size == 0) return;
  char buf[400];
  // One byte of the buffer is held back so that the percent sign appended below has a place even
  // after the longest number.
  auto r = std::to_chars(buf, buf + sizeof buf - 1, fraction * 100.0, std::chars_format::fixed, 0);
  if (r.ec != std::errc()) r.ptr = buf;
  *r.ptr++ = '%';
  CopyOut(buf, r.ptr, out, size);
}

// Accepts leading blanks, an optional sign and digits, and ignores what follows the number: " +12
// dB" gives 12. A null text, a text without a number or one beyond int32_t returns false and
// leaves out untouched. Null is what ReadValue returns for an absent key, so callers can pass its
// result straight in.
bool ParseIniInt(const char* text, int32_t& out) {
  if (!text) return false;
  const char* p = SkipIniPlus(SkipIniBlanks(text));
  int32_t v = 0;
  // from_chars skips neither blanks nor a plus sign, which is why both are passed over before this
  // call.
  auto r = std::from_chars(p, p + std::strlen(p), v);
  if (r.ec != std::errc()) return false;
  out = v;
  return true;
}

// Follows the rules of ParseIniInt for blanks, sign, trailing text and an untouched out. Because
// trailing text is ignored, the percent reader can use it directly: "25%" yields 25.
bool ParseIniDouble(const char* text, double& out) {
  if (!text) return false;
  const char* p = SkipIniPlus(SkipIniBlanks(text));
  double v = 0.0;
  // The general format takes both "0.35" and "3.5e-1", but no hexadecimal form.
  auto r = std::from_chars(p, p + std::strlen(p), v, std::chars_format::general);
  // Infinities, NaN and numbers beyond double are no settings.
  if (r.ec != std::errc() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Reads four numbers and a show-state name, as in "10,20,640,480,name", into fields in that order.
// Nothing is stored until the whole text has passed, so a damaged entry cannot leave half a layout
// behind.
bool ParseIniWindowLayout(const char* text, int32_t (&fields)[5]) {
  if (!text) return false;
  int32_t v[4] = {};
  const char* p = text;
  // Blanks are skipped before each number but not before its comma: "10, 20" passes and "10 ,20"
  // is refused. The fourth number needs a comma too, because the name follows it.
  for (int32_t i = 0; i < 4; ++i) {
    p = SkipIniPlus(SkipIniBlanks(p));
    auto r = std::from_chars(p, p + std::strlen(p), v[i]);
    if (r.ec != std::errc() || *r.ptr != ',') return false;
    p = r.ptr + 1;
  }
  // The show-state name runs to the next blank, as "%s" reads it.
  p = SkipIniBlanks(p);
  const char* end = p;
  while (*end && !IsBlank(*end)) ++end;
  // The zero fill terminates the name copied in below. At most 15 characters fit, and an empty or
  // longer name fails the whole entry.
  char name[16] = {};
  if (end == p || static_cast<size_t>(end - p) >= sizeof name) return false;
  std::memcpy(name, p, static_cast<size_t>(end - p));
  int32_t state = KeywordIdByText(ValueTable(IniShowStateNames), name);
  // X and Y may be negative, as for a window partly off the screen's left or top edge, but a
  // negative width or height is refused, as is a name the table does not know.
  if (state < 0 || v[2] < 0 || v[3] < 0) return false;
  for (int32_t i = 0; i < 4; ++i) fields[i] = v[i];
  fields[4] = state;
  return true;
}

// ---- The object

IniFile::IniFile() {
  // Needs gGlobalObject with its program directory already made, as GlobalObject::CreateAll
  // arranges. The paths are settled here once, and the other methods in this file just read them.
  const char* dir = gGlobalObject ? gGlobalObject->GetProgramDirectory() : "";
  // Without a program directory there is nowhere to keep the files: both paths stay empty and
  // every read and write finds nothing (rather than a file in the root or the current directory).
  if (!dir[0]) return;
  // The program INI is named before the file is read, while ApplicationType is still 0, so
  // it always carries the first product name.
  if (gZeltoLib) {
    CopyPath(paths_[0], gZeltoLib->GetIniFilePath());
    CopyPath(paths_[1], gZeltoLib->MakePath(dir, kReportIniName, -1));
  } else {
    // Without the text library the same kind of path is put together by hand. The slash is added
    // only where it is missing, so the directory "/" gives "/REPORT.INI" and not "//REPORT.INI".
    std::string base = dir;
    if (!base.empty() && base.back() != '/') base += '/';
    CopyPath(paths_[0], (base + KeywordTextById(KwTable(KwProductName), 0) + kIniExtension).c_str());
    CopyPath(paths_[1], (base + kReportIniName).c_str());
  }
}

IniFile::~IniFile() = default;

// Hands out the program's shared scratch buffer or, when there is none, a buffer made on first
// need and kept. Both have kScratchBufferSize bytes, so ReadValue can give that size in either
// case. Text in the shared buffer lasts until any user of it writes again.
char* IniFile::ReadBuffer() {
  char* scratch = gGlobalObject ? gGlobalObject->GetScratchBuffer() : nullptr;
  if (scratch) return scratch;
  if (!ownBuffer_) ownBuffer_ = std::make_unique<char[]>(GlobalObject::kScratchBufferSize);
  return ownBuffer_.get();
}

const char* IniFile::SectionName(int32_t section) const { return KeywordTextById(IniSectionTable(), section); }

// Builds the name in keyName_, so the pointer holds until the next KeyName call and two key names
// cannot be held at once. Callers pass index 0 for a plain key and count from 1 for numbered ones.
// An empty name becomes null, which ReadValue and WriteValue refuse.
const char* IniFile::KeyName(int32_t key, int32_t index) {
  IniKeyName(key, index, keyName_, sizeof keyName_);
  return keyName_[0] ? keyName_ : nullptr;
}

// Binds the batch to the file that current_ selects at this moment, so current_ must be set first.
// From here until CommitBatch, WriteValue sends its entries to the batch. A batch that was still
// open is dropped.
bool IniFile::BeginBatch() {
  batch_ = std::make_unique<platform::ProfileBatch>(paths_[current_]);
  return true;
}

// Returns false when no batch is open. The batch is released whether or not the commit worked, so
// later writes go straight to the file again and not into a finished batch.
bool IniFile::CommitBatch() {
  bool ok = batch_ && batch_->Commit();
  batch_.reset();
  return ok;
}

// All reads in this class end here. Null means no section, key or path, an absent key, or a key
// with an empty value: the last two cannot be told apart, so a setting saved as an empty text
// leaves the default in place at the next load. The returned text lies in ReadBuffer and must be
// used before the next read.
const char* IniFile::ReadValue(const char* section, const char* key) {
  char* out = ReadBuffer();
  out[0] = 0;
  if (!section || !key || !paths_[current_][0]) return nullptr;
  // The empty default makes an absent key come back as an empty text, which the return below turns
  // into null.
  platform::GetProfileString(section, key, "", out, static_cast<int32_t>(GlobalObject::kScratchBufferSize),
                             paths_[current_]);
  return out[0] ? out : nullptr;
}

// All writes end here. Inside a batch the result tells only whether the entry was taken; whether
// the file was written is known from CommitBatch. A null value is passed on and stands for
// removing the key, as the window layouts use it.
bool IniFile::WriteValue(const char* section, const char* key, const char* value) {
  if (!section || !key || !paths_[current_][0]) return false;
  if (batch_) return batch_->Write(section, key, value);
  return platform::WriteProfileString(section, key, value, paths_[current_]);
}

// The pointer refers to the shared read buffer, so hand the text to its setter before reading the
// next key.
const char* IniFile::ReadString(int32_t section, int32_t key) { return ReadValue(SectionName(section), KeyName(key, 0)); }

// A null text is written as an empty value, because a null handed to WriteValue would ask for the
// key's removal.
bool IniFile::WriteString(int32_t section, int32_t key, const char* text) {
  return WriteValue(SectionName(section), KeyName(key, 0), text ? text : "");
}

const char* IniFile::ReadIndexedString(int32_t section, int32_t key, int32_t index) {
  return ReadValue(SectionName(section), KeyName(key, index));
}

bool IniFile::WriteIndexedString(int32_t section, int32_t key, int32_t index, const char* text) {
  return WriteValue(SectionName(section), KeyName(key, index), text ? text : "");
}

// Absent key, missing name and unreadable number all arrive as false with out unchanged, since
// ReadValue's null goes through ParseIniInt.
bool IniFile::ReadInt(int32_t section, int32_t key, int32_t& out, int32_t index) {
  return ParseIniInt(ReadValue(SectionName(section), KeyName(key, index)), out);
}

// Both limits are included. A value outside them is refused, not clamped: 600 for a range of 20 to
// 500 returns false and the caller keeps what it had. The local v keeps the refused number out of
// the caller's variable.
bool IniFile::ReadIntInRange(int32_t section, int32_t key, int32_t low, int32_t high, int32_t& out, int32_t index) {
  int32_t v = 0;
  if (!ReadInt(section, key, v, index) || v < low || v > high) return false;
  out = v;
  return true;
}

bool IniFile::WriteInt(int32_t section, int32_t key, int32_t value, int32_t index) {
  char text[16];
  FormatIniInt(value, text, sizeof text);
  return WriteValue(SectionName(section), KeyName(key, index), text);
}

bool IniFile::ReadDouble(int32_t section, int32_t key, double& out, int32_t index) {
  return ParseIniDouble(ReadValue(SectionName(section), KeyName(key, index)), out);
}

bool IniFile::WriteDouble(int32_t section, int32_t key, double value, int32_t decimals, int32_t index) {
  // Has the size of the buffer in FormatIniDouble, so any text made there also fits here.
  char text[400];
  FormatIniDouble(value, decimals, text, sizeof text);
  return WriteValue(SectionName(section), KeyName(key, index), text);
}

// Turns a stored word into its id in the given table. An unknown word counts like an absent key:
// false, with id unchanged, so a misspelt entry in a hand-edited file leaves the default.
bool IniFile::ReadKeywordByName(const char* section, const char* key, KeywordTable table, int32_t& id) {
  const char* text = ReadValue(section, key);
  if (!text || !table) return false;
  int32_t found = KeywordIdByText(table, text);
  if (found < 0) return false;
  id = found;
  return true;
}

// Without a table, or for an id that has no word in it, the value is null and the key is removed,
// so the file does not keep an older word that no longer matches the setting.
bool IniFile::WriteKeywordByName(const char* section, const char* key, KeywordTable table, int32_t id) {
  return WriteValue(section, key, table ? KeywordTextById(table, id) : nullptr);
}

bool IniFile::ReadKeyword(int32_t section, int32_t key, KeywordTable table, int32_t& id) {
  return ReadKeywordByName(SectionName(section), KeyName(key, 0), table, id);
}

bool IniFile::WriteKeyword(int32_t section, int32_t key, KeywordTable table, int32_t id) {
  return WriteKeywordByName(SectionName(section), KeyName(key, 0), table, id);
}

bool IniFile::ReadIndexedKeyword(int32_t section, int32_t key, int32_t index, KeywordTable table, int32_t& id) {
  return ReadKeywordByName(SectionName(section), KeyName(key, index), table, id);
}

bool IniFile::WriteIndexedKeyword(int32_t section, int32_t key, int32_t index, KeywordTable table, int32_t id) {
  return WriteKeywordByName(SectionName(section), KeyName(key, index), table, id);
}

// Undoes FormatIniPercent: "25%" parses as 25 and becomes 0.25. The sign is optional, so "25"
// gives the same.
bool IniFile::ReadPercentByName(const char* section, const char* key, double& fraction) {
  double v = 0.0;
  if (!ParseIniDouble(ReadValue(section, key), v)) return false;
  fraction = v * 0.01;
  return true;
}

bool IniFile::WritePercentByName(const char* section, const char* key, double fraction) {
  char text[400];
  FormatIniPercent(fraction, text, sizeof text);
  return WriteValue(section, key, text);
}

bool IniFile::ReadPercent(int32_t section, int32_t key, double& fraction, int32_t index) {
  return ReadPercentByName(SectionName(section), KeyName(key, index), fraction);
}

bool IniFile::WritePercent(int32_t section, int32_t key, double fraction, int32_t index) {
  return WritePercentByName(SectionName(section), KeyName(key, index), fraction);
}

// ---- Load and save

int32_t IniFile::Load() {
  // Both readers return 1 even when keys or the whole file are absent, since an absent key just
  // leaves its default. The result therefore does not tell whether a file was found.
  int32_t ok = 1;
  // Must be set before the reader runs, because ReadValue takes its path from current_. The same
  // holds for each switch below and in Save.
  current_ = ProgramIni;
  if (gAppData && !ReadAppSettings(*gAppData)) ok = 0;
  current_ = ReportIni;
  if (ReportData* report = GlobalReportData()) {
    if (!ReadReportSettings(*report)) ok = 0;
    report->SetModified(0);
  }
  // Taken after reading, so that the stored load zoom mode is what NeedsSaving and Save compare
  // against.
  TakeReportSnapshot();
  return ok;
}

int32_t IniFile::Save() {
  // A failure in one file does not stop the other from being written; the result is 0 if either
  // failed. The program settings are written on each call, the report settings only when something
  // in them changed.
  int32_t ok = 1;
  current_ = ProgramIni;
  if (gAppData && !WriteAppSettings(*gAppData)) ok = 0;
  current_ = ReportIni;
  if (ReportData* report = GlobalReportData()) {
    // A changed load zoom mode alone does not mark the report modified; it is kept too.
    const bool zoomChanged = !snapshot_ || snapshot_->GetLoadZoomMode() != report->GetLoadZoomMode();
    if (report->IsModified() == 1 || zoomChanged) {
      if (WriteReportSettings(*report))
        report->SetModified(0);
      else
        ok = 0;
    }
  }
  // Has to follow the comparison above, which needs the snapshot from the previous load or save.
  TakeReportSnapshot();
  return ok;
}

// Lets GlobalObject::DestroyAll skip the save when nothing changed. Without a report model only
// the program settings count.
int32_t IniFile::NeedsSaving() const {
  if (gAppData && gAppData->Modified == 1) return 1;
  const ReportData* report = GlobalReportData();
  if (!report) return 0;
  // With a report but no snapshot there is nothing to compare with, so the answer is to save.
  if (!snapshot_) return 1;
  if (report->GetLoadZoomMode() != snapshot_->GetLoadZoomMode()) return 1;
  return report->IsModified() == 1 ? 1 : 0;
}

// Drops the old snapshot first, so that without a report model none is left over. The snapshot is
// a separate ReportData, so later changes to the report's zoom mode show up as a difference.
void IniFile::TakeReportSnapshot() {
  snapshot_.reset();
  if (const ReportData* report = GlobalReportData()) snapshot_ = std::make_unique<ReportData>(report);
}

// ---- The program INI

int32_t IniFile::ReadAppSettings(ZeltoAppData& d) {
  // From here on the order of the reads matters: the debug mode, the product and the language read
  // first decide what is read or overridden further down.
  const KeywordTable onOff = KwTable(KwOnOff);
  // Reused by the reads below. A failed read leaves the last value in it, so it may be used only
  // behind a successful read, as each condition here ensures.
  int32_t v = 0;

  // [Debug]: set by editing the file, stored directly.
  if (ReadKeyword(IniSecDebug, IniKeyQamDebugMode, onOff, v)) d.DebugMode = d.MultiLanguageMode = v;
  // Sets the same two fields as the line before, so this key wins when the file has both. The
  // MultiLanguageMode key further down can then still set that one field apart from DebugMode.
  if (ReadKeyword(IniSecDebug, IniKeyDebugMode, onOff, v)) d.DebugMode = d.MultiLanguageMode = v;
  // The product also brings its language: id 0 means English, any other Japanese. The Language key
  // must therefore be read after this one, or an explicit choice would be overwritten.
  if (ReadKeyword(IniSecDebug, IniKeyApplicationType, KwTable(KwProductName), v)) {
    d.ApplicationType = v;
    d.Language = v == 0 ? LanguageEnglish : LanguageJapanese;
  }
  if (ReadKeyword(IniSecDebug, IniKeyLanguage, KwTable(KwLanguage), v)) d.Language = v;
  if (ReadKeyword(IniSecDebug, IniKeyMultiLanguageMode, onOff, v)) d.MultiLanguageMode = v;
  if (ReadKeyword(IniSecDebug, IniKeyVtdTextMode, onOff, v)) d.VtdTextMode = v;

  // The version text is kept in a section named after the product, so the application type has to
  // be known by now.
  if (const char* product = KeywordTextById(KwTable(KwProductName), d.ApplicationType))
    if (const char* text = ReadValue(product, KeyName(IniKeyVersion, 0))) d.SetVersionText(text);

  if (ReadKeyword(IniSecSystemParam, IniKeyLoadZoomMode, onOff, v)) d.SetLoadZoomMode(v);
  if (ReadKeyword(IniSecSystemParam, IniKeyLabelOpenNormalDlg, onOff, v)) d.LabelOpenNormalDlg = v;
  if (ReadKeyword(IniSecSystemParam, IniKeyLabelOpenAnalysisDlg, onOff, v)) d.LabelOpenAnalysisDlg = v;

  // Each text is handed over before the next read, because all of them pass through the same
  // buffer. The same pattern recurs with every text setting below.
  if (const char* t = ReadString(IniSecFile, IniKeyDataDirectory)) d.SetDataDirectory(t);
  if (const char* t = ReadString(IniSecFile, IniKeyFromDataDirectory)) d.SetFromDataDirectory(t);
  if (const char* t = ReadString(IniSecFile, IniKeyToDataDirectory)) d.SetToDataDirectory(t);
  if (const char* t = ReadString(IniSecFile, IniKeyBothEndsUpDir)) d.SetBothEndsUpDir(t);
  if (const char* t = ReadString(IniSecFile, IniKeyBothEndsDownDir)) d.SetBothEndsDownDir(t);
  const KeywordTable extensions = KwTable(KwFileExtension);
  if (ReadKeyword(IniSecFile, IniKeyFileType, extensions, v)) d.SetFileType(v);
  if (ReadKeyword(IniSecFile, IniKeyFromFileFilter, extensions, v)) d.SetFromFileFilter(v);
  if (ReadKeyword(IniSecFile, IniKeyToFileFilter, extensions, v)) d.SetToFileFilter(v);
  if (ReadKeyword(IniSecFile, IniKeyConvCheckStat, onOff, v)) d.SetConvCheckStat(v);

  // The list of open trace files is restored in debug mode only. DebugMode must already have been
  // read from its section above.
  if (d.DebugMode == 1) {
    for (int32_t i = 0; i < ZeltoAppData::kTraceSlots; ++i)
      if (const char* t = ReadIndexedString(IniSecFile, IniKeyDataFile, i + 1)) d.SetDataFile(i, t);
    // The file counts traces from 1 and the program from 0: a stored 3 selects slot 2. The
    // numbered keys for files, colours, shifts and columns use the same offset.
    if (ReadIntInRange(IniSecFile, IniKeyCurrentDataFile, 1, ZeltoAppData::kTraceSlots, v)) d.SetCurrentDataFile(v - 1);
  }

  const KeywordTable colors = ValueTable(IniColorNames);
  if (ReadKeyword(IniSecColor, IniKeyBackground, colors, v)) d.SetBackgroundColor(v);
  if (ReadKeyword(IniSecColor, IniKeyGrid, colors, v)) d.SetGridColor(v);
  if (ReadKeyword(IniSecColor, IniKeyEventMarker, colors, v)) d.SetEventMarkerColor(v);
  for (int32_t i = 0; i < ZeltoAppData::kTraceSlots; ++i)
    if (ReadIndexedKeyword(IniSecColor, IniKeyWaveform, i + 1, colors, v)) d.SetWaveformColor(i, v);

  if (ReadKeyword(IniSecView, IniKeyDbScale, ValueTable(IniDbScaleNames), v)) d.SetDbScale(v);
  if (ReadKeyword(IniSecView, IniKeyDistanceUnit, KwTable(KwDistanceUnit), v)) d.SetDistanceUnit(v);
  if (ReadKeyword(IniSecView, IniKeyLineType, ValueTable(IniLineTypeNames), v)) d.SetLineType(v);
  if (ReadKeyword(IniSecView, IniKeyAverage, onOff, v)) d.SetAverage(v);
  if (ReadKeyword(IniSecView, IniKeyGrid, onOff, v)) d.SetGrid(v);
  if (ReadKeyword(IniSecView, IniKeyCursorType, ValueTable(IniCursorTypeNames), v)) d.SetCursorType(v);
  if (ReadKeyword(IniSecView, IniKeyGhostCursor, onOff, v)) d.SetGhostCursor(v);
  if (ReadKeyword(IniSecView, IniKeySlopeFit, onOff, v)) d.SetSlopeFit(v);
  // Shifts are fractions in memory and whole percentages in the file: "25%" arrives here as 0.25.
  double shift = 0.0;
  for (int32_t i = 0; i < ZeltoAppData::kTraceSlots; ++i)
    if (ReadPercent(IniSecView, IniKeyYShift, shift, i + 1)) d.SetYShift(i, shift);
  if (ReadPercent(IniSecView, IniKeyDiffYShift, shift)) d.SetDiffYShift(shift);

  const KeywordTable windows = ValueTable(IniWindowNames);
  const char* windowSection = SectionName(IniSecWindow);
  // In this section the window's own name is the key, so the name comes from the window table and
  // not from KeyName.
  for (int32_t k = 0; k < ZeltoAppData::kWindowLayoutCount; ++k) {
    // These zeros do not reach the settings, as the layout is handed on only when all five fields
    // were read.
    int32_t f[5] = {};
    if (ParseIniWindowLayout(ReadValue(windowSection, KeywordTextById(windows, k)), f))
      d.SetWindowLayout(k, WindowLayout{f[0], f[1], f[2], f[3], f[4]});
  }
  // Stored beside the layouts, with a window name as its value rather than as its key.
  if (ReadKeyword(IniSecWindow, IniKeyCurrentWindow, windows, v)) d.SetCurrentWindow(v);

  if (ReadKeyword(IniSecTraceView, IniKeyCursorLink, onOff, v)) d.SetCursorLink(v);

  for (int32_t i = 0; i < ZeltoAppData::kColumnCount; ++i)
    if (ReadIndexedKeyword(IniSecEventList, IniKeyEventListItem, i + 1, ValueTable(IniColumnNames), v))
      d.SetEventListItem(i, v);

  if (ReadKeyword(IniSecPrint, IniKeyMultiTrace, onOff, v)) d.SetPrintMultiTrace(v);
  if (ReadKeyword(IniSecPrint, IniKeyCurrentTrace, onOff, v)) d.SetPrintCurrentTrace(v);
  if (ReadKeyword(IniSecPrint, IniKeyMarkerInformation, onOff, v)) d.SetPrintMarkerInformation(v);
  if (ReadKeyword(IniSecPrint, IniKeyEventTable, onOff, v)) d.SetPrintEventTable(v);

  // The bitmap set-up reaches the drawing code unchecked: keep only what its dialog can make
  // (image kinds 0..2, 20 to 500 percent, save flag 0 or 1).
  if (ReadIntInRange(IniSecBitmap, IniKeyBitmapImage0, 0, 2, v)) d.BitmapImage[0] = v;
  if (ReadIntInRange(IniSecBitmap, IniKeyBitmapImage1, 0, 2, v)) d.BitmapImage[1] = v;
  if (ReadIntInRange(IniSecBitmap, IniKeyBitmapZoom0, 20, 500, v)) d.BitmapZoom[0] = v;
  if (ReadIntInRange(IniSecBitmap, IniKeyBitmapZoom1, 20, 500, v)) d.BitmapZoom[1] = v;
  if (ReadIntInRange(IniSecBitmap, IniKeyBitmapSaveFlag0, 0, 1, v)) d.BitmapSaveFlag[0] = v;
  if (ReadIntInRange(IniSecBitmap, IniKeyBitmapSaveFlag1, 0, 1, v)) d.BitmapSaveFlag[1] = v;

  // Outside debug mode no trace files are carried over: the paths are blanked and -1 stands for no
  // current file, whatever the object held before this load.
  if (d.DebugMode != 1) {
    for (auto& path : d.DataFile) std::memset(path, 0, sizeof path);
    d.CurrentDataFile = -1;
  }
  // Loading must not count as a change by the user, or NeedsSaving would ask for a save after a
  // run in which nothing was altered. This has to come after the last setter.
  d.Modified = 0;
  return 1;
}

// Writes the counterpart of ReadAppSettings except for the [Debug] keys, which are read but not
// written here. Returns 1 and clears Modified only if each entry and the commit succeeded.
int32_t IniFile::WriteAppSettings(ZeltoAppData& d) {
  const KeywordTable onOff = KwTable(KwOnOff);
  BeginBatch();
  bool ok = true;
  // Each write is evaluated as the argument before the lambda runs, so one failure does not keep
  // the later entries from being written; it is merely remembered in ok.
  auto count = [&ok](bool r) { ok = r && ok; };

  // A product id without a name gives no section to write to, and the save then counts as failed.
  const char* product = KeywordTextById(KwTable(KwProductName), d.ApplicationType);
  count(product && WriteValue(product, KeyName(IniKeyVersion, 0), d.VersionText));

  count(WriteKeyword(IniSecSystemParam, IniKeyLoadZoomMode, onOff, d.LoadZoomMode));
  count(WriteKeyword(IniSecSystemParam, IniKeyLabelOpenNormalDlg, onOff, d.LabelOpenNormalDlg));
  count(WriteKeyword(IniSecSystemParam, IniKeyLabelOpenAnalysisDlg, onOff, d.LabelOpenAnalysisDlg));

  count(WriteString(IniSecFile, IniKeyDataDirectory, d.DataDirectory));
  count(WriteString(IniSecFile, IniKeyFromDataDirectory, d.FromDataDirectory));
  count(WriteString(IniSecFile, IniKeyToDataDirectory, d.ToDataDirectory));
  count(WriteString(IniSecFile, IniKeyBothEndsUpDir, d.BothEndsUpDir));
  count(WriteString(IniSecFile, IniKeyBothEndsDownDir, d.BothEndsDownDir));
  const KeywordTable extensions = KwTable(KwFileExtension);
  count(WriteKeyword(IniSecFile, IniKeyFileType, extensions, d.FileType));
  count(WriteKeyword(IniSecFile, IniKeyFromFileFilter, extensions, d.FromFileFilter));
  count(WriteKeyword(IniSecFile, IniKeyToFileFilter, extensions, d.ToFileFilter));
  count(WriteKeyword(IniSecFile, IniKeyConvCheckStat, onOff, d.ConvCheckStat));

  // Outside debug mode these keys are not written at all, so this save does not blank a list kept
  // from an earlier debug run.
  if (d.DebugMode == 1) {
    for (int32_t i = 0; i < ZeltoAppData::kTraceSlots; ++i)
      count(WriteIndexedString(IniSecFile, IniKeyDataFile, i + 1, d.DataFile[i]));
    // No current file is written as an empty value, which ReadValue reports as absent. Otherwise
    // the number goes out counted from 1: slot 2 is written as 3.
    if (d.CurrentDataFile == -1)
      count(WriteString(IniSecFile, IniKeyCurrentDataFile, ""));
    else
      count(WriteInt(IniSecFile, IniKeyCurrentDataFile, d.CurrentDataFile + 1));
  }

  const KeywordTable colors = ValueTable(IniColorNames);
  count(WriteKeyword(IniSecColor, IniKeyBackground, colors, d.BackgroundColor));
  count(WriteKeyword(IniSecColor, IniKeyGrid, colors, d.GridColor));
  count(WriteKeyword(IniSecColor, IniKeyEventMarker, colors, d.EventMarkerColor));
  for (int32_t i = 0; i < ZeltoAppData::kTraceSlots; ++i)
    count(WriteIndexedKeyword(IniSecColor, IniKeyWaveform, i + 1, colors, d.WaveformColor[i]));

  count(WriteKeyword(IniSecView, IniKeyDbScale, ValueTable(IniDbScaleNames), d.DbScale));
  count(WriteKeyword(IniSecView, IniKeyDistanceUnit, KwTable(KwDistanceUnit), d.DistanceUnit));
  count(WriteKeyword(IniSecView, IniKeyLineType, ValueTable(IniLineTypeNames), d.LineType));
  count(WriteKeyword(IniSecView, IniKeyAverage, onOff, d.Average));
  count(WriteKeyword(IniSecView, IniKeyGrid, onOff, d.Grid));
  count(WriteKeyword(IniSecView, IniKeyCursorType, ValueTable(IniCursorTypeNames), d.CursorType));
  count(WriteKeyword(IniSecView, IniKeyGhostCursor, onOff, d.GhostCursor));
  count(WriteKeyword(IniSecView, IniKeySlopeFit, onOff, d.SlopeFit));
  for (int32_t i = 0; i < ZeltoAppData::kTraceSlots; ++i) count(WritePercent(IniSecView, IniKeyYShift, d.YShift[i], i + 1));
  count(WritePercent(IniSecView, IniKeyDiffYShift, d.DiffYShift));

  const KeywordTable windows = ValueTable(IniWindowNames);
  const char* windowSection = SectionName(IniSecWindow);
  // Builds the text that ParseIniWindowLayout takes apart. Number order and commas must stay in
  // step in both places, with no blank before a comma.
  for (int32_t k = 0; k < ZeltoAppData::kWindowLayoutCount; ++k) {
    const WindowLayout& w = d.WindowLayouts[k];
    const char* state = KeywordTextById(ValueTable(IniShowStateNames), w.ShowState);
    // Four numbers of at most 11 characters, four commas and a name of the 15 characters the
    // reader accepts make 63, so the text fits with its terminator.
    char text[80] = {};
    if (state) {
      char n[4][16];
      FormatIniInt(w.X, n[0], sizeof n[0]);
      FormatIniInt(w.Y, n[1], sizeof n[1]);
      FormatIniInt(w.Width, n[2], sizeof n[2]);
      FormatIniInt(w.Height, n[3], sizeof n[3]);
      std::snprintf(text, sizeof text, "%s,%s,%s,%s,%s", n[0], n[1], n[2], n[3], state);
    }
    // A show state without a name has no form in the file: the key goes.
    count(WriteValue(windowSection, KeywordTextById(windows, k), state ? text : nullptr));
  }
  count(WriteKeyword(IniSecWindow, IniKeyCurrentWindow, windows, d.CurrentWindow));

  count(WriteKeyword(IniSecTraceView, IniKeyCursorLink, onOff, d.CursorLink));
  for (int32_t i = 0; i < ZeltoAppData::kColumnCount; ++i)
    count(WriteIndexedKeyword(IniSecEventList, IniKeyEventListItem, i + 1, ValueTable(IniColumnNames),
                              d.EventListColumnOrder[i]));
  count(WriteKeyword(IniSecPrint, IniKeyMultiTrace, onOff, d.PrintMultiTrace));
  count(WriteKeyword(IniSecPrint, IniKeyCurrentTrace, onOff, d.PrintCurrentTrace));
  count(WriteKeyword(IniSecPrint, IniKeyMarkerInformation, onOff, d.PrintMarkerInformation));
  count(WriteKeyword(IniSecPrint, IniKeyEventTable, onOff, d.PrintEventTable));
  // The bitmap values go out as they are; the reader's ranges decide at the next load whether they
  // are taken.
  count(WriteInt(IniSecBitmap, IniKeyBitmapImage0, d.BitmapImage[0]));
  count(WriteInt(IniSecBitmap, IniKeyBitmapImage1, d.BitmapImage[1]));
  count(WriteInt(IniSecBitmap, IniKeyBitmapZoom0, d.BitmapZoom[0]));
  count(WriteInt(IniSecBitmap, IniKeyBitmapZoom1, d.BitmapZoom[1]));
  count(WriteInt(IniSecBitmap, IniKeyBitmapSaveFlag0, d.BitmapSaveFlag[0]));
  count(WriteInt(IniSecBitmap, IniKeyBitmapSaveFlag1, d.BitmapSaveFlag[1]));

  // The commit stands first in the condition so that it runs even after a failed entry. Otherwise
  // the batch would stay open and swallow later writes.
  ok = CommitBatch() && ok;
  // Returning here leaves Modified set, so NeedsSaving still reports unsaved program settings.
  if (!ok) return 0;
  d.Modified = 0;
  return 1;
}

// ---- REPORT.INI

int32_t IniFile::ReadReportSettings(ReportData& r) {
  // Setters run only after a successful read, so absent or refused keys leave the report's present
  // values. Load clears the modified state afterwards.
  const KeywordTable onOff = KwTable(KwOnOff);
  const KeywordTable ways = KwTable(KwWayMode);
  int32_t v = 0;
  double dv = 0.0;

  // This field is assigned directly and not through a setter, so the change mark has to be set by
  // hand on the next line. LabelOpenReportDlg below is handled the same way.
  if (ReadIntInRange(IniSecReport, IniKeyNumberOfCore, 1, kMaxReportCores, v)) {
    r.NumberOfCore = v;
    r.RptDataData::Modified = 1;
  }
  if (ReadIntInRange(IniSecReport, IniKeyNumberOfConnection, 1, 100, v)) r.SetEventNum(v);
  if (const char* t = ReadString(IniSecReport, IniKeySite1Directory)) r.SetSiteDirectory(0, t);
  if (const char* t = ReadString(IniSecReport, IniKeySite2Directory)) r.SetSiteDirectory(1, t);
  if (ReadKeyword(IniSecReport, IniKeyDirection, ways, v)) r.SetMeasMode(v);
  if (ReadKeyword(IniSecReport, IniKeyReportDirection, ways, v)) r.SetTableMeasMode(v);
  if (ReadKeyword(IniSecReport, IniKeyWaveDirection, ways, v)) r.SetWaveMeasMode(v);
  if (ReadKeyword(IniSecReport, IniKeyFileType, KwTable(KwFileExtension), v)) r.RptDataData::SetFileType(v);
  if (const char* t = ReadString(IniSecReport, IniKeyMasterFile)) r.SetMasterFilePath(t);
  if (const char* t = ReadString(IniSecReport, IniKeyItemFile)) r.SetItemFilePath(t);
  if (ReadIntInRange(IniSecReport, IniKeyStartCoreNo, 1, 9999, v)) r.SetStartCoreNo(v);
  for (int32_t i = 0; i < kConnectTypes; ++i)
    if (const char* t = ReadIndexedString(IniSecReport, IniKeyConnectRequire, i + 1)) r.SetConnectName(i, t);
  // Limits are held in 0.001 dB.
  const int32_t limitKeys[4] = {IniKeySpliceRequire, IniKeySpliceRequire2, IniKeyReturnRequire, IniKeyReturnRequire2};
  // Keys 0 and 1 are the two sets of splice limits, keys 2 and 3 the two sets of return limits,
  // hence k - 2 as the set number for the latter.
  for (int32_t k = 0; k < 4; ++k)
    for (int32_t i = 0; i < kConnectTypes; ++i)
      if (ReadDouble(IniSecReport, limitKeys[k], dv, i + 1)) {
        // The file holds dB: 0.35 is multiplied to 350 and rounded, so a product that lands just
        // under a whole number does not lose a unit.
        if (k < 2)
          r.SetSpliceLimit(k, i, RoundToInt(dv * 1000.0));
        else
          r.SetReturnLimit(k - 2, i, RoundToInt(dv * 1000.0));
      }
  // Coded choices outside their few values are not kept: they pick list items and methods.
  if (ReadIntInRange(IniSecReport, IniKeyRequireCalcMode, 0, 1, v)) r.SetRequireCalcMode(v);
  if (ReadInt(IniSecReport, IniKeyRequirePrint, v)) r.SetRequirePrint(v);
  if (ReadKeyword(IniSecReport, IniKeyLoadZoomMode, onOff, v)) r.SetLoadZoomMode(v);
  // The first argument is the direction: 0 for the up files and 1 for the down files.
  if (ReadIntInRange(IniSecReport, IniKeyFileUpAutoManual, 0, 1, v)) r.SetFileAutoManual(0, v);
  if (ReadIntInRange(IniSecReport, IniKeyFileUpOrder, 0, 1, v)) r.SetFileOrder(0, v);
  if (ReadIntInRange(IniSecReport, IniKeyFileDownAutoManual, 0, 1, v)) r.SetFileAutoManual(1, v);
  if (ReadIntInRange(IniSecReport, IniKeyFileDownOrder, 0, 1, v)) r.SetFileOrder(1, v);
  if (ReadKeyword(IniSecReport, IniKeyLabelOpenReportDlg, onOff, v)) {
    r.LabelOpenReportDlg = v;
    r.RptDataData::Modified = 1;
  }
  // Index 0 belongs to the total table and index 1 to the waveform print, whose two keys are read
  // further down.
  if (ReadKeyword(IniSecReport, IniKeyMasterStatTotalTable, onOff, v)) r.SetMasterStat(0, v);
  if (ReadIntInRange(IniSecReport, IniKeyMasterModeTotalTable, 0, 1, v)) r.SetMasterMode(0, v);
  if (ReadLong(IniSecReport, IniKeyAnalysisSpliceLoss, v)) r.SetAnalysisSpliceLoss(v);
  if (ReadLong(IniSecReport, IniKeyAnalysisReturnLoss, v)) r.SetAnalysisReturnLoss(v);
  if (ReadLong(IniSecReport, IniKeyAnalysisEndOfFiber, v)) r.SetAnalysisEndOfFiber(v);
  if (ReadInt(IniSecReport, IniKeyTtmChkPage, v)) r.SetTtmChkPage(v);
  if (ReadIntInRange(IniSecReport, IniKeyTtmPositionAB, 0, 1, v)) r.SetTtmPositionAB(v);
  if (ReadIntInRange(IniSecReport, IniKeyTtmPositionRCL, 0, 2, v)) r.SetTtmPositionRCL(v);
  if (ReadInt(IniSecReport, IniKeyTtmChkChapter, v)) r.SetTtmChkChapter(v);
  if (ReadInt(IniSecReport, IniKeyTtmChapterNum, v)) r.SetTtmChapterNum(v);
  if (ReadInt(IniSecReport, IniKeyWaveChkPage, v)) r.SetWaveChkPage(v);
  if (ReadIntInRange(IniSecReport, IniKeyWavePositionAB, 0, 1, v)) r.SetWavePositionAB(v);
  if (ReadIntInRange(IniSecReport, IniKeyWavePositionRCL, 0, 2, v)) r.SetWavePositionRCL(v);
  if (ReadInt(IniSecReport, IniKeyWaveChkChapter, v)) r.SetWaveChkChapter(v);
  if (ReadInt(IniSecReport, IniKeyWaveChapterNum, v)) r.SetWaveChapterNum(v);
  if (ReadKeyword(IniSecReport, IniKeyMasterStatWavePrint, onOff, v)) r.SetMasterStat(1, v);
  if (ReadIntInRange(IniSecReport, IniKeyMasterModeWavePrint, 0, 1, v)) r.SetMasterMode(1, v);

  if (ReadKeyword(IniSecLayout, IniKeyTtmFormat, ValueTable(IniTableFormatNames), v)) r.SetTableFormat(v);
  if (ReadKeyword(IniSecLayout, IniKeyTtmDspConnect, ValueTable(IniConnectDisplayNames), v)) r.SetConnectDisplay(v);
  if (ReadKeyword(IniSecLayout, IniKeyTtmREFMeasurement, onOff, v)) r.SetTableRefMeasurement(v);
  if (ReadKeyword(IniSecLayout, IniKeyTtmTotalLoss, onOff, v)) r.SetTableTotalLoss(v);
  if (ReadInt(IniSecLayout, IniKeyTtmAddition, v)) r.SetTableAddition(v);
  if (ReadInt(IniSecLayout, IniKeyTtmCSV, v)) r.SetTableCsv(v);
  if (ReadInt(IniSecLayout, IniKeyEventPrint, v)) r.SetEventPrint(v);
  if (ReadIntInRange(IniSecLayout, IniKeyEvent, 0, 1, v)) r.SetWaveOrder(v);

  // One table of item names serves the headers of both the total table and the waveform report,
  // and also supplies the keys of the item section at the end.
  const KeywordTable items = ValueTable(IniHeaderItemNames);
  if (const char* t = ReadString(IniSecTableHeader, IniKeyTitle)) r.SetTableTitle(t);
  for (int32_t i = 0; i < kHeaderSlots; ++i)
    if (ReadIndexedKeyword(IniSecTableHeader, IniKeyItem, i + 1, items, v)) r.SetTableItem(i, v);
  if (ReadIntInRange(IniSecTableHeader, IniKeyTteChangeCalculation, 0, 1, v)) r.SetTableTotalLossCalc(v);
  if (const char* t = ReadString(IniSecTableHeader, IniKeyTteChangeTotalLossName)) r.SetTableTotalLossName(t);

  for (int32_t i = 0; i < kNamedColumns; ++i)
    if (const char* t = ReadIndexedString(IniSecEventName, IniKeyEventName, i + 1)) r.SetColumnLabel(i, t);

  if (ReadKeyword(IniSecLayout, IniKeyWfpFormat, ValueTable(IniWavePageNames), v)) r.SetWaveFormat(v);
  if (ReadKeyword(IniSecLayout, IniKeyWfpImage, ValueTable(IniWaveImageNames), v)) r.SetWaveImage(v);

  // The title and item keys are the same as for the table header; the section alone tells the two
  // reports apart, so a wrong section here would mix their settings.
  if (const char* t = ReadString(IniSecWaveHeader, IniKeyTitle)) r.SetWaveTitle(t);
  for (int32_t i = 0; i < kHeaderSlots; ++i)
    if (ReadIndexedKeyword(IniSecWaveHeader, IniKeyItem, i + 1, items, v)) r.SetWaveItem(i, v);
  if (ReadIntInRange(IniSecWaveHeader, IniKeyChangeCalculation, 0, 1, v)) r.SetWaveTotalLossCalc(v);
  if (const char* t = ReadString(IniSecWaveHeader, IniKeyChangeTotalLossName)) r.SetWaveTotalLossName(t);

  const KeywordTable coreItems = ValueTable(IniCoreNoItemNames);
  // Two independent sets of core number parts share this section and its words, and differ only in
  // their key.
  for (int32_t i = 0; i < kCoreNoParts; ++i)
    if (ReadIndexedKeyword(IniSecCoreNo, IniKeyItem, i + 1, coreItems, v)) r.SetCoreNoItem(i, v);
  for (int32_t i = 0; i < kCoreNoParts; ++i)
    if (ReadIndexedKeyword(IniSecCoreNo, IniKeyItem2, i + 1, coreItems, v)) r.SetCoreNoItem2(i, v);

  const char* itemSection = SectionName(IniSecItem);
  // Each header item's text is stored under the item's own name, so the keys come from the item
  // table and bypass KeyName.
  for (int32_t k = 0; k < kHeaderItemKinds; ++k)
    if (const char* t = ReadValue(itemSection, KeywordTextById(items, k))) r.SetItemValue(k, t);
  return 1;
}

// Writes the whole report model in one batch. Unlike WriteAppSettings it leaves the modified state
// to Save, which clears it when this returns 1.
int32_t IniFile::WriteReportSettings(ReportData& r) {
  const KeywordTable onOff = KwTable(KwOnOff);
  const KeywordTable ways = KwTable(KwWayMode);
  BeginBatch();
  bool ok = true;
  // As in WriteAppSettings, a failed entry is remembered while the remaining ones are still
  // written.
  auto count = [&ok](bool w) { ok = w && ok; };

  count(WriteInt(IniSecReport, IniKeyNumberOfCore, r.NumberOfCore));
  count(WriteInt(IniSecReport, IniKeyNumberOfConnection, r.GetEventNum()));
  count(WriteString(IniSecReport, IniKeySite1Directory, r.GetSiteDirectory(0)));
  count(WriteString(IniSecReport, IniKeySite2Directory, r.GetSiteDirectory(1)));
  count(WriteKeyword(IniSecReport, IniKeyDirection, ways, r.GetMeasMode()));
  count(WriteKeyword(IniSecReport, IniKeyReportDirection, ways, r.GetTableMeasMode()));
  count(WriteKeyword(IniSecReport, IniKeyWaveDirection, ways, r.GetWaveMeasMode()));
  count(WriteKeyword(IniSecReport, IniKeyFileType, KwTable(KwFileExtension), r.RptDataData::GetFileType()));
  count(WriteString(IniSecReport, IniKeyMasterFile, r.GetMasterFilePath()));
  count(WriteString(IniSecReport, IniKeyItemFile, r.GetItemFilePath()));
  count(WriteInt(IniSecReport, IniKeyStartCoreNo, r.GetStartCoreNo()));
  for (int32_t i = 0; i < kConnectTypes; ++i)
    count(WriteIndexedString(IniSecReport, IniKeyConnectRequire, i + 1, r.GetConnectName(i)));
  // Limits go out in dB with two decimals: 350 is written as "0.35" and comes back as 350. A limit
  // finer than 0.01 dB is rounded on the way.
  for (int32_t set = 0; set < 2; ++set)
    for (int32_t i = 0; i < kConnectTypes; ++i)
      count(WriteDouble(IniSecReport, set == 0 ? IniKeySpliceRequire : IniKeySpliceRequire2,
                        r.GetSpliceLimit(set, i) * 0.001, 2, i + 1));
  for (int32_t set = 0; set < 2; ++set)
    for (int32_t i = 0; i < kConnectTypes; ++i)
      count(WriteDouble(IniSecReport, set == 0 ? IniKeyReturnRequire : IniKeyReturnRequire2,
                        r.GetReturnLimit(set, i) * 0.001, 2, i + 1));
  count(WriteInt(IniSecReport, IniKeyRequireCalcMode, r.GetRequireCalcMode()));
  count(WriteInt(IniSecReport, IniKeyRequirePrint, r.GetRequirePrint()));
  count(WriteKeyword(IniSecReport, IniKeyLoadZoomMode, onOff, r.GetLoadZoomMode()));
  count(WriteInt(IniSecReport, IniKeyFileUpAutoManual, r.GetFileAutoManual(0)));
  count(WriteInt(IniSecReport, IniKeyFileUpOrder, r.GetFileOrder(0)));
  count(WriteInt(IniSecReport, IniKeyFileDownAutoManual, r.GetFileAutoManual(1)));
  count(WriteInt(IniSecReport, IniKeyFileDownOrder, r.GetFileOrder(1)));
  count(WriteKeyword(IniSecReport, IniKeyLabelOpenReportDlg, onOff, r.LabelOpenReportDlg));
  count(WriteKeyword(IniSecReport, IniKeyMasterStatTotalTable, onOff, r.GetMasterStat(0)));
  count(WriteInt(IniSecReport, IniKeyMasterModeTotalTable, r.GetMasterMode(0)));
  count(WriteLong(IniSecReport, IniKeyAnalysisSpliceLoss, r.GetAnalysisSpliceLoss()));
  count(WriteLong(IniSecReport, IniKeyAnalysisReturnLoss, r.GetAnalysisReturnLoss()));
  count(WriteLong(IniSecReport, IniKeyAnalysisEndOfFiber, r.GetAnalysisEndOfFiber()));
  count(WriteInt(IniSecReport, IniKeyTtmChkPage, r.GetTtmChkPage()));
  count(WriteInt(IniSecReport, IniKeyTtmPositionAB, r.GetTtmPositionAB()));
  count(WriteInt(IniSecReport, IniKeyTtmPositionRCL, r.GetTtmPositionRCL()));
  count(WriteInt(IniSecReport, IniKeyTtmChkChapter, r.GetTtmChkChapter()));
  count(WriteInt(IniSecReport, IniKeyTtmChapterNum, r.GetTtmChapterNum()));
  count(WriteInt(IniSecReport, IniKeyWaveChkPage, r.GetWaveChkPage()));
  count(WriteInt(IniSecReport, IniKeyWavePositionAB, r.GetWavePositionAB()));
  count(WriteInt(IniSecReport, IniKeyWavePositionRCL, r.GetWavePositionRCL()));
  count(WriteInt(IniSecReport, IniKeyWaveChkChapter, r.GetWaveChkChapter()));
  count(WriteInt(IniSecReport, IniKeyWaveChapterNum, r.GetWaveChapterNum()));
  count(WriteKeyword(IniSecReport, IniKeyMasterStatWavePrint, onOff, r.GetMasterStat(1)));
  count(WriteInt(IniSecReport, IniKeyMasterModeWavePrint, r.GetMasterMode(1)));

  count(WriteKeyword(IniSecLayout, IniKeyTtmFormat, ValueTable(IniTableFormatNames), r.GetTableFormat()));
  count(WriteKeyword(IniSecLayout, IniKeyTtmDspConnect, ValueTable(IniConnectDisplayNames), r.GetConnectDisplay()));
  count(WriteKeyword(IniSecLayout, IniKeyTtmREFMeasurement, onOff, r.GetTableRefMeasurement()));
  count(WriteKeyword(IniSecLayout, IniKeyTtmTotalLoss, onOff, r.GetTableTotalLoss()));
  count(WriteInt(IniSecLayout, IniKeyTtmAddition, r.GetTableAddition()));
  count(WriteInt(IniSecLayout, IniKeyTtmCSV, r.GetTableCsv()));

  // The words written here must come from the same tables that ReadReportSettings uses, or the
  // next load would not recognise them and would keep its defaults.
  const KeywordTable items = ValueTable(IniHeaderItemNames);
  count(WriteString(IniSecTableHeader, IniKeyTitle, r.GetTableTitle()));
  for (int32_t i = 0; i < kHeaderSlots; ++i)
    count(WriteIndexedKeyword(IniSecTableHeader, IniKeyItem, i + 1, items, r.GetTableItem(i)));
  count(WriteInt(IniSecTableHeader, IniKeyTteChangeCalculation, r.GetTableTotalLossCalc()));
  count(WriteString(IniSecTableHeader, IniKeyTteChangeTotalLossName, r.GetTableTotalLossName()));

  for (int32_t i = 0; i < kNamedColumns; ++i)
    count(WriteIndexedString(IniSecEventName, IniKeyEventName, i + 1, r.GetColumnLabel(i)));

  count(WriteKeyword(IniSecLayout, IniKeyWfpFormat, ValueTable(IniWavePageNames), r.GetWaveFormat()));
  count(WriteKeyword(IniSecLayout, IniKeyWfpImage, ValueTable(IniWaveImageNames), r.GetWaveImage()));
  count(WriteInt(IniSecLayout, IniKeyEventPrint, r.GetEventPrint()));
  count(WriteInt(IniSecLayout, IniKeyEvent, r.GetWaveOrder()));

  count(WriteString(IniSecWaveHeader, IniKeyTitle, r.GetWaveTitle()));
  for (int32_t i = 0; i < kHeaderSlots; ++i)
    count(WriteIndexedKeyword(IniSecWaveHeader, IniKeyItem, i + 1, items, r.GetWaveItem(i)));
  count(WriteInt(IniSecWaveHeader, IniKeyChangeCalculation, r.GetWaveTotalLossCalc()));
  count(WriteString(IniSecWaveHeader, IniKeyChangeTotalLossName, r.GetWaveTotalLossName()));

  const KeywordTable coreItems = ValueTable(IniCoreNoItemNames);
  for (int32_t i = 0; i < kCoreNoParts; ++i)
    count(WriteIndexedKeyword(IniSecCoreNo, IniKeyItem, i + 1, coreItems, r.GetCoreNoItem(i)));
  for (int32_t i = 0; i < kCoreNoParts; ++i)
    count(WriteIndexedKeyword(IniSecCoreNo, IniKeyItem2, i + 1, coreItems, r.GetCoreNoItem2(i)));

  const char* itemSection = SectionName(IniSecItem);
  // Goes straight to WriteValue with the item's name as the key, matching the way the reader finds
  // it.
  for (int32_t k = 0; k < kHeaderItemKinds; ++k)
    count(WriteValue(itemSection, KeywordTextById(items, k), r.GetItemValue(k)));

  // Commits even after a failed entry, so the batch is closed in any case and the next write does
  // not end up in it.
  ok = CommitBatch() && ok;
  return ok ? 1 : 0;
}
