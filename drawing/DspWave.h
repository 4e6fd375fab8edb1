// One trace bound to one view rectangle: the conversions between trace coordinates (positions
// in 10 ps units, levels in 0.001 dB) and pixels, and the cache of points that draws the trace.
// Every mark on a trace takes its coordinates from the DspWave of that trace.
//
// Pixels: x counts from the view's left edge, heights count up from its bottom edge, so a
// point (x, height) lands on the device at (View.left + x, View.bottom - 1 - height). "Virtual"
// pixels are those of the whole trace at the current zoom; the view is a window into them.
// Results that leave the 16-bit range come back as -32768 or 32767 and marks skip those.
//
// Owners write the zoom, shift and origin fields directly and then set Dirty to 1.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Geometry.h"
#include "platform/gdi/DrawTypes.h"

namespace platform {
class Dc;
}
class ZeltoOtdrData;

// The two coordinates that mean "off the 16-bit range": a mark there is not drawn.
inline constexpr int32_t kOffRangeLow = -32768;
inline constexpr int32_t kOffRangeHigh = 32767;
inline bool IsOffRange(int32_t v) { return v == kOffRangeLow || v == kOffRangeHigh; }

// Marks erase themselves by drawing again with this pen: solid, one pixel, background colour.
platform::Pen BackgroundPen(const platform::Dc& dc);
// Left and top inclusive, right and bottom exclusive.
inline bool RectHolds(const platform::Rect& r, platform::Point p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

class DspWave {
 public:
  DspWave(ZeltoOtdrData* trace, const platform::Rect& view);
  ~DspWave();
  DspWave(const DspWave&) = delete;
  DspWave& operator=(const DspWave&) = delete;

  // Binds the trace and the view, takes the zooms and offsets from the trace's view state,
  // resets the shift and the origin rule and allocates a cache of view width + 4 points.
  void Init(ZeltoOtdrData* trace, const platform::Rect& view);

  // The whole trace at the current zoom, in pixels.
  int32_t GetVirtualWidth() const;
  int32_t GetVirtualHeight() const;
  // withShift 0 leaves the reversed trace's shift out (only the visible window wants that).
  int32_t PositionToVirtualX(int32_t position, int32_t withShift) const;
  int32_t VirtualXToPosition(int32_t virtualX) const;
  int32_t PositionToX(int32_t position) const;
  int32_t XToRawPosition(int32_t x) const;
  // Held inside the trace; with snap, moved onto the sample of a local peak or dip under x.
  int32_t XToPosition(int32_t x, uint8_t snap) const;
  // level without the trace's level offset; the height above the bottom edge.
  int32_t LevelToY(int32_t level) const;
  int32_t YToLevel(int32_t height) const;
  // (x position, y level) kept inside the trace while KeepInRange is set.
  platform::Point ClampOrigin(platform::Point origin) const;
  // The visible window in virtual pixels: left/right virtual x, top/bottom virtual heights
  // (top is the lower edge of the shown levels).
  platform::Rect GetViewRect() const;
  // Moves the origin so that the visible window takes r's left and top.
  void SetViewOrigin(const platform::Rect& r);
  // The shown part in trace units: left/right positions, top/bottom levels (top the lower).
  platform::Rect GetVisibleRange() const;
  void BuildPoints();
  // Draws the cached points in a palette colour; the rectangle plays no part. circles 1 rings
  // every dot when the dot line type is on.
  void Draw(platform::Dc& dc, const platform::Rect& unused, int32_t colour, int32_t circles);
  // Indexes of the highest and the lowest sample of a run, relative to its start; ties keep
  // the earlier one. An empty run gives 0 for both.
  static void FindMinMax(const uint16_t* run, int32_t count, int32_t& highest, int32_t& lowest);

  // ---- What the marks need of the bound trace.
  // The level offset taken off every level before it is shown (0 or 12041).
  int32_t LevelOffset() const;
  // The height of the trace's level at a position (the sample nearest to it).
  int32_t HeightAt(int32_t position) const;
  // Marker position by MarkerKind; negative = unset.
  int32_t MarkerPosition(int32_t kind) const;
  int32_t ViewWidth() const { return View.right - View.left; }
  int32_t ViewHeight() const { return View.bottom - View.top; }

  ZeltoOtdrData* Trace = nullptr;
  std::unique_ptr<platform::Point[]> Points;
  int32_t PointCapacity = 0;
  int32_t PointCount = 0;
  int32_t Dirty = 1;
  uint8_t KeepInRange = 1;
  double XZoom = 1.0;
  double YZoom = 1.0;
  double LevelShift = 0.0;  // dB
  int32_t OriginX = 0;      // position at the left edge (the right edge on a reversed trace)
  int32_t OriginY = 0;      // level at the bottom edge
  platform::Rect View;

 private:
  // The trace quantities the mapping works with; zero when there is no trace block.
  int32_t Range() const;      // distance range filling the width at zoom 1
  double DbRange() const;     // dB filling the height at zoom 1
  int32_t Shift() const;      // shift of a reversed trace
  bool IsReversed() const;
  bool CanMap() const;        // a trace with a block and non-zero ranges

  // The levels of the samples a build reads, each converted once; kept between builds so a
  // build allocates nothing.
  std::vector<int32_t> levels_;
};
