// The measurement texts of one trace that the marker view, the printed marker block and the
// report pages show: distance, splice and return loss at the selected event or the cursor and
// markers, the measurement conditions and the marker sections M1-M2 and M2-M3. Each text
// operation writes a value text and, for most, a unit text into the caller's buffers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class ZeltoOtdrData;
struct OtdrEventData;

class DspMarkerInfo {
 public:
  // Every text and unit buffer of a caller holds kTextSize bytes; nothing longer is written.
  static constexpr size_t kTextSize = 32;
  // The part of a distance text that stays in the text; the rest goes to the overflow.
  static constexpr size_t kDistanceCells = 8;

  // trace, or null for the current trace at this moment (null again when none is open). A
  // caller makes one for each paint or report cell.
  explicit DspMarkerInfo(ZeltoOtdrData* trace);

  // Fibre length from position 0 to the event or cursor, in millionths of the display unit;
  // NoValue without either.
  int32_t GetDistance() const;
  void GetDistanceText(char* text, char* overflow, char* unit) const;
  void GetSpliceLossText(char* text, char* unit) const;
  void GetReturnLossText(char* text, char* unit) const;
  void GetWavelengthText(char* text, char* unit) const;
  void GetPulseWidthText(char* text, char* unit) const;
  void GetIorText(char* text, char* unit) const;
  void GetAttenuationText(char* text, char* unit) const;
  void GetAveragingText(char* text, char* unit) const;
  void GetLoss12Text(char* text, char* unit) const;
  void GetSpan12Text(char* text, char* overflow, char* unit) const;
  // Loss per length of M1-M2 in 0.001 dB per display unit, or NoValue.
  int32_t GetUnitLoss12() const;
  void GetUnitLoss12Text(char* text, char* unit) const;
  void GetLoss23Text(char* text, char* unit) const;
  void GetSpan23Text(char* text, char* overflow, char* unit) const;
  void GetUnitLoss23Text(char* text, char* unit) const;

 private:
  // The selected event's entry, or null when none is selected (or the index names none).
  const OtdrEventData* SelectedEntry() const;
  // The selected event's position, else the cursor's; NoValue without either.
  int32_t EventOrCursorPosition() const;
  void SpanText(int32_t from, int32_t to, char* text, char* overflow, char* unit) const;
  int32_t UnitLossBetween(int32_t first, int32_t second, int32_t unitLoss) const;

  ZeltoOtdrData* trace_;
};

// The measurement conditions as the marker view and the printed marker block list them, one
// line each: the label's text id, the value's getter and whether a unit follows the value.
struct MarkerCondition {
  int32_t TextId;
  void (DspMarkerInfo::*Get)(char* text, char* unit) const;
  bool HasUnit;
};
// Wavelength, pulse width, IOR, attenuator and averaging; the averaging label is text 14 for
// a trace (null: none) that averages by time, else text 13.
std::array<MarkerCondition, 5> MarkerConditionsOf(const ZeltoOtdrData* trace);
