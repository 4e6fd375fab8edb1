/*
 * Finds the events of a trace in stages that share one ordered candidate list. Reflections are
 * taken first as runs above fitted lines, then large steps in the gaps between them, then small
 * steps in the gaps that remain; the merged list becomes rows, from which the fibre end is chosen
 * and the event table filled. The work arrays w1 and w2 are shared: w1 holds the smoothed trace
 * for the reflection stage and is overwritten window by window in the step stages, so RunSearchA's
 * order must be kept. A failed run leaves an empty table.
 */
#include "analysis/SearchEventsA.h"

#include "analysis/AnalysisRange.h"
#include "analysis/EventResults.h"
#include "analysis/EventSearch.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "core/NumericHelpers.h"
#include "trace/OtdrDataBlock.h"

namespace {

// NoiseClass picks a row by class 0 to 19. The 999 threshold of the last row is above the limit of
// 500 in DetectSmallEvents and so ends that stage.
struct NoiseClassRow {
  int32_t a, b, c;
};

// Median window, extension and step threshold of the small-event stage by noise class.
constexpr NoiseClassRow kNoiseClassTable[20] = {
    {30, 20, 40},   {30, 20, 40},   {35, 20, 45},   {40, 20, 50},   {45, 20, 55},
    {50, 20, 60},   {55, 25, 65},   {60, 30, 70},   {65, 35, 75},   {70, 40, 80},
    {75, 45, 85},   {80, 50, 90},   {85, 60, 95},   {90, 70, 100},  {100, 80, 120},
    {120, 100, 140}, {140, 120, 160}, {160, 160, 180}, {180, 200, 200}, {999, 999, 999}};

// Index-returning scans stay on the samples that exist: a read outside gives 0, which would
// otherwise win every "lowest sample" comparison.
int32_t ClampIndex(int32_t i, Samples s) {
  // std::clamp needs a lower bound that is not above the upper one, so an empty trace is answered
  // first.
  if (s.count <= 0) return 0;
  return std::clamp(i, 0, s.count - 1);
}

int32_t Mean(int32_t a, int32_t b, Samples s) { return MeanLevel(a, b, s); }

// Writes outside the work array are dropped, because the padding around a window may begin before
// index 0 or run past the end.
void SetW1(const SearchAContext& ctx, int32_t i, uint16_t v) {
  if (i >= 0 && i < ctx.workSize) ctx.w1[i] = v;
}

const EventCandidate* LastOf(const CandidateList& list) {
  return list.count > 0 ? &list.entries[list.count - 1] : nullptr;
}

}  // namespace

// Returns false on a full list and leaves it as it was; callers that remember the position of the
// new entry depend on that result.
bool CandidateList::Add(int32_t kind, int32_t first, int32_t last) {
  if (Full()) return false;
  entries[count++] = {kind, first, last};
  return true;
}

// The end entry lies just behind the counted ones and does not raise count. Loops up to count miss
// it, while code reading entries[count] gets the end index from it.
void CandidateList::Terminate(int32_t kind, int32_t first, int32_t last) { entries[count] = {kind, first, last}; }

// ---------------------------------------------------------------------------------------------
// Shape checks shared with method B.

int32_t FirstMaxIndex(int32_t a, int32_t b, Samples x) {
  a = ClampIndex(a, x);
  b = ClampIndex(b, x);
  // The strict comparison keeps the first of equal maxima, and a range with b before a gives the
  // clamped a.
  int32_t best = a;
  for (int32_t i = a + 1; i <= b; ++i)
    if (x[i] > x[best]) best = i;
  return best;
}

// 0 accepts the peak. It must stand at least 100 above the mean level just before its foot
// (otherwise 2) and just after its fall (otherwise 3); averaging keeps one noisy sample from
// deciding.
int32_t CheckSmallPeak(int32_t g, int32_t h, int32_t l, Samples s) {
  if (g >= h) return 1;
  const int32_t peak = s[h];
  const int32_t before = Mean(g - 10, g, s);
  if (peak < before || peak - before < 100) return 2;
  const int32_t after = Mean(l, l + 10, s);
  if (peak < after || peak - after < 100) return 3;
  return 0;
}

// 0 accepts the step. The mean level must fall by at least 500, and the short means on the way may
// leave the band between the two levels by t at most: with 20000 before, 19000 after and t 1000
// they must stay within 18000 to 21000.
int32_t CheckLossStep(int32_t g, int32_t l, int32_t t, Samples s) {
  const int32_t before = Mean(g - 8, g, s);
  const int32_t after = Mean(l, l + 8, s);
  if (after >= before || before - after < 500) return 1;
  for (int32_t i = g; i < l; ++i) {
    const int32_t m = Mean(i, i + 8, s);
    if (m > before + t) return 3;
    if (m < after - t) return 4;
  }
  return 0;
}

// The mean inside the step must lie between the means on both sides. Single samples are noisier
// than means, so they may stray by 2 * t and the means only by t: 1000 and 500 for the t of 500
// used by the small-event stage.
int32_t CheckSmallLoss(int32_t g, int32_t l, int32_t t, Samples s) {
  if (l < g) return 1;
  const int32_t before = Mean(g - 20, g, s);
  const int32_t after = Mean(l, l + 20, s);
  const int32_t mid = Mean(g, l, s);
  if (before < mid || mid < after) return 1;
  const int32_t atG = s[g];
  const int32_t atL = s[l];
  for (int32_t i = g; i < l; ++i) {
    const int32_t v = s[i];
    if (v > atG + 2 * t) return 2;
    if (v < atL - 2 * t) return 3;
    const int32_t m = Mean(i, i + 8, s);
    if (m > before + t) return 4;
    if (m < after - t) return 5;
  }
  return 0;
}

// The mirror of the loss checks for a rising level. No minimum height is asked, so equal means on
// both sides pass and the walk between g and l decides.
int32_t CheckGainStep(int32_t g, int32_t l, int32_t t, Samples s) {
  const int32_t before = Mean(g - 8, g, s);
  const int32_t after = Mean(l, l + 8, s);
  if (after < before) return 1;
  const int32_t atG = s[g];
  const int32_t atL = s[l];
  for (int32_t i = g; i < l; ++i) {
    const int32_t v = s[i];
    if (v < atG - 2 * t) return 2;
    if (v > atL + 2 * t) return 3;
    const int32_t m = Mean(i, i + 8, s);
    if (m < before - t) return 4;
    if (m > after + t) return 5;
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Reflections as raised runs.

int32_t FindRaisedRuns(int32_t from, int32_t to, int32_t c, int32_t t, Samples w1, CandidateList& runs) {
  runs.count = 0;
  const int32_t n = to - from + 1;
  if (n < 2 || from < 0 || from >= w1.count) {
    runs.Terminate(CandEnd, to, to);
    return 0;
  }
  // A long gap is fitted in pieces so that one line need not follow the whole fibre. With n 10000
  // there are 3 pieces of 3333 samples, each fitted with 1111 points at every third sample; the
  // remainder of the division is not scanned.
  const int32_t segments = n < 1000 ? 1 : std::clamp(n / 3000, 2, 5);
  const int32_t length = n / segments;
  const int32_t step = std::max(1, length / 1000);
  const int32_t points = length / step;
  // The open state lives outside the segment loop, so a run that crosses a segment border stays
  // one run.
  bool open = false;
  int32_t openAt = 0;
  int32_t lastX = from;
  for (int32_t seg = 0; seg < segments && !runs.Full(); ++seg) {
    const int32_t x0 = from + seg * length;
    const Samples part(w1.data + x0, w1.count - x0);
    LineFit fit;
    LeastSquaresLine(0, points, step, part, fit);
    // The fall per sample in 1/65536 units, so the line can be followed in integers: a slope of
    // -0.5 gives 32768. A rising fit is clamped to 0 and treated as flat.
    const int64_t d = std::clamp<int64_t>(TruncateToInt(-fit.slope * 65536.0), 0, 16777216);
    const int64_t base = std::clamp<int64_t>(TruncateToInt(fit.intercept), 0, 65535);
    const int64_t residual = points > 0 ? SumAbsResiduals(static_cast<uint32_t>(d), static_cast<int32_t>(base), 0,
                                                          points, step, part) / points
                                        : 0;
    // A mean residual of 100 gives u 625 and a threshold of 1375; from a residual of 320 on only t
    // remains. As t is the lower bound, a caller can raise it to get fewer runs.
    const int64_t u = residual * 6250 / 1000;
    int64_t threshold = u < 2000 ? 2000 - u : 0;
    threshold = std::max<int64_t>(threshold, t);
    for (int32_t x = x0; x < x0 + length; ++x) {
      const int64_t y = base + threshold - d * (x - x0) / 65536;
      const int32_t v = w1[x];
      if (!open && v > y) {
        open = true;
        openAt = x - 1;
      } else if (open && v < y) {
        open = false;
        // Runs no longer than half the short window are dropped. A full list leaves this loop
        // here, and the segment loop then stops on the same condition.
        if (x - openAt > c / 2 && !runs.Add(CandReflection, openAt, x)) break;
      }
      lastX = x;
    }
  }
  // A run still above the line at the end is kept without the length test, since its true end is
  // not known.
  if (open) runs.Add(CandReflection, openAt, lastX);
  runs.Terminate(CandEnd, to, to);
  return runs.count;
}

// Finds the rise on the smoothed samples, walks back to its foot, then settles on the raw samples.
// The result 0 means that no rise was found before f, and DetectEventCandidates drops the run in
// that case.
int32_t FindRiseStart(int32_t prev, int32_t e, int32_t f, Samples w1, Samples s) {
  int32_t i = e;
  while (i < f && !(CompareWindowMeans(i - 5, i, i + 5, w1) < -200)) ++i;
  if (i >= f) return 0;
  // Starting 4 samples ahead, j goes back to where the trace climbs by more than 100 over 4
  // samples, then on down to the local low, and finally forward to the first single step above 10.
  int32_t j = i + 4;
  while (j > prev && !(w1[j] < w1[j + 4] && w1[j + 4] - w1[j] > 100)) --j;
  while (j > prev && (w1[j + 1] + w1[j + 2]) / 2 >= (w1[j - 1] + w1[j]) / 2) --j;
  while (j < i + 4 && !(w1[j] < w1[j + 1] && w1[j + 1] - w1[j] > 10)) ++j;
  j = ClampIndex(j, s);
  int32_t floor = s[j];
  int32_t result = j;
  const int32_t end = ClampIndex(f, s);
  // Equal or lower raw samples move the start forward, so it ends on the last of the lowest ones.
  // A sample more than 1000 above the lowest shows that the rise is under way and stops the walk.
  for (int32_t k = j; k <= end; ++k) {
    const int32_t v = s[k];
    if (v <= floor) {
      floor = v;
      result = k;
    } else if (v > floor + 1000) {
      break;
    }
  }
  // The forward walk may pass the peak when the rise begins just before it (noise): the rise
  // start is never after the peak, or the event's rows would run backwards.
  return std::min(result, f);
}

// The caller passes the end of a raised run, where the trace is already falling; on a flat stretch
// the test is met at once. If the fall does not flatten out, the result is end.
int32_t FindFallEnd(int32_t i, int32_t end, Samples w1) {
  while (i < end && !(CompareWindowMeans(i - 8, i, i + 8, w1) < 100)) ++i;
  return i;
}

// 0 accepts the peak. It is compared with the points mirrored at its foot and at its end, and with
// the ten samples before the foot: for r 100, f 110 and g 140 these are 90, 170 and 90 to 99. Each
// must lie at least t below the peak.
int32_t CheckPeak(int32_t r, int32_t f, int32_t g, int32_t t, Samples x) {
  if (!(r < f && f < g)) return 1;
  const int32_t peak = x[f];
  auto tooLow = [&](int32_t i) { return peak < x[i] || peak - x[i] < t; };
  if (tooLow(2 * r - f)) return 2;
  if (tooLow(2 * g - f)) return 3;
  for (int32_t i = r - 10; i <= r - 1; ++i)
    if (x[i] >= peak || peak - x[i] < t) return 4;
  return 0;
}

int32_t FindSubPeaks(int32_t r, int32_t g, int32_t c, Samples w1, int32_t valleys[10]) {
  int32_t found = 0;
  const int32_t start = r + c / 4;
  int32_t d = start;
  int32_t state = 0;
  // Two falling samples in a row, more than 1000 above the last reference point d.
  auto falls = [&](int32_t i) { return w1[i + 1] < w1[i] && w1[i + 2] < w1[i + 1] && w1[i] > w1[d] + 1000; };
  for (int32_t i = start; i < g - c / 4 && found < 10; ++i) {
    if (i - d <= 1) continue;
    if (state == 0) {
      if (falls(i)) {
        d = i;
        state = 1;
      }
    } else if (state == 1) {
      if (w1[i - 1] < w1[i] && w1[i] < w1[i + 1] && w1[i] < w1[d] - 1000) {
        // States 0, 1 and 2 wait for a fall, for a new rise at least that deep, and for the next
        // fall. The valley is noted here but counted only in state 2, once the trace has climbed
        // more than 1000 out of it and falls again, so a ripple in the tail is not a valley.
        d = i - 1;
        state = 2;
      }
    } else if (falls(i)) {
      valleys[found++] = d;
      d = i;
      state = 0;
    }
  }
  return found;
}

// The valley was found on smoothed samples; this moves it to the lowest raw sample from v - 3 to v
// + 2. If v itself is as low as that, it stays.
int32_t ValleyIndex(int32_t v, Samples s) {
  const int32_t lo = ClampIndex(v - 3, s);
  const int32_t hi = ClampIndex(v + 2, s);
  int32_t best = lo;
  for (int32_t i = lo; i <= hi; ++i)
    if (s[i] < s[best]) best = i;
  if (s.Contains(v) && s[v] == s[best]) return v;
  return best;
}

// A valley within 1000 of the level at the rise start counts as low, and what follows it is
// entered as a secondary peak. At a higher valley the earlier entries are cut off one sample
// before it.
bool IsLowValley(int32_t valleyLevel, int32_t riseStartLevel) { return valleyLevel <= riseStartLevel + 1000; }

void DetectEventCandidates(const SearchAContext& ctx, int32_t a, int32_t b, CandidateList& out) {
  const int32_t c = ctx.shortWindow;
  const Samples w1(ctx.w1, ctx.s.count);
  const Samples s = ctx.s;

  // Runs above fitted lines in the gaps between the mask ranges; each mask range follows the
  // gap it closes.
  CandidateList local;
  CandidateList runs;
  // The first half window after the analysis start is left out of the line fit.
  int32_t from = a + c / 2;
  const AnalysisParams& p = *ctx.params;
  const int32_t maskCount = std::clamp(p.MaskRangeCount, 0, kMaxMaskRanges);
  for (int32_t k = 0; k <= maskCount && !local.Full(); ++k) {
    const bool closedByMask = k < maskCount;
    const int32_t to = closedByMask ? p.MaskRanges[k].First : b;
    if (a <= from && from < to && to <= b) {
      // A noisy gap gives many short runs, so the threshold climbs by 500 until fewer than 30 are
      // left or t reaches 70000.
      int32_t t = 1000;
      while (FindRaisedRuns(from, to, c, t, w1, runs) >= 30 && t < 70000) t += 500;
      for (int32_t r = 0; r < runs.count; ++r) local.Add(CandReflection, runs[r].first, runs[r].last);
      if (closedByMask) local.Add(CandMask, p.MaskRanges[k].First, p.MaskRanges[k].Last);
    }
    if (closedByMask) from = p.MaskRanges[k].Last;
  }

  out.count = 0;
  int32_t k = -1;  // the last reflective entry of out
  for (int32_t j = 0; j < local.count && !out.Full(); ++j) {
    const EventCandidate& run = local[j];
    if (run.kind != CandReflection) {
      out.Add(run.kind, run.first, run.last);
      continue;
    }
    const int32_t prev = j == 0 ? a : local[j - 1].last;
    const int32_t next = j + 1 < local.count ? local[j + 1].first : b;
    const int32_t f = FirstMaxIndex(run.first, run.last, w1);
    const int32_t r = FindRiseStart(prev, run.first, f, w1, s);
    const int32_t g = std::min(FindFallEnd(run.last, next, w1), b);
    // FindRiseStart found no rise, so the run has no start that a row could use.
    if (r == 0) continue;
    int32_t h = 0;
    // The two conditions say that the mirror points of CheckPeak, 2r - f and 2g - f, lie between
    // the neighbouring candidates. Where they do not, the comparison would hit another event, so h
    // stays 0 and the reflection is taken without the check.
    if (2 * (f - r) < f - prev && 2 * (g - f) < next - f) h = CheckPeak(r, f, g, 1500, w1);
    if (h == 0 && out.Add(CandReflection, r, g)) k = out.count - 1;

    int32_t valleys[10];
    const int32_t nv = FindSubPeaks(r, g, c, w1, valleys);
    for (int32_t q = 0; q < nv; ++q) {
      const int32_t v = valleys[q];
      if (IsLowValley(w1[v], w1[r])) {
        out.Add(CandSecondaryPeak, ValleyIndex(v, s), g);
      } else {
        if (k >= 0)
          for (int32_t x = k; x < out.count; ++x) out.entries[x].last = v - 1;
        const int32_t to = q + 1 < nv ? g : 0;
        const int32_t m = FindRiseStart(v, v, to, w1, s);
        if (m > 0 && out.Add(CandReflection, m, g)) k = out.count - 1;
      }
    }
  }
  out.Terminate(CandEnd, b, b);
}

// ---------------------------------------------------------------------------------------------
// Steps in the gaps between the candidates.

void CollectCandidateWindows(int32_t a, int32_t b, int32_t medium, int32_t piece, const CandidateList& L,
                             WindowList& out) {
  // Kinds tell the later stages which sides of a window border on another piece: 0 is a whole gap,
  // 1 a first piece, 2 a middle one and 3 a last one. A gap of 10000 with piece 4000 gives two
  // pieces of 5000, kinds 1 and 3.
  out.count = 0;
  auto add = [&](int32_t kind, int32_t from, int32_t to) {
    if (out.count >= kMaxSearchEntries) return;
    CandidateWindow& w = out.windows[out.count++];
    w = CandidateWindow{};
    w.kind = kind;
    w.from = from;
    w.to = to;
  };
  int32_t prevLast = a;
  bool first = true;
  for (int32_t j = 0; j <= L.count; ++j) {
    const bool terminator = j == L.count;
    const EventCandidate& e = L.entries[j];
    // A secondary peak lies in the tail of its reflection, so it neither ends a gap nor moves
    // prevLast.
    if (!terminator && e.kind == CandSecondaryPeak) continue;
    const int32_t from = first ? a : prevLast;
    const int32_t to = terminator ? b : e.first;
    if (from < to && to - from > piece) {
      const int32_t n = (to - from) / piece;
      const int32_t length = (to - from) / n;
      if (n == 1) {
        add(0, from, to);
      } else {
        int32_t start = from;
        for (int32_t p = 0; p < n - 1; ++p, start += length) add(p == 0 ? 1 : 2, start, start + length);
        // The last piece runs to the end of the gap and takes the remainder of the division.
        add(3, start, to);
      }
    } else if (to - from > medium) {
      add(0, from, to);
    }
    first = false;
    prevLast = e.last;
  }
  // The end window carries b; both step stages read it from here as the fibre end beyond which
  // events are refused.
  CandidateWindow& t = out.windows[out.count];
  t = CandidateWindow{};
  t.kind = CandEnd;
  t.from = b;
  t.to = b;
}

// Fills w1 with a median-filtered copy of the window and w2 with the difference of neighbouring
// window means, in which a step shows as a peak or a dip. A result other than 0 means that the
// window is too short, and the caller skips it.
int32_t PrepareDifference(const SearchAContext& ctx, int32_t kind, int32_t from, int32_t to, int32_t x, int32_t m) {
  const Samples s = ctx.s;
  const int32_t medium = ctx.mediumWindow;
  const int32_t lw = ctx.longWindow;
  const std::span<uint16_t> w1(ctx.w1, static_cast<size_t>(ctx.workSize));
  const std::span<int16_t> w2(ctx.w2, static_cast<size_t>(ctx.workSize));

  // The fit stops before a steep drop (the fibre end or a large step) inside the window.
  const int32_t half = medium / 2;
  int32_t c = from + half;
  while (c < to && !(s[c + half] > 10000 && s[c] - s[c + half] > 3000)) ++c;
  c = std::min(c, to);

  LineFit fit;
  FitLineLeastSquares(from, c, s, fit);
  // A slope of -0.25 gives a ramp of 2000; a rising or flat fit gives 0.
  const int32_t ramp = std::max(0, TruncateToInt(-fit.slope * 800.0 * 10.0));

  int32_t st = std::max(from, x);
  // A piece with a neighbour on its left starts x samples earlier and one with a neighbour on its
  // right ends later, so real samples are there where the difference looks across the border.
  if (kind == 2 || kind == 3) st -= x;
  int32_t en = to;
  if (kind == 1 || kind == 2) en += x + 2 * lw;
  if (st >= en) return 2;

  AddRampCopy(st, en, ramp, s, w1);
  if (en - st + 1 <= m) return 3;
  const int32_t enWork = std::min(en, ctx.workSize - 1);
  if (enWork > st)
    MedianFilter(enWork - st + 1, m, Samples(ctx.w1 + st, enWork - st + 1),
                 std::span<uint16_t>(ctx.w1 + st, static_cast<size_t>(enWork - st + 1)));

  LineFit prepared;
  FitLineLeastSquares(from, c, ctx.W1(), prepared);
  // The fall that the fibre slope alone makes over x + lw samples: -0.5 with x 50 and lw 30 gives
  // 40.
  const int32_t offset = TruncateToInt(-prepared.slope * (x + lw));

  // On a side without a neighbouring piece lies an event or the end of the analysed range.
  // Repeating the border value there keeps that level out of the difference.
  if (kind == 0 || kind == 1) {
    const uint16_t v = ctx.W1()[from];
    for (int32_t i = from - x; i < from; ++i) SetW1(ctx, i, v);
  }
  if (kind == 0 || kind == 3) {
    const uint16_t v = ctx.W1()[to];
    for (int32_t i = to; i < to + x + lw; ++i) SetW1(ctx, i, v);
  }
  // The difference reaches lw into the next piece so that a step on the border is seen.
  // AdjustWindow lengthens the walk by the same amount; the two must change together.
  if (kind == 1 || kind == 2) to += lw;
  to = std::min(to, ctx.workSize);

  WindowDifference(from, to, x, medium, offset, ctx.W1(), w2);
  // A difference beyond 2000 leaves the window as it is (reads outside the work array are 0,
  // never beyond it).
  RemoveBaselineTwice(from, to, 2000, 200, 50, w2);
  return 0;
}

namespace {

enum class Walk { Idle, Drop, Rise };

// The running extreme of an open drop or rise, with the length of its flat top.
struct Extreme {
  int32_t value = 0;
  int32_t index = 0;
  int32_t flat = 0;

  void Open(int32_t v, int32_t i) {
    value = v;
    index = i;
    flat = 1;
  }
  // below: true for a drop (follows the minimum), false for a rise.
  void Follow(int32_t v, int32_t i, bool below) {
    if (below ? v < value : v > value) {
      value = v;
      index = i;
    }
    if (v == value)
      ++flat;
    else
      flat = 0;
  }
  int32_t Middle() const { return index + flat / 2; }
};

// One walk over the window difference; `small` selects the rules of the small-event stage.
void WalkSteps(bool small, int32_t flag, int32_t d, int32_t from, int32_t to, int32_t c, SignedSamples w2,
               CandidateList& steps) {
  steps.count = 0;
  int32_t i = from;
  // A window that starts behind an event may open in its tail, so the walk waits until the
  // difference is within half the threshold. A continuing piece has flag 1 and starts at once, or
  // a step at its border would be lost.
  if (flag == 0)
    while (i < to && !(w2[i] > -d / 2 && w2[i] < d / 2)) ++i;
  // A step opens beyond the threshold and closes at half of it, so noise around one level cannot
  // split it. With d 800 a drop opens below -800 and closes above -400, a rise opens above 810 and
  // closes below 405.
  const int32_t riseOpen = small ? d : d + 10;
  const int32_t riseClose = small ? d / 2 : (d + 10) / 2;
  // The largest distance from a rise to the drop that makes both a reflection: with c 10 it is 40
  // samples for large steps and 20 for small ones.
  const int32_t reflectionSpan = small ? 2 * c : 4 * c;
  const int32_t riseGap = small ? 5 * c : c / 2;
  const int32_t dropKind = small ? CandSmallLossStep : CandLossStep;
  const int32_t riseKind = small ? CandSmallGainStep : CandGainStep;
  const int32_t reflectionKind = small ? CandSmallReflection : CandReflection;

  Walk state = Walk::Idle;
  Extreme ext;
  for (; i < to && !steps.Full(); ++i) {
    const int32_t v = w2[i];
    if (state == Walk::Idle) {
      if (v < -d) {
        state = Walk::Drop;
        ext.Open(v, i);
      } else if (v > riseOpen) {
        state = Walk::Rise;
        ext.Open(v, i);
      }
    } else if (state == Walk::Drop) {
      if (v > -d / 2) {
        const int32_t f = ext.Middle();
        EventCandidate* prev = steps.count > 0 ? &steps.entries[steps.count - 1] : nullptr;
        if (prev && prev->kind == riseKind && f - prev->first < reflectionSpan) {
          prev->kind = reflectionKind;  // a rise closely followed by a drop is a reflection
          prev->last = f;
        } else if (!prev || f > prev->last + c) {
          // A drop within c of the previous entry counts as part of it and is not entered.
          steps.Add(dropKind, f, f);
        }
        state = Walk::Idle;
      } else {
        ext.Follow(v, i, true);
      }
    } else {
      if (v < riseClose) {
        const int32_t f = ext.Middle();
        const EventCandidate* prev = LastOf(steps);
        if (!prev || f > prev->last + riseGap) steps.Add(riseKind, f, f);
        state = Walk::Idle;
      } else {
        ext.Follow(v, i, false);
      }
    }
  }
  // A step still open at the end of the window: w2 is computed up to to - 1.
  const int32_t lastValue = w2[std::max(from, to - 1)];
  // An open step is entered only if the difference has already turned back from its extreme;
  // otherwise the extreme may still lie beyond the window.
  if (state == Walk::Drop && ext.value < lastValue) {
    steps.Add(dropKind, ext.Middle(), ext.Middle());
  } else if (state == Walk::Rise && lastValue < ext.value) {
    const EventCandidate* prev = LastOf(steps);
    if (!small || !prev || ext.Middle() > prev->last + riseGap) steps.Add(riseKind, ext.Middle(), ext.Middle());
  }
  steps.Terminate(CandEnd, to, to);
}

}  // namespace

void FindSteps(int32_t flag, int32_t d, int32_t from, int32_t to, int32_t c, SignedSamples w2, CandidateList& steps) {
  WalkSteps(false, flag, d, from, to, c, w2, steps);
}

// The count is returned so that DetectSmallEvents can try again with a higher threshold when there
// are too many steps.
int32_t FindSmallSteps(int32_t flag, int32_t d, int32_t from, int32_t to, int32_t c, SignedSamples w2,
                       CandidateList& steps) {
  WalkSteps(true, flag, d, from, to, c, w2, steps);
  return steps.count;
}

void NoiseClass(int32_t from, int32_t to, Samples s, CandidateWindow& window) {
  if (from >= to) return;
  int32_t cls = 19;
  // A window too short for the count of dips, or starting outside the samples, keeps class 19 and
  // with it the threshold of 999.
  if (from < to - 17 && from >= 0 && from < s.count) {
    const int32_t n = to - from - 17;
    const DipCounts dips = CountDips(n, Samples(s.data + from, s.count - from));
    const int32_t p50 = dips.over50 * 100 / n;
    const int32_t p100 = dips.over100 * 100 / n;
    const int32_t p200 = dips.over200 * 100 / n;
    // The widest dips are judged first and the finer counts matter only when those are rare. If 12
    // percent of the positions are over 50 and fewer than 5 percent over 100 and over 200, the
    // class is 1: median window 30, extension 20, threshold 40.
    if (p200 < 5) {
      if (p100 < 5)
        cls = p50 < 5 ? 0 : p50 < 20 ? 1 : p50 < 30 ? 2 : 3;
      else
        cls = p100 < 10 ? 4 : p100 < 20 ? 5 : p100 < 30 ? 6 : p100 < 40 ? 7 : p100 < 50 ? 8 : p100 < 60 ? 9 : 10;
    } else {
      cls = p200 < 10   ? 11
            : p200 < 15 ? 12
            : p200 < 20 ? 13
            : p200 < 25 ? 14
            : p200 < 30 ? 15
            : p200 < 35 ? 16
            : p200 < 40 ? 17
            : p200 < 45 ? 18
                        : 19;
    }
  }
  window.noiseClass = cls;
  window.noiseA = kNoiseClassTable[cls].a;
  window.noiseB = kNoiseClassTable[cls].b;
  window.thresholdC = static_cast<int16_t>(kNoiseClassTable[cls].c);
}

// Works on raw samples. After the rise is found, the lowest sample from 9 before to 4 after it is
// taken, then equal or lower samples up to the peak h move the foot forward, so the result is the
// last low point before the climb.
int32_t RiseFoot(int32_t a, int32_t h, Samples s) {
  while (a < h && !(CompareWindowMeans(a - 8, a, a + 8, s) < -50)) ++a;
  const int32_t hi = ClampIndex(a + 4, s);
  const int32_t lo = ClampIndex(a - 9, s);
  int32_t low = hi;
  for (int32_t i = hi; i >= lo; --i)
    if (s[i] <= s[low]) low = i;
  int32_t floor = s[low];
  int32_t result = low;
  const int32_t end = ClampIndex(h, s);
  for (int32_t i = low; i <= end; ++i)
    if (s[i] <= floor) {
      floor = s[i];
      result = i;
    }
  return result;
}

// Two walks are needed because the start is the peak: on its flat top the second test would be met
// at once, so the first walk waits for the fall to begin.
int32_t FallEnd(int32_t a, int32_t end, Samples s) {
  while (a < end && !(CompareWindowMeans(a - 8, a, a + 8, s) > 100)) ++a;
  while (a < end && !(CompareWindowMeans(a - 8, a, a + 8, s) < 100)) ++a;
  return a;
}

// If the second half of the range holds a top above the middle, the drop starts after that top.
// Otherwise the walk goes back from the middle as long as the trace falls, then forward to the
// first fall of more than 5 over two samples.
int32_t LossStart(int32_t lo, int32_t hi, Samples s) {
  const int32_t mid = ClampIndex((lo + hi) / 2, s);
  const int32_t top = FirstMaxIndex(mid, hi - 1, s);
  const int32_t last = s.count - 1;
  if (top > mid && s[top] > s[mid] + 1) {
    int32_t i = top;
    while (i < last && !(s[i] - s[i + 2] > 5)) ++i;
    return i;
  }
  int32_t i = mid;
  while (i > std::max(lo, 0) && s[i + 1] < s[i - 1]) --i;
  while (i < mid && !(s[i] - s[i + 2] > 5)) ++i;
  return i;
}

// The drop is over where the trace rises or falls by less than 10 over two samples.
int32_t LossEnd(int32_t a, int32_t end, Samples s) {
  while (a < end && !(s[a] < s[a + 2] || s[a] - s[a + 2] < 10)) ++a;
  return a;
}

// The means find the rough place of the rise and the second walk moves on to the first sample with
// a higher successor. That walk is bounded by the trace and not by end, so the result may lie
// after end.
int32_t GainStart(int32_t a, int32_t end, Samples s) {
  while (a < end && !(Mean(a, a + 4, s) > Mean(a - 4, a, s) + 10)) ++a;
  const int32_t last = s.count - 1;
  while (a < last && !(s[a] < s[a + 1])) ++a;
  return a;
}

int32_t GainEnd(int32_t a, int32_t end, Samples s) {
  while (a < end && !(s[a + 2] < s[a] || s[a + 2] - s[a] < 10)) ++a;
  return a;
}

namespace {

// from and to of a window as the step stages walk it; false when it is too short.
bool AdjustWindow(const SearchAContext& ctx, const CandidateWindow& w, const CandidateList& found, int32_t& from,
                  int32_t& to) {
  const int32_t lw = ctx.longWindow;
  // Behind an event the first half long window is left out, as its tail still affects the
  // difference there.
  if (w.kind == 0 || w.kind == 1) from += lw / 2;
  // Pieces overlap by a long window, so the walk begins after the last event already found and
  // does not enter it twice.
  if (const EventCandidate* prev = LastOf(found)) from = std::max(from, prev->last);
  if (w.kind == 1 || w.kind == 2) to += lw;
  return from < to && to - from > 2 * lw;
}

// A whole gap or a first piece looks x samples behind its start; where the trace does not
// reach that far back the window starts later.
int32_t WindowStart(const CandidateWindow& w, int32_t x) {
  return (w.kind == 0 || w.kind == 1) ? std::max(w.from, x) : w.from;
}

}  // namespace

// Each window goes through the difference, the step walk and a shape check on the raw samples. The
// walk gives only a rough position; the start and end entered come from the foot and end searches,
// and ok stays 1 for a step of another kind.
void DetectLargeEvents(const SearchAContext& ctx, const WindowList& windows, CandidateList& out) {
  // The shape walks can run on past the fibre end (the windows' terminator); an event found
  // there is the noise after the end.
  const int32_t end = windows.windows[windows.count].to;
  const int32_t a = ctx.mediumWindow;
  const int32_t lw = ctx.longWindow;
  const Samples s = ctx.s;
  out.count = 0;
  CandidateList steps;
  for (int32_t k = 0; k < windows.count && !out.Full(); ++k) {
    const CandidateWindow& w = windows.windows[k];
    int32_t from = WindowStart(w, 50);
    int32_t to = w.to;
    if (!(to - from > 2 * lw + 200)) continue;
    if (PrepareDifference(ctx, w.kind, from, to, 50, 50) != 0) continue;
    if (!AdjustWindow(ctx, w, out, from, to)) continue;
    FindSteps(w.kind == 2 || w.kind == 3 ? 1 : 0, 800, from, to, a, ctx.W2(), steps);
    for (int32_t q = 0; q < steps.count && !out.Full(); ++q) {
      const EventCandidate& step = steps[q];
      const int32_t i = step.first;
      int32_t g = 0, l = 0, ok = 1;
      if (step.kind == CandReflection) {
        // The difference places a step only roughly, so the peak is sought up to a medium window
        // past the drop.
        const int32_t h = FirstMaxIndex(i, a + step.last, s);
        g = RiseFoot(i - 10, h, s);
        l = FallEnd(h, 2 * a + h, s);
        ok = CheckPeak(g, h, l, 1000, s);
      } else if (step.kind == CandLossStep) {
        g = LossStart(i - 15, i + 15, s);
        // The end is sought from one and a half to three medium windows after the start: with a 20
        // and g 1000 that is 1030 to 1060.
        l = LossEnd(g + 3 * a / 2, g + 3 * a, s);
        ok = CheckLossStep(g, l, 1000, s);
      } else if (step.kind == CandGainStep) {
        g = GainStart(i - 15, i + 15, s);
        l = GainEnd(g + 3 * a / 2, g + 3 * a, s);
        ok = CheckGainStep(g, l, 100, s);
      }
      const EventCandidate* prev = LastOf(out);
      // An event must start more than a medium window after the previous one ends, which keeps the
      // list ordered and free of overlaps.
      if (ok == 0 && g < end && (!prev || g > prev->last + a)) out.Add(step.kind, g, l);
    }
  }
  out.Terminate(CandEnd, 0, 0);
}

// Follows the same path as the large-event stage, but median window, look-back and threshold come
// from the noise class of each window. It must run on windows collected after the large events
// were merged, or it would find their edges as small steps.
void DetectSmallEvents(const SearchAContext& ctx, WindowList& windows, CandidateList& out) {
  // The shape walks can run on past the fibre end (the windows' terminator); an event found
  // there is the noise after the end.
  const int32_t end = windows.windows[windows.count].to;
  const int32_t a = ctx.mediumWindow;
  const int32_t lw = ctx.longWindow;
  const Samples s = ctx.s;
  out.count = 0;
  CandidateList steps;
  for (int32_t k = 0; k < windows.count && !out.Full(); ++k) {
    CandidateWindow& w = windows.windows[k];
    NoiseClass(w.from, w.to, s, w);
    int32_t c = std::max<int32_t>(w.thresholdC, 40);
    if (c > 500) break;  // a window of pure noise ends the stage
    w.thresholdC = static_cast<int16_t>(c);
    const int32_t b = w.noiseB;
    int32_t from = WindowStart(w, b);
    int32_t to = w.to;
    if (!(to - from > 4 * b + 2 * lw)) continue;
    if (PrepareDifference(ctx, w.kind, from, to, b, w.noiseA) != 0) continue;
    if (!AdjustWindow(ctx, w, out, from, to)) continue;
    const int32_t swing = NoiseSwing(from, to, ctx.W2());
    w.noise = swing;
    // The swing measured in the difference raises a threshold that is too low for it: 40 with a
    // swing of 100 becomes 70.
    if (c < swing) c = (c + swing) / 2;
    // The loop below does not run when the threshold is already 500 or more; clearing the list
    // here keeps the steps of the previous window from being used again.
    steps.count = 0;
    // Ten or more steps are taken as noise and the walk is repeated with a threshold 50 higher. If
    // it stays that way up to 500, the last list is used and the shape checks sort it.
    for (int32_t t = c; t < 500; t += 50)
      if (FindSmallSteps(w.kind == 2 || w.kind == 3 ? 1 : 0, t, from, to, a, ctx.W2(), steps) < 10) break;
    for (int32_t q = 0; q < steps.count && !out.Full(); ++q) {
      const EventCandidate& step = steps[q];
      const int32_t i = step.first;
      int32_t t = 0, v = 0, ok = 1;
      if (step.kind == CandSmallReflection) {
        const int32_t u = FirstMaxIndex(i, a + step.last, s);
        t = RiseFoot(i - 10, u, s);
        v = FallEnd(u, 2 * a + u, s);
        ok = CheckSmallPeak(t, u, v, s);
      } else if (step.kind == CandSmallLossStep) {
        t = LossStart(i - 15, i + 15, s);
        v = LossEnd(t + 3 * a / 2, t + 3 * a, s);
        ok = CheckSmallLoss(t, v, 500, s);
      } else if (step.kind == CandSmallGainStep) {
        t = GainStart(i - 15, i + 15, s);
        v = GainEnd(t + 3 * a / 2, t + 3 * a, s);
        ok = CheckGainStep(t, v, 500, s);
      }
      const EventCandidate* prev = LastOf(out);
      if (ok == 0 && t < end && (!prev || t > prev->last + a / 2)) out.Add(step.kind, t, v);
    }
  }
  out.Terminate(CandEnd, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Ordering, rows and the fibre end.

void MergeCandidates(CandidateList& L, const CandidateList& N) {
  CandidateList out;
  int32_t i = 0, j = 0;
  while ((i < L.count || j < N.count) && !out.Full()) {
    // Both lists are in ascending order. A new entry is taken only if it fits between the last one
    // written and the next old one: with old entries 100..150 and 300..340, a new 200..250 goes in
    // while 140..160 and 290..310 are dropped.
    if (j < N.count && (i >= L.count || N[j].first < L[i].first)) {
      const EventCandidate& e = N[j++];
      const EventCandidate* last = LastOf(out);
      if (!last || (e.first > last->last && (i >= L.count || e.last < L[i].first))) out.Add(e.kind, e.first, e.last);
    } else {
      if (j < N.count && N[j].first == L[i].first) ++j;  // the new entry repeats an old one
      out.Add(L[i].kind, L[i].first, L[i].last);
      ++i;
    }
  }
  // The end entry of the old list holds the fibre end and must survive the merge; that of the new
  // list holds zeros.
  out.Terminate(L.entries[L.count].kind, L.entries[L.count].first, L.entries[L.count].last);
  L = out;
}

void BuildEventRows(int32_t a, int32_t b, const CandidateList& L, EventRowList& rows) {
  rows.count = 0;
  int32_t keptM2 = a, keptM3 = b;
  for (int32_t j = 0; j < L.count && rows.count < kMaxSearchEntries; ++j) {
    const EventCandidate& e = L[j];
    SearchEventRow row;
    row.code = e.kind;
    // The section before an event runs from the end of the previous candidate to its own start,
    // and the one after it from Y2 to the next start. At the ends of the list the analysis limits
    // a and b take their place.
    row.m1 = j == 0 ? a : L[j - 1].last;
    row.m2 = e.first;
    row.y2 = std::min(e.last, b);
    row.m3 = j + 1 < L.count ? L[j + 1].first : b;
    if (e.kind == CandReflection) {
      // The section after a reflection begins after its secondary peaks.
      row.m3 = b;
      for (int32_t q = j + 1; q < L.count; ++q)
        if (L[q].kind != CandSecondaryPeak) {
          row.m3 = L[q].first;
          break;
        }
      keptM2 = row.m2;
      keptM3 = row.m3;
    } else if (e.kind == CandSecondaryPeak) {
      // A secondary peak has no straight fibre of its own on either side, so it takes the start of
      // its reflection as M1 and shares the reflection's M3.
      row.m1 = keptM2;
      row.m3 = keptM3;
    }
    // Sections are limited to 2000 samples on the side away from the event: M1 1000 with M2 5000
    // becomes 3000.
    if (row.m2 - row.m1 > 2000) row.m1 = std::max(row.m2 - 2000, a);
    if (row.m3 - row.y2 > 2000) row.m3 = std::min(row.y2 + 2000, b);
    rows.rows[rows.count++] = row;
  }
  rows.rows[rows.count] = {CandEnd, 0, 0, 0, b};
}

// Looks for the place where the signal falls below 10000 or drops sharply, in three passes with
// steps of w, about w / 2 and 2 samples. The drop asked for shrinks with the step: with F 4000 it
// is 4000, 2000 and 20. Without an edge the result is end.
int32_t FindEndEdge(int32_t start, int32_t end, int32_t w, int32_t F, Samples s) {
  if (start >= end) return end;
  if (end - start < w / 2) return start;
  w = std::max(w, 2);
  auto edge = [&](int32_t i) {
    return (s[i + w] <= 10000 && s[i + w + 1] <= 10000) || (s[i + w] > 10000 && s[i] - s[i + w] > F);
  };
  int32_t i = start;
  while (i + w + 2 < end && !edge(i)) ++i;
  if (i + w + 2 >= end) return end;
  // The trace already falls clearly over two samples here, so the finer passes are not needed.
  if (s[i + 2] >= 10001 && s[i + 2] < s[i] && s[i] - s[i + 2] > 20) return i;
  int32_t d = w <= 3 ? 2 : w / 2;
  const int32_t limit = std::min(end, i + w);
  while (i < limit &&
         !((s[i + d] <= 10000 && s[i + d + 1] < 10000) || (s[i + d] > 10000 && s[i] - s[i + d] > F / 2)))
    ++i;
  d = std::min(i + d, end);
  while (i < d && !((s[i + 2] <= 10000 && s[i + 3] < 10000) || (s[i + 2] > 10000 && s[i] - s[i + 2] > F / 200)))
    ++i;
  const int32_t hi = std::min(d - 1, s.count - 1);
  if (i > hi) return i;
  int32_t top = i;
  // The fibre end is placed one after the last of the highest samples before the edge, as >= lets
  // later equal samples win.
  for (int32_t k = i; k <= hi; ++k)
    if (s[k] >= s[top]) top = k;
  return top + 1;
}

// Decides whether the fibre ends at one of the last rows or at an edge after them. The
// terminator's M1 holds a number from 1 to 9 for the branch taken, and its code is 10 above that
// of the row it comes from, so a reflection of code 1 ends as 11. The end returned is the M2 of
// that terminator.
int32_t RefineFiberEnd(const SearchAContext& ctx, int32_t a, int32_t e, EventRowList& rows) {
  const int32_t c = ctx.shortWindow;
  const int32_t ds = ctx.DoubleShortWindow();
  const int32_t F = ctx.fiberEndThreshold;
  const Samples s = ctx.s;
  const int32_t n = rows.count;
  // A terminator made after the last row; its M2 and Y2 hold the fibre end it stands for.
  auto makeEnd = [&](int32_t code, int32_t reason, int32_t end) {
    SearchEventRow& t = rows.rows[n];
    t.code = code;
    t.m1 = reason;
    t.m2 = end;
    t.y2 = end;
    return end;
  };
  // A row chosen as the fibre end becomes the terminator; the rows after it are dropped.
  auto choose = [&](int32_t index, int32_t reason) {
    SearchEventRow& t = rows.rows[index];
    t.code += 10;
    t.m1 = reason;
    rows.count = index;
    return t.m2;
  };

  if (n == 0) {
    const int32_t d = FindEndEdge(a, e, c, F, s);
    return makeEnd(CandEnd, 1, a < d ? d : e);
  }
  SearchEventRow& z = rows.rows[n - 1];
  int32_t ri = -1;
  for (int32_t k = n - 1; k >= 0; --k)
    if (rows.rows[k].code == CandReflection || rows.rows[k].code == CandSecondaryPeak) {
      ri = k;
      break;
    }

  // The section of the last row stops well before e, so there is fibre behind it and the edge is
  // sought from there.
  if (e - z.m3 > ds) {
    const int32_t d = FindEndEdge(z.m3, e + 2, c, F, s);
    return makeEnd(z.code + 10, 2, std::min(e, d));
  }
  if (ri < 0) {
    const int32_t from = e - z.y2 > ds ? z.y2 : z.m2;
    const int32_t d = std::min(FindEndEdge(from, e + 2, c, F, s), e);
    // A gentle slope up to the edge means that real fibre follows the last event, whose section is
    // then extended to the edge. A steep one means that the trace only decays after it, and the
    // event itself is the end.
    if (ctx.SteepSlope(z.y2, d) == 0) {
      z.m3 = d;
      return makeEnd(z.code + 10, 4, d);
    }
    return choose(n - 1, 3);
  }
  const SearchEventRow& r = rows.rows[ri];
  if (e - r.y2 < c) {
    if (ri > 0) {
      const SearchEventRow& before = rows.rows[ri - 1];
      // If the trace drops steeply between the row before and this reflection, the fibre had
      // already ended at that earlier row.
      if (before.code != CandSecondaryPeak && ctx.SteepSlope(before.y2, before.m3) == 1) return choose(ri - 1, 5);
    }
    return choose(ri, 5);
  }
  if (e - r.y2 < ds) return choose(ri, 6);
  // The last reflection is far from the end. Its slope to the edge is judged first, and only if
  // that is gentle can the last row keep a section of fibre behind it.
  const int32_t d = std::min(FindEndEdge(z.y2, e + 2, c, F, s), e);
  if (ctx.SteepSlope(r.y2, d) == 1) return choose(ri, 7);
  if (z.y2 < d) {
    z.m3 = d;
    return makeEnd(z.code + 10, 8, d);
  }
  return choose(n - 1, 9);
}

void FillEventTable(const SearchAContext& ctx, int32_t a, int32_t e, int32_t last, const EventRowList& rows,
                    OtdrEventTable& table) {
  auto word = [](int32_t v) { return ClampToWord(v); };
  auto put = [&](OtdrEventRow& out, const SearchEventRow& row) {
    out.Code = word(row.code);
    out.M1 = word(row.m1);
    out.M2 = word(row.m2);
    out.Y2 = word(row.y2);
    out.M3 = word(row.m3);
  };
  table.StartIndex = word(a);
  table.EndIndex = word(e);
  table.LastIndex = word(last);
  int32_t kept = 0;
  // One table row is held back, so the terminator fits even when there are more events than rows.
  for (int32_t j = 0; j < rows.count && kept < kEventRowCount - 1; ++j) {
    const SearchEventRow& row = rows.rows[j];
    if (row.code == CandSmallLossStep || row.code == CandSmallGainStep) {
      // A small step must have sections on both sides, a real splice and a flat section before it.
      if (!(row.m1 < row.m2 && row.m2 < row.y2 && row.y2 < row.m3)) continue;
      const int32_t splice = ctx.Splice(row.m1, row.m2, row.y2, row.m3);
      // A splice under 10 is too small to be an event, and the outer limits shut out 999999 and
      // beyond.
      if (std::abs(splice) < 10 || splice < -999998 || splice > 999998) continue;
      if (ctx.SteepSlope(row.m1, row.m2) != 0) continue;
    }
    put(table.Rows[kept++], row);
  }
  // The terminator is read at rows.count but written at kept, directly behind the last row that
  // passed, so the dropped small steps leave no hole.
  put(table.Rows[kept], rows.rows[rows.count]);
  for (int32_t j = kept + 1; j < kEventRowCount; ++j) table.Rows[j] = OtdrEventRow{kEmptyEventCode, 0, 0, 0, 0};
  table.Count = static_cast<uint16_t>(kept);
}

// ---------------------------------------------------------------------------------------------

int32_t RunSearchA(SearchAContext& ctx, OtdrEventTable& table) {
  AnalysisParams& p = *ctx.params;
  const Samples s = ctx.s;
  const int32_t last = ctx.last;
  const int32_t S = p.SearchStartIndex;
  // The work arrays hold the samples and more; a search start at the end leaves nothing.
  if (s.count <= 0 || last != s.count - 1 || ctx.workSize < s.count || S < 0 || S + ctx.shortWindow >= last)
    return -1;

  // Smoothing begins at the search start, so the samples before it do not leak into the first
  // smoothed values.
  SmoothSamples(last - S + 1, 5, Samples(s.data + S, s.count - S),
                std::span<uint16_t>(ctx.w1 + S, static_cast<size_t>(ctx.workSize - S)));
  // Nothing before the search start is smoothed; the windows that look back there read the
  // first smoothed value.
  for (int32_t i = 0; i < S; ++i) ctx.w1[i] = ctx.w1[S];
  const Samples smoothed(ctx.w1, s.count);

  // The mask ranges are left in p, where the reflection stage reads them to split the trace into
  // gaps.
  BuildMaskRanges(S, last, ctx.shortWindow, kSignalLevel, smoothed, p);
  int32_t E = FindFiberEnd(S + ctx.shortWindow, last, kSignalLevel, s, p);
  const int32_t A = FindAnalysisStart(S, E, kSignalLevel, ctx.steadyWindow, s, p);
  if (A >= E || E - A < 2 * ctx.shortWindow) return -1;
  // From here on the parameters hold the analysis start and no longer the search start set up
  // earlier, which is why S was copied first.
  p.SearchStartIndex = A;
  InitEventTable(table, A, E, last);

  ctx.Progress(2);
  CandidateList L;
  // This stage reads the smoothed trace from w1 and must run before the step stages, whose
  // PrepareDifference writes over it.
  DetectEventCandidates(ctx, A, E, L);

  ctx.Progress(3);
  WindowList windows;
  CandidateList found;
  CollectCandidateWindows(A, E, ctx.mediumWindow, 4000, L, windows);
  DetectLargeEvents(ctx, windows, found);
  MergeCandidates(L, found);

  ctx.Progress(4);
  // The gaps are collected again from the merged list, so large events now bound them. Shorter
  // pieces of 800 let the noise class follow the trace more closely than the 4000 of the large
  // stage.
  CollectCandidateWindows(A, E, ctx.mediumWindow, 800, L, windows);
  DetectSmallEvents(ctx, windows, found);
  MergeCandidates(L, found);

  ctx.Progress(5);
  EventRowList rows;
  BuildEventRows(A, E, L, rows);
  // The refined end goes into both the table and the parameters, so it must be known before either
  // is written.
  E = RefineFiberEnd(ctx, A, E, rows);
  FillEventTable(ctx, A, E, last, rows, table);
  p.FiberEndIndex = E;
  return 0;
}

// The context only points to the work arrays and to p, which must outlive it. The progress
// callback is not set here; the caller adds it.
SearchAContext SearchAContext::From(AnalysisParams& p, Samples samples, uint16_t* w1, int16_t* w2,
                                    int32_t workSize) {
  SearchAContext ctx;
  ctx.s = samples;
  ctx.w1 = w1;
  ctx.w2 = w2;
  ctx.workSize = workSize;
  ctx.last = p.LastIndex;
  ctx.shortWindow = p.Windows.Short;
  ctx.mediumWindow = p.Windows.Medium;
  ctx.longWindow = p.Windows.Long;
  ctx.steadyWindow = p.SteadyWindow;
  ctx.fiberEndThreshold = p.FiberEndThreshold;
  ctx.params = &p;
  return ctx;
}

int32_t SearchAContext::SteepSlope(int32_t a, int32_t b) const { return IsSteepSlope(a, b, *params, s); }

int32_t SearchAContext::Splice(int32_t i1, int32_t i2, int32_t i3, int32_t i4) const {
  // The twoPoint argument is false whatever approximation method the header names.
  return SpliceAtIndex(false, i1, i2, i3, i4, s);
}

void SearchEventsA(const OtdrHeader& header, Samples samples, std::span<uint16_t> w1, std::span<int16_t> w2,
                   OtdrEventTable& table, AnalysisParams& params) {
  ReportAnalysisProgress(1);
  if (SetupAnalysis(header, params) == -1) {
    InitEventTable(table, 0, params.LastIndex, params.LastIndex);
    ReportAnalysisProgress(-1);
    return;
  }
  // The samples the set-up counts; the work arrays as long as both of them are.
  const Samples trace(samples.data, std::min(samples.count, params.SampleCount));
  // Both arrays are indexed alike, so the shorter one sets the limit; RunSearchA refuses a size
  // below the sample count.
  const int32_t workSize = static_cast<int32_t>(std::min(w1.size(), w2.size()));
  SearchAContext ctx = SearchAContext::From(params, trace, w1.data(), w2.data(), workSize);
  ctx.progress = ReportAnalysisProgress;
  // RunSearchA may give up before it has set the table, so a failure is turned into the empty
  // table here.
  if (RunSearchA(ctx, table) != 0) InitEventTable(table, 0, params.LastIndex, params.LastIndex);
  ReportAnalysisProgress(-1);
}
