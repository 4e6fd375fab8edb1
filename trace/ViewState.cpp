// The view-state operations of the trace record: visible edges, zoom steps, cursor centring.
#include <algorithm>
#include <cmath>

#include "core/NumericHelpers.h"
#include "trace/ZeltoOtdrData.h"

namespace {

// A zoom from a file or a caller that is not positive would divide by zero or flip the view:
// it counts as 1.0, the whole range.
double UsableZoom(double z) { return z > 0.0 ? z : 1.0; }

int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Cuts the fraction toward zero; saturates, NaN gives 0.
int32_t TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace

int32_t ZeltoOtdrData::GetVisibleWidth() const {
  if (!Header) return 0;
  return RoundToInt(Header->DistanceRange / UsableZoom(ViewState.XZoom));
}

int32_t ZeltoOtdrData::GetVisibleHeight() const { return RoundToInt(DbRange / UsableZoom(ViewState.YZoom) * 1000.0); }

int32_t ZeltoOtdrData::GetDisplayLeft() const {
  int64_t left = ViewState.XOffset;
  if (Header) {
    const int64_t limit = int64_t{Header->DistanceRange} - GetVisibleWidth();
    if (left > limit) left = limit;
  }
  return Saturate(std::max<int64_t>(left, 0));
}

int32_t ZeltoOtdrData::GetDisplayRight() const { return Saturate(int64_t{GetVisibleWidth()} + GetDisplayLeft()); }

int32_t ZeltoOtdrData::GetDisplayBottom() const {
  const int64_t h = GetVisibleHeight();
  const double range = DbRange * 1000.0;
  int64_t bottom = ViewState.YOffset;
  if (static_cast<double>(bottom + h) > range) bottom = int64_t{TruncToInt(range)} - h;
  return Saturate(std::max<int64_t>(bottom, 0));
}

int32_t ZeltoOtdrData::GetDisplayTop() const {
  return Saturate(int64_t{RoundToInt(DbRange * 1000.0 / UsableZoom(ViewState.YZoom))} + GetDisplayBottom());
}

int32_t ZeltoOtdrData::SetZoom(double xZoom, double yZoom) {
  const ::ViewState before = ViewState;
  // A zoom that is not positive (or NaN) is refused: it has no visible width.
  if (xZoom > 0.0 && xZoom != ViewState.XZoom) {
    const int64_t range = Header ? Header->DistanceRange : 0;
    const int64_t offset = int64_t{GetVisibleWidth()} / 2 + GetDisplayLeft() - RoundToInt(range / xZoom * 0.5);
    ViewState.XOffset = Saturate(std::max<int64_t>(offset, 0));
    ViewState.XZoom = xZoom;
  }
  if (yZoom > 0.0 && yZoom != ViewState.YZoom) {
    const int64_t offset =
        int64_t{GetVisibleHeight()} / 2 + GetDisplayBottom() - RoundToInt(DbRange * 1000.0 / yZoom * 0.5);
    ViewState.YOffset = Saturate(std::max<int64_t>(offset, 0));
    ViewState.YZoom = yZoom;
  }
  return ViewState == before ? 0 : 1;
}

int32_t ZeltoOtdrData::StepDistanceZoom(int32_t direction, double kmPerUnit) {
  if (!Header) return 0;
  // A unit of no length would divide by zero: lengths are then taken in km.
  const double unit = kmPerUnit > 0.0 ? kmPerUnit : 1.0;
  const double factor = GetDistanceFactor(GetIor());
  int64_t s = RoundToInt(RoundToInt(factor * GetVisibleWidth()) / unit);
  s = (s + 5) / 10 * 10;
  int32_t d = 0;
  if (direction == 0) {
    while (d < kDistanceScaleCount - 1 && int64_t{kDistanceScales[d]} * kDistanceDivisions >= s) ++d;
  } else {
    d = kDistanceScaleCount - 1;
    while (d > 0 && s >= int64_t{kDistanceScales[d]} * kDistanceDivisions) --d;
  }
  const int32_t f = RoundToInt(RoundToInt(factor * Header->DistanceRange) / unit);
  const double zoom = std::max(f / (double{1.0} * kDistanceScales[d] * kDistanceDivisions), 1.0);
  return SetZoom(zoom, ViewState.YZoom);
}

int32_t ZeltoOtdrData::StepLevelZoom(int32_t direction) {
  const int64_t h = GetVisibleHeight();
  int32_t i = 0;
  if (direction == 0) {
    while (i < kLevelScaleCount - 1 && int64_t{kLevelScales[i]} * kLevelDivisions >= h) ++i;
  } else {
    i = kLevelScaleCount - 1;
    while (i > 0 && h >= int64_t{kLevelScales[i]} * kLevelDivisions) --i;
  }
  const double zoom = std::max(DbRange * 1000.0 / (double{1.0} * kLevelScales[i] * kLevelDivisions), 1.0);
  return SetZoom(ViewState.XZoom, zoom);
}

int32_t ZeltoOtdrData::CenterCursorX() {
  if (!Header || Header->Cursor < 0) return 0;
  int64_t b = int64_t{Header->Cursor} - GetVisibleWidth() / 2;
  if (PairRole == PairRoleSite2 && Reversed == 1) b += ReversedShift;
  // The offset may end up negative; the edge getters clamp it.
  const int32_t x = Saturate(b);
  if (x == ViewState.XOffset) return 0;
  ViewState.XOffset = x;
  return 1;
}

int32_t ZeltoOtdrData::CenterCursorY(double levelOffset) {
  if (!Header || Header->Cursor < 0) return 0;
  const int64_t level = GetLevel(DistanceToIndex(Header->Cursor));
  const int32_t y = TruncToInt(static_cast<double>(level - GetVisibleHeight() / 2) - levelOffset);
  if (y == ViewState.YOffset) return 0;
  ViewState.YOffset = y;
  return 1;
}

int32_t ZeltoOtdrData::CenterCursor(double levelOffset) {
  const int32_t x = CenterCursorX();
  const int32_t y = CenterCursorY(levelOffset);
  return x || y ? 1 : 0;
}
