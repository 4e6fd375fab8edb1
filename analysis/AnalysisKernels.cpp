#include "analysis/AnalysisKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Loops over points take at most this many: no index of a 16-bit sample array needs more,
// and a count from a damaged file must not turn into a minutes-long loop.
constexpr int64_t kMaxLoopPoints = int64_t{1} << 17;

struct PowerTables {
  PowerEntry low[256];
  PowerEntry high[256];
};

PowerEntry NormalisedPower(double exponent10) {
  int binary = 0;
  double fraction = std::frexp(std::pow(10.0, exponent10), &binary);  // value = fraction x 2^binary
  int64_t mantissa = std::llround(fraction * 65536.0);                // 32768..65536
  int exponent = binary - 16;
  if (mantissa > 65535) {  // rounding reached the next power of two
    mantissa /= 2;
    ++exponent;
  }
  return PowerEntry{static_cast<uint16_t>(mantissa), static_cast<int16_t>(exponent)};
}

const PowerTables& Tables() {
  static const PowerTables tables = [] {
    PowerTables t;
    for (int b = 1; b < 256; ++b) {
      t.low[b] = NormalisedPower(b / 5000.0);
      t.high[b] = NormalisedPower(256.0 * b / 5000.0);
    }
    return t;
  }();
  return tables;
}

inline uint64_t PowerOf(const PowerTables& t, uint16_t s) {
  const PowerEntry lo = t.low[s & 0xFF], hi = t.high[s >> 8];
  const uint64_t m = uint64_t{lo.mantissa} * hi.mantissa;
  const int e = lo.exponent + hi.exponent;
  return e >= 0 ? m << e : m >> -e;
}

int64_t SumRange(int64_t a, int64_t b, Samples s) {  // a <= b; outside reads are 0
  int64_t lo = std::max<int64_t>(a, 0);
  int64_t hi = std::min<int64_t>(b, int64_t{s.count} - 1);
  int64_t sum = 0;
  for (int64_t i = lo; i <= hi; ++i) sum += s.data[i];
  return sum;
}

int32_t Limit32000(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -32000, 32000)); }

template <typename T>
void Put(std::span<T> out, int64_t i, T v) {
  if (i >= 0 && i < static_cast<int64_t>(out.size())) out[static_cast<size_t>(i)] = v;
}

}  // namespace

FixedDivisor::FixedDivisor(int32_t divisor) {
  // With m = floor(2^64 / d) + 1, m d exceeds 2^64 by at most d, so the high word of u m errs
  // from u / d by less than 1 / d for every u < 2^32: it is floor(u / d).
  const uint64_t d = static_cast<uint64_t>(std::max(divisor, 1));
  byOne_ = d == 1;  // 2^64 + 1 would not fit
  multiplier_ = byOne_ ? 0 : ~uint64_t{0} / d + 1;
}

const PowerEntry* LowBytePowerTable() { return Tables().low; }
const PowerEntry* HighBytePowerTable() { return Tables().high; }

uint64_t SamplePower(uint16_t s) { return PowerOf(Tables(), s); }

int32_t ClampResult(double x) {
  if (std::isnan(x)) return kResultLimit;
  if (x > kResultLimit) return kResultLimit;
  if (x < -kResultLimit) return -kResultLimit;
  return static_cast<int32_t>(x);
}

void ShellSortU16(uint16_t* array, int32_t n) {
  if (!array) return;
  for (int32_t gap = n / 2; gap > 0; gap /= 2) {
    for (int32_t i = gap; i < n; ++i) {
      uint16_t v = array[i];
      int32_t j = i;
      for (; j >= gap && array[j - gap] > v; j -= gap) array[j] = array[j - gap];
      array[j] = v;
    }
  }
}

LeastSquaresSums SumLeastSquares(int32_t firstX, int32_t n, int32_t step, Samples s) {
  LeastSquaresSums sums;
  int64_t points = std::min<int64_t>(std::max(n, 0), kMaxLoopPoints);
  const int64_t lastX = int64_t{firstX} + (points - 1) * step;
  if (points > 0 && step == 1 && firstX >= 0 && lastX < s.count) {
    // All points inside the samples: the sums of x and x^2 in closed form, one pass for the rest.
    const int64_t a = firstX, b = lastX;
    auto sumTo = [](int64_t m) { return m * (m + 1) / 2; };                  // 0 + 1 + .. + m
    auto squaresTo = [](int64_t m) { return m * (m + 1) * (2 * m + 1) / 6; };  // 0 + 1 + .. + m^2
    sums.n = points;
    sums.sx = sumTo(b) - (a > 0 ? sumTo(a - 1) : 0);
    sums.sxx = squaresTo(b) - (a > 0 ? squaresTo(a - 1) : 0);
    const uint16_t* y = s.data;
    int64_t sy = 0, sxy = 0;
    for (int64_t x = a; x <= b; ++x) {
      sy += y[x];
      sxy += x * y[x];
    }
    sums.sy = sy;
    sums.sxy = sxy;
    return sums;
  }
  for (int64_t k = 0; k < points; ++k) {
    int64_t x = int64_t{firstX} + k * step;
    if (x < -kMaxLoopPoints || x > kMaxLoopPoints) continue;  // keeps the products in range
    int64_t y = s[x];
    ++sums.n;
    sums.sx += x;
    sums.sy += y;
    sums.sxx += x * x;
    sums.sxy += x * y;
  }
  return sums;
}

bool LeastSquaresLine(int32_t first, int32_t n, int32_t step, Samples s, LineFit& out) {
  out = LineFit{};
  if (n <= 0) return false;
  LeastSquaresSums q = SumLeastSquares(first, n, step, s);
  if (q.n == 0) return false;
  __int128 d = static_cast<__int128>(q.n) * q.sxx - static_cast<__int128>(q.sx) * q.sx;
  if (d == 0) return false;
  __int128 num = static_cast<__int128>(q.n) * q.sxy - static_cast<__int128>(q.sx) * q.sy;
  double slope = static_cast<double>(num) / static_cast<double>(d);
  double intercept = (static_cast<double>(q.sy) - static_cast<double>(q.sx) * slope) / static_cast<double>(q.n);
  out.slope = static_cast<float>(slope);
  out.intercept = static_cast<float>(intercept);
  return true;
}

bool FitLineLeastSquares(int32_t a, int32_t b, Samples s, LineFit& out) {
  out = LineFit{};
  if (a == b) return false;
  int64_t count = std::llabs(int64_t{b} - a) + 1;
  return LeastSquaresLine(std::min(a, b), static_cast<int32_t>(std::min<int64_t>(count, kMaxLoopPoints)), 1, s, out);
}

bool FitLineTwoPoint(int32_t i, int32_t j, Samples s, LineFit& out) {
  out = LineFit{};
  if (i == j) return false;
  double si = s[i], sj = s[j];
  double di = static_cast<double>(i) - j;
  out.slope = static_cast<float>((si - sj) / di);
  out.intercept = static_cast<float>((sj * i - si * j) / di);
  return true;
}

bool FitLineByMethod(bool twoPoint, int32_t a, int32_t b, Samples s, LineFit& out) {
  return twoPoint ? FitLineTwoPoint(a, b, s, out) : FitLineLeastSquares(a, b, s, out);
}

PowerSum80 SumReturnLoss(int32_t first, int32_t n, Samples s) {
  // A term is below 10^13.11 < 2^44 and there are at most 2^17 of them: 64 bits hold the sum.
  uint64_t sum = 0;
  int64_t points = std::min<int64_t>(std::max(n, 0), kMaxLoopPoints);
  // The tables are fetched once for the whole range, not at every sample.
  const PowerTables& t = Tables();
  for (int64_t k = 0; k < points; ++k) sum += PowerOf(t, s[int64_t{first} + k]);
  PowerSum80 out;
  out.low = static_cast<uint16_t>(sum);
  out.middle = static_cast<uint16_t>(sum >> 16);
  out.high = static_cast<uint16_t>(sum >> 32);
  out.overflow = static_cast<uint32_t>(sum >> 48);
  return out;
}

int64_t SumAbsResiduals(uint32_t a, int32_t b, int32_t firstX, int32_t n, int32_t step, Samples s) {
  int64_t sum = 0;
  int64_t points = std::min<int64_t>(std::max(n, 0), kMaxLoopPoints);
  for (int64_t k = 0; k < points; ++k) {
    int64_t x = int64_t{firstX} + k * step;
    if (x < -kMaxLoopPoints || x > kMaxLoopPoints) continue;
    int64_t line = (static_cast<int64_t>(a) * x) >> 16;  // floor, also for negative x
    sum += std::llabs(int64_t{b} - line - s[x]);
  }
  return sum;
}

void AddRampCopy(int32_t start, int32_t end, int32_t c, Samples source, std::span<uint16_t> destination) {
  int64_t first = std::max<int64_t>(start, 0);
  int64_t last = std::min<int64_t>(end, static_cast<int64_t>(destination.size()) - 1);
  if (first > last) return;
  // q = floor((i - start) c / 10000), walked along with its remainder instead of divided out
  // at every sample: the numerator grows by c from one sample to the next.
  auto floorDiv = [](int64_t a) { return a >= 0 ? a / 10000 : -((-a + 9999) / 10000); };
  const int64_t step = floorDiv(c), stepRest = int64_t{c} - step * 10000;  // 0 <= stepRest < 10000
  int64_t q = floorDiv((first - start) * int64_t{c});
  int64_t rest = (first - start) * int64_t{c} - q * 10000;  // 0 <= rest < 10000
  for (int64_t i = first; i <= last; ++i) {
    int64_t v = int64_t{i < source.count ? source.data[i] : uint16_t{0}} + q;
    bool fits = q >= 0 && q <= 65535 && v >= 0 && v <= 65535;
    destination[static_cast<size_t>(i)] = fits ? static_cast<uint16_t>(v) : uint16_t{65000};
    rest += stepRest;
    const int64_t carry = rest >= 10000;
    q += step + carry;
    rest -= carry * 10000;
  }
}

namespace {

// The window difference over i = start..stop-1, with the sums slid along.
void SlideWindowDifference(int64_t start, int64_t stop, int32_t w, int32_t g, int32_t d, Samples s, int64_t newer,
                           int64_t older, std::span<int16_t> out) {
  const FixedDivisor width(w);
  // The sums differ by less than 2^32 when w is below 32768; wider windows divide plainly.
  const bool fixed = w < 32768;
  // Inside the samples the reads need no check.
  const int64_t lo = std::max<int64_t>(start, std::max<int64_t>(w, -int64_t{g}));
  const int64_t hi = std::min<int64_t>({stop, int64_t{s.count} - g - w, int64_t{s.count}});
  const uint16_t* p = s.data;
  int64_t i = start;
  auto put = [&](int64_t k) {
    const int64_t v = (fixed ? width.Divide(newer - older) : (newer - older) / w) + d;
    if (k >= 0) out[static_cast<size_t>(k)] = static_cast<int16_t>(v < -32000 ? -32000 : v > 32000 ? 32000 : v);
  };
  for (; i < stop && i < lo; ++i) {
    put(i);
    newer += int64_t{s[i + g + w]} - s[i + g];
    older += int64_t{s[i]} - s[i - w];
  }
  if (i < hi) {
    const uint16_t* enterNew = p + i + g + w;
    const uint16_t* leaveNew = p + i + g;
    const uint16_t* enterOld = p + i;
    const uint16_t* leaveOld = p + i - w;
    // Here i >= w > 0, so every output is written; the divisor is chosen once.
    auto slide = [&](auto divide) {
      for (int16_t* o = out.data() + i; i < hi; ++i, ++o) {
        const int64_t v = divide(newer - older) + d;
        *o = static_cast<int16_t>(v < -32000 ? -32000 : v > 32000 ? 32000 : v);
        newer += int64_t{*enterNew++} - *leaveNew++;
        older += int64_t{*enterOld++} - *leaveOld++;
      }
    };
    if (fixed)
      slide([&width](int64_t a) { return width.Divide(a); });
    else
      slide([w](int64_t a) { return a / w; });
  }
  for (; i < stop; ++i) {
    put(i);
    newer += int64_t{s[i + g + w]} - s[i + g];
    older += int64_t{s[i]} - s[i - w];
  }
}

}  // namespace

void WindowDifference(int32_t start, int32_t end, int32_t w, int32_t g, int32_t d, Samples s,
                      std::span<int16_t> out) {
  if (w < 1) w = 1;
  int64_t newer = SumRange(int64_t{start} + g, int64_t{start} + g + w - 1, s);
  int64_t older = SumRange(int64_t{start} - w, int64_t{start} - 1, s);
  int64_t stop = std::min<int64_t>(std::max(end, start + 1), static_cast<int64_t>(out.size()));
  if (start >= stop) return;
  SlideWindowDifference(start, stop, w, g, d, s, newer, older, out);
}

namespace {

// -limit < x < limit as one unsigned comparison and the sum through a mask: noise decides
// which values are small, so a branch on it would mispredict half the time.
struct SmallValues {
  uint32_t limit = 0, span = 0;
  int64_t sum = 0, count = 0;
  explicit SmallValues(int32_t l) : limit(static_cast<uint32_t>(l)), span(l > 0 ? 2 * static_cast<uint32_t>(l) - 1 : 0) {}
  void Take(int32_t x) {
    const uint32_t small = static_cast<uint32_t>(x) + limit - 1 < span;
    sum += x & -static_cast<int32_t>(small);
    count += small;
  }
  // The mean to subtract, 0 when too few values are small.
  int64_t Mean(int32_t start, int32_t end) const {
    return count == 0 || count < (int64_t{end} - start + 1) / 2 ? 0 : sum / count;
  }
};

int16_t ClampShort(int64_t x) { return static_cast<int16_t>(x < -32768 ? -32768 : x > 32767 ? 32767 : x); }

}  // namespace

void RemoveBaseline(int32_t start, int32_t end, int32_t limit, std::span<int16_t> values) {
  const int64_t first = std::max<int64_t>(start, 0);
  const int64_t stop = std::min<int64_t>(end, static_cast<int64_t>(values.size()));
  int16_t* v = values.data();
  SmallValues small(limit);
  for (int64_t i = first; i < stop; ++i) small.Take(v[i]);
  const int64_t mean = small.Mean(start, end);
  if (mean == 0) return;
  for (int64_t i = first; i < stop; ++i) v[i] = ClampShort(v[i] - mean);
}

namespace {

// Blocks of 16-bit values short enough that their sums stay in 32 bits: a block is taken four
// values at a time in 32-bit lanes (vector types of the compiler), the rest one by one.
constexpr int64_t kSumBlock = int64_t{1} << 15;
using Lanes = int32_t __attribute__((vector_size(16)));
using UnsignedLanes = uint32_t __attribute__((vector_size(16)));
using ShortLanes = int16_t __attribute__((vector_size(8)));
constexpr int64_t kLanes = 4;

Lanes LoadLanes(const int16_t* p) {
  ShortLanes s;
  std::memcpy(&s, p, sizeof s);
  return __builtin_convertvector(s, Lanes);
}
void StoreLanes(int16_t* p, Lanes x) {
  const ShortLanes s = __builtin_convertvector(x, ShortLanes);
  std::memcpy(p, &s, sizeof s);
}
int64_t LaneSum(Lanes x) {
  int64_t sum = 0;
  for (int64_t k = 0; k < kLanes; ++k) sum += x[k];
  return sum;
}
int32_t ClampShort32(int32_t x) { return x < -32768 ? -32768 : x > 32767 ? 32767 : x; }
Lanes ClampShortLanes(Lanes x) {
  const Lanes low = x < -32768, high = x > 32767;  // all ones where true
  return (x & ~low & ~high) | ((Lanes{} - 32768) & low) | ((Lanes{} + 32767) & high);
}

// The small values of SmallValues, four at a time: their sum and count in lanes.
struct SmallLanes {
  UnsignedLanes bias, span;
  Lanes sum{}, count{};
  explicit SmallLanes(const SmallValues& s) : bias(UnsignedLanes{} + (s.limit - 1)), span(UnsignedLanes{} + s.span) {}
  Lanes Take(Lanes x) {
    const Lanes small = reinterpret_cast<Lanes>(reinterpret_cast<UnsignedLanes>(x) + bias < span);
    sum += x & small;
    count -= small;
    return small;
  }
  void AddTo(SmallValues& s) const {
    s.sum += LaneSum(sum);
    s.count += LaneSum(count);
  }
};

}  // namespace

bool RemoveBaselineTwice(int32_t start, int32_t end, int32_t largest, int32_t firstLimit, int32_t secondLimit,
                         std::span<int16_t> values) {
  const int64_t first = std::max<int64_t>(start, 0);
  const int64_t stop = std::min<int64_t>(end, static_cast<int64_t>(values.size()));
  int16_t* v = values.data();
  SmallValues one(firstLimit), two(secondLimit);
  // The values beyond -largest..largest are looked for in the same pass, each with one unsigned
  // comparison and no early way out.
  const auto reach = static_cast<int32_t>(std::clamp<int64_t>(largest, 0, 65536));
  const auto span = static_cast<uint32_t>(2 * reach);
  Lanes beyondLanes{};
  uint32_t beyond = 0;
  for (int64_t block = first; block < stop; block += kSumBlock) {
    const int64_t blockEnd = std::min(stop, block + kSumBlock);
    SmallLanes lanes(one);
    int64_t i = block;
    for (; i + kLanes <= blockEnd; i += kLanes) {
      const Lanes x = LoadLanes(v + i);
      lanes.Take(x);
      beyondLanes |= reinterpret_cast<Lanes>(reinterpret_cast<UnsignedLanes>(x + reach) > span);
    }
    lanes.AddTo(one);
    for (; i < blockEnd; ++i) {
      one.Take(v[i]);
      beyond |= static_cast<uint32_t>(v[i] + reach) > span;
    }
  }
  if (beyond || LaneSum(beyondLanes) != 0) return false;
  // The first mean comes off while the second removal counts its small values. The mean of
  // 16-bit values is one itself.
  const auto mean = static_cast<int32_t>(one.Mean(start, end));
  for (int64_t block = first; block < stop; block += kSumBlock) {
    const int64_t blockEnd = std::min(stop, block + kSumBlock);
    SmallLanes lanes(two);
    int64_t i = block;
    for (; i + kLanes <= blockEnd; i += kLanes) {
      const Lanes x = ClampShortLanes(LoadLanes(v + i) - mean);
      StoreLanes(v + i, x);
      lanes.Take(x);
    }
    lanes.AddTo(two);
    for (; i < blockEnd; ++i) {
      const int32_t x = ClampShort32(v[i] - mean);
      v[i] = static_cast<int16_t>(x);
      two.Take(x);
    }
  }
  const auto second = static_cast<int32_t>(two.Mean(start, end));
  if (second == 0) return true;
  int64_t i = first;
  for (; i + kLanes <= stop; i += kLanes) StoreLanes(v + i, ClampShortLanes(LoadLanes(v + i) - second));
  for (; i < stop; ++i) v[i] = static_cast<int16_t>(ClampShort32(v[i] - second));
  return true;
}

DipCounts CountDips(int32_t n, Samples s) {
  DipCounts c;
  int64_t positions = std::min<int64_t>(std::max(n, 0), kMaxLoopPoints);
  if (positions == 0) return c;
  // The three six-sample sums slide along by one sample per position.
  int64_t first = SumRange(0, 5, s), middle = SumRange(6, 11, s), last = SumRange(12, 17, s);
  const int64_t inside = std::min<int64_t>(positions, int64_t{s.count} - 18);  // p + 18 still a sample
  const uint16_t* x = s.data;
  int32_t over50 = 0, over100 = 0, over200 = 0;  // counted without branches: noise decides them
  for (int64_t p = 0; p < positions; ++p) {
    const int64_t depth = first + last - 2 * middle;  // negative: no dip
    over200 += static_cast<int32_t>(depth > 200);
    over100 += static_cast<int32_t>(depth > 100 && depth <= 200);
    over50 += static_cast<int32_t>(depth > 50 && depth <= 100);
    if (p < inside) {
      first += x[p + 6] - x[p];
      middle += x[p + 12] - x[p + 6];
      last += x[p + 18] - x[p + 12];
    } else {
      first += int64_t{s[p + 6]} - s[p];
      middle += int64_t{s[p + 12]} - s[p + 6];
      last += int64_t{s[p + 18]} - s[p + 12];
    }
  }
  c.over50 = over50;
  c.over100 = over100;
  c.over200 = over200;
  return c;
}

int32_t NoiseSwing(int32_t a, int32_t b, SignedSamples x) {
  if (b < a || int64_t{b} - a < 21) return 0;
  int64_t stop = std::min<int64_t>(b, int64_t{a} + kMaxLoopPoints);
  int direction = 0;
  int32_t lastTurn = x[a];
  int64_t sum = 0, count = 0;
  for (int64_t i = a; i < stop; ++i) {
    int32_t step = int32_t{x[i + 1]} - x[i];
    if (step == 0) continue;
    int next = step > 0 ? 1 : -1;
    if (direction == 0) {
      direction = next;
      continue;
    }
    if (next != direction) {  // x[i] is a turning point
      int32_t swing = std::abs(int32_t{x[i]} - lastTurn);
      if (swing < 500) {
        sum += swing;
        ++count;
      }
      lastTurn = x[i];
      direction = next;
    }
  }
  return count >= 15 ? static_cast<int32_t>(sum / count) : 0;
}

void SmoothSamples(int32_t length, int32_t window, Samples source, std::span<uint16_t> destination) {
  int32_t w = std::clamp(window, 2, 200);
  int64_t len = std::min<int64_t>(std::max(length, w), kMaxLoopPoints);
  // The source is copied first: the smoothing often runs in place, and every mean must see
  // the original values.
  std::vector<uint16_t> in(static_cast<size_t>(len));
  for (int64_t i = 0; i < len; ++i) in[static_cast<size_t>(i)] = source[i];
  Samples src(in);
  int32_t h = w - w / 2;
  for (int32_t k = 0; k < h; ++k)
    Put<uint16_t>(destination, k, static_cast<uint16_t>(SumRange(0, 2 * k + 1, src) / (2 * k + 2)));
  int64_t sum = SumRange(1, w, src);
  const FixedDivisor width(w);  // the sums of at most 200 samples stay below 2^32
  for (int64_t j = 0; j < len - w; ++j) {
    Put<uint16_t>(destination, h + j, static_cast<uint16_t>(width.Divide(sum)));
    sum += int64_t{src[j + w + 1]} - src[j + 1];
  }
  for (int32_t t = 0; t < w / 2; ++t) {
    int64_t from = len - w + 1 + t;
    Put<uint16_t>(destination, len - w + h + t,
                  static_cast<uint16_t>(SumRange(from, len - 1, src) / (len - from)));
  }
}

int32_t MeanLevel(int32_t a, int32_t b, Samples s) {
  if (b < a) return s[a];
  return static_cast<int32_t>(SumRange(a, b, s) / (int64_t{b} - a + 1));
}

int32_t CompareWindowMeans(int32_t a, int32_t b, int32_t c, Samples s) {
  int32_t m1 = b < a ? int32_t{s[b]} : MeanLevel(a, b, s);
  int32_t m2 = c < b ? m1 : MeanLevel(b, c, s);
  return Limit32000(int64_t{m1} - m2);
}

void ApplyRamp(bool subtract, int32_t n, int32_t b, std::span<uint16_t> s) {
  int64_t count = std::min<int64_t>(std::max(n, 0), static_cast<int64_t>(s.size()));
  for (int64_t k = 0; k < count; ++k) {
    int64_t r = k * b / 1000;
    int64_t v = subtract ? s[static_cast<size_t>(k)] - r : s[static_cast<size_t>(k)] + r;
    s[static_cast<size_t>(k)] = static_cast<uint16_t>(std::clamp<int64_t>(v, 0, 65535));
  }
}

int32_t PeakIndex(int32_t start, int32_t end, Samples s) {
  int64_t stop = std::min<int64_t>(std::max(start, end), int64_t{start} + kMaxLoopPoints);
  uint16_t m = s[start];
  int64_t k = start, c = 0;
  for (int64_t i = start; i <= stop; ++i) {
    uint16_t v = s[i];
    if (v > m) {
      m = v;
      k = i;
      c = 0;
    } else if (v == m) {
      ++c;
    } else {
      c = 0;
    }
  }
  return static_cast<int32_t>(k + c / 2);
}

int32_t MaxSample(int32_t start, int32_t end, Samples s) {
  int64_t lo = std::max<int64_t>(start, 0);
  int64_t hi = std::min<int64_t>(end, int64_t{s.count} - 1);
  int32_t m = 0;
  for (int64_t i = lo; i <= hi; ++i) m = std::max<int32_t>(m, s.data[i]);
  return m;
}

namespace {

// The values of a sliding window as counts per value, with a two-level bitmap of the values
// present, so that the next present value above or below any value is a few word operations
// away however far it lies. It covers every 16-bit value, so one serves every call of a thread:
// each call leaves it empty again, and nothing is allocated, cleared or ranged per call.
class ValueCounts {
 public:
  // Noisy samples make the first and last of a value come at random: the bitmap is kept
  // without branches on them.
  // A window's values mostly share a few words, whose summary bit then rarely changes: it is
  // written only when it does, so that successive updates need not wait on each other's stores.
  void Add(uint16_t value) {
    const size_t v = value, word = v / 64;
    counts_[v]++;
    bits_[word] |= uint64_t{1} << (v % 64);
    const uint64_t group = uint64_t{1} << (word % 64);
    if (!(summary_[word / 64] & group)) summary_[word / 64] |= group;
  }
  void Remove(uint16_t value) {
    const size_t v = value, word = v / 64;
    const uint64_t gone = --counts_[v] == 0;
    bits_[word] &= ~(gone << (v % 64));
    if (bits_[word] == 0) summary_[word / 64] &= ~(uint64_t{1} << (word % 64));
  }
  int32_t Count(int32_t v) const { return counts_[static_cast<size_t>(v)]; }
  static int32_t Offset(uint16_t value) { return value; }
  static uint16_t Value(int32_t v) { return static_cast<uint16_t>(v); }

  // The smallest present value above v; the caller knows there is one.
  int32_t Next(int32_t v) const {
    size_t word = static_cast<size_t>(v + 1) / 64;
    if (word < kValues / 64) {
      const uint64_t rest = bits_[word] & (~uint64_t{0} << ((v + 1) % 64));
      if (rest) return static_cast<int32_t>(word * 64 + static_cast<size_t>(__builtin_ctzll(rest)));
    }
    size_t group = (word + 1) / 64;
    uint64_t more = group < kValues / 4096 ? summary_[group] & (~uint64_t{0} << ((word + 1) % 64)) : 0;
    while (!more) more = summary_[++group];
    word = group * 64 + static_cast<size_t>(__builtin_ctzll(more));
    return static_cast<int32_t>(word * 64 + static_cast<size_t>(__builtin_ctzll(bits_[word])));
  }
  // The largest present value below v; the caller knows there is one.
  int32_t Previous(int32_t v) const {
    size_t word = static_cast<size_t>(v) / 64;
    const uint64_t below = (v % 64) ? bits_[word] & (~uint64_t{0} >> (64 - v % 64)) : 0;
    if (below) return static_cast<int32_t>(word * 64 + 63 - static_cast<size_t>(__builtin_clzll(below)));
    size_t group = word / 64;
    uint64_t more = (word % 64) ? summary_[group] & (~uint64_t{0} >> (64 - word % 64)) : 0;
    while (!more) more = summary_[--group];
    word = group * 64 + 63 - static_cast<size_t>(__builtin_clzll(more));
    return static_cast<int32_t>(word * 64 + 63 - static_cast<size_t>(__builtin_clzll(bits_[word])));
  }

 private:
  static constexpr size_t kValues = 65536;
  uint16_t counts_[kValues] = {};  // a window holds at most 300 values
  uint64_t bits_[kValues / 64] = {};
  uint64_t summary_[kValues / 64 / 64] = {};
};

}  // namespace

namespace {

// The filter proper, on the copied input and the thread's (empty) counts. Kept out of line so
// that the counts are reached through a plain reference, not the thread's storage at each use.
[[gnu::noinline]] void RunMedian(const std::vector<uint16_t>& in, int64_t count, int64_t writable, int32_t w,
                                 ValueCounts& values, std::span<uint16_t> y) {
  // The window around i is in[i - w/2 .. i + (w-1)/2], cut at the ends. It slides one sample
  // at a time, so its middle value moves little: the counts per value follow the window and
  // the middle is walked from its last place. The lower middle of c values is the one with
  // c - 1 - c/2 values below it.
  int32_t middle = values.Offset(in[0]);  // the current middle value
  int64_t below = 0;                      // window values under it
  const int64_t behind = w / 2, ahead = (w - 1) / 2;
  for (int64_t k = 0; k <= std::min(count - 1, ahead); ++k) {
    values.Add(in[static_cast<size_t>(k)]);
    if (values.Offset(in[static_cast<size_t>(k)]) < middle) ++below;
  }
  auto settle = [&](int64_t rank) {  // walk the middle to the value with rank values below it
    while (below > rank) {
      middle = values.Previous(middle);
      below -= values.Count(middle);
    }
    while (below + values.Count(middle) <= rank) {
      below += values.Count(middle);
      middle = values.Next(middle);
    }
  };
  auto general = [&](int64_t i) {  // near the ends, where the window is cut
    const bool enters = i > 0 && i + ahead < count;
    const bool leaves = i > behind;
    if (enters) {
      const uint16_t v = in[static_cast<size_t>(i + ahead)];
      values.Add(v);
      below += values.Offset(v) < middle;
    }
    if (leaves) {
      const uint16_t v = in[static_cast<size_t>(i - behind - 1)];
      values.Remove(v);
      below -= values.Offset(v) < middle;
    }
    const int64_t c = std::min(count - 1, i + ahead) - std::max<int64_t>(0, i - behind) + 1;
    settle(c - 1 - c / 2);
    y[static_cast<size_t>(i)] = values.Value(middle);
  };
  // Once no output can be written, nothing later is either: the walk stops there.
  const int64_t steadyFrom = std::min(behind + 1, writable);
  const int64_t steadyTo = std::max(steadyFrom, std::min(count - ahead, writable));
  int64_t i = 0;
  for (; i < steadyFrom; ++i) general(i);
  // In between, the whole window of w values slides: one value enters, one leaves.
  const int64_t rank = w - 1 - w / 2;
  for (; i < steadyTo; ++i) {
    const uint16_t enter = in[static_cast<size_t>(i + ahead)], leave = in[static_cast<size_t>(i - behind - 1)];
    if (enter != leave) {
      values.Add(enter);
      values.Remove(leave);
      below += static_cast<int64_t>(values.Offset(enter) < middle) - static_cast<int64_t>(values.Offset(leave) < middle);
      while (below > rank) {  // the walk of settle, written out: this loop is the hot one
        middle = values.Previous(middle);
        below -= values.Count(middle);
      }
      while (below + values.Count(middle) <= rank) {
        below += values.Count(middle);
        middle = values.Next(middle);
      }
    }
    y[static_cast<size_t>(i)] = values.Value(middle);
  }
  for (; i < writable; ++i) general(i);
  // The window of the last output (of the first when none was written) leaves the counts.
  const int64_t last = std::max<int64_t>(writable - 1, 0);
  for (int64_t k = std::max<int64_t>(0, last - behind); k <= std::min(count - 1, last + ahead); ++k)
    values.Remove(in[static_cast<size_t>(k)]);
}

}  // namespace

void MedianFilter(int32_t n, int32_t w, Samples x, std::span<uint16_t> y) {
  const int64_t count = std::min<int64_t>(std::max(n, 0), kMaxLoopPoints);
  if (count == 0) return;
  // The input is copied first: the filter often runs in place.
  thread_local std::vector<uint16_t> in;
  in.resize(static_cast<size_t>(count));
  const int64_t valid = std::min<int64_t>(count, x.count);
  if (valid > 0) std::copy(x.data, x.data + valid, in.begin());
  std::fill(in.begin() + std::max<int64_t>(valid, 0), in.end(), uint16_t{0});
  const int64_t writable = std::min<int64_t>(count, static_cast<int64_t>(y.size()));
  if (w < 2) {
    std::copy(in.begin(), in.begin() + writable, y.begin());
    return;
  }
  thread_local ValueCounts values;
  RunMedian(in, count, writable, std::min(w, 300), values, y);
}
