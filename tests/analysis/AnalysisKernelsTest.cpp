/*
 * Drives the integer and fixed-point kernels behind the trace analysis and compares them with
 * values worked by hand or with plain reference code beside the test. Hand-worked arrays pin
 * truncation, limits and window ends; seeded random arrays are checked against a double-precision
 * fit, std::sort or a naive filter. The power tables come first because SamplePower, and then
 * SumReturnLoss, are judged by their entries. Tests share no data, but inside a test one fit
 * result or output array may pass through several calls, so the order of those calls matters.
 */
#include "analysis/AnalysisKernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Fills n samples from a generator seeded here, with lo and hi both included. The default span
// goes past 32767, so code that reads samples as signed shows up.
std::vector<uint16_t> Random(size_t n, uint32_t seed, int lo = 0, int hi = 65535) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(lo, hi);
  std::vector<uint16_t> v(n);
  for (auto& x : v) x = static_cast<uint16_t>(d(rng));
  return v;
}

// Plain double-precision least squares over s[a..b].
void ReferenceFit(const std::vector<uint16_t>& s, int a, int b, double& slope, double& intercept) {
  // Needs a < b: with a single x the divisor n * sxx - sx * sx is 0. Callers with reversed ends
  // must order them first. n is a double, so the products cannot overflow an integer.
  double n = b - a + 1, sx = 0, sy = 0, sxx = 0, sxy = 0;
  for (int x = a; x <= b; ++x) {
    sx += x;
    sy += s[x];
    sxx += double(x) * x;
    sxy += double(x) * s[x];
  }
  slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
  intercept = (sy - sx * slope) / n;
}

}  // namespace

TEST(PowerTables, EveryEntryIsTheNormalisedPowerOfTen) {
  // An entry stands for mantissa x 2^exponent. A sample splits into bytes, 10^(s/5000) =
  // 10^(low/5000) x 10^(256 high/5000), hence the scale of 256 for the second table. Entry 0 is
  // stored as 1 x 2^0 instead of the normalised 32768 x 2^-15, so it is checked apart and the loop
  // starts at 1.
  const PowerEntry* tables[] = {LowBytePowerTable(), HighBytePowerTable()};
  const double scale[] = {1.0, 256.0};
  for (int t = 0; t < 2; ++t) {
    EXPECT_EQ(tables[t][0].mantissa, 1);
    EXPECT_EQ(tables[t][0].exponent, 0);
    for (int b = 1; b < 256; ++b) {
      const PowerEntry& e = tables[t][b];
      double want = std::pow(10.0, scale[t] * b / 5000.0);
      EXPECT_GE(e.mantissa, 32768) << t << " " << b;
      EXPECT_EQ(e.exponent, std::floor(std::log2(want)) - 15) << t << " " << b;
      // Rounded to nearest: within half a unit of the mantissa.
      EXPECT_LE(std::fabs(std::ldexp(double(e.mantissa), e.exponent) - want),
                std::ldexp(0.5, e.exponent) * (1 + 1e-9))
          << t << " " << b;
    }
  }
}

TEST(PowerTables, SamplePowerIsTheIntegerPartOfTheProduct) {
  EXPECT_EQ(SamplePower(0), 1u);  // a sample of 0 adds exactly 1
  for (uint16_t s : {1, 255, 256, 5000, 17959, 40000, 65535}) {
    const PowerEntry& lo = LowBytePowerTable()[s & 0xFF];
    const PowerEntry& hi = HighBytePowerTable()[s >> 8];
    // The product of two 16-bit mantissas fits in 32 bits, so a double holds it exactly and the
    // floor below is exact too.
    double product = std::ldexp(double(lo.mantissa) * hi.mantissa, lo.exponent + hi.exponent);
    EXPECT_EQ(SamplePower(s), static_cast<uint64_t>(std::floor(product))) << s;
    // The allowance of 1 covers the dropped fraction. The relative part covers the rounded
    // mantissas: each is off by at most 0.5 / 32768, about 1.5e-5, and two of them stay well
    // inside 1e-4.
    double exact = std::pow(10.0, s / 5000.0);
    EXPECT_NEAR(double(SamplePower(s)), exact, 1 + 1e-4 * exact) << s;
  }
  std::vector<uint16_t> v = {0, 0, 5000, 65535};
  PowerSum80 sum = SumReturnLoss(0, 4, v);
  EXPECT_EQ(sum.Low64(), 2 + SamplePower(5000) + SamplePower(65535));
  // 20000 samples at the top of the scale need more than 32 bits.
  std::vector<uint16_t> top(20000, 65535);
  // One such sample is already about 1.28e13, and 20000 of them about 2.6e17, which still fits in
  // the low 64 bits.
  EXPECT_EQ(SumReturnLoss(0, 20000, top).Low64(), 20000 * SamplePower(65535));
}

TEST(ClampResult, LimitsAndTruncates) {
  // The fraction is cut toward zero on both sides, so -2.9 gives -2. NaN has to be caught before
  // the conversion, which C++ leaves undefined for it, and it comes out as the upper limit.
  struct Case { double in; int32_t out; };
  const Case kCases[] = {{1e7, 999999}, {-2.9, -2}, {2.9, 2}, {-1e7, -999999}, {999999.9, 999999},
                         {-999999.5, -999999}, {0.0, 0}, {NAN, 999999}, {INFINITY, 999999}};
  for (const auto& c : kCases) EXPECT_EQ(ClampResult(c.in), c.out) << c.in;
}

TEST(ShellSortU16, SortsAscendingByUnsignedValue) {
  // Sizes 0 and 1 have nothing to compare; for 0 the data pointer may be null.
  for (size_t n : {0u, 1u, 2u, 7u, 1000u}) {
    auto v = Random(n, 7 + n);
    auto want = v;
    std::sort(want.begin(), want.end());
    ShellSortU16(v.data(), static_cast<int32_t>(n));
    EXPECT_EQ(v, want) << n;
  }
}

TEST(LineFits, LeastSquaresMatchesADoubleFit) {
  auto s = Random(2000, 3, 20000, 21000);
  // {0, 1} is the shortest range with a defined slope. {500, 10} must give the same line as {10,
  // 500}, so the reference gets its ends in order.
  for (auto [a, b] : std::vector<std::pair<int, int>>{{0, 1}, {10, 500}, {500, 10}, {0, 1999}}) {
    LineFit f;
    ASSERT_TRUE(FitLineLeastSquares(a, b, s, f));
    double slope, intercept;
    ReferenceFit(s, std::min(a, b), std::max(a, b), slope, intercept);
    EXPECT_NEAR(f.slope, slope, 1e-4 + 1e-5 * std::fabs(slope)) << a << ".." << b;
    EXPECT_NEAR(f.intercept, intercept, 0.01) << a << ".." << b;
  }
}

TEST(LineFits, SumsDoNotOverflowOnFullLongTraces) {
  std::vector<uint16_t> s(20000);
  for (int i = 0; i < 20000; ++i) s[i] = static_cast<uint16_t>(65000 - i / 10);  // slope -0.1
  LineFit f;
  ASSERT_TRUE(FitLineLeastSquares(0, 19999, s, f));
  double slope, intercept;
  ReferenceFit(s, 0, 19999, slope, intercept);
  EXPECT_NEAR(f.slope, slope, 1e-6);
  EXPECT_NEAR(f.intercept, intercept, 0.01);
  LeastSquaresSums q = SumLeastSquares(0, 20000, 1, s);
  // The sum of x squared over 0..19999 is (n - 1) n (2n - 1) / 6, about 2.67e12 and far past 32
  // bits. The int64_t in front keeps the whole product in 64 bits.
  EXPECT_EQ(q.sxx, int64_t{19999} * 20000 * 39999 / 6);
}

TEST(LineFits, TwoPointAndUndefinedFits) {
  std::vector<uint16_t> s = {100, 0, 0, 0, 60};
  LineFit f;
  ASSERT_TRUE(FitLineTwoPoint(0, 4, s, f));
  // (60 - 100) / 4 = -10; the three zeros between the end points have no influence.
  EXPECT_FLOAT_EQ(f.slope, -10.0f);
  EXPECT_FLOAT_EQ(f.intercept, 100.0f);
  ASSERT_TRUE(FitLineTwoPoint(4, 0, s, f));  // order does not matter
  EXPECT_FLOAT_EQ(f.slope, -10.0f);
  EXPECT_FLOAT_EQ(f.intercept, 100.0f);

  // f still holds -10 and 100 here, so the zeros read after these two calls show that a failed fit
  // clears its result.
  EXPECT_FALSE(FitLineTwoPoint(2, 2, s, f));
  EXPECT_FALSE(FitLineLeastSquares(3, 3, s, f));
  EXPECT_EQ(f.slope, 0.0f);
  EXPECT_EQ(f.intercept, 0.0f);
  EXPECT_FALSE(LeastSquaresLine(0, 0, 1, s, f));
  EXPECT_FALSE(LeastSquaresLine(0, 4, 0, s, f));  // one x only: zero determinant
  // Stepped fit over every second point of an exact line.
  std::vector<uint16_t> line(100);
  for (int i = 0; i < 100; ++i) line[i] = static_cast<uint16_t>(5000 - 3 * i);
  ASSERT_TRUE(LeastSquaresLine(10, 40, 2, line, f));
  // The intercept belongs to x = 0, not to the first fitted sample: at x = 10 the line is at 4970.
  EXPECT_NEAR(f.slope, -3.0, 1e-4);
  EXPECT_NEAR(f.intercept, 5000.0, 0.01);
}

TEST(MeansAndPeaks, WindowMeansAndFlatTops) {
  std::vector<uint16_t> s = {10, 20, 30, 40, 50, 50, 50, 50, 10};
  EXPECT_EQ(MeanLevel(0, 3, s), 25);
  EXPECT_EQ(MeanLevel(0, 2, s), 20);
  EXPECT_EQ(MeanLevel(3, 1, s), 40);  // reversed range: the first sample alone
  // Both ends count, so this is (0 + 0 + 10 + 20) / 4 = 7.5, truncated to 7.
  EXPECT_EQ(MeanLevel(-2, 1, s), 7);  // before sample 0 reads as no signal
  // The middle index belongs to both windows: samples 0..2 average 20, samples 2..4 average 40.
  EXPECT_EQ(CompareWindowMeans(0, 2, 4, s), 20 - 40);
  EXPECT_EQ(CompareWindowMeans(4, 2, 3, s), 30 - 35);  // b < a: sample b alone
  std::vector<uint16_t> cliff = {65000, 65000, 0, 0};
  // 65000 against (65000 + 0 + 0) / 3 = 21666 differs by 43334, which is limited to 32000.
  EXPECT_EQ(CompareWindowMeans(0, 1, 3, cliff), 32000);

  // The expected peaks fit the first index of the top plus half its count, rounded down: five
  // nines from index 1 give 1 + 5 / 2 = 3. A cleared count adds nothing, so three nines followed
  // by a 1 give index 1.
  struct Case { std::vector<uint16_t> v; int start, end, peak; };
  const Case kCases[] = {
      {{7, 7, 7, 7}, 0, 3, 2},             // four equal samples from the first: first + 2
      {{1, 5, 2}, 0, 2, 1},                // a single maximum
      {{1, 9, 9, 9, 1}, 0, 4, 1},          // a smaller sample after the top clears the count
      {{1, 9, 9, 9, 9, 9}, 0, 5, 3},       // the top runs to the end: its middle
      {{0, 0, 3, 3, 2}, 2, 3, 3},          // the range's own first sample counts once
  };
  for (const auto& c : kCases) EXPECT_EQ(PeakIndex(c.start, c.end, c.v), c.peak);
  EXPECT_EQ(MaxSample(0, 8, s), 50);
  // The range may end past the nine samples; the maximum still comes from those that exist.
  EXPECT_EQ(MaxSample(7, 100, s), 50);
}

TEST(SmoothSamples, FollowsTheHeadMiddleAndTailWindows) {
  std::vector<uint16_t> src = {100, 250, 130, 700, 420, 380, 910, 60, 500, 330};
  auto mean = [&](int a, int b) {
    int sum = 0;
    for (int i = a; i <= b; ++i) sum += src[i];
    return sum / (b - a + 1);
  };
  // W = 5, L = 10.
  const int want[10] = {mean(0, 1), mean(0, 3), mean(0, 5), mean(1, 5), mean(2, 6),
                        mean(3, 7), mean(4, 8), mean(5, 9), mean(6, 9), mean(7, 9)};
  std::vector<uint16_t> out(10);
  SmoothSamples(10, 5, src, out);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(out[i], want[i]) << i;
  std::vector<uint16_t> inPlace = src;
  // A window reaches back to samples already replaced, so in-place work must still average the
  // original values.
  SmoothSamples(10, 5, inPlace, inPlace);
  EXPECT_EQ(inPlace, out);
  // The window is at least 2 and at most 200; a constant stays constant.
  std::vector<uint16_t> flat(500, 1234), flatOut(500);
  for (int w : {0, 1, 2, 37, 200, 1000}) {
    SmoothSamples(500, w, flat, flatOut);
    EXPECT_EQ(flatOut, flat) << w;
  }
}

TEST(MedianFilter, LowerMiddleOfTheSortedWindow) {
  std::vector<uint16_t> x = {100, 300, 200, 500, 400}, y(5);
  MedianFilter(5, 5, x, y);
  // At index 1 the window is cut to 100, 300, 200, 500; of the two middle values 200 and 300 the
  // lower is taken.
  EXPECT_EQ(y, (std::vector<uint16_t>{200, 200, 300, 300, 400}));
  // Against a naive filter for odd, even, capped and oversized windows, in place too.
  auto v = Random(700, 11);
  for (int w : {1, 2, 3, 4, 50, 301, 1000}) {
    int cw = std::min(w, 300);
    std::vector<uint16_t> want(v.size());
    for (int i = 0; i < int(v.size()); ++i) {
      if (cw < 2) {
        want[i] = v[i];
        continue;
      }
      // An even width takes one sample more before i than after: width 4 covers i - 2..i + 1.
      int lo = std::max(0, i - cw / 2), hi = std::min(int(v.size()) - 1, i + (cw - 1) / 2);
      std::vector<uint16_t> win(v.begin() + lo, v.begin() + hi + 1);
      // Sorted downwards, index size / 2 is the lower of two middle values; an upward sort would
      // give the upper one.
      std::sort(win.rbegin(), win.rend());
      want[i] = win[win.size() / 2];
    }
    std::vector<uint16_t> same = v;
    MedianFilter(int32_t(v.size()), w, same, same);
    EXPECT_EQ(same, want) << w;
  }
}

TEST(WindowKernels, DifferenceBaselineSwingAndDips) {
  std::vector<uint16_t> step(40, 1000);
  for (int i = 20; i < 40; ++i) step[i] = 1300;
  std::vector<int16_t> out(40, 0);
  // Width 4, gap 2 and offset 7: the newer window is i + 2..i + 5, the older i - 4..i - 1. At i =
  // 18 that is 1300 - 1000 + 7 = 307.
  WindowDifference(10, 30, 4, 2, 7, step, out);
  for (int i = 10; i < 30; ++i) {
    int newer = 0, older = 0;
    for (int k = i + 2; k < i + 6; ++k) newer += step[k];
    for (int k = i - 4; k < i; ++k) older += step[k];
    EXPECT_EQ(out[i], (newer - older) / 4 + 7) << i;
  }
  // A computed value here would be 7, the offset alone, so 0 proves that 9 and 30 were not
  // written: the end is exclusive.
  EXPECT_EQ(out[9], 0);
  EXPECT_EQ(out[30], 0);
  std::vector<uint16_t> jump = {0, 0, 0, 65535, 65535, 65535};
  WindowDifference(3, 3, 3, 0, 0, jump, out);  // runs once even when end <= start
  EXPECT_EQ(out[3], 32000);

  std::vector<int16_t> v = {30, 30, 40, 20, 5000, 30};
  // Only values under the limit of 200 form the mean, but it is taken off all six, so 5000 becomes
  // 4970.
  RemoveBaseline(0, 6, 200, v);  // five small values, mean 30
  EXPECT_EQ(v, (std::vector<int16_t>{0, 0, 10, -10, 4970, 0}));
  std::vector<int16_t> mostlyLarge = {30, 5000, 5000, 5000, 5000, 5000};
  auto before = mostlyLarge;
  RemoveBaseline(0, 6, 200, mostlyLarge);
  // One small value among six is too few for a baseline, and the data stays untouched.
  EXPECT_EQ(mostlyLarge, before);

  std::vector<int16_t> zigzag(60);
  for (int i = 0; i < 60; ++i) zigzag[i] = static_cast<int16_t>(i % 2 ? 100 : 0);
  EXPECT_EQ(NoiseSwing(0, 59, zigzag), 100);
  EXPECT_EQ(NoiseSwing(0, 20, zigzag), 0);  // a range of fewer than 21 samples
  EXPECT_EQ(NoiseSwing(0, 25, zigzag), 100);
  std::vector<int16_t> calm(60, 0);
  // Twelve copied samples make only twelve steps between 0 and 100, counting the fall back to 0
  // after the last.
  for (int i = 0; i < 12; ++i) calm[i] = zigzag[i];
  EXPECT_EQ(NoiseSwing(0, 59, calm), 0);  // fewer than 15 swings
  std::vector<int16_t> big(60);
  for (int i = 0; i < 60; ++i) big[i] = static_cast<int16_t>(i % 2 ? 600 : 0);
  EXPECT_EQ(NoiseSwing(0, 59, big), 0);  // swings of 500 and more are not noise

  // |b - floor(a x / 65536) - s[x]| with a = 0.5 in 16.16: the line 100, 100, 99, 99, 98.
  std::vector<uint16_t> near = {100, 99, 99, 98, 100};
  EXPECT_EQ(SumAbsResiduals(0x8000, 100, 0, 5, 1, near), 0 + 1 + 0 + 1 + 2);
  // The fourth argument counts the samples taken and is not the last x: three samples at step 2
  // reach x = 4.
  EXPECT_EQ(SumAbsResiduals(0x8000, 100, 0, 3, 2, near), 0 + 0 + 2);  // x = 0, 2, 4

  // One 18-sample window whose middle six lie d/12 below the outer twelve (A - B = d).
  for (auto [depth, c50, c100, c200] : std::vector<std::array<int, 4>>{
           {48, 0, 0, 0}, {60, 1, 0, 0}, {120, 0, 1, 0}, {240, 0, 0, 1}}) {
    // The classes exclude each other: a difference of 240 counts in over200 only, not in the lower
    // two as well.
    std::vector<uint16_t> w(18, 1200);
    for (int i = 6; i < 12; ++i) w[i] = static_cast<uint16_t>(1200 - depth / 12);
    DipCounts c = CountDips(1, w);
    EXPECT_EQ(c.over50, c50) << depth;
    EXPECT_EQ(c.over100, c100) << depth;
    EXPECT_EQ(c.over200, c200) << depth;
  }
}

TEST(Ramps, AddAndRemoveSaturate) {
  std::vector<uint16_t> s = {65535, 100, 100, 100};
  ApplyRamp(false, 4, 500, s);  // + k x 0.5
  EXPECT_EQ(s, (std::vector<uint16_t>{65535, 100, 101, 101}));
  std::vector<uint16_t> t = {0, 0, 5000, 5000};
  // The ramp falls by 3000 a sample, so 5000 - 6000 and 5000 - 9000 stop at 0 instead of wrapping.
  ApplyRamp(true, 4, 3000000, t);
  EXPECT_EQ(t, (std::vector<uint16_t>{0, 0, 0, 0}));
  std::vector<uint16_t> src = {10, 10, 10, 65532, 10}, dst(5, 1);
  AddRampCopy(1, 4, 25000, src, dst);  // + floor((i - 1) x 2.5)
  // 65532 + 5 passes 65535 and becomes 65000, not 65535. Sample 0 lies before the start and keeps
  // its 1.
  EXPECT_EQ(dst, (std::vector<uint16_t>{1, 10, 12, 65000, 17}));
}

// The ramp is walked along, not divided out per sample: every sample must still get
// floor((i - start) c / 10000), for falling ramps, starts before the samples and ends past them.
TEST(Ramps, AddRampCopyMatchesTheFloorAtEverySample) {
  std::vector<uint16_t> src(700);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint16_t>(i * 7919 % 65536);
  struct Case { int32_t start, end, c; };
  // {100, 90} is an empty range and must write nothing. The slopes of 2000000000 push the products
  // far past 32 bits.
  const Case kCases[] = {{0, 699, 1}, {5, 650, 9999}, {5, 650, 10000}, {5, 650, 10001}, {0, 699, 123457},
                         {-37, 400, 3333}, {10, 900, 77}, {3, 500, -1}, {3, 500, -9999}, {3, 500, -10001},
                         {-5, 300, -250}, {0, 699, 0}, {0, 699, 5000}, {2, 699, 2500}, {-3, 699, -7500}, {100, 90, 5000}, {0, 699, 2000000000}, {-20, 699, -2000000000}};
  for (const Case& k : kCases) {
    // The output is shorter than the source, so ranges ending at 650 or 900 must stop at its end.
    // The 7 marks samples that were not written.
    std::vector<uint16_t> got(600, 7);
    AddRampCopy(k.start, k.end, k.c, src, got);
    for (int64_t i = 0; i < 600; ++i) {
      uint16_t want = 7;
      if (i >= k.start && i <= k.end) {
        int64_t q = (i - k.start) * int64_t{k.c};
        // C++ division cuts toward zero, so negative offsets are rounded down by hand: -1 gives
        // -(10000 / 10000) = -1, and -10000 gives -(19999 / 10000) = -1.
        q = q >= 0 ? q / 10000 : -((-q + 9999) / 10000);
        const int64_t v = int64_t{i < 700 ? src[static_cast<size_t>(i)] : uint16_t{0}} + q;
        // A negative offset gives 65000 whatever the sum: 500 with offset -1 expects 65000, not
        // 499.
        want = q >= 0 && q <= 65535 && v >= 0 && v <= 65535 ? static_cast<uint16_t>(v) : uint16_t{65000};
      }
      ASSERT_EQ(got[static_cast<size_t>(i)], want) << k.start << " " << k.end << " " << k.c << " at " << i;
    }
  }
}
