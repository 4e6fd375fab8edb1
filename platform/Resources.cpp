/*
 * Keeps bitmaps and icons in two tables, so one id may name a picture of each kind; a lookup
 * returns a pointer into the table.
 */
#include "platform/Resources.h"

#include <map>

#include "platform/gdi/Bitmap.h"

namespace platform {
namespace {

std::map<int32_t, Bitmap>& Bitmaps() {
  static std::map<int32_t, Bitmap> table;
  return table;
}

std::map<int32_t, Bitmap>& Icons() {
  static std::map<int32_t, Bitmap> table;
  return table;
}

// The pointer stays good while other ids are added, since a std::map never moves its elements.
const Bitmap* Find(const std::map<int32_t, Bitmap>& table, int32_t id) {
  auto it = table.find(id);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace

void RegisterBitmapResource(int32_t id, const Bitmap& bitmap) { Bitmaps()[id] = bitmap; }
void RegisterIconResource(int32_t id, const Bitmap& icon) { Icons()[id] = icon; }
const Bitmap* FindBitmapResource(int32_t id) { return Find(Bitmaps(), id); }
const Bitmap* FindIconResource(int32_t id) { return Find(Icons(), id); }

}  // namespace platform
