/*
 * Reads two older layouts into the same trace record and writes them back with nothing but the
 * label changed. Both take the file into the record's RawImage, decode coded fields by offset and
 * share the sample decoding, the label handling and the write path. Files without extension get
 * their samples before the field checks, because the position records are limited by the sample
 * count; *.WAV files get them after the checks, followed by the event area. Unit names, the
 * wavelength rule and the event reader come from Kx4340File. Each format has its own status word
 * and label buffer, so a call for one leaves the other's alone.
 */
#include "formats/NoExtWavFile.h"

#include <algorithm>
#include <cstring>

#include "core/NumericHelpers.h"
#include "platform/Bytes.h"
#include "trace/ZeltoOtdrData.h"

using namespace instrument_file;

namespace {

// Codes in these headers are read unsigned, so a check against the upper end is enough.
uint16_t U16At(const uint8_t* p, size_t off) { return static_cast<uint16_t>(p[off] | (p[off + 1] << 8)); }
uint32_t U32At(const uint8_t* p, size_t off) {
  return static_cast<uint32_t>(p[off]) | (static_cast<uint32_t>(p[off + 1]) << 8) |
         (static_cast<uint32_t>(p[off + 2]) << 16) | (static_cast<uint32_t>(p[off + 3]) << 24);
}

template <size_t N>
int32_t Pick(int32_t code, const int32_t (&list)[N]) {
  return code >= 0 && code < static_cast<int32_t>(N) ? list[code] : -1;
}

void SetAllSectionIors(ZeltoOtdrData& trace, double ior) {
  for (double& s : trace.SectionIors) s = ior;
}

void TakeLabel(ZeltoOtdrData& trace, const uint8_t* field, int32_t width) {
  // Sized for the wider use: a width above kNoExtLabelSize must not be passed.
  char label[kNoExtLabelSize + 1];
  std::memcpy(label, field, static_cast<size_t>(width));
  label[width] = 0;
  trace.SetLabel(label);
}

// The samples after a header: what the file holds beyond it (less `skip` values), at most
// kMaxSamples; a value of 12041 or less is no signal, the others are lowered by 12041.
void TakeOldFormatSamples(ZeltoOtdrData& trace, int32_t headerSize, int32_t skip) {
  const int32_t size = trace.GetRawImageSize();
  // The offset shortens the count and moves the start alike: 1000 values with a skip of 100 leave
  // 900. The clamp turns a file shorter than its header into 0 samples.
  const int32_t n = std::clamp((size - headerSize) / 2 - skip, 0, kMaxSamples);
  trace.LevelEncoding = LevelEncodingPlain0;
  trace.Header->NumberOfData = static_cast<uint16_t>(n);
  trace.Sampling->SampleCount = static_cast<uint16_t>(n);
  // Returns before a pointer is formed, since the image may end before the first sample.
  if (n == 0) return;
  const uint8_t* from = trace.RawImage.data() + headerSize + 2 * skip;
  uint16_t* samples = trace.GetSamples();
  DecodeSamples(from, samples, static_cast<size_t>(n));
  constexpr uint16_t base = kOldFormatLevelBase;
  // Raising to the base first keeps the unsigned result from wrapping: 5000 becomes 0, not 58495,
  // and 12141 becomes 100.
  for (int32_t i = 0; i < n; ++i) samples[i] = static_cast<uint16_t>(std::max(samples[i], base) - base);
}

// A 12-byte position record: set flag, scale code, a, b, sample index, m. Only a record whose
// flag is 1 gives a position.
bool PositionRecord(const ZeltoOtdrData& trace, const uint8_t* h, size_t at, int32_t& position) {
  // On false the output is left untouched, so callers must test the result or they would store the
  // position of an earlier record.
  if (U16At(h, at) != 1) return false;
  const int32_t code = U16At(h, at + 2);
  const int64_t a = U16At(h, at + 4);
  const int64_t b = U16At(h, at + 6);
  int64_t index = U16At(h, at + 8);
  const int64_t m = U16At(h, at + 10);
  // An index beyond the samples stands for the last one (sample 0 when there are none).
  const int32_t count = trace.GetSampleCount();
  if (index >= count) index = count > 0 ? count - 1 : 0;
  // Codes 0 to 8 double from 1/16 up to 16, so code 4 is a scale of 1. Any higher code gives scale
  // 0, and the record still counts as set, at position 0.
  const double scale = code >= 0 && code <= 8 ? static_cast<double>(int64_t{1} << code) / 16.0 : 0.0;
  // With code 4, m = 256, a = 2, index = 10 and b = 0 this is 522 x 1000 = 522000. The sum is
  // built in 64 bits because m * a alone can exceed 32.
  position = TruncateToInt(static_cast<double>(m * a + index + b) * scale * 1000.0);
  return true;
}

// Files without extension.
constexpr size_t kUnitAt = 4;
constexpr size_t kWavelengthAt = 6;
constexpr size_t kRangeAt = 8;
constexpr size_t kPulseAt = 10;
constexpr size_t kAttenuatorAt = 12;
constexpr size_t kResolutionAt = 14;
constexpr size_t kLevelScaleAt = 16;
constexpr size_t kHorizontalScaleAt = 18;
constexpr size_t kHorizontalMultiplierAt = 20;
constexpr size_t kStartBlockAt = 22;
constexpr size_t kStartOffsetAt = 24;
constexpr size_t kIorAt = 26;
constexpr size_t kMethodAt = 30;
constexpr size_t kReturnLossModeAt = 32;
constexpr size_t kViewTopAt = 34;
constexpr size_t kLeftEdgeAt = 36;
constexpr size_t kCursorAt = 40;
constexpr size_t kMarkersAt = 52;  // M1, M2, M3, Y1, Y2, Y3: the storage order
constexpr size_t kRefAt = 124;
constexpr size_t kPointMasksAt = 136;
// The stride from the cursor on: cursor at 40, markers from 52 to 112, reference at 124, point
// masks from 136.
constexpr size_t kPositionRecordSize = 12;
constexpr size_t kAverageDoneAt = 422;
constexpr size_t kFiberEndThresholdAt = 430;
constexpr size_t kSpliceThresholdAt = 432;
constexpr size_t kBackscatterAt = 436;  // + 2 x wavelength code
constexpr size_t kAverageSetAt = 442;
constexpr int32_t kStartOffsetLimit = 512;

const int32_t kNoExtRanges[] = {10000000, 20000000, 40000000, 80000000, 160000000, 240000000};
const int32_t kPulseWidths[] = {3, 10, 20, 100, 200, 500, 1000, 4000, 10000};
constexpr int32_t kAttenuatorCodes = 19;
const int32_t kResolutions[] = {625, 1250, 2500, 5000, 10000, 20000, 40000, 80000, 160000, 320000};
const double kLevelScalesDb[] = {5.0, 2.0, 1.0, 0.5, 0.2, 0.1};
// Span of the view in km by the range-adjusted horizontal scale code.
const double kSpansKm[] = {160, 80, 40, 20, 10, 5, 2.5, 1.25, 0.625, 0.3125, 0.125, 0.0625, 0.03125};

// *.WAV files.
constexpr size_t kWavMainframeAt = 2;
constexpr size_t kWavWavelengthAt = 6;
constexpr size_t kWavRangeAt = 8;
constexpr size_t kWavPulseAt = 10;
constexpr size_t kWavAttenuatorAt = 12;
constexpr size_t kWavResolutionAt = 14;
constexpr size_t kWavIorAt = 16;
constexpr size_t kWavSpliceThresholdAt = 54;
constexpr size_t kWavFormatFlagAt = 90;
constexpr size_t kWavAveragingAt = 94;
constexpr size_t kWavReturnThresholdAt = 100;

const int32_t kWavRanges[] = {5000000, 10000000, 20000000, 40000000, 80000000};
const int32_t kWavPulseWidths[] = {20, 1000, 10000};
const int32_t kWavAttenuators[] = {0, 3000, 6000, 9000, 11000, 14000};
const int32_t kWavResolutions[] = {10000, 20000, 40000};
// A *.WAV wavelength code picks the wavelength, the fibre type and the offset of the backscatter
// word together.
struct WavWavelength {
  int16_t Wavelength;
  int32_t FiberType;
  size_t LevelAt;
};
// Two words serve four codes: 13100 and 8500 share the one at 46, 15500 and 13000 the one at 48.
const WavWavelength kWavWavelengths[] = {{13100, 0, 46}, {15500, 0, 48}, {13000, 1, 48}, {8500, 1, 46}};

}  // namespace

// ---- files without extension ----

int32_t NoExtWavFile::ParseNoExtHeader(ZeltoOtdrData& trace) {
  if (!trace.Header) return 0;
  const int32_t size = trace.GetRawImageSize();
  const uint8_t* h = trace.RawImage.data();
  // The sample count comes from the file size and the start offset; an offset of 512 or more
  // fails below, so it never moves the samples.
  const int32_t skip = size >= static_cast<int32_t>(kStartOffsetAt) + 2 ? U16At(h, kStartOffsetAt) : 0;
  TakeOldFormatSamples(trace, kNoExtHeaderSize, skip < kStartOffsetLimit ? skip : 0);
  if (size < kNoExtMinimumSize) return 0;
  OtdrHeader& hd = *trace.Header;
  OtdrSampling& sm = *trace.Sampling;

  trace.SetOtdrModel("KX-4340A/B");
  const int32_t unit = U16At(h, kUnitAt);
  if (const char* name = Kx4340File::Dot4UnitName(unit)) trace.SetUnitModel(name);

  const int32_t wl = U16At(h, kWavelengthAt);
  if (wl > 1) return 0;
  hd.Wavelength = wl == 0 ? 13100 : 15500;
  trace.SetBackscatterLevel(U16At(h, kBackscatterAt + 2 * static_cast<size_t>(wl)));

  const int32_t range = Pick(U16At(h, kRangeAt), kNoExtRanges);
  if (range < 0) return 0;
  hd.DistanceRange = range;
  const int32_t pulse = Pick(U16At(h, kPulseAt), kPulseWidths);
  if (pulse < 0) return 0;
  hd.PulseWidth = static_cast<int16_t>(pulse);
  const int32_t att = U16At(h, kAttenuatorAt);
  if (att >= kAttenuatorCodes) return 0;
  // The same coding as in the *.4 header: code 3 gives 3750.
  hd.Attenuator = static_cast<int16_t>(RoundToInt(att * 1.25 * 1000));
  const int32_t resCode = U16At(h, kResolutionAt);
  const int32_t res = Pick(resCode, kResolutions);
  if (res < 0) return 0;
  hd.Resolution = res;

  const int32_t block = U16At(h, kStartBlockAt);
  const int32_t offset = U16At(h, kStartOffsetAt);
  if (offset >= kStartOffsetLimit) return 0;
  // A block is 512 samples at the finest resolution and 256 at the others. With resolution 1250,
  // block 2 and offset 88 the start is (2 x 256 + 88) x 1250 x 0.1 = 75000. The arithmetic is done
  // in double, since large block numbers would overflow an int.
  const int32_t k = resCode == 0 ? 512 : 256;
  const int32_t start = RoundToInt((static_cast<double>(block) * k + offset) * res * 0.1);
  hd.StartPoint = start;
  sm.StartOffset = start;

  const uint32_t ior = U32At(h, kIorAt);
  if (ior < 100000 || ior > 199999) return 0;
  trace.SetIor(ior * 0.00001);
  SetAllSectionIors(trace, ior * 0.00001);

  const int32_t method = U16At(h, kMethodAt);
  if (method > 1) return 0;
  trace.SetApproximationMethod(method == 0 ? 1 : 0);
  const int32_t rlMode = U16At(h, kReturnLossModeAt);
  if (rlMode > 1) return 0;
  trace.SetReturnLossMode(rlMode);

  int32_t position = 0;
  // An unset record leaves the trace's own value in place; it is not replaced by -1 as in the *.4
  // reader. The sample count must be known by now, as it limits the index.
  if (PositionRecord(trace, h, kCursorAt, position)) trace.SetCursor(position);
  for (int32_t slot = 0; slot < 6; ++slot)
    if (PositionRecord(trace, h, kMarkersAt + kPositionRecordSize * static_cast<size_t>(slot), position))
      SetTraceMarker(trace, slot, position);
  if (PositionRecord(trace, h, kRefAt, position)) hd.FixedPoints[FixedPointRef] = position;
  trace.Modified = 1;
  for (int32_t i = 0; i < FixedPointMaskCount; ++i)
    if (PositionRecord(trace, h, kPointMasksAt + kPositionRecordSize * static_cast<size_t>(i), position))
      hd.FixedPoints[i] = position;

  TakeLabel(trace, h + kNoExtLabelOffset, kNoExtLabelSize);

  const uint32_t done = U32At(h, kAverageDoneAt);
  if (done < 1 || done > 524287) return 0;
  // The limit above keeps the product within 32 bits: 524287 x 64 is 33554368. A stored 1024 gives
  // 65536, whose log is 16.
  trace.AverageDone = static_cast<int32_t>(done) * 64;
  sm.AverageDoneLog2 = static_cast<uint16_t>(IntLog2(trace.AverageDone));
  hd.FiberEndThreshold = U16At(h, kFiberEndThresholdAt);
  trace.Modified = 1;
  hd.SpliceLossThreshold = U16At(h, kSpliceThresholdAt);
  trace.Modified = 1;
  const int32_t avgSet = U16At(h, kAverageSetAt);
  if (avgSet > 12) return 0;
  // Codes 0 to 12 give 2^12 to 2^24, the same span as in the *.4 header, where the codes run from
  // 7 to 19.
  trace.AverageSet = int32_t{1} << (avgSet + 12);
  hd.AverageSetLog2 = static_cast<uint16_t>(avgSet + 12);

  // The horizontal scale code counts from a range of 160 km; shorter ranges shift it.
  int32_t s = U16At(h, kHorizontalScaleAt);
  // The shift makes code 0 show the whole range for ranges from 10 to 160 km: 10 km starts at
  // entry 4, 40 km at entry 2. For 240 km nothing is shifted and code 0 shows 160 km.
  if (range < 20000000) s += 4;
  else if (range < 40000000) s += 3;
  else if (range < 80000000) s += 2;
  else if (range < 160000000) s += 1;
  // A code past the end of the table shows the whole range, so the zoom below equals the
  // multiplier.
  const double span = s <= 12 ? kSpansKm[s] : range * 0.000001;
  double multiplier = 1;  // a multiplier code outside 0..3 counts as 1
  switch (U16At(h, kHorizontalMultiplierAt)) {
    case 1: multiplier = 2; break;
    case 2: multiplier = s == 12 ? 4 : 5; break;
    case 3: multiplier = 10; break;
    default: break;
  }
  // For a range of 40 km, scale code 1 becomes entry 3, a span of 20 km; with multiplier code 1
  // the zoom is 40 x 2 / 20 = 4.
  trace.ViewState.XZoom = range * 0.000001 * multiplier / span;

  const int32_t left = U16At(h, kLeftEdgeAt);
  // An edge beyond the samples is ignored and the view keeps its offset.
  if (left < trace.GetSampleCount()) trace.ViewState.XOffset = trace.IndexToDistance(left);

  const int32_t scale = U16At(h, kLevelScaleAt);
  // Even this late check rejects the file, although nearly everything is already in the record.
  if (scale > 5) return 0;
  trace.ViewState.YZoom = std::max(trace.DbRange / (kLevelScalesDb[scale] * 8), 1.0);
  if (host_.GetLoadZoomMode() == 1) {
    const double top = U16At(h, kViewTopAt) * 0.001;
    const int32_t y = RoundToInt(top * 1000 - RoundToInt(trace.DbRange / trace.ViewState.YZoom * 1000));
    trace.ViewState.YOffset = std::max(y, 0);
  }

  // These files give no mainframe code; -1 differs from 3, so the unit code may override the
  // wavelength.
  Kx4340File::Dot4WavelengthByUnit(trace, wl, unit, -1);
  return 1;
}

int32_t NoExtWavFile::ReadNoExtFile(const char* path, ZeltoOtdrData& trace) {
  noExtStatus_ = InstrumentStatusDone;
  if (!TakeFileImage(path, trace, kNoExtFileType)) {
    noExtStatus_ = InstrumentStatusIoFailed;
    return 0;
  }
  // After a layout failure the record still holds the image, the samples and the fields decoded up
  // to the failing check.
  if (!ParseNoExtHeader(trace)) noExtStatus_ = InstrumentStatusLayout;
  return noExtStatus_ == InstrumentStatusDone ? 1 : 0;
}

// ---- *.WAV files ----

int32_t NoExtWavFile::ParseWavHeader(ZeltoOtdrData& trace) {
  // The size is checked before any field is read, so the fixed offsets below need no tests of
  // their own.
  if (!trace.Header || trace.GetRawImageSize() < kWavMinimumSize) return 0;
  const uint8_t* h = trace.RawImage.data();
  OtdrHeader& hd = *trace.Header;
  OtdrSampling& sm = *trace.Sampling;

  const int32_t mainframe = U16At(h, kWavMainframeAt);
  if (mainframe == 0) trace.SetOtdrModel("KX-4340A/B");
  else if (mainframe == 1) trace.SetOtdrModel("KX-4350");
  // The layout yields no unit, so the name is cleared. An unknown mainframe code leaves the model
  // as it was and is no failure.
  trace.SetUnitModel("");

  const int32_t wl = U16At(h, kWavWavelengthAt);
  if (wl > 3) return 0;
  hd.Wavelength = kWavWavelengths[wl].Wavelength;
  trace.FiberType = kWavWavelengths[wl].FiberType;
  trace.SetBackscatterLevel(U16At(h, kWavWavelengths[wl].LevelAt));

  const int32_t range = Pick(U16At(h, kWavRangeAt), kWavRanges);
  if (range < 0) return 0;
  hd.DistanceRange = range;
  const int32_t pulse = Pick(U16At(h, kWavPulseAt), kWavPulseWidths);
  if (pulse < 0) return 0;
  hd.PulseWidth = static_cast<int16_t>(pulse);
  const int32_t att = Pick(U16At(h, kWavAttenuatorAt), kWavAttenuators);
  if (att < 0) return 0;
  hd.Attenuator = static_cast<int16_t>(att);
  const int32_t res = Pick(U16At(h, kWavResolutionAt), kWavResolutions);
  if (res < 0) return 0;
  hd.Resolution = res;

  const uint32_t ior = U32At(h, kWavIorAt);
  if (ior < 100000 || ior > 199999) return 0;
  trace.SetIor(ior * 0.00001);
  SetAllSectionIors(trace, ior * 0.00001);

  TakeLabel(trace, h + kWavLabelOffset, kWavLabelSize);
  hd.SpliceLossThreshold = U16At(h, kWavSpliceThresholdAt);
  trace.Modified = 1;

  const int32_t format = U16At(h, kWavFormatFlagAt);
  if (format > 1) return 0;
  sm.FormatFlag = static_cast<uint16_t>(format);

  // The count is stored over 32; a count beyond the 32-bit field is held at its end.
  const uint32_t averaging = U32At(h, kWavAveragingAt);
  if (averaging == 0) return 0;
  // A stored 100000 gives 3200000. The product is formed in 64 bits, because the largest stored
  // value times 32 would overflow before the limit could apply. Zero is rejected above, as it has
  // no logarithm.
  const int32_t count = static_cast<int32_t>(std::min<int64_t>(int64_t{averaging} * 32, INT32_MAX));
  trace.AverageDone = count;
  // The file has a single averaging count, so it stands for both the set and the done value.
  trace.AverageSet = count;
  sm.AverageDoneLog2 = static_cast<uint16_t>(IntLog2(count));
  hd.AverageSetLog2 = static_cast<uint16_t>(IntLog2(count));

  hd.ReturnLossThreshold = U16At(h, kWavReturnThresholdAt);
  trace.Modified = 1;

  // Taken only once the coded fields are accepted; a file rejected above has no samples in the
  // record.
  TakeOldFormatSamples(trace, kWavHeaderSize, 0);

  // Must precede the offset, which is computed from the level zoom. Unlike the other readers, this
  // one sets the offset whatever the host's load zoom mode is.
  trace.StepLevelZoom(0);
  const int32_t y = RoundToInt(trace.InitialDisplayTop * 1000 -
                               RoundToInt(trace.DbRange / trace.ViewState.YZoom * 1000));
  trace.ViewState.YOffset = std::max(y, 0);
  return 1;
}

int32_t NoExtWavFile::ReadWavFile(const char* path, ZeltoOtdrData& trace) {
  wavStatus_ = InstrumentStatusDone;
  if (!TakeFileImage(path, trace, kWavFileType)) {
    wavStatus_ = InstrumentStatusIoFailed;
    return 0;
  }
  if (!ParseWavHeader(trace)) {
    wavStatus_ = InstrumentStatusLayout;
    return 0;
  }
  // The event area sits at the same offsets as in a *.4 file. The temporary reader shares this
  // object's host, and its own status is not consulted: a file without events is still read.
  Kx4340File(host_).ReadDot4EventArea(trace);
  return 1;
}

// ---- writing and labels ----

namespace {

int32_t WriteLabelled(const char* path, ZeltoOtdrData& trace, int32_t offset, int32_t width, int32_t& status) {
  // The caller passes its own status word, so the outcome lands with the format being written.
  status = InstrumentStatusDone;
  if (path) {
    std::strncpy(trace.Path, path, kTracePathLength);
    trace.Path[kTracePathLength] = 0;
  }
  trace.Modified = 1;
  // The field must lie wholly inside the image before it is overwritten. A record without an image
  // fails here, and no file is written.
  if (trace.GetRawImageSize() < offset + width) {
    status = InstrumentStatusIoFailed;
    return 0;
  }
  PutBlankPaddedLabel(trace.RawImage.data() + offset, width, trace.Label);
  if (!WriteFileImage(path, trace)) {
    status = InstrumentStatusIoFailed;
    return 0;
  }
  // Cleared only after the write succeeded; both failure paths leave the record marked as
  // modified.
  trace.Modified = 0;
  return 1;
}

}  // namespace

int32_t NoExtWavFile::WriteNoExtFile(const char* path, ZeltoOtdrData& trace) {
  // Only the label field changes. Other edits to the record, such as moved markers, do not reach
  // the file.
  return WriteLabelled(path, trace, kNoExtLabelOffset, kNoExtLabelSize, noExtStatus_);
}

int32_t NoExtWavFile::WriteWavFile(const char* path, ZeltoOtdrData& trace) {
  return WriteLabelled(path, trace, kWavLabelOffset, kWavLabelSize, wavStatus_);
}

const char* NoExtWavFile::ReadNoExtLabel(const char* path) {
  // The whole minimum size is required, not just the bytes up to the label, so a file too short to
  // be parsed gives no label either.
  if (!ReadLabelField(path, kNoExtMinimumSize, kNoExtLabelOffset, kNoExtLabelSize, noExtLabel_)) return nullptr;
  return noExtLabel_;
}

const char* NoExtWavFile::ReadWavLabel(const char* path) {
  if (!ReadLabelField(path, kWavMinimumSize, kWavLabelOffset, kWavLabelSize, wavLabel_)) return nullptr;
  return wavLabel_;
}
