// The inner grid of a graph area: columns - 1 vertical and rows - 1 horizontal lines at even
// integer divisions. The outer frame belongs to the owner. The trace view uses 10 by 8.
#pragma once

#include <cstdint>

namespace platform {
class Dc;
}

class DspGridLine {
 public:
  DspGridLine(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t columns, int32_t rows);

  // With the pen the caller selected.
  void Draw(platform::Dc& dc) const;

  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t Columns = 0;
  int32_t Rows = 0;
};
