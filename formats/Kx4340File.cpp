/*
 * Moves data between a file's bytes and a trace record through the record's RawImage. A read takes
 * the whole file into that image, decodes the header, then the samples, then the event rows; each
 * step relies on what the one before put into the record. A write patches chosen fields inside the
 * same image and stores it, so bytes that RefreshDot4Header does not touch go back as they were
 * read, and a record without a kept image cannot be written. Reads and writes report through
 * status_, while the label reader bypasses the record altogether.
 */
#include "formats/Kx4340File.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "analysis/EventAnalyzer.h"
#include "core/NumericHelpers.h"
#include "formats/ZeltoFileRW.h"
#include "platform/Bytes.h"
#include "platform/Files.h"
#include "trace/ZeltoOtdrData.h"

using platform::ByteReader;
using platform::ByteWriter;

namespace {

// Header offsets.
constexpr size_t kMainframeAt = 0;
constexpr size_t kUnitAt = 2;
constexpr size_t kWavelengthAt = 4;
constexpr size_t kRangeAt = 6;
constexpr size_t kPulseAt = 8;
constexpr size_t kAttenuatorAt = 10;
constexpr size_t kResolutionAt = 12;
constexpr size_t kStartPointAt = 14;
constexpr size_t kZoomFactorAt = 18;
constexpr size_t kZoomMultiplierAt = 20;
constexpr size_t kLeftEdgeAt = 22;
constexpr size_t kLevelScaleAt = 24;
constexpr size_t kViewTopAt = 26;
constexpr size_t kSampleCountAt = 34;
constexpr size_t kIorAt = 36;  // + 4 x wavelength code
constexpr size_t kCursorAt = 44;
constexpr size_t kMarkersAt = 48;  // M1, M2, M3, Y1, Y2, Y3: the storage order
constexpr size_t kRefAt = 72;
constexpr size_t kPointMasksAt = 76;
constexpr size_t kFrontMaskAt = 156;
constexpr size_t kMethodAt = 224;
constexpr size_t kReturnLossModeAt = 226;
constexpr size_t kSpliceThresholdAt = 230;
constexpr size_t kReturnThresholdAt = 232;
constexpr size_t kBackscatterAt = 234;  // + 2 x wavelength code
constexpr size_t kAverageSetAt = 238;
constexpr size_t kAverageDoneAt = 240;
constexpr size_t kLevelStepFlagAAt = 242;
constexpr size_t kLevelStepFlagBAt = 244;
constexpr size_t kLevelStepPositionsAt = 246;
constexpr size_t kFormatFlagAt = 268;
constexpr size_t kLevelStepHeightsAt = 276;

constexpr int32_t kOtdrModelCount = 4;
// Indexed by the mainframe code. A code outside 0 to 3 leaves the model as it was and does not
// fail the parse.
const char* const kOtdrModels[kOtdrModelCount] = {"KX-4340A/B", "KX-4350", "KX-4340C/D", "KX-4350C"};
const int32_t kRanges[] = {5000000, 10000000, 20000000, 40000000, 80000000, 160000000, 240000000};
const int32_t kPulseWidths[] = {3, 10, 20, 100, 200, 500, 1000, 4000, 10000};
constexpr int32_t kAttenuatorCodes = 19;
const int32_t kResolutions[] = {625, 1250, 2500, 5000, 10000, 20000, 40000, 80000, 160000, 320000};
const double kLevelScalesDb[] = {5.0, 2.0, 1.0, 0.5, 0.2, 0.1};
const int32_t kZoomFactors[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024};
const int32_t kZoomMultipliers[] = {1, 2, 5, 10, 20, 40};

// One code of an i16 field: its index into a list of n values, or -1 outside.
template <size_t N>
int32_t Pick(int32_t code, const int32_t (&list)[N]) {
  // The lists here hold positive values only, so -1 cannot be mistaken for an entry. The coded
  // measurement conditions fail the parse on it, while the two zoom codes fall back to 1.
  return code >= 0 && code < static_cast<int32_t>(N) ? list[code] : -1;
}

// The cast makes the value signed: bytes FF FF give -1 here but 65535 from U16At. Codes read this
// way therefore need a test for negative values as well as for the upper end.
int16_t I16At(const uint8_t* p, size_t off) { return static_cast<int16_t>(p[off] | (p[off + 1] << 8)); }
uint16_t U16At(const uint8_t* p, size_t off) { return static_cast<uint16_t>(p[off] | (p[off + 1] << 8)); }
int32_t I32At(const uint8_t* p, size_t off) {
  // Each byte is widened to unsigned before the shift, because a byte of 0x80 or more shifted by
  // 24 would not fit a signed int.
  return static_cast<int32_t>(static_cast<uint32_t>(p[off]) | (static_cast<uint32_t>(p[off + 1]) << 8) |
                              (static_cast<uint32_t>(p[off + 2]) << 16) | (static_cast<uint32_t>(p[off + 3]) << 24));
}

int64_t FloorDiv(int64_t a, int64_t b) {
  // C++ division truncates toward zero, so a quotient of mixed signs with a remainder is lowered
  // by one: -7 / 2 gives -3 and becomes -4.
  int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

void SetAllSectionIors(ZeltoOtdrData& trace, double ior) {
  for (double& s : trace.SectionIors) s = ior;
}

}  // namespace

// ---- helpers shared by the instrument formats ----

namespace instrument_file {

int32_t TakeFileImage(const char* path, ZeltoOtdrData& trace, int32_t fileType) {
  // Read straight into the kept image: through the file buffer it took two more copies.
  std::vector<uint8_t> bytes;
  // The bytes go into a local vector first, so a missing path or a failed read returns before any
  // field of the record has changed.
  if (!path || !*path || platform::ReadWholeFile(path, bytes, kMaxWholeFileSize) != platform::ReadResult::Ok) return 0;
  trace.SetRawImage(std::move(bytes));
  std::strncpy(trace.Path, path, kTracePathLength);
  // strncpy adds no terminator when the path fills the whole length, so it is set here.
  trace.Path[kTracePathLength] = 0;
  trace.Modified = 1;
  trace.FileType = fileType;
  return 1;
}

int32_t WriteFileImage(const char* path, ZeltoOtdrData& trace) {
  ZeltoFileRW file(0);
  // The file object only borrows the image, which stays the property of the record. It is detached
  // again after the write, whether or not that succeeded, so the object no longer points at it
  // when it goes out of scope.
  file.Attach(trace.RawImage.data(), trace.GetRawImageSize());
  const int32_t ok = file.WriteFile(path);
  file.Attach(nullptr, 0);
  return ok;
}

bool ReadLabelField(const char* path, int32_t need, int32_t offset, int32_t size, char* out) {
  ZeltoFileRW file(0);
  if (!path || !file.ReadFile(path)) return false;
  // The pointer is fetched before Attach(nullptr, 0) makes the object drop it; otherwise there
  // would be nothing left to hand to Free. A file that is too short takes the same way out, so its
  // buffer is freed too, and out stays unchanged.
  uint8_t* buffer = file.GetBuffer();
  const bool ok = file.GetSize() >= need && offset + size <= file.GetSize();
  if (ok) {
    std::memcpy(out, buffer + offset, static_cast<size_t>(size));
    out[size] = 0;
  }
  file.Attach(nullptr, 0);
  file.Free(buffer);
  return ok;
}

void PutBlankPaddedLabel(uint8_t* field, int32_t width, const char* label) {
  // strnlen stops at the field width, so a longer label is cut and never read beyond it. A label
  // of 3 characters in a field of 32 is followed by 29 blanks.
  const size_t len = label ? strnlen(label, static_cast<size_t>(width)) : 0;
  std::memcpy(field, label, len);
  std::memset(field + len, ' ', static_cast<size_t>(width) - len);
}

void SetTraceMarker(ZeltoOtdrData& trace, int32_t slot, int32_t position) {
  // The files keep the markers in the header's storage order.
  static constexpr int32_t kKindOfSlot[6] = {MarkerM1, MarkerM2, MarkerM3, MarkerY1, MarkerY2, MarkerY3};
  if (slot >= 0 && slot < 6) trace.SetMarker(kKindOfSlot[slot], position);
}

}  // namespace instrument_file

using namespace instrument_file;

uint16_t CalcDot4Checksum(const uint8_t* words, size_t count) {
  uint16_t sum = 0;
  // The sum wraps at 16 bits by the cast: 0xFFFF plus 2 leaves 1. Words 1 and 2 add up to 3, and
  // the result is 0xFFFC.
  for (size_t i = 0; i < count; ++i) sum = static_cast<uint16_t>(sum + U16At(words, 2 * i));
  return static_cast<uint16_t>(~sum);
}

// ---- positions, wavelength, units ----

int32_t Kx4340File::Dot4PositionToRecord(const ZeltoOtdrData& trace, int32_t value) {
  if (value < 0 || !trace.Sampling) return -1;
  // One file unit is 62.5 position units, computed in tenths and rounded half up: 1 gives 630 / 10
  // = 63, and 2 gives 1255 / 10 = 125. The 64-bit product keeps large file values from
  // overflowing.
  const int64_t q = (int64_t{value} * 625 + 5) / 10;
  const int32_t count = trace.GetSampleCount();
  // The range is tested before the narrowing to 32 bits below. The end is exclusive: the distance
  // of index count lies one step past the last sample.
  if (q < trace.Sampling->StartOffset || q >= trace.IndexToDistance(count)) return -1;
  const int32_t i = trace.DistanceToIndex(static_cast<int32_t>(q));
  if (i < 0 || i >= count) return -1;
  // Going to the index and back replaces the position by that of its sample, so positions in the
  // record lie exactly on samples.
  return trace.IndexToDistance(i);
}

int32_t Kx4340File::Dot4PositionFromRecord(const ZeltoOtdrData& trace, int32_t position) {
  if (position < 0 || !trace.Sampling) return -1;
  const int32_t count = trace.GetSampleCount();
  const int32_t i = trace.DistanceToIndex(position);
  if (i < 0 || i >= count) return -1;
  const int64_t q = trace.IndexToDistance(i);
  if (q < trace.Sampling->StartOffset || q >= trace.IndexToDistance(count)) return -1;
  // The smallest file position whose reading (v x 625 + 5) / 10 is q or beyond, so that a
  // position written and read again lands on the same sample at every resolution.
  return static_cast<int32_t>(-FloorDiv(-(q * 10 - 5), 625));
}

void Kx4340File::Dot4WavelengthByUnit(ZeltoOtdrData& trace, int32_t wavelengthCode, int32_t unitCode,
                                      int32_t mainframeCode) {
  // The wavelength code is only the starting value. For mainframe code 3, or a unit code not
  // listed below, it stands; otherwise the unit decides, so unit 7 gives 16500 whatever the
  // wavelength code was.
  double lambda = wavelengthCode == 0 ? 1.31 : 1.55;
  int32_t fiber = 0;  // SM
  if (mainframeCode != 3) {
    switch (unitCode) {
      case 1: case 12: case 15: lambda = 1.31; break;
      case 3: case 13: case 16: lambda = 1.55; break;
      case 7: lambda = 1.65; break;
      case 4: lambda = 0.85; fiber = 1; break;
      case 2: lambda = 1.30; fiber = 1; break;
      default: break;
    }
  }
  if (trace.Header) trace.Header->Wavelength = ClampToShort(RoundToInt(lambda * 10000.0));
  trace.FiberType = fiber;
}

const char* Kx4340File::Dot4UnitName(int32_t unitCode) {
  // The position in the list is the unit code, so the null entries must stay to keep the later
  // names in place. Callers leave the unit model alone when they get null.
  static const char* const kUnits[] = {"KX-4345A", "KX-4343A", "KX-4342A", "KX-4344A", "KX-4341A",
                                       nullptr,    nullptr,    "KX-4349A", "KX-4349B", nullptr,
                                       nullptr,    "KX-4348A", "KX-4346A", "KX-4347A", "KX-4347B",
                                       "KX-4343B", "KX-4344B", "KX-4341B", "KX-4348B"};
  if (unitCode < 0 || unitCode >= static_cast<int32_t>(std::size(kUnits))) return nullptr;
  return kUnits[unitCode];
}

// ---- reading ----

int32_t Kx4340File::ParseDot4Header(ZeltoOtdrData& trace) {
  // Fields go into the record as they are decoded, so a 0 from a later check leaves the earlier
  // ones set. The order matters too: positions can be converted only after the start offset,
  // resolution and sample count are known.
  if (!trace.Header || trace.GetRawImageSize() < kDot4HeaderSize) return 0;
  // A copy of the header, so the parse never reads past it.
  uint8_t h[kDot4HeaderSize];
  std::memcpy(h, trace.RawImage.data(), sizeof h);
  OtdrHeader& hd = *trace.Header;
  OtdrSampling& sm = *trace.Sampling;

  const int32_t mainframe = I16At(h, kMainframeAt);
  if (mainframe >= 0 && mainframe < kOtdrModelCount) trace.SetOtdrModel(kOtdrModels[mainframe]);
  const int32_t unit = I16At(h, kUnitAt);
  if (const char* name = Dot4UnitName(unit)) trace.SetUnitModel(name);

  const int32_t wl = I16At(h, kWavelengthAt);
  // This check must come first, because the code also selects the backscatter word and the
  // refractive index by offset.
  if (wl != 0 && wl != 1) return 0;
  hd.Wavelength = wl == 0 ? 13100 : 15500;
  trace.SetBackscatterLevel(U16At(h, kBackscatterAt + 2 * static_cast<size_t>(wl)));

  const int32_t pulse = Pick(I16At(h, kPulseAt), kPulseWidths);
  if (pulse < 0) return 0;
  hd.PulseWidth = static_cast<int16_t>(pulse);
  const int32_t att = I16At(h, kAttenuatorAt);
  if (att < 0 || att >= kAttenuatorCodes) return 0;
  // Steps of 1.25 stored in thousandths: code 3 gives 3750, and the highest code, 18, gives 22500,
  // which still fits 16 bits.
  hd.Attenuator = static_cast<int16_t>(RoundToInt(att * 1.25 * 1000));
  const int32_t res = Pick(I16At(h, kResolutionAt), kResolutions);
  if (res < 0) return 0;
  hd.Resolution = res;
  // The start point uses the same unit of 62.5 as the marker positions: a stored 16 becomes 1000.
  // It goes into both the header and the sampling data, and the position conversions read the
  // latter.
  const int32_t start = TruncateToInt(I32At(h, kStartPointAt) * 1000.0 * 0.0625);
  hd.StartPoint = start;
  sm.StartOffset = start;

  char label[kDot4LabelSize + 1];
  std::memcpy(label, h + kDot4LabelOffset, kDot4LabelSize);
  label[kDot4LabelSize] = 0;
  trace.SetLabel(label);

  const int32_t method = I16At(h, kMethodAt);
  if (method != 0 && method != 1) return 0;
  // The file's code is the reverse of the setter's argument. RefreshDot4Header derives the code
  // again from the first letter of the method text.
  trace.SetApproximationMethod(method == 0 ? 1 : 0);
  const int32_t rlMode = I16At(h, kReturnLossModeAt);
  if (rlMode != 0 && rlMode != 1) return 0;
  trace.SetReturnLossMode(rlMode);

  const int32_t range = Pick(I16At(h, kRangeAt), kRanges);
  if (range < 0) return 0;
  hd.DistanceRange = range;
  const int32_t count = I16At(h, kSampleCountAt);
  if (count < 1 || count > kDot4MaxSampleCount) return 0;
  hd.NumberOfData = static_cast<uint16_t>(count);
  sm.SampleCount = static_cast<uint16_t>(count);

  const int32_t ior = I32At(h, kIorAt + 4 * static_cast<size_t>(wl));
  // Five decimals are stored as an integer, so the accepted span is 1.00000 to 1.99999; 146800
  // stands for 1.468.
  if (ior < 100000 || ior > 199999) return 0;
  trace.SetIor(ior * 0.00001);
  SetAllSectionIors(trace, ior * 0.00001);

  // From here on the stored positions are converted. One that is negative or outside the samples
  // becomes -1 and does not fail the parse.
  trace.SetCursor(Dot4PositionToRecord(trace, I32At(h, kCursorAt)));
  for (int32_t slot = 0; slot < 6; ++slot)
    SetTraceMarker(trace, slot, Dot4PositionToRecord(trace, I32At(h, kMarkersAt + 4 * static_cast<size_t>(slot))));
  hd.FixedPoints[FixedPointRef] = Dot4PositionToRecord(trace, I32At(h, kRefAt));
  trace.Modified = 1;
  for (int32_t k = 0; k < FixedPointMaskCount; ++k)
    hd.FixedPoints[k] = Dot4PositionToRecord(trace, I32At(h, kPointMasksAt + 4 * static_cast<size_t>(k)));
  hd.FixedPoints[FixedPointFrontMask] = Dot4PositionToRecord(trace, I32At(h, kFrontMaskAt));

  const int32_t avgSet = I16At(h, kAverageSetAt);
  if (avgSet < 7 || avgSet > 19) return 0;
  // The codes are exponents with an offset: 7 gives 2^12 = 4096 and 19 gives 2^24. The done count
  // below uses an offset of 4, so its code 0 means 16.
  trace.AverageSet = int32_t{1} << (avgSet + 5);
  hd.AverageSetLog2 = static_cast<uint16_t>(avgSet + 5);
  const int32_t avgDone = I16At(h, kAverageDoneAt);
  if (avgDone < 0 || avgDone > 20) return 0;
  trace.AverageDone = int32_t{1} << (avgDone + 4);
  sm.AverageDoneLog2 = static_cast<uint16_t>(avgDone + 4);

  const int32_t flagA = I16At(h, kLevelStepFlagAAt);
  // The first step height doubles as the shift of the display top: 1840 gives 1.84 + 48.16 = 50.0.
  if (flagA == 1) trace.InitialDisplayTop = I16At(h, kLevelStepHeightsAt) * 0.001 + 48.16;

  const int32_t format = I16At(h, kFormatFlagAt);
  if (format != 0 && format != 1) return 0;
  sm.FormatFlag = static_cast<uint16_t>(format);

  hd.SpliceLossThreshold = U16At(h, kSpliceThresholdAt);
  trace.Modified = 1;
  hd.ReturnLossThreshold = U16At(h, kReturnThresholdAt);
  trace.Modified = 1;

  // An unknown zoom code counts as 1 and does not reject the file. Factor code 3 and multiplier
  // code 2 give 8 x 5 = 40.
  const int32_t factor = std::max(Pick(I16At(h, kZoomFactorAt), kZoomFactors), 1);
  const int32_t multiplier = std::max(Pick(I16At(h, kZoomMultiplierAt), kZoomMultipliers), 1);
  trace.ViewState.XZoom = static_cast<double>(multiplier) * factor;

  const int32_t left = I16At(h, kLeftEdgeAt);
  if (left >= 0 && left < count) trace.ViewState.XOffset = trace.IndexToDistance(left);

  // Read unsigned, so a negative code becomes a large one and the single test below catches it.
  const int32_t scale = U16At(h, kLevelScaleAt);
  if (scale > 5) return 0;
  // The view covers eight times the scale value, but never more than the full range, since the
  // zoom is held at 1 or above.
  trace.ViewState.YZoom = std::max(trace.DbRange / (kLevelScalesDb[scale] * 8), 1.0);

  if (host_.GetLoadZoomMode() == 1) {
    const double top = scale < 5 ? I32At(h, kViewTopAt) * 0.001 : 48.16;
    // The offset is the view's top less its height, in thousandths. A top of 20 with a visible
    // height of 8 gives 20000 - 8000 = 12000; a view reaching below zero is held at 0.
    const int32_t y = RoundToInt(top * 1000 - RoundToInt(trace.DbRange / trace.ViewState.YZoom * 1000));
    trace.ViewState.YOffset = std::max(y, 0);
  }

  // Called late because it replaces the wavelength set from the code above and also sets the fibre
  // type.
  Dot4WavelengthByUnit(trace, wl, unit, mainframe);

  OtdrLevelSteps& steps = trace.LevelStepData;
  for (int32_t k = 0; k < OtdrLevelSteps::kMaxSteps; ++k) {
    steps.Positions[k] = I32At(h, kLevelStepPositionsAt + 4 * static_cast<size_t>(k));
    steps.Heights[k] = U16At(h, kLevelStepHeightsAt + 2 * static_cast<size_t>(k));
  }
  // The arrays are filled in any case, but steps count only with both flags set, and only up to
  // the first position that is not positive: 500, 0, 900 count as one step.
  steps.Count = 0;
  if (flagA == 1 && I16At(h, kLevelStepFlagBAt) == 1)
    while (steps.Count < OtdrLevelSteps::kMaxSteps && steps.Positions[steps.Count] > 0) ++steps.Count;
  return 1;
}

void Kx4340File::ReadDot4EventArea(ZeltoOtdrData& trace) {
  if (!trace.EventTable) return;
  const uint8_t* img = trace.RawImage.data();
  const int32_t size = trace.GetRawImageSize();
  // An image that ends before the area's own words has no event area.
  if (size < kDot4EventRowsOffset - 2) return;
  const int32_t n = I16At(img, kDot4EventAreaOffset);
  if (n < 0) return;
  const int32_t areaEnd = std::min(size, kDot4EventAreaEnd);
  // A full header has room for (928 - 520) / 8 = 51 rows. An image ending at byte 560 has room for
  // 5, and a partly held row is dropped.
  const int32_t rowsHeld = std::max(0, (areaEnd - kDot4EventRowsOffset) / kDot4EventRowSize);
  OtdrEventTable& t = *trace.EventTable;
  t.Count = static_cast<uint16_t>(std::min({n, kEventRowCount - 1, rowsHeld}));
  t.StartIndex = U16At(img, kDot4EventAreaOffset + 2);
  t.EndIndex = U16At(img, kDot4EventAreaOffset + 4);
  // An end index of 0 means there are no events to compute. The count and both indexes stay in the
  // table, but no entries are built.
  if (t.EndIndex == 0) return;
  const int32_t count = trace.GetSampleCount();
  t.LastIndex = static_cast<uint16_t>(count > 0 ? count - 1 : 0);
  for (int32_t k = 0; k < t.Count; ++k) {
    const size_t at = kDot4EventRowsOffset + static_cast<size_t>(kDot4EventRowSize) * static_cast<size_t>(k);
    OtdrEventRow& row = t.Rows[k];
    row.Code = 2;
    row.M1 = U16At(img, at);
    row.M2 = U16At(img, at + 2);
    row.Y2 = U16At(img, at + 4);
    row.M3 = U16At(img, at + 6);
  }
  // The results must exist before the entries, which are built from both tables.
  EventAnalyzer().CalcEventResults(trace, 1, host_.GetAnalysisContext());
  host_.LoadEventsFromTables(trace, 1);
}

int32_t Kx4340File::ReadDot4File(const char* path, ZeltoOtdrData& trace) {
  status_ = InstrumentStatusDone;
  if (!TakeFileImage(path, trace, kDot4FileType)) {
    status_ = InstrumentStatusIoFailed;
    return 0;
  }
  if (trace.GetRawImageSize() < kDot4HeaderSize || !ParseDot4Header(trace)) {
    status_ = InstrumentStatusLayout;
    return 0;
  }
  const int32_t count = trace.GetSampleCount();
  // The header has passed its count check, so 2 x count is at most 40000 bytes. Extra bytes after
  // the samples are accepted, missing ones are a layout failure.
  if (trace.GetRawImageSize() < kDot4HeaderSize + 2 * count) {
    status_ = InstrumentStatusLayout;
    return 0;
  }
  ByteReader in(trace.RawImage);
  in.Seek(kDot4HeaderSize);
  ParseSamples(in, trace.GetSamples(), static_cast<size_t>(count));
  trace.LevelEncoding = LevelEncodingPlain0;
  // Comes after the samples are decoded, and has no part in the outcome: a file without a usable
  // event area still counts as read.
  ReadDot4EventArea(trace);
  return status_ == InstrumentStatusDone ? 1 : 0;
}

int32_t Kx4340File::ReadDot5File(const char* path, ZeltoOtdrData& trace) {
  const int32_t ok = ReadDot4File(path, trace);
  // Both settings must follow the read, which itself stores file type 2 and the unit's name.
  trace.FileType = kDot5FileType;
  trace.SetUnitModel("");
  return ok;
}

const char* Kx4340File::ReadDot4Label(const char* path) {
  if (!ReadLabelField(path, kDot4HeaderSize, kDot4LabelOffset, kDot4LabelSize, label_)) return nullptr;
  return label_;
}

// ---- writing ----

int32_t Kx4340File::RefreshDot4Header(ZeltoOtdrData& trace) {
  if (!trace.Header || trace.GetRawImageSize() < kDot4HeaderSize) return 0;
  uint8_t* img = trace.RawImage.data();
  // The code is taken from the image and not from the record's wavelength, which the unit rule may
  // have replaced by a value with no code, such as 8500.
  const int32_t wl = I16At(img, kWavelengthAt);
  if (wl != 0 && wl != 1) return 0;
  const OtdrHeader& hd = *trace.Header;
  ByteWriter out(img, kDot4HeaderSize);
  out.Seek(kBackscatterAt + 2 * static_cast<size_t>(wl));
  out.WriteU16(static_cast<uint16_t>(trace.GetBackscatterLevel()));
  out.Seek(kIorAt + 4 * static_cast<size_t>(wl));
  out.WriteI32(RoundToInt(trace.GetIor() * 100000));
  out.Seek(kCursorAt);
  out.WriteI32(Dot4PositionFromRecord(trace, hd.Cursor));
  // No seek is needed: the cursor at 44 is followed directly by the six markers from 48 and the
  // reference at 72. The splice and return thresholds at 230 and 232 adjoin in the same way.
  for (int32_t slot = 0; slot < 6; ++slot) out.WriteI32(Dot4PositionFromRecord(trace, hd.Markers[slot]));
  out.WriteI32(Dot4PositionFromRecord(trace, hd.FixedPoints[FixedPointRef]));
  PutBlankPaddedLabel(img + kDot4LabelOffset, kDot4LabelSize, trace.Label);
  out.Seek(kMethodAt);
  out.WriteI16(hd.ApproximationMethod[0] == 'T' ? 0 : 1);
  out.Seek(kSpliceThresholdAt);
  out.WriteU16(hd.SpliceLossThreshold);
  out.WriteU16(static_cast<uint16_t>(hd.ReturnLossThreshold));
  out.Seek(kDot4ChecksumOffset);
  // The sum covers 255 words, bytes 0 to 509, so it must follow every change to them. The event
  // area starts beyond the checksum and can be written afterwards.
  out.WriteU16(CalcDot4Checksum(img, kDot4ChecksumWords));

  // The event area. Without entries the start and end indexes stay as read.
  const int32_t entries = trace.UsedEventCount();
  // The first and last entries are stored as the start and end indexes, the ones between as rows:
  // 5 entries give 3 rows. Without entries the count is -2, which writes no row and which
  // ReadDot4EventArea takes as no event area.
  const int32_t rows = std::min(entries - 2, kDot4MaxWrittenRows);
  out.Seek(kDot4EventAreaOffset);
  out.WriteI16(static_cast<int16_t>(rows));
  if (entries > 0) {
    out.WriteU16(static_cast<uint16_t>(trace.Events[0].Markers[3]));
    out.WriteU16(static_cast<uint16_t>(trace.Events[entries - 1].Markers[3]));
  }
  // Entry markers in marker-kind order M1, Y1, Y3, M2, Y2, M3; a row holds M1, M2, Y2, M3.
  for (int32_t k = 0; k < rows; ++k) {
    const OtdrEventData& e = trace.Events[k + 1];
    out.Seek(kDot4EventRowsOffset + static_cast<size_t>(kDot4EventRowSize) * static_cast<size_t>(k));
    out.WriteU16(static_cast<uint16_t>(e.Markers[0]));
    out.WriteU16(static_cast<uint16_t>(e.Markers[3]));
    out.WriteU16(static_cast<uint16_t>(e.Markers[4]));
    out.WriteU16(static_cast<uint16_t>(e.Markers[5]));
  }
  return 1;
}

int32_t Kx4340File::WriteDot4File(const char* path, ZeltoOtdrData& trace) {
  status_ = InstrumentStatusDone;
  if (path) {
    std::strncpy(trace.Path, path, kTracePathLength);
    trace.Path[kTracePathLength] = 0;
  }
  trace.Modified = 1;
  // The flag set above is cleared only after a complete write, so a failed save leaves the record
  // marked as modified.
  if (!RefreshDot4Header(trace) || !WriteFileImage(path, trace)) {
    status_ = InstrumentStatusIoFailed;
    return 0;
  }
  trace.Modified = 0;
  return 1;
}
