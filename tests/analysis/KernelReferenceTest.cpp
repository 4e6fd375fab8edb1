// The sliding kernels against plain, position-by-position versions of the same rules, on many
// random inputs: the fast forms must give every value exactly as the plain ones do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "analysis/AnalysisKernels.h"
#include "analysis/SearchEventsB.h"

namespace {

// All tests draw from this one generator, so the inputs of a test depend on what ran before it. A
// failing round comes back only with the same tests in the same order, and with the same standard
// library, as the distribution's algorithm is not fixed by the standard.
std::mt19937 g_rng(2024);

// Both ends are included, and lo must not exceed hi.
int32_t Pick(int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(g_rng); }

// Samples of the kinds the engine meets: uniform noise, a trace-like slope with small noise and
// steps, and a few distinct extreme values (many ties, large jumps).
std::vector<uint16_t> RandomSamples(int32_t n) {
  std::vector<uint16_t> v(static_cast<size_t>(std::max(n, 0)));
  const int kind = Pick(0, 2);
  double level = Pick(5000, 60000);
  for (auto& x : v) {
    if (kind == 0) {
      x = static_cast<uint16_t>(Pick(0, 65535));
    } else if (kind == 1) {
      // A mean fall of 0.15 per sample; about one sample in a thousand also moves the level
      // itself, so that step stays in all later samples.
      level -= Pick(0, 3) / 10.0;
      if (Pick(0, 999) == 0) level += Pick(-3000, 3000);
      x = static_cast<uint16_t>(std::clamp(level + Pick(-60, 60), 0.0, 65535.0));
    } else {
      const uint16_t kValues[] = {0, 1, 30000, 65534, 65535};
      x = kValues[Pick(0, 4)];
    }
  }
  return v;
}

// Plain running median: sort each window.
std::vector<uint16_t> ReferenceMedian(int32_t n, int32_t w, const std::vector<uint16_t>& x, size_t outSize) {
  // The filler shows which entries are never written: those from n on must still hold it, in this
  // result and in the filter's own output.
  std::vector<uint16_t> y(outSize, 0x5A5A);
  const int32_t count = std::max(n, 0);
  auto in = [&](int32_t i) { return i < static_cast<int32_t>(x.size()) ? x[static_cast<size_t>(i)] : uint16_t{0}; };
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(outSize); ++i) {
    if (w < 2) {
      y[static_cast<size_t>(i)] = in(i);
      continue;
    }
    // Windows wider than 300 count as 300, so 301 and 5000 must give the same result as 300.
    const int32_t cw = std::min(w, 300);
    // An even window leans to the left: width 4 covers i-2 to i+1, width 5 covers i-2 to i+2. At
    // the ends the window is cut short, not padded.
    const int32_t lo = std::max(0, i - cw / 2), hi = std::min(count - 1, i + (cw - 1) / 2);
    std::vector<uint16_t> win;
    for (int32_t k = lo; k <= hi; ++k) win.push_back(in(k));
    // The descending order decides ties in even windows: of 9, 7, 5, 3 index 2 gives 5, the lower
    // middle value. An ascending sort would give 7. Windows cut at the ends often have an even
    // size, so this matters for odd widths too.
    std::sort(win.begin(), win.end(), std::greater<>());
    y[static_cast<size_t>(i)] = win[win.size() / 2];
  }
  return y;
}

// Sums a to b with both ends included. Positions outside the samples add 0, and b below a gives 0.
int64_t Sum(const std::vector<uint16_t>& s, int64_t a, int64_t b) {
  int64_t sum = 0;
  for (int64_t i = a; i <= b; ++i) sum += i >= 0 && i < static_cast<int64_t>(s.size()) ? s[static_cast<size_t>(i)] : 0;
  return sum;
}

// Compares the two outer groups of six samples with twice the middle group, at each start
// position. A middle group lying 5 below its neighbours gives a depth of 12 * 5 = 60 and counts in
// over50.
DipCounts ReferenceDips(int32_t n, const std::vector<uint16_t>& s) {
  DipCounts c;
  for (int64_t p = 0; p < std::max(n, 0); ++p) {
    const int64_t outer = Sum(s, p, p + 5) + Sum(s, p + 12, p + 17);
    const int64_t middle = 2 * Sum(s, p + 6, p + 11);
    if (outer < middle) continue;
    const int64_t depth = outer - middle;
    // Each position enters at most one counter, the highest it passes. The bounds are strict: a
    // depth of 200 counts in over100, and a depth of 50 counts nowhere.
    if (depth > 200) ++c.over200;
    else if (depth > 100) ++c.over100;
    else if (depth > 50) ++c.over50;
  }
  return c;
}

void ReferenceWindowDifference(int32_t start, int32_t end, int32_t w, int32_t g, int32_t d,
                               const std::vector<uint16_t>& s, std::vector<int16_t>& out) {
  if (w < 1) w = 1;
  // The position at start is handled even when end is not beyond it.
  const int64_t stop = std::max<int64_t>(end, int64_t{start} + 1);
  for (int64_t i = start; i < stop; ++i) {
    if (i < 0 || i >= static_cast<int64_t>(out.size())) continue;
    const int64_t newer = Sum(s, i + g, i + g + w - 1), older = Sum(s, i - w, i - 1);
    // The division truncates toward zero before d is added: a difference of -7 with w = 2 and d =
    // 10 gives -3 + 10 = 7, where rounding down would give 6. The clamp is tighter than the 16-bit
    // range.
    out[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp<int64_t>((newer - older) / w + d, -32000, 32000));
  }
}

// Takes the mean of the values whose magnitude is below limit and subtracts it from every value in
// the range, large ones included.
void ReferenceRemoveBaseline(int32_t start, int32_t end, int32_t limit, std::vector<int16_t>& v) {
  int64_t sum = 0, count = 0;
  for (int64_t i = start; i < end; ++i)
    if (i >= 0 && i < static_cast<int64_t>(v.size()) && std::abs(v[static_cast<size_t>(i)]) < limit) {
      sum += v[static_cast<size_t>(i)];
      ++count;
    }
  // At least half of the range must be small, or nothing changes: 10 positions need (10 + 1) / 2 =
  // 5. Positions outside the vector still count toward the range length, so they make the
  // condition harder to meet.
  if (count == 0 || count < (int64_t{end} - start + 1) / 2) return;
  for (int64_t i = start; i < end; ++i)
    if (i >= 0 && i < static_cast<int64_t>(v.size()))
      v[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp<int64_t>(v[static_cast<size_t>(i)] - sum / count, -32768, 32767));
}

// The noise threshold curve with the median of each sparse window selected afresh.
void ReferenceNoiseThreshold(int32_t n, int32_t w, int32_t approximationApplied, const std::vector<int16_t>& x,
                             std::vector<int16_t>& b2) {
  if (n <= 0) return;
  // For n = 20000 and w = 100, n / 5 = 4000 lies within 2000 to 4000, so d = 4000, step = 4 and
  // part = 133, and each median uses 4000 / 133 = 30 values. When d is cut to n, the main loop
  // does not run and the curve stays zero.
  int32_t d = std::min(std::clamp(n / 5, 20 * w, 40 * w), n);
  const int32_t step = std::max(n / 5000, 1), part = d / 30;
  std::fill(b2.begin(), b2.begin() + n, int16_t{0});
  const double factor = approximationApplied ? 3.2 : 2.8;
  const int32_t stride = std::max(part, 1), count = d / stride;
  for (int32_t o = 0; o < n - d; o += step) {
    int32_t v = 0;
    if (count > 0) {
      std::vector<uint16_t> values;
      // The magnitude of -32768 is 32768, which fits an unsigned 16-bit value but not a signed
      // one.
      for (int32_t k = 0; k < count; ++k) values.push_back(static_cast<uint16_t>(std::abs(x[static_cast<size_t>(o + k * stride)])));
      std::sort(values.begin(), values.end());
      v = values[static_cast<size_t>(count / 2)];
    }
    const int16_t value = static_cast<int16_t>(std::clamp<int64_t>(static_cast<int64_t>(v * factor), -32768, 32767));
    // The value belongs to the centre of its window and is held for step positions, up to the next
    // window's centre.
    for (int32_t k = o + d / 2; k < o + d / 2 + step && k < n; ++k) b2[static_cast<size_t>(k)] = value;
  }
  if (part < 1) return;
  auto mean = [&](int32_t from, int32_t c) {
    int64_t s = 0;
    for (int32_t k = 0; k < c; ++k) s += b2[static_cast<size_t>(from + k)];
    return c > 0 ? static_cast<int16_t>(s / c) : int16_t{0};
  };
  // No window is centred in the first d / 2 positions, so they take the mean of the first computed
  // stretch; the tail below is filled likewise from the stretch before it. Both must come before
  // the smoothing, which reads these values.
  std::fill(b2.begin(), b2.begin() + d / 2, mean(d / 2, std::min(part, n - d / 2)));
  const int32_t tailStart = n - d / 2 - 1;
  if (tailStart >= part) std::fill(b2.begin() + tailStart, b2.begin() + n, mean(tailStart - part, part));
  const int32_t h = part / 2, last = n - 2 * h - 2;
  if (last < 0) return;
  // The smoothing writes to a copy, so each mean reads unsmoothed values. Positions at both ends
  // without a full window keep what they had.
  std::vector<int16_t> smooth(b2.begin(), b2.end());
  for (int32_t k = 0; k <= last; ++k) {
    int64_t s = 0;
    for (int32_t j = 0; j < part; ++j) s += b2[static_cast<size_t>(k + j)];
    smooth[static_cast<size_t>(h + k)] = static_cast<int16_t>(s / part);
  }
  b2 = smooth;
}

}  // namespace

TEST(KernelReference, RunningMedianMatchesSortingEachWindow) {
  for (int round = 0; round < 300; ++round) {
    // The first 20 rounds go through the lengths 0 to 19, where every window may be cut at both
    // ends.
    const int32_t n = round < 20 ? round : Pick(0, round % 10 == 0 ? 6000 : 700);
    const int32_t kWindows[] = {-3, 0, 1, 2, 3, 4, 5, 17, 50, 51, 150, 299, 300, 301, 5000};
    const int32_t w = Pick(0, 9) < 8 ? kWindows[Pick(0, 14)] : Pick(0, 400);
    // The input may be shorter than n (the rest reads 0) and the output shorter (writes dropped).
    std::vector<uint16_t> x = RandomSamples(Pick(0, 4) == 0 ? Pick(0, n) : n);
    const size_t outSize = Pick(0, 4) == 0 ? static_cast<size_t>(Pick(0, n)) : static_cast<size_t>(n);
    const std::vector<uint16_t> want = ReferenceMedian(n, w, x, outSize);
    std::vector<uint16_t> y(outSize, 0x5A5A);
    MedianFilter(n, w, Samples(x), y);
    ASSERT_EQ(y, want) << "round " << round << " n " << n << " w " << w;
    // The expected values were computed before x is overwritten, so they still hold here.
    if (x.size() == outSize) {  // in place, as the search runs it
      MedianFilter(n, w, Samples(x), x);
      ASSERT_EQ(x, want) << "in place, round " << round;
    }
  }
}

TEST(KernelReference, DipCountsMatchSummingEachWindow) {
  for (int round = 0; round < 200; ++round) {
    const int32_t n = Pick(-2, round % 10 == 0 ? 20000 : 500);
    // The sample count differs from n by up to 20 either way, so windows may run past the data or
    // stop before its end.
    const std::vector<uint16_t> s = RandomSamples(std::max(0, n + Pick(-20, 20)));
    const DipCounts want = ReferenceDips(n, s), got = CountDips(n, Samples(s));
    ASSERT_EQ(got.over50, want.over50) << round;
    ASSERT_EQ(got.over100, want.over100) << round;
    ASSERT_EQ(got.over200, want.over200) << round;
  }
}

TEST(KernelReference, WindowDifferenceAndBaselineMatchThePlainSums) {
  for (int round = 0; round < 300; ++round) {
    const int32_t n = Pick(1, 3000);
    const std::vector<uint16_t> s = RandomSamples(n);
    const int32_t start = Pick(-50, n), end = Pick(-50, n + 50);
    const int32_t w = Pick(-1, 120), g = Pick(-60, 120), d = Pick(-2000, 2000);
    // The output length differs from n as well, and any entry outside the written range must keep
    // its 77.
    std::vector<int16_t> want(static_cast<size_t>(std::max(0, n + Pick(-40, 40))), 77);
    std::vector<int16_t> got = want;
    ReferenceWindowDifference(start, end, w, g, d, s, want);
    WindowDifference(start, end, w, g, d, Samples(s), got);
    ASSERT_EQ(got, want) << round;
    for (int32_t limit : {200, 50, Pick(0, 40000)}) {
      // Smaller values let more of them pass under the limit, so that the removal really happens
      // in some rounds. The values carry over from one limit to the next.
      if (Pick(0, 1)) std::for_each(got.begin(), got.end(), [](int16_t& v) { v = static_cast<int16_t>(v / 64); });
      want = got;
      ReferenceRemoveBaseline(start, end, limit, want);
      RemoveBaseline(start, end, limit, got);
      ASSERT_EQ(got, want) << round << " limit " << limit;
    }
    // Both removals in one: as the two made one after the other, also when the first one moves
    // values to the clamp or leaves them alone.
    const int32_t kLimits[][2] = {{200, 50}, {50, 200}, {0, 50}, {200, 0}, {40000, 200}};
    for (const auto& pair : kLimits) {
      // A limit of zero or below matches no value, so that removal must change nothing.
      const int32_t a = Pick(0, 3) == 0 ? Pick(-5, 40000) : pair[0], b = Pick(0, 3) == 0 ? Pick(-5, 40000) : pair[1];
      if (Pick(0, 2) == 0) std::for_each(got.begin(), got.end(), [](int16_t& v) { v = static_cast<int16_t>(v / 16); });
      // The magnitude 32768 lies just beyond a largest of 32767, but within 40000.
      if (Pick(0, 4) == 0) std::for_each(got.begin(), got.end(), [](int16_t& v) { v = static_cast<int16_t>(v < 0 ? -32768 : v); });
      // No value beyond the largest leaves all values alone, however many are small.
      const int32_t largest = std::vector<int32_t>{2000, 32767, 40000, 0, Pick(0, 3000)}[static_cast<size_t>(Pick(0, 4))];
      bool beyond = false;
      for (int64_t i = std::max(start, 0); i < std::min<int64_t>(end, static_cast<int64_t>(got.size())); ++i)
        beyond = beyond || std::abs(got[static_cast<size_t>(i)]) > largest;
      want = got;
      if (!beyond) {
        ReferenceRemoveBaseline(start, end, a, want);
        ReferenceRemoveBaseline(start, end, b, want);
      }
      // The result tells whether the removals were made. On false the values must be untouched,
      // which the next check proves, as want is then a plain copy.
      ASSERT_EQ(RemoveBaselineTwice(start, end, largest, a, b, got), !beyond) << round;
      ASSERT_EQ(got, want) << round << " limits " << a << ", " << b << " largest " << largest;
    }
  }
}

// The removals sum in blocks: over many more values than a block, with sums of large values
// that leave 32 bits, they still agree with the plain sums.
TEST(KernelReference, BaselineRemovalOverLongRunsOfLargeValues) {
  for (int16_t level : {int16_t{32767}, int16_t{-32768}, int16_t{-123}}) {
    std::vector<int16_t> got(300001, level);
    // With level 32767 the first mean is 29646, from a sum of about 8.9 billion. It leaves 3121
    // and -18724, both below 20000, so the second removal also uses all values.
    for (size_t i = 0; i < got.size(); i += 7) got[i] = static_cast<int16_t>(level / 3);
    std::vector<int16_t> want = got;
    ReferenceRemoveBaseline(3, 300001, 40000, want);
    ReferenceRemoveBaseline(3, 300001, 20000, want);
    ASSERT_TRUE(RemoveBaselineTwice(3, 300001, 40000, 40000, 20000, got)) << level;
    ASSERT_EQ(got, want) << level;
  }
}

TEST(KernelReference, NoiseThresholdMatchesSelectingEachMedianAfresh) {
  struct Size {
    int32_t n, w;
  };
  // The small sizes reach the early exits: with n = 25, d is 25 and part is 0, so the curve is all
  // zero and is not smoothed.
  std::vector<Size> sizes = {{20000, 100}, {20000, 8}, {19999, 37}, {9999, 50}, {5000, 200}, {100, 8}, {25, 8}, {1, 8}};
  for (int k = 0; k < 30; ++k) sizes.push_back({Pick(1, 20000), Pick(8, 300)});
  for (const Size& z : sizes) {
    for (int flag = 0; flag < 2; ++flag) {
      std::vector<int16_t> x(static_cast<size_t>(z.n));
      const int spread = std::vector<int>{10, 300, 32768}[static_cast<size_t>(Pick(0, 2))];
      for (auto& v : x) v = static_cast<int16_t>(std::clamp(Pick(-spread, spread), -32768, 32767));
      // The non-zero start value shows any position that the function fails to overwrite.
      std::vector<int16_t> want(static_cast<size_t>(z.n), 5), got = want;
      ReferenceNoiseThreshold(z.n, z.w, flag, x, want);
      BuildNoiseThreshold(z.n, z.w, flag, x.data(), got.data());
      ASSERT_EQ(got, want) << "n " << z.n << " w " << z.w << " flag " << flag;
    }
  }
}

TEST(KernelReference, FixedDivisorTruncatesAsPlainDivision) {
  std::vector<int32_t> divisors = {1, 2, 3, 5, 7, 10, 64, 100, 127, 200, 2048, 10000, 32767, 65535, 1 << 20, INT32_MAX};
  for (int k = 0; k < 40; ++k) divisors.push_back(Pick(1, k < 20 ? 5000 : INT32_MAX));
  // The divisor is checked for dividends up to 2^32 - 1 in magnitude; larger ones are skipped
  // below.
  const int64_t kLimit = (int64_t{1} << 32) - 1;
  for (int32_t d : divisors) {
    const FixedDivisor divisor(d);
    std::vector<int64_t> dividends = {0, 1, -1, d, -int64_t{d}, d - 1, int64_t{d} + 1, kLimit, -kLimit, kLimit - 1};
    // Neighbours of multiples are where a quotient is most easily off by one: for d = 7, 13 must
    // give 1 and -15 must give -2.
    for (int64_t m = 1; m < 4; ++m) dividends.push_back(m * d - 1), dividends.push_back(-(m * d + 1));
    for (int k = 0; k < 2000; ++k) dividends.push_back(std::uniform_int_distribution<int64_t>(-kLimit, kLimit)(g_rng));
    for (int64_t a : dividends) {
      if (a < -kLimit || a > kLimit) continue;
      ASSERT_EQ(divisor.Divide(a), a / d) << a << " / " << d;
    }
  }
}

TEST(KernelReference, LeastSquaresSumsMatchSummingEachPoint) {
  for (int round = 0; round < 300; ++round) {
    const std::vector<uint16_t> s = RandomSamples(Pick(0, 3000));
    // A step of 0 repeats one point and a negative step walks backward.
    const int32_t n = Pick(-2, 3500), step = Pick(0, 9) < 7 ? 1 : Pick(-3, 5);
    const int32_t firstX = Pick(0, 9) < 7 ? Pick(0, 3000) : Pick(-4000, 4000);
    LeastSquaresSums want;
    for (int64_t k = 0; k < std::max(n, 0); ++k) {
      const int64_t x = firstX + k * step;
      // A point outside the samples has y = 0 but still counts in n, sx and sxx.
      const int64_t y = x >= 0 && x < static_cast<int64_t>(s.size()) ? s[static_cast<size_t>(x)] : 0;
      ++want.n;
      want.sx += x;
      want.sy += y;
      want.sxx += x * x;
      want.sxy += x * y;
    }
    const LeastSquaresSums got = SumLeastSquares(firstX, n, step, Samples(s));
    ASSERT_EQ(got.n, want.n) << round;
    ASSERT_EQ(got.sx, want.sx) << round;
    ASSERT_EQ(got.sy, want.sy) << round;
    ASSERT_EQ(got.sxx, want.sxx) << round;
    ASSERT_EQ(got.sxy, want.sxy) << round;
  }
}
