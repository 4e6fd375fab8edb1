/*
 * Turns one trace's values into pairs of text and unit for display. The constructor settles which
 * trace is read; the distance, splice loss and return loss getters prefer the selected event entry
 * and otherwise use the cursor or the trace's own values. Distances and levels are formatted by
 * gZeltoLib, and without it their texts are empty. Callers supply buffers of kTextSize bytes.
 * MarkerConditionsOf lists the getters of the measuring conditions, which share one signature.
 */
#include "drawing/DspMarkerInfo.h"

#include <cstdio>
#include <cstring>

#include "core/GlobalObject.h"
#include "core/KeywordTable.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoLib.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr int32_t kUnknown16 = -32768;  // wavelength or pulse width not known

// All writes go through here: a value from a file (an IOR, a count) can print long.
void Put(char* out, const char* text) { std::snprintf(out, DspMarkerInfo::kTextSize, "%s", text ? text : ""); }

const char* UnitName() { return gZeltoLib ? gZeltoLib->DistanceUnitText() : ""; }

// The first eight characters stay; the rest is shown apart by the callers.
void SplitDistance(const char* full, char* text, char* overflow) {
  // A nine-character "123.45678" gives "123.4567" in text and "8" in overflow; a text that fits
  // leaves overflow empty.
  const size_t len = std::strlen(full);
  const size_t keep = len > DspMarkerInfo::kDistanceCells ? DspMarkerInfo::kDistanceCells : len;
  std::snprintf(text, DspMarkerInfo::kTextSize, "%.*s", static_cast<int>(keep), full);
  Put(overflow, full + keep);
}

void LevelText(int32_t v, char* text, char* unit) {
  Put(text, gZeltoLib ? gZeltoLib->FormatLevel(v, 0) : "");
  Put(unit, "dB");
}

}  // namespace

DspMarkerInfo::DspMarkerInfo(ZeltoOtdrData* trace) : trace_(trace) {
  // trace_ may still be null after this, which is why it is tested before it is dereferenced.
  if (!trace_ && gOtdrDataList) trace_ = gOtdrDataList->GetTrace(-1);
}

const OtdrEventData* DspMarkerInfo::SelectedEntry() const {
  if (!trace_) return nullptr;
  const int32_t i = trace_->SelectedEvent;
  // A selection left over from a longer table names no entry.
  return i >= 0 && i < trace_->UsedEventCount() ? &trace_->Events[i] : nullptr;
}

// A selected event wins over the cursor, even when its own position is NoValue; a negative cursor
// counts as not set.
int32_t DspMarkerInfo::EventOrCursorPosition() const {
  if (const OtdrEventData* e = SelectedEntry()) return e->Position;
  if (!trace_ || !trace_->Header || trace_->Header->Cursor < 0) return NoValue;
  return trace_->Header->Cursor;
}

int32_t DspMarkerInfo::GetDistance() const {
  const int32_t position = EventOrCursorPosition();
  if (!trace_ || !gZeltoLib || position == NoValue) return NoValue;
  // Measured from position 0, whereas GetDistanceText asks the library for the distance from the
  // reference.
  return RoundToInt(gZeltoLib->KmToUnit(trace_->GetLengthBetween(0, position), -1));
}

void DspMarkerInfo::GetDistanceText(char* text, char* overflow, char* unit) const {
  const int32_t position = EventOrCursorPosition();
  const char* full = "";
  if (gZeltoLib) {
    full = position == NoValue ? gZeltoLib->NoDistanceText(trace_, true)
                               : gZeltoLib->FormatDistanceFromReference(position, trace_, true);
  }
  SplitDistance(full, text, overflow);
  std::snprintf(unit, kTextSize, "%-4s", UnitName());
}

void DspMarkerInfo::SpanText(int32_t from, int32_t to, char* text, char* overflow, char* unit) const {
  const char* full = "";
  if (gZeltoLib) {
    // Both ends must be set; with one marker missing the no-distance text is shown.
    const bool set = trace_ && trace_->GetMarker(from) >= 0 && trace_->GetMarker(to) >= 0;
    full = set ? gZeltoLib->FormatDistance(trace_, trace_->GetMarker(from), trace_->GetMarker(to), true)
               : gZeltoLib->NoDistanceText(trace_, true);
  }
  SplitDistance(full, text, overflow);
  Put(unit, UnitName());
}

void DspMarkerInfo::GetSpan12Text(char* text, char* overflow, char* unit) const {
  SpanText(MarkerM1, MarkerM2, text, overflow, unit);
}

void DspMarkerInfo::GetSpan23Text(char* text, char* overflow, char* unit) const {
  SpanText(MarkerM2, MarkerM3, text, overflow, unit);
}

// The selected entry's stored loss takes precedence; the trace is asked only when no entry is
// selected.
void DspMarkerInfo::GetSpliceLossText(char* text, char* unit) const {
  int32_t v = NoValue;
  if (const OtdrEventData* e = SelectedEntry()) {
    v = e->SpliceLoss;
  } else if (trace_) {
    v = trace_->GetSpliceLoss();
  }
  LevelText(v, text, unit);
}

void DspMarkerInfo::GetReturnLossText(char* text, char* unit) const {
  int32_t v = NoValue;
  int32_t exact = 1;
  if (const OtdrEventData* e = SelectedEntry()) {
    v = e->ReturnLoss;
    exact = e->ReturnLossExact;
  } else if (trace_) {
    v = trace_->GetReturnLoss();
    exact = trace_->IsReturnLossExact();
  }
  LevelText(v, text, unit);
  // A bound, not a measured value; the replaced character is the field's leading blank.
  if (exact == 0 && v != NoValue && text[0]) text[0] = '<';
}

void DspMarkerInfo::GetLoss12Text(char* text, char* unit) const {
  LevelText(trace_ ? trace_->GetLoss12() : NoValue, text, unit);
}

void DspMarkerInfo::GetLoss23Text(char* text, char* unit) const {
  LevelText(trace_ ? trace_->GetLoss23() : NoValue, text, unit);
}

// unitLoss is per position step. Dividing by the km of one step gives loss per km, and UnitToKm
// turns that into loss per display unit. Markers at 1000 and 3000 that lie 0.2 km apart give
// 0.0001 km a step, so a unitLoss of 2 becomes 20000 per km.
int32_t DspMarkerInfo::UnitLossBetween(int32_t first, int32_t second, int32_t unitLoss) const {
  if (!trace_ || !gZeltoLib || unitLoss == NoValue) return NoValue;
  const int32_t a = trace_->GetMarker(first);
  const int32_t b = trace_->GetMarker(second);
  // Equal markers span no steps and would divide by zero below.
  if (a < 0 || b < 0 || a == b) return NoValue;
  const double perPosition = trace_->GetLengthBetween(a, b) / (double{1.0} * b - a);
  // No length per position (an IOR that is not positive) gives no loss per length either.
  if (perPosition == 0.0) return NoValue;
  return RoundToInt(gZeltoLib->UnitToKm(unitLoss / perPosition, -1));
}

int32_t DspMarkerInfo::GetUnitLoss12() const {
  // The trace is tested here as well, because the argument reads it before UnitLossBetween can
  // check.
  return trace_ ? UnitLossBetween(MarkerM1, MarkerM2, trace_->GetUnitLoss12()) : NoValue;
}

void DspMarkerInfo::GetUnitLoss12Text(char* text, char* unit) const {
  Put(text, gZeltoLib ? gZeltoLib->FormatLevel(GetUnitLoss12(), 0) : "");
  std::snprintf(unit, kTextSize, "dB/%s", UnitName());
}

void DspMarkerInfo::GetUnitLoss23Text(char* text, char* unit) const {
  const int32_t v = trace_ ? UnitLossBetween(MarkerM2, MarkerM3, trace_->GetUnitLoss23()) : NoValue;
  Put(text, gZeltoLib ? gZeltoLib->FormatLevel(v, 0) : "");
  std::snprintf(unit, kTextSize, "dB/%s", UnitName());
}

void DspMarkerInfo::GetWavelengthText(char* text, char* unit) const {
  const int32_t wavelength = trace_ && trace_->Header ? trace_->Header->Wavelength : kUnknown16;
  if (wavelength == kUnknown16) {
    Put(text, "-.--");
    Put(unit, "um ");
    return;
  }
  // The header value counts tenths of a nanometre, so 15500 prints as "1.550".
  std::snprintf(text, kTextSize, "%5.3lf", wavelength * 0.0001);
  const size_t len = std::strlen(text);
  // Drops a single trailing zero: "1.550" becomes "1.55", while "1.625" keeps its three decimals.
  if (len > 0 && text[len - 1] == '0') text[len - 1] = 0;
  const char* fiber = KeywordTextById(GetKeywordTable(KwFiberType), ZeltoLib::FiberTypeForWavelength(wavelength));
  std::snprintf(unit, kTextSize, "um %s", fiber ? fiber : "");
}

void DspMarkerInfo::GetPulseWidthText(char* text, char* unit) const {
  // Held in nanoseconds: 10000 shows as " 10" us and 500 as "500" ns; a width of 0 takes the ns
  // branch too.
  const int32_t width = trace_ && trace_->Header ? trace_->Header->PulseWidth : kUnknown16;
  if (width == kUnknown16) {
    Put(text, "---");
    Put(unit, "us");
  } else if (width / 1000 != 0) {
    std::snprintf(text, kTextSize, "%3d", width / 1000);
    Put(unit, "us");
  } else {
    std::snprintf(text, kTextSize, "%3d", width);
    Put(unit, "ns");
  }
}

void DspMarkerInfo::GetIorText(char* text, char* unit) const {
  Put(unit, "");
  if (!trace_) {
    Put(text, "-.-----");
    return;
  }
  const int32_t cursor = trace_->Header ? trace_->Header->Cursor : -1;
  // The cursor alone decides here, whatever event is selected: unset gives the trace's IOR,
  // otherwise that of the section at the cursor.
  const double ior = cursor < 0 ? trace_->GetIor() : trace_->GetSectionIor(cursor);
  std::snprintf(text, kTextSize, "%7.5lf", ior);
}

void DspMarkerInfo::GetAttenuationText(char* text, char* unit) const {
  Put(unit, "dB");
  if (!trace_ || !trace_->Header) {
    Put(text, "--.--");
    return;
  }
  // Stored signed; an attenuator setting is never negative, so it is read as unsigned.
  const uint16_t attenuator = static_cast<uint16_t>(trace_->Header->Attenuator);
  // In thousandths of a dB: 40000, held in 16 signed bits as -25536, prints as "40.00".
  std::snprintf(text, kTextSize, "%5.2lf", attenuator * 0.001);
}

void DspMarkerInfo::GetAveragingText(char* text, char* unit) const {
  Put(unit, "");
  if (!trace_) {
    Put(text, "");
    return;
  }
  if (trace_->AveragingMode != 0) {
    // A non-zero AveragingMode means averaging by time, shown as h:mm:ss: 3725 seconds give
    // "1:02:05", padded to 13 characters.
    const int32_t seconds = ZeltoLib::GetAveragingTime(*trace_);
    char time[kTextSize];
    std::snprintf(time, sizeof time, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    std::snprintf(text, kTextSize, "%-13s", time);
    return;
  }
  const int32_t count = ZeltoLib::GetAverageCount(*trace_);
  char number[kSiNumberSize];
  // The count is followed by its power of two, so 4096 ends in "(2^12)".
  std::snprintf(text, kTextSize, "%s(2^%d)", FormatSiNumber(count, number), IntLog2(count));
}

// Only the averaging row varies: its number is 14 for a trace that has a block and averages by
// time, and 13 otherwise, a null trace included. The getters are unbound member pointers, so the
// caller needs a DspMarkerInfo for the same trace to call them on.
std::array<MarkerCondition, 5> MarkerConditionsOf(const ZeltoOtdrData* trace) {
  const bool byTime = trace && trace->HasBlock() && trace->AveragingMode != 0;
  return {{{9, &DspMarkerInfo::GetWavelengthText, true},
           {10, &DspMarkerInfo::GetPulseWidthText, true},
           {11, &DspMarkerInfo::GetIorText, false},
           {12, &DspMarkerInfo::GetAttenuationText, true},
           {byTime ? 14 : 13, &DspMarkerInfo::GetAveragingText, false}}};
}
