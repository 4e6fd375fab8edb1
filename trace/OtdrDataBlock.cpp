/*
 * Sets default values for the parts of a trace's data block and converts the parts to and from
 * their fixed byte layout. The byte layout exists only as the order of calls in each Serialise,
 * which the matching Parse repeats field for field, so the two must change together. The header
 * and the four tables parse through ParseInto, which works on a copy and commits it at the end.
 * The block chains the parts in layout order, and samples take a faster path that decodes straight
 * from the reader's buffer. Row counts from a file are stored as read; UsedRows bounds them for
 * use as an index.
 */
#include "trace/OtdrDataBlock.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/Bytes.h"

namespace {

using platform::ByteReader;
using platform::ByteWriter;

// A 4-byte text field: the bytes as they stand, with the in-memory terminator kept NUL.
bool WriteShortText(ByteWriter& out, const char (&text)[kShortTextSize + 1]) {
  // Four bytes go out, not sizeof text, which is five: writing the terminator too would move every
  // later field by one byte.
  return out.WriteBytes(text, kShortTextSize);
}
bool ReadShortText(ByteReader& in, char (&text)[kShortTextSize + 1]) {
  if (!in.ReadBytes(text, kShortTextSize)) return false;
  text[kShortTextSize] = 0;
  return true;
}
// Clears the field before copying, so a short text leaves NULs and no remains of an older one:
// "LSA" over "ABCD" gives L, S, A, NUL, NUL. A text longer than four bytes is cut to four, and the
// fifth byte stays NUL as terminator.
void SetShortText(char (&field)[kShortTextSize + 1], const char* text) {
  std::memset(field, 0, sizeof field);
  std::memcpy(field, text, std::min(std::strlen(text), kShortTextSize));
}

// The array length comes from the type, so resizing such an array in the header also changes the
// byte layout. Writing stops at the first value the writer refuses.
template <typename T, size_t N>
bool WriteI32s(ByteWriter& out, const T (&v)[N]) {
  for (const T& x : v)
    if (!out.WriteI32(x)) return false;
  return true;
}
template <typename T, size_t N>
bool ReadI32s(ByteReader& in, T (&v)[N]) {
  for (T& x : v)
    if (!in.ReadI32(x)) return false;
  return true;
}
template <size_t N>
bool WriteU16s(ByteWriter& out, const uint16_t (&v)[N]) {
  for (uint16_t x : v)
    if (!out.WriteU16(x)) return false;
  return true;
}
template <size_t N>
bool ReadU16s(ByteReader& in, uint16_t (&v)[N]) {
  for (uint16_t& x : v)
    if (!in.ReadU16(x)) return false;
  return true;
}

// Parses into a copy so that a short input leaves the target as it was.
template <typename T, typename F>
bool ParseInto(T& target, ByteReader& in, F body) {
  // kSize is the length in the file, not sizeof: the struct also holds text terminators and
  // possibly padding. Input that is too short is refused here before a byte is consumed.
  if (in.Remaining() < T::kSize) return false;
  // The copy starts from the target's present values, so a field that body does not read would
  // keep its value.
  T tmp = target;
  if (!body(tmp, in)) return false;
  target = tmp;
  return true;
}

}  // namespace

// ---- OtdrHeader ----

void OtdrHeader::SetDefaults() {
  for (auto& t : ModeTexts) SetShortText(t, "OFF");
  // In 0.1 nm, so 1310.0 nm.
  Wavelength = 13100;
  PulseWidth = 1000;
  Attenuator = 0;
  NumberOfData = 0;
  DistanceRange = 5000000;
  DisplayTopLevel = 48160;
  DisplayRange = DistanceRange;
  StartPoint = 0;
  Resolution = 10000;
  SetShortText(RangeText, "5k ");
  AverageSetLog2 = 10;
  for (auto& w : InstrumentWords) w = 10;
  // -1 stands for unset in the cursor, markers and fixed points, because 0 is a valid position.
  Cursor = -1;
  for (auto& m : Markers) m = -1;
  for (auto& p : FixedPoints) p = -1;
  SetShortText(ApproximationMethod, "LSA");
  InstrumentWord180 = 0;
  // The thresholds are in 0.001 dB: 0.1 dB for a splice, 50 dB for return loss and 3 dB for the
  // fibre end.
  SpliceLossThreshold = 100;
  ReturnLossThreshold = 50000;
  BackscatterLevels[0] = 50000;
  BackscatterLevels[1] = 52000;
  BackscatterLevels[2] = 53000;
  BackscatterLevels[3] = 51000;
  FiberEndThreshold = 3000;
  TotalRlCoefficient = 0;
}

bool OtdrHeader::Serialise(ByteWriter& out) const {
  for (const auto& t : ModeTexts)
    if (!WriteShortText(out, t)) return false;
  // No padding is written between fields. The three mode texts fill bytes 0 to 11, so Wavelength
  // starts at byte 12, and the fields together must come to kSize, 200 bytes.
  return out.WriteI16(Wavelength) && out.WriteI16(PulseWidth) && out.WriteI16(Attenuator) &&
         out.WriteU16(NumberOfData) && out.WriteI32(DistanceRange) && out.WriteI32(DisplayTopLevel) &&
         out.WriteI32(DisplayRange) && out.WriteI32(StartPoint) && out.WriteI32(Resolution) &&
         WriteShortText(out, RangeText) && out.WriteU16(AverageSetLog2) && WriteU16s(out, InstrumentWords) &&
         out.WriteI32(Cursor) && WriteI32s(out, Markers) && WriteI32s(out, FixedPoints) &&
         WriteShortText(out, ApproximationMethod) && out.WriteU16(InstrumentWord180) &&
         out.WriteU16(SpliceLossThreshold) && out.WriteI32(ReturnLossThreshold) &&
         WriteU16s(out, BackscatterLevels) && out.WriteU16(FiberEndThreshold) && out.WriteI16(TotalRlCoefficient);
}

bool OtdrHeader::Parse(ByteReader& in) {
  return ParseInto(*this, in, [](OtdrHeader& h, ByteReader& r) {
    for (auto& t : h.ModeTexts)
      if (!ReadShortText(r, t)) return false;
    return r.ReadI16(h.Wavelength) && r.ReadI16(h.PulseWidth) && r.ReadI16(h.Attenuator) &&
           r.ReadU16(h.NumberOfData) && r.ReadI32(h.DistanceRange) && r.ReadI32(h.DisplayTopLevel) &&
           r.ReadI32(h.DisplayRange) && r.ReadI32(h.StartPoint) && r.ReadI32(h.Resolution) &&
           ReadShortText(r, h.RangeText) && r.ReadU16(h.AverageSetLog2) && ReadU16s(r, h.InstrumentWords) &&
           r.ReadI32(h.Cursor) && ReadI32s(r, h.Markers) && ReadI32s(r, h.FixedPoints) &&
           ReadShortText(r, h.ApproximationMethod) && r.ReadU16(h.InstrumentWord180) &&
           r.ReadU16(h.SpliceLossThreshold) && r.ReadI32(h.ReturnLossThreshold) &&
           ReadU16s(r, h.BackscatterLevels) && r.ReadU16(h.FiberEndThreshold) && r.ReadI16(h.TotalRlCoefficient);
  });
}

// ---- OtdrSampling ----

void OtdrSampling::SetDefaults(const OtdrHeader& header) {
  DistanceRange = header.DistanceRange;
  // The header holds these two as signed and this part as unsigned 16-bit; the cast keeps the bit
  // pattern, so both serialise to the same two bytes.
  PulseWidth = static_cast<uint16_t>(header.PulseWidth);
  Attenuator = static_cast<uint16_t>(header.Attenuator);
  DisplayTopLevel = header.DisplayTopLevel;
  StartOffset = 0;
  Resolution = header.Resolution;
  SampleCount = 0;
  AverageDoneLog2 = header.AverageSetLog2;
  FormatFlag = 0;
  Reserved26 = 0;
  for (auto& v : Reserved28) v = 0;
  for (auto& v : Reserved48) v = 0;
}

bool OtdrSampling::Serialise(ByteWriter& out) const {
  return out.WriteI32(DistanceRange) && out.WriteU16(PulseWidth) && out.WriteU16(Attenuator) &&
         out.WriteI32(DisplayTopLevel) && out.WriteI32(StartOffset) && out.WriteI32(Resolution) &&
         out.WriteU16(SampleCount) && out.WriteU16(AverageDoneLog2) && out.WriteU16(FormatFlag) &&
         out.WriteU16(Reserved26) && WriteI32s(out, Reserved28) && WriteU16s(out, Reserved48);
}

bool OtdrSampling::Parse(ByteReader& in) {
  return ParseInto(*this, in, [](OtdrSampling& s, ByteReader& r) {
    return r.ReadI32(s.DistanceRange) && r.ReadU16(s.PulseWidth) && r.ReadU16(s.Attenuator) &&
           r.ReadI32(s.DisplayTopLevel) && r.ReadI32(s.StartOffset) && r.ReadI32(s.Resolution) &&
           r.ReadU16(s.SampleCount) && r.ReadU16(s.AverageDoneLog2) && r.ReadU16(s.FormatFlag) &&
           r.ReadU16(s.Reserved26) && ReadI32s(r, s.Reserved28) && ReadU16s(r, s.Reserved48);
  });
}

// ---- OtdrMarkerResult ----

void OtdrMarkerResult::SetDefaults() {
  // Saturated is left as it stands, which is 0 in a newly made struct.
  Loss12 = UnitLoss12 = Loss23 = UnitLoss23 = SpliceLoss = ReturnLoss = TotalReturnLoss = kMarkerResultNone;
}

bool OtdrMarkerResult::Serialise(ByteWriter& out) const {
  return out.WriteI32(Loss12) && out.WriteI32(UnitLoss12) && out.WriteI32(Loss23) && out.WriteI32(UnitLoss23) &&
         out.WriteI32(SpliceLoss) && out.WriteI32(ReturnLoss) && out.WriteI32(Saturated) &&
         out.WriteI32(TotalReturnLoss);
}

bool OtdrMarkerResult::Parse(ByteReader& in) {
  return ParseInto(*this, in, [](OtdrMarkerResult& m, ByteReader& r) {
    return r.ReadI32(m.Loss12) && r.ReadI32(m.UnitLoss12) && r.ReadI32(m.Loss23) && r.ReadI32(m.UnitLoss23) &&
           r.ReadI32(m.SpliceLoss) && r.ReadI32(m.ReturnLoss) && r.ReadI32(m.Saturated) &&
           r.ReadI32(m.TotalReturnLoss);
  });
}

// ---- OtdrEventTable ----

int32_t OtdrEventTable::UsedRows() const {
  // 0xFFFF is how the instrument files say "no events" (the 16-bit -1).
  if (Count == 0xFFFF) return 0;
  // The cap is 100, not 101, so that Rows[UsedRows()], the fibre-end row, still lies inside the
  // array. A Count of 300 gives 100; without the test above, 65535 would also give 100 instead of
  // 0.
  return std::min<int32_t>(Count, kEventRowCount - 1);
}

bool OtdrEventTable::Serialise(ByteWriter& out) const {
  if (!(out.WriteU16(Count) && out.WriteU16(StartIndex) && out.WriteU16(EndIndex) && out.WriteU16(LastIndex)))
    return false;
  // All 101 rows are written whatever Count says, which keeps the table at 8 + 101 * 10 = 1018
  // bytes and the parts after it at their offsets.
  for (const auto& row : Rows)
    if (!(out.WriteU16(row.Code) && out.WriteU16(row.M1) && out.WriteU16(row.M2) && out.WriteU16(row.Y2) &&
          out.WriteU16(row.M3)))
      return false;
  return true;
}

bool OtdrEventTable::Parse(ByteReader& in) {
  return ParseInto(*this, in, [](OtdrEventTable& t, ByteReader& r) {
    if (!(r.ReadU16(t.Count) && r.ReadU16(t.StartIndex) && r.ReadU16(t.EndIndex) && r.ReadU16(t.LastIndex)))
      return false;
    for (auto& row : t.Rows)
      if (!(r.ReadU16(row.Code) && r.ReadU16(row.M1) && r.ReadU16(row.M2) && r.ReadU16(row.Y2) &&
            r.ReadU16(row.M3)))
        return false;
    return true;
  });
}

// ---- OtdrResultTable ----

int32_t OtdrResultTable::UsedRows() const { return std::clamp<int32_t>(Count, 0, kEventRowCount - 1); }

bool OtdrResultTable::Serialise(ByteWriter& out) const {
  if (!out.WriteI16(Count)) return false;
  for (const auto& row : Rows)
    if (!(out.WriteI32(row.Position) && out.WriteI32(row.SpliceLoss) && out.WriteI16(row.ReturnLossBound) &&
          out.WriteI32(row.ReturnLoss) && out.WriteI32(row.CumulativeLoss) && out.WriteI32(row.LossPerDistance)))
      return false;
  // The fibre-end fields do not follow the order of a row: here loss per distance comes before
  // cumulative loss, in a row after it.
  return out.WriteU16(EndAtLastSample) && out.WriteI32(EndPosition) && out.WriteI16(EndReturnLossBound) &&
         out.WriteI32(EndReturnLoss) && out.WriteI32(EndLossPerDistance) && out.WriteI32(EndCumulativeLoss) &&
         out.WriteI32(TotalLoss) && out.WriteI32(TotalReturnLoss) && out.WriteI32(TotalUnitLoss);
}

bool OtdrResultTable::Parse(ByteReader& in) {
  return ParseInto(*this, in, [](OtdrResultTable& t, ByteReader& r) {
    if (!r.ReadI16(t.Count)) return false;
    for (auto& row : t.Rows)
      if (!(r.ReadI32(row.Position) && r.ReadI32(row.SpliceLoss) && r.ReadI16(row.ReturnLossBound) &&
            r.ReadI32(row.ReturnLoss) && r.ReadI32(row.CumulativeLoss) && r.ReadI32(row.LossPerDistance)))
        return false;
    return r.ReadU16(t.EndAtLastSample) && r.ReadI32(t.EndPosition) && r.ReadI16(t.EndReturnLossBound) &&
           r.ReadI32(t.EndReturnLoss) && r.ReadI32(t.EndLossPerDistance) && r.ReadI32(t.EndCumulativeLoss) &&
           r.ReadI32(t.TotalLoss) && r.ReadI32(t.TotalReturnLoss) && r.ReadI32(t.TotalUnitLoss);
  });
}

// ---- samples and the whole block ----

bool SerialiseSamples(ByteWriter& out, const uint16_t* samples, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!out.WriteU16(samples[i])) return false;
  return true;
}

bool ParseSamples(ByteReader& in, uint16_t* samples, size_t n) {
  // Dividing the remaining bytes avoids an overflow of 2 * n for a large n. An odd last byte does
  // not count: 5 bytes hold 2 samples.
  if (in.Remaining() / 2 < n) return false;
  // One check for the whole run, then a plain decode: a checked read per sample made this the
  // largest part of loading a trace.
  DecodeSamples(in.Data() + in.Position(), samples, n);
  // The decode reads through a raw pointer and does not move the reader. Without this step the
  // next read, the spare areas in a whole block, would start at the samples again.
  in.Skip(2 * n);
  return true;
}

void DecodeSamples(const uint8_t* bytes, uint16_t* samples, size_t n) {
  // With no samples the pointers may be null, and memcpy does not allow that even for a length of
  // 0.
  if (n == 0) return;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(samples, bytes, 2 * n);
  } else {
    // The low byte comes first: bytes 0x34 0x12 give 0x1234. On a little-endian machine the words
    // already lie that way in memory, so the branch above copies them whole.
    for (size_t i = 0; i < n; ++i) samples[i] = static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
  }
}

// The order of the parts gives the offsets in the header: 200 + 70 + 32 + 1018 + 2256 = 3576,
// where the samples start. All kMaxSamples samples are written, however many are valid, so the
// block's length is constant.
bool OtdrDataBlock::Serialise(ByteWriter& out) const {
  return Header.Serialise(out) && Sampling.Serialise(out) && MarkerResult.Serialise(out) &&
         EventTable.Serialise(out) && ResultTable.Serialise(out) && SerialiseSamples(out, Samples, kMaxSamples) &&
         out.WriteBytes(Spare1, sizeof Spare1) && out.WriteBytes(Spare2, sizeof Spare2) &&
         out.WriteBytes(Spare3, sizeof Spare3);
}

bool OtdrDataBlock::Parse(ByteReader& in) {
  // The parts below write straight into this block, not into a copy of the whole, so this test has
  // to come before the first of them.
  if (in.Remaining() < kSize) return false;
  // Each part checks its own length; the total was checked above, so none can fail halfway.
  return Header.Parse(in) && Sampling.Parse(in) && MarkerResult.Parse(in) && EventTable.Parse(in) &&
         ResultTable.Parse(in) && ParseSamples(in, Samples, kMaxSamples) && in.ReadBytes(Spare1, sizeof Spare1) &&
         in.ReadBytes(Spare2, sizeof Spare2) && in.ReadBytes(Spare3, sizeof Spare3);
}
