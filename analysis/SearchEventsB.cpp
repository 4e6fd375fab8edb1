/*
 * Searches a reflectometer trace for reflections, losses and gains and fills a table of event
 * rows. RunSearchB picks a window, finds where the usable fibre starts and ends, turns difference
 * filters into patterns, refines these into rows and thins the rows out. The order matters because
 * the buffers b1 and w2 are refilled by three filter passes: the first feeds the noise curve b2,
 * the second the pattern detection, the third the event bounds. Each consumer must finish before
 * the next pass. Lists of patterns and rows end in a terminator with code 10 or more, so they need
 * one entry beyond their count.
 */
#include "analysis/SearchEventsB.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "analysis/AnalysisKernels.h"
#include "analysis/EventResults.h"
#include "analysis/EventSearch.h"
#include "core/NumericHelpers.h"

namespace {

static_assert(kMethodBMaxSamples == kMaxSamples);
// The extra row holds the terminator: SearchEventsB copies kEventRowCount rows one to one, so a
// full list and its end mark must both fit.
static_assert(kMethodBMaxRows + 1 == kEventRowCount);

constexpr int32_t kMaxTurningPoints = kMethodBWorkEntries - 1;

// Takes 64-bit values so that callers can add windows to an index without overflow before the
// clamp. It needs lo <= hi: with n = 0 the range 0..n-1 would turn index 0 into -1, so callers
// need at least one sample.
int32_t ClampI(int64_t v, int64_t lo, int64_t hi) {
  return static_cast<int32_t>(v < lo ? lo : v > hi ? hi : v);
}

// A read at an index that comes from an event row or a pattern: outside [0, n) it takes the
// nearest sample. Loops over ranges stop at the samples' end instead.
inline int32_t At(const uint16_t* s, int32_t n, int64_t i) {
  return s[ClampI(i, 0, n - 1)];
}

// Counts the limits below the resolution, which gives a column 0 to 9 for the ten-entry tables
// further down. A limit belongs to the lower class: 5000 gives 3, 5001 gives 4, and zero or less
// gives 0.
int32_t ResolutionClass(int32_t resolution) {
  static const int32_t kLimits[] = {625, 1250, 2500, 5000, 10000, 20000, 40000, 80000, 160000};
  int32_t c = 0;
  while (c < 9 && resolution > kLimits[c]) ++c;
  return c;
}

// Line fits over min(a, b)..max(a, b) of the valid samples; false when the line is undefined.
bool FitLsq(const uint16_t* s, int32_t n, int32_t a, int32_t b, LineFit& out) {
  return FitLineLeastSquares(ClampI(a, 0, n - 1), ClampI(b, 0, n - 1), Samples(s, n), out);
}

bool FitTwoPoint(const uint16_t* s, int32_t n, int32_t a, int32_t b, LineFit& out) {
  return FitLineTwoPoint(ClampI(a, 0, n - 1), ClampI(b, 0, n - 1), Samples(s, n), out);
}

// Splice loss at i2 between the least-squares lines over i1..i2 and i3..i4.
int32_t SpliceLsq(const uint16_t* s, int32_t n, int32_t i1, int32_t i2, int32_t i3, int32_t i4) {
  auto c = [n](int32_t i) { return ClampI(i, 0, n - 1); };
  return SpliceAtIndex(false, c(i1), c(i2), c(i3), c(i4), Samples(s, n));
}

// The means, maxima and shape checks of the event bounds. Ranges near the ends of the trace
// take only the samples that exist: a mean over missing samples (read as 0) would turn a
// reflection near the fibre end into a step.
int32_t MeanLevelB(const uint16_t* s, int32_t n, int64_t a, int64_t b) {
  const int32_t lo = ClampI(a, 0, n - 1), hi = ClampI(b, 0, n - 1);
  // An inverted range gives the one sample at its far end. Without this, hi = lo - 1 would divide
  // by zero below.
  if (hi < lo) return s[hi];
  int64_t sum = 0;
  for (int32_t i = lo; i <= hi; ++i) sum += s[i];
  return static_cast<int32_t>(sum / (hi - lo + 1));
}

// The index of the first maximum of s[a..b].
int32_t FirstMaxIndexB(const uint16_t* s, int32_t n, int64_t a, int64_t b) {
  const int32_t lo = ClampI(a, 0, n - 1), hi = ClampI(b, 0, n - 1);
  int32_t k = lo;
  for (int32_t i = lo + 1; i <= hi; ++i)
    if (s[i] > s[k]) k = i;
  return k;
}

// The first maximum of s[a..b-1]; a when the range is empty.
int32_t MaxIndexFrom(const uint16_t* s, int32_t n, int32_t a, int32_t b) {
  if (b <= a) return ClampI(a, 0, n - 1);
  return FirstMaxIndexB(s, n, a, b - 1);
}

// The first minimum of x[a..b-1]; a when the range is empty.
int32_t MinIndexFrom(const int16_t* x, int32_t n, int32_t a, int32_t b) {
  const int32_t lo = ClampI(a, 0, n - 1), hi = ClampI(b - 1, 0, n - 1);
  int32_t k = lo;
  for (int32_t i = lo + 1; i <= hi; ++i)
    if (x[i] < x[k]) k = i;
  return k;
}

// A raised, falling back run: 0 when s[h] stands clear above both sides.
int32_t CheckSmallPeakB(const uint16_t* s, int32_t n, int32_t g, int32_t h, int32_t l) {
  // The return value tells which condition failed, but RefineEventsB tests for nonzero alone. A
  // top at or before the foot means there is no rise to measure.
  if (g >= h) return 1;
  const int32_t peak = At(s, n, h);
  const int32_t before = MeanLevelB(s, n, int64_t{g} - 10, g);
  // The top must stand at least 100 above the mean of the eleven samples up to g: with a mean of
  // 20000, 20099 fails and 20100 goes on to the same test against the far side.
  if (peak < before || peak - before < 100) return 2;
  const int32_t after = MeanLevelB(s, n, l, int64_t{l} + 10);
  if (peak < after || peak - after < 100) return 3;
  return 0;
}

// Compares the mean of the nine samples up to g with that of the nine from l. The drop must be 500
// or more, and the running mean between them must stay in the band of the two levels widened by t.
// With levels 20000 and 19400 and t = 100, means from 19300 to 20100 pass.
int32_t CheckLossStepB(const uint16_t* s, int32_t n, int32_t g, int32_t l, int32_t t) {
  const int32_t before = MeanLevelB(s, n, int64_t{g} - 8, g);
  const int32_t after = MeanLevelB(s, n, l, int64_t{l} + 8);
  if (after >= before || before - after < 500) return 1;
  for (int32_t i = std::max(g, 0); i < l && i < n; ++i) {
    const int32_t m = MeanLevelB(s, n, i, int64_t{i} + 8);
    if (m > before + t) return 3;
    if (m < after - t) return 4;
  }
  return 0;
}

// Unlike the loss check this asks for no minimum height: equal levels pass the first test. Single
// samples get a margin of 2t around s[g] and s[l], the smoother nine-sample means a margin of t
// around the two levels.
int32_t CheckGainStepB(const uint16_t* s, int32_t n, int32_t g, int32_t l, int32_t t) {
  const int32_t before = MeanLevelB(s, n, int64_t{g} - 8, g);
  const int32_t after = MeanLevelB(s, n, l, int64_t{l} + 8);
  if (after < before) return 1;
  const int32_t sg = At(s, n, g), sl = At(s, n, l);
  for (int32_t i = std::max(g, 0); i < l && i < n; ++i) {
    if (s[i] < sg - 2 * t) return 2;
    if (s[i] > sl + 2 * t) return 3;
    const int32_t m = MeanLevelB(s, n, i, int64_t{i} + 8);
    if (m < before - t) return 4;
    if (m > after + t) return 5;
  }
  return 0;
}

// Difference filters ---------------------------------------------------------------------------

template <class T>
void SlideDiffSeries(int32_t first, int32_t start, int32_t n, int32_t w, int32_t g, const T* x, int16_t* out) {
  // Both sums are primed for the output at first. With start 0, w 2 and g 1, first is 5: newer
  // holds x[3] + x[4], older holds x[0] + x[1], and x[2] is the gap.
  int64_t newer = 0, older = 0;
  for (int32_t k = 0; k < w; ++k) {
    newer += x[first - w + k];
    older += x[start + k];
  }
  // The window is at most a few thousand samples: its sums differ by far less than 2^32.
  const FixedDivisor width(w);
  const bool fixed = w < 32768;
  // The four ends of the two windows, walked along together (the sums after the last output
  // are not used, and its reads stay inside x).
  const T* enterNew = x + first;
  // Since first = start + 2w + g, leaveOld ends up at x + start. For start 0, w 2, g 1 the four
  // pointers begin at offsets 5, 3, 2 and 0.
  const T* leaveNew = enterNew - w;
  const T* enterOld = leaveNew - g;
  const T* leaveOld = enterOld - w;
  auto slide = [&](auto divide) {
    // A mean difference of 16-bit samples can reach 65535 either way, so it is limited to 32000 to
    // fit the int16_t output.
    for (int16_t *o = out + first, *stop = out + n; o < stop; ++o) {
      *o = static_cast<int16_t>(std::clamp<int64_t>(divide(newer - older), -32000, 32000));
      // The windows move after the store, so out[j] depends on samples before j and not on x[j].
      // The filter output therefore lags behind the trace, which later steps allow for when they
      // turn a pattern index into a sample index.
      newer += int64_t{*enterNew++} - *leaveNew++;
      older += int64_t{*enterOld++} - *leaveOld++;
    }
  };
  if (fixed)  // the divisor chosen once, outside the loop
    slide([&width](int64_t a) { return width.Divide(a); });
  else
    slide([w](int64_t a) { return a / w; });
}

// out[j] = (sum x[j-w..j-1] - sum x[j-2w-g..j-w-g-1]) / w for j from start + 2w + g to n - 1.
// Returns 0 without output when the second window runs past n.
template <class T>
int32_t WindowDiffSeries(int32_t start, int32_t n, int32_t w, int32_t g, const T* x,
                         int16_t* out) {
  g = std::max(g, 1);
  if (w < 1 || start < 0) return 0;
  // Computed in 64 bits because start, w and g come from products of the window. first == n is let
  // through: the priming sums still read inside x and the output loop does not run.
  const int64_t first = int64_t{start} + 2 * int64_t{w} + g;
  if (first > n) return 0;
  SlideDiffSeries(static_cast<int32_t>(first), start, n, w, g, x, out);
  return 1;
}

// Entries a filter does not compute are zero, so no value of an earlier trace (or of a freshly
// allocated array) leaks into the patterns.
void DiffFilterWide(int32_t n, int32_t w, int32_t g, const uint16_t* s, int16_t* b1,
                    int16_t* w2) {
  std::fill(b1, b1 + n, int16_t{0});
  WindowDiffSeries(0, n, w, g, s, b1);
  std::fill(w2, w2 + n, int16_t{0});
  // A difference of a difference gives the curvature of the trace. The callers pass (w, 1) or (1,
  // w), so the product w * g is the window size in both cases. For w = 8 the first computed entry
  // is 8 + 16 + 1 = 25 in the first form and 8 + 2 + 8 = 18 in the second.
  WindowDiffSeries(w * g, n, w, g, static_cast<const int16_t*>(b1), w2);
}

// The first pass averages over half a window, the second subtracts two single entries h + 1 apart:
// w2[j] = b1[j-1] - b1[j-h-2]. For w = 8, h is 4 and the first computed entry is 10.
void DiffFilterNarrow(int32_t n, int32_t w, const uint16_t* s, int16_t* b1, int16_t* w2) {
  const int32_t h = w / 2;
  std::fill(b1, b1 + n, int16_t{0});
  WindowDiffSeries(0, n, h, 1, s, b1);
  std::fill(w2, w2 + n, int16_t{0});
  WindowDiffSeries(h, n, 1, h, static_cast<const int16_t*>(b1), w2);
}

// Fibre end ------------------------------------------------------------------------------------

// m[k] = min(s[k-win+1..k]); the first win - 1 entries are 0. The samples are cut into blocks
// of win: a window spans the end of one block and the start of the next, so its minimum is that
// of a block suffix and a block prefix, with no branch on the noise of the values.
void RunningMin(int32_t win, int32_t n, const uint16_t* s, uint16_t* m, uint16_t* suffix) {
  win = std::max(win, 1);
  for (int32_t b = 0; b < n; b += win) {
    const int32_t e = std::min(b + win, n) - 1;  // the block's last index
    uint16_t v = s[e];
    // suffix[i] becomes the minimum of s[i] up to the end of its block.
    for (int32_t i = e; i >= b; --i) suffix[i] = v = std::min(v, s[i]);
  }
  uint16_t prefix = 0;
  for (int32_t k = 0, inBlock = 0; k < n; ++k) {
    // The prefix minimum restarts at each block. With win 3 and samples 5 4 6 | 3 7 8, the window
    // ending at index 4 covers 6 3 7: suffix[2] = 6 and the prefix min(3, 7) = 3 give 3. The cost
    // per sample does not depend on win.
    prefix = inBlock == 0 ? s[k] : std::min(prefix, s[k]);
    inBlock = inBlock + 1 == win ? 0 : inBlock + 1;
    m[k] = k < win - 1 ? uint16_t{0} : std::min(suffix[k - win + 1], prefix);
  }
}

// Finds the first low sample at or after from that has no strong sample shortly before it, since a
// dip just after a reflection is not yet the noise. If strong samples spoil each low one, the last
// low index is returned; n means that no low sample was seen, which IsNearTraceEnd relies on.
int32_t FindNoiseStart(int32_t from, int32_t resolution, int32_t attenuator, int32_t n,
                       const uint16_t* s) {
  // The level falls as the attenuator grows and stops at 5000: attenuator 0 gives 10000, 3000
  // gives 7000, 5000 and above give 5000.
  const int32_t level = attenuator < 5000 ? 10000 - attenuator : 5000;
  const int32_t lookback = NoiseLookback(resolution);
  int32_t lastStrong = -1;  // last index below i with a sample above 24999
  int32_t lastLow = n;
  for (int32_t i = 0; i < n; ++i) {
    if (i >= from && s[i] <= level) {
      // With a lookback of 8 and i = 100, a strong sample at 91 is far enough away and one at 92
      // is not. The initial -1 also keeps indices below the lookback from being returned here.
      if (lastStrong < i - lookback) return i;
      lastLow = i;
    }
    if (s[i] > 24999) lastStrong = i;
  }
  return lastLow;
}

// True when the trace never reached the noise and i lies within a window of its last twentieth, so
// the fibre may run beyond the record. For n = 1000 and w = 32 that is i > 918. A trace with n95 <
// w counts as near its end throughout.
bool IsNearTraceEnd(int32_t noiseStart, int32_t i, int32_t n, int32_t w) {
  const int32_t n95 = static_cast<int32_t>(n * 19 * 0.05);
  return noiseStart == n && (i > n95 - w || n95 < w);
}

// The foot of a rise: on the chord through s[a] and s[b], the last index of the lowest
// residual in a..b-1, minus 1.
int32_t FootBelowChord(int32_t a, int32_t b, const uint16_t* s, int32_t n) {
  a = ClampI(a, 0, n - 1);
  b = ClampI(b, 0, n - 1);
  int32_t best = a;
  if (b > a) {
    const int64_t sa = s[a], rise = int64_t{s[b]} - sa, run = b - a;
    int64_t lowest = 0;
    for (int32_t k = a; k < b; ++k) {
      // The residual times the run: exact, so ties compare equal.
      const int64_t r = (s[k] - sa) * run - rise * (k - a);
      if (k == a || r <= lowest) {
        lowest = r;
        best = k;
      }
    }
  }
  // For samples 10 10 10 20 50 the scaled residuals of indices 0 to 3 are 0, -40, -80, -80; the
  // later tie wins, best is 3 and the result 2. With a = 0 the result can be -1, which callers
  // must expect.
  return best - 1;
}

// Noise threshold -----------------------------------------------------------------------------

// b2[h + k] = mean(b2[k .. k + len - 1]); the edges keep their values.
void SmoothCentered(int32_t n, int32_t len, int16_t* b2, int16_t* buffer) {
  if (len < 1) return;
  const int32_t h = len / 2;
  const int32_t last = n - 2 * h - 2;
  // n >= 2h + 2 also ensures that the first sum of len values lies inside b2. With n = 100 and len
  // = 10, entries 5 to 93 are replaced.
  if (last < 0) return;
  int64_t sum = 0;
  for (int32_t k = 0; k < len; ++k) sum += b2[k];
  const FixedDivisor width(len);
  const bool fixed = len < 65536;  // sums of 16-bit values below 2^32
  for (int32_t k = 0; k <= last; ++k) {
    // Results go to the buffer first because the sliding sum still subtracts old values of b2 at
    // places that were already averaged.
    buffer[h + k] = static_cast<int16_t>(fixed ? width.Divide(sum) : sum / len);
    if (k < last) sum += b2[k + len] - b2[k];
  }
  std::copy(buffer + h, buffer + h + last + 1, b2 + h);
}

int32_t MeanOf(const int16_t* v, int32_t from, int32_t count) {
  if (count <= 0) return 0;
  int64_t sum = 0;
  for (int32_t k = 0; k < count; ++k) sum += v[from + k];
  return static_cast<int32_t>(sum / count);
}

// Patterns ------------------------------------------------------------------------------------

void ClassifySlopes(int32_t len, double threshold, int32_t limit, const int16_t* x,
                    uint8_t* codes) {
  // codes[k] describes the slope of the line fitted to x[k..k+len-1]: 10 rising, 20 falling, 30
  // flat within the threshold. The sums are integers and updated exactly, so no rounding error
  // builds up along the trace.
  const int32_t count = limit - len;
  if (len < 2 || count <= 0) return;
  const double t = std::fabs(threshold);
  // Slope = (len * sum j x - sum j * sum x) / (len * sum j^2 - (sum j)^2), j = 0..len-1.
  const double sj = len * (len - 1) / 2.0;
  // The closed form of the denominator: for len = 4 it is 16 * 15 / 12 = 20, the same as 4 * 14 -
  // 6 * 6.
  const double den = static_cast<double>(len) * len * (static_cast<double>(len) * len - 1) / 12.0;
  int64_t sy = 0, sjy = 0;
  for (int32_t j = 0; j < len; ++j) {
    sy += x[j];
    sjy += int64_t{j} * x[j];
  }
  for (int32_t k = 0; k < count; ++k) {
    const double m = (static_cast<double>(len) * sjy - sj * sy) / den;
    codes[k] = m <= -t ? 20 : m >= t ? 10 : 30;
    if (k + 1 < count) {
      // sy must be updated first, because the step of sjy uses the new sum. For x = 1 2 3 4 and
      // len 3, sy goes from 6 to 9 and sjy from 8 to 8 + 3 * 4 - 9 = 11, which is 0 * 2 + 1 * 3 +
      // 2 * 4.
      sy += x[k + len] - x[k];
      sjy += int64_t{len} * x[k + len] - sy;
    }
  }
}

int32_t FindTransitions(const uint8_t* codes, int32_t count, const int16_t* x, int32_t minimum,
                        MethodBTurningPoint* out) {
  int32_t found = 0;
  // Entering a fall marks a maximum (50), entering a rise a minimum (60). Leaving a slope for a
  // flat stretch marks nothing, so a peak with a plateau is reported once, at the plateau's end.
  // The codes 20 30 20 yield a 50 without a 60 before it, so kinds need not alternate and the
  // detection checks each one.
  for (int32_t k = 0; k + 1 < count && found < kMaxTurningPoints; ++k) {
    uint8_t kind = 0;
    if ((codes[k] == 10 || codes[k] == 30) && codes[k + 1] == 20) kind = 50;
    if ((codes[k] == 20 || codes[k] == 30) && codes[k + 1] == 10) kind = 60;
    // Turning points with a small value of x are ripple around zero and would break up the
    // sequences that DetectPatternsB looks for.
    if (kind != 0 && std::abs(x[k]) > minimum) out[found++] = {kind, k};
  }
  return found;
}

bool Within(int32_t distance, int32_t spacing, int32_t tolerance) {
  return std::abs(distance - spacing) <= tolerance;
}

// Kinds come in pairs: detection sets the lower value (1, 4, 6), and RefineEventsB raises it by
// one when the shape check of the event fails.
bool IsReflective(int32_t kind) { return kind == 1 || kind == 2; }
bool IsLoss(int32_t kind) { return kind == 4 || kind == 5; }
bool IsGain(int32_t kind) { return kind == 6 || kind == 7; }
bool IsStep(int32_t kind) { return IsLoss(kind) || IsGain(kind); }

void Erase(MethodBPattern* p, int32_t& count, int32_t i) {
  std::copy(p + i + 1, p + count, p + i);
  --count;
}

// Of a chain of reflections, each starting where the previous one ends, only the one with the
// deepest minimum of x stays.
void KeepDeepestReflection(MethodBPattern* p, int32_t& count, const int16_t* x, int32_t n) {
  // Dropping is postponed to the end, so the indices in members stay valid while further chains
  // are collected.
  bool chained[kMethodBMaxPatterns + 1] = {};
  bool drop[kMethodBMaxPatterns + 1] = {};
  for (int32_t i = 0; i < count; ++i) {
    if (!IsReflective(p[i].kind) || chained[i]) continue;
    int32_t members[kMethodBMaxPatterns + 1];
    int32_t size = 0;
    members[size++] = i;
    for (int32_t latest = i;;) {
      int32_t next = -1;
      // Looks up to three entries ahead, because the steps found on the flanks of a reflection can
      // stand between it and the next one in the list.
      for (int32_t j = latest + 1; j <= latest + 3 && j < count; ++j) {
        if (IsReflective(p[j].kind) && p[j].first == p[latest].last) {
          next = j;
          break;
        }
      }
      if (next < 0) break;
      members[size++] = next;
      latest = next;
    }
    if (size < 2) continue;
    int32_t deepest = members[0];
    int32_t deepestValue = x[MinIndexFrom(x, n, p[deepest].first, p[deepest].last)];
    for (int32_t k = 0; k < size; ++k) {
      // Members are marked so that the outer loop does not start a second, shorter chain from the
      // middle of this one.
      chained[members[k]] = true;
      const int32_t v = x[MinIndexFrom(x, n, p[members[k]].first, p[members[k]].last)];
      // On equal depth the earlier reflection stays. Of (100, 124) with minimum -300 and (124,
      // 148) with minimum -450, the second survives.
      if (v < deepestValue) {
        deepestValue = v;
        deepest = members[k];
      }
    }
    for (int32_t k = 0; k < size; ++k)
      if (members[k] != deepest) drop[members[k]] = true;
  }
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i)
    if (!drop[i]) p[kept++] = p[i];
  count = kept;
}

// The flanks of a reflection look like steps themselves: its first maximum and its minimum form a
// gain, its minimum and its last maximum a loss. DetectPatternsB lists them in the order
// reflection, gain, loss, so after the gain is erased the loss moves up to i + 1 and is tested
// there.
void DropStepBesideReflection(MethodBPattern* p, int32_t& count) {
  for (int32_t i = 0; i + 1 < count; ++i) {
    if (!IsReflective(p[i].kind)) continue;
    if (IsLoss(p[i + 1].kind) && p[i + 1].last == p[i].last) {
      Erase(p, count, i + 1);
    } else if (IsGain(p[i + 1].kind) && p[i + 1].first == p[i].first) {
      Erase(p, count, i + 1);
      if (i + 1 < count && IsLoss(p[i + 1].kind) && p[i + 1].last == p[i].last)
        Erase(p, count, i + 1);
    }
  }
}

void PreferReflection(MethodBPattern* p, int32_t& count) {
  for (int32_t i = 0; i + 1 < count;) {
    const bool adjacent = p[i].last == p[i + 1].first;
    if (adjacent && IsStep(p[i].kind) && IsReflective(p[i + 1].kind)) {
      Erase(p, count, i);
      if (i > 0) --i;  // the reflection now meets the pattern before the dropped step
    } else if (adjacent && IsReflective(p[i].kind) && IsStep(p[i + 1].kind)) {
      // i stays where it is, since the entry that moved up may also touch this reflection.
      Erase(p, count, i + 1);
    } else {
      ++i;
    }
  }
}

// Of a touching gain and loss the earlier one stays. i does not advance after an erase, but the
// survivor keeps its own end: for gain (10, 20), loss (20, 30), gain (30, 40) the loss goes and
// the last gain stays, as 20 and 30 do not meet.
void DropOppositeStep(MethodBPattern* p, int32_t& count) {
  for (int32_t i = 0; i + 1 < count;) {
    const bool adjacent = p[i].last == p[i + 1].first;
    if (adjacent && ((IsGain(p[i].kind) && IsLoss(p[i + 1].kind)) ||
                     (IsLoss(p[i].kind) && IsGain(p[i + 1].kind)))) {
      Erase(p, count, i + 1);
    } else {
      ++i;
    }
  }
}

// Event bounds --------------------------------------------------------------------------------

int32_t RiseStartB(int32_t f, int32_t w, const uint16_t* s, int32_t n) {
  // The pattern index lags behind the trace, so the rise is sought in the 2w samples before f. The
  // sample farthest above their fitted line is taken as the upper end of the rise, and the foot is
  // then found below the chord from q to it. Without a usable fit the far end q is returned.
  f = ClampI(f, 0, n - 1);
  const int32_t q = std::max(f - 2 * w, 0);
  LineFit line;
  if (f <= q || !FitLsq(s, n, q, f, line)) return q;
  int32_t h = q;
  double highest = 0;
  for (int32_t k = q; k < f; ++k) {
    const double r = s[k] - (static_cast<double>(line.slope) * k + line.intercept);
    if (k == q || r > highest) {
      highest = r;
      h = k;
    }
  }
  return std::max(FootBelowChord(q, h, s, n), 0);
}

// Settings that the two peak-end searches share; RunSearchB fills them in once per trace.
struct Bounds {
  int32_t dz = 0;  // dead zone, limited to the samples
  int32_t w = 8;
  int32_t resolution = 1, wavelength = 0;
};

// Looks for the first place after the dead zone where the level changes little over w samples: a
// fall within the fibre's own slope, or a rise within the noise curve. It gives up after 16
// windows and returns the start of the last stretch looked at, limited to the trace.
int32_t PeakEndByLevel(int32_t a, const Bounds& b, const uint16_t* s, int32_t n,
                       const int16_t* b2) {
  const int32_t k = b.wavelength >= 10000 && b.wavelength <= 13049   ? 4500
                    : b.wavelength >= 13050 && b.wavelength <= 13999 ? 1500
                                                                     : 1200;
  // The integer divisions run from left to right. For w = 16, resolution 5000 and k = 1500 this is
  // 80000 / 10000 = 8, then 12000 / 1000 = 12. Below a product of 10000 the allowance is 0 and no
  // fall is accepted.
  const int64_t allowance = int64_t{b.w} * b.resolution / 10000 * k / 1000;
  int64_t i = int64_t{a} + b.w + b.dz;
  const int64_t end = std::min<int64_t>(int64_t{a} + b.dz + 17 * int64_t{b.w}, n);
  for (; i < end; ++i) {
    const int32_t d = s[i] - s[i - b.w];
    if (-allowance <= d && d <= b2[i - b.w]) break;
  }
  return i <= b.w ? 0 : ClampI(i - b.w, 0, n - 1);
}

int32_t PeakEndBySecondDiff(int32_t a, const Bounds& b, const uint16_t* s, int32_t n,
                            const int16_t* b2) {
  const int64_t i0 = int64_t{a} + 2 * int64_t{b.w} + b.dz;
  const int64_t end = std::min<int64_t>(i0 + 16 * int64_t{b.w}, n);
  int64_t i = i0;
  int32_t flat = 0;
  for (; i < end; ++i) {
    const int32_t c = s[i - 2 * b.w] + s[i] - 2 * s[i - b.w];
    // Ends at the fourth place where three samples w apart lie on a line within the noise curve.
    // The hits are counted in total and need not be neighbours.
    if (std::abs(c) <= b2[i] && ++flat == 4) break;
  }
  return i <= 2 * b.w ? 0 : ClampI(i - 2 * b.w, 0, n - 1);
}

// Bounds of a loss step (sign 1) or a gain step (sign -1) around f: the fit start, and the
// larger of the fit end and the end seen in the second difference x.
void StepBounds(int32_t sign, int32_t f, int32_t w, const uint16_t* s, int32_t n,
                const int16_t* x, const int16_t* b2, int32_t& m2, int32_t& y2) {
  f = ClampI(f, 0, n - 1);
  // The step is sought in the 3w samples before f, because the second difference reacts after the
  // samples that cause it.
  int32_t q = std::max(f - 3 * w, 0), e = f;
  int32_t fitStart = q, fitEnd = e;
  LineFit line;
  if (e > q && FitLsq(s, n, q, e, line)) {
    // Residuals signed so that a loss reads like a gain: before the step above the line.
    auto res = [&](int32_t k) { return sign * (s[k] - (static_cast<double>(line.slope) * k + line.intercept)); };
    // Trims the range until it starts on or above the line and ends on or below it, in the signed
    // sense, so that level stretches on the wrong side do not pull the extremes away from the
    // step.
    int32_t a = q, z = e;
    while (a < z && res(a) < 0) ++a;
    while (z > a && res(z) > 0) --z;
    q = a;
    e = z;
    if (e > q) {
      int32_t hi = q, lo = q;
      // The first highest residual marks the last level before the step, the last lowest one the
      // first level after it. The bounds are put one sample outside of them.
      for (int32_t k = q; k < e; ++k) {
        if (res(k) > res(hi)) hi = k;
        if (res(k) <= res(lo)) lo = k;
      }
      fitStart = hi - 1;
      fitEnd = lo + 1;
      // If the low point comes clearly before the high one, the extremes do not describe a step
      // and the trimmed range is used. For a loss, hi = 50 and lo = 45 give 49 and 46, which is
      // below 47, so they are rejected; lo = 46 is still accepted.
      if (fitEnd < fitStart - (sign > 0 ? 2 : 3)) {
        fitStart = q;
        fitEnd = e;
      }
    } else {
      fitStart = q;
      fitEnd = e;
    }
  }
  // The second difference: its extreme before f, followed back while it stands above the
  // noise curve, and its opposite extreme after f, followed forward likewise.
  auto v = [&](int32_t k) { return sign * x[k]; };
  const int32_t back = std::max(f - 3 * w, 0);
  int32_t i = std::max(f - w + 1, 0);
  for (int32_t k = i; k <= f; ++k)
    if (v(k) < v(i)) i = k;
  while (i > back && std::abs(x[i]) > b2[i]) --i;
  // This start does not become m2; it is a lower limit that keeps the second end at least two
  // samples beyond it.
  const int32_t first = i - 1;
  const int32_t ahead = std::min(f + 3 * w, n);
  int32_t j = f;
  for (int32_t k = f; k <= std::min(f + w - 1, n - 1); ++k)
    if (v(k) >= v(j)) j = k;
  while (j + 1 < ahead && std::abs(x[j]) > b2[j]) ++j;
  // Takes back the lag of the filter, whose value at j reaches more than 2w samples into the past.
  const int32_t secondEnd = std::max(j - 2 * w + 1, first + 2);
  m2 = ClampI(fitStart, 0, n - 1);
  y2 = ClampI(std::max(fitEnd, secondEnd), 0, n - 1);
}

// Finishing -----------------------------------------------------------------------------------

struct Rows {
  MethodBRow* r;
  int32_t count;
  int32_t start, end;
};

void DropRowsNearStart(Rows& t, int32_t start, int32_t w) {
  int32_t kept = 0;
  for (int32_t i = 0; i < t.count; ++i)
    if (t.r[i].m2 > start + 2 * w) t.r[kept++] = t.r[i];
  t.count = kept;
}

// Cuts the list at the first row past the limit, together with all rows behind it. For end = 5000
// and w = 32 the limit is 4936.
void DropRowsNearEnd(Rows& t, int32_t end, int32_t w) {
  const int32_t limit = end < 2 * w ? 0 : end - 2 * w;
  for (int32_t i = 0; i < t.count; ++i) {
    if (t.r[i].m2 > limit) {
      t.count = i;
      break;
    }
  }
}

void MergeOverlappingRows(Rows& t, int32_t w) {
  for (int32_t i = 0; i + 1 < t.count;) {
    MethodBRow& row = t.r[i];
    const MethodBRow& next = t.r[i + 1];
    if (row.y2 < next.m2) {
      ++i;
    } else if (next.m2 >= row.m2 + 2 * w) {
      row.y2 = next.m2 - w / 2;
      ++i;
    } else {
      row.y2 = next.y2;
      std::copy(t.r + i + 2, t.r + t.count, t.r + i + 1);
      --t.count;
    }
  }
}

// Gives each row the fibre sections on its two sides: m1 is the end of the previous event, m3 the
// start of the next. It must run again after rows were dropped, or the splice fits would use
// sections that stop at events no longer listed. The terminator is 11 for a reflective end, else
// 10.
void LinkRowMarkers(Rows& t, int32_t reflectiveEnd) {
  for (int32_t i = 0; i < t.count; ++i) {
    t.r[i].m1 = i == 0 ? t.start : t.r[i - 1].y2;
    t.r[i].m3 = i + 1 < t.count ? t.r[i + 1].m2 : t.end;
  }
  t.r[t.count] = {10 + reflectiveEnd, 0, 0, 0, 0};
}

// Of the least-squares and the two-point line over a..b, the slope of the flatter one.
double FlatterSlope(const uint16_t* s, int32_t n, int32_t a, int32_t b) {
  LineFit lsq, two;
  const bool haveLsq = FitLsq(s, n, a, b, lsq);
  const bool haveTwo = FitTwoPoint(s, n, a, b, two);
  // Taking the flatter line keeps one outlier at an end of the section from making the slope look
  // implausible. If neither line is defined, 0 is returned and counts as plausible.
  if (haveLsq && haveTwo) return std::fabs(lsq.slope) <= std::fabs(two.slope) ? lsq.slope : two.slope;
  if (haveLsq) return lsq.slope;
  if (haveTwo) return two.slope;
  return 0;
}

// Rising and level sections pass. A falling one is scaled by the resolution and compared with a
// limit for the wavelength: slope -2 at resolution 5000 gives 4000, which still passes at the
// tightest limit of 4000, while -2.1 gives 4200 and fails there.
bool IsPlausibleSlope(int32_t wavelength, int32_t resolution, double slope) {
  if (slope >= 0) return true;
  const double perLength = -slope * 1e7 / resolution;
  const double limit = wavelength < 10000 ? 10000 : wavelength < 13050 ? 5000 : 4000;
  return !(perLength > limit);
}

void FilterNoiseSections(Rows& t, int32_t wavelength, int32_t resolution, int32_t attenuator,
                         const uint16_t* s, int32_t n) {
  // The level under which a row is doubted: attenuator 0 gives 15000, 3000 gives 12000, 5000 and
  // above give 10000.
  const int32_t floor = 10000 + (attenuator < 5000 ? 5000 - attenuator : 0);
  int32_t kept = 0;
  int32_t droppedM1 = -1;  // M1 of the first row of a run of dropped rows
  for (int32_t i = 0; i < t.count; ++i) {
    const MethodBRow row = t.r[i];
    const int32_t s1 = At(s, n, row.m1), s2 = At(s, n, row.m2), sy = At(s, n, row.y2),
                  s3 = At(s, n, row.m3);
    const bool low = s1 <= floor || s2 <= floor || sy <= floor || s3 <= floor;
    // A drop of more than 3000 that lasts until the next event is kept even at a low level,
    // without a look at the slopes.
    const bool bigDrop = sy + 3000 < s2 && s3 + 3000 < s2;
    bool keep = true;
    if (low && !bigDrop) {
      keep = IsPlausibleSlope(wavelength, resolution, FlatterSlope(s, n, row.y2, row.m3));
      // Once rows were dropped, the section before this row begins at the first dropped row's m1,
      // so its slope is judged over that whole length as well.
      if (droppedM1 >= 0)
        keep = keep &&
               IsPlausibleSlope(wavelength, resolution, FlatterSlope(s, n, droppedM1, row.m2));
    }
    if (keep) {
      t.r[kept++] = row;
      droppedM1 = -1;
    } else if (droppedM1 < 0) {
      // Later rows of the same run leave this alone, so it keeps pointing at the start of the run.
      droppedM1 = row.m1;
    }
  }
  t.count = kept;
}

// Compares each event's splice value with the noise curve at its start. A loss must be above it, a
// gain below its negative.
void FilterByThreshold(Rows& t, const int16_t* b2, const uint16_t* s, int32_t n) {
  int32_t kept = 0;
  for (int32_t i = 0; i < t.count; ++i) {
    const MethodBRow row = t.r[i];
    const int32_t a = SpliceLsq(s, n, row.m1, row.m2, row.y2, row.m3);
    const int32_t threshold = b2[ClampI(row.m2, 0, n - 1)];
    bool keep = true;
    if (IsReflective(row.code)) {
      bool rises = false;
      if (row.y2 > row.m2) {
        const int32_t top = s[FirstMaxIndexB(s, n, row.m2, row.y2 - 1)];
        // A reflection without a net loss still stays if its top is clearly above its end: with a
        // threshold of 50 it must rise by more than 200.
        rises = 4 * threshold < top - At(s, n, row.y2);
      }
      keep = threshold < std::abs(a) || rises;
    } else if (IsLoss(row.code)) {
      keep = threshold < a;
    } else if (IsGain(row.code)) {
      keep = threshold < -a;
    }
    if (keep) t.r[kept++] = row;
  }
  t.count = kept;
}

// The first row with a splice above the threshold becomes the fibre end: it turns into the
// terminator, so a code of 4 becomes 14, and the rows behind it fall out of the count.
// LinkRowMarkers must not run after this, as it would overwrite that row.
void EndAtLargeSplice(Rows& t, int32_t threshold, const uint16_t* s, int32_t n) {
  for (int32_t i = 0; i < t.count; ++i) {
    MethodBRow& row = t.r[i];
    if (SpliceLsq(s, n, row.m1, row.m2, row.y2, row.m3) > threshold) {
      t.end = row.m2;
      row.code += 10;
      row.m1 = 0;
      t.count = i;
      return;
    }
  }
}

}  // namespace

// Public ---------------------------------------------------------------------------------------

int32_t MethodBWindow(int32_t pulseWidth, int32_t resolution) {
  static const int16_t kTable[8][10] = {
      {128, 64, 64, 32, 32, 16, 16, 8, 8, 8},       {128, 64, 64, 32, 32, 16, 16, 8, 8, 8},
      {128, 64, 64, 32, 32, 16, 16, 8, 8, 8},       {160, 80, 64, 32, 32, 16, 16, 8, 8, 8},
      {320, 160, 80, 40, 32, 16, 16, 8, 8, 8},      {640, 320, 160, 80, 40, 20, 10, 8, 8, 8},
      {1024, 512, 256, 128, 64, 32, 16, 8, 8, 8},   {1600, 800, 400, 200, 100, 50, 25, 13, 8, 8},
  };
  static const int32_t kPulseLimits[] = {10, 20, 50, 100, 200, 400, 800, 1000};
  int32_t pc = 0;
  while (pc < 8 && pulseWidth > kPulseLimits[pc]) ++pc;
  // A value equal to a limit belongs to the lower class: pulse width 100 and resolution 5000
  // select row 3, column 3, which is 32.
  if (pc < 8) return kTable[pc][ResolutionClass(resolution)];
  if (resolution <= 0) return kMethodBMaxWindow;
  // Above the last pulse limit the window grows in proportion: pulse width 2000 at resolution 5000
  // gives 400, before the cap and the minimum of 8.
  const double w = std::trunc(static_cast<double>(pulseWidth) / resolution * 1000);
  return w >= kMethodBMaxWindow ? kMethodBMaxWindow : std::max(static_cast<int32_t>(w), 8);
}

int32_t DeadZoneLength(int32_t pulseWidth, int32_t resolution) {
  if (resolution <= 0) return 0;
  // Rounded up so that the zone is not cut short: pulse width 100 at resolution 5000 gives 16 *
  // 10000 / 5000 = 32 samples.
  const double d = std::ceil((0.12 * pulseWidth + 4) * 10000 / resolution);
  // The limit is tested before the cast, because converting a double beyond the int32_t range is
  // undefined.
  return d <= 0 ? 0 : d >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(d);
}

int32_t NoiseLookback(int32_t resolution) {
  static const int32_t kLookback[] = {128, 128, 128, 128, 64, 32, 16, 8, 4, 2};
  return kLookback[ResolutionClass(resolution)];
}

int32_t FindStartB(int32_t pulseWidth, int32_t resolution, int32_t w, const uint16_t* s,
                   int32_t n) {
  const int32_t d = std::min(DeadZoneLength(pulseWidth, resolution), n);
  // Counts places behind the dead zone where three samples w apart lie nearly on a line, and stops
  // at the fourth in total. If too few turn up, the start is 4w behind the dead zone; this may lie
  // beyond the samples, and RunSearchB then returns an empty result because start >= end.
  int32_t steady = 0;
  for (int32_t k = d; k < d + 4 * w && k + 2 * w < n; ++k) {
    const int32_t c = s[k] + s[k + 2 * w] - 2 * s[k + w];
    if (c >= -50 && c <= 50 && ++steady == 4) return k;
  }
  return d + 4 * w;
}

int32_t FindFiberEndB(int32_t start, int32_t resolution, int32_t pulseWidth, int32_t wavelength,
                      int32_t attenuator, int32_t w, const uint16_t* s, int32_t n,
                      int32_t& reflectiveEnd) {
  // The work area is made on the heap for each call; the overload that takes one lets a caller
  // reuse it.
  std::unique_ptr<MethodBWork> work = std::make_unique<MethodBWork>();
  return FindFiberEndB(start, resolution, pulseWidth, wavelength, attenuator, w, s, n, reflectiveEnd, *work);
}

int32_t FindFiberEndB(int32_t start, int32_t resolution, int32_t pulseWidth, int32_t wavelength,
                      int32_t attenuator, int32_t w, const uint16_t* s, int32_t n,
                      int32_t& reflectiveEnd, MethodBWork& work) {
  reflectiveEnd = 0;
  if (n <= 0 || resolution <= 0) return 0;
  uint16_t* m = work.runMin;
  RunningMin(4 * w, n, s, m, work.sortBuffer);
  // Slope allowance: the back-scatter may fall this much per sample and still count as fibre.
  const double d = wavelength >= 0 && wavelength <= 9999       ? 4
                   : wavelength >= 10000 && wavelength <= 13049 ? 1.5
                   : wavelength >= 13050 && wavelength <= 13999 ? 0.5
                                                                : 0.4;
  const double pulseTerm = pulseWidth > 0 ? std::min(5000.0 / pulseWidth, 5.0) : 5.0;
  // For a base allowance of 0.5, pulse width 100 and resolution 5000 this is 5.5 * 5000 / 10000 =
  // 2.75, cut to 2 per sample.
  const int64_t g = static_cast<int64_t>((d + pulseTerm) * resolution / 10000);
  // Half the pulse length in samples, the shortest run that counts as a reflection: pulse width
  // 100 at resolution 5000 gives 10. The cap keeps the value inside int32_t.
  const int32_t x = static_cast<int32_t>(
      std::min(std::ceil(static_cast<double>(pulseWidth) * 1000 / resolution * 0.5), 1e9));
  const int32_t noise = FindNoiseStart(start + 2 * w, resolution, attenuator, n, s);

  int32_t L = 0;
  // Adding g * i tilts the running minimum upward, so normal fibre keeps setting new maxima and L
  // moves along it. With g = 2 and a fall of 1 per sample the value gains 1 each time, and after a
  // sudden loss of 1000 it needs more than 1000 samples to pass the old maximum. L thus stays at
  // the last strong point before the noise.
  int64_t best = m[0];
  for (int32_t i = 1; i < noise && i < n; ++i) {
    const int64_t v = m[i] + g * i;
    if (v > best) {
      best = v;
      L = i;
    }
  }

  // A reflection at the end: samples at least 200 above the running minimum for x samples.
  auto raised = [&](int32_t k, int32_t by) { return s[k] - m[k] >= by; };
  int32_t mp = L;
  for (int32_t i = L; i > L + x - 4 * w; --i) {
    // For each candidate end i, mp walks back over the raised samples; i - mp is the length of the
    // run. The walk stops 5w before L, which bounds the search.
    mp = i;
    while (mp >= 0 && mp > L - 5 * w && raised(mp, 200)) --mp;
    if (i - mp >= x) {
      reflectiveEnd = 1;
      break;
    }
    if (i <= 0) break;
  }
  if (mp < 1) return 0;
  if (reflectiveEnd == 0) {
    // Without a reflection the end is set a window before L. If the noise was not reached near the
    // trace's end, the last sample is taken instead.
    const int32_t e = L - w - 1;
    return IsNearTraceEnd(noise, e, n, w) ? n - 1 : e;
  }
  bool ranOut = true;
  // Goes further back with the lower margin of 100, to leave the flank of the reflection before
  // its foot is sought.
  for (; mp > L - 3 * w && mp >= 0; --mp) {
    if (s[mp] - m[mp] <= 100) {
      if (IsNearTraceEnd(noise, mp, n, w)) {
        reflectiveEnd = 0;
        return n - 1;
      }
      ranOut = false;
      break;
    }
  }
  if (ranOut && IsNearTraceEnd(noise, mp, n, w)) return n - 1;
  // The extra half window puts some fibre in front of the rise, so the chord to the peak has a
  // foot to find.
  mp = std::max(mp - w / 2, 0);
  return FootBelowChord(mp, MaxIndexFrom(s, n, mp, L), s, n);
}

void BuildNoiseThreshold(int32_t n, int32_t w, int32_t approximationApplied, const int16_t* x,
                         int16_t* b2) {
  std::unique_ptr<MethodBWork> work = std::make_unique<MethodBWork>();
  BuildNoiseThreshold(n, w, approximationApplied, x, b2, *work);
}

void BuildNoiseThreshold(int32_t n, int32_t w, int32_t approximationApplied, const int16_t* x,
                         int16_t* b2, MethodBWork& work) {
  if (n <= 0) return;
  int32_t d = std::clamp(n / 5, 20 * w, 40 * w);
  // Comes after the clamp because 20 * w can exceed a short trace. When d equals n, the median
  // loop below does not run.
  d = std::min(d, n);
  const int32_t step = std::max(n / 5000, 1);
  const int32_t part = d / 30;
  std::fill(b2, b2 + n, int16_t{0});
  const double factor = approximationApplied ? 3.2 : 2.8;
  // The curve at o is the median of |x[o]|, |x[o + part]|, ... (count values, the one with
  // count / 2 of them below it). The offsets that share a residue modulo part share all but a
  // few of those values: each residue keeps its last median with the number of values below and
  // equal to it, the step to its next offset counts the values that leave and enter, and only
  // when the median has moved is the next value present looked for.
  const int32_t stride = std::max(part, 1);
  // For n = 20000 and w = 32, d is 1280, step 4, part 42 and count 30.
  const int32_t count = std::min(d / stride, kMethodBWorkEntries / stride);
  const int32_t rank = count / 2;
  // With step 4 and stride 42 the period is 84 and the shift 2: between offsets 84 apart two
  // values leave, two enter and 28 stay.
  const int64_t period = std::lcm<int64_t>(step, stride);  // between two offsets of one residue
  const int64_t shift = period / stride;                   // values that leave and enter between them
  // The medians read each magnitude many times: they are taken once.
  std::vector<uint16_t> magnitudes(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) magnitudes[static_cast<size_t>(i)] = static_cast<uint16_t>(std::abs(int32_t{x[i]}));
  const uint16_t* const mag = magnitudes.data();
  auto magnitude = [mag](int64_t i) { return mag[i]; };
  struct Middle {
    uint16_t value = 0;
    int32_t below = 0, equal = 0;
  };
  std::vector<Middle> middles(static_cast<size_t>(stride));
  for (int32_t o = 0; o < n - d; o += step) {
    Middle& m = middles[static_cast<size_t>(o % stride)];
    auto at = [&](int32_t k) { return magnitude(o + int64_t{k} * stride); };
    auto countEqual = [&](uint16_t value) {
      int32_t e = 0;
      for (int32_t k = 0; k < count; ++k) e += static_cast<int32_t>(at(k) == value);
      return e;
    };
    // Each residue is met for the first time within the first period and needs a full count. The
    // same holds if the two value sets share nothing.
    if (o < period || shift >= count) {
      uint16_t* values = work.sortBuffer;
      for (int32_t k = 0; k < count; ++k) values[k] = at(k);
      std::nth_element(values, values + rank, values + count);
      m.value = values[rank];
      m.below = 0;
      for (int32_t k = 0; k < count; ++k) m.below += static_cast<int32_t>(values[k] < m.value);
      m.equal = countEqual(m.value);
    } else {
      const int64_t gone = o - period;  // the residue's previous offset
      for (int64_t k = 0; k < shift; ++k) {
        const uint16_t out = magnitude(gone + k * stride), in = magnitude(gone + (count + k) * stride);
        m.below += static_cast<int32_t>(in < m.value) - static_cast<int32_t>(out < m.value);
        m.equal += static_cast<int32_t>(in == m.value) - static_cast<int32_t>(out == m.value);
      }
      // The median is right when below <= rank < below + equal. This loop restores the first half
      // of that rule, the next loop the second.
      while (m.below > rank) {  // the median is the largest value below the last one
        uint16_t next = 0;
        for (int32_t k = 0; k < count; ++k) {
          const uint16_t v = at(k);
          next = v < m.value && v > next ? v : next;
        }
        m.equal = countEqual(next);
        m.below -= m.equal;
        m.value = next;
      }
      while (m.below + m.equal <= rank) {  // the smallest value above the last one
        uint16_t next = 65535;
        for (int32_t k = 0; k < count; ++k) {
          const uint16_t v = at(k);
          next = v > m.value && v < next ? v : next;
        }
        m.below += m.equal;
        m.equal = countEqual(next);
        m.value = next;
      }
    }
    const int32_t v = count > 0 ? m.value : 0;
    // The filters allow magnitudes up to 32000, which times the factor no longer fits 16 bits.
    const int16_t value = ClampToShort(static_cast<int64_t>(v * factor));
    // Writes the value at the centre of its window and repeats it for step entries, so the curve
    // starts as a staircase without holes.
    for (int32_t k = o + d / 2; k < o + d / 2 + step && k < n; ++k) b2[k] = value;
  }
  if (part < 1) return;
  // The first d / 2 entries have no centred window and take the mean of the first computed values;
  // the tail is treated alike. Smoothing comes last so that it also evens out the joints.
  const int32_t head = MeanOf(b2, d / 2, std::min(part, n - d / 2));
  std::fill(b2, b2 + d / 2, static_cast<int16_t>(head));
  const int32_t tailStart = n - d / 2 - 1;
  if (tailStart >= part) {
    const int32_t tail = MeanOf(b2, tailStart - part, part);
    std::fill(b2 + tailStart, b2 + n, static_cast<int16_t>(tail));
  }
  SmoothCentered(n, part, b2, work.smooth);
}

int32_t DetectPatternsB(const int16_t* x, int32_t limit, int32_t pulseWidth, int32_t w,
                        const int16_t* b2, MethodBPattern* patterns) {
  std::unique_ptr<MethodBWork> work = std::make_unique<MethodBWork>();
  return DetectPatternsB(x, limit, pulseWidth, w, b2, patterns, *work);
}

int32_t DetectPatternsB(const int16_t* x, int32_t limit, int32_t pulseWidth, int32_t w,
                        const int16_t* b2, MethodBPattern* patterns, MethodBWork& work) {
  const int32_t kMinHeight = 30;
  // With w = 16 the turning points of a reflection must be 24 apart, give or take 8; those of a
  // step 24, give or take 4.
  const int32_t reflSpacing = (3 * w + 1) / 2, reflTolerance = (w + 1) / 2;
  const int32_t stepSpacing = (3 * w + 1) / 2, stepTolerance = (w + 3) / 4;
  const int32_t len = w / 4;
  int32_t found = 0;
  if (limit - len > 0 && len >= 2) {
    ClassifySlopes(len, (500.0 / w) * 0.01, limit, x, work.codes);
    const MethodBTurningPoint* tp = work.turning;
    const int32_t points = FindTransitions(work.codes, limit - len, x, 10, work.turning);
    for (int32_t i = 0; i < points && found < kMethodBMaxPatterns; ++i) {
      // Reflection: maximum, deeper minimum, maximum.
      if (i + 2 < points && tp[i].kind == 50 && tp[i + 1].kind == 60 && tp[i + 2].kind == 50) {
        const int32_t p = tp[i].index, q = tp[i + 1].index, r = tp[i + 2].index;
        // The dip must be deeper than each shoulder is high, which tells a reflection from a mere
        // ripple of equal swings.
        const bool shape = Within(q - p, reflSpacing, reflTolerance) &&
                           Within(r - q, reflSpacing, reflTolerance) &&
                           x[p] - x[q] > kMinHeight && x[r] - x[q] > kMinHeight &&
                           x[p] + x[q] < 0 && x[r] + x[q] < 0;
        const bool deep = -x[q] >= b2[q];
        // Below pulse width 10000 both shoulders must reach the noise curve; for longer pulses one
        // of them is enough. The dip must reach it in either case.
        const bool clear = pulseWidth < 10000 ? x[p] >= b2[p] && deep && x[r] >= b2[r]
                                              : (x[p] >= b2[p] && deep) || (x[r] >= b2[r] && deep);
        if (shape && clear) patterns[found++] = {1, p, r};
      }
      if (i + 1 < points && found < kMethodBMaxPatterns) {
        const int32_t a = tp[i].index, b = tp[i + 1].index;
        // Loss step: minimum, then a maximum of like height.
        if (tp[i].kind == 60 && tp[i + 1].kind == 50) {
          const int32_t q = a, p = b;
          // The two heights may differ by about a factor of two: with x[q] = -200, x[p] may be 100
          // to 401, as the halving truncates.
          const int32_t mag = std::abs(x[q]);
          if (Within(p - q, stepSpacing, stepTolerance) && x[p] - x[q] > kMinHeight &&
              mag >= std::abs(x[p] / 2) && mag <= std::abs(2 * x[p]) && -x[q] >= b2[q] &&
              x[p] >= b2[p])
            patterns[found++] = {4, q, p};
        }
        // Gain step: maximum, then a minimum of like depth.
        if (tp[i].kind == 50 && tp[i + 1].kind == 60 && found < kMethodBMaxPatterns) {
          const int32_t p = a, q = b;
          const int32_t mag = std::abs(x[p]);
          if (Within(q - p, stepSpacing, stepTolerance) && x[p] - x[q] > kMinHeight &&
              mag >= std::abs(x[q] / 2) && mag <= std::abs(2 * x[q]) && x[p] >= b2[p] &&
              -x[q] >= b2[q])
            patterns[found++] = {6, p, q};
        }
      }
    }
  }
  patterns[found] = {10, 0, 0};
  return found;
}

// The order counts: reflections are thinned out first because the next two steps let them remove
// steps, and opposite steps are compared last, when those belonging to a reflection are gone. x
// must still be the series the patterns were found in.
int32_t CleanPatternList(MethodBPattern* patterns, int32_t count, const int16_t* x, int32_t n) {
  count = std::clamp(count, 0, kMethodBMaxPatterns);
  KeepDeepestReflection(patterns, count, x, n);
  DropStepBesideReflection(patterns, count);
  PreferReflection(patterns, count);
  DropOppositeStep(patterns, count);
  patterns[count] = {10, 0, 0};
  return count;
}

namespace {

int32_t RefineEventsB(const uint16_t* s, const int16_t* x, int32_t n, const Bounds& b,
                      const int16_t* b2, const MethodBPattern* patterns, int32_t count,
                      MethodBRow* rows) {
  int32_t made = 0;
  for (int32_t k = 0; k < count && made < kMethodBMaxRows; ++k) {
    const MethodBPattern& p = patterns[k];
    const int32_t f = ClampI(p.first, 0, n - 1);
    int32_t m2 = 0, y2 = 0, check = 0;
    if (IsReflective(p.kind)) {
      const int32_t top = FirstMaxIndexB(s, n, int64_t{f} - 3 * b.w, f);
      m2 = RiseStartB(f, b.w, s, n);
      // Takes the later of the two ends, so the event closes when both searches have settled.
      y2 = std::max(PeakEndByLevel(m2, b, s, n, b2), PeakEndBySecondDiff(m2, b, s, n, b2));
      // The minimum of 10 leaves a full window of samples before the foot; the step checks use 8
      // for the same reason.
      check = CheckSmallPeakB(s, n, std::max(m2, 10), top, y2);
    } else if (IsLoss(p.kind)) {
      StepBounds(1, f, b.w, s, n, x, b2, m2, y2);
      check = CheckLossStepB(s, n, std::max(m2, 8), y2, 100);
    } else if (IsGain(p.kind)) {
      StepBounds(-1, f, b.w, s, n, x, b2, m2, y2);
      check = CheckGainStepB(s, n, std::max(m2, 8), y2, 100);
    } else {
      continue;
    }
    int32_t code = p.kind;
    if (check != 0 && (code == 1 || code == 4 || code == 6)) ++code;
    // m1 is a placeholder and m3 holds the pattern's end until LinkRowMarkers sets both.
    rows[made++] = {code, 0, m2, y2, ClampI(p.last, 0, n - 1)};
  }
  rows[made] = {10, 0, 0, 0, 0};
  return made;
}

}  // namespace

void RunSearchB(const MethodBTrace& trace, int16_t* w2, MethodBResult& result) {
  std::unique_ptr<MethodBWork> work = std::make_unique<MethodBWork>();
  RunSearchB(trace, w2, result, *work);
}

void RunSearchB(const MethodBTrace& trace, int16_t* w2, MethodBResult& result, MethodBWork& work) {
  const int32_t n = std::clamp(trace.count, 0, kMethodBMaxSamples);
  const int32_t last = std::max(n - 1, 0);
  const uint16_t* s = trace.samples;
  result = MethodBResult{};
  // No events over the whole trace: the end index is the last sample and the first row is the
  // terminator.
  auto empty = [&] {
    result.count = 0;
    result.startIndex = 0;
    result.endIndex = last;
    result.lastIndex = last;
    result.rows[0] = {10, 0, 0, 0, 0};
  };
  // Without samples or with a resolution that cannot divide there is nothing to search.
  if (s == nullptr || w2 == nullptr || n < 2 || trace.resolution <= 0) return empty();

  const int32_t w = MethodBWindow(trace.pulseWidth, trace.resolution);
  const int32_t start = FindStartB(trace.pulseWidth, trace.resolution, w, s, n);
  int32_t reflectiveEnd = 0;
  const int32_t end = FindFiberEndB(start, trace.resolution, trace.pulseWidth, trace.wavelength,
                                    trace.attenuator, w, s, n, reflectiveEnd, work);
  if (start >= end) return empty();

  ReportAnalysisProgress(2);
  int16_t* b2 = work.b2;
  // The narrow filter's output serves the noise curve alone and is overwritten by the next filter.
  DiffFilterNarrow(n, w, s, work.b1, w2);
  BuildNoiseThreshold(n, w, trace.approximationApplied, w2, b2, work);

  ReportAnalysisProgress(3);
  DiffFilterWide(n, w, 1, s, work.b1, w2);
  MethodBPattern* patterns = work.patterns;
  // The wide filter's value at j draws on samples from j - 4w - 2 to j - 2, so an event at the
  // fibre end shows up behind it; the limit leaves 10w for that.
  const int32_t limit = static_cast<int32_t>(std::min<int64_t>(n, int64_t{end} + 10 * int64_t{w}));
  int32_t found = DetectPatternsB(w2, limit, trace.pulseWidth, w, b2, patterns, work);
  found = CleanPatternList(patterns, found, w2, n);

  ReportAnalysisProgress(4);
  // Replaces w2 once the patterns are clean. Each entry now compares single samples: for w = 8 it
  // is s[j-2] - 2 * s[j-11] + s[j-20], which places the edges more sharply than window means.
  DiffFilterWide(n, 1, w, s, work.b1, w2);
  Bounds bounds;
  bounds.dz = std::min(DeadZoneLength(trace.pulseWidth, trace.resolution), n);
  bounds.w = w;
  bounds.resolution = trace.resolution;
  bounds.wavelength = trace.wavelength;
  Rows t{result.rows, 0, start, end};
  t.count = RefineEventsB(s, w2, n, bounds, b2, patterns, found, result.rows);

  DropRowsNearStart(t, start, w);
  DropRowsNearEnd(t, end, w);
  MergeOverlappingRows(t, w);
  LinkRowMarkers(t, reflectiveEnd);
  FilterNoiseSections(t, trace.wavelength, trace.resolution, trace.attenuator, s, n);
  // The rows changed, and the threshold filter below fits its lines over m1..m2 and y2..m3.
  LinkRowMarkers(t, reflectiveEnd);

  ReportAnalysisProgress(5);
  FilterByThreshold(t, b2, s, n);
  LinkRowMarkers(t, reflectiveEnd);
  EndAtLargeSplice(t, trace.fiberEndThreshold, s, n);

  result.count = t.count;
  result.startIndex = start;
  // Read from t and not from end, because a large splice may have moved the end forward to its own
  // row.
  result.endIndex = ClampI(t.end, 0, last);
  result.lastIndex = last;
  // Shrinking the list in place leaves old rows behind the terminator; they are cleared before the
  // table is copied.
  for (int32_t i = t.count + 1; i <= kMethodBMaxRows; ++i) result.rows[i] = MethodBRow{};
}

void SearchEventsB(const OtdrHeader& header, Samples samples, std::span<uint16_t>, std::span<int16_t> w2,
                   OtdrEventTable& table, int32_t approximationApplied, AnalysisParams& params, MethodBWork* work) {
  // Progress -1 is reported on each way out, so a listener sees the end of the analysis on failure
  // too.
  ReportAnalysisProgress(1);
  if (SetupAnalysis(header, params) == -1) {
    InitEventTable(table, 0, params.LastIndex, params.LastIndex);
    ReportAnalysisProgress(-1);
    return;
  }
  // The stages read the measurement conditions from the header itself.
  MethodBTrace trace;
  trace.samples = samples.data;
  trace.count = std::min(samples.count, params.SampleCount);
  trace.wavelength = header.Wavelength;
  trace.pulseWidth = header.PulseWidth;
  trace.attenuator = static_cast<uint16_t>(header.Attenuator);
  trace.resolution = header.Resolution;
  trace.fiberEndThreshold = params.FiberEndThreshold;
  trace.approximationApplied = approximationApplied;
  // RunSearchB takes a bare pointer and cannot check the length, so the size is tested here.
  if (w2.size() < static_cast<size_t>(std::max(trace.count, 0))) {  // no room for the filters
    InitEventTable(table, 0, params.LastIndex, params.LastIndex);
    ReportAnalysisProgress(-1);
    return;
  }
  MethodBResult result;
  if (work) {
    RunSearchB(trace, w2.data(), result, *work);
  } else {
    RunSearchB(trace, w2.data(), result);
  }

  table.Count = static_cast<uint16_t>(result.count);
  table.StartIndex = static_cast<uint16_t>(result.startIndex);
  table.EndIndex = static_cast<uint16_t>(result.endIndex);
  table.LastIndex = static_cast<uint16_t>(result.lastIndex);
  // Copies the unused rows as well, so the terminator and the zeros behind it replace whatever the
  // table held.
  for (int32_t i = 0; i < kEventRowCount; ++i) {
    const MethodBRow& r = result.rows[i];
    table.Rows[i] = {static_cast<uint16_t>(r.code), static_cast<uint16_t>(r.m1), static_cast<uint16_t>(r.m2),
                     static_cast<uint16_t>(r.y2), static_cast<uint16_t>(r.m3)};
  }
  ReportAnalysisProgress(-1);
}
