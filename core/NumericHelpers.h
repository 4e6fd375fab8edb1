// Free numeric and text helpers that need neither the settings nor the text tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Geometry.h"

// Rounds half away from zero. Values beyond the 32-bit range saturate; NaN gives 0.
int32_t RoundToInt(double v);
// Truncates toward zero, held within the 32-bit range; NaN gives 0.
int32_t TruncateToInt(double v);
int16_t ClampToShort(int64_t v);
uint16_t ClampToWord(int64_t v);
// The number of halvings until the value is 1 or less (0 for values of 1 and less).
int32_t IntLog2(int64_t v);

// n with a K, M or G suffix ("12.3K", "1.00M", "-5"). A null buffer uses a static one that
// is valid until the next such call; a buffer must hold kSiNumberSize bytes.
inline constexpr size_t kSiNumberSize = 32;
const char* FormatSiNumber(int32_t n, char* buffer = nullptr);

// numerator / divisor with the fewest decimals that show it exactly ("1.48", "1.5", "2").
// The divisor is a power of ten; a divisor of 0 or less is taken as 1.
void FormatShortestDecimal(char* out, size_t outSize, int32_t numerator, int32_t divisor);

// A path list as the file dialogs return it: a directory, then ';' and file names separated
// by ';'. Writes at most `capacity` (and at most kMaxPathListEntries) full paths of up to
// kPathListEntryLength bytes into out; returns the count.
inline constexpr int32_t kPathListEntryLength = 2048;
inline constexpr int32_t kMaxPathListEntries = 100;
using PathListEntry = char[kPathListEntryLength + 1];
int32_t SplitPathList(const char* list, PathListEntry* out, int32_t capacity);

// Points and rectangles.
using ZPoint = platform::Point;
using ZRect = platform::Rect;
ZPoint& PointSet(ZPoint& p, int32_t x, int32_t y);
ZPoint& PointCopy(ZPoint& to, const ZPoint& from);
ZPoint& PointOffset(ZPoint& p, int32_t dx, int32_t dy);
bool PointEqual(const ZPoint& a, const ZPoint& b);
ZRect& RectSet(ZRect& r, int32_t left, int32_t top, int32_t right, int32_t bottom);
ZRect& RectCopy(ZRect& to, const ZRect& from);
int32_t RectWidth(const ZRect& r);
ZRect& RectOffset(ZRect& r, int32_t dx, int32_t dy);
bool RectEqual(const ZRect& a, const ZRect& b);
