/*
 * Converts and formats numbers, splits path lists, and sets, moves and compares points and
 * rectangles. The functions work on their arguments alone, apart from the static buffer that
 * FormatSiNumber falls back on. The conversions to narrower integers hold a value at the limit of
 * the target type instead of letting it wrap.
 */
#include "core/NumericHelpers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

int32_t RoundToInt(double v) {
  if (std::isnan(v)) return 0;
  double r = v >= 0 ? std::floor(v + 0.5) : std::ceil(v - 0.5);
  // Checked before the cast, because casting a double outside the int32 range is undefined.
  if (r >= 2147483647.0) return INT32_MAX;
  if (r <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(r);
}

int32_t TruncateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

int16_t ClampToShort(int64_t v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int16_t>(v);
}

uint16_t ClampToWord(int64_t v) {
  if (v > 65535) return 65535;
  if (v < 0) return 0;
  return static_cast<uint16_t>(v);
}

int32_t IntLog2(int64_t v) {
  int32_t n = 0;
  while (v > 1) {
    v /= 2;
    ++n;
  }
  return n;
}

const char* FormatSiNumber(int32_t n, char* buffer) {
  static char staticBuffer[kSiNumberSize];
  char* out = buffer ? buffer : staticBuffer;
  char* p = out;
  int64_t v = n;  // -INT32_MIN does not fit 32 bits
  if (v < 0) {
    *p++ = '-';
    v = -v;
  }
  // A minus sign has already used one byte of the buffer.
  size_t room = kSiNumberSize - static_cast<size_t>(p - out);
  if (v < 1000) {
    std::snprintf(p, room, "%.0lf", static_cast<double>(v));
    return out;
  }
  int suffix = 1;
  // From 999500 on, three digits would round up to "1000K", so the value moves to the next suffix:
  // 999500 becomes 999 and prints as "1.00M".
  while (v >= 999500) {
    v /= 1000;
    ++suffix;
  }
  // The limits lie where rounding would add a digit, which keeps three digits in view: 9994 gives
  // "9.99K", 9995 gives "10.0K" and 99950 gives "100K".
  const char* format = v < 9995 ? "%.2lf%s" : v < 99950 ? "%.1lf%s" : "%.0lf%s";
  static const char* const kSuffix[] = {"", "K", "M", "G", "T"};
  std::snprintf(p, room, format, static_cast<double>(v) * 0.001, kSuffix[suffix]);
  return out;
}

// Counts the decimals by taking off the whole part and multiplying the remainder by ten until
// nothing is left. For 148 / 100 the remainders are 0.48, 0.8 and 0, so two decimals give "1.48".
void FormatShortestDecimal(char* out, size_t outSize, int32_t numerator, int32_t divisor) {
  if (!out || outSize == 0) return;
  if (divisor <= 0) divisor = 1;
  const double b = divisor;
  double d = static_cast<double>(numerator) / b;
  int decimals = 0;
  // The remainder's size decides; a negative value has a negative remainder and needs its
  // decimals just the same. A power-of-ten divisor ends within its own digit count.
  for (double x = d; decimals < 12;) {
    double r = (std::round(b * x) - std::round(b * std::trunc(x))) / b;
    if (std::fabs(r) <= 0) break;
    ++decimals;
    x = r * 10;
  }
  char format[16];
  std::snprintf(format, sizeof format, "%%.%dlf", decimals);
  std::snprintf(out, outSize, format, d);
}

// "/d;a;b" gives "/d/a" and "/d/b"; a list without ';' is one full path and is copied without an
// added '/'.
int32_t SplitPathList(const char* list, PathListEntry* out, int32_t capacity) {
  if (!list || !out || capacity <= 0) return 0;
  if (capacity > kMaxPathListEntries) capacity = kMaxPathListEntries;
  const char* semi = std::strchr(list, ';');
  size_t dirLen = semi ? static_cast<size_t>(semi - list) : std::strlen(list);
  if (dirLen > static_cast<size_t>(kPathListEntryLength)) dirLen = kPathListEntryLength;
  // One byte more than an entry, for the '/' that may be added to a directory of full length.
  char dir[kPathListEntryLength + 2];
  std::memcpy(dir, list, dirLen);
  dir[dirLen] = 0;
  if (!semi) {
    if (dirLen == 0) return 0;
    std::memcpy(out[0], dir, dirLen + 1);
    return 1;
  }
  if (dirLen > 0 && dir[dirLen - 1] != '/') {
    dir[dirLen++] = '/';
    dir[dirLen] = 0;
  }
  int32_t count = 0;
  const char* p = semi + 1;
  while (count < capacity) {
    const char* end = std::strchr(p, ';');
    size_t nameLen = end ? static_cast<size_t>(end - p) : std::strlen(p);
    // Empty names, as from a doubled or closing ';', take up no entry.
    if (nameLen > 0) {
      size_t len = 0;
      char* entry = out[count];
      size_t take = dirLen < static_cast<size_t>(kPathListEntryLength) ? dirLen : kPathListEntryLength;
      std::memcpy(entry, dir, take);
      len = take;
      size_t nameTake = nameLen < kPathListEntryLength - len ? nameLen : kPathListEntryLength - len;
      std::memcpy(entry + len, p, nameTake);
      len += nameTake;
      entry[len] = 0;
      ++count;
    }
    if (!end) break;
    p = end + 1;
  }
  return count;
}

ZPoint& PointSet(ZPoint& p, int32_t x, int32_t y) {
  p.x = x;
  p.y = y;
  return p;
}
ZPoint& PointCopy(ZPoint& to, const ZPoint& from) { return to = from; }
ZPoint& PointOffset(ZPoint& p, int32_t dx, int32_t dy) {
  p.x += dx;
  p.y += dy;
  return p;
}
bool PointEqual(const ZPoint& a, const ZPoint& b) { return a.x == b.x && a.y == b.y; }
ZRect& RectSet(ZRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  r.left = left;
  r.top = top;
  r.right = right;
  r.bottom = bottom;
  return r;
}
ZRect& RectCopy(ZRect& to, const ZRect& from) { return to = from; }
int32_t RectWidth(const ZRect& r) { return r.right - r.left; }
ZRect& RectOffset(ZRect& r, int32_t dx, int32_t dy) {
  r.left += dx;
  r.right += dx;
  r.top += dy;
  r.bottom += dy;
  return r;
}
bool RectEqual(const ZRect& a, const ZRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
