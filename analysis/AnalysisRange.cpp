#include "analysis/AnalysisRange.h"

#include <algorithm>

namespace {

bool ThreeAbove(Samples s, int32_t i, int32_t level) { return s[i] > level && s[i + 1] > level && s[i + 2] > level; }

}  // namespace

void BuildMaskRanges(int32_t a, int32_t b, int32_t c, int32_t level, Samples s, AnalysisParams& p) {
  uint16_t masks[kPointMaskCount];
  int32_t n = 0;
  for (int32_t m : p.PointMaskIndexes)
    if (m > a && m < b) masks[n++] = static_cast<uint16_t>(m);
  ShellSortU16(masks, n);

  MaskRange ranges[kMaxMaskRanges];
  for (int32_t k = 0; k < n; ++k) {
    int32_t m = masks[k];
    int32_t j = m + 1;
    int32_t limit = std::min(j + 4 * c, b);
    // The bottom of the dip after the masked reflection (its last lowest sample) ...
    int32_t lowest = j;
    for (int32_t i = j; i < limit; ++i)
      if (s[i] <= s[lowest]) lowest = i;
    j = lowest;
    // ... the signal back above the level ...
    while (j < limit && !ThreeAbove(s, j, level)) ++j;
    // ... and falling again.
    while (j < limit && !(s[j + 1] < s[j] && s[j + 2] < s[j + 1])) ++j;
    ranges[k] = MaskRange{std::max(m - 2, 0), j + 2};
  }

  p.MaskRangeCount = 0;
  if (n > 0) {
    if (ranges[0].First < a + 2 * c) ranges[0].First = a;
    MaskRange current = ranges[0];
    for (int32_t k = 1; k < n; ++k) {
      if (ranges[k].First > current.Last + 2 * c) {
        p.MaskRanges[p.MaskRangeCount++] = current;
        current = ranges[k];
      } else {
        current.Last = ranges[k].Last;
      }
    }
    if (b < current.Last + 2 * c) current.Last = b;
    p.MaskRanges[p.MaskRangeCount++] = current;
  }
  p.MaskRanges[p.MaskRangeCount] = MaskRange{0, 0};
}

int32_t RangeStartContaining(int32_t i, const AnalysisParams& p) {
  for (int32_t k = 0; k < p.MaskRangeCount; ++k)
    if (p.MaskRanges[k].First <= i && i <= p.MaskRanges[k].Last) return p.MaskRanges[k].First;
  return i;
}

int32_t RangeEndContaining(int32_t i, const AnalysisParams& p) {
  for (int32_t k = 0; k < p.MaskRangeCount; ++k)
    if (p.MaskRanges[k].First <= i && i <= p.MaskRanges[k].Last) return p.MaskRanges[k].Last;
  return i;
}

int32_t FindFiberEnd(int32_t start, int32_t last, int32_t level, Samples s, const AnalysisParams& p) {
  int32_t i = start;
  while (i < last && !ThreeAbove(s, i, level)) ++i;
  if (i >= last) return start;
  int32_t end = -1;
  for (; i < last; ++i) {
    if (s[i] >= level || s[i + 1] >= level) continue;
    // A dip is passed over when the signal is back at or above the level anywhere in the 45
    // samples i+5..i+49; only a drop that stays under for all of them ends the fibre.
    bool comesBack = false;
    for (int32_t k = i + 5; k <= i + 49 && !comesBack; ++k) comesBack = s[k] >= level;
    if (comesBack) continue;
    int32_t c = RangeEndContaining(i - 1, p);
    if (c == i - 1) {
      end = c;
      break;
    }
    i = std::max(i, c);  // a drop inside a mask range: go on after the range
  }
  if (end < 0) return last;
  int32_t r = RangeStartContaining(end, p);
  return r >= start ? r : start;
}

int32_t FindAnalysisStart(int32_t i, int32_t end, int32_t level, int32_t w, Samples s, const AnalysisParams& p) {
  w = std::clamp(w, 4, 50);
  if (s[i + 20] < level) i += 20;
  else if (s[i + 40] < level) i += 40;
  while (i < end && !(MeanLevel(i - 2, i + 2, s) > level)) ++i;
  if (i >= end) return end;
  const int32_t rise = i + 10;
  int32_t steady = 0;
  for (; i < end; ++i) {
    if (s[i] > level && s[i + w] > level) {
      int32_t c = CompareWindowMeans(i, i + w, i + 2 * w, s);
      if (c < -3000) return rise;  // a strong rise: the near-end reflection is still ahead
      steady = c >= -19 && c <= 49 ? steady + 1 : 0;
      if (steady > 10) break;
    } else {
      steady = 0;
    }
  }
  return i < end - 10 ? RangeEndContaining(i - 5, p) : RangeEndContaining(rise, p);
}
