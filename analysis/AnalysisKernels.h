// Numeric kernels of the event analysis: line fits, window means and differences, sorts,
// smoothing, the running median and the power tables of the return-loss sums.
//
// The kernels work on raw samples (unsigned 16-bit, 0.001 dB, larger is a stronger signal).
// Indexes are signed 32-bit so that a window reaching before sample 0 stays visible instead of
// wrapping; a read outside the valid samples gives 0, the "no signal" that the zero-filled rest
// of a trace's sample block holds. Writes outside an output array are dropped.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/NumericHelpers.h"

// The valid samples of a trace (or of a work array).
struct Samples {
  const uint16_t* data = nullptr;
  int32_t count = 0;

  Samples() = default;
  Samples(const uint16_t* d, int32_t n) : data(d), count(d && n > 0 ? n : 0) {}
  Samples(std::span<const uint16_t> s) : Samples(s.data(), static_cast<int32_t>(s.size())) {}
  Samples(const std::vector<uint16_t>& v) : Samples(v.data(), static_cast<int32_t>(v.size())) {}

  uint16_t operator[](int64_t i) const { return i >= 0 && i < count ? data[i] : 0; }
  bool Contains(int64_t i) const { return i >= 0 && i < count; }
};

// The same for the signed work signals (window differences).
struct SignedSamples {
  const int16_t* data = nullptr;
  int32_t count = 0;

  SignedSamples() = default;
  SignedSamples(const int16_t* d, int32_t n) : data(d), count(d && n > 0 ? n : 0) {}
  SignedSamples(std::span<const int16_t> s) : SignedSamples(s.data(), static_cast<int32_t>(s.size())) {}
  SignedSamples(const std::vector<int16_t>& v) : SignedSamples(v.data(), static_cast<int32_t>(v.size())) {}

  int16_t operator[](int64_t i) const { return i >= 0 && i < count ? data[i] : 0; }
};

// Truncating division by a divisor fixed for a whole filter pass, by one multiplication instead
// of a division per sample. Exact for every dividend of magnitude below 2^32; divisor >= 1.
class FixedDivisor {
 public:
  explicit FixedDivisor(int32_t divisor);
  int64_t Divide(int64_t a) const {
    const uint64_t u = a < 0 ? 0 - static_cast<uint64_t>(a) : static_cast<uint64_t>(a);
    const auto high = static_cast<uint64_t>((static_cast<unsigned __int128>(u) * multiplier_) >> 64);
    const auto q = static_cast<int64_t>(byOne_ ? u : high);
    return a < 0 ? -q : q;
  }

 private:
  uint64_t multiplier_ = 0;
  bool byOne_ = false;
};

// A fitted line: slope per sample and value at index 0.
struct LineFit {
  float slope = 0;
  float intercept = 0;
};

// Sums of a least-squares fit. All 64-bit: 20000 samples of up to 65535 overflow 32 bits.
struct LeastSquaresSums {
  int64_t n = 0;  // points actually summed (points outside the samples are left out)
  int64_t sx = 0;
  int64_t sy = 0;
  int64_t sxx = 0;
  int64_t sxy = 0;
};

// The power sum of the total return loss: 80 bits as three 16-bit words and a 32-bit word.
struct PowerSum80 {
  uint16_t low = 0;
  uint16_t middle = 0;
  uint16_t high = 0;
  uint32_t overflow = 0;
  // The low 64 bits, which is what the total return loss reads.
  uint64_t Low64() const {
    return uint64_t{low} | (uint64_t{middle} << 16) | (uint64_t{high} << 32) |
           (uint64_t{overflow & 0xFFFFu} << 48);
  }
};

// One entry of a power table: value = mantissa x 2^exponent.
struct PowerEntry {
  uint16_t mantissa = 1;
  int16_t exponent = 0;
};

// The largest result magnitude; ClampResult limits to it.
inline constexpr int32_t kResultLimit = 999999;

// Entry b of the low-byte table is 10^(b/5000), of the high-byte table 10^(256 b/5000).
const PowerEntry* LowBytePowerTable();   // 256 entries
const PowerEntry* HighBytePowerTable();  // 256 entries
// The integer part of 10^(s/5000), as the two tables give it.
uint64_t SamplePower(uint16_t s);

// Limits to -999999..999999 and truncates towards zero; NaN (an undefined value) gives 999999.
int32_t ClampResult(double x);

void ShellSortU16(uint16_t* array, int32_t n);

// Line fits on raw samples. Each returns false when the line is undefined (equal indexes, no
// points, zero determinant); the least-squares fits then leave {0, 0}.
LeastSquaresSums SumLeastSquares(int32_t firstX, int32_t n, int32_t step, Samples s);
bool LeastSquaresLine(int32_t first, int32_t n, int32_t step, Samples s, LineFit& out);
bool FitLineLeastSquares(int32_t a, int32_t b, Samples s, LineFit& out);
bool FitLineTwoPoint(int32_t i, int32_t j, Samples s, LineFit& out);
// Two-point when twoPoint is true, else least squares; out is {0, 0} when the fit fails.
bool FitLineByMethod(bool twoPoint, int32_t a, int32_t b, Samples s, LineFit& out);

// Sum of 10^(s/5000) (integer parts) over n samples from first.
PowerSum80 SumReturnLoss(int32_t first, int32_t n, Samples s);
// Sum of |b - floor(a x / 65536) - s[x]| for x = first, first + step, ... (n points);
// a is an unsigned 16.16 slope.
int64_t SumAbsResiduals(uint32_t a, int32_t b, int32_t firstX, int32_t n, int32_t step, Samples s);
// destination[i] = source[i] + floor((i - start) c / 10000) for i = start..end, or 65000 when the
// ramp or the sum leaves 16 bits.
void AddRampCopy(int32_t start, int32_t end, int32_t c, Samples source, std::span<uint16_t> destination);
// out[i] = (sum s[i+g .. i+g+w-1] - sum s[i-w .. i-1]) / w + d, limited to -32000..32000, for
// i = start..end-1 (at least once).
void WindowDifference(int32_t start, int32_t end, int32_t w, int32_t g, int32_t d, Samples s,
                      std::span<int16_t> out);
// Subtracts the mean of the small values (|v| < limit) of values[start..end-1] from all of them,
// when at least (end - start + 1) / 2 values are small.
void RemoveBaseline(int32_t start, int32_t end, int32_t limit, std::span<int16_t> values);
// RemoveBaseline with firstLimit, then with secondLimit, in three passes instead of four; but
// when a value of values[start..end-1] lies beyond -largest..largest, returns false and leaves
// them all as they are.
bool RemoveBaselineTwice(int32_t start, int32_t end, int32_t largest, int32_t firstLimit, int32_t secondLimit,
                         std::span<int16_t> values);
struct DipCounts {
  int32_t over50 = 0;
  int32_t over100 = 0;
  int32_t over200 = 0;
};
// Dips of an 18-sample window at n positions from s[0]; each window counts in the highest class
// its depth reaches.
DipCounts CountDips(int32_t n, Samples s);
// Mean of the swings below 500 between turning points of x[a..b]; 0 with fewer than 15 swings.
int32_t NoiseSwing(int32_t a, int32_t b, SignedSamples x);
// Running mean of window W over the first L samples; source and destination may be the same.
void SmoothSamples(int32_t length, int32_t window, Samples source, std::span<uint16_t> destination);
// Mean of s[a..b] (truncated); b < a gives s[a].
int32_t MeanLevel(int32_t a, int32_t b, Samples s);
// mean(a..b) - mean(b..c), limited to -32000..32000: positive for a falling trace.
int32_t CompareWindowMeans(int32_t a, int32_t b, int32_t c, Samples s);
// Adds (or subtracts) the ramp k b / 1000 to sample k for k = 0..n-1, saturating at 0 and 65535.
void ApplyRamp(bool subtract, int32_t n, int32_t b, std::span<uint16_t> s);

// The middle of the first flat top of s[start..end].
int32_t PeakIndex(int32_t start, int32_t end, Samples s);
// The largest sample of s[start..end].
int32_t MaxSample(int32_t start, int32_t end, Samples s);

// Running median of window w (at most 300); y[i] is the lower middle of the window's values
// around i. x and y may be the same array.
void MedianFilter(int32_t n, int32_t w, Samples x, std::span<uint16_t> y);
