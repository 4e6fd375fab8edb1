/*
 * Runs the total table editor, an MDI child window that works on a copy of the global report until
 * it closes. The window owns the copy, the shared editor data and a client area holding a grid
 * pane on the left and a button pane on the right. Notification codes enter at the window, which
 * updates its own state and frame bars first, then pass through the client to both panes. Scroll
 * positions are kept as a share of a fixed range and turned into pixel offsets when the client
 * lays out its panes. On closing, the destructor either installs the copy as the global report or
 * puts back the values taken at opening.
 */
#include "tables/TotalTableEdit.h"

#include <algorithm>
#include <cstdio>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/MdiClient.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/ScreenMetrics.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tables/TteOperate.h"
#include "tables/TtePreview.h"

// Rewrites the column labels from left to right, with slot as the running position after the
// events. With 4 events, both references, format 3 and total loss on, REF1 takes slot 0, F1 to F4
// take 1 to 4, END 5, REF2 6, an empty label 7 and the total loss name 8 and 9.
void ResetColumnLabels(ReportData& data) {
  const int32_t refs = data.GetRefColumns();
  const bool ref1 = refs == RefColumnsRef1 || refs == RefColumnsBoth;
  if (ref1) {
    data.SetColumnLabel(0, "REF1");
    char text[16];
    for (int32_t i = 1; i < kColumnLabels; ++i) {
      if (i < kNamedColumns)
        std::snprintf(text, sizeof text, "F%d", i);
      else
        text[0] = 0;
      data.SetColumnLabel(i, text);
    }
  } else {
    data.InitColumnLabels();
  }
  // A master with more events than slots: the slot setter drops what lies past the last one.
  int32_t slot = data.GetEventNum() + (ref1 ? 1 : 0);
  // END overwrites the label the loop may have put in this slot, so it has to come after the loop.
  data.SetColumnLabel(slot++, "END");
  if (data.GetTableFormat() == 3 && (refs == RefColumnsRef2 || refs == RefColumnsBoth))
    data.SetColumnLabel(slot++, "REF2");
  if (data.GetTableTotalLoss() == 1) {
    data.SetColumnLabel(slot++, "");
    data.SetColumnLabel(slot++, data.GetTableTotalLossName());
    if (data.GetTableFormat() != 1 && data.GetTableFormat() != 2)
      data.SetColumnLabel(slot++, data.GetTableTotalLossName());
  }
  // Clears the labels left over to the right of the table, such as the F numbers past the last
  // event.
  for (; slot < kColumnLabels; ++slot) data.SetColumnLabel(slot, "");
}

// Decides which frame bars are needed and splits the client area between them. With a 300 x 200
// client, a 290 x 250 extent and bars of 16, the height calls for the vertical bar; the 284 left
// is narrower than 290, so the horizontal bar comes too. The client becomes 284 x 184, and the 16
// x 16 corner belongs to neither bar.
TteFrameLayout LayoutTteFrame(int32_t clientWidth, int32_t clientHeight, int32_t extentWidth, int32_t extentHeight,
                              int32_t hBarHeight, int32_t vBarWidth) {
  TteFrameLayout out;
  int32_t right = clientWidth;
  int32_t bottom = clientHeight;
  if (right < extentWidth) {
    out.horizontalBar = true;
    bottom -= hBarHeight;
  }
  // The height is tested after the horizontal bar has taken its share: an extent of 190 fits in
  // 200 but not in the 184 left above a bar of 16.
  if (bottom < extentHeight) {
    out.verticalBar = true;
    right -= vBarWidth;
    // The vertical bar may make the pane too narrow after all.
    if (!out.horizontalBar && right < extentWidth) {
      out.horizontalBar = true;
      bottom -= hBarHeight;
    }
  }
  out.client = {0, 0, right, bottom};
  if (out.horizontalBar) out.horizontal = {0, bottom, right, bottom + hBarHeight};
  if (out.verticalBar) out.vertical = {right, 0, right + vBarWidth, bottom};
  return out;
}

void TteSharedArrays::Take(const ReportData& data) {
  fiberLength_.resize(kMaxReportCores);
  totalLoss_.resize(kMaxReportCores);
  for (int32_t i = 0; i < kMaxReportCores; ++i) {
    fiberLength_[i] = data.GetFiberLength(i);
    totalLoss_[i] = data.GetTotalLoss(i);
  }
}

// Writes back what Take stored. Before the first Take the vectors are empty and nothing is
// written.
void TteSharedArrays::Restore(ReportData& data) const {
  for (size_t i = 0; i < fiberLength_.size(); ++i) {
    data.SetFiberLength(static_cast<int32_t>(i), fiberLength_[i]);
    data.SetTotalLoss(static_cast<int32_t>(i), totalLoss_[i]);
  }
}

// ---- Panes

void PrepareTteDc(platform::Dc& dc, platform::Colour background) {
  dc.SetBackColour(background);
  dc.SetBackMode(platform::BackMode::Transparent);
  if (gZeltoResource) dc.SelectFont(gZeltoResource->GetFont(0));
}

TteBase::TteBase(platform::Window* parent, TteData& data) : platform::Window(parent), data_(&data) {
  SetStyle(platform::kWsChild | platform::kWsVisible);
  SetBkgndColour(ZeltoResource::GetColor(kTteBackground));
}

void TteBase::Paint(platform::Dc& dc, bool, const platform::Rect&) { PrepareTteDc(dc, BkgndColour()); }

// Edits, lists and scroll bars keep the system's colours; the rest sit on the light grey.
void TteBase::EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) {
  // The base fills in both colours first; only the background is replaced, so the text colour
  // stays as the base set it.
  platform::Window::EvCtlColor(control, kind, text, back);
  if (kind == platform::kCtlColorEdit || kind == platform::kCtlColorListBox || kind == platform::kCtlColorScrollBar)
    return;
  back = ZeltoResource::GetColor(kTteBackground);
}

namespace {

// The static is built on first call, so the makers are ready whenever the first client or
// SetTtePaneMakers asks for them.
TtePaneMakers& PaneMakers() {
  static TtePaneMakers makers{[](TteClient& parent, TteData& data) { return new TtePreview(parent, data); },
                              [](TteClient& parent, TteData& data) { return new TteOperate(parent, data); }};
  return makers;
}

void Place(platform::Window& w, int32_t x, int32_t y, int32_t width, int32_t height) {
  w.MoveWindow(x, y, std::max(width, 0), std::max(height, 0), true);
  w.Invalidate(true);
}

}  // namespace

// Hands back the previous makers so the caller can reinstate them. Clients that already exist keep
// their panes, as the makers are read only in the TteClient constructor.
TtePaneMakers SetTtePaneMakers(TtePaneMakers makers) {
  TtePaneMakers old = std::move(PaneMakers());
  PaneMakers() = std::move(makers);
  return old;
}

// An empty maker leaves its pane out, which is why the other methods test each pane pointer before
// use.
TteClient::TteClient(platform::Window* parent, TteData& data) : TteBase(parent, data) {
  const TtePaneMakers& makers = PaneMakers();
  if (makers.preview) preview_ = makers.preview(*this, data);
  if (makers.operate) operate_ = makers.operate(*this, data);
}

platform::Extent TteClient::GetExtent() const {
  const platform::Extent grid = preview_ ? preview_->GetExtent() : platform::Extent{0, 0};
  const platform::Extent panel = operate_ ? operate_->GetExtent() : platform::Extent{0, 0};
  // The panes stand side by side, so widths add up while the taller one sets the height.
  return {grid.cx + panel.cx, std::max(grid.cy, panel.cy)};
}

int32_t TteClient::Notify(int32_t code) {
  // The offset is brought up to date before the panes hear the code, so they already stand in
  // their new places.
  if (code == TteNotifyFrameHScroll || code == TteNotifyFrameVScroll) UpdateScrollOffsets();
  if (preview_) preview_->Notify(code);
  if (operate_) operate_->Notify(code);
  return 1;
}

void TteClient::EvSize(uint32_t sizeType, const platform::Extent& clientSize) {
  TteBase::EvSize(sizeType, clientSize);
  LayoutPanes();
  const platform::Extent extent = GetExtent();
  TteData& data = GetTteData();
  // The steps depend on the new client size, and a position reset here must be in the state before
  // the two scroll codes are sent.
  SetTteFrameSteps(data.GetScrollState(TteFrameHScroll), extent.cx, clientSize.cx);
  SetTteFrameSteps(data.GetScrollState(TteFrameVScroll), extent.cy, clientSize.cy);
  data.Notify(TteNotifyFrameHScroll);
  data.Notify(TteNotifyFrameVScroll);
}

// The button panel keeps its width at the right edge; the grid container takes the rest.
void TteClient::LayoutPanes() {
  const platform::Rect c = GetClientRect();
  const platform::Extent extent = GetExtent();
  // The panes are never laid out smaller than their extent; the part that doesn't fit is reached
  // by scrolling. With a client of 500, an extent of 700, a panel of 100 and an offset of -200,
  // the grid runs from -200 to 400 and the panel from 400 to 500.
  const int32_t width = std::max(c.right - c.left, extent.cx);
  const int32_t height = std::max(c.bottom - c.top, extent.cy);
  const int32_t panel = operate_ ? operate_->GetExtent().cx : 0;
  if (preview_) Place(*preview_, offset_.x, offset_.y, width - panel, height);
  if (operate_) Place(*operate_, width - panel + offset_.x, offset_.y, panel, height);
}

void TteClient::UpdateScrollOffsets() {
  const platform::Rect c = GetClientRect();
  const platform::Extent extent = GetExtent();
  const TteData& data = GetTteData();
  const platform::Point offset{TteScrollOffset(data.GetScrollFraction(TteFrameHScroll), extent.cx, c.right - c.left),
                               TteScrollOffset(data.GetScrollFraction(TteFrameVScroll), extent.cy, c.bottom - c.top)};
  // Place repaints even when nothing moves, so an unchanged offset ends here.
  if (offset.x == offset_.x && offset.y == offset_.y) return;
  offset_ = offset;
  LayoutPanes();
}

void SetTteFrameSteps(TteScrollState& state, int32_t extent, int32_t client) {
  // Content that fits goes back to the start, and the return also keeps the divisions below away
  // from a zero excess.
  if (extent <= client) {
    state.Position = state.Minimum;
    return;
  }
  const double range = static_cast<double>(state.Maximum) - state.Minimum;
  const double excess = static_cast<double>(extent) - client;
  // One line step is about one pixel and one page step about one client width or height. For a
  // range of 10000, an extent of 3000 and a client of 1000, the excess is 2000, giving steps of 5
  // and 5000. The lower bound of 1 keeps the bar moving when the excess is so large that the
  // quotient rounds to 0.
  state.LineStep = std::max<int32_t>(ClampToShort(RoundToInt(range / excess)), 1);
  state.PageStep = std::max<int32_t>(ClampToShort(RoundToInt(range * client / excess)), 1);
}

// The result is zero or negative while the extent exceeds the client: a fraction of 0.5 with 3000
// and 1000 gives -1000. For content that fits, the fraction has to be 0, or the panes would shift
// to the right.
int32_t TteScrollOffset(double fraction, int32_t extent, int32_t client) {
  return -RoundToInt(fraction * (static_cast<double>(extent) - client));
}

// ---- The window

namespace {

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

std::unique_ptr<ReportData> MakeWorkingCopy() {
  BeginWaitCursor();
  auto copy = std::make_unique<ReportData>(GlobalReportData());
  EndWaitCursor();
  return copy;
}

int32_t CellWidth() { return gZeltoResource ? gZeltoResource->GetCellWidth(0) : 8; }
int32_t CellHeight() { return gZeltoResource ? gZeltoResource->GetCellHeight(0) : 16; }

}  // namespace

// The initialiser of data_ dereferences copy_, so copy_ must stay declared before data_ in the
// class.
TotalTableEdit::TotalTableEdit(platform::MdiClient& client)
    : platform::MdiChild(client, Text(kTteCaptionText)),
      copy_(MakeWorkingCopy()),
      data_(std::make_unique<TteData>(this, *copy_, CellWidth(), CellHeight())) {
  const platform::Rect area = client.GetClientRect();
  SetPlacement(16, 16, area.right - area.left - 32, area.bottom - area.top - 32);
  SetStyle(Style() | platform::kWsMaximize);
  SetIcon(kTteIcon);
  SetBkgndColour(ZeltoResource::GetColor(kTteBackground));
  // Labels first, so that the panes start from the ones they show.
  if (gReportFlow->GetChangeState() != 0) ResetColumnLabels(*copy_);
  hBar_ = new platform::ScrollBar(this, kTteFrameHBar, 0, 0, 1, 1, true);
  vBar_ = new platform::ScrollBar(this, kTteFrameVBar, 0, 0, 1, 1, false);
  for (platform::ScrollBar* bar : {hBar_, vBar_}) bar->SetStyle(platform::kWsChild);  // no tab stop, shown when needed
  client_ = new TteClient(this, *data_);
  // The panes have computed the lengths and losses of the shared arrays by now.
  atOpening_.Take(*copy_);
}

TotalTableEdit::~TotalTableEdit() {
  // The panes read the copy and the shared record, so they go before either.
  delete client_;
  client_ = nullptr;
  if (applied_ == 1) {
    // release gives up ownership of the copy to the global slot; the record it replaces comes back
    // and is deleted here.
    delete InstallGlobalReportData(copy_.release());
  } else {
    // Edits to the shared arrays reach beyond the copy, so dropping the copy alone would not undo
    // them. The restore needs the copy alive and so precedes the reset.
    atOpening_.Restore(*copy_);
    copy_.reset();
  }
  // The copy has left copy_ by now on both paths, so the destructor of TteData must not use the
  // report.
  data_.reset();
}

void TotalTableEdit::SetupWindow() {
  platform::MdiChild::SetupWindow();
  hBar_->SetRange(0, 10000);
  vBar_->SetRange(0, 10000);
  Notify(TteNotifyFocus);
}

void TotalTableEdit::CleanupWindow() {
  // The end of the report is posted, so it runs once the copy is in place or gone.
  gReportFlow->PostCancel(applied_);
  platform::MdiChild::CleanupWindow();
}

int32_t TotalTableEdit::Notify(int32_t code) {
  switch (code) {
    case TteNotifyEnd:
      // Set before the close is posted, because CleanupWindow and the destructor read it to choose
      // between applying and dropping the edits.
      applied_ = 1;
      PostClose();
      break;
    case TteNotifyCancel:
      PostClose();
      break;
    case TteNotifyHelp:
      if (gZeltoLib) gZeltoLib->ShowHelp(this, kTteHelpTopic);
      break;
    case TteNotifyFrameHScroll:
      data_->ApplyScrollState(*hBar_, TteFrameHScroll);
      break;
    case TteNotifyFrameVScroll:
      data_->ApplyScrollState(*vBar_, TteFrameVScroll);
      break;
    default:
      break;
  }
  // Every code goes on to the panes, including those handled above; 0 means there is no client to
  // take it.
  return client_ ? client_->Notify(code) : 0;
}

void TotalTableEdit::Paint(platform::Dc& dc, bool, const platform::Rect&) { PrepareTteDc(dc, BkgndColour()); }

void TotalTableEdit::EvSize(uint32_t sizeType, const platform::Extent& clientSize) {
  platform::MdiChild::EvSize(sizeType, clientSize);
  LayoutFrame(clientSize);
}

// Needs client_ to exist, since its extent decides on the bars. A bar that isn't needed is only
// hidden and keeps its last place.
void TotalTableEdit::LayoutFrame(const platform::Extent& clientSize) {
  const platform::ScreenMetrics m = platform::GetScreenMetrics();
  const platform::Extent extent = client_->GetExtent();
  const TteFrameLayout l = LayoutTteFrame(clientSize.cx, clientSize.cy, extent.cx, extent.cy,
                                          m.horizontalScrollBarHeight, m.verticalScrollBarWidth);
  Place(*client_, 0, 0, l.client.right, l.client.bottom);
  auto placeBar = [](platform::ScrollBar& bar, bool needed, const platform::Rect& r) {
    if (needed) {
      bar.MoveWindow(r.left, r.top, std::max(r.right - r.left, 0), std::max(r.bottom - r.top, 0), true);
      bar.ShowWindow(platform::kSwShow);
    } else {
      bar.ShowWindow(platform::kSwHide);
    }
  };
  placeBar(*hBar_, l.horizontalBar, l.horizontal);
  placeBar(*vBar_, l.verticalBar, l.vertical);
}

void TotalTableEdit::EvChildNotify(int32_t childId, int32_t code) {
  if (childId != kTteFrameHBar && childId != kTteFrameVBar) {
    platform::MdiChild::EvChildNotify(childId, code);
    return;
  }
  platform::ScrollBar& bar = GetFrameBar(childId);
  bar.SetFocus();
  const bool horizontal = childId == kTteFrameHBar;
  // The bar's position goes into the shared state first; Notify then sets the bar from that state
  // and moves the panes by it.
  data_->ReadScrollBar(bar, horizontal ? TteFrameHScroll : TteFrameVScroll);
  Notify(horizontal ? TteNotifyFrameHScroll : TteNotifyFrameVScroll);
}

// Returns 1 once the window is created, and 0 when there is no global report or creation fails.
// The report is tested first because the constructor copies it.
int32_t OpenTotalTableEdit(platform::MdiClient& client) {
  if (!GlobalReportData()) return 0;
  auto* editor = new TotalTableEdit(client);
  if (!editor->Create()) {
    delete editor;
    return 0;
  }
  return 1;
}
