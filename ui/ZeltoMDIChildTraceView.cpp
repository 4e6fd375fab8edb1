/*
 * Arranges the graph with its scroll bars, buttons and text band, and keeps them in step with the
 * current trace. Bars and zoom buttons do not touch the display directly: they change the trace's
 * ViewState and broadcast, and UpdateView then renews the controls and texts concerned and hands
 * the code on to the graph. LayoutControls creates the graph and most controls on its first run
 * and merely moves them later; until then graph_ is null and UpdateView does nothing. The
 * positions in layout_ are shared by the controls and DrawBand, and the two edge texts are cached
 * until something that alters them is broadcast.
 */
#include "ui/ZeltoMDIChildTraceView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/PaintGuard.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "drawing/DspFPMask.h"
#include "drawing/DspWave.h"
#include "platform/MdiClient.h"
#include "platform/ScrollBar.h"
#include "platform/Text.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/ScreenMetrics.h"
#include "report/ReportFlow.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/TraceViewGraph.h"

namespace {

constexpr int32_t kLightGrey = 7;
constexpr int32_t kRightMargin = 20;
constexpr int32_t kShiftRange = 100;  // the shift bar runs -100..100 percent
constexpr int32_t kShiftStep = 5;

constexpr int32_t kTraceViewTitle = 3;  // "Trace View"
constexpr int32_t kLabelText = 4;       // "Label:"
constexpr int32_t kLsaText = 92;
constexpr int32_t kTpaText = 93;
constexpr int32_t kLinkText = 328;      // "LNK"
constexpr int32_t kSlopeFitText = 329;  // "SFT"

ZeltoOtdrData* CurrentTrace() {
  ZeltoOtdrData* t = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  return t && t->HasBlock() ? t : nullptr;
}
// -1 whenever CurrentTrace is null, so a slot of 0 or more implies a usable trace.
int32_t CurrentSlot() { return gOtdrDataList && CurrentTrace() ? gOtdrDataList->GetCurrentSlot() : -1; }

void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }
const char* UnitText() { return gZeltoLib ? gZeltoLib->DistanceUnitText() : "km"; }
double KmToUnit(double v) { return gZeltoLib ? gZeltoLib->KmToUnit(v, -1) : v; }
double DiffYShift() { return gAppData ? gAppData->DiffYShift : 0.0; }
// Zero, negative and NaN zooms become 1, so the result can be divided by.
double UsableZoom(double z) { return z > 0.0 ? z : 1.0; }

platform::Colour Palette(int32_t colour) { return ZeltoResource::GetColor(colour); }

int32_t Length(const char* text) { return static_cast<int32_t>(std::strlen(text)); }

// At most count bytes of text, never half of a double-byte character.
std::string CutAtCharacter(const std::string& text, int32_t count) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t step = platform::IsCp932LeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
    // Steps over whole characters: with room for 3 bytes, two double-byte characters are cut to
    // the first one, 2 bytes long. A negative count gives an empty text.
    if (end + step > static_cast<size_t>(std::max(count, 0))) break;
    end += step;
  }
  return text.substr(0, end);
}

platform::Rect At(int32_t x, int32_t y, int32_t width, int32_t height) {
  return platform::Rect{x, y, x + width, y + height};
}

void Place(platform::Window& w, const platform::Rect& r) {
  // A very small window yields negative extents from the layout; they are held at 0.
  w.MoveWindow(r.left, r.top, std::max(r.right - r.left, 0), std::max(r.bottom - r.top, 0), true);
}

// The bar steps for a pane of `pixels` at that zoom: one hidden pixel per line, the visible
// share per page.
void BarSteps(BarSetting& s, int32_t pixels, double zoom) {
  // Example: 600 pixels at zoom 2 hide 600, so a line is 30000 / 600 = 50 and a page is 600 / 1200
  // of the bar, 15000. The lower limit of 1 avoids a division by zero when the zoom is so close to
  // 1 that no pixel is hidden.
  const int32_t hidden = std::max(RoundToInt(pixels * zoom - pixels), 1);
  s.Line = std::clamp(TruncateToInt(static_cast<double>(kTraceViewBarRange) / hidden), 1, kTraceViewBarRange);
  const int32_t whole = std::max(RoundToInt(pixels * zoom), 1);
  s.Page = std::clamp(RoundToInt(static_cast<double>(pixels) / whole * kTraceViewBarRange), 1, kTraceViewBarRange);
}

// Where an offset lies between 0 and room on the bar's 0..30000.
int32_t BarPosition(int64_t offset, int64_t room) {
  // These two tests also cover a room of zero or less, so the division is reached with a positive
  // room only.
  if (offset <= 0) return 0;
  if (offset >= room) return kTraceViewBarRange;
  return ClampToShort(RoundToInt(static_cast<double>(offset) / room * kTraceViewBarRange));
}

int32_t VerticalRoom(const ZeltoOtdrData& t) {
  // The part of the level range that is out of view, in thousandths of a dB: 40 dB at zoom 4
  // leaves 40000 - 10000 = 30000.
  return RoundToInt(t.DbRange * 1000.0) - RoundToInt(t.DbRange / UsableZoom(t.ViewState.YZoom) * 1000.0);
}

int32_t DiffOffset(const ZeltoOtdrData& t) {
  // Just a difference trace carries its level shift in the vertical scrolling; for other kinds it
  // is 0.
  return t.TraceKind == TraceKindDifference ? RoundToInt(DiffYShift() * t.DbRange * 1000.0) : 0;
}

// A bar moves the view only while the trace is zoomed in that direction and has a range there.
bool ScrollsX(const ZeltoOtdrData& t) { return t.ViewState.XZoom > 1.0 && t.Header->DistanceRange != 0; }
bool ScrollsY(const ZeltoOtdrData& t) { return t.ViewState.YZoom > 1.0 && t.DbRange != 0.0; }

}  // namespace

// ---- layout and scroll bars

TraceViewLayout LayoutTraceView(int32_t width, int32_t height, int32_t cw, int32_t ch, int32_t s) {
  TraceViewLayout l;
  // The margins around the pane grow with the font: a cell of 8 x 16 gives 58 on the left, 26 at
  // the top and 44 at the bottom.
  l.L = cw * 6 + 10;
  l.T = static_cast<int32_t>(ch * 1.5 + 2);
  l.B = ch + 28;
  const int32_t W = width, H = height, L = l.L, T = l.T, B = l.B;
  const int32_t gw = W - L - kRightMargin;
  const int32_t gh = H - T - B;
  // m is the top of the Y button. In a tall window the button ends at the pane's middle: with 8 x
  // 16 cells and a height of 600, gh is 530 and m is 255, so the button covers 255 to 291. In a
  // low window it is stacked upwards from the pane's bottom instead, but not above T.
  const int32_t m = gh / 2 < ch * 6 + 20 ? std::max(H - B - ch * 8 - 24, T) : gh / 2 + T - ch * 2 - 4;
  // t is the top of the flag texts, with the FIL and REF buttons below them. The middle case
  // starts one text line under the Y button. A tall pane anchors the group one line above the
  // pane's bottom, 440 for a height of 600, and a low pane sets it flush with that bottom. At the
  // limit of ch * 7 + 20 the tall and middle formulas meet, so the group does not jump while the
  // window is resized.
  int32_t t = gh / 2 + T + ch;
  if (gh / 2 >= ch * 7 + 20) {
    t = H - ch * 6 - B - 20;
  } else if (gh / 2 < ch * 6 + 20) {
    t = H - B - ch * 5 - 20;
  }
  const int32_t buttonX = L - (cw * 6 + 6) - 2;
  l.Pane = At(L, T, gw, gh);
  l.HorzBar = At(L - 16, H - 20, gw + 32, 16);
  l.VertBar = At(W - 18, T - 16, 16, gh + 32);
  l.XButton = At(W / 2 - cw * 7, H - B + 2, cw * 15, ch + 4);
  l.YButton = At(buttonX, m, cw * 6 + 6, ch * 2 + 4);
  // The three flag lines take 3 * ch + 12 pixels, which is where the buttons begin. DrawBand uses
  // the same spacing of ch + 4 for its lines.
  l.FilButton = At(buttonX, t + ch * 3 + 12, cw * 6 + 6, ch + 4);
  l.RefButton = At(buttonX, t + ch * 4 + 16, cw * 6 + 6, ch + 4);
  l.ShiftBar = At(L - s - 1, 1, s, ch + ch / 2);
  l.FlagTop = t;
  return l;
}

BarSetting HorizontalBarSetting(const ZeltoOtdrData& t, int32_t paneWidth) {
  BarSetting s;
  // An unzoomed trace, or one without a range, gets the default setting and no computed position.
  if (!t.Header || !ScrollsX(t)) return s;
  const double zoom = t.ViewState.XZoom;
  BarSteps(s, paneWidth, zoom);
  const int32_t range = t.Header->DistanceRange;
  const int32_t span = RoundToInt(range / zoom);
  // Example: a range of 100000 at zoom 4 shows 25000 and leaves a room of 75000; an offset of
  // 18750 is a quarter of it, position 7500. On a reversed trace that becomes 22500. HorzBarMoved
  // undoes exactly this.
  int32_t p = BarPosition(t.ViewState.XOffset, int64_t{range} - span);
  if (t.Reversed) p = kTraceViewBarRange - p;
  s.SetPosition = true;
  s.Position = p;
  return s;
}

BarSetting VerticalBarSetting(const ZeltoOtdrData& t, int32_t paneHeight, double diffYShift) {
  BarSetting s;
  if (!ScrollsY(t)) return s;
  BarSteps(s, paneHeight, t.ViewState.YZoom);
  // Held in 64 bits so that adding the shift can't overflow.
  int64_t offset = t.ViewState.YOffset;
  if (t.TraceKind == TraceKindDifference) offset += RoundToInt(diffYShift * t.DbRange * 1000.0);
  // The top of the bar is the highest level.
  s.SetPosition = true;
  // Example: 40 dB at zoom 4 has a room of 30000; an offset of 7500 stands at 7500 from the
  // bottom, position 22500.
  s.Position = kTraceViewBarRange - BarPosition(offset, VerticalRoom(t));
  return s;
}

// ---- the buttons

TraceViewButton::TraceViewButton(ZeltoMDIChildTraceView& view, const platform::Rect& place, int32_t style)
    : ZeltoButton(&view, place.left, place.top, std::max(place.right - place.left, 0),
                  std::max(place.bottom - place.top, 0), style),
      view_(view) {}

void XDivisionButton::DrawCaption(platform::Dc& dc) {
  const ZeltoOtdrData* t = CurrentTrace();
  if (!t) return;
  // A division is a tenth of the visible distance. The index of refraction takes part through the
  // distance factor, so this caption also depends on the trace's IOR and on the chosen unit.
  const int32_t span = RoundToInt(t->Header->DistanceRange / UsableZoom(t->ViewState.XZoom));
  const double perDivision = KmToUnit(span * 0.1 * ZeltoOtdrData::GetDistanceFactor(t->GetIor())) * 1e-6;
  char text[64];
  std::snprintf(text, sizeof text, "%.3lf%s/div", perDivision, UnitText());
  DrawCaptionText(dc, text);
}

void XDivisionButton::Clicked() { View().ZoomX(Which()); }

void YDivisionButton::DrawCaption(platform::Dc& dc) {
  const ZeltoOtdrData* t = CurrentTrace();
  if (!t) return;
  const int32_t cw = gZeltoResource ? gZeltoResource->GetCellWidth(0) : 8;
  const int32_t ch = gZeltoResource ? gZeltoResource->GetCellHeight(0) : 16;
  char text[32];
  // The pane counts eight divisions: 40 dB at zoom 4 shows 10000 thousandths, and an eighth of
  // that is printed as 1.25.
  std::snprintf(text, sizeof text, "%.2lf",
                RoundToInt(t->DbRange / UsableZoom(t->ViewState.YZoom) * 1000.0) * 0.125 * 0.001);
  const platform::Rect r = GetClientRect();
  int32_t x = (r.right - r.left) / 2 - Length(text) * cw / 2 + 2;
  // A text wider than the button starts at the left edge instead of being cut on both sides.
  if (x < 0) x = 2;
  dc.TextOut({x, 2}, text, Length(text));
  dc.TextOut({3, ch + 2}, "dB/div", 6);
}

void YDivisionButton::Clicked() { View().ZoomY(Which()); }

void FILButton::DrawCaption(platform::Dc& dc) {
  if (CurrentTrace()) DrawCaptionText(dc, "FIL");
}

void FILButton::Clicked() {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t || !gZeltoLib || !t->SupportsApproximation()) return;
  const int32_t on = Down() == kButtonDown ? 1 : 0;
  // The approximation is applied first, because the search that may follow has to work on the
  // changed trace. A trace without used events has no table to renew, so the handler ends after
  // this step.
  gZeltoLib->ApplyApproximation(on, 1);
  if (t->UsedEventCount() == 0) return;
  if (gAppData && gAppData->ReportRunning == 1) {
    // A running report keeps the analysis setting itself and analyses its masters again.
    gReportFlow->SetAnalysisSetting(on);
    return;
  }
  gZeltoLib->RunAutoSearch(1);
}

void REFButton::DrawCaption(platform::Dc& dc) {
  if (CurrentTrace()) DrawCaptionText(dc, "REF");
}

void REFButton::Clicked() {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t || !gZeltoLib) return;
  if (Down() != kButtonDown) {
    // -1 removes the reference point. Pressing the button puts it at the cursor; a negative cursor
    // means there is none, and nothing is set.
    gZeltoLib->SetReferencePoint(-1);
  } else if (t->Header->Cursor >= 0) {
    gZeltoLib->SetReferencePoint(t->Header->Cursor);
  }
}

// ---- the window

ZeltoMDIChildTraceView::ZeltoMDIChildTraceView(platform::MdiClient& client, const char* caption)
    : platform::MdiChild(client, caption) {
  WindowLayout layout;
  if (gZeltoLib) layout = gZeltoLib->GetWindowLayout(ViewTraceView);
  SetPlacement(layout.X, layout.Y, layout.Width, layout.Height);
  if (layout.ShowState == ShowMaximize) {
    SetStyle(Style() | platform::kWsMaximize);
  } else if (layout.ShowState == ShowMinimize) {
    SetStyle(Style() | platform::kWsMinimize);
  }
  SetBkgndColour(Palette(kLightGrey));
  // Starts as a 1 x 1 placeholder; PlaceShiftBar gives it its real place once the window exists.
  // The other controls wait for LayoutControls.
  shiftBar_ = new platform::ScrollBar(this, kTraceViewShiftBar, 0, 0, 1, 1, false);
  shiftBar_->SetStyle(platform::kWsChild | platform::kWsVisible);
  if (gZeltoResource) {
    cw_ = gZeltoResource->GetCellWidth(0);
    ch_ = gZeltoResource->GetCellHeight(0);
  }
  // A layout for size zero fills in the margins, so layout_ holds defined values before the first
  // LayoutControls.
  layout_ = LayoutTraceView(0, 0, cw_, ch_, platform::GetScreenMetrics().horizontalScrollBarHeight);
}

ZeltoMDIChildTraceView::~ZeltoMDIChildTraceView() {
  // Leaves the slot alone if another window has taken it, and empties it ahead of the closing
  // broadcast so that Open does not return this window any more.
  if (GetUpdateReceiver(ReceiverTraceView) == this) SetUpdateReceiver(ReceiverTraceView, nullptr);
  DropCachedTexts();
  Broadcast(UpdTraceViewClosed);
}

ZeltoMDIChildTraceView* ZeltoMDIChildTraceView::Open() {
  return dynamic_cast<ZeltoMDIChildTraceView*>(GetUpdateReceiver(ReceiverTraceView));
}

void ZeltoMDIChildTraceView::SetupWindow() {
  platform::MdiChild::SetupWindow();
  // The order counts: this call creates graph_, which UpdateView and SetFocus below need, and the
  // shift bar's range must be set before PlaceShiftBar reads it back. Registration comes last, so
  // Open finds the view only when it is complete.
  LayoutControls();
  shiftBar_->SetRange(-kShiftRange, kShiftRange);
  shiftBar_->SetLineMagnitude(kShiftStep);
  shiftBar_->SetPageMagnitude(kShiftStep);
  PlaceShiftBar();
  UpdateView(UpdTraceList);
  graph_->SetFocus();
  SetUpdateReceiver(ReceiverTraceView, this);
}

void ZeltoMDIChildTraceView::CleanupWindow() {
  if (GetUpdateReceiver(ReceiverTraceView) == this) SetUpdateReceiver(ReceiverTraceView, nullptr);
  platform::MdiChild::CleanupWindow();
}

DspWave* ZeltoMDIChildTraceView::GetWave(int32_t slot) const { return graph_ ? graph_->GetWave(slot) : nullptr; }

void ZeltoMDIChildTraceView::EvGetMinMaxInfo(platform::MinMaxInfo& info) {
  // Below this the band's texts and the buttons run into each other.
  info.minTrackSize = platform::Extent{cw_ * 50, static_cast<int32_t>(cw_ * 50 * 2.0 / 3.0)};
}

void ZeltoMDIChildTraceView::EvSize(uint32_t sizeType, const platform::Extent& clientSize) {
  platform::MdiChild::EvSize(sizeType, clientSize);
  // An empty client area, as when minimised, keeps the last layout.
  if (clientSize.cx <= 0 || clientSize.cy <= 0) return;
  Invalidate(true);
  LayoutControls();
  PlaceShiftBar();
}

void ZeltoMDIChildTraceView::LayoutControls() {
  // Child windows need an existing parent, so calls that arrive before creation are ignored.
  if (!IsCreated()) return;
  const platform::Rect c = GetClientRect();
  layout_ = LayoutTraceView(c.right - c.left, c.bottom - c.top, cw_, ch_,
                            platform::GetScreenMetrics().horizontalScrollBarHeight);
  const TraceViewLayout& l = layout_;
  auto size = [](const platform::Rect& r) { return platform::Extent{r.right - r.left, r.bottom - r.top}; };
  // First run: create the controls. Later runs move the same objects, so pointers to them stay
  // valid for as long as the view lives.
  if (!graph_) {
    graph_ = new TraceViewGraph(this);
    graph_->SetPlacement(l.Pane.left, l.Pane.top, std::max(size(l.Pane).cx, 0), std::max(size(l.Pane).cy, 0));
    graph_->Create();
    horzBar_ = new platform::ScrollBar(this, kTraceViewHorzBar, l.HorzBar.left, l.HorzBar.top, size(l.HorzBar).cx,
                                       size(l.HorzBar).cy, true);
    vertBar_ = new platform::ScrollBar(this, kTraceViewVertBar, l.VertBar.left, l.VertBar.top, size(l.VertBar).cx,
                                       std::max(size(l.VertBar).cy, 0), false);
    for (platform::ScrollBar* bar : {horzBar_, vertBar_}) {
      bar->SetStyle(platform::kWsChild | platform::kWsVisible);  // no tab stop
      bar->SetRange(0, kTraceViewBarRange);
      bar->Create();
    }
    xButton_ = new XDivisionButton(*this, l.XButton, kButtonRight);
    yButton_ = new YDivisionButton(*this, l.YButton, kButtonRight);
    filButton_ = new FILButton(*this, l.FilButton, FilStyle());
    refButton_ = new REFButton(*this, l.RefButton, RefStyle());
    for (ZeltoButton* b : {xButton_, yButton_, filButton_, refButton_}) b->Create();
  } else {
    Place(*graph_, l.Pane);
    Place(*horzBar_, l.HorzBar);
    Place(*vertBar_, l.VertBar);
    // FIL and REF get their style worked out again on each layout. That is why UpdTraceList calls
    // LayoutControls even though no size has changed: the buttons take on the state of the new
    // trace.
    auto restyle = [](ZeltoButton& b, const platform::Rect& r, int32_t style) {
      b.SetStyleAndPos(r.left, r.top, std::max(r.right - r.left, 0), std::max(r.bottom - r.top, 0), style);
    };
    restyle(*xButton_, l.XButton, kButtonRight);
    restyle(*yButton_, l.YButton, kButtonRight);
    restyle(*filButton_, l.FilButton, FilStyle());
    restyle(*refButton_, l.RefButton, RefStyle());
  }
  // The bars follow the trace the layout was made for.
  UpdateScrollBars();
}

int32_t ZeltoMDIChildTraceView::FilStyle() const {
  const ZeltoOtdrData* t = CurrentTrace();
  if (!t) return 0;
  int32_t style = kButtonToggle;
  if (t->ApproximationApplied == 1) style |= kButtonDown;
  // Shown but not clickable when the trace can't be approximated or combines both ends; the
  // pressed state is still visible.
  if (!t->SupportsApproximation() || t->TraceKind == TraceKindBothEnds) style |= kButtonDisabled;
  return style;
}

int32_t ZeltoMDIChildTraceView::RefStyle() const {
  const ZeltoOtdrData* t = CurrentTrace();
  if (!t) return 0;
  // A set reference point is tested before the cursor, so the button stays usable for removing the
  // point even when there is no cursor.
  if (t->Header->FixedPoints[FixedPointRef] >= 0) return kButtonToggle | kButtonDown;
  return t->Header->Cursor < 0 ? kButtonToggle | kButtonDisabled : kButtonToggle;
}

double ZeltoMDIChildTraceView::CurrentShift() const {
  const ZeltoOtdrData* t = CurrentTrace();
  const int32_t slot = CurrentSlot();
  if (!t || slot < 0 || !gAppData) return 0.0;
  // A fraction of the level range between -1 and 1. A difference trace has one shift of its own;
  // other traces have one per slot.
  return t->TraceKind == TraceKindDifference ? gAppData->DiffYShift : gAppData->YShift[slot];
}

void ZeltoMDIChildTraceView::PlaceShiftBar() {
  if (!shiftBar_ || !IsCreated()) return;
  Place(*shiftBar_, layout_.ShiftBar);
  int32_t min = 0, max = 0;
  shiftBar_->GetRange(min, max);
  // Maps the shift onto the bar: 0.25 gives 200 * 1.25 / 2 - 100 = 25. The sign is turned because
  // a bar's low end is at the top, where the greatest shift belongs, so the position is -25.
  const int32_t k = RoundToInt((max - min) * (CurrentShift() + 1.0) / 2.0 + min);
  if (shiftBar_->GetPosition() != -k) shiftBar_->SetPosition(-k);
}

void ZeltoMDIChildTraceView::UpdateScrollBars() {
  const ZeltoOtdrData* t = CurrentTrace();
  const platform::Rect& pane = layout_.Pane;
  const int32_t gw = pane.right - pane.left, gh = pane.bottom - pane.top;
  // The horizontal and vertical bars are created together, so one null test covers both.
  if (!t || !horzBar_ || gw <= 0 || gh <= 0) return;
  auto apply = [](platform::ScrollBar& bar, const BarSetting& s) {
    bar.SetLineMagnitude(s.Line);
    bar.SetPageMagnitude(s.Page);
    if (s.SetPosition) bar.SetPosition(s.Position);
  };
  apply(*horzBar_, HorizontalBarSetting(*t, gw));
  apply(*vertBar_, VerticalBarSetting(*t, gh, DiffYShift()));
}

void ZeltoMDIChildTraceView::EvChildNotify(int32_t childId, int32_t) {
  switch (childId) {
    case kTraceViewHorzBar: HorzBarMoved(); break;
    case kTraceViewVertBar: VertBarMoved(); break;
    case kTraceViewShiftBar: ShiftBarMoved(); break;
    default: break;
  }
}

void ZeltoMDIChildTraceView::HorzBarMoved() {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t || !ScrollsX(*t)) return;
  int32_t min = 0, max = 0;
  horzBar_->GetRange(min, max);
  int32_t p = horzBar_->GetPosition();
  // Flipped before the comparisons, so that max below means the far end of the trace in either
  // drawing direction.
  if (t->Reversed) p = min + max - p;
  const int32_t range = t->Header->DistanceRange;
  const int32_t span = RoundToInt(range / t->ViewState.XZoom);
  int32_t offset = 0;
  if (p >= max) {
    offset = range;  // read back clamped: the last page
  } else if (p > min) {
    // The inverse of HorizontalBarSetting: position 7500 with a room of 75000 gives 18750. The
    // product is formed in double, since in 32 bits it could overflow.
    offset = RoundToInt((static_cast<double>(range) - span) * (p - min) / (max - min));
  }
  t->ViewState.XOffset = offset;
  Broadcast(UpdDisplayRange);
}

void ZeltoMDIChildTraceView::VertBarMoved() {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t || !ScrollsY(*t)) return;
  int32_t min = 0, max = 0;
  vertBar_->GetRange(min, max);
  const int32_t p = vertBar_->GetPosition();
  int32_t offset = 0;
  // The top of the bar is the highest level and stores the whole range, the bottom stores 0. In
  // between, position 22500 with a room of 30000 gives 7500.
  if (p <= min) {
    offset = RoundToInt(t->DbRange * 1000.0);
  } else if (p < max) {
    offset = RoundToInt(static_cast<double>(VerticalRoom(*t)) * (max - p) / (max - min));
  }
  // VerticalBarSetting adds the difference shift before placing the bar, so it is taken off again
  // here; otherwise the view would drift by the shift with each move.
  t->ViewState.YOffset = offset - DiffOffset(*t);
  Broadcast(UpdDisplayRange);
}

void ZeltoMDIChildTraceView::ShiftBarMoved() {
  ZeltoOtdrData* t = CurrentTrace();
  const int32_t slot = CurrentSlot();
  if (!t || slot < 0 || !gAppData) return;
  int32_t min = 0, max = 0;
  shiftBar_->GetRange(min, max);
  const int32_t p = shiftBar_->GetPosition();
  // The top gives +1.0, the bottom -1.0, in steps of one percent.
  const double v = -RoundToInt((static_cast<double>(p - min) / (max - min) * 2.0 - 1.0) * 100.0) * 0.01;
  // Compared as rounded ten-thousandths, because products with 0.01 are not exact in floating
  // point. An unchanged shift ends here and saves the costly UpdTraceList, which rebuilds the
  // graph.
  if (RoundToInt(v * 10000.0) == RoundToInt(CurrentShift() * 10000.0)) return;
  if (t->TraceKind == TraceKindDifference) {
    gAppData->SetDiffYShift(v);
  } else {
    gAppData->SetYShift(slot, v);
  }
  Broadcast(UpdTraceList);
}

void ZeltoMDIChildTraceView::ZoomX(int32_t which) {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t) return;
  const double kmPerUnit = gZeltoLib ? gZeltoLib->DistanceUnitFactor(-1) : 1.0;
  const int32_t zoomed = t->StepDistanceZoom(which, kmPerUnit);
  // Called in a statement of its own: inside the || below, centring would be skipped whenever the
  // zoom had changed.
  const int32_t centred = t->CenterCursorX();
  if (zoomed || centred) Broadcast(UpdDisplayRange);
}

void ZeltoMDIChildTraceView::ZoomY(int32_t which) {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t) return;
  const int32_t zoomed = t->StepLevelZoom(which);
  // The level offset is passed along so that centring works on the level as shown, with the
  // trace's shift included.
  const int32_t centred = t->CenterCursorY(LevelOffsetOf(*t));
  if (zoomed || centred) Broadcast(UpdDisplayRange);
}

void ZeltoMDIChildTraceView::RenewCaption() {
  if (gZeltoLib) gZeltoLib->SetWindowCaption(*this, Text(kTraceViewTitle));
}

void ZeltoMDIChildTraceView::DropCachedTexts() {
  // An empty string means "not formatted yet"; EdgeText fills it at the next paint.
  leftText_.clear();
  rightText_.clear();
}

void ZeltoMDIChildTraceView::SetUpRefButton() {
  const ZeltoOtdrData* t = CurrentTrace();
  if (!refButton_) return;
  // The same rule as in RefStyle, applied through the setters so that the button need not be
  // placed again.
  if (!t || t->Header->FixedPoints[FixedPointRef] < 0) {
    refButton_->SetDown(0);
    refButton_->SetDisabled(!t || t->Header->Cursor < 0 ? kButtonDisabled : 0);
  } else {
    refButton_->SetDown(kButtonDown);
    refButton_->SetDisabled(0);
  }
}

void ZeltoMDIChildTraceView::UpdateView(int32_t code) {
  // Codes can arrive before LayoutControls has run. The other controls used below are created
  // together with graph_, so this one test covers them too.
  if (!graph_) return;
  const ZeltoOtdrData* t = CurrentTrace();
  switch (code) {
    case UpdColor:
      Invalidate(true);
      graph_->SetBackground(Palette(gAppData ? gAppData->BackgroundColor : 0));
      graph_->Invalidate(true);
      break;
    case UpdCursor:
      // A pressed REF button is left enabled whatever the cursor does, as it is the way to remove
      // the reference point.
      if (refButton_->Down() != kButtonDown)
        refButton_->SetDisabled(!t || t->Header->Cursor < 0 ? kButtonDisabled : 0);
      graph_->CursorChanged();
      break;
    case UpdCursorLink: Invalidate(true); break;
    case UpdEventEditMode:
    case UpdEventTable:
      graph_->BindEventMarks();
      graph_->Invalidate(true);
      break;
    case UpdFileName: RenewCaption(); break;
    case UpdLabel:
    case UpdLanguage:
      RenewCaption();
      Invalidate(true);
      break;
    case UpdMarker: graph_->MarkersChanged(); break;
    case UpdReferencePoint:
      // The edge distances are measured from the reference point, so both cached texts are out of
      // date.
      DropCachedTexts();
      Invalidate(true);
      SetUpRefButton();
      graph_->ReferenceChanged();
      break;
    case UpdSectionIor:
    case UpdDisplayRange:
      // A new section IOR changes the distances although the view stays put, so it needs the same
      // renewal as a new display range: edge texts, division captions and bars.
      DropCachedTexts();
      xButton_->Invalidate(true);
      yButton_->Invalidate(true);
      UpdateScrollBars();
      Invalidate(true);
      break;
    case UpdSlopeFit:
      graph_->BindSlopeFit();
      graph_->Invalidate(true);
      Invalidate(true);
      break;
    case UpdAnalysisCondition:
      DropCachedTexts();
      Invalidate(true);
      filButton_->SetDown(t && t->ApproximationApplied == 1 ? kButtonDown : 0);
      filButton_->Invalidate(true);
      xButton_->Invalidate(true);
      graph_->RebuildAll();
      break;
    case UpdUnit:
      DropCachedTexts();
      // The Y button is left out: its dB per division does not depend on the distance unit.
      xButton_->Invalidate(true);
      Invalidate(true);
      break;
    case UpdViewCondition:
      graph_->RefreshGridAndCursors();
      Invalidate(true);
      break;
    case UpdTraceList:
      // The graph is rebuilt first, because the edge texts are formatted from its wave at the next
      // paint. LayoutControls then renews the button states and the scroll bars for the new trace.
      graph_->Rebuild();
      DropCachedTexts();
      LayoutControls();
      PlaceShiftBar();
      RenewCaption();
      Invalidate(true);
      break;
    default: break;
  }
  // The graph receives the code last, after its marks, waves and the bars are up to date, and also
  // gets the codes that this switch ignores.
  graph_->UpdateView(code);
}

// ---- the band

const std::string& ZeltoMDIChildTraceView::EdgeText(std::string& cache, bool right) {
  const ZeltoOtdrData* t = CurrentTrace();
  const DspWave* wave = GetWave(-1);
  // Formatted on demand. If the trace, the wave or the library is absent the cache stays empty,
  // and the next paint tries again.
  if (cache.empty() && t && wave && gZeltoLib) {
    const platform::Rect range = wave->GetVisibleRange();
    cache = gZeltoLib->FormatDistanceFromReference(right ? range.right : range.left, t, false);
    cache += UnitText();
  }
  return cache;
}

void ZeltoMDIChildTraceView::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  // A text routine that reports a fault shows its box once the paint has ended.
  PaintGuard guard;
  dc.SetBackColour(Palette(kLightGrey));
  if (gZeltoResource) dc.SelectFont(gZeltoResource->GetFont(0));
  DrawBand(dc);
}

void ZeltoMDIChildTraceView::DrawBand(platform::Dc& dc) {
  const platform::Rect c = GetClientRect();
  const int32_t W = c.right - c.left, H = c.bottom - c.top;
  const int32_t L = layout_.L, T = layout_.T, B = layout_.B;
  // cw divides the title width below, so it must not be 0.
  const int32_t cw = std::max(cw_, 1), ch = ch_;
  ZeltoOtdrData* t = CurrentTrace();
  const int32_t slot = CurrentSlot();

  // The colour key of the current trace.
  const platform::Colour key = t && gAppData ? Palette(gAppData->WaveformColor[slot]) : BkgndColour();
  dc.FillRect(platform::Rect{L + 1, 1, L + ch - 1, ch - 1}, platform::Brush{platform::BrushStyle::Solid, key});

  std::string title = Text(kLabelText);
  if (t) {
    char label[kLabelLength + 1];
    title += ' ';
    title += t->GetLabel(label, sizeof label);
  }
  // Example: a width of 800 with 8 x 16 cells leaves (800 - 58 - 20 - 26) / 8 - 2 = 85 bytes. The
  // cut keeps the label clear of the range text on the right.
  title = CutAtCharacter(title, std::max(0, (W - L - kRightMargin - T) / cw - 2));
  dc.TextOut({L + cw * 4, 0}, title.c_str(), static_cast<int32_t>(title.size()));
  // Without a trace the band consists of the blank key and the word for the label.
  if (!t) return;

  char text[64];
  std::snprintf(text, sizeof text, " %.0lf%s", RoundToInt(KmToUnit(t->Header->DistanceRange)) * 1e-6, UnitText());
  // Right-aligned by counting cells, which presumes a fixed-pitch font: five characters of 8
  // pixels start at 800 - 20 - 40 = 740.
  dc.TextOut({W - kRightMargin - Length(text) * cw, 0}, text, Length(text));

  if (DspWave* wave = GetWave(-1)) {
    DspFPMask mask(*wave);
    mask.Left = L;
    mask.BaseY = T;
    mask.Height = ch;
    mask.Draw(dc);
  }

  const std::string& left = EdgeText(leftText_, false);
  const int32_t leftLength = static_cast<int32_t>(left.size());
  // Centred under the pane's left edge: a text of 7 characters starts 3 cells before it.
  dc.TextOut({L - (leftLength / 2) * cw, H - B}, left.c_str(), leftLength);
  // While averaging runs, its progress takes the place of the right edge distance.
  if (gAppData && gAppData->Average == 1) {
    std::snprintf(text, sizeof text, "AVG'NG%3d%%", RoundToInt(t->GetAveragingProgress() * 100.0));
    dc.TextOut({W - kRightMargin - Length(text) * cw, H - B}, text, Length(text));
  } else {
    const std::string& right = EdgeText(rightText_, true);
    const int32_t rightLength = static_cast<int32_t>(right.size());
    dc.TextOut({W - kRightMargin - rightLength * cw, H - B}, right.c_str(), rightLength);
  }

  // The button column starts at L - cw * 6 - 8. The extra one and a half cells and 3 pixels centre
  // a three-letter flag over the buttons: at 8 pixels per cell, 24 pixels of text in a width of
  // 54.
  const int32_t flagX = L - cw * 6 - 8 + (cw * 3) / 2 + 3;
  const int32_t top = layout_.FlagTop;
  if (gAppData && gAppData->CursorLink == 1) dc.TextOut({flagX, top + 2}, Text(kLinkText), -1);
  if (gAppData && gAppData->SlopeFit == 1) dc.TextOut({flagX, top + ch + 6}, Text(kSlopeFitText), -1);
  // Drawn for any trace, unlike the two flags above it, whose lines stay blank when they are off;
  // the positions do not close up.
  dc.TextOut({flagX, top + 2 * ch + 10}, Text(t->IsTwoPointMethod() ? kTpaText : kLsaText), -1);

  if (shiftBar_ && slot >= 0) {
    std::snprintf(text, sizeof text, "%4d%%", RoundToInt(CurrentShift() * 100.0));
    const platform::Rect& bar = layout_.ShiftBar;
    // The text ends just left of the shift bar, at half its height. The former alignment is put
    // back because the other texts of the band count on it.
    const uint32_t oldAlign = dc.SetTextAlign(platform::kAlignRight);
    dc.TextOut({bar.left - 1, bar.top + (bar.bottom - bar.top) / 2 - ch / 2}, text, Length(text));
    dc.SetTextAlign(oldAlign);
  }
}
