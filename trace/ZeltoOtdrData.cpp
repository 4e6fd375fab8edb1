/*
 * Keeps a trace's measured data in one heap block and reaches its parts through raw pointers that
 * are derived again whenever the block is replaced. Samples are stored as 16-bit raw values and
 * read as levels through the trace's encoding and offset, while positions become sample indexes
 * through the header's resolution and the start offset. Fibre lengths follow from positions and
 * the refractive index, section by section where the trace has one for each section. A record
 * without a block stays usable: the sample and position methods then give 0 or do nothing.
 */
#include "trace/ZeltoOtdrData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/NumericHelpers.h"

namespace {

// Copies at most size - 1 bytes of text and a NUL; a zero-sized buffer is left alone.
char* CopyBounded(char* buffer, size_t size, const char* text) {
  if (!buffer || size == 0) return buffer;
  size_t n = text ? strnlen(text, size - 1) : 0;
  // The source may overlap the buffer, as when a label is set from a part of itself, so the bytes
  // are moved, not copied.
  if (n) std::memmove(buffer, text, n);
  buffer[n] = 0;
  return buffer;
}

// A stored text counts as set whatever its length; only a null given to the setter brings the
// unset text back.
const char* TextOr(const std::optional<std::string>& t, const char* unset) { return t ? t->c_str() : unset; }

void StoreText(std::optional<std::string>& t, const char* text) {
  // The new string is built before the old one is released, so a setter may be given the pointer
  // its own getter returned.
  if (text)
    t = std::string(text);
  else
    t.reset();
}

constexpr const char* kDefaultDataFlag = "CC";
constexpr const char* kDefaultSupplierName = "VEKT ELECTRIC CO.,LTD.";

}  // namespace

// ---- OtdrFileData: construction, block and copy ----

OtdrFileData::OtdrFileData() {
  // When memory is short the record is left without a block and with Ior and SectionIors at 0. Ior
  // is scaled by 10^6, SectionIors are plain ratios: 1480000 and 1.48 are the same index.
  if (AllocateDataBlock()) {
    SetDefaults();
    Ior = kDefaultIor;
    for (auto& s : SectionIors) s = 1.48;
  }
}

OtdrFileData::OtdrFileData(const OtdrFileData& other) { *this = other; }

OtdrFileData& OtdrFileData::operator=(const OtdrFileData& other) {
  if (this == &other) return *this;
  // The block is copied before this record changes. If there is no memory for it, the copy goes on
  // with a null block and keeps the other fields, so a caller that needs samples has to ask
  // HasBlock.
  std::unique_ptr<OtdrDataBlock> block;
  if (other.Block) {
    block.reset(new (std::nothrow) OtdrDataBlock(*other.Block));
  }
  RawImage = other.RawImage;
  Modified = other.Modified;
  std::memcpy(Label, other.Label, sizeof Label);
  Label[kLabelLength] = 0;
  Block = std::move(block);
  // The part pointers are derived from the new block and not copied: the other record's pointers
  // would lead into its block and dangle once it is gone.
  SetPartPointers();
  FiberType = other.FiberType;
  AveragingMode = other.AveragingMode;
  AverageDone = other.AverageDone;
  AverageSet = other.AverageSet;
  AveragingTimeDone = other.AveragingTimeDone;
  AveragingTimeSet = other.AveragingTimeSet;
  Ior = other.Ior;
  std::copy(std::begin(other.SectionIors), std::end(other.SectionIors), SectionIors);
  DbRange = other.DbRange;
  Date = other.Date;
  OtdrModel = other.OtdrModel;
  UnitModel = other.UnitModel;
  UnitType = other.UnitType;
  Operator = other.Operator;
  CableType = other.CableType;
  CableLength = other.CableLength;
  Location = other.Location;
  TestSite1 = other.TestSite1;
  TestSite2 = other.TestSite2;
  Weather = other.Weather;
  Temperature = other.Temperature;
  PerSectionIor = other.PerSectionIor;
  LayoutVersion = other.LayoutVersion;
  CableId = other.CableId;
  FiberId = other.FiberId;
  OriginatingLocation = other.OriginatingLocation;
  TerminatingLocation = other.TerminatingLocation;
  CableCode = other.CableCode;
  InfoOperator = other.InfoOperator;
  DataFlag = other.DataFlag;
  SupplierName = other.SupplierName;
  MainframeSerial = other.MainframeSerial;
  ModuleSerial = other.ModuleSerial;
  SoftwareRevision = other.SoftwareRevision;
  OtherInfo = other.OtherInfo;
  return *this;
}

OtdrFileData::~OtdrFileData() = default;

// Has to run after each change of Block. All parts are null or all are set together, which is why
// methods that test Header alone may go on to use Sampling.
void OtdrFileData::SetPartPointers() {
  OtdrDataBlock* b = Block.get();
  Header = b ? &b->Header : nullptr;
  Sampling = b ? &b->Sampling : nullptr;
  MarkerResult = b ? &b->MarkerResult : nullptr;
  EventTable = b ? &b->EventTable : nullptr;
  ResultTable = b ? &b->ResultTable : nullptr;
  Samples = b ? b->Samples : nullptr;
  Spare1 = b ? b->Spare1 : nullptr;
  Spare2 = b ? b->Spare2 : nullptr;
  Spare3 = b ? b->Spare3 : nullptr;
}

int32_t OtdrFileData::AllocateDataBlock() {
  // Value-initialised: every field and spare byte starts at zero.
  Block.reset(new (std::nothrow) OtdrDataBlock());
  // The old block is gone even when the allocation failed, so the pointers are refreshed in both
  // cases.
  SetPartPointers();
  return Block ? 1 : 0;
}

void OtdrFileData::FreeBuffers() {
  Block.reset();
  SetPartPointers();
  FreeRawImage();
}

void OtdrFileData::SetDefaults() {
  if (!Block) return;
  Header->SetDefaults();
  // The sampling defaults take the header as input, so the header is filled first.
  Sampling->SetDefaults(*Header);
  MarkerResult->SetDefaults();
  // Area 1's 16-bit word at byte 10, little-endian.
  Spare1[10] = static_cast<uint8_t>(34200 & 0xFF);
  // 34200 is 133 x 256 + 152, so byte 10 gets 152 and byte 11 gets 133 whatever the byte order of
  // the machine.
  Spare1[11] = static_cast<uint8_t>(34200 >> 8);
  ClearEventTables();
}

void OtdrFileData::ClearEventTables() {
  if (!Block) return;
  EventTable->Count = 0;
  EventTable->StartIndex = 0;
  EventTable->EndIndex = 0;
  EventTable->LastIndex = 0;
  ResultTable->Count = 0;
  ResultTable->EndAtLastSample = 0;
  ResultTable->EndPosition = 0;
  ResultTable->EndReturnLossBound = 0;
  ResultTable->EndReturnLoss = 0;
  ResultTable->TotalLoss = 0;
  ResultTable->TotalReturnLoss = 0;
  ResultTable->TotalUnitLoss = 0;
  for (int32_t row = 0; row < kEventRowCount; ++row) ClearEventRow(row);
}

void OtdrFileData::ClearEventRow(int32_t row) {
  // An empty row is marked by its code, not by zeros, and a row number outside the table is
  // ignored.
  if (!Block || row < 0 || row >= kEventRowCount) return;
  OtdrEventRow& e = EventTable->Rows[row];
  e.Code = kEmptyEventCode;
  e.M1 = e.M2 = e.Y2 = e.M3 = 0;
  OtdrResultRow& r = ResultTable->Rows[row];
  r.Position = 0;
  r.SpliceLoss = 0;
  r.ReturnLossBound = 0;
  r.ReturnLoss = 0;
}

bool OtdrFileData::SetRawImage(const uint8_t* data, size_t size) {
  // The size is tested before the pointer, so a null image with a size above the limit is refused
  // and does not clear the kept one.
  if (size > static_cast<size_t>(kMaxRawImageSize)) return false;
  if (!data || size == 0) {
    RawImage.clear();
    return true;
  }
  RawImage.assign(data, data + size);
  return true;
}

bool OtdrFileData::SetRawImage(std::vector<uint8_t>&& image) {
  if (image.size() > static_cast<size_t>(kMaxRawImageSize)) return false;
  RawImage = std::move(image);
  image.clear();
  return true;
}

void OtdrFileData::FreeRawImage() {
  // Clearing alone would keep the capacity; the shrink asks for the memory to be given back.
  RawImage.clear();
  RawImage.shrink_to_fit();
}

// ---- label, IOR, date ----

char* OtdrFileData::GetLabel(char* buffer, size_t size) const { return CopyBounded(buffer, size, Label); }

void OtdrFileData::SetLabel(const char* text) { CopyBounded(Label, sizeof Label, text); }

double OtdrFileData::GetIor() const { return Ior * 1e-6; }

void OtdrFileData::SetIor(double ior) {
  // Rounded, not cut: a product that lands just under a whole number in binary would otherwise
  // lose one unit. 1.4675 is kept as 1467500.
  Ior = RoundToInt(ior * 1e6);
  Modified = 1;
}

int32_t OtdrFileData::GetLocalDate(platform::LocalTime& out) const {
  if (Date == 0) return 0;
  return platform::ToLocalTime(Date, out) ? 1 : 0;
}

int32_t OtdrFileData::SetLocalDate(const platform::LocalTime& in) {
  int64_t seconds = 0;
  // Times before 1970 are accepted as negative stamps. The stamp 0 itself is stored too, but
  // GetLocalDate then reads it as unset.
  if (!platform::FromLocalTime(in, seconds) || seconds < INT32_MIN || seconds > INT32_MAX) return 0;
  Date = static_cast<int32_t>(seconds);
  return 1;
}

// ---- texts ----

#define ZELTO_MEASUREMENT_TEXT(Name)                                                                      \
  const char* OtdrFileData::Get##Name() const { return TextOr(Name, ""); }                                \
  char* OtdrFileData::Copy##Name(char* buffer, size_t size) const { return CopyBounded(buffer, size, Get##Name()); } \
  void OtdrFileData::Set##Name(const char* text) { StoreText(Name, text); }

// The pointer a getter returns leads into the record's own string and holds only until that text
// is set again or the record is assigned or destroyed.
ZELTO_MEASUREMENT_TEXT(OtdrModel)
ZELTO_MEASUREMENT_TEXT(UnitModel)
ZELTO_MEASUREMENT_TEXT(Operator)
ZELTO_MEASUREMENT_TEXT(CableType)
ZELTO_MEASUREMENT_TEXT(Location)
ZELTO_MEASUREMENT_TEXT(TestSite1)
ZELTO_MEASUREMENT_TEXT(TestSite2)
ZELTO_MEASUREMENT_TEXT(Weather)
ZELTO_MEASUREMENT_TEXT(Temperature)
#undef ZELTO_MEASUREMENT_TEXT

#define ZELTO_INFO_TEXT(Name, Unset)                                                 \
  const char* OtdrFileData::Get##Name() const { return TextOr(Name, Unset); }        \
  void OtdrFileData::Set##Name(const char* text) {                                   \
    StoreText(Name, text);                                                           \
    Modified = 1;                                                                    \
  }

ZELTO_INFO_TEXT(CableId, "")
ZELTO_INFO_TEXT(FiberId, "")
ZELTO_INFO_TEXT(OriginatingLocation, "")
ZELTO_INFO_TEXT(TerminatingLocation, "")
ZELTO_INFO_TEXT(CableCode, "")
ZELTO_INFO_TEXT(InfoOperator, "")
ZELTO_INFO_TEXT(DataFlag, kDefaultDataFlag)
ZELTO_INFO_TEXT(SupplierName, kDefaultSupplierName)
ZELTO_INFO_TEXT(MainframeSerial, "")
ZELTO_INFO_TEXT(ModuleSerial, "")
ZELTO_INFO_TEXT(SoftwareRevision, "")
ZELTO_INFO_TEXT(OtherInfo, "")
#undef ZELTO_INFO_TEXT

// ---- OtdrDataData ----

int32_t OtdrDataData::UsedEventCount() const { return std::clamp<int32_t>(EventCount, 0, kMaxEventEntries); }

// ---- samples and levels ----

int32_t ZeltoOtdrData::GetSampleCount() const {
  // The cap keeps a larger stored count from widening the index range that GetLevel and SetLevel
  // accept.
  return Sampling ? std::min<int32_t>(Sampling->SampleCount, kMaxSamples) : 0;
}

namespace {

// In the difference encoding raw 20727 is level 0, 20827 is 100 and raw 0 is an ordinary -20727.
// In the others raw 0 means no signal and gives 0 without the offset, while raw 1000 with the
// standard offset 12041 gives 13041. The 64-bit argument keeps the sum from overflowing before it
// is clamped.
inline int32_t LevelOfRaw(int64_t r, int32_t encoding, int32_t offset) {
  if (encoding == LevelEncodingDifference) return static_cast<int32_t>(std::max<int64_t>(r - kDifferenceZeroRaw, INT32_MIN));
  if (r == 0) return 0;
  // Any encoding but the difference reads as level above the offset.
  return static_cast<int32_t>(std::clamp<int64_t>(r + offset, INT32_MIN, INT32_MAX));
}

}  // namespace

int32_t ZeltoOtdrData::LevelFromRaw(int32_t raw) const { return LevelOfRaw(raw, LevelEncoding, LevelOffset); }

void ZeltoOtdrData::LevelsFromRaw(const uint16_t* raw, int32_t count, int32_t* out) const {
  const int32_t encoding = LevelEncoding, offset = LevelOffset;
  // Only the upper end needs a test: a raw sample is at most 65535 and never negative, so the sum
  // cannot fall below the offset. The results equal those of LevelOfRaw.
  if (encoding != LevelEncodingDifference && offset <= INT32_MAX - 65535) {
    // No level of this offset leaves the 32-bit range: a plain sum, which the compiler vectorises.
    for (int32_t i = 0; i < count; ++i) out[i] = raw[i] == 0 ? 0 : raw[i] + offset;
    return;
  }
  for (int32_t i = 0; i < count; ++i) out[i] = LevelOfRaw(raw[i], encoding, offset);
}

// The inverse of LevelFromRaw for a trace with the standard offset: level 13041 gives raw 1000,
// and any level up to 12041 gives 0, which reads back as no signal. A difference is held at raw 1
// or above, so it never takes the value 0.
int32_t ZeltoOtdrData::RawFromLevel(int32_t level) const {
  if (LevelEncoding == LevelEncodingDifference)
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{level} + kDifferenceZeroRaw, 1, kMaxRawLevel));
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{level} - kStandardLevelOffset, 0, kMaxRawLevel));
}

int32_t ZeltoOtdrData::GetLevel(int32_t index) const {
  if (index < 0 || index >= GetSampleCount()) return 0;
  return LevelFromRaw(Samples[index]);
}

// A returned 0 is ambiguous in the plain encodings, where a low level is also stored as raw 0.
// Modified is not raised.
int32_t ZeltoOtdrData::SetLevel(int32_t index, int32_t level) {
  if (index < 0 || index >= GetSampleCount()) return 0;
  int32_t raw = RawFromLevel(level);
  Samples[index] = static_cast<uint16_t>(raw);
  return raw;
}

uint16_t* ZeltoOtdrData::GetSamples() { return Samples; }
const uint16_t* ZeltoOtdrData::GetSamples() const { return Samples; }

// While an approximation has put its result into Samples, the measured values are in SavedSamples.
// The pointer must not be kept across a call that changes or drops that copy.
const uint16_t* ZeltoOtdrData::GetMeasuredSamples() const {
  return SavedSamples.empty() ? Samples : SavedSamples.data();
}

double ZeltoOtdrData::GetAveragingProgress() const {
  double done = AveragingMode != 0 ? AveragingTimeDone : AverageDone;
  double set = AveragingMode != 0 ? AveragingTimeSet : AverageSet;
  // A target of 0 counts as finished and avoids the division; running past the target is held at
  // 1.0, so 120 of 100 does not give 1.2.
  if (set == 0) return 1.0;
  return std::min(done / set, 1.0);
}

void ZeltoOtdrData::MakeDifference(const ZeltoOtdrData& first, const ZeltoOtdrData& second) {
  // The levels are taken before anything of this record changes: this record may be either trace.
  const int32_t n = GetSampleCount();
  std::vector<int32_t> diff(static_cast<size_t>(n), 0);
  // GetLevel gives 0 outside the samples, which would pass for a real level; positions that either
  // trace does not cover are therefore left at difference 0.
  auto inside = [](const ZeltoOtdrData& t, int32_t p) {
    return t.Sampling && p >= t.Sampling->StartOffset && p < t.IndexToDistance(t.GetSampleCount());
  };
  for (int32_t i = 0; i < n; ++i) {
    int32_t p = IndexToDistance(i);
    if (inside(first, p) && inside(second, p)) {
      // The traces are matched by position, not by index, because their resolution and start may
      // differ: position 100 from start 0 is index 50 at resolution 20 but index 25 at resolution
      // 40.
      int64_t d = int64_t{second.GetLevel(second.DistanceToIndex(p))} - first.GetLevel(first.DistanceToIndex(p));
      diff[static_cast<size_t>(i)] = static_cast<int32_t>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
    }
  }
  // The encoding has to change before the SetLevel loop, which converts through it. From here a
  // difference of 0 is stored as 20727, and the range that fits is -20726 to 32767.
  LevelEncoding = LevelEncodingDifference;
  TraceKind = TraceKindDifference;
  // The saved samples belong to the trace as it was; kept, they would still be returned as the
  // measured samples of the difference.
  SavedSamples.clear();
  SavedSamples.shrink_to_fit();
  ApproximationApplied = 0;
  for (int32_t i = 0; i < n; ++i) SetLevel(i, diff[static_cast<size_t>(i)]);
}

// ---- cursor, approximation method, back-scatter ----

void ZeltoOtdrData::SetCursor(int32_t position) {
  if (Header) Header->Cursor = position;
  // A cursor set by position no longer stands for an event entry, so the selection is dropped. The
  // position is stored without a range check.
  SelectedEvent = -1;
  Modified = 1;
}

int32_t ZeltoOtdrData::IsTwoPointMethod() {
  // Asking also invalidates the marker result, so the next reading of a marker loss is computed
  // again; this is why the method is not const.
  MarkerResultValid = 0;
  return Header && Header->ApproximationMethod[0] == 'T' ? 1 : 0;
}

const char* ZeltoOtdrData::SetApproximationMethod(int32_t method) {
  const char* text = method == 1 ? "TPA" : "LSA";
  if (Header) {
    // The three letters are copied without a NUL, so the field is zeroed first to leave nothing of
    // an older text behind them.
    std::memset(Header->ApproximationMethod, 0, sizeof Header->ApproximationMethod);
    std::memcpy(Header->ApproximationMethod, text, 3);
  }
  Modified = 1;
  MarkerResultValid = 0;
  // The pointer leads into the block and lasts as long as it does. Without a block nothing is
  // stored and the chosen name is returned as a constant.
  return Header ? Header->ApproximationMethod : text;
}

namespace {
// Which back-scatter level a wavelength (0.1 nm) uses: 0, 1, or -1 for none.
int32_t BackscatterGroup(int32_t wavelength) {
  // Only exact values match: 13100 (1310 nm) uses level 0 and 15500 (1550 nm) level 1, but 13101
  // has none.
  switch (wavelength) {
    case 8500: case 13100: case 16250: case 16500: return 0;
    case 13000: case 15500: return 1;
    default: return -1;
  }
}
}  // namespace

int32_t ZeltoOtdrData::GetBackscatterLevel() const {
  if (!Header) return 0;
  int32_t g = BackscatterGroup(Header->Wavelength);
  // A wavelength without a group reads as 0, which cannot be told from a stored level of 0;
  // setting a level for it stores nothing but still raises Modified.
  return g < 0 ? 0 : Header->BackscatterLevels[g];
}

void ZeltoOtdrData::SetBackscatterLevel(int32_t level) {
  if (Header) {
    int32_t g = BackscatterGroup(Header->Wavelength);
    // The field is 16-bit: a level beyond it is held at its end, not wrapped.
    if (g >= 0) Header->BackscatterLevels[g] = ClampToWord(level);
  }
  Modified = 1;
}

// ---- positions, indexes, lengths ----

double ZeltoOtdrData::DistanceToIndexExact(double position) const {
  if (!Header || Header->Resolution == 0) return 0.0;
  // Resolution covers ten samples: with resolution 50 and start 100, position 150 is index 10, and
  // IndexToDistanceExact leads back to 150. The index is not limited to the samples, and a
  // position before the start gives a negative one.
  return (position - Sampling->StartOffset) / Header->Resolution * 10.0;
}

int32_t ZeltoOtdrData::DistanceToIndex(int32_t position) const { return RoundToInt(DistanceToIndexExact(position)); }

double ZeltoOtdrData::IndexToDistanceExact(double index) const {
  if (!Header) return 0.0;
  return Header->Resolution * index * 0.1 + Sampling->StartOffset;
}

int32_t ZeltoOtdrData::IndexToDistance(int32_t index) const { return RoundToInt(IndexToDistanceExact(index)); }

// At an IOR of 1.48 the factor is about 1.01281, so 1000000 position units are about 1.0128 km of
// fibre.
double ZeltoOtdrData::GetDistanceFactor(double ior) { return ior > 0.0 ? 1.49896229 / ior : 0.0; }

// Relies on entries in ascending position. A position on an entry belongs to the section that ends
// there: with entries at 0, 1000 and 5000, position 1000 gives 1, 1001 gives 2 and 5001 gives -1.
int32_t ZeltoOtdrData::FindSection(int32_t position) const {
  const int32_t n = UsedEventCount();
  for (int32_t i = 0; i < n; ++i)
    if (Events[i].Position >= position) return i;
  return -1;
}

double ZeltoOtdrData::GetSectionIor(int32_t position) const {
  int32_t i = FindSection(position);
  // Beyond the last entry, or with section values switched off, the IOR of the whole trace
  // applies.
  return i >= 0 && PerSectionIor != 0 ? SectionIors[i] : GetIor();
}

// Adds up the sections between the two positions, each with its own IOR. With entries at 0, 1000
// and 5000, the way from 500 to 6000 is 500 units with SectionIors[1], 4000 with SectionIors[2]
// and the last 1000 with the trace's IOR.
double ZeltoOtdrData::GetLengthBetween(int32_t a, int32_t b) const {
  const int32_t n = UsedEventCount();
  // The factor 1.0 makes the subtraction floating point, so positions far apart cannot overflow 32
  // bits; the sign follows from the order of a and b.
  if (n == 0 || PerSectionIor == 0) return GetDistanceFactor(GetIor()) * (double{1.0} * b - a);
  double lo = std::min(a, b);
  const double hi = std::max(a, b);
  double sum = 0.0;
  int32_t i = 0;
  while (i < n && Events[i].Position < lo) ++i;
  while (i <= n && lo < hi) {
    // The pass with i equal to n is the stretch after the last entry; it must not read Events[n]
    // and ends the loop.
    const bool last = i >= n;
    const double ior = last ? GetIor() : SectionIors[i];
    const double end = !last && Events[i].Position < hi ? Events[i].Position : hi;
    sum += GetDistanceFactor(ior) * (end - lo);
    if (last) break;
    // When the entry lies at or beyond hi, this step ends the loop, as the stretch up to hi has
    // been added.
    lo = Events[i].Position;
    ++i;
  }
  // The walk ran from the lower to the higher position, so the sign for a b before a is put back
  // here.
  return b < a ? -sum : sum;
}
