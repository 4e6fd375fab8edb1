/*
 * Builds one composite trace from two traces of a fibre taken from opposite ends, and converts the
 * fibre length between text and number. Compose reverses and mirrors a working trace made from the
 * second input, averages its levels with those of the first, then merges the event tables. The
 * averaging and merging steps use ToSite1 and ToSite2 to move between the two position axes, which
 * presume an already reversed trace. A length of 0 means that none is set, and the mappings then
 * leave positions unchanged.
 */
#include "trace/BothEndsCompose.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "core/NumericHelpers.h"
#include "core/ZeltoLib.h"
#include "trace/OtdrEventData.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// Mirroring turns a level l (0.001 dB) into kMirrorLevel - l.
constexpr int32_t kMirrorLevel = 82042;
constexpr double kMergeShare = 0.06;

// Length units per position step: a length divided by this gives positions.
double Factor(const ZeltoOtdrData& t) { return ZeltoOtdrData::GetDistanceFactor(t.GetIor()); }

// A negative value stands for "no reference point", and a missing header reads the same way.
int32_t Reference(const ZeltoOtdrData& t) { return t.Header ? t.Header->FixedPoints[FixedPointRef] : -1; }
bool HasReference(const ZeltoOtdrData& t) { return Reference(t) >= 0; }
int32_t StartOffset(const ZeltoOtdrData& t) { return t.Sampling ? t.Sampling->StartOffset : 0; }
// The position just past the data: that of sample index = sample count.
int32_t DataEnd(const ZeltoOtdrData& t) { return t.IndexToDistance(t.GetSampleCount()); }

// Sums are formed in 64 bits and pinned here, so 3000000000 becomes 2147483647 instead of wrapping
// to a negative position.
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// L in w's position units; false when w has no distance factor (the mapping is then the identity).
bool LengthInPositions(const ZeltoOtdrData& w, int32_t length, double& out) {
  const double f = Factor(w);
  // out stays unwritten on this path, so callers must test the result before using it.
  if (length == 0 || f <= 0.0) return false;
  out = length / f;
  return true;
}

// The anchor of the far-end mapping: w's reference point, else the end of its data.
int32_t Anchor(const ZeltoOtdrData& w) { return HasReference(w) ? Reference(w) : DataEnd(w); }

bool IsSetMarker(int32_t k) { return k >= 0; }

}  // namespace

// ---- lengths

void LengthText(const ZeltoOtdrData* a, int32_t length, char* out, size_t size) {
  if (!out || size == 0) return;
  if (length == 0) {
    out[0] = '\0';
    return;
  }
  double v = length;
  // The text counts from the reference point: length 12345678 with a reference at 1000000 length
  // units prints as 11.346. ParseLength adds the same offset back.
  if (a && HasReference(*a)) v -= TruncateToInt(Factor(*a) * Reference(*a));
  std::snprintf(out, size, "%.3lf", v * 1e-6);
}

// Without a data block both bounds are 0, so ClampLength then returns 0 for every input.
int32_t ClampLengthLow(const ZeltoOtdrData* a) {
  return a && a->HasBlock() ? TruncateToInt(a->GetLengthBetween(0, StartOffset(*a))) : 0;
}

int32_t ClampLengthHigh(const ZeltoOtdrData* a) {
  return a && a->HasBlock() ? TruncateToInt(a->GetLengthBetween(0, DataEnd(*a))) : 0;
}

int32_t ClampLength(const ZeltoOtdrData* a, int32_t length) {
  const int32_t lo = ClampLengthLow(a);
  if (length < lo) return lo;
  return std::min(length, ClampLengthHigh(a));
}

int32_t ParseLength(const ZeltoOtdrData* a, const char* text) {
  if (!text || !*text) return 0;
  char* end = nullptr;
  double km = std::strtod(text, &end);
  if (end == text) km = 0.0;  // nothing numeric: as "%lf" reading nothing, no length typed
  // NaN has to be caught before the cast below, since converting it to an integer is undefined and
  // std::clamp would let it through.
  if (std::isnan(km)) return ClampLengthLow(a);
  // Beyond the 32-bit range the value saturates, and the clamp takes it to its bound.
  const double micro = std::clamp(std::round(km * 1e6), double{INT32_MIN}, double{INT32_MAX});
  int64_t v = static_cast<int64_t>(micro);
  if (a && HasReference(*a)) v += TruncateToInt(a->GetLengthBetween(0, Reference(*a)));
  return Saturate(v);
}

// ---- mappings

int32_t Site2Shift(const ZeltoOtdrData& b, int32_t length) {
  double positions = 0.0;
  if (!b.Header || !LengthInPositions(b, length, positions)) return 0;
  const int64_t base = HasReference(b) ? Reference(b) : StartOffset(b);
  // With a range of 20000, a length worth 12000 positions and a base of 500, the shift is 7500.
  return Saturate(int64_t{TruncateToInt(b.Header->DistanceRange - positions)} - base);
}

int32_t ToSite1(const ZeltoOtdrData& w, int32_t length, int32_t position) {
  double positions = 0.0;
  if (!LengthInPositions(w, length, positions)) return position;
  // The anchor lands exactly one fibre length along the first trace's axis. With anchor 9000 and a
  // length of 8000 positions, 8500 maps to 7500; ToSite2 takes 7500 back to 8500, apart from
  // truncation.
  return TruncateToInt(static_cast<double>(position) - Anchor(w) + positions);
}

int32_t ToSite2(const ZeltoOtdrData& w, int32_t length, int32_t position) {
  double positions = 0.0;
  if (!LengthInPositions(w, length, positions)) return position;
  return Saturate(int64_t{TruncateToInt(position - positions)} + Anchor(w));
}

// ---- the composition steps

void ReverseTrace(ZeltoOtdrData& w) {
  // Samples, event positions, markers, reference and start must all flip together, or the events
  // would no longer sit on their samples. Positions mirror about the distance range, markers about
  // the sample indices: with 1000 samples, marker 0 becomes 999. Events keep their slots, so a
  // table that ran in ascending order now descends.
  if (!w.HasBlock()) return;
  const int32_t n = w.GetSampleCount();
  const int64_t r = w.Header->DistanceRange;
  uint16_t* samples = w.GetSamples();
  std::reverse(samples, samples + n);
  for (int32_t i = 0; i < w.UsedEventCount(); ++i) {
    OtdrEventData& e = w.Events[i];
    e.Position = Saturate(r - e.Position);
    for (int32_t& k : e.Markers)
      if (IsSetMarker(k)) k = n - 1 - k;
  }
  if (HasReference(w)) {
    w.Header->FixedPoints[FixedPointRef] = Saturate(r - Reference(w));
    w.Modified = 1;
  }
  const int32_t start = Saturate(r - DataEnd(w));  // the end taken with the old start
  w.Header->StartPoint = start;
  w.Sampling->StartOffset = start;
}

void MirrorLevels(ZeltoOtdrData& w) {
  // Reversal alone makes a falling trace rise with distance; subtracting from a constant makes it
  // fall again. A level of 30000 becomes 52042.
  for (int32_t i = 0; i < w.GetSampleCount(); ++i) w.SetLevel(i, kMirrorLevel - w.GetLevel(i));
}

void AverageLevels(const ZeltoOtdrData& a, ZeltoOtdrData& w, int32_t length, ZeltoOtdrData& composite) {
  const int32_t count = a.UsedEventCount();
  if (count == 0 || !a.HasBlock() || !w.HasBlock()) return;
  const int32_t s = a.Events[0].Position;
  const int32_t e = a.Events[count - 1].Position;

  // One constant offset lines w up with a at a's first event: levels 50000 and 48000 give a shift
  // of 2000, added to every sample of w.
  const int64_t shift =
      int64_t{a.GetLevel(a.DistanceToIndex(s))} - w.GetLevel(w.DistanceToIndex(ToSite2(w, length, s)));
  for (int32_t i = 0; i < w.GetSampleCount(); ++i) w.SetLevel(i, Saturate(w.GetLevel(i) + shift));

  const int32_t lo = std::max(a.DistanceToIndex(s), 0);
  const int32_t hi = std::min(a.DistanceToIndex(e), a.GetSampleCount() - 1);
  const int32_t wStart = StartOffset(w);
  const int32_t wEnd = DataEnd(w);
  for (int32_t i = lo; i <= hi; ++i) {
    const int32_t q = ToSite2(w, length, a.IndexToDistance(i));
    // Where w has no data the composite keeps the level it came with. Its samples are addressed by
    // a's indices, so it must share a's sampling layout.
    if (q < wStart || q >= wEnd) continue;
    composite.SetLevel(i, RoundToInt((double{1.0} * a.GetLevel(i) + w.GetLevel(w.DistanceToIndex(q))) * 0.5));
  }
}

int32_t InsertEventSorted(ZeltoOtdrData& trace, const OtdrEventData& entry) {
  const int32_t count = trace.UsedEventCount();
  // A full table is left untouched and reported as -1. Otherwise an entry with an equal position
  // goes after those present: adding 20 to 10, 20, 30 returns index 2.
  if (count >= kMaxComposedEvents) return -1;
  int32_t at = count;
  while (at > 0 && trace.Events[at - 1].Position > entry.Position) --at;
  // Moves from the top down so that no entry is overwritten before it has been copied.
  for (int32_t i = count; i > at; --i) trace.Events[i] = trace.Events[i - 1];
  trace.Events[at] = entry;
  trace.EventCount = count + 1;
  return at;
}

void MergeEvents(const ZeltoOtdrData& a, const ZeltoOtdrData& w, int32_t length, ZeltoOtdrData& composite) {
  const int32_t countA = a.UsedEventCount();
  // Old entries are wiped before the count is reset, because the loop bound comes from the
  // composite's own count.
  for (int32_t i = 0; i < composite.UsedEventCount(); ++i) composite.Events[i] = OtdrEventData();
  composite.EventCount = 0;
  if (countA == 0) return;
  const int32_t s = a.Events[0].Position;
  const int32_t e = a.Events[countA - 1].Position;

  // A's first and last entries once each, even when A has only one.
  InsertEventSorted(composite, a.Events[0]);
  // Both ends go in ahead of the inner events, so a table that fills up loses inner events and not
  // the fibre end.
  if (countA > 1) InsertEventSorted(composite, a.Events[countA - 1]);
  for (int32_t i = 1; i < countA - 1; ++i)
    if (a.Events[i].Role == EventRoleEvent) InsertEventSorted(composite, a.Events[i]);

  for (int32_t i = 0; i < w.UsedEventCount(); ++i) {
    OtdrEventData entry = w.Events[i];
    if (entry.Role != EventRoleEvent) continue;
    entry.Position = ToSite1(w, length, entry.Position);
    // Only events strictly between a's first and last entries are taken over, which leaves a's own
    // entries as the two ends.
    if (entry.Position <= s || entry.Position >= e) continue;
    for (int32_t& k : entry.Markers)
      if (IsSetMarker(k)) k = a.DistanceToIndex(ToSite1(w, length, w.IndexToDistance(k)));
    InsertEventSorted(composite, entry);
  }

  composite.FitEventMarkers(0);

  // Cumulative losses from the composite's own (averaged) samples.
  const int32_t count = composite.UsedEventCount();
  // Levels are in 0.001 dB, so a start of 50000 and 47500 at an event give a loss of 2500, or 2.5
  // dB.
  const int64_t startLevel = composite.GetLevel(composite.DistanceToIndex(composite.Events[0].Position));
  composite.Events[0].CumulativeLoss = NoValue;
  for (int32_t i = 1; i < count; ++i)
    composite.Events[i].CumulativeLoss =
        Saturate(startLevel - composite.GetLevel(composite.DistanceToIndex(composite.Events[i].Position)));

  // Events seen from both ends: the one after i lies within 6 % of the distance from i's
  // predecessor to i; the fibre end is never merged away.
  for (int32_t i = 1; i < composite.UsedEventCount() - 1; ++i) {
    OtdrEventData* ev = composite.Events;
    // With events at 5000 and 10000 the tolerance is 300: a following event at 10250 is merged,
    // one at 10400 stays.
    const int32_t d = RoundToInt((double{1.0} * ev[i].Position - ev[i - 1].Position) * kMergeShare);
    while (i + 1 < composite.UsedEventCount() - 1) {
      const int64_t next = ev[i + 1].Position;
      if (next < int64_t{ev[i].Position} - d || next > int64_t{ev[i].Position} + d) break;
      if (ev[i].SpliceLoss != NoValue && ev[i + 1].SpliceLoss != NoValue)
        ev[i].SpliceLoss = RoundToInt((double{1.0} * ev[i].SpliceLoss + ev[i + 1].SpliceLoss) * 0.5);
      // The next candidate moves into slot i + 1, so the loop tests that slot again without
      // advancing i.
      composite.DeleteEvent(i + 1);
    }
  }
}

bool CanCompose(const ZeltoOtdrData& a, const ZeltoOtdrData& b) {
  // Positive factors matter because the mappings would otherwise silently fall back to identity.
  return ZeltoLib::AreTracesCompatible(a, b) && a.UsedEventCount() > 0 && b.UsedEventCount() > 0 && Factor(a) > 0.0 &&
         Factor(b) > 0.0;
}

void Compose(const ZeltoOtdrData& a, const ZeltoOtdrData& b, int32_t length, ZeltoOtdrData& composite) {
  composite.TraceKind = TraceKindBothEnds;
  composite.DiscardSavedSamples();
  // On refusal the composite has already been given its new kind and lost its saved samples, but
  // its levels and events are not recomputed.
  if (!CanCompose(a, b)) return;
  ZeltoOtdrData w(b);
  ReverseTrace(w);
  MirrorLevels(w);
  // Must precede MergeEvents, which reads the averaged levels for the cumulative losses.
  AverageLevels(a, w, length, composite);
  MergeEvents(a, w, length, composite);
}
