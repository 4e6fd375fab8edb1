// Points and rectangles as the drawing layer and the program share them.
// A rectangle's right and bottom edges are exclusive.
#pragma once

#include <cstdint>

namespace platform {

struct Point {
  int32_t x = 0;
  int32_t y = 0;
};

struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

}  // namespace platform
