/*
 * Converts in both directions between the trace's view state and a frame drawn over the whole
 * waveform. ComputeOverviewFrame turns offsets and zoom into a frame; OverviewOffsetsFor turns a
 * mouse position back into offsets. A drag runs in a circle: MoveViewTo writes the trace's
 * ViewState, UpdDisplayRange is broadcast, and UpdateView answers it with MoveFrame, which
 * recomputes frame_ from the state just written. wave_ has to be set up before the frame, because
 * its LevelShift enters both conversions.
 */
#include "ui/ZeltoMDIChildOverview.h"

#include <algorithm>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/PaintGuard.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "drawing/DspWave.h"
#include "platform/MdiClient.h"
#include "platform/gdi/Dc.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoMDIClient.h"

namespace {

constexpr int32_t kOverviewTitle = 16;  // "Overview"

ZeltoOtdrData* CurrentTrace() {
  ZeltoOtdrData* t = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  // A trace without a block counts as no trace, so callers have one null test to make.
  return t && t->HasBlock() ? t : nullptr;
}

platform::Colour BackgroundColour() {
  return ZeltoResource::GetColor(gAppData ? gAppData->BackgroundColor : 0);
}

void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}

// View offsets count thousandths of a dB: a shift of 1.25 dB gives 1250.
int32_t LevelShiftUnits(double levelShiftDb) { return RoundToInt(levelShiftDb * 1000.0); }

}  // namespace

std::optional<OverviewFrame> ComputeOverviewFrame(const ZeltoOtdrData& t, double levelShiftDb,
                                                  const platform::Rect& c) {
  if (!t.Header) return std::nullopt;
  const int32_t l = c.left, top = c.top, r = c.right, b = c.bottom;
  const ViewState& v = t.ViewState;
  // Written as "not greater than 1" so that a NaN zoom also counts as unzoomed.
  if (!(v.XZoom > 1.0) && !(v.YZoom > 1.0)) return OverviewFrame{-1, -1, r, b};  // just outside: invisible
  const int32_t range = t.Header->DistanceRange;
  const int32_t full = RoundToInt(t.DbRange * 1000.0);
  // A trace without a range has nothing to frame.
  if (range == 0 || full == 0) return std::nullopt;
  // One direction can be zoomed while the other holds zero or less; that one is taken as 1 to keep
  // the divisions below valid.
  const double xZoom = v.XZoom > 0.0 ? v.XZoom : 1.0;
  const double yZoom = v.YZoom > 0.0 ? v.YZoom : 1.0;
  const int32_t oy = RoundToInt(v.YOffset + levelShiftDb * 1000.0);
  OverviewFrame f;
  // Example: in an area 400 wide, a range of 1000, an XOffset of 125 and a zoom of 2 give Left 50,
  // a width of 200 and Right 250.
  f.Left = RoundToInt(static_cast<double>(v.XOffset) / range * r);
  f.Bottom = RoundToInt(static_cast<double>(oy) / full * b);
  f.Right = f.Left + ClampToShort(RoundToInt((r - l) / xZoom));
  f.Top = f.Bottom + ClampToShort(RoundToInt((b - top) / yZoom));
  // Never wider or taller than the area, never empty.
  const int32_t w = f.Right - f.Left, h = f.Top - f.Bottom;
  // An unzoomed direction gives the full extent: 400 pixels become Left + 399, which keeps the
  // right line on the last visible column. An extent rounded to 0 becomes 1.
  if (w > 0 && w >= r - l) f.Right = f.Left + r - l - 1;
  else if (w <= 0) f.Right = f.Left + 1;
  if (h > 0 && h >= b - top) f.Top = f.Bottom + b - top - 1;
  else if (h <= 0) f.Top = f.Bottom + 1;
  if (t.Reversed) {
    // Mirrors the frame for a trace drawn right to left: 50..250 in an area of 400 becomes
    // 150..350.
    const int32_t left = r + l - f.Right;
    f.Right = r + l - f.Left;
    f.Left = left;
  }
  if (f.Left < l) {
    f.Right += l - f.Left;
    f.Left = l;
  } else if (f.Right >= r) {
    // The frame is pushed back inside at its full size. An XOffset equal to the range, which
    // stands for the last page, gives Left 400 and Right 600; d is 201 and the frame ends up at
    // 199..399.
    const int32_t d = f.Right - r + 1;
    f.Left -= d;
    f.Right -= d;
  }
  if (f.Bottom < top) {
    f.Top += top - f.Bottom;
    f.Bottom = top;
  } else if (f.Top >= b) {
    const int32_t d = f.Top - b + 1;
    f.Bottom -= d;
    f.Top -= d;
  }
  return f;
}

bool OverviewOffsetsFor(const ZeltoOtdrData& t, double levelShiftDb, const OverviewFrame& frame,
                        platform::Point grab, platform::Point p, int32_t W, int32_t H, int32_t& xOffset,
                        int32_t& yOffset) {
  // An empty area gives no scale to move by.
  if (!t.Header || W <= 0 || H <= 0) return false;
  const int32_t range = t.Header->DistanceRange;
  const int32_t full = RoundToInt(t.DbRange * 1000.0);
  // a is the distance from the trace's starting side to the frame's starting edge, hence the
  // mirrored form for a reversed trace. Example: p.x 180 grabbed 30 inside gives 150; with W 400
  // and a range of 1000 the offset is 375.
  const int32_t a = t.Reversed ? W - p.x - grab.x - 1 : p.x - grab.x;
  const int32_t yb = H - p.y - grab.y - 1;
  const int32_t fw = frame.Right - frame.Left, fh = frame.Top - frame.Bottom;
  if (a <= 0) xOffset = 0;
  else if (a + fw >= W - 1) xOffset = range;
  else xOffset = TruncateToInt(static_cast<double>(a) / W * range);
  if (yb <= 0) yOffset = 0;
  else if (yb + fh >= H - 1) yOffset = full;
  else yOffset = RoundToInt(static_cast<double>(yb) / H * t.DbRange * 1000.0);
  // Takes off the shift that ComputeOverviewFrame adds, so that the two functions undo each other.
  yOffset -= LevelShiftUnits(levelShiftDb);
  return true;
}

ZeltoMDIChildOverview::ZeltoMDIChildOverview(platform::MdiClient& client, const char* caption)
    : platform::MdiChild(client, caption) {
  SetBkgndColour(BackgroundColour());
  if (gZeltoLib) SetCaption(gZeltoLib->GetText(kOverviewTitle));
  SetViewPlacement(*this, ViewOverview, true);
}

ZeltoMDIChildOverview::~ZeltoMDIChildOverview() {
  if (GetUpdateReceiver(ReceiverOverview) == this) SetUpdateReceiver(ReceiverOverview, nullptr);
  frame_.reset();
  wave_.reset();
  grab_.reset();
  Broadcast(UpdOverviewClosed);
}

ZeltoMDIChildOverview* ZeltoMDIChildOverview::Open() {
  return dynamic_cast<ZeltoMDIChildOverview*>(GetUpdateReceiver(ReceiverOverview));
}

void ZeltoMDIChildOverview::SetupWindow() {
  platform::MdiChild::SetupWindow();
  SetUpdateReceiver(ReceiverOverview, this);
}

void ZeltoMDIChildOverview::CleanupWindow() {
  if (GetUpdateReceiver(ReceiverOverview) == this) SetUpdateReceiver(ReceiverOverview, nullptr);
  platform::MdiChild::CleanupWindow();
}

// The reaction is scaled to the change: a new display range moves just the frame, while a new
// trace, analysis or view condition rebuilds the wave.
void ZeltoMDIChildOverview::UpdateView(int32_t code) {
  switch (code) {
    case UpdColor:
      SetBkgndColour(BackgroundColour());
      Invalidate(true);
      break;
    case UpdLanguage:
      if (gZeltoLib) SetCaption(gZeltoLib->GetText(kOverviewTitle));
      break;
    case UpdAnalysisCondition:
    case UpdViewCondition:
    case UpdTraceList: RebuildWave(); break;
    case UpdDisplayRange: MoveFrame(); break;
    default: break;
  }
}

void ZeltoMDIChildOverview::EvSize(uint32_t sizeType, const platform::Extent& clientSize) {
  platform::MdiChild::EvSize(sizeType, clientSize);
  // Wave and frame are both computed for one client rectangle, so neither survives a change of
  // size.
  RebuildWave();
}

void ZeltoMDIChildOverview::RebuildWave() {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t) {
    grab_.reset();  // a drag must not outlive its trace
    wave_.reset();
  } else {
    const platform::Rect client = GetClientRect();
    if (wave_) {
      wave_->Init(t, client);
    } else {
      wave_ = std::make_unique<DspWave>(t, client);
    }
    // Zoom 1 in both directions with the origin held inside: always the whole trace.
    wave_->XZoom = 1.0;
    wave_->YZoom = 1.0;
    // DiffYShift is a fraction of the level range: 0.1 on a 40 dB trace shifts by 4 dB. It has to
    // be set before ComputeFrame below reads it.
    if (t->TraceKind == TraceKindDifference) wave_->LevelShift = (gAppData ? gAppData->DiffYShift : 0.0) * t->DbRange;
    wave_->Dirty = 1;
  }
  ComputeFrame();
  Invalidate(true);
}

void ZeltoMDIChildOverview::ComputeFrame() {
  // Cleared first, so that losing the trace or the wave leaves no stale frame to draw or grab.
  frame_.reset();
  const ZeltoOtdrData* t = CurrentTrace();
  if (!wave_ || !t) return;
  frame_ = ComputeOverviewFrame(*t, wave_->LevelShift, GetClientRect());
}

void ZeltoMDIChildOverview::DrawFrame(platform::Dc& dc, platform::Colour colour) const {
  if (!frame_) return;
  const int32_t bottom = GetClientRect().bottom;
  // Turns heights above the bottom edge into pixel rows: in an area 200 high, height 0 is row 199.
  const int32_t y0 = bottom - frame_->Bottom - 1, y1 = bottom - frame_->Top - 1;
  const platform::Point outline[] = {
      {frame_->Left, y0}, {frame_->Right, y0}, {frame_->Right, y1}, {frame_->Left, y1}, {frame_->Left, y0}};
  const platform::Pen old = dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, colour});
  dc.Polyline(outline, std::size(outline));
  dc.SelectPen(old);
}

void ZeltoMDIChildOverview::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  PaintGuard guard;
  dc.SetBackColour(BkgndColour());
  const ZeltoOtdrData* t = CurrentTrace();
  if (!t || !wave_) return;
  // The list needs no test here: CurrentTrace returned a trace, so it exists.
  const int32_t slot = gOtdrDataList->GetCurrentSlot();
  const int32_t colour = gAppData && slot >= 0 && slot < ZeltoAppData::kTraceSlots ? gAppData->WaveformColor[slot] : 0;
  wave_->Draw(dc, GetClientRect(), colour, 0);
  DrawFrame(dc, BkgndColour().Complement());
}

void ZeltoMDIChildOverview::MoveFrame() {
  {
    platform::ClientDc dc(*this);
    // The order matters: the old outline can be painted over only while frame_ still holds it.
    // That also wipes wave pixels beneath it, which the Invalidate at the end, without erasing,
    // brings back.
    DrawFrame(dc, BkgndColour());  // erases the old frame
    ComputeFrame();
    DrawFrame(dc, BkgndColour().Complement());
  }
  Invalidate(false);
}

void ZeltoMDIChildOverview::EvLButtonDown(uint32_t, const platform::Point& p) {
  if (!frame_ || !wave_) return;
  const int32_t h = GetClientRect().bottom - p.y - 1;
  const OverviewFrame& f = *frame_;
  // With the capture held, moves and the release arrive even when the pointer leaves the window.
  SetCapture();
  if (p.x >= f.Left && p.x < f.Right && h >= f.Bottom && h < f.Top) {
    // A reversed trace runs right to left, so the grab is taken from the frame's right edge.
    const ZeltoOtdrData* t = CurrentTrace();
    // Example: Right 350, p.x 300, width 400 give a grab of 49. OverviewOffsetsFor then finds 400
    // - 300 - 49 - 1 = 50, the frame's present distance from the right, so pressing alone moves
    // nothing.
    const int32_t gx = t && t->Reversed ? f.Right - 1 - p.x : p.x - f.Left;
    grab_ = platform::Point{gx, h - f.Bottom};
  } else {
    // A press beside the frame grabs its middle, so the frame jumps to centre on the pointer and
    // the drag goes on from there.
    grab_ = platform::Point{(f.Right - f.Left) / 2, (f.Top - f.Bottom) / 2};
    if (MoveViewTo(p)) Broadcast(UpdDisplayRange);
  }
}

void ZeltoMDIChildOverview::EvMouseMove(uint32_t, const platform::Point& p) {
  if (grab_ && MoveViewTo(p)) Broadcast(UpdDisplayRange);
}

void ZeltoMDIChildOverview::EvLButtonUp(uint32_t, const platform::Point&) {
  ReleaseCapture();
  grab_.reset();
}

bool ZeltoMDIChildOverview::MoveViewTo(platform::Point p) {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t || !wave_ || !frame_ || !grab_) return false;
  const platform::Rect c = GetClientRect();
  int32_t x = 0, y = 0;
  if (!OverviewOffsetsFor(*t, wave_->LevelShift, *frame_, *grab_, p, c.right - c.left, c.bottom - c.top, x, y))
    return false;
  // An unchanged position reports false, which spares the receivers a broadcast for mouse moves
  // that have no effect, such as pushing on against an edge.
  if (x == t->ViewState.XOffset && y == t->ViewState.YOffset) return false;
  t->ViewState.XOffset = x;
  t->ViewState.YOffset = y;
  return true;
}
