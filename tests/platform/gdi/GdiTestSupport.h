// Small helpers for the drawing tests: the pixels that differ from the background, as a
// sorted list that a table can spell out.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageDc.h"

namespace gditest {

using platform::Bitmap;
using platform::Colour;
using platform::Point;

inline bool operator<(const Point& a, const Point& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

inline std::vector<Point> Ink(const Bitmap& bmp, Colour background = Colour(255, 255, 255)) {
  std::vector<Point> out;
  for (int32_t y = 0; y < bmp.Height(); ++y)
    for (int32_t x = 0; x < bmp.Width(); ++x)
      if (!(bmp.PixelAt(x, y) == background)) out.push_back(Point{x, y});
  return out;
}

inline std::vector<Point> Sorted(std::vector<Point> v) {
  std::sort(v.begin(), v.end(), [](const Point& a, const Point& b) { return a < b; });
  return v;
}

inline std::string Show(const std::vector<Point>& v) {
  std::string s;
  for (const Point& p : v) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
  return s;
}

// The bounding box of the ink: left, top, right, bottom inclusive; all -1 when none.
struct InkBox {
  int32_t left = -1, top = -1, right = -1, bottom = -1;
};
inline InkBox BoxOf(const std::vector<Point>& ink) {
  InkBox b;
  if (ink.empty()) return b;
  b = {ink[0].x, ink[0].y, ink[0].x, ink[0].y};
  for (const Point& p : ink) {
    b.left = std::min(b.left, p.x);
    b.right = std::max(b.right, p.x);
    b.top = std::min(b.top, p.y);
    b.bottom = std::max(b.bottom, p.y);
  }
  return b;
}

// A fresh directory under /tmp, removed with everything in it at the end of the test.
struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char pattern[] = "/tmp/gdi_test_XXXXXX";
    const char* dir = mkdtemp(pattern);
    path = dir ? dir : "/tmp/gdi_test_failed";
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string File(const char* name) const { return (path / name).string(); }
};

}  // namespace gditest
