/*
 * Converts between a SOR image, a map followed by named blocks, and the trace record. Reading goes
 * in two stages: WalkBlocks turns the bytes into a SorContents without touching the record, then
 * ParseSorFile copies the blocks it found into the record and derives the event tables from the
 * key events. Writing builds one BlockImage per block and AssembleSorImage joins them behind a
 * map, with the checksum at the end. RelabelImage instead splices a new comment into an existing
 * image and leaves the other blocks' contents as they are, apart from a matching checksum. The
 * image lives in the trace's RawImage, and status_ carries the outcome of the last read or write
 * to the caller.
 */
#include "formats/SorFile.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/EventAnalyzer.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoAppData.h"
#include "formats/ZeltoFileRW.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "trace/ZeltoOtdrData.h"

using platform::ByteReader;
using platform::ByteWriter;

namespace {

// SOR times and distances are in 100 ps; the record's positions in 10 ps, round trip.
constexpr int64_t kSorTimeFactor = 20;
// Stored with the single sample list that DataPtsImage writes.
constexpr int32_t kWrittenScaleFactor = 1000;

// ---- checksum ----

std::array<uint16_t, 256> MakeCrcTable() {
  // Entry i is what byte i leaves after eight shifts through the polynomial 0x1021, high bit
  // first. Entry 1 starts as 0x0100, reaches 0x8000 after seven shifts, and the eighth brings in
  // the polynomial, giving 0x1021. Bits above the 16th pile up in the 32-bit value without harm,
  // since the test looks at bit 15 alone and the cast drops them.
  std::array<uint16_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t crc = i << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000u) ? ((crc << 1) ^ 0x1021u) : (crc << 1);
    table[i] = static_cast<uint16_t>(crc);
  }
  return table;
}

// ---- reading ----

struct MapEntry {
  // The size is taken from the file as it stands and may be negative; WalkBlocks refuses such an
  // entry before using it as a distance.
  std::string name;
  int16_t version = 0;
  int32_t size = 0;
};

// A NUL-terminated text whose NUL lies before end.
bool ReadText(ByteReader& in, size_t end, std::string& out) {
  // The search for the NUL stops at end or at the end of the buffer, whichever comes first. On
  // failure neither out nor the reader moves. An empty text is valid: with "AB" and its NUL at
  // position 10 the reader ends at 13, with a lone NUL at 11.
  const uint8_t* data = in.Data();
  size_t pos = in.Position();
  end = std::min(end, in.Size());
  if (pos >= end) return false;
  const void* nul = std::memchr(data + pos, 0, end - pos);
  if (!nul) return false;
  size_t len = static_cast<size_t>(static_cast<const uint8_t*>(nul) - (data + pos));
  out.assign(reinterpret_cast<const char*>(data + pos), len);
  return in.Skip(len + 1);
}

// The file stores two characters without a NUL; the third byte is set here so that callers can use
// the result as a C string.
bool ReadChars2(ByteReader& in, char (&out)[3]) {
  out[2] = 0;
  return in.ReadBytes(out, 2);
}

// The map header and its entries; the reader is left just after the last entry.
bool ReadMap(ByteReader& in, int32_t& mapSize, std::vector<MapEntry>& entries) {
  // The fixed part is 2 + 4 + 2 = 8 bytes, hence the lower limit for mapSize. The block count
  // includes the map itself, so the loop starts at 1: a count of 6 means five entries.
  int16_t version = 0;
  int16_t blocks = 0;
  if (!in.ReadI16(version) || !in.ReadI32(mapSize) || !in.ReadI16(blocks)) return false;
  if (mapSize < 8 || static_cast<size_t>(mapSize) > in.Size() || blocks < 1) return false;
  entries.clear();
  for (int32_t i = 1; i < blocks; ++i) {
    MapEntry e;
    if (!ReadText(in, static_cast<size_t>(mapSize), e.name) || !in.ReadI16(e.version) || !in.ReadI32(e.size))
      return false;
    // ReadText keeps the name inside the map, but the version and size after it could still run
    // past its end.
    if (in.Position() > static_cast<size_t>(mapSize)) return false;
    entries.push_back(std::move(e));
  }
  return true;
}

// The GenParams fields in file order. The comment is the trace's label, and userOffset is a time
// in file units, converted by TimeToPosition.
struct GenBlock {
  char language[3] = {};
  std::string cableId, fiberId;
  int16_t wavelength = 0;
  std::string originating, terminating, cableCode;
  char dataFlag[3] = {};
  int32_t userOffset = 0;
  std::string op, comment;
};

// Seven texts in file order; mainframeId becomes the trace's OTDR model and moduleId its unit
// model.
struct SupBlock {
  std::string supplier, mainframeId, mainframeSerial, moduleId, moduleSerial, software, other;
};

// One pulse width with its sample spacing. The length of the trace is taken from DataPts, not from
// points.
struct PulseEntry {
  int16_t width = 0;
  uint32_t spacing = 0;
  int32_t points = 0;
};

// Only the first pulseCount elements of pulses hold file data. groupIndex is the refractive index
// times 100000, so 146800 stands for 1.468.
struct FxdBlock {
  int32_t date = 0;
  char units[3] = {};
  int16_t wavelength = 0;
  int32_t acquisitionOffset = 0;
  int32_t pulseCount = 0;
  PulseEntry pulses[kSorMaxListEntries];
  int32_t groupIndex = 0;
  int16_t backscatter = 0;
  int32_t averages = 0;
  int32_t range = 0;
  int32_t frontPanelOffset = 0;
  uint16_t noiseLevel = 0, noiseScale = 0, powerOffset = 0;
  uint16_t lossThreshold = 0, reflectanceThreshold = 0, endThreshold = 0;
};

// The first character of code tells the reflectance kind: '0' for none, '1' for a measured value,
// '2' for a value that is only a bound. The array has a seventh byte so that the six characters
// stay NUL-terminated.
struct KeyEvent {
  int32_t time = 0;
  int16_t attenuation = 0;
  int16_t loss = 0;
  int32_t reflectance = 0;
  char code[7] = {};
  char technique[3] = {};
  std::string comment;
};

// The events in file order, the last of them being the end of the fibre, then the totals that
// follow the list.
struct KeyBlock {
  std::vector<KeyEvent> events;
  int32_t totalLoss = 0;
  int32_t lossMarkers[2] = {};
  uint16_t returnLoss = 0;
  int32_t returnLossMarkers[2] = {};
};

// The values are kept as stored, that is inverted; ParseSorFile turns them into levels with 65535
// - value.
struct DataBlock {
  int32_t count = 0;
  std::vector<uint16_t> values;  // of the first scale-factor entry
};

// An empty optional means the map had no such block, and ParseSorFile then leaves the fields that
// block would fill alone. When a name occurs twice the later block replaces the earlier one.
struct SorContents {
  std::optional<GenBlock> gen;
  std::optional<SupBlock> sup;
  std::optional<FxdBlock> fxd;
  std::optional<KeyBlock> key;
  std::optional<DataBlock> data;
  bool keyEventsDropped = false;
};

// The chain of reads is the block's layout, so its order must match GenParamsImage. It stops at
// the first field that fails; whether the block had exactly the size in the map is checked by
// WalkBlocks afterwards.
bool ParseGenParams(ByteReader& in, size_t end, GenBlock& g) {
  return ReadChars2(in, g.language) && ReadText(in, end, g.cableId) && ReadText(in, end, g.fiberId) &&
         in.ReadI16(g.wavelength) && ReadText(in, end, g.originating) && ReadText(in, end, g.terminating) &&
         ReadText(in, end, g.cableCode) && ReadChars2(in, g.dataFlag) && in.ReadI32(g.userOffset) &&
         ReadText(in, end, g.op) && ReadText(in, end, g.comment);
}

// Must keep the order of the texts in SupParamsImage.
bool ParseSupParams(ByteReader& in, size_t end, SupBlock& s) {
  return ReadText(in, end, s.supplier) && ReadText(in, end, s.mainframeId) && ReadText(in, end, s.mainframeSerial) &&
         ReadText(in, end, s.moduleId) && ReadText(in, end, s.moduleSerial) && ReadText(in, end, s.software) &&
         ReadText(in, end, s.other);
}

// The pulse list has a variable length, so every field after it can be found only by reading the
// list completely.
bool ParseFxdParams(ByteReader& in, FxdBlock& f) {
  int16_t count = 0;
  if (!in.ReadI32(f.date) || !ReadChars2(in, f.units) || !in.ReadI16(f.wavelength) ||
      !in.ReadI32(f.acquisitionOffset) || !in.ReadI16(count))
    return false;
  // The record keeps only the first entry; a list beyond what we hold is not in the layout.
  if (count < 0 || count > kSorMaxListEntries) return false;
  // Set once the count is known to fit the fixed array, which the loop below relies on.
  f.pulseCount = count;
  for (int32_t i = 0; i < count; ++i) {
    PulseEntry& p = f.pulses[i];
    if (!in.ReadI16(p.width) || !in.ReadU32(p.spacing) || !in.ReadI32(p.points)) return false;
  }
  return in.ReadI32(f.groupIndex) && in.ReadI16(f.backscatter) && in.ReadI32(f.averages) && in.ReadI32(f.range) &&
         in.ReadI32(f.frontPanelOffset) && in.ReadU16(f.noiseLevel) && in.ReadU16(f.noiseScale) &&
         in.ReadU16(f.powerOffset) && in.ReadU16(f.lossThreshold) && in.ReadU16(f.reflectanceThreshold) &&
         in.ReadU16(f.endThreshold);
}

// The two failures differ in effect: TooMany makes WalkBlocks refuse the file, Unreadable costs
// just the key events.
enum class KeyParse { Ok, Unreadable, TooMany };

// A negative count is reported as TooMany as well. Events are numbered from 1, so the first one
// must carry number 1, the second 2 and so on.
KeyParse ParseKeyEvents(ByteReader& in, size_t end, KeyBlock& k) {
  int16_t n = 0;
  if (!in.ReadI16(n)) return KeyParse::Unreadable;
  if (n < 0 || n > kSorMaxKeyEvents) return KeyParse::TooMany;
  k.events.clear();
  for (int32_t i = 0; i < n; ++i) {
    const size_t start = in.Position();
    int16_t number = 0;
    if (!in.ReadI16(number)) return KeyParse::Unreadable;
    // An event out of sequence ends the list; the trailing fields start where it did.
    if (number != i + 1) {
      in.Seek(start);
      break;
    }
    KeyEvent e;
    if (!in.ReadI32(e.time) || !in.ReadI16(e.attenuation) || !in.ReadI16(e.loss) || !in.ReadI32(e.reflectance) ||
        !in.ReadBytes(e.code, 6) || !ReadChars2(in, e.technique) || !ReadText(in, end, e.comment))
      return KeyParse::Unreadable;
    k.events.push_back(std::move(e));
  }
  // Read even when the list ended early; the seek back to the start of the odd event makes these
  // fields begin at the right byte.
  bool ok = in.ReadI32(k.totalLoss) && in.ReadI32(k.lossMarkers[0]) && in.ReadI32(k.lossMarkers[1]) &&
            in.ReadU16(k.returnLoss) && in.ReadI32(k.returnLossMarkers[0]) && in.ReadI32(k.returnLossMarkers[1]);
  return ok ? KeyParse::Ok : KeyParse::Unreadable;
}

// The count is limited before values is allocated, so a damaged count cannot ask for a huge
// buffer.
bool ParseDataPts(ByteReader& in, DataBlock& d) {
  int16_t scales = 0;
  if (!in.ReadI32(d.count) || !in.ReadI16(scales)) return false;
  // The record holds kMaxSamples; a count beyond it, or values without a scale-factor entry,
  // are not a trace we can show.
  if (d.count < 0 || d.count > kMaxSamples) return false;
  // No scale-factor entry is accepted only together with a count of 0.
  if (scales < 0 || scales > kSorMaxListEntries || (scales == 0 && d.count > 0)) return false;
  const size_t n = static_cast<size_t>(d.count);
  d.values.assign(n, 0);
  for (int32_t s = 0; s < scales; ++s) {
    int32_t points = 0;
    int16_t factor = 0;
    if (!in.ReadI32(points) || !in.ReadI16(factor)) return false;
    // Each list is taken as n samples of two bytes, and this check comes before the samples are
    // read or skipped.
    if (2 * n > in.Remaining()) return false;
    if (s == 0) {
      // The first list is kept. Later ones are stepped over, so that the reader ends where the
      // block ends and the size check in WalkBlocks works.
      ParseSamples(in, d.values.data(), n);
    } else {
      in.Skip(2 * n);
    }
  }
  return true;
}

// The walk over the blocks of the map. False when the file is not in the layout.
bool WalkBlocks(const std::vector<uint8_t>& image, SorContents& out) {
  // The variable b is the start of the current block and advances by the sizes in the map: with a
  // map of 100 bytes and a first block of 50, the second starts at 150. It is 64-bit so that
  // adding large sizes from the file cannot overflow.
  ByteReader in(image);
  int32_t mapSize = 0;
  std::vector<MapEntry> entries;
  // The entries must fill the map exactly, because the first block is looked for at mapSize.
  if (!ReadMap(in, mapSize, entries) || in.Position() != static_cast<size_t>(mapSize)) return false;
  const int64_t fileSize = static_cast<int64_t>(image.size());
  int64_t b = mapSize;  // start of the current block
  for (const MapEntry& e : entries) {
    if (e.size < 0 || b > fileSize) return false;
    // The end is clipped to the file, so texts in a block that claims to reach further are not
    // searched beyond the last byte.
    const size_t end = static_cast<size_t>(std::min<int64_t>(b + e.size, fileSize));
    in.Seek(static_cast<size_t>(b));
    bool checked = true;
    if (e.name == "GenParams") {
      GenBlock g;
      if (!ParseGenParams(in, end, g)) return false;
      out.gen = std::move(g);
    } else if (e.name == "SupParams") {
      SupBlock s;
      if (!ParseSupParams(in, end, s)) return false;
      out.sup = std::move(s);
      // Other bytes after the seven texts are tolerated here: the walk moves on by the size in the
      // map.
      checked = false;
    } else if (e.name == "FxdParams") {
      FxdBlock f;
      if (!ParseFxdParams(in, f)) return false;
      out.fxd = f;
    } else if (e.name == "KeyEvents") {
      KeyBlock k;
      KeyParse r = ParseKeyEvents(in, end, k);
      if (r == KeyParse::TooMany) return false;
      // A block counts as understood only if parsing consumed exactly its mapped size; an early
      // end of the list with bytes left over fails here.
      if (r == KeyParse::Ok && static_cast<int64_t>(in.Position()) - b == e.size) {
        out.key = std::move(k);
        b = static_cast<int64_t>(in.Position());
      } else {
        // Key events we cannot follow are dropped; the rest of the file still reads.
        out.key = KeyBlock{};
        // The walk goes on by the mapped size, not by the reader's position, which may be anywhere
        // after a failed parse.
        out.keyEventsDropped = true;
        b += e.size;
      }
      continue;
    } else if (e.name == "DataPts") {
      DataBlock d;
      if (!ParseDataPts(in, d)) return false;
      out.data = std::move(d);
    } else if (e.name == "Cksum") {
      uint16_t sum = 0;
      if (!in.ReadU16(sum)) return false;
    } else {
      checked = false;  // LnkParams and other makers' blocks are not interpreted
    }
    if (!checked) {
      b += e.size;
      continue;
    }
    // For a checked block the reader's position and the mapped size must agree.
    const int64_t p = static_cast<int64_t>(in.Position());
    if (p - b != e.size) {
      // A block of another size than its map says ends the walk; only a walk that has then
      // come to exactly the end of the file is still taken.
      return p == fileSize;
    }
    b = p;
  }
  // Bytes left after the last block, or blocks reaching past the end, mean that the file is not in
  // the layout.
  return b == fileSize;
}

// The product is formed in 64 bits and then held to the 32-bit range: 1000 becomes 20000, while
// 200000000 would give 4000000000 and becomes INT32_MAX.
int32_t TimeToPosition(int64_t time) {
  return static_cast<int32_t>(std::clamp<int64_t>(time * kSorTimeFactor, INT32_MIN, INT32_MAX));
}

// The detour over 64 bits is for INT32_MIN, whose negation does not fit; it becomes INT32_MAX.
int32_t Negate(int32_t v) { return static_cast<int32_t>(std::clamp<int64_t>(-int64_t{v}, INT32_MIN, INT32_MAX)); }

// The target needs room for kEventCommentLength characters and the NUL; longer texts are cut.
void CopyComment(char* to, const std::string& text) {
  size_t len = std::min<size_t>(text.size(), kEventCommentLength);
  std::memcpy(to, text.data(), len);
  to[len] = 0;
}

// The event and result tables from the key events.
void FillEvents(ZeltoOtdrData& trace, const KeyBlock& key) {
  // The last key event becomes the end of the fibre and the others become rows. Four key events
  // give a count of 3, rows 0 to 2, the end's loss in row 3 and comments in Events[1] to
  // Events[4]; Events[0] is the start of the trace. Samples and distance scale must already be in
  // the record, since indexes and levels are computed from them.
  const int32_t n = static_cast<int32_t>(key.events.size());
  if (n == 0) return;
  auto time = [&](int32_t k) { return key.events[static_cast<size_t>(k)].time; };
  // Sample indexes are 16-bit in the tables: an event outside that range is held at its edge
  // rather than wrapped onto another sample.
  auto index = [&](int32_t k) { return ClampToWord(trace.DistanceToIndex(TimeToPosition(time(k)))); };
  auto level = [&](int32_t k) { return trace.GetLevel(index(k)); };
  // A bound is flagged only for a nonzero return loss, whatever the event's code says.
  auto bound = [](const KeyEvent& e, int32_t returnLoss) { return returnLoss != 0 && e.code[0] == '2' ? 1 : 0; };

  OtdrEventTable& et = *trace.EventTable;
  OtdrResultTable& rt = *trace.ResultTable;
  // One row is held back for the end of the fibre, so Rows[count] further down stays inside the
  // table.
  const int32_t count = std::min(n - 1, kEventRowCount - 1);
  et.Count = static_cast<uint16_t>(count);
  rt.Count = static_cast<int16_t>(count);
  et.StartIndex = 0;
  et.EndIndex = index(n - 1);
  if (et.EndIndex == 0) return;
  et.LastIndex = static_cast<uint16_t>(std::max(trace.GetSampleCount() - 1, 0));

  EventAnalyzer analyzer;
  for (int32_t k = 0; k < count; ++k) {
    OtdrEventRow& row = et.Rows[k];
    row.Code = 0;
    // Each row starts where the one before it recovered, so the rows must be filled in ascending
    // order.
    row.M1 = k == 0 ? 0 : et.Rows[k - 1].Y2;
    row.M2 = index(k);
    row.M3 = index(k + 1);
    row.Y2 = ClampToWord(analyzer.FindRecoveryPoint(trace, row.M2, row.M3));
  }
  // The record has one method for the whole trace, and the first event's technique decides it.
  trace.SetApproximationMethod(std::strncmp(key.events[0].technique, "2P", 2) == 0 ? 1 : 0);

  const int32_t startLevel = level(0);
  for (int32_t k = 0; k < count; ++k) {
    const KeyEvent& e = key.events[static_cast<size_t>(k)];
    OtdrResultRow& row = rt.Rows[k];
    row.Position = TimeToPosition(e.time);
    row.SpliceLoss = e.loss;
    // The file holds reflectance, the record return loss, which is the same figure with the
    // opposite sign: -45000 becomes 45000.
    row.ReturnLoss = Negate(e.reflectance);
    row.ReturnLossBound = static_cast<int16_t>(bound(e, row.ReturnLoss));
    // Measured from the level at the first event: a start of 30000 and a level of 28500 give 1500.
    // It is computed from the samples because the file has no such field.
    row.CumulativeLoss = static_cast<int32_t>(std::clamp<int64_t>(int64_t{startLevel} - level(k), INT32_MIN, INT32_MAX));
    row.LossPerDistance = e.attenuation;
    // KeyEventsImage writes an empty comment as one blank; this turns it back into an empty one.
    CopyComment(trace.Events[k + 1].Comment, e.comment == " " ? std::string() : e.comment);
  }
  const KeyEvent& last = key.events[static_cast<size_t>(n - 1)];
  rt.EndPosition = TimeToPosition(last.time);
  rt.EndReturnLoss = Negate(last.reflectance);
  rt.EndReturnLossBound = static_cast<int16_t>(bound(last, rt.EndReturnLoss));
  rt.EndCumulativeLoss = static_cast<int32_t>(std::clamp<int64_t>(int64_t{startLevel} - level(n - 1), INT32_MIN, INT32_MAX));
  rt.EndLossPerDistance = last.attenuation;
  // The fibre-end row holds the end event's own loss, so that it is kept and written back.
  rt.Rows[count].SpliceLoss = last.loss;
  CopyComment(trace.Events[count + 1].Comment, last.comment);
  rt.TotalLoss = key.totalLoss;
  rt.TotalReturnLoss = key.returnLoss;
}

// Changes the application's setting, not the trace. An unknown unit leaves the setting as it was.
void SetDistanceUnitFromFile(ZeltoAppData& settings, const char* units) {
  if (!std::strcmp(units, "km") || !std::strcmp(units, "mt")) settings.SetDistanceUnit(0);
  else if (!std::strcmp(units, "kf") || !std::strcmp(units, "ft")) settings.SetDistanceUnit(2);
  else if (!std::strcmp(units, "mi")) settings.SetDistanceUnit(1);
}

// ---- writing ----

const char* DistanceUnitText(int32_t unit) {
  // Unit 0 and unlisted values are written as "km". Metres and feet are not written, so a file
  // read with "ft" comes back as "kf".
  switch (unit) {
    case 1: return "mi";
    case 2: return "kf";
    default: return "km";
  }
}

// Keeps the low 16 bits and does not clamp: 70000 becomes 4464, while values within the 16-bit
// range, negative ones included, are unchanged.
int16_t Low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu)); }
// NoValue is the record's mark for a missing figure; the file has no such mark, so 0 is stored.
int32_t ValueOr0(int32_t v) { return v == NoValue ? 0 : v; }

// Writes two bytes in all cases to keep the layout fixed: null or empty text gives two zeros, and
// a single character is followed by its own NUL.
void WriteFirstTwo(ByteWriter& out, const char* text) {
  char two[2] = {0, 0};
  if (text && text[0]) {
    two[0] = text[0];
    two[1] = text[1];
  }
  out.WriteBytes(two, 2);
}

// The whole file, with the size limit of the file buffer; read straight into out, since a
// copy through the file buffer cost a trace load two more allocations and copies.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& out) {
  if (!path || !*path) return false;
  return platform::ReadWholeFile(path, out, kMaxWholeFileSize) == platform::ReadResult::Ok;
}

// The path must not be null. One longer than kTracePathLength is cut.
void StorePath(ZeltoOtdrData& trace, const char* path) {
  const size_t len = strnlen(path, kTracePathLength);
  std::memcpy(trace.Path, path, len);
  trace.Path[len] = 0;
}

// The name is a pointer that is not owned; the builders pass string literals. Its length and that
// of bytes determine the map entry.
struct BlockImage {
  const char* name;
  int16_t version;
  std::vector<uint8_t> bytes;
};

// The blocks of a written file, one function per block in file order.
BlockImage GenParamsImage(const ZeltoOtdrData& trace) {
  const OtdrHeader& h = *trace.Header;
  BlockImage gen{"GenParams", 100, {}};
  ByteWriter out(gen.bytes);
  WriteFirstTwo(out, trace.LanguageCode);
  out.WriteCString(trace.GetCableId());
  out.WriteCString(trace.GetFiberId());
  // This block holds a tenth of the figure that FxdParams stores: 15500 is written as 1550 here
  // and as 15500 there.
  out.WriteI16(static_cast<int16_t>(h.Wavelength / 10));
  out.WriteCString(trace.GetOriginatingLocation());
  out.WriteCString(trace.GetTerminatingLocation());
  out.WriteCString(trace.GetCableCode());
  WriteFirstTwo(out, trace.GetDataFlag());
  // The reverse of TimeToPosition. The division drops the remainder, so a position of 50 is
  // written as 2 and read back as 40.
  out.WriteI32(h.FixedPoints[FixedPointRef] / 20);
  out.WriteCString(trace.GetInfoOperator());
  char label[kLabelLength + 1];
  out.WriteCString(trace.GetLabel(label, sizeof label));
  return gen;
}

BlockImage SupParamsImage(const ZeltoOtdrData& trace) {
  BlockImage sup{"SupParams", 101, {}};
  ByteWriter out(sup.bytes);
  // The order is the file layout that ParseSupParams expects.
  for (const char* text : {trace.GetSupplierName(), trace.GetOtdrModel(), trace.GetMainframeSerial(),
                           trace.GetUnitModel(), trace.GetModuleSerial(), trace.GetSoftwareRevision(),
                           trace.GetOtherInfo()})
    out.WriteCString(text);
  return sup;
}

BlockImage FxdParamsImage(const ZeltoOtdrData& trace, int32_t distanceUnit) {
  const OtdrHeader& h = *trace.Header;
  const OtdrSampling& s = *trace.Sampling;
  BlockImage fxd{"FxdParams", 101, {}};
  ByteWriter out(fxd.bytes);
  out.WriteI32(trace.Date);
  out.WriteBytes(DistanceUnitText(distanceUnit), 2);
  out.WriteI16(h.Wavelength);
  out.WriteI32(s.StartOffset / 20);
  // One pulse entry follows: width, spacing and number of points.
  out.WriteI16(1);
  out.WriteI16(h.PulseWidth);
  // The factor comes to 50, and ParseSorFile multiplies by 0.02 to undo it: a resolution of 100 is
  // stored as 5000 and read back as 100.
  out.WriteI32(RoundToInt(h.Resolution * 0.005 * 10000));
  out.WriteI32(trace.GetSampleCount());
  out.WriteI32(RoundToInt(trace.GetIor() * 100000));
  // The reverse of the reader's value * 100 - 30000: a level of -110000 gives -1100 + 300 = -800,
  // and -800 leads back to -110000.
  out.WriteI16(static_cast<int16_t>(trace.GetBackscatterLevel() / 100 + 300));
  out.WriteI32(trace.AverageDone);
  out.WriteI32(h.DistanceRange / 20);
  out.WriteI32(0);
  out.WriteU16(0);
  out.WriteU16(1000);
  out.WriteU16(0);
  out.WriteU16(h.SpliceLossThreshold);
  out.WriteU16(ClampToWord(h.ReturnLossThreshold));
  out.WriteU16(h.FiberEndThreshold);
  return fxd;
}

// Only written when the trace has events beyond its start.
BlockImage KeyEventsImage(ZeltoOtdrData& trace, int32_t entries) {
  // Entry 0 of Events is the start of the trace and is not written. With four entries the count is
  // 3, and Events[1] to Events[3] go out numbered 1 to 3, the sequence that ParseKeyEvents insists
  // on.
  const OtdrResultTable& rt = *trace.ResultTable;
  BlockImage key{"KeyEvents", 100, {}};
  ByteWriter out(key.bytes);
  out.WriteI16(static_cast<int16_t>(entries - 1));
  const char* technique = trace.IsTwoPointMethod() ? "2P" : "LS";
  for (int32_t k = 0; k + 1 < entries; ++k) {
    const OtdrEventData& e = trace.Events[k + 1];
    // NoValue has to be caught before the sign is turned, or the mark would be written as a real
    // reflectance.
    const int32_t reflectance = e.ReturnLoss == NoValue ? 0 : Negate(e.ReturnLoss);
    out.WriteI16(static_cast<int16_t>(k + 1));
    out.WriteI32(e.Position / 20);
    out.WriteI16(Low16(ValueOr0(e.LossPerDistance)));
    out.WriteI16(Low16(ValueOr0(e.SpliceLoss)));
    out.WriteI32(reflectance);
    // FillEvents reads '2' back as the bound flag, so the two must stay in step.
    const char kind = reflectance == 0 ? '0' : (rt.Rows[k].ReturnLossBound != 0 ? '2' : '1');
    // Other readers find the end of the fibre by the "E" of its code; the rest were found by software.
    const char how = e.Role == EventRoleEnd ? 'E' : 'F';
    const char code[6] = {kind, how, '9', '9', '9', '9'};
    out.WriteBytes(code, 6);
    out.WriteBytes(technique, 2);
    const size_t len = strnlen(e.Comment, kEventCommentLength);
    // An empty comment goes out as a blank, which FillEvents recognises.
    if (len == 0) {
      out.WriteCString(" ");
    } else {
      out.WriteBytes(e.Comment, len);
      out.WriteU8(0);
    }
  }
  // The total loss and the total return loss are each followed by a pair of markers, here 0 and
  // the end of the fibre.
  out.WriteI32(rt.TotalLoss);
  out.WriteI32(0);
  out.WriteI32(rt.EndPosition / 20);
  out.WriteU16(static_cast<uint16_t>(static_cast<uint32_t>(rt.TotalReturnLoss) & 0xFFFFu));
  out.WriteI32(0);
  out.WriteI32(rt.EndPosition / 20);
  return key;
}

BlockImage DataPtsImage(const ZeltoOtdrData& trace) {
  BlockImage data{"DataPts", 101, {}};
  ByteWriter out(data.bytes);
  // The count appears twice, for the block and for its single scale-factor entry.
  const int32_t n = trace.GetSampleCount();
  out.WriteI32(n);
  out.WriteI16(1);
  out.WriteI32(n);
  out.WriteI16(kWrittenScaleFactor);
  // Levels above the offset unless the samples are levels already; anything outside the
  // 16-bit range is held at its edge.
  const bool plainLevels = trace.FileType == 1 || trace.LevelStepData.Count <= 0;
  for (int32_t i = 0; i < n; ++i) {
    int64_t v = trace.GetLevel(i);
    // Levels at or below the offset become 0 instead of negative.
    if (!plainLevels) v = v <= kStandardLevelOffset ? 0 : v - kStandardLevelOffset;
    // Samples are stored upside down: a level of 1000 is written as 64535, and the reader's 65535
    // - 64535 gives 1000 again.
    out.WriteU16(static_cast<uint16_t>(65535 - ClampToWord(v)));
  }
  return data;
}

// The map and the blocks in their order, the checksum last over everything before it; false
// when the image would exceed kSorImageLimit.
bool AssembleSorImage(const std::vector<BlockImage>& blocks, std::vector<uint8_t>& image) {
  // Eight bytes of map header, then per block the name with its NUL, a 2-byte version and a 4-byte
  // size: "GenParams" takes 16. The total must be known first because the map stores its own size.
  size_t mapSize = 8;
  for (const BlockImage& b : blocks) mapSize += std::strlen(b.name) + 1 + 2 + 4;
  size_t total = mapSize;
  for (const BlockImage& b : blocks) total += b.bytes.size();
  // Checked before anything is allocated or written.
  if (total > static_cast<size_t>(kSorImageLimit)) return false;

  image.reserve(total);
  ByteWriter out(image);
  out.WriteI16(100);
  out.WriteI32(static_cast<int32_t>(mapSize));
  // The map counts itself as a block, which is why ReadMap starts its loop at 1.
  out.WriteI16(static_cast<int16_t>(blocks.size() + 1));
  for (const BlockImage& b : blocks) {
    out.WriteCString(b.name);
    out.WriteI16(b.version);
    out.WriteI32(static_cast<int32_t>(b.bytes.size()));
  }
  // Every block but the checksum, which comes last and covers everything before it.
  for (size_t i = 0; i + 1 < blocks.size(); ++i) out.WriteBytes(blocks[i].bytes.data(), blocks[i].bytes.size());
  // The last element of blocks must be the checksum: its two placeholder bytes give the map the
  // right size and are never written themselves. The sum is taken over the image as it stands
  // before these two bytes are added.
  out.WriteU16(CalcSorCrc16(image.data(), image.size()));
  return true;
}

}  // namespace

uint16_t CalcSorCrc16(const uint8_t* data, size_t count) {
  // The table is built on the first call and shared by later ones. The sum starts at 0xFFFF, which
  // is also the result for no bytes; the text "123456789" gives 0x29B1, a handy check after a
  // change.
  static const std::array<uint16_t, 256> kTable = MakeCrcTable();
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < count; ++i)
    crc = static_cast<uint16_t>((crc << 8) ^ kTable[static_cast<uint8_t>((crc >> 8) ^ data[i])]);
  return crc;
}

int32_t SorFile::ParseSorFile(ZeltoOtdrData& trace) {
  // Cleared first, so that a file without SupParams does not show the models of the trace loaded
  // before.
  trace.SetOtdrModel("");
  trace.SetUnitModel("");
  if (!trace.HasBlock()) return 0;
  SorContents c;
  // The whole file is parsed before the remaining fields are set, so an image outside the layout
  // changes nothing but the two model names.
  if (!WalkBlocks(trace.RawImage, c)) return 0;
  // Not a failure of the parse: it still returns 1, and ReadSorFile turns the status into a
  // warning.
  if (c.keyEventsDropped) status_ = SorStatusKeyEventsDropped;

  if (c.sup) {
    trace.SetOtdrModel(c.sup->mainframeId.c_str());
    trace.SetUnitModel(c.sup->moduleId.c_str());
  }
  OtdrHeader& h = *trace.Header;
  OtdrSampling& s = *trace.Sampling;
  if (c.gen) {
    const GenBlock& g = *c.gen;
    std::memcpy(trace.LanguageCode, g.language, 3);
    trace.SetCableId(g.cableId.c_str());
    trace.SetFiberId(g.fiberId.c_str());
    trace.SetOriginatingLocation(g.originating.c_str());
    trace.SetTerminatingLocation(g.terminating.c_str());
    trace.SetCableCode(g.cableCode.c_str());
    trace.SetInfoOperator(g.op.c_str());
    trace.SetDataFlag(g.dataFlag);
    h.FixedPoints[FixedPointRef] = TimeToPosition(g.userOffset);
    trace.Modified = 1;
    trace.SetLabel(g.comment.c_str());
  }
  if (c.sup) {
    trace.SetSupplierName(c.sup->supplier.c_str());
    trace.SetMainframeSerial(c.sup->mainframeSerial.c_str());
    trace.SetModuleSerial(c.sup->moduleSerial.c_str());
    trace.SetSoftwareRevision(c.sup->software.c_str());
    trace.SetOtherInfo(c.sup->other.c_str());
  }
  const int32_t keyCount = c.key ? static_cast<int32_t>(c.key->events.size()) : 0;
  if (c.fxd) {
    const FxdBlock& f = *c.fxd;
    trace.Date = f.date;
    h.Wavelength = f.wavelength;
    SetDistanceUnitFromFile(host_.AppData(), f.units);
    h.StartPoint = s.StartOffset = TimeToPosition(f.acquisitionOffset);
    if (f.pulseCount > 0) h.PulseWidth = f.pulses[0].width;
    const double ior = f.groupIndex * 0.00001;
    trace.SetIor(ior);
    // The file has one refractive index, so each section gets it. With five key events sections 0
    // to 5 are filled, one more than there are events, within the limits of the array.
    for (int32_t i = 0; i <= std::min(keyCount, kMaxEventEntries - 1); ++i) trace.SectionIors[i] = ior;
    trace.SetBackscatterLevel(f.backscatter * 100 - 30000);
    trace.AverageDone = f.averages;
    s.AverageDoneLog2 = static_cast<uint16_t>(IntLog2(f.averages));
    h.DistanceRange = TimeToPosition(f.range);
    h.SpliceLossThreshold = f.lossThreshold;
    h.ReturnLossThreshold = f.reflectanceThreshold;
    h.FiberEndThreshold = f.endThreshold;
    trace.Modified = 1;
    // Without a pulse entry the record keeps the pulse width and resolution it had.
    if (f.pulseCount > 0) h.Resolution = RoundToInt(f.pulses[0].spacing * 0.0001 * 200);
  }
  if (c.data) {
    h.NumberOfData = s.SampleCount = static_cast<uint16_t>(c.data->count);
  }
  trace.LevelOffset = 0;
  if (c.data) {
    // The loop runs to the record's own sample count, set from the block just above.
    const int32_t count = trace.GetSampleCount();
    for (int32_t i = 0; i < count; ++i)
      trace.Samples[i] = static_cast<uint16_t>(65535 - c.data->values[static_cast<size_t>(i)]);
  }
  // Has to come after the samples, start offset and resolution are in place, because the event
  // rows are computed from the trace.
  if (c.key) FillEvents(trace, *c.key);
  trace.FiberType = host_.FiberTypeForWavelength(h.Wavelength);
  if (trace.ApproximationApplied == 1) host_.ApplyApproximation(trace);
  if (host_.GetLoadZoomMode() == 1) {
    // A zoom of 0 or less is taken as 1 to keep the division below valid. With a top level of
    // 50000, a range of 40 and a zoom of 2, the visible part is 20000 and the offset 30000; it is
    // never set below 0.
    const double yZoom = trace.ViewState.YZoom > 0 ? trace.ViewState.YZoom : 1.0;
    int32_t y = RoundToInt(static_cast<double>(h.DisplayTopLevel) - RoundToInt(trace.DbRange / yZoom * 1000));
    trace.ViewState.YOffset = std::max(y, 0);
  }
  return 1;
}

// The path, file type and modified flag change only after the image has been taken over, but they
// stay changed when the layout then turns out to be wrong.
int32_t SorFile::ReadSorFile(const char* path, ZeltoOtdrData& trace) {
  status_ = SorStatusDone;
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes) || !trace.SetRawImage(std::move(bytes))) {
    status_ = SorStatusIoFailed;
    return 0;
  }
  StorePath(trace, path);
  trace.Modified = 1;
  trace.FileType = kSorFileType;

  if (!ParseSorFile(trace)) {
    status_ = SorStatusLayout;
  } else {
    // The event list is derived from the tables that ParseSorFile has just filled, so it is loaded
    // only after a successful parse.
    host_.LoadEventsFromTables(trace, 1);
  }
  // After the warning the loss of the key events counts as a successful read, and the caller gets
  // 1.
  if (status_ == SorStatusKeyEventsDropped) {
    host_.ShowWarning(kTextKeyEventsDiffer, kTextKeyEventsLost);
    status_ = SorStatusDone;
  }
  return status_ == SorStatusDone ? 1 : 0;
}

int32_t SorFile::BuildSorImage(ZeltoOtdrData& trace) {
  // The order of the calls is the order of the blocks in the file. Returns 0 without a data block
  // or when the image would be too large; the RawImage is then still the old one.
  if (!trace.HasBlock()) return 0;
  std::vector<BlockImage> blocks;
  blocks.push_back(GenParamsImage(trace));
  blocks.push_back(SupParamsImage(trace));
  blocks.push_back(FxdParamsImage(trace, host_.AppData().DistanceUnit));
  const int32_t entries = trace.UsedEventCount();
  if (entries > 0) blocks.push_back(KeyEventsImage(trace, entries));
  blocks.push_back(DataPtsImage(trace));
  // The two zero bytes reserve the size of the checksum in the map; AssembleSorImage writes the
  // real sum.
  blocks.push_back(BlockImage{"Cksum", 100, {0, 0}});
  std::vector<uint8_t> image;
  if (!AssembleSorImage(blocks, image)) return 0;
  trace.SetRawImage(image.data(), image.size());
  return 1;
}

// The record takes the new path and is marked as modified before anything is written. The mark is
// cleared only when the file has been written, so after a failure the trace still counts as
// unsaved.
int32_t SorFile::WriteSorFile(const char* path, ZeltoOtdrData& trace) {
  status_ = SorStatusDone;
  if (!path) {
    status_ = SorStatusIoFailed;
    return 0;
  }
  StorePath(trace, path);
  trace.Modified = 1;
  if (!BuildSorImage(trace)) {
    status_ = SorStatusIoFailed;
    return 0;
  }
  ZeltoFileRW file(0);
  file.Attach(trace.RawImage.data(), trace.GetRawImageSize());
  if (file.WriteFile(path) == 1) {
    trace.Modified = 0;
  } else {
    status_ = SorStatusIoFailed;
  }
  // The bytes belong to the trace; the file object lets go of them before it is destroyed.
  file.Attach(nullptr, 0);
  return status_ == SorStatusDone ? 1 : 0;
}

// The result is built in a second buffer and swapped in at the very end, so image is unchanged
// whenever 0 is returned. A null label is treated as an empty one.
int32_t SorFile::RelabelImage(std::vector<uint8_t>& image, const char* label) {
  SorContents contents;
  if (!WalkBlocks(image, contents) || !contents.gen) return 0;
  // The map again, with where each entry's size is kept and where its block starts.
  ByteReader in(image);
  int16_t version = 0, blocks = 0;
  int32_t mapSize = 0;
  if (!in.ReadI16(version) || !in.ReadI32(mapSize) || !in.ReadI16(blocks)) return 0;
  struct Entry {
    std::string name;
    size_t sizeAt = 0;
    size_t blockAt = 0;
    int32_t size = 0;
  };
  std::vector<Entry> entries;
  size_t blockAt = static_cast<size_t>(mapSize);
  for (int32_t i = 1; i < blocks; ++i) {
    Entry e;
    int16_t blockVersion = 0;
    if (!ReadText(in, static_cast<size_t>(mapSize), e.name) || !in.ReadI16(blockVersion)) return 0;
    e.sizeAt = in.Position();
    if (!in.ReadI32(e.size) || e.size < 0) return 0;
    e.blockAt = blockAt;
    blockAt += static_cast<size_t>(e.size);
    entries.push_back(std::move(e));
  }
  // The reader keeps the last block of a name the map lists twice: relabel that one.
  const auto named = [&entries](const char* name) {
    // The search runs from the back. The base of a reverse iterator points one past its element,
    // so prev gives the forward iterator to the element found.
    const auto it = std::find_if(entries.rbegin(), entries.rend(), [name](const Entry& e) { return e.name == name; });
    return it == entries.rend() ? entries.end() : std::prev(it.base());
  };
  const auto gen = named("GenParams");
  if (gen == entries.end()) return 0;
  const size_t genEnd = gen->blockAt + static_cast<size_t>(gen->size);
  if (genEnd > image.size() || !in.Seek(gen->blockAt)) return 0;
  GenBlock g;
  if (!ParseGenParams(in, genEnd, g)) return 0;
  const size_t commentEnd = in.Position();  // just after the comment's NUL
  // The comment is the last field, so its start follows from the reader's position: ending at 200
  // with the text "abc", it starts at 200 - 3 - 1 = 196.
  const size_t commentAt = commentEnd - g.comment.size() - 1;

  // A checksum block that matched its bytes before is kept matching.
  const auto sum = named("Cksum");
  bool sumHeld = false;
  // The checksum must lie behind the general parameters, because its place is moved by the growth
  // of the comment further down.
  if (sum != entries.end() && sum->size >= 2 && sum->blockAt + 2 <= image.size() && sum->blockAt > gen->blockAt) {
    ByteReader at(image);
    uint16_t stored = 0;
    // The sum covers everything before its block. One that did not match is left as it is, so
    // relabelling does not make a damaged file look intact.
    sumHeld = at.Seek(sum->blockAt) && at.ReadU16(stored) && stored == CalcSorCrc16(image.data(), sum->blockAt);
  }

  const std::string text(label ? label : "", label ? strnlen(label, kLabelLength) : 0);
  // Negative when the new label is shorter. Replacing "abc" by "abcde" gives 2, and a block size
  // of 50 becomes 52.
  const int64_t growth = static_cast<int64_t>(text.size()) - static_cast<int64_t>(g.comment.size());
  const int64_t newGenSize = gen->size + growth;
  if (newGenSize < 0 || newGenSize > INT32_MAX || static_cast<int64_t>(image.size()) + growth > kSorImageLimit) return 0;

  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(static_cast<int64_t>(image.size()) + growth));
  out.insert(out.end(), image.begin(), image.begin() + static_cast<std::ptrdiff_t>(commentAt));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  out.insert(out.end(), image.begin() + static_cast<std::ptrdiff_t>(commentEnd), image.end());
  // The map lies before the comment, so the position of the size field is still valid in the new
  // buffer. It must be updated before the checksum is computed, since the sum covers the map too.
  ByteWriter sizeField(out.data(), out.size());
  if (!sizeField.Seek(gen->sizeAt)) return 0;
  sizeField.WriteI32(static_cast<int32_t>(newGenSize));
  if (sumHeld) {
    const size_t sumAt = static_cast<size_t>(static_cast<int64_t>(sum->blockAt) + growth);
    ByteWriter sumField(out.data(), out.size());
    if (!sumField.Seek(sumAt)) return 0;
    sumField.WriteU16(CalcSorCrc16(out.data(), sumAt));
  }
  image.swap(out);
  return 1;
}

// The returned pointer is to label_ of this object and is overwritten by the next successful call.
// The trace record is not involved.
const char* SorFile::ReadSorLabel(const char* path) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) {
    status_ = SorStatusIoFailed;
    return nullptr;
  }

  ByteReader in(bytes);
  int32_t mapSize = 0;
  std::vector<MapEntry> entries;
  if (!ReadMap(in, mapSize, entries)) return nullptr;
  // The block after the map is taken as the general parameters; order and sizes are not checked.
  const size_t end = bytes.size();
  std::string text;
  int16_t wavelength = 0;
  int32_t userOffset = 0;
  // One string serves as scratch for all the texts; since the comment is read last, it is what
  // remains in it.
  if (!in.Skip(2) || !ReadText(in, end, text) || !ReadText(in, end, text) || !in.ReadI16(wavelength) ||
      !ReadText(in, end, text) || !ReadText(in, end, text) || !ReadText(in, end, text) || !in.Skip(2) ||
      !in.ReadI32(userOffset) || !ReadText(in, end, text) || !ReadText(in, end, text))
    return nullptr;
  // A longer comment is cut to fit label_ with its NUL.
  const size_t len = std::min(text.size(), sizeof label_ - 1);
  std::memcpy(label_, text.data(), len);
  label_[len] = 0;
  return label_;
}
