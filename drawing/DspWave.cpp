/*
 * Converts between trace coordinates and pixels and reduces the samples in view to a cache of
 * device points. The conversions go through the virtual size, which follows from the zoom, and
 * through GetViewRect, which places the window in it from the clamped origin. None of that is
 * stored, so a changed zoom, shift or origin acts on the next conversion, while the cached points
 * stay as they are until Draw finds Dirty at 1 and calls BuildPoints.
 */
#include "drawing/DspWave.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoResource.h"
#include "platform/gdi/Dc.h"
#include "trace/ZeltoOtdrData.h"

namespace {

int32_t Saturate(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Truncation towards zero into the 32-bit range (NaN gives 0).
int64_t Truncate(double v) {
  if (std::isnan(v)) return 0;
  // Converting a double beyond the 64-bit range is undefined, so values stop at 9.0e18, a little
  // below 2^63.
  if (v >= 9.0e18) return INT64_MAX;
  if (v <= -9.0e18) return INT64_MIN;
  return static_cast<int64_t>(v);
}

// One pixel column (or one sample in sample mode) of the point cache being built.
struct ColumnEntry {
  int32_t x = 0;  // relative to the view's left edge
  int32_t firstIndex = 0, firstLevel = 0;
  int32_t highIndex = 0, highLevel = 0;
  int32_t lowIndex = 0, lowLevel = 0;

  void Open(int32_t column, int32_t index, int32_t level) {
    x = column;
    firstIndex = highIndex = lowIndex = index;
    firstLevel = highLevel = lowLevel = level;
  }
  void Join(int32_t index, int32_t level) {
    if (level > highLevel) {
      highIndex = index;
      highLevel = level;
    } else if (level < lowLevel) {
      lowIndex = index;
      lowLevel = level;
    }
  }
};

int32_t LineTypeSetting() { return gAppData ? gAppData->LineType : 0; }

platform::Pen PalettePen(int32_t colour) {
  if (gZeltoResource) return gZeltoResource->GetPen(colour);
  return platform::Pen{platform::PenStyle::Solid, 1, ZeltoResource::GetColor(colour)};
}

platform::Brush PaletteBrush(int32_t colour) {
  if (gZeltoResource) return gZeltoResource->GetBrush(colour);
  return platform::Brush{platform::BrushStyle::Solid, ZeltoResource::GetColor(colour)};
}

}  // namespace

platform::Pen BackgroundPen(const platform::Dc& dc) {
  return platform::Pen{platform::PenStyle::Solid, 1, dc.BackColour()};
}

DspWave::DspWave(ZeltoOtdrData* trace, const platform::Rect& view) { Init(trace, view); }

DspWave::~DspWave() = default;

void DspWave::Init(ZeltoOtdrData* trace, const platform::Rect& view) {
  Trace = trace;
  View = view;
  PointCount = 0;
  Dirty = 1;
  KeepInRange = 1;
  LevelShift = 0.0;
  Points.reset();
  PointCapacity = 0;
  // A negative width counts as 0; a 600 pixel view gets 604 points. If the allocation fails,
  // Points stays null and BuildPoints leaves nothing to draw.
  const int64_t capacity = int64_t{std::max(ViewWidth(), 0)} + 4;
  if (capacity <= INT32_MAX) {
    Points.reset(new (std::nothrow) platform::Point[static_cast<size_t>(capacity)]);
    if (Points) PointCapacity = static_cast<int32_t>(capacity);
  }
  if (trace) {
    XZoom = trace->ViewState.XZoom;
    YZoom = trace->ViewState.YZoom;
    OriginX = trace->ViewState.XOffset;
    OriginY = trace->ViewState.YOffset;
  } else {
    XZoom = YZoom = 1.0;
    OriginX = OriginY = 0;
  }
}

// ---- trace quantities

int32_t DspWave::Range() const { return Trace && Trace->Header ? Trace->Header->DistanceRange : 0; }
double DspWave::DbRange() const { return Trace ? Trace->DbRange : 0.0; }
int32_t DspWave::Shift() const { return Trace ? Trace->ReversedShift : 0; }
bool DspWave::IsReversed() const { return Trace && Trace->Reversed != 0; }

bool DspWave::CanMap() const {
  const double d = DbRange();
  return Trace && Trace->HasBlock() && Range() != 0 && d != 0.0 && std::isfinite(d);
}

int32_t DspWave::LevelOffset() const { return Trace ? RoundToInt(LevelOffsetOf(*Trace)) : 0; }

int32_t DspWave::HeightAt(int32_t position) const {
  if (!Trace || !Trace->HasBlock()) return kOffRangeLow;
  const int64_t level = int64_t{Trace->GetLevel(Trace->DistanceToIndex(position))} - LevelOffset();
  return LevelToY(Saturate(level));
}

int32_t DspWave::MarkerPosition(int32_t kind) const {
  return Trace && kind >= 0 ? Trace->GetMarker(static_cast<uint32_t>(kind)) : -1;
}

// ---- conversions

int32_t DspWave::GetVirtualWidth() const { return RoundToInt(ViewWidth() * XZoom); }
int32_t DspWave::GetVirtualHeight() const { return RoundToInt(ViewHeight() * YZoom); }

// A reversed trace is mirrored by measuring from the far end of the range. With a range of 10000
// and a virtual width of 1000, position 2500 maps to 250, or to 750 when reversed, before any
// shift is taken off.
int32_t DspWave::PositionToVirtualX(int32_t position, int32_t withShift) const {
  const int32_t r = Range();
  if (r == 0) return 0;
  double x = IsReversed() ? static_cast<double>(r) - position : static_cast<double>(position);
  if (withShift == 1) x -= Shift();
  return RoundToInt(GetVirtualWidth() * x / r);
}

// Inverse of PositionToVirtualX with the shift included, up to rounding.
int32_t DspWave::VirtualXToPosition(int32_t virtualX) const {
  const int32_t w = GetVirtualWidth();
  const double r = Range();
  double q = Shift() + (w != 0 ? r * virtualX / w : 0.0);
  if (IsReversed()) q = r - q;
  return RoundToInt(q);
}

int32_t DspWave::PositionToX(int32_t position) const {
  return ClampToShort(int64_t{PositionToVirtualX(position, 1)} - GetViewRect().left);
}

int32_t DspWave::XToRawPosition(int32_t x) const {
  return VirtualXToPosition(Saturate(int64_t{x} + GetViewRect().left));
}

// The height is the level's share of the dB range times the virtual height, less the window's
// lower edge. With 40 dB over 400 virtual pixels and no shift, level 10000 lies at 100, and a
// window whose top is 30 shows it at 70. A zero dB range answers off range, so marks skip it.
int32_t DspWave::LevelToY(int32_t level) const {
  const double d = DbRange();
  if (d == 0.0) return kOffRangeLow;
  return ClampToShort(RoundToInt(GetVirtualHeight() * (level / 1000.0 + LevelShift) / d - GetViewRect().top));
}

int32_t DspWave::YToLevel(int32_t height) const {
  const int32_t h = GetVirtualHeight();
  const double ratio = h != 0 ? (static_cast<double>(height) + GetViewRect().top) / h * DbRange() : 0.0;
  return RoundToInt((ratio - LevelShift) * 1000.0);
}

platform::Point DspWave::ClampOrigin(platform::Point origin) const {
  if (!KeepInRange) return origin;
  const double r = Range();
  const double d = DbRange();
  // The window spans r / XZoom positions, so the origin may only use up the rest: range 20000 at
  // zoom 4 allows 0 to 15000.
  const int32_t xmax = RoundToInt(r - r / XZoom);
  if (origin.x < 0) {
    origin.x = 0;
  } else if (origin.x > xmax) {
    origin.x = xmax;
  }
  // LevelShift moves both limits. A shift of 2 dB with a 40 dB range at YZoom 2 allows origins
  // from -2000 to 18000.
  const int32_t ymin = -RoundToInt(LevelShift * 1000.0);
  const int32_t ymax = Saturate(int64_t{ymin} + RoundToInt((d - d / YZoom) * 1000.0));
  if (origin.y < ymin) {
    origin.y = ymin;
  } else if (origin.y > ymax) {
    origin.y = ymax;
  }
  return origin;
}

platform::Rect DspWave::GetViewRect() const {
  const platform::Point o = ClampOrigin({OriginX, OriginY});
  const int64_t oy = int64_t{o.y} + RoundToInt(LevelShift * 1000.0);
  platform::Rect vw;
  int64_t left = PositionToVirtualX(o.x, 0);
  // On a reversed trace the origin names the right edge, so the left one lies a view width before
  // it.
  if (IsReversed()) left -= ViewWidth();
  vw.left = Saturate(left);
  vw.right = Saturate(left + ViewWidth());
  const double d = DbRange();
  const int64_t top = d != 0.0 ? RoundToInt(oy / 1000.0 / d * GetVirtualHeight()) : 0;
  vw.top = Saturate(top);
  vw.bottom = Saturate(top + ViewHeight());
  return vw;
}

// Reverses GetViewRect. It reads the virtual size, so the zoom must be set before the call. The
// origin is stored unclamped; GetViewRect and GetVisibleRange clamp it when they read it.
void DspWave::SetViewOrigin(const platform::Rect& r) {
  const int32_t w = GetVirtualWidth();
  const int32_t h = GetVirtualHeight();
  const double range = Range();
  double v = r.left;
  if (IsReversed()) v += static_cast<double>(r.right) - r.left;
  double p = w != 0 ? v / w * range : 0.0;
  if (IsReversed()) p = range - p;
  OriginX = RoundToInt(p);
  const double top = h != 0 ? r.top / static_cast<double>(h) * RoundToInt(DbRange() * 1000.0) : 0.0;
  OriginY = RoundToInt(top - LevelShift * 1000.0);
  Dirty = 1;
}

platform::Rect DspWave::GetVisibleRange() const {
  const platform::Point o = ClampOrigin({OriginX, OriginY});
  platform::Rect range;
  range.left = o.x;
  range.top = o.y;
  range.right = RoundToInt(o.x + Range() / XZoom);
  range.bottom = RoundToInt(o.y + DbRange() / YZoom * 1000.0);
  return range;
}

void DspWave::FindMinMax(const uint16_t* run, int32_t count, int32_t& highest, int32_t& lowest) {
  highest = lowest = 0;
  if (!run || count <= 0) return;
  uint16_t hi = run[0], lo = run[0];
  for (int32_t i = 1; i < count; ++i) {
    if (run[i] > hi) {
      hi = run[i];
      highest = i;
    } else if (run[i] < lo) {
      lo = run[i];
      lowest = i;
    }
  }
}

int32_t DspWave::XToPosition(int32_t x, uint8_t snap) const {
  int32_t p = XToRawPosition(x);
  if (!snap) {
    // The positions that fall on the virtual trace: with a shift of 300 and a range of 10000 they
    // run from 300 to 10300, or from -300 to 9700 on a reversed trace.
    const int64_t lo = IsReversed() ? -int64_t{Shift()} : Shift();
    const int64_t hi = lo + Range();
    return Saturate(std::clamp<int64_t>(p, std::min(lo, hi), std::max(lo, hi)));
  }
  if (!Trace || !Trace->HasBlock()) return p;
  const int32_t n = Trace->GetSampleCount();
  const int32_t last = std::max(n - 1, 0);
  if (p < Trace->Sampling->StartOffset) return Trace->Sampling->StartOffset;
  const int32_t lastPosition = Trace->IndexToDistance(last);
  if (p > lastPosition) return lastPosition;
  int32_t i = std::clamp(Trace->DistanceToIndex(p), 0, last);

  // Positions fall as x grows on a reversed trace, so the step is flipped to keep iPrev on the
  // earlier samples and iNext on the later ones.
  const int32_t dir = IsReversed() ? -1 : 1;
  auto indexAt = [&](int64_t column) { return Trace->DistanceToIndex(XToRawPosition(Saturate(column))); };
  // The clamps keep iPrev, i, iNext and iNext2 in ascending order, so none of the run lengths
  // below is negative and no run reads past the last sample.
  const int32_t iPrev = std::clamp(indexAt(int64_t{x} - dir), 0, i);
  const int32_t iNext = std::clamp(indexAt(int64_t{x} + dir), i, last);
  const int32_t iNext2 = std::clamp(indexAt(int64_t{x} + 2 * dir), iNext, last);
  if (i != 0 && iNext - i >= 2) {
    const uint16_t* s = Trace->Samples;
    // An empty run answers with its start sample.
    auto extremes = [&](int32_t from, int32_t to, int32_t& hi, int32_t& lo) {
      FindMinMax(s + from, to - from, hi, lo);
      hi += from;
      lo += from;
    };
    int32_t ownHi, ownLo, leftHi, leftLo, rightHi, rightLo;
    extremes(i, iNext, ownHi, ownLo);
    extremes(iPrev, i, leftHi, leftLo);
    extremes(iNext, iNext2, rightHi, rightLo);
    auto level = [&](int32_t index) { return Trace->GetLevel(index); };
    // The column's own peak must beat both neighbouring columns, else its dip must undercut both;
    // a plain slope does neither and keeps the sample found for x. If the column covers samples
    // 100 to 103 and 102 tops both neighbours, the position of 102 is returned.
    if (level(ownHi) > level(leftHi) && level(ownHi) > level(rightHi)) {
      i = ownHi;
    } else if (level(ownLo) < level(leftLo) && level(ownLo) < level(rightLo)) {
      i = ownLo;
    }
  }
  return Trace->IndexToDistance(i);
}

// ---- the point cache

void DspWave::BuildPoints() {
  const int32_t viewWidth = ViewWidth();
  const int32_t w = GetVirtualWidth();
  if (!CanMap() || !Points || viewWidth <= 0 || w <= 0 || Trace->GetSampleCount() == 0) {
    // Nothing to map: a trace without distance or dB range, samples or view draws nothing.
    PointCount = 0;
    return;
  }
  const int32_t n = Trace->GetSampleCount();
  const int32_t h = GetVirtualHeight();
  const platform::Rect vw = GetViewRect();
  const double r = Range();
  const double d = DbRange();
  const double s = Shift();
  const bool reversed = IsReversed();
  const int32_t startOffset = Trace->Sampling->StartOffset;
  // Positions per sample, kept fractional so that rounding does not build up along the trace: a
  // Resolution of 25 gives 2.5, which puts sample 3 at 7.5 past the start offset.
  const double spacing = Trace->Header->Resolution / 10.0;
  const uint16_t* samples = Trace->Samples;

  const int32_t capacity = std::min(PointCapacity, viewWidth + 4);
  std::unique_ptr<ColumnEntry[]> work(new (std::nothrow) ColumnEntry[static_cast<size_t>(capacity)]);
  if (!work) return;  // the old cache stays
  int32_t count = 0;

  int64_t iFirst = RoundToInt(Trace->DistanceToIndexExact(VirtualXToPosition(vw.left)));
  int64_t iLast = RoundToInt(Trace->DistanceToIndexExact(VirtualXToPosition(vw.right)));
  if (iFirst > iLast) std::swap(iFirst, iLast);

  // The levels of samples [first, first + levels_.size()), converted in one run.
  int32_t first = 0;
  // Replaces the whole block and moves first with it, so a level must be read at its sample index
  // minus first. Ends outside the samples are cut to the range 0 to n.
  auto convert = [&](int64_t from, int64_t to) {
    from = std::clamp<int64_t>(from, 0, n);
    to = std::clamp<int64_t>(to, from, n);
    first = static_cast<int32_t>(from);
    levels_.resize(static_cast<size_t>(to - from));
    Trace->LevelsFromRaw(samples + from, static_cast<int32_t>(to - from), levels_.data());
  };

  if (viewWidth > iLast - iFirst) {
    // Fewer samples than columns: one point per sample, two beyond each edge included.
    const int64_t from = std::max<int64_t>(iFirst - 2, 0);
    const int64_t to = std::min<int64_t>(iLast + 1, n - 1);
    convert(from, to + 1);
    const double base = reversed ? r - startOffset - s : startOffset - s;
    bool open = false;
    // The loop goes on once count reaches capacity because further samples may still join the last
    // column; only the need for a new column ends it.
    for (int64_t i = from; i <= to && count <= capacity; ++i) {
      const double position = reversed ? base - i * spacing : base + i * spacing;
      const int32_t x = ClampToShort(Truncate(position * w / r - vw.left));
      const int32_t index = static_cast<int32_t>(i);
      const int32_t level = levels_[static_cast<size_t>(index - first)];
      if (open && x == work[count - 1].x) {
        work[count - 1].Join(index, level);
      } else if (count < capacity) {
        work[count++].Open(x, index, level);
        open = true;
      } else {
        break;
      }
    }
  } else {
    // More samples than columns: one entry per pixel column over the samples it covers.
    const int32_t endPosition = Trace->IndexToDistance(n);
    // Gives an edge between samples, so n is a valid answer: the exclusive end of the last run.
    auto indexOf = [&](int64_t p) -> int32_t {
      if (p < startOffset) return 0;
      if (p > endPosition) return n;
      return std::clamp(Trace->DistanceToIndex(Saturate(p)), 0, n);
    };
    // Position at the left edge of virtual column k: without a shift, range 20000 over 1000
    // virtual pixels puts column 250 at 5000, or at 15000 when reversed.
    auto columnPosition = [&](int64_t k) {
      return Truncate(reversed ? (r - s) - k * r / w : s + k * r / w);
    };
    int32_t edge = indexOf(columnPosition(vw.left));
    // The columns' edges move one way across the samples: the outer two bound every column.
    const int32_t lastEdge = indexOf(columnPosition(vw.right));
    convert(std::min(edge, lastEdge), std::max(edge, lastEdge));
    for (int64_t k = vw.left; k < vw.right && count < capacity; ++k) {
      // The right edge of one column becomes the left edge of the next, so the runs neither
      // overlap nor skip a sample. Reversed edges descend and are swapped to keep a below b.
      const int32_t next = indexOf(columnPosition(k + 1));
      int32_t a = edge, b = next;
      if (reversed) std::swap(a, b);
      edge = next;
      if (a >= b) continue;
      const int64_t end = int64_t{first} + static_cast<int64_t>(levels_.size());
      // A run outside the block widens it to cover both, since convert drops what it held. The
      // levels pointer is taken afterwards because the resize may move the storage.
      if (a < first || b > end) convert(std::min<int64_t>(a, first), std::max<int64_t>(b, end));
      const int32_t* levels = levels_.data() + (a - first);  // levels[0] is sample a's
      ColumnEntry& e = work[count++];
      e.Open(static_cast<int32_t>(k - vw.left), a, levels[0]);
      // The highest and lowest of the column, the earlier sample on a tie.
      int32_t highIndex = a, highLevel = levels[0], lowIndex = a, lowLevel = levels[0];
      // A level above the highest cannot be below the lowest: the two tests stand apart, and
      // the compiler makes them selects instead of branches on noisy samples.
      for (int32_t i = a + 1; i < b; ++i) {
        const int32_t level = levels[i - a];
        const bool higher = level > highLevel, lower = level < lowLevel;
        highIndex = higher ? i : highIndex;
        highLevel = higher ? level : highLevel;
        lowIndex = lower ? i : lowIndex;
        lowLevel = lower ? level : lowLevel;
      }
      e.highIndex = highIndex;
      e.highLevel = highLevel;
      e.lowIndex = lowIndex;
      e.lowLevel = lowLevel;
    }
  }

  // The column that holds sample 0 always plots sample 0: the trace starts where it starts.
  if (count > 0 && work[0].firstIndex == 0) {
    work[0].highIndex = work[0].lowIndex = 0;
    work[0].highLevel = work[0].lowLevel = work[0].firstLevel;
  }

  const double lo = LevelOffset();
  int32_t points = 0;
  for (int32_t e = 0; e < count; ++e) {
    const ColumnEntry& c = work[e];
    int32_t level = c.highLevel;
    // A column that stands above both neighbours plots its highest level, one that lies below both
    // plots its lowest, and the rest plot their first sample, so narrow spikes survive the
    // reduction. Highs of 500, 900 and 600 plot 900 in the middle. A missing neighbour at either
    // end counts as passed.
    if (count > 1) {
      const ColumnEntry* prev = e > 0 ? &work[e - 1] : nullptr;
      const ColumnEntry* next = e + 1 < count ? &work[e + 1] : nullptr;
      const bool peak = (!prev || prev->highLevel < c.highLevel) && (!next || next->highLevel < c.highLevel);
      const bool dip = (!prev || prev->lowLevel > c.lowLevel) && (!next || next->lowLevel > c.lowLevel);
      level = peak ? c.highLevel : dip ? c.lowLevel : c.firstLevel;
    }
    // Device y grows downwards from height 0 at View.bottom - 1. With View.bottom 400, h 400, d
    // 40, vw.top 0 and no shift, a level 10000 above the offset gives 399 - 100 = 299.
    const int32_t y = ClampToShort(
        RoundToInt(View.bottom - 1.0 + vw.top - h * ((level - lo) / 1000.0 + LevelShift) / d));
    // A dropped point leaves no gap in line mode: Draw joins the points on either side of it.
    if (IsOffRange(c.x) || IsOffRange(y)) continue;
    Points[points++] = platform::Point{Saturate(int64_t{View.left} + c.x), y};
  }
  PointCount = points;
}

// Line type 0 joins the points; other types set separate dots. The previous pen and brush are put
// back, so the caller's selection is unchanged.
void DspWave::Draw(platform::Dc& dc, const platform::Rect& /*unused*/, int32_t colour, int32_t circles) {
  if (Dirty == 1) {
    BuildPoints();
    Dirty = 0;
  }
  if (PointCount <= 0 || !Points) return;
  if (LineTypeSetting() == 0) {
    const platform::Pen old = dc.SelectPen(PalettePen(colour));
    dc.MoveTo(Points[0]);
    for (int32_t i = 1; i < PointCount; ++i) dc.LineTo(Points[i]);
    dc.SelectPen(old);
    return;
  }
  const platform::Pen oldPen = dc.SelectPen(PalettePen(colour));
  const platform::Brush oldBrush = dc.SelectBrush(PaletteBrush(colour));
  const platform::Colour rgb = ZeltoResource::GetColor(colour);
  for (int32_t i = 0; i < PointCount; ++i) {
    const platform::Point p = Points[i];
    dc.SetPixel(p, rgb);
    if (circles == 1) dc.Ellipse(platform::Rect{p.x - 1, p.y - 1, p.x + 1, p.y + 1});
  }
  dc.SelectBrush(oldBrush);
  dc.SelectPen(oldPen);
}
