// Which part of a trace is shown: zooms and offsets along the distance and dB ranges. Every
// trace record keeps one; its operations (edges, zoom steps, cursor centring) are members of
// ZeltoOtdrData and live in ViewState.cpp.
#pragma once

#include <cstdint>

struct ViewState {
  double XZoom = 1.0;   // visible width = DistanceRange / XZoom position units
  double YZoom = 1.0;   // visible height = DbRange x 1000 / YZoom in 0.001 dB
  int32_t XOffset = 0;  // left edge, position units
  int32_t YOffset = 0;  // lower edge, 0.001 dB above the trace's display level offset

  bool operator==(const ViewState&) const = default;
};

// Distance per division in 10^-6 of the display unit, coarse to fine; a view is 10 divisions wide.
inline constexpr int32_t kDistanceScaleCount = 15;
inline constexpr int32_t kDistanceScales[kDistanceScaleCount] = {
    200000000, 100000000, 50000000, 20000000, 10000000, 5000000, 2000000, 1000000,
    500000,    200000,    100000,   50000,    20000,    10000,    5000};
inline constexpr int32_t kDistanceDivisions = 10;

// Level per division in 0.001 dB, coarse to fine; a view is 8 divisions high.
inline constexpr int32_t kLevelScaleCount = 8;
inline constexpr int32_t kLevelScales[kLevelScaleCount] = {20000, 10000, 5000, 2000, 1000, 500, 200, 100};
inline constexpr int32_t kLevelDivisions = 8;
