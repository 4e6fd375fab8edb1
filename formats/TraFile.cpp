/*
 * Reads and writes two related trace formats, told apart by FileType (0 TRA, 1 TRB), as a chain of
 * blocks. Reading keeps the file as the record's RawImage and walks it block by block into the
 * record. Writing starts from that kept image: each block is copied, the fields the record owns
 * are put over the copy, and the checksums are renewed last, so bytes this code does not interpret
 * survive. The length of block 1 gives the version, which selects the block layout on both paths.
 * Status and label live in arrays per format, so they outlast the short-lived objects of the free
 * functions.
 */
#include "formats/TraFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/EventAnalyzer.h"
#include "core/NumericHelpers.h"
#include "core/TraceFiles.h"
#include "formats/ZeltoFileRW.h"
#include "platform/Bytes.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Text.h"
#include "trace/ZeltoOtdrData.h"

namespace {

using platform::ByteReader;
using platform::ByteWriter;

// Fixed body lengths of the blocks that carry a copy of a part of the data block.
constexpr int32_t kConditionsLength = 198;
constexpr int32_t kHeaderLength = 200;
constexpr int32_t kSamplingLength = 70;
constexpr int32_t kInstrumentLength = 160;
constexpr int32_t kEventTableLength = 1018;
constexpr int32_t kResultTableLength = 2256;
constexpr int32_t kSectionIorLength = 404;
constexpr int32_t kTrbTextLength = 308;
constexpr int32_t kMinIorBlockLength = 76;
// Two bytes for each sample the record can hold; ReadSamples relies on this limit having been
// checked.
constexpr int32_t kMaxSamplesLength = 2 * kMaxSamples;
// The display block's last field ends here.
constexpr int32_t kMinDisplayLength = 30;
// A version 0/1 file knows block ids up to this one.
constexpr int32_t kMaxV1BlockId = 12;
constexpr int32_t kMaxCountedEvents = kEventRowCount - 1;
// Added to each level of a difference trace before it is stored, so that negative differences fit
// the unsigned samples: -100 is stored as 26647.
constexpr int32_t kEncodedDifferenceZero = 26747;
// The three lengths of block 1 by which ImageVersion tells the versions apart.
constexpr int32_t kVersion0DisplayLength = 694;
constexpr int32_t kVersion1DisplayLength = 40;
constexpr int32_t kVersion2HeaderLength = 200;
constexpr int32_t kCommentsPerV1Block = 100;
// A state block variant that carries the per-section IOR flag.
constexpr int32_t kStateVariantWithFlag = 12;

// Set before a walk and replaced when a block names the model. No version 0/1 block does, so such
// files keep these names.
const char* const kTraDefaultModel = "KX5810/5820";
const char* const kTrbDefaultModel = "KX5850";

// Each format's status word and label buffer, kept for the whole run.
int32_t gStatus[2] = {TraStatusDone, TraStatusDone};
// One buffer per format: the next label read of the same format overwrites the text returned
// before.
char gLabel[2][TraFile::kLabelBufferSize] = {};

// The decoded fields only. The header in the file also holds a checksum at offset 12, which the
// reader does not compare.
struct BlockHeader {
  int32_t Id = 0;
  int32_t Variant = 0;
  int32_t Length = 0;
};

// The block header at offset, when it and its body end inside the image. A header must end
// before the image does, so a last block with an empty body never tiles.
bool BlockAt(const uint8_t* data, size_t size, size_t offset, BlockHeader& out) {
  // The test also fails at the end of the image, which is how the lenient walks stop, and it keeps
  // the subtraction in the length check below from wrapping.
  if (offset + TraFile::kBlockHeaderSize >= size) return false;
  ByteReader in(data + offset, TraFile::kBlockHeaderSize);
  int16_t id = 0;
  uint16_t variant = 0;
  int32_t length = 0;
  if (!in.ReadI16(id) || !in.ReadU16(variant) || !in.ReadI32(length)) return false;
  // A negative or overlong body is a layout error.
  if (length < 0 || static_cast<uint64_t>(length) > size - offset - TraFile::kBlockHeaderSize) return false;
  out = {id, variant, length};
  return true;
}

// This and the readers below return 0 for a field outside the body, so a short block needs no
// check of its own where 0 is acceptable. The length must not be negative, since it is converted
// to an unsigned size; BlockAt guarantees that for block bodies.
int32_t I32At(const uint8_t* body, int32_t length, size_t offset) {
  ByteReader in(body, static_cast<size_t>(length));
  int32_t v = 0;
  return in.Seek(offset) && in.ReadI32(v) ? v : 0;
}
int32_t I16At(const uint8_t* body, int32_t length, size_t offset) {
  ByteReader in(body, static_cast<size_t>(length));
  int16_t v = 0;
  return in.Seek(offset) && in.ReadI16(v) ? v : 0;
}
int32_t U16At(const uint8_t* body, int32_t length, size_t offset) {
  ByteReader in(body, static_cast<size_t>(length));
  uint16_t v = 0;
  return in.Seek(offset) && in.ReadU16(v) ? v : 0;
}
int32_t I8At(const uint8_t* body, int32_t length, size_t offset) {
  ByteReader in(body, static_cast<size_t>(length));
  int8_t v = 0;
  return in.Seek(offset) && in.ReadI8(v) ? v : 0;
}
float F32At(const uint8_t* body, int32_t length, size_t offset) {
  uint32_t bits = 0;
  ByteReader in(body, static_cast<size_t>(length));
  if (!in.Seek(offset) || !in.ReadU32(bits)) return 0.0f;
  float f;
  // The bits are copied because reading them through a float pointer would break the aliasing
  // rules.
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
// The text of a fixed field: up to its first NUL, never beyond the field.
std::string TextAt(const uint8_t* body, int32_t length, size_t offset, size_t width) {
  if (offset >= static_cast<size_t>(length)) return {};
  // The width is cut to what the body still holds, so a text without a NUL in the last field stops
  // at the end of the body.
  width = std::min(width, static_cast<size_t>(length) - offset);
  const char* p = reinterpret_cast<const char*>(body + offset);
  return std::string(p, strnlen(p, width));
}

// The Put functions leave the body alone when Seek refuses the offset; no error reaches the
// caller.
void PutI32(uint8_t* body, int32_t length, size_t offset, int32_t v) {
  ByteWriter out(body, static_cast<size_t>(length));
  if (out.Seek(offset)) out.WriteI32(v);
}
void PutI16(uint8_t* body, int32_t length, size_t offset, int32_t v) {
  ByteWriter out(body, static_cast<size_t>(length));
  if (out.Seek(offset)) out.WriteI16(static_cast<int16_t>(v));
}
void PutU16(uint8_t* body, int32_t length, size_t offset, uint32_t v) {
  ByteWriter out(body, static_cast<size_t>(length));
  if (out.Seek(offset)) out.WriteU16(static_cast<uint16_t>(v));
}
// The text and its NUL into a field of width bytes; a text that does not fit is cut at a
// character boundary. Bytes behind the NUL stay as they were.
void PutText(uint8_t* body, int32_t length, size_t offset, size_t width, const char* text) {
  if (offset >= static_cast<size_t>(length) || width == 0) return;
  width = std::min(width, static_cast<size_t>(length) - offset);
  if (!text) text = "";
  size_t cut = strnlen(text, width);
  if (cut == width) {  // too long: cut behind the last whole character that leaves room for the NUL
    // In a field of 4 bytes, "abcd" becomes "abc" and a NUL. When the third byte is a lead byte,
    // its pair would need 4 bytes, so only the first two are kept rather than half a character.
    size_t n = width - 1;
    cut = 0;
    for (size_t i = 0; i < n;) {
      size_t step = platform::IsCp932LeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
      if (i + step > n) break;
      i += step;
      cut = i;
    }
  }
  if (cut) std::memcpy(body + offset, text, cut);
  body[offset + cut] = 0;
}

// A double truncated toward zero, held within the 32-bit range.
int32_t SaturatingAdd(int64_t a, int64_t b) {
  // The sum is formed in 64 bits, so two 32-bit operands cannot overflow before the clamp:
  // INT32_MAX + 1 gives INT32_MAX.
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// 2 to the power of a file's exponent; an exponent beyond the 32-bit count is held at 2^30.
int32_t PowerOfTwo(int32_t exponent) { return int32_t{1} << std::clamp(exponent, 0, 30); }

// The record's own back-scatter grouping by wavelength (-1: no level is kept for it).
int32_t RecordBackscatterGroup(int32_t wavelength) {
  // These groups are not the slots of the file: 16250 is in group 0 here, while
  // TraBackscatterIndex gives it slot 1. Only the sign is used in this code, to decide whether
  // WriteConditions stores a level.
  switch (wavelength) {
    case 8500: case 13100: case 16250: case 16500: return 0;
    case 13000: case 15500: return 1;
    default: return -1;
  }
}

double ViewYOffsetFromTop(const ZeltoOtdrData& record) {
  // A zoom of zero, below zero or NaN counts as 1. With a top level of 48041, a range of 40 and a
  // zoom of 2 the result is 48041 - 20000 = 28041. It can be negative; the caller decides whether
  // that is allowed.
  double yZoom = record.ViewState.YZoom > 0.0 ? record.ViewState.YZoom : 1.0;
  return static_cast<double>(record.Header->DisplayTopLevel) - RoundToInt(record.DbRange / yZoom * 1000.0);
}

// A text that reads as a decimal number of at least 1.02 ("1.02", " 1.10"); anything else no.
bool RevisionAtLeast102(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  double v = 0.0;
  // from_chars ignores the locale and skips no blanks, hence the loop above. It stops at the first
  // character that does not fit, so "1.02b" still counts as 1.02, while an empty text or one with
  // a leading "+" is refused.
  auto [ptr, ec] = std::from_chars(text, text + std::strlen(text), v);
  return ec == std::errc() && ptr != text && v >= 1.02;
}

}  // namespace

// ---- small tables ----

uint16_t TraFile::CalcChecksum(const uint8_t* data, size_t size) {
  // The bytes are added up and only the low 16 bits are returned: a total of 65537 gives 1.
  uint32_t sum = 0;
  for (size_t i = 0; i < size; ++i) sum += data[i];
  return static_cast<uint16_t>(sum);
}

int32_t TraFile::TraBackscatterIndex(int32_t wavelength) {
  return wavelength == 13000 || wavelength == 15500 || wavelength == 16250 ? 1 : 0;
}

int32_t TraFile::TraIorIndex(int32_t wavelength, int32_t unitCode) {
  // The unit code moves the limits: 13000 is index 1 for unit code 2 but index 0 for the others.
  if (unitCode == 2) return wavelength <= 8500 ? 0 : wavelength <= 13000 ? 1 : 2;
  return wavelength <= 13100 ? 0 : wavelength <= 15500 ? 1 : 2;
}

int32_t TraFile::TrbWavelengthIndex(int32_t wavelength, int32_t unitType) {
  // Unit type 8 has four groups, so the result can be 3. The four back-scatter slots have room for
  // that, but the three IOR slots do not, and code that addresses those must test the index first.
  switch (unitType) {
    case 3: return wavelength <= 8500 ? 0 : wavelength <= 13000 ? 1 : 2;
    case 4: case 5: return wavelength <= 16500 ? 0 : 1;
    case 6: return wavelength <= 15500 ? 0 : wavelength <= 16250 ? 1 : 2;
    case 8: return wavelength <= 13100 ? 0 : wavelength <= 15500 ? 1 : wavelength <= 16250 ? 2 : 3;
    default: return wavelength <= 13100 ? 0 : wavelength <= 15500 ? 1 : 2;
  }
}

int32_t TraFile::FiberTypeForWavelength(int32_t wavelength) { return FiberTypeOfWavelength(wavelength); }

int32_t TraFile::ImageVersion(const uint8_t* data, size_t size) {
  size_t offset = 0;
  BlockHeader h;
  while (BlockAt(data, size, offset, h)) {
    // Block 1 is the display block in versions 0 and 1 and the header block in version 2, and its
    // length differs in each. A block 1 of another length is passed over, and an image in which no
    // known length turns up before the walk ends counts as version 1.
    if (h.Id == 1) {
      if (h.Length == kVersion0DisplayLength) return 0;
      if (h.Length == kVersion1DisplayLength) return 1;
      if (h.Length == kVersion2HeaderLength) return 2;
    }
    offset += kBlockHeaderSize + static_cast<size_t>(h.Length);
  }
  return 1;
}

// ---- the format object ----

TraFile::TraFile(int32_t fileType) : FileType(fileType == 1 ? 1 : 0) {}

int32_t TraFile::GetStatus() const { return gStatus[FileType]; }

// Stores the version in the record as well as returning it; both ParseBlocks and Rebuild determine
// it anew from the current image.
int32_t TraFile::BlockVersion(ZeltoOtdrData& record) const {
  record.LayoutVersion = ImageVersion(record.RawImage.data(), record.RawImage.size());
  return record.LayoutVersion;
}

int32_t TraFile::BackscatterFileIndex(const ZeltoOtdrData& record) const {
  // Needs the wavelength, and for TRB also the unit type, which comes from another block. On the
  // first walk that type may still be the record's former one, which the second walk corrects.
  return IsTrb() ? TrbWavelengthIndex(record.Header->Wavelength, record.GetUnitType())
                 : TraBackscatterIndex(record.Header->Wavelength);
}

int32_t TraFile::Read(const char* path, ZeltoOtdrData& record, const TraFileContext& context) {
  gStatus[FileType] = TraStatusDone;
  // Straight into one buffer, with the file buffer's size limit: through the file buffer a load
  // took one more allocation and copy.
  std::vector<uint8_t> bytes;
  // When the file cannot be read, the record keeps its former image, path and type.
  if (!record.HasBlock() || !path || !*path ||
      platform::ReadWholeFile(path, bytes, kMaxWholeFileSize) != platform::ReadResult::Ok) {
    gStatus[FileType] = TraStatusFailed;
    return 0;
  }
  int32_t result = ReadImage(bytes.data(), bytes.size(), record, context);
  // Path and type are set even when the layout was refused, so a result of 0 does not mean an
  // unchanged record.
  std::snprintf(record.Path, sizeof record.Path, "%s", path);
  record.FileType = FileType;
  return result;
}

// Puts the bytes into the record first and parses that kept image, the one a later Write starts
// from. After a layout error the record holds whatever the blocks before the error had set.
int32_t TraFile::ReadImage(const uint8_t* data, size_t size, ZeltoOtdrData& record, const TraFileContext& context) {
  gStatus[FileType] = TraStatusDone;
  if (!record.HasBlock() || !record.SetRawImage(size ? data : nullptr, size)) {
    gStatus[FileType] = TraStatusFailed;
    return 0;
  }
  record.Modified = 1;
  record.FileType = FileType;
  bool ok = ParseBlocks(record, context);
  // TRB values depend on later blocks (unit type, revision, level offset): a second walk
  // makes them agree whatever the block order.
  if (ok && IsTrb()) ok = ParseBlocks(record, context);
  if (!ok) {
    gStatus[FileType] = TraStatusLayout;
    return 0;
  }
  // The event entries are built once, after the last walk, when tables, comments and header have
  // their final values.
  record.LoadEventsFromTables(1);
  return 1;
}

bool TraFile::ParseBlocks(ZeltoOtdrData& record, const TraFileContext& context) {
  int32_t version = BlockVersion(record);
  record.SetOtdrModel(IsTrb() ? kTrbDefaultModel : kTraDefaultModel);
  // Counted anew on each walk. Without a sample block it stays 0, and then only a header with a
  // sample count of 0 passes the check below.
  SamplesRead = 0;
  const uint8_t* data = record.RawImage.data();
  size_t size = record.RawImage.size();
  size_t offset = 0;
  for (;;) {
    BlockHeader h;
    // The walk succeeds only when a block ends exactly at the end of the image. An empty image,
    // stray bytes behind the last block or a body that runs over the end all end here.
    if (!BlockAt(data, size, offset, h)) return false;
    const uint8_t* body = data + offset + kBlockHeaderSize;
    bool ok = version == 2 ? ReadBlockV2(record, h.Id, h.Variant, body, h.Length)
                           : ReadBlockV1(record, h.Id, body, h.Length);
    if (!ok) return false;
    offset += kBlockHeaderSize + static_cast<size_t>(h.Length);
    if (offset == size) break;
  }

  OtdrHeader& header = *record.Header;
  // The sample count indexes the sample array: it must lie within the array and the samples
  // the file holds.
  if (header.NumberOfData > kMaxSamples || header.NumberOfData > SamplesRead) return false;
  OtdrSampling& sampling = *record.Sampling;
  // The header has the last word: a sampling block may hold other values for these fields, and the
  // copy makes both structures agree whatever the block order.
  sampling.DistanceRange = header.DistanceRange;
  sampling.PulseWidth = static_cast<uint16_t>(header.PulseWidth);
  sampling.Attenuator = static_cast<uint16_t>(header.Attenuator);
  sampling.DisplayTopLevel = header.DisplayTopLevel;
  sampling.StartOffset = header.StartPoint;
  sampling.Resolution = header.Resolution;
  sampling.SampleCount = header.NumberOfData;

  record.FiberType = FiberTypeForWavelength(header.Wavelength);
  // This waits until the sample count has been checked and all samples are in place.
  if (record.ApproximationApplied == 1) record.ApplyApproximation();
  // Sets the offset from the top level and the zoom, held at 0: a top level of 15000 with a range
  // of 40 and a zoom of 1 would give -25000 and becomes 0.
  if (context.LoadZoomMode == 1) record.ViewState.YOffset = std::max(0, RoundToInt(ViewYOffsetFromTop(record)));
  return true;
}

void TraFile::ReadSamples(ZeltoOtdrData& record, const uint8_t* body, int32_t length) {
  ByteReader in(body, static_cast<size_t>(length));
  // Both callers refuse a body longer than kMaxSamplesLength, so n cannot exceed kMaxSamples.
  int32_t n = length / 2;
  ParseSamples(in, record.Samples, static_cast<size_t>(n));
  // An odd last byte lands in the low byte of the next sample, as a byte copy would put it.
  if ((length & 1) && n < kMaxSamples)
    record.Samples[n] = static_cast<uint16_t>((record.Samples[n] & 0xFF00u) | body[length - 1]);
  // The largest block counts, and a lone last byte does not: 5 bytes are 2 samples.
  SamplesRead = std::max(SamplesRead, n);
  // LevelOffset comes from the instrument block, which may lie behind the samples; the second walk
  // then picks the right encoding.
  if (IsTrb())
    record.LevelEncoding = record.LevelOffset != 0 ? LevelEncodingPlain0 : LevelEncodingPlain;
  else
    record.LevelEncoding = LevelEncodingPlain0;
}

// Event comments: entry 0 has none; then one text per entry, up to a NUL or 60 bytes.
static void ReadComments(ZeltoOtdrData& record, const uint8_t* body, int32_t length) {
  record.Events[0].Comment[0] = 0;
  int32_t pos = 0;
  // The loop covers every entry, not just those in the body, so entries the body no longer reaches
  // become empty instead of keeping the comments of a former trace.
  for (int32_t entry = 1; entry < kMaxEventEntries; ++entry) {
    char* out = record.Events[entry].Comment;
    int32_t n = 0;
    while (pos < length && n < kEventCommentLength && body[pos] != 0) out[n++] = static_cast<char>(body[pos++]);
    if (n < kEventCommentLength && pos < length) ++pos;  // the NUL
    out[n] = 0;
  }
}

static void ReadLabelBlock(ZeltoOtdrData& record, const uint8_t* body, int32_t length) {
  // The body need not end in a NUL: the buffer is zeroed and one byte longer than the most that is
  // copied.
  char label[kLabelLength + 1] = {};
  size_t n = static_cast<size_t>(std::min(length, kLabelLength));
  std::memcpy(label, body, n);
  record.SetLabel(label);
}

static bool ReadTable(const uint8_t* body, int32_t length, OtdrEventTable& table) {
  ByteReader in(body, static_cast<size_t>(length));
  if (!table.Parse(in)) return false;
  // A count beyond the rows would run past the table wherever it is used.
  if (static_cast<int16_t>(table.Count) > kMaxCountedEvents) table.Count = kMaxCountedEvents;
  return true;
}

static bool ReadTable(const uint8_t* body, int32_t length, OtdrResultTable& table) {
  ByteReader in(body, static_cast<size_t>(length));
  if (!table.Parse(in)) return false;
  if (table.Count > kMaxCountedEvents) table.Count = kMaxCountedEvents;
  return true;
}

bool TraFile::ReadBlockV1(ZeltoOtdrData& record, int32_t id, const uint8_t* body, int32_t length) {
  OtdrHeader& header = *record.Header;
  switch (id) {
    case 0:
      ReadLabelBlock(record, body, length);
      return true;
    case 1:
      if (length < kMinDisplayLength) return false;
      ReadDisplayBlock(record, body);
      return true;
    // These blocks are accepted without being interpreted and stay in the kept image. An id
    // outside the known ones makes the file a layout error, unlike in version 2, where it is
    // skipped.
    case 2: case 5: case 10: case 12:
      return true;
    case 3: {
      if (length != kConditionsLength) return false;
      ByteReader in(body, static_cast<size_t>(length));
      // The fields are read into a copy that replaces the header only when all of them were there,
      // so a failed read leaves the header whole. Starting from the present header keeps the
      // fields this block does not carry.
      OtdrHeader h = header;
      bool ok = true;
      for (auto& text : h.ModeTexts) ok = ok && in.ReadBytes(text, kShortTextSize);
      ok = ok && in.ReadI16(h.Wavelength) && in.ReadI16(h.PulseWidth) && in.ReadI16(h.Attenuator) &&
           in.ReadU16(h.NumberOfData) && in.ReadI32(h.DistanceRange) && in.Skip(4) && in.ReadI32(h.DisplayRange) &&
           in.ReadI32(h.StartPoint) && in.ReadI32(h.Resolution) && in.ReadBytes(h.RangeText, kShortTextSize) &&
           in.ReadU16(h.AverageSetLog2);
      for (auto& w : h.InstrumentWords) ok = ok && in.ReadU16(w);
      ok = ok && in.ReadI32(h.Cursor);
      for (auto& m : h.Markers) ok = ok && in.ReadI32(m);
      for (auto& p : h.FixedPoints) ok = ok && in.ReadI32(p);
      // This layout holds the threshold in 16 bits and the record in a wider field, so it goes
      // through a local variable.
      uint16_t returnLoss = 0;
      ok = ok && in.ReadBytes(h.ApproximationMethod, kShortTextSize) && in.ReadU16(h.InstrumentWord180) &&
           in.ReadU16(h.SpliceLossThreshold) && in.ReadU16(returnLoss);
      for (auto& b : h.BackscatterLevels) ok = ok && in.ReadU16(b);
      ok = ok && in.ReadU16(h.FiberEndThreshold) && in.ReadI16(h.TotalRlCoefficient);
      if (!ok) return false;
      h.ReturnLossThreshold = returnLoss;
      // The texts fill their fields in the file without a guaranteed NUL; the byte behind each one
      // ends it.
      for (auto& text : h.ModeTexts) text[kShortTextSize] = 0;
      h.RangeText[kShortTextSize] = 0;
      h.ApproximationMethod[kShortTextSize] = 0;
      header = h;
      // Must follow the assignment above, because the slot depends on the wavelength just read.
      // Slot 1, for example, lies at offset 188.
      record.SetBackscatterLevel(U16At(body, length, 186 + 2 * BackscatterFileIndex(record)));
      record.Modified = 1;
      return true;
    }
    case 4: {
      if (length != kSamplingLength) return false;
      ByteReader in(body, static_cast<size_t>(length));
      if (!record.Sampling->Parse(in)) return false;
      // The file holds the exponent of the count reached.
      record.AverageDone = PowerOfTwo(record.Sampling->AverageDoneLog2);
      // Written back from the count so that the two agree: an exponent of 40 is held at a count of
      // 2^30, and the stored exponent must not stay at 40.
      record.Sampling->AverageDoneLog2 = static_cast<uint16_t>(IntLog2(record.AverageDone));
      return true;
    }
    case 6:
      if (length > kMaxSamplesLength) return false;
      ReadSamples(record, body, length);
      return true;
    case 7:
      return length == kEventTableLength && ReadTable(body, length, *record.EventTable);
    case 8:
      return length == kResultTableLength && ReadTable(body, length, *record.ResultTable);
    case 9:
      ReadComments(record, body, length);
      return true;
    case 11: {
      if (length < kMinIorBlockLength) return false;
      // The file counts in steps of 0.00001, so 146800 is an IOR of 1.468. Version 2 uses steps of
      // 0.000001.
      double ior = I32At(body, length, 8) * 0.00001;
      record.SetIor(ior);
      // This layout has a single IOR, so every section gets the same one.
      for (auto& s : record.SectionIors) s = ior;
      record.AverageSet = PowerOfTwo(U16At(body, length, 20));
      header.AverageSetLog2 = static_cast<uint16_t>(IntLog2(record.AverageSet));
      record.ApproximationApplied = U16At(body, length, 14) != 0 ? 1 : 0;
      return true;
    }
    default:
      return false;
  }
}

void TraFile::ReadDisplayBlock(ZeltoOtdrData& record, const uint8_t* body) {
  // The caller has made sure of at least this many bytes; a longer body is accepted and its rest
  // ignored.
  const int32_t len = kMinDisplayLength;
  int32_t a = I32At(body, len, 0);
  int32_t b = I32At(body, len, 4);
  int32_t c = I32At(body, len, 12);
  float d = F32At(body, len, 16);
  int32_t e = I16At(body, len, 24);
  int32_t f = I32At(body, len, 26);
  ::ViewState& view = record.ViewState;
  // The two factors together multiply by 10. As the result is truncated, not rounded, merging or
  // reordering them could shift it by one.
  view.XOffset = TruncateToInt(b * 0.00001 * 1000000.0);
  // The stored value counts downward from 48041: 8041 in the file gives a top level of 40000.
  record.Header->DisplayTopLevel = SaturatingAdd(48041, -int64_t{c});
  // A zero span divisor leaves the zoom as it was.
  if (e != 0) {
    double z = d / (e * 8.0);
    // The dividend is taken from the file as raw float bits and may be infinite or NaN; such a
    // value leaves the zoom as it was.
    if (std::isfinite(z)) view.YZoom = z;
  }
  if (f != 0) {
    double z = a / (f * 10.0);
    if (std::isfinite(z)) view.XZoom = z;
  }
  // Comes last because it is computed from the top level and the zoom set above.
  view.YOffset = RoundToInt(ViewYOffsetFromTop(record));
}

bool TraFile::ReadBlockV2(ZeltoOtdrData& record, int32_t id, int32_t variant, const uint8_t* body, int32_t length) {
  OtdrHeader& header = *record.Header;
  switch (id) {
    case 0:
      // Block 0 differs between the formats: a bare label of any length in TRA, a fixed record of
      // several texts in TRB.
      if (!IsTrb()) {
        ReadLabelBlock(record, body, length);
        return true;
      }
      if (length != kTrbTextLength) return false;
      ReadTrbTextBlock(record, body);
      return true;
    case 1: {
      if (length != kHeaderLength) return false;
      ByteReader in(body, static_cast<size_t>(length));
      if (!header.Parse(in)) return false;
      // The exponent goes through the count and back, so that one beyond 30 does not stay in the
      // header.
      record.AverageSet = PowerOfTwo(header.AverageSetLog2);
      header.AverageSetLog2 = static_cast<uint16_t>(IntLog2(record.AverageSet));
      record.Modified = 1;
      // Uses the wavelength just parsed. The levels start 2 bytes later than in the version 0/1
      // block because the return-loss threshold before them is 32 bits wide here.
      record.SetBackscatterLevel(U16At(body, length, 188 + 2 * BackscatterFileIndex(record)));
      return true;
    }
    case 2:
      if (length != kInstrumentLength) return false;
      ReadInstrumentBlock(record, body);
      return true;
    case 3:
      if (length > kMaxSamplesLength) return false;
      ReadSamples(record, body, length);
      return true;
    case 4:
      return length == kEventTableLength && ReadTable(body, length, *record.EventTable);
    case 5:
      return length == kResultTableLength && ReadTable(body, length, *record.ResultTable);
    case 6:
      ReadComments(record, body, length);
      return true;
    case 8:
      ReadStateBlock(record, variant, body, length);
      return true;
    case 9:
      if (length != kSectionIorLength) return false;
      // Entry 1 is at offset 0 and entry 2 at offset 4; entry 0 is not stored and keeps the IOR
      // from block 2. Block 2 gives all sections one value, which these replace when this block
      // comes after it.
      for (int32_t k = 1; k < kMaxEventEntries; ++k) record.SectionIors[k] = I32At(body, length, 4 * (k - 1)) * 0.000001;
      return true;
    default:  // summary blocks and ids this program does not know
      return true;
  }
}

void TraFile::ReadTrbTextBlock(ZeltoOtdrData& record, const uint8_t* body) {
  const int32_t len = kTrbTextLength;
  record.SetLabel(TextAt(body, len, 0, 66).c_str());
  record.SetOtdrModel(TextAt(body, len, 66, 12).c_str());
  record.SetUnitModel(TextAt(body, len, 78, 12).c_str());
  // The instrument block needs the revision to decide about the level offset, one reason for the
  // second walk of a TRB image.
  record.SetSoftwareRevision(TextAt(body, len, 90, 12).c_str());
  char serial[16];
  // Serial numbers are stored as integers and shown with at least eight digits: 1234 becomes
  // "00001234". The buffer holds even the longest negative number.
  std::snprintf(serial, sizeof serial, "%08d", I32At(body, len, 102));
  record.SetMainframeSerial(serial);
  std::snprintf(serial, sizeof serial, "%08d", I32At(body, len, 106));
  record.SetModuleSerial(serial);
  record.SetCableId(TextAt(body, len, 114, 38).c_str());
  record.SetFiberId(TextAt(body, len, 152, 38).c_str());
  record.SetOriginatingLocation(TextAt(body, len, 190, 38).c_str());
  record.SetTerminatingLocation(TextAt(body, len, 228, 38).c_str());
  record.SetCableCode(TextAt(body, len, 266, 38).c_str());
  record.SetDataFlag(TextAt(body, len, 304, 4).c_str());
}

void TraFile::ReadInstrumentBlock(ZeltoOtdrData& record, const uint8_t* body) {
  const int32_t len = kInstrumentLength;
  OtdrHeader& header = *record.Header;
  ::ViewState& view = record.ViewState;
  int32_t unit = I16At(body, len, 2);
  int32_t iorIndex;
  if (IsTrb()) {
    record.SetUnitType(unit);
    iorIndex = TrbWavelengthIndex(header.Wavelength, unit);
  } else {
    int32_t mainframe = I16At(body, len, 0);
    // Replaces the default model set at the start of the walk; a mainframe code other than 0 or 1
    // leaves it empty.
    record.SetOtdrModel(mainframe == 0 ? "KX5810" : mainframe == 1 ? "KX5820" : "");
    static const char* const kUnits[5][2] = {{"KX5815A", "KX5825A"}, {"KX5815C", "KX5825C"}, {"KX5819A", "KX5829A"},
                                             {"KX5813A", "KX5823A"}, {"", "KX5825B"}};
    // A unit code outside the table keeps the former unit model, while an unknown mainframe clears
    // it. Unit 4 has a name for mainframe 1 only.
    if (unit >= 0 && unit <= 4) record.SetUnitModel(mainframe == 0 || mainframe == 1 ? kUnits[unit][mainframe] : "");
    iorIndex = TraIorIndex(header.Wavelength, unit);
  }
  // Three IOR slots; a fourth wavelength group has none (offset 16 is the view offset).
  if (iorIndex <= 2) {
    // Index 1, for example, reads offset 8, where 1468000 means 1.468. This must come before the
    // horizontal zoom below, which uses the record's IOR.
    double ior = I32At(body, len, 4 + 4 * static_cast<size_t>(iorIndex)) * 0.000001;
    record.SetIor(ior);
    for (auto& s : record.SectionIors) s = ior;
  }
  int32_t xOffset = I32At(body, len, 16);
  // The file holds the offset relative to the start point. A negative one is ignored and the view
  // offset stays as it was.
  if (xOffset >= 0) view.XOffset = SaturatingAdd(header.StartPoint, xOffset);

  static const int32_t kScaleSteps[6] = {1, 2, 5, 10, 20, 40};
  int32_t stepCode = I16At(body, len, 132);
  if (stepCode >= 0 && stepCode <= 5) {
    // Integer division: 50000 with step code 3 gives 50000 / 10 = 5000. A quotient of 0 makes the
    // divisor 0, and the zoom is then left alone.
    int32_t q = I32At(body, len, 56) / kScaleSteps[stepCode];
    double divisor = q * 500.0 * ZeltoOtdrData::GetDistanceFactor(record.GetIor());
    if (divisor != 0.0) {
      double z = header.DistanceRange / divisor;
      if (std::isfinite(z)) view.XZoom = z;
    }
  }
  static const double kTraDivisors[6] = {40, 16, 8, 4, 1.6, 0.8};
  static const double kTrbDivisors[6] = {60, 40, 16, 8, 4, 1.6};
  int32_t vCode = I16At(body, len, 60);
  // The same code means different spans in the two formats: code 3 is 4 for TRA and 8 for TRB.
  // Codes outside the table fall back to 40 for both. With a range of 40, TRA code 3 gives a zoom
  // of 10.
  double vDivisor = vCode >= 0 && vCode <= 5 ? (IsTrb() ? kTrbDivisors : kTraDivisors)[vCode] : 40.0;
  view.YZoom = record.DbRange / vDivisor;

  record.AverageDone = I32At(body, len, 70);
  // Here the file holds the count itself, not its exponent, so the exponent is derived from it.
  record.Sampling->AverageDoneLog2 = static_cast<uint16_t>(IntLog2(record.AverageDone));
  // Held to the size of the arrays, since the count tells how many of their entries are in use.
  // The loop below fills all entries regardless of it.
  record.LevelStepData.Count = std::clamp(I16At(body, len, 74), 0, OtdrLevelSteps::kMaxSteps);
  for (int32_t i = 0; i < OtdrLevelSteps::kMaxSteps; ++i) {
    record.LevelStepData.Positions[i] = I32At(body, len, 76 + 4 * static_cast<size_t>(i));
    record.LevelStepData.Heights[i] = static_cast<uint16_t>(U16At(body, len, 96 + 2 * static_cast<size_t>(i)));
  }
  // Depends on the mode texts of the header block; when the third one begins with "O", the record
  // keeps its former value.
  if (header.ModeTexts[2][0] != 'O') record.InitialDisplayTop = I32At(body, len, 120) * 0.001;
  // The stored number counts steps of 0.055, so 1000 becomes 55.
  record.AveragingTimeDone = RoundToInt(I32At(body, len, 124) * 0.055);
  static const int32_t kTimeSet[11] = {10, 20, 30, 60, 120, 180, 300, 600, 1200, 1800, 359999};
  int32_t timeCode = I16At(body, len, 128);
  // The code selects from the table, so 3 means 60; a code outside it gives 0.
  record.AveragingTimeSet = timeCode >= 0 && timeCode <= 10 ? kTimeSet[timeCode] : 0;
  if (I16At(body, len, 130) == 1) record.AveragingMode = 1;
  if (IsTrb()) {
    record.Date = I32At(body, len, 140);
    // Only the first six characters of the model are compared, so a longer name that begins with
    // them qualifies too. Model and revision come from block 0; when that block lies behind this
    // one, the offset is taken on the second walk, before or after which ReadSamples uses it to
    // choose the level encoding.
    if (std::strncmp(record.GetOtdrModel(), "KX5850", 6) == 0 && RevisionAtLeast102(record.GetSoftwareRevision()))
      record.LevelOffset = I32At(body, len, 156);
  }
}

// The state block has no fixed length: only the fields inside it are read.
void TraFile::ReadStateBlock(ZeltoOtdrData& record, int32_t variant, const uint8_t* body, int32_t length) {
  if (length >= 4) record.ApproximationApplied = U16At(body, length, 2) != 0 ? 1 : 0;
  if (IsTrb()) {
    // The flag exists in one block variant only and sits 2 bytes further on than in TRA.
    // WriteBlock uses the same two offsets, so both places must change together.
    if (variant == kStateVariantWithFlag && length >= 384) record.PerSectionIor = I16At(body, length, 382);
    // The operator text takes all that is left of the body, so its room depends on the block's
    // length.
    if (length > 398) record.SetInfoOperator(TextAt(body, length, 398, static_cast<size_t>(length - 398)).c_str());
    return;
  }
  if (length >= 32) {
    platform::LocalTime t;
    t.year = I16At(body, length, 26);
    t.month = I8At(body, length, 28);
    t.day = I8At(body, length, 29);
    t.hour = I8At(body, length, 30);
    t.minute = I8At(body, length, 31);
    // The block stores the time to the minute only.
    t.second = 0;
    record.SetLocalDate(t);
  }
  if (variant == kStateVariantWithFlag && length >= 382) record.PerSectionIor = I16At(body, length, 380);
}

// ---- writing ----

// The kept image must be this format's block sequence, with every block the writer refreshes
// at the length its fields need (an image kept from another format never passes).
bool TraFile::CheckImage(const std::vector<uint8_t>& image, int32_t version) const {
  size_t offset = 0;
  for (;;) {
    BlockHeader h;
    if (!BlockAt(image.data(), image.size(), offset, h)) return false;
    // An exact length, an upper limit and a lower limit; -1 means that the first two do not apply.
    // A block without a rule passes at any length.
    int32_t need = -1, most = -1, least = 0;
    if (version == 2) {
      switch (h.Id) {
        case 0: if (IsTrb()) need = kTrbTextLength; break;
        case 1: need = kHeaderLength; break;
        case 2: need = kInstrumentLength; break;
        case 3: most = kMaxSamplesLength; break;
        case 4: need = kEventTableLength; break;
        case 5: need = kResultTableLength; break;
        case 9: need = kSectionIorLength; break;
        default: break;
      }
    } else {
      // ReadBlockV1 refuses the same ids, so an image that could not be read back is not written
      // either.
      if (h.Id < 0 || h.Id > kMaxV1BlockId) return false;
      switch (h.Id) {
        case 1: least = kMinDisplayLength; break;
        case 3: need = kConditionsLength; break;
        case 4: need = kSamplingLength; break;
        case 6: most = kMaxSamplesLength; break;
        case 7: need = kEventTableLength; break;
        case 8: need = kResultTableLength; break;
        case 11: least = kMinIorBlockLength; break;
        default: break;
      }
    }
    if ((need >= 0 && h.Length != need) || (most >= 0 && h.Length > most) || h.Length < least) return false;
    offset += kBlockHeaderSize + static_cast<size_t>(h.Length);
    // Reached only when the blocks fill the image exactly. Rebuild relies on this and walks the
    // image afterwards without testing each header again.
    if (offset == image.size()) return true;
  }
}

static int32_t CommentLength(const ZeltoOtdrData& record, int32_t entry) {
  // An unused entry still takes one byte, its NUL. WriteComments must write exactly what is
  // counted here.
  if (entry >= record.UsedEventCount()) return 1;
  return static_cast<int32_t>(strnlen(record.Events[entry].Comment, kEventCommentLength)) + 1;
}

// Rebuild asks twice, once to size the new image and once to fill it. Both answers must agree, so
// nothing this depends on may change in between.
int32_t TraFile::NewBodyLength(const ZeltoOtdrData& record, int32_t version, int32_t id, const uint8_t* body,
                               int32_t length, bool labelOnly) const {
  if (id == 0 && (version != 2 || !IsTrb()))
    return static_cast<int32_t>(strnlen(record.Label, kLabelLength)) + 1;
  if (labelOnly) return length;
  if (id == 9 && version != 2) {
    int32_t total = 0;
    for (int32_t entry = 1; entry <= kCommentsPerV1Block; ++entry) total += CommentLength(record, entry);
    return total;
  }
  if (id == 6 && version == 2) {
    // Version 2 keeps the number of texts found in the old body, counted by their NULs. With three
    // texts, two used events and the comment "splice" in entry 1, the new length is 7 + 1 + 1 = 9.
    int32_t texts = static_cast<int32_t>(std::count(body, body + length, uint8_t{0}));
    int32_t total = 0;
    for (int32_t entry = 1; entry <= texts; ++entry) total += CommentLength(record, entry);
    return total;
  }
  return length;
}

int32_t TraFile::Write(const char* path, ZeltoOtdrData& record, const TraFileContext& context) {
  gStatus[FileType] = TraStatusDone;
  std::snprintf(record.Path, sizeof record.Path, "%s", path ? path : "");
  // Stays set when anything below fails and is cleared only after the file has been written.
  record.Modified = 1;
  if (!RebuildImage(record, context)) {
    gStatus[FileType] = TraStatusFailed;
    return 0;
  }
  ZeltoFileRW file(0);
  // The file is written from the record's own image, which has already been replaced at this
  // point; a failed write therefore leaves the rebuilt image in the record.
  file.Attach(record.RawImage.data(), record.GetRawImageSize());
  if (file.WriteFile(path) != 1) {
    gStatus[FileType] = TraStatusFailed;
    return 0;
  }
  record.Modified = 0;
  return 1;
}

int32_t TraFile::RebuildImage(ZeltoOtdrData& record, const TraFileContext& context) {
  return Rebuild(record, context, false);
}

int32_t TraFile::RelabelImage(ZeltoOtdrData& record, const char* label) {
  // An image without the block the reader takes the label from would keep reading with its
  // old label: such a relabel is refused, the record and its image left as they were.
  if (!HasLabelBlock(record.RawImage)) return 0;
  // Kept so that a rebuild that fails can put the former label back.
  char before[sizeof record.Label];
  std::memcpy(before, record.Label, sizeof before);
  record.SetLabel(label ? label : "");
  if (Rebuild(record, TraFileContext{}, true)) return 1;
  std::memcpy(record.Label, before, sizeof before);
  return 0;
}

bool TraFile::HasLabelBlock(const std::vector<uint8_t>& image) const {
  BlockHeader h;
  for (size_t offset = 0; BlockAt(image.data(), image.size(), offset, h);
       offset += kBlockHeaderSize + static_cast<size_t>(h.Length))
    if (h.Id == 0) return true;
  return false;
}

int32_t TraFile::Rebuild(ZeltoOtdrData& record, const TraFileContext& context, bool labelOnly) {
  // A record last read as the other format is refused, since its image has other blocks under the
  // same ids.
  if (!record.HasBlock() || record.FileType != FileType) return 0;
  int32_t version = BlockVersion(record);
  const std::vector<uint8_t>& old = record.RawImage;
  if (!CheckImage(old, version)) return 0;

  // The new size first: the label and comment blocks change their lengths.
  size_t total = 0;
  for (size_t offset = 0; offset < old.size();) {
    BlockHeader h;
    // The result needs no test: CheckImage has already walked the same bytes to their end.
    BlockAt(old.data(), old.size(), offset, h);
    const uint8_t* body = old.data() + offset + kBlockHeaderSize;
    total += kBlockHeaderSize + static_cast<size_t>(NewBodyLength(record, version, h.Id, body, h.Length, labelOnly));
    offset += kBlockHeaderSize + static_cast<size_t>(h.Length);
  }
  if (total >= static_cast<size_t>(kMaxWholeFileSize)) return 0;

  // Built beside the old image, which is still the source of every copy below. The zero fill
  // supplies the bytes of a body that grows.
  std::vector<uint8_t> image(total, 0);
  size_t to = 0;
  for (size_t offset = 0; offset < old.size();) {
    BlockHeader h;
    BlockAt(old.data(), old.size(), offset, h);
    const uint8_t* oldBody = old.data() + offset + kBlockHeaderSize;
    int32_t newLength = NewBodyLength(record, version, h.Id, oldBody, h.Length, labelOnly);
    // The whole header is copied, so that id, variant and the bytes not interpreted here stay; the
    // length is then replaced, and the checksum follows in StoreBlockSums.
    std::memcpy(image.data() + to, old.data() + offset, kBlockHeaderSize);
    uint8_t* body = image.data() + to + kBlockHeaderSize;
    // The old body goes in first, so that WriteBlock need only overwrite the fields it knows. The
    // smaller length is used because a shorter label or comment makes the body shrink.
    std::memcpy(body, oldBody, static_cast<size_t>(std::min(newLength, h.Length)));
    PutI32(image.data() + to, kBlockHeaderSize, 4, newLength);
    // A relabel skips WriteBlock, so other edits held in the record do not slip into the image
    // along with the label.
    if (!labelOnly) {
      WriteBlock(record, version, context, h.Id, h.Variant, oldBody, h.Length, body, newLength);
    } else if (h.Id == 0) {
      // The TRB text record keeps its other texts; the label is its first field.
      const size_t field = version == 2 && IsTrb() ? 66 : static_cast<size_t>(newLength);
      PutText(body, newLength, 0, field, record.Label);
    }
    offset += kBlockHeaderSize + static_cast<size_t>(h.Length);
    to += kBlockHeaderSize + static_cast<size_t>(newLength);
  }
  // Needs all bodies in final form, because the sums cover every byte of them and the summary
  // blocks hold offsets in the new image.
  StoreBlockSums(image, version);
  // The first change to the kept image; every refusal above leaves it as it was.
  record.RawImage.swap(image);
  return 1;
}

static void WriteComments(const ZeltoOtdrData& record, uint8_t* body, int32_t length, int32_t texts) {
  ByteWriter out(body, static_cast<size_t>(length));
  for (int32_t entry = 1; entry <= texts; ++entry) {
    if (entry < record.UsedEventCount()) {
      const char* c = record.Events[entry].Comment;
      // Cut at the same limit as in CommentLength, so the texts fill the body exactly.
      out.WriteBytes(c, strnlen(c, kEventCommentLength));
    }
    out.WriteU8(0);
  }
}

// The marker, cursor and threshold fields of a conditions copy. v0/1 narrows the return-loss
// threshold to 16 bits, which moves the fields behind it back by 2.
static void WriteConditions(ZeltoOtdrData& record, uint8_t* body, int32_t length, bool wide, int32_t fileIndex) {
  const OtdrHeader& h = *record.Header;
  PutI32(body, length, 52, h.Cursor);
  for (int32_t i = 0; i < 6; ++i) PutI32(body, length, 56 + 4 * static_cast<size_t>(i), h.Markers[i]);
  PutI32(body, length, 164, h.FixedPoints[FixedPointRef]);
  const char* method = record.IsTwoPointMethod() ? "TPA" : "LSA";
  ByteWriter out(body, static_cast<size_t>(length));
  // Four bytes: the three letters and their NUL.
  if (out.Seek(176)) out.WriteBytes(method, 4);
  PutU16(body, length, 182, h.SpliceLossThreshold);
  if (wide)
    PutI32(body, length, 184, h.ReturnLossThreshold);
  else
    PutU16(body, length, 184, static_cast<uint32_t>(h.ReturnLossThreshold));
  // Four levels of 2 bytes follow from here. In the wide layout slot 3 is at 194 and ends where
  // the fibre end threshold begins at 196.
  size_t levels = wide ? 188 : 186;
  // A wavelength the record keeps no level for leaves the file's level as it is.
  if (RecordBackscatterGroup(h.Wavelength) >= 0)
    PutU16(body, length, levels + 2 * static_cast<size_t>(fileIndex), static_cast<uint32_t>(record.GetBackscatterLevel()));
  PutU16(body, length, wide ? 196 : 194, h.FiberEndThreshold);
}

void TraFile::WriteBlock(ZeltoOtdrData& record, int32_t version, const TraFileContext& context, int32_t id,
                         int32_t variant, const uint8_t* oldBody, int32_t oldLength, uint8_t* body, int32_t length) {
  auto writeTable = [&](auto& table) {
    ByteWriter out(body, static_cast<size_t>(length));
    table.Serialise(out);
  };
  auto writeSamples = [&] {
    // Samples of other traces are never rewritten; the bytes copied from the old image stand. For
    // a difference trace a sum below 1 is stored as 1 and one above the largest raw level as that
    // level.
    if (record.TraceKind != TraceKindDifference) return;
    ByteWriter out(body, static_cast<size_t>(length));
    for (int32_t i = 0; i < length / 2; ++i)
      out.WriteU16(static_cast<uint16_t>(std::clamp(record.GetLevel(i) + kEncodedDifferenceZero, 1, kMaxRawLevel)));
  };
  // The plain label body was sized for this text and its NUL by NewBodyLength, so the text fits
  // without being cut.
  if (id == 0 && (version != 2 || !IsTrb())) {
    PutText(body, length, 0, static_cast<size_t>(length), record.Label);
    return;
  }
  if (version != 2) {
    switch (id) {
      case 3: WriteConditions(record, body, length, false, BackscatterFileIndex(record)); break;
      case 6: writeSamples(); break;
      case 7: writeTable(*record.EventTable); break;
      case 8: writeTable(*record.ResultTable); break;
      case 9: WriteComments(record, body, length, kCommentsPerV1Block); break;
      case 11:
        // The inverse of the reader's step: 1.468 is stored as 146800. Rounding matters, since the
        // product may come out just below the whole number.
        PutI32(body, length, 8, RoundToInt(record.GetIor() * 100000.0));
        PutU16(body, length, 14, static_cast<uint32_t>(record.ApproximationApplied));
        break;
      default: break;
    }
    return;
  }
  switch (id) {
    case 0: {  // TRB text record: the editable texts, each inside its field
      // Models, revision and serial numbers are not put back; they keep the bytes copied from the
      // old image.
      PutText(body, length, 0, 66, record.Label);
      PutText(body, length, 114, 38, record.GetCableId());
      PutText(body, length, 152, 38, record.GetFiberId());
      PutText(body, length, 190, 38, record.GetOriginatingLocation());
      PutText(body, length, 228, 38, record.GetTerminatingLocation());
      PutText(body, length, 266, 38, record.GetCableCode());
      PutText(body, length, 304, 4, record.GetDataFlag());
      break;
    }
    case 1: WriteConditions(record, body, length, true, BackscatterFileIndex(record)); break;
    case 2: {
      // The unit is taken from the block itself, as the reader does, so the IOR goes back into the
      // slot it was read from. Index 3 has no slot, and the IOR is then not stored here.
      int32_t unit = I16At(body, length, 2);
      int32_t index = IsTrb() ? TrbWavelengthIndex(record.Header->Wavelength, unit)
                              : TraIorIndex(record.Header->Wavelength, unit);
      if (index <= 2) PutI32(body, length, 4 + 4 * static_cast<size_t>(index), RoundToInt(record.GetIor() * 1000000.0));
      if (IsTrb()) {
        ByteWriter out(body, static_cast<size_t>(length));
        // Two letters and their NUL.
        if (out.Seek(136)) out.WriteBytes(context.Language == 0 ? "JP" : "EN", 3);
      }
      break;
    }
    case 3: writeSamples(); break;
    case 4: writeTable(*record.EventTable); break;
    case 5: writeTable(*record.ResultTable); break;
    case 6: {
      // Counted in the old body, because the new one may have been cut or extended and would give
      // another number. NewBodyLength counts the same bytes.
      int32_t texts = static_cast<int32_t>(std::count(oldBody, oldBody + oldLength, uint8_t{0}));
      WriteComments(record, body, length, texts);
      break;
    }
    case 8:
      if (length >= 4) PutU16(body, length, 2, static_cast<uint32_t>(record.ApproximationApplied));
      if (variant == kStateVariantWithFlag) {
        size_t at = IsTrb() ? 382 : 380;
        if (static_cast<size_t>(length) >= at + 2) PutI16(body, length, at, record.PerSectionIor);
      }
      if (IsTrb() && length > 398)
        PutText(body, length, 398, static_cast<size_t>(length - 398), record.GetInfoOperator());
      break;
    case 9:
      // Only sections of events in use are stored; the other entries keep the values of the old
      // image.
      for (int32_t k = 1; k < record.UsedEventCount(); ++k)
        PutI32(body, length, 4 * static_cast<size_t>(k - 1), RoundToInt(record.SectionIors[k] * 1000000.0));
      break;
    default: break;
  }
}

// Every block's body sum, and in each summary block the running sum and the file offset of
// the blocks before it; the summary words are part of the summary block's own sum.
void TraFile::StoreBlockSums(std::vector<uint8_t>& image, int32_t version) const {
  // Sums every header and body passed so far, modulo 65536.
  uint16_t running = 0;
  size_t offset = 0;
  // The rebuilt image tiles by construction; its lengths are the ones just written.
  while (offset + kBlockHeaderSize <= image.size()) {
    uint8_t* header = image.data() + offset;
    uint8_t* body = header + kBlockHeaderSize;
    int32_t id = I16At(header, kBlockHeaderSize, 0);
    int32_t length = I32At(header, kBlockHeaderSize, 4);
    if (length < 0 || static_cast<size_t>(length) > image.size() - offset - kBlockHeaderSize) break;
    // Id 7 is a summary block in version 2 only; in versions 0 and 1 it is the event table and
    // must not be overwritten.
    bool summary = id == 10 || (version == 2 && id == 7);
    if (summary) {
      // These words go in before the body sum is taken, or the sum would cover their old values.
      PutU16(body, length, 0, running);
      PutI32(body, length, 2, static_cast<int32_t>(offset));
    }
    uint16_t bodySum = CalcChecksum(body, static_cast<size_t>(length));
    // Stored before the header is summed on the next line, so the running sum includes the new
    // checksum and not the one copied from the old image.
    PutU16(header, kBlockHeaderSize, 12, bodySum);
    running = static_cast<uint16_t>(running + CalcChecksum(header, kBlockHeaderSize) + bodySum);
    offset += kBlockHeaderSize + static_cast<size_t>(length);
  }
}

// Takes the text from the body of the first block, whatever its id, without walking the chain or
// touching the status word. A length of 0 gives an empty text, not null.
const char* TraFile::ReadLabel(const char* path) {
  std::vector<uint8_t> bytes;
  // The label reader needs the first block only; a file the readers would refuse for its
  // size still shows its label.
  constexpr size_t kLabelReadLimit = size_t{1} << 20;
  if (platform::ReadWholeFile(path, bytes, kLabelReadLimit) != platform::ReadResult::Ok) return nullptr;
  ByteReader in(bytes);
  int32_t n = 0;
  if (!in.Seek(4) || !in.ReadI32(n) || !in.Seek(kBlockHeaderSize)) return nullptr;
  // A negative length reads nothing sensible.
  if (n < 0) return nullptr;
  // A longer body is cut to the label's maximum; a file that ends before that many bytes yields
  // null.
  n = std::min(n, kLabelLength);
  char* label = gLabel[FileType];
  if (!in.ReadBytes(label, static_cast<size_t>(n))) return nullptr;
  label[n] = 0;
  return label;
}

// ---- the design's free operations ----

int32_t ReadTraFile(const char* path, ZeltoOtdrData& record, const TraFileContext& context) {
  // The object lives for this call only; GetTraStatus can still report the outcome because the
  // status is kept outside it.
  return TraFile(0).Read(path, record, context);
}
int32_t WriteTraFile(const char* path, ZeltoOtdrData& record, const TraFileContext& context) {
  return TraFile(0).Write(path, record, context);
}
int32_t GetTraStatus() { return TraFile(0).GetStatus(); }
const char* ReadTraLabel(const char* path) { return TraFile(0).ReadLabel(path); }
int32_t TraBlockVersion(ZeltoOtdrData& record) { return TraFile(0).BlockVersion(record); }

int32_t ReadTrbFile(const char* path, ZeltoOtdrData& record, const TraFileContext& context) {
  // The 1 selects the TRB layout and its own status and label slots, so a TRA read in between does
  // not disturb them.
  return TraFile(1).Read(path, record, context);
}
int32_t WriteTrbFile(const char* path, ZeltoOtdrData& record, const TraFileContext& context) {
  return TraFile(1).Write(path, record, context);
}
int32_t GetTrbStatus() { return TraFile(1).GetStatus(); }
const char* ReadTrbLabel(const char* path) { return TraFile(1).ReadLabel(path); }
int32_t TrbBlockVersion(ZeltoOtdrData& record) { return TraFile(1).BlockVersion(record); }
