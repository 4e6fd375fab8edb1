// The measurement of one trace in the instruments' own layout: one 44040-byte block whose parts
// are copied into and out of the trace files and serve as the analysis engine's working tables.
// In memory every part is a plain struct; the bytes are produced and consumed only by the
// explicit little-endian Serialise/Parse below, at the layout's fixed offsets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {
class ByteReader;
class ByteWriter;
}  // namespace platform

// A level, loss or position that has no value.
inline constexpr int32_t NoValue = INT32_MIN;
// What the marker measurement stores for a value it could not compute.
inline constexpr int32_t kMarkerResultNone = 999999999;
// What the event-result calculation stores for a return loss it could not compute.
inline constexpr int32_t kReturnLossNone = 999999;

inline constexpr int32_t kMaxSamples = 20000;
inline constexpr int32_t kEventRowCount = 101;   // rows of both tables: up to 100 events and the fibre end
inline constexpr uint16_t kEmptyEventCode = 10;  // code of an unused event row

// Marker slots of OtdrHeader::Markers in storage order.
enum HeaderMarkerSlot : int32_t { HdrM1 = 0, HdrM2 = 1, HdrM3 = 2, HdrY1 = 3, HdrY2 = 4, HdrY3 = 5 };
// Slots of OtdrHeader::FixedPoints beyond the 20 point masks.
enum FixedPointSlot : int32_t {
  FixedPointMaskCount = 20,
  FixedPointFrontMask = 20,
  FixedPointRef = 21,
  FixedPointTotalRlStart = 22,
  FixedPointTotalRlEnd = 23,
  FixedPointCount = 24
};

// Each 4-byte text field keeps one extra byte that is always NUL and never serialised, so the
// field can be read as a text even when a file fills all four bytes.
inline constexpr size_t kShortTextSize = 4;

struct OtdrHeader {
  static constexpr size_t kSize = 200;

  char ModeTexts[3][kShortTextSize + 1] = {};
  int16_t Wavelength = 0;      // 0.1 nm
  int16_t PulseWidth = 0;      // ns
  int16_t Attenuator = 0;      // 0.001 dB
  uint16_t NumberOfData = 0;   // kept equal to OtdrSampling::SampleCount
  int32_t DistanceRange = 0;   // position units
  int32_t DisplayTopLevel = 0; // 0.001 dB
  int32_t DisplayRange = 0;    // position units
  int32_t StartPoint = 0;
  int32_t Resolution = 0;      // sample spacing x 10, position units
  char RangeText[kShortTextSize + 1] = {};
  uint16_t AverageSetLog2 = 0;
  uint16_t InstrumentWords[3] = {};
  int32_t Cursor = 0;               // -1 none
  int32_t Markers[6] = {};          // storage order M1, M2, M3, Y1, Y2, Y3 (HeaderMarkerSlot); -1 unset
  int32_t FixedPoints[FixedPointCount] = {};  // -1 unset
  char ApproximationMethod[kShortTextSize + 1] = {};  // "LSA" or "TPA"
  uint16_t InstrumentWord180 = 0;
  uint16_t SpliceLossThreshold = 0;  // 0.001 dB
  int32_t ReturnLossThreshold = 0;   // 0.001 dB
  uint16_t BackscatterLevels[4] = {};  // 0.001 dB by wavelength group
  uint16_t FiberEndThreshold = 0;    // 0.001 dB
  int16_t TotalRlCoefficient = 0;    // 0.1 dB

  // The defaults of a fresh trace.
  void SetDefaults();
  bool Serialise(platform::ByteWriter& out) const;
  // Reads kSize bytes; on failure the struct is unchanged.
  bool Parse(platform::ByteReader& in);
};

struct OtdrSampling {
  static constexpr size_t kSize = 70;

  int32_t DistanceRange = 0;
  uint16_t PulseWidth = 0;
  uint16_t Attenuator = 0;
  int32_t DisplayTopLevel = 0;
  int32_t StartOffset = 0;   // position of sample 0
  int32_t Resolution = 0;
  uint16_t SampleCount = 0;  // valid samples; a file may claim more than kMaxSamples
  uint16_t AverageDoneLog2 = 0;
  uint16_t FormatFlag = 0;
  uint16_t Reserved26 = 0;
  int32_t Reserved28[5] = {};
  uint16_t Reserved48[11] = {};

  // The copies of a defaulted header.
  void SetDefaults(const OtdrHeader& header);
  bool Serialise(platform::ByteWriter& out) const;
  bool Parse(platform::ByteReader& in);
};

struct OtdrMarkerResult {
  static constexpr size_t kSize = 32;

  int32_t Loss12 = 0;
  int32_t UnitLoss12 = 0;
  int32_t Loss23 = 0;
  int32_t UnitLoss23 = 0;
  int32_t SpliceLoss = 0;
  int32_t ReturnLoss = 0;
  int32_t Saturated = 0;
  int32_t TotalReturnLoss = 0;

  // kMarkerResultNone in every field but Saturated.
  void SetDefaults();
  bool Serialise(platform::ByteWriter& out) const;
  bool Parse(platform::ByteReader& in);
};

struct OtdrEventRow {
  static constexpr size_t kSize = 10;
  uint16_t Code = 0;
  uint16_t M1 = 0;
  uint16_t M2 = 0;  // the event's position
  uint16_t Y2 = 0;  // recovery point
  uint16_t M3 = 0;
};

struct OtdrEventTable {
  static constexpr size_t kSize = 1018;

  uint16_t Count = 0;  // rows in use; a file may claim more than the table holds
  uint16_t StartIndex = 0;
  uint16_t EndIndex = 0;
  uint16_t LastIndex = 0;
  OtdrEventRow Rows[kEventRowCount] = {};

  // Count clipped to the rows that follow it (0..100), the fibre-end row being at Count.
  int32_t UsedRows() const;
  bool Serialise(platform::ByteWriter& out) const;
  bool Parse(platform::ByteReader& in);
};

struct OtdrResultRow {
  static constexpr size_t kSize = 22;
  int32_t Position = 0;
  int32_t SpliceLoss = 0;
  int16_t ReturnLossBound = 0;  // 0 = exact
  int32_t ReturnLoss = 0;
  int32_t CumulativeLoss = 0;
  int32_t LossPerDistance = 0;
};

struct OtdrResultTable {
  static constexpr size_t kSize = 2256;

  int16_t Count = 0;  // read as signed; a file may claim anything
  OtdrResultRow Rows[kEventRowCount] = {};
  uint16_t EndAtLastSample = 0;
  int32_t EndPosition = 0;
  int16_t EndReturnLossBound = 0;
  int32_t EndReturnLoss = 0;
  int32_t EndLossPerDistance = 0;
  int32_t EndCumulativeLoss = 0;
  int32_t TotalLoss = 0;
  int32_t TotalReturnLoss = 0;
  int32_t TotalUnitLoss = 0;

  // Count clipped to 0..100.
  int32_t UsedRows() const;
  bool Serialise(platform::ByteWriter& out) const;
  bool Parse(platform::ByteReader& in);
};

struct OtdrDataBlock {
  static constexpr size_t kSize = 44040;
  static constexpr size_t kSamplingOffset = 200;
  static constexpr size_t kMarkerResultOffset = 270;
  static constexpr size_t kEventTableOffset = 302;
  static constexpr size_t kResultTableOffset = 1320;
  static constexpr size_t kSamplesOffset = 3576;
  static constexpr size_t kSamplesSize = 2 * kMaxSamples;
  static constexpr size_t kSpare1Offset = 43576;
  static constexpr size_t kSpare2Offset = 43588;
  static constexpr size_t kSpare3Offset = 43652;
  static constexpr size_t kSpare1Size = 12;
  static constexpr size_t kSpare2Size = 64;
  static constexpr size_t kSpare3Size = 388;

  OtdrHeader Header;
  OtdrSampling Sampling;
  OtdrMarkerResult MarkerResult;
  OtdrEventTable EventTable;
  OtdrResultTable ResultTable;
  uint16_t Samples[kMaxSamples] = {};
  // The spare areas are carried byte for byte; only area 1's word at byte 10 has a default.
  uint8_t Spare1[kSpare1Size] = {};
  uint8_t Spare2[kSpare2Size] = {};
  uint8_t Spare3[kSpare3Size] = {};

  bool Serialise(platform::ByteWriter& out) const;
  // Reads kSize bytes; on failure the block is unchanged.
  bool Parse(platform::ByteReader& in);
};

// The samples as raw bytes and back (n samples, 2n bytes).
bool SerialiseSamples(platform::ByteWriter& out, const uint16_t* samples, size_t n);
bool ParseSamples(platform::ByteReader& in, uint16_t* samples, size_t n);
// n little-endian words from bytes (2n bytes, not overlapping samples).
void DecodeSamples(const uint8_t* bytes, uint16_t* samples, size_t n);
