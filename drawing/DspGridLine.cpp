/*
 * Strokes a graph's inner division lines, computing each position afresh so that rounding errors
 * do not add up.
 */
#include "drawing/DspGridLine.h"

#include "platform/gdi/Dc.h"

DspGridLine::DspGridLine(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t columns, int32_t rows)
    : Left(left), Top(top), Right(right), Bottom(bottom), Columns(columns), Rows(rows) {}

void DspGridLine::Draw(platform::Dc& dc) const {
  // 64-bit products: the division must come after the multiplication to spread the remainder.
  for (int32_t i = 1; i < Columns; ++i) {
    const int32_t x = static_cast<int32_t>(Left + int64_t{i} * (int64_t{Right} - Left) / Columns);
    dc.MoveTo({x, Top});
    dc.LineTo({x, Bottom});
  }
  for (int32_t j = 1; j < Rows; ++j) {
    const int32_t y = static_cast<int32_t>(Top + int64_t{j} * (int64_t{Bottom} - Top) / Rows);
    dc.MoveTo({Left, y});
    dc.LineTo({Right, y});
  }
}
