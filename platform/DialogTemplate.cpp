/*
 * Keeps the registry of dialog templates by id, picks the text a template shows and converts
 * dialog units to pixels. The registry stores pointers, not copies, so a registered table must
 * live as long as lookups can reach it.
 */
#include "platform/DialogTemplate.h"

#include <cstdlib>
#include <map>

#include "platform/gdi/FontMapper.h"

namespace platform {
namespace {

// Being a local static, the map is constructed on first use, so tables can register during static
// initialisation in any order.
std::map<int32_t, const DialogTemplate*>& Registry() {
  static std::map<int32_t, const DialogTemplate*> registry;
  return registry;
}

DialogTextSource g_textSource = nullptr;

// a * b / c rounded to the nearest integer, halves away from zero.
int32_t MulDivRounded(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return 0;
  const int64_t n = static_cast<int64_t>(a) * b;
  // Doubling before the division rounds without fractions: 5 * 2 / 4 gives (20 + 4) / 8 = 3 for
  // 2.5, and the sign goes back on afterwards, so -2.5 gives -3.
  const int64_t q = (std::llabs(n) * 2 + std::llabs(c)) / (2 * std::llabs(static_cast<int64_t>(c)));
  const int64_t r = (n < 0) != (c < 0) ? -q : q;
  if (r > INT32_MAX) return INT32_MAX;
  if (r < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(r);
}

}  // namespace

const DialogTemplate* FindDialogTemplate(int32_t id) {
  auto it = Registry().find(id);
  return it == Registry().end() ? nullptr : it->second;
}

bool RegisterDialogTemplate(const DialogTemplate& table) {
  auto [it, added] = Registry().emplace(table.id, &table);
  return added || it->second == &table;
}

void SetDialogTextSource(DialogTextSource source) { g_textSource = source; }

const char* DialogText(int32_t textId, const char* text) {
  if (textId != kNoText && g_textSource) {
    // A source that returns null for an id falls back to the literal text.
    if (const char* s = g_textSource(textId)) return s;
  }
  return text ? text : "";
}

FontSpec DialogFont() { return SystemFont(); }

DialogBaseUnits DialogBaseUnitsOf(const TextMetrics& font) {
  DialogBaseUnits base;
  if (font.averageCharWidth > 0) base.x = font.averageCharWidth;
  if (font.height > 0) base.y = font.height;
  return base;
}

DialogBaseUnits CurrentDialogBaseUnits() { return DialogBaseUnitsOf(RealiseFont(DialogFont()).metrics); }

int32_t DialogXToPixels(int32_t x, const DialogBaseUnits& base) { return MulDivRounded(x, base.x, 4); }
int32_t DialogYToPixels(int32_t y, const DialogBaseUnits& base) { return MulDivRounded(y, base.y, 8); }

Rect DialogRectToPixels(int32_t x, int32_t y, int32_t cx, int32_t cy, const DialogBaseUnits& base) {
  const int32_t left = DialogXToPixels(x, base);
  const int32_t top = DialogYToPixels(y, base);
  // Width is rounded apart from position, so equal controls stay equally wide wherever they stand.
  // At base.x 6, x 1 and cx 1 each give 2 pixels, so right is 4, although 2 units alone map to 3.
  return Rect{left, top, left + DialogXToPixels(cx, base), top + DialogYToPixels(cy, base)};
}

}  // namespace platform
