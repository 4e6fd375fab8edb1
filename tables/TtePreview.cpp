/*
 * Lays out and runs the table part of the editor: header rows for labels, event types, distances
 * and loss types, the fibre names at the left, the value grid and two scroll bars. The panes share
 * one scroll fraction per direction in TteData and turn it into their own pixel origin, which
 * keeps columns and rows in line. A change made in one pane is written to the report, announced
 * through TteData, and handed back by TtePreview to every pane. The base edit pane holds the
 * common cycle of selecting a cell, opening the edit box, storing and closing; derived panes
 * supply geometry, limits and text.
 */
#include "tables/TtePreview.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/Input.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/ScreenMetrics.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "tables/TteDataEdit.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoControls.h"

namespace {

constexpr int32_t kWhite = 15;
constexpr int32_t kBlack = 0;
// Slots a header pane shows and edits: the 106 labels, the last few kept free.
constexpr int32_t kLastShownSlot = 104;
// Names beyond the cores in use are blanked up to this bound, and rows at or past it can be
// neither selected nor painted.
constexpr int32_t kCoreSlots = 1000;

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

// The first page column whose slot the editable header rows stop at.
int32_t HeaderSlotEnd(const ReportData& r) { return 101 + r.HasRef1Column() + r.GetTrailingColumnCount(); }

}  // namespace

// Falls back to 1.0 without the library object, so distances then stay in their stored unit.
double TteKmPerUnit() { return gZeltoLib ? gZeltoLib->DistanceUnitFactor(-1) : 1.0; }

// ---- Layout

TteGridLayout LayoutTteGrid(int32_t width, int32_t height, int32_t cw, int32_t ch, int32_t cores, bool twoSub,
                            int32_t vBarWidth, int32_t hBarHeight) {
  TteGridLayout l;
  const int32_t row = ch + 8;
  const int32_t left = 8 * cw + 9;
  // For cw 8 the width is 72 + 577 + 2 = 651. For ch 16 and 12 cores without the loss-type row,
  // the height is 48 + 24 + 24 + 289 + 2 = 387.
  const int32_t neededWidth = (8 * cw + 8) + (64 * cw + 65) + 2;
  const int32_t neededHeight = (2 * ch + 16) + row + row + (row * cores + 1) + 2 + (twoSub ? row : 0);
  int32_t usableWidth = width;
  int32_t usableHeight = height;
  // One bar can call for the other, so the order matters. A pane of 660 by 380 with bars of 16 is
  // wide enough for 651 but too low for 387; the vertical bar leaves 644, which now needs the
  // horizontal bar too, and the height falls to 364.
  if (usableWidth < neededWidth) {
    l.horizontalBar = true;
    usableHeight -= hBarHeight;
  }
  if (usableHeight < neededHeight) {
    l.verticalBar = true;
    usableWidth -= vBarWidth;
    if (!l.horizontalBar && usableWidth < neededWidth) {
      l.horizontalBar = true;
      usableHeight -= hBarHeight;
    }
  }
  // When there is room to spare the frame closes around the table instead of filling the pane.
  l.right = std::min(usableWidth, neededWidth) - 1;
  l.bottom = std::min(usableHeight, neededHeight) - 1;
  l.rowA = 1;
  l.rowB = l.rowA + 2 * ch + 16;
  l.rowC = l.rowB + row;
  l.rowD = l.rowC + row;
  // Without two sub-columns this equals rowD, so the loss-type pane gets no height and the values
  // move up.
  l.dataTop = l.rowD + (twoSub ? row : 0);
  l.item = {left, l.rowA, l.right, l.rowB};
  l.eventType = {left, l.rowB, l.right, l.rowC};
  // The distances start 2 cw further left than the other panes. Their content is wider by the same
  // 2 cw, so the part that does not fit is equal and one scroll fraction moves them all by the
  // same pixels.
  l.distance = {6 * cw + 9, l.rowC, l.right, l.rowD};
  l.lossType = {left, l.rowD, l.right, l.dataTop};
  l.fiberNum = {1, l.dataTop, left, l.bottom};
  l.dataEdit = {left, l.dataTop, l.right, l.bottom};
  // The bars lie just outside the frame, next to the cells only, and not along the labels at the
  // left or the header rows above.
  if (l.horizontalBar) l.horizontal = {left, l.bottom + 1, l.right, l.bottom + 1 + hBarHeight};
  if (l.verticalBar) l.vertical = {l.right + 1, l.dataTop, l.right + 1 + vBarWidth, l.bottom};
  return l;
}

// The result is added to content coordinates, so it is zero or negative once scrolled; content
// that fits stays at 0 whatever the fraction says.
int32_t TteOrigin(double fraction, int32_t content, int32_t client) {
  return content > client ? TteScrollOffset(fraction, content, client) : 0;
}

// ---- TteGridPane

platform::Point TteGridPane::Origin() const {
  const platform::Rect c = GetClientRect();
  const platform::Extent e = ContentExtent();
  const TteData& d = GetTteData();
  // A pane that does not scroll along an axis keeps 0 there, whatever the shared state holds.
  return {ScrollsHorizontally() ? TteOrigin(d.GetScrollFraction(TteGridHScroll), e.cx, c.right) : 0,
          ScrollsVertically() ? TteOrigin(d.GetScrollFraction(TteGridVScroll), e.cy, c.bottom) : 0};
}

bool TteGridPane::TwoSub() const { return IsTteTwoSubColumns(GetReportData()); }

// Turns a content rectangle into client coordinates. Mouse points take the opposite way, with the
// origin subtracted.
platform::Rect TteGridPane::Moved(const platform::Rect& r) const {
  const platform::Point o = Origin();
  return {r.left + o.x, r.top + o.y, r.right + o.x, r.bottom + o.y};
}

void TteGridPane::Line(platform::Dc& dc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) const {
  const platform::Point o = Origin();
  dc.MoveTo({x1 + o.x, y1 + o.y});
  dc.LineTo({x2 + o.x, y2 + o.y});
}

// Clears a cell inside its grid lines and writes the text centred. The previous pen and brush are
// put back, so later drawing is not left with white ones.
void TteGridPane::WhiteCell(platform::Dc& dc, const platform::Rect& cell, const char* text) const {
  const platform::Rect r = Moved(cell);
  if (gZeltoResource) {
    const platform::Pen pen = dc.SelectPen(gZeltoResource->GetPen(kWhite));
    const platform::Brush brush = dc.SelectBrush(gZeltoResource->GetBrush(kWhite));
    dc.Rectangle({r.left + 1, r.top + 1, r.right, r.bottom});
    dc.SelectPen(pen);
    dc.SelectBrush(brush);
  }
  dc.TextOut({r.left + GetTteData().CenterOffset(text, cell.right - cell.left), r.top + 4}, text, -1);
}

void TteGridPane::CentredText(platform::Dc& dc, int32_t x, int32_t width, int32_t y, const char* text) const {
  const platform::Point o = Origin();
  dc.TextOut({x + GetTteData().CenterOffset(text, width) + o.x, y + o.y}, text, -1);
}

// ---- TteEditPane

TteEditPane::TteEditPane(platform::Window* parent, TteData& data, int32_t editLimit) : TteGridPane(parent, data) {
  edit_ = new ZeltoTEdit(this, kTtePaneEdit, "", 0, 0, 10, 10, editLimit + 1);
  // The style has no visible flag, so the box stays hidden until a cell is opened.
  edit_->SetStyle(platform::kWsChild);
}

void TteEditPane::SetupWindow() {
  TteGridPane::SetupWindow();
  if (gZeltoResource) edit_->SetWindowFont(gZeltoResource->GetFont(0), false);
  edit_->ShowWindow(platform::kSwHide);
}

// One pixel more on each side, so that the grid lines around the cell are drawn again as well.
void TteEditPane::InvalidateCell(int32_t column, int32_t row) {
  const platform::Rect r = Moved(CellRect(column, row));
  InvalidateRect({r.left - 1, r.top - 1, r.right + 2, r.bottom + 2}, true);
}

// An open edit is stored before current_ changes, because StoreEdit works out its target from the
// selection; later, the text would go to the new cell. A refused cell leaves everything as it was,
// open edit included.
bool TteEditPane::SelectCell(int32_t column, int32_t row) {
  if (!CanSelect(column, row)) return false;
  if (IsEditing()) StoreEdit();
  InvalidateCell(current_.x, current_.y);
  InvalidateCell(column, row);
  current_ = {column, row};
  Selected();
  const platform::Rect cell = Moved(CellRect(column, row));
  const platform::Rect c = GetClientRect();
  // Scrolls only when part of the cell is out of view, so moving among visible cells does not
  // shift the grid.
  if (cell.left < 0 || cell.top < 0 || cell.right > c.right || cell.bottom > c.bottom) ScrollIntoView(cell);
  return true;
}

// This version moves sideways only. The early exit also keeps the divisor below positive.
void TteEditPane::ScrollIntoView(const platform::Rect& cell) {
  const platform::Rect c = GetClientRect();
  const platform::Extent e = ContentExtent();
  if (e.cx <= c.right) return;
  int32_t dx = 0;
  if (cell.right > c.right) dx = c.right - cell.right;
  // Tested last, so the left edge wins when the cell is wider than the pane. A cell cut off at the
  // right moves left by just the missing pixels.
  if (cell.left + dx < 0) dx = -cell.left;
  const int32_t origin = Origin().x + dx;
  GetTteData().SetScrollFraction(TteGridHScroll, -static_cast<double>(origin) / (e.cx - c.right));
  GetTteData().Notify(TteNotifyGridHScroll);
}

// The box stays inside the grid lines, and its size is held at zero or more.
void TteEditPane::PlaceEdit() {
  const platform::Rect r = Moved(CellRect(current_.x, current_.y));
  edit_->MoveWindow(r.left + 1, r.top + 1, std::max(r.right - r.left - 1, 0), std::max(r.bottom - r.top - 1, 0), true);
}

// Loads the text, then shows the box with all of it selected, so typing replaces the value.
// editing_ is set before the focus moves, so the pane no longer draws its focus frame.
void TteEditPane::OpenEdit() {
  if (!CanEdit(current_.x, current_.y)) return;
  PlaceEdit();
  edit_->SetText(LoadText().c_str());
  editing_ = true;
  edit_->ShowWindow(platform::kSwShow);
  edit_->SetSelection(0, -1);
  edit_->SetFocus();
  InvalidateCell(current_.x, current_.y);
}

// Hiding a box that has the focus makes it report the loss, and closing_ keeps EvChildNotify from
// taking that as the user leaving. Reloading the text drops what was typed, which is how Esc
// discards; after a store it brings in the stored form.
void TteEditPane::CloseEdit() {
  closing_ = true;
  edit_->SetText(LoadText().c_str());
  editing_ = false;
  edit_->ShowWindow(platform::kSwHide);
  closing_ = false;
  InvalidateCell(current_.x, current_.y);
}

void TteEditPane::PaintFocusFrame(platform::Dc& dc) const {
  if (!focused_ || IsEditing()) return;
  const platform::Rect r = Moved(CellRect(current_.x, current_.y));
  // The null brush draws only the outline, so the cell's content stays visible.
  const platform::Brush brush = dc.SelectBrush(platform::Brush{platform::BrushStyle::Null, {}});
  dc.Rectangle({r.left + 1, r.top + 1, r.right, r.bottom});
  dc.SelectBrush(brush);
}

// At least one row, so the page keys still move in a very low pane.
int32_t TteEditPane::PageRows() const { return std::max(GetClientRect().bottom / GetTteData().GetRowHeight(), 1); }

// Holds a row to the page and to the last core in use. With 30 cores, first row 24 and 12 rows a
// page, row 9 becomes 5, since core index 29 is the last.
int32_t TteEditPane::ClampRow(int32_t row) const {
  const ReportData& r = GetReportData();
  const int32_t lastCore = std::clamp(r.NumberOfCore, 1, kMaxReportCores) - 1;
  row = std::clamp(row, 0, Cores() - 1);
  return std::min(row, std::max(lastCore - GetTteData().GetFirstRow(), 0));
}

// A click on a cell that cannot be edited does nothing, though the arrow keys may still reach it
// if it can be selected. The focus index is set before the box opens, so the ring goes on from
// this pane.
void TteEditPane::EvLButtonDown(uint32_t, const platform::Point& p) {
  const platform::Point o = Origin();
  int32_t column = 0, row = 0;
  if (!CellAtPoint({p.x - o.x, p.y - o.y}, column, row) || !CanEdit(column, row)) return;
  if (!SelectCell(column, row)) return;
  GetTteData().SetFocusIndex(FocusIndex());
  OpenEdit();
}

void TteEditPane::EvKeyDown(uint32_t key, uint32_t repeatCount, uint32_t flags) {
  if (!MoveByKey(key)) TteGridPane::EvKeyDown(key, repeatCount, flags);
}

// Tab here comes from the pane itself, with no edit box open, and moves along the focus ring;
// Return opens the current cell.
void TteEditPane::EvChar(uint32_t ch, uint32_t repeatCount, uint32_t flags) {
  if (ch == '\t') {
    if (platform::IsKeyDown(platform::kVkShift))
      GetTteData().FocusPrevious();
    else
      GetTteData().FocusNext();
    return;
  }
  if (ch == '\r') {
    OpenEdit();
    return;
  }
  TteGridPane::EvChar(ch, repeatCount, flags);
}

void TteEditPane::EvSetFocus(platform::Window* lost) {
  TteGridPane::EvSetFocus(lost);
  focused_ = true;
  InvalidateCell(current_.x, current_.y);
}

void TteEditPane::EvKillFocus(platform::Window* getting) {
  TteGridPane::EvKillFocus(getting);
  focused_ = false;
  InvalidateCell(current_.x, current_.y);
}

void TteEditPane::EvSize(uint32_t sizeType, const platform::Extent& clientSize) {
  TteGridPane::EvSize(sizeType, clientSize);
  PlaceEdit();
}

// Handles the keys that the edit box reports. Enter and Tab store first and close second, because
// closing reloads the text and ends the editing state that StoreEdit checks. The focus returns to
// the pane, so a second Tab is needed to leave it.
bool TteEditPane::EvCommand(int32_t id) {
  if (id != kTtePaneEdit) return TteGridPane::EvCommand(id);
  switch (edit_->GetEventType()) {
    case CeEnter:
    case CeTab:
      StoreEdit();
      CloseEdit();
      SetFocus();
      break;
    case CeEsc:
      CloseEdit();
      SetFocus();
      break;
    default: break;
  }
  return true;
}

// Reached when the focus leaves by another way, such as a click elsewhere: the text is stored, and
// the focus is not pulled back as it is after a key.
void TteEditPane::EvChildNotify(int32_t childId, int32_t code) {
  if (childId == kTtePaneEdit && code == platform::kEnKillFocus && !closing_ && IsEditing()) {
    StoreEdit();
    CloseEdit();
    return;
  }
  TteGridPane::EvChildNotify(childId, code);
}

// ---- TteHeaderRow

platform::Rect TteHeaderRow::CellRect(int32_t column, int32_t row) const {
  const int32_t w = GetTteData().GetColumnWidth();
  const int32_t h = GetTteData().GetRowHeight();
  return {column * w, row * h, (column + 1) * w, (row + 1) * h};
}

bool TteHeaderRow::CellAtPoint(const platform::Point& p, int32_t& column, int32_t& row) const {
  if (p.x < 0 || p.y < 0) return false;
  column = p.x / GetTteData().GetColumnWidth();
  row = p.y / GetTteData().GetRowHeight();
  return true;
}

// Only left and right are taken, and they count as handled even at the edge; other keys go on to
// the base class.
bool TteHeaderRow::MoveByKey(uint32_t key) {
  if (key != platform::kVkLeft && key != platform::kVkRight) return false;
  SelectCell(current_.x + (key == platform::kVkLeft ? -1 : 1), current_.y);
  return true;
}

// A repaint notice, as a stored value sends, is passed over: labels and distances do not depend on
// it.
void TteHeaderRow::Notify(int32_t code) {
  switch (code) {
    case TteNotifyDataChanged: Invalidate(true); break;
    case TteNotifyFocus:
      if (GetTteData().GetFocusIndex() == FocusIndex()) SetFocus();
      break;
    case TteNotifyGridHScroll:
      PlaceEdit();
      Invalidate(true);
      break;
    default: break;
  }
}

// The caller passes the function that fetches a slot's text, so labels and distances share this
// loop. The column under the open edit box is skipped.
void TteHeaderRow::PaintCells(platform::Dc& dc, int32_t row,
                              const char* (*text)(const ReportData&, int32_t slot)) const {
  const TteData& d = GetTteData();
  for (int32_t i = 0; i < d.GetColumnsPerPage(); ++i) {
    const int32_t slot = d.GetFirstColumn() + i;
    if (slot > kLastShownSlot || (IsEditing() && current_.x == i)) continue;
    WhiteCell(dc, CellRect(i, row), text(GetReportData(), slot));
  }
}

// ---- TteItem

TteItem::TteItem(platform::Window* parent, TteData& data) : TteHeaderRow(parent, data, 10) { current_ = {0, 1}; }

platform::Extent TteItem::ContentExtent() const { return {64 * Cw() + 65, 2 * Ch() + 16}; }

// Row 0 holds the caption over the whole width, so only row 1 can be selected. The second test is
// on the report's slot, which lies further along on later pages.
bool TteItem::CanSelect(int32_t column, int32_t row) const {
  return row == 1 && column >= 0 && column < GetTteData().GetColumnsPerPage() &&
         GetTteData().GetFirstColumn() + column < HeaderSlotEnd(GetReportData());
}

std::string TteItem::LoadText() const { return GetReportData().GetColumnLabel(Slot()); }

void TteItem::StoreEdit() {
  // The text is cut to 10 bytes, whatever the box let through.
  if (IsEditing()) GetReportData().SetColumnLabel(Slot(), GetEdit().GetText().substr(0, 10).c_str());
}

void TteItem::Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) {
  TteGridPane::Paint(dc, erase, rect);
  const TteData& d = GetTteData();
  const platform::Extent e = ContentExtent();
  const int32_t format = GetReportData().GetTableFormat();
  CentredText(dc, 0, e.cx, 4, Text(format == 1 ? 173 : format == 2 ? 562 : 172));
  PaintCells(dc, 1, [](const ReportData& r, int32_t slot) { return r.GetColumnLabel(slot); });
  const int32_t h = d.GetRowHeight();
  Line(dc, 0, 0, e.cx, 0);
  Line(dc, 0, h, e.cx, h);
  Line(dc, 0, 0, 0, e.cy);
  // These lines start at h, below the caption row, which has no columns.
  for (int32_t i = 1; i < d.GetColumnsPerPage(); ++i) Line(dc, i * d.GetColumnWidth(), h, i * d.GetColumnWidth(), e.cy);
  Line(dc, e.cx - 1, 0, e.cx - 1, e.cy);
  PaintFocusFrame(dc);
}

// ---- TteDistance

TteDistance::TteDistance(platform::Window* parent, TteData& data) : TteHeaderRow(parent, data, 10) {
  GetEdit().SetFilter("-.0-9");
  const double kmPerUnit = TteKmPerUnit();
  // A nonzero change state means the table is to be built anew, so texts typed earlier are
  // replaced. CmEnd sets the state to 0, which keeps them for the next opening.
  if (gReportFlow->GetChangeState() != 0) ResetDistanceTexts(GetReportData(), kmPerUnit);
}

// Writes the length of each section, from one event to the next, and not the distance from the
// start. Slots run in the order of the columns: the first reference if shown, the events, the
// second reference if due, then blanks.
void TteDistance::ResetDistanceTexts(ReportData& r, double kmPerUnit) {
  const int32_t ref1 = r.HasRef1Column();
  const int32_t events = std::clamp(r.GetEventCount(0), 0, kMaxMasterEvents);
  // The first event of the reference trace less the stored reference position; a missing trace or
  // one without events counts as position 0.
  auto refStart = [&](int32_t site) -> int64_t {
    const ZeltoOtdrData* t = r.GetRefTrace(site);
    const int32_t position = t && t->EventCount > 0 ? t->Events[0].Position : 0;
    // Widened before the subtraction, so two 32-bit values cannot overflow.
    return int64_t{position} - r.RefPosition[site];
  };
  // A factor of zero or less is left out instead of dividing by it. With factor 1, the value
  // 1500000 is written as 1.500.
  auto put = [&](int32_t slot, int64_t value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.3lf", (kmPerUnit > 0 ? value / kmPerUnit : static_cast<double>(value)) * 0.000001);
    r.SetColumnDistanceText(slot, text);
  };
  int32_t slot = 0;
  int64_t previous = 0;
  // With the first reference column shown, the first event is measured from there, otherwise from
  // 0.
  if (ref1) {
    previous = refStart(0);
    put(slot++, previous);
  }
  for (int32_t e = 0; e < events; ++e) {
    // Events at 2000000 and 5000000 without a reference column and with factor 1 give 2.000 and
    // 3.000.
    const int64_t distance = r.Event[e].Distance[0];
    put(slot++, distance - previous);
    previous = distance;
  }
  if (r.GetTableFormat() == 3 && r.HasRef2Column()) put(slot++, refStart(1));
  // Clears the slots left over, so that texts from a longer table do not remain.
  for (; slot < kColumnCount; ++slot) r.SetColumnDistanceText(slot, "");
}

// Two characters wider than the other header rows, to match the pane's start further left in
// LayoutTteGrid.
platform::Extent TteDistance::ContentExtent() const { return {66 * Cw() + 65, Ch() + 8}; }

bool TteDistance::CanSelect(int32_t column, int32_t row) const {
  // The trailing columns do not extend this bound, as they do for the labels, so distances stop
  // earlier.
  return row == 0 && column >= 0 && column < GetTteData().GetColumnsPerPage() &&
         GetTteData().GetFirstColumn() + column < 101 + GetReportData().HasRef1Column();
}

std::string TteDistance::LoadText() const { return GetReportData().GetColumnDistanceText(Slot()); }

void TteDistance::StoreEdit() {
  if (IsEditing()) GetReportData().SetColumnDistanceText(Slot(), GetEdit().GetText().substr(0, 10).c_str());
}

void TteDistance::Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) {
  TteGridPane::Paint(dc, erase, rect);
  const TteData& d = GetTteData();
  const platform::Extent e = ContentExtent();
  PaintCells(dc, 0, [](const ReportData& r, int32_t slot) { return r.GetColumnDistanceText(slot); });
  Line(dc, 0, 0, e.cx, 0);
  Line(dc, 0, 0, 0, e.cy);
  // Runs one further than the label row's loop, so the last cell gets a closing line of its own.
  for (int32_t i = 1; i <= d.GetColumnsPerPage(); ++i)
    Line(dc, i * d.GetColumnWidth(), 0, i * d.GetColumnWidth(), e.cy);
  Line(dc, e.cx - 1, 0, e.cx - 1, e.cy);
  PaintFocusFrame(dc);
}

// ---- TteFiberNum

TteFiberNum::TteFiberNum(platform::Window* parent, TteData& data) : TteEditPane(parent, data, 4) {
  SetBkgndColour(ZeltoResource::GetColor(kWhite));
  if (gReportFlow->GetChangeState() != 0) ResetCoreNames(GetReportData());
}

// Goes over all the slots, not just the cores in use: cores get their number as a name, the others
// an empty one, so no name outlives a larger table.
void TteFiberNum::ResetCoreNames(ReportData& r) {
  const int32_t cores = std::clamp(r.NumberOfCore, 0, kMaxReportCores);
  for (int32_t i = 0; i < kCoreSlots; ++i) {
    char name[16] = "";
    if (i < cores) std::snprintf(name, sizeof name, "%d", r.GetCoreNo(i));
    r.SetCoreName(i, name);
  }
}

platform::Extent TteFiberNum::ContentExtent() const { return {8 * Cw() + 8, GetTteData().GetRowHeight() * Cores() + 1}; }

platform::Rect TteFiberNum::CellRect(int32_t, int32_t row) const {
  const int32_t h = GetTteData().GetRowHeight();
  return {0, row * h, 8 * Cw() + 8, (row + 1) * h};
}

// There is a single column, so x only has to be non-negative.
bool TteFiberNum::CellAtPoint(const platform::Point& p, int32_t& column, int32_t& row) const {
  if (p.x < 0 || p.y < 0) return false;
  column = 0;
  row = p.y / GetTteData().GetRowHeight();
  return true;
}

bool TteFiberNum::CanSelect(int32_t column, int32_t row) const {
  // The last test counts from the start of the table, because a page can have rows beyond the
  // final slot.
  return column == 0 && row >= 0 && row < Cores() && GetTteData().GetFirstRow() + row < kCoreSlots;
}

std::string TteFiberNum::LoadText() const { return GetReportData().GetCoreName(GetTteData().GetFirstRow() + current_.y); }

void TteFiberNum::StoreEdit() {
  if (!IsEditing()) return;
  // Names are cut to 4 bytes. The core comes from current_, which is why SelectCell stores before
  // it moves.
  GetReportData().SetCoreName(GetTteData().GetFirstRow() + current_.y, GetEdit().GetText().substr(0, 4).c_str());
}

bool TteFiberNum::MoveByKey(uint32_t key) {
  switch (key) {
    case platform::kVkUp: SelectCell(0, current_.y - 1); return true;
    case platform::kVkDown: SelectCell(0, current_.y + 1); return true;
    case platform::kVkPrior: SelectCell(0, ClampRow(current_.y - PageRows())); return true;
    case platform::kVkNext: SelectCell(0, ClampRow(current_.y + PageRows())); return true;
    default: return false;
  }
}

// The vertical counterpart of the base version: the smallest shift that shows the cell, with the
// top edge winning. The notification makes the value grid follow to the same rows.
void TteFiberNum::ScrollIntoView(const platform::Rect& cell) {
  const platform::Rect c = GetClientRect();
  const platform::Extent e = ContentExtent();
  if (e.cy <= c.bottom) return;
  int32_t dy = 0;
  if (cell.bottom > c.bottom) dy = c.bottom - cell.bottom;
  if (cell.top + dy < 0) dy = -cell.top;
  const int32_t origin = Origin().y + dy;
  GetTteData().SetScrollFraction(TteGridVScroll, -static_cast<double>(origin) / (e.cy - c.bottom));
  GetTteData().Notify(TteNotifyGridVScroll);
}

void TteFiberNum::Notify(int32_t code) {
  switch (code) {
    case TteNotifyDataChanged:
    case TteNotifyLimitsChanged:
    case TteNotifyRepaint: Invalidate(true); break;
    case TteNotifyFocus:
      if (GetTteData().GetFocusIndex() == TteFocusFiberNum) SetFocus();
      break;
    case TteNotifyGridVScroll:
      PlaceEdit();
      Invalidate(true);
      break;
    default: break;
  }
}

void TteFiberNum::Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) {
  TteGridPane::Paint(dc, erase, rect);
  const ReportData& r = GetReportData();
  const TteData& d = GetTteData();
  const platform::Extent e = ContentExtent();
  const int32_t h = d.GetRowHeight();
  char name[kCoreNameLength + 1];
  for (int32_t i = 0; i < Cores(); ++i) {
    const int32_t core = d.GetFirstRow() + i;
    if (core >= kCoreSlots || (IsEditing() && current_.y == i)) continue;
    // A row whose core number is zero or less is painted blank, whatever name its slot holds.
    WhiteCell(dc, CellRect(0, i), r.GetCoreNo(core) > 0 ? r.GetCoreName(core, name) : "");
  }
  Line(dc, 0, 0, e.cx, 0);
  for (int32_t i = 1; i < Cores(); ++i) Line(dc, 0, i * h, e.cx, i * h);
  Line(dc, 0, e.cy - 1, e.cx, e.cy - 1);
  Line(dc, 0, 0, 0, e.cy);
  PaintFocusFrame(dc);
}

// ---- TteLossType

TteLossType::TteLossType(platform::Window* parent, TteData& data) : TteGridPane(parent, data) {}

platform::Extent TteLossType::ContentExtent() const { return {64 * Cw() + 65, Ch() + 8}; }

void TteLossType::Notify(int32_t code) {
  if (code == TteNotifyDataChanged || code == TteNotifyGridHScroll) Invalidate(true);
}

// i counts sub-columns, two to a column, so i / 2 is the column and an odd i its second half. With
// a reference column and first column 0, i = 3 gives 0 + 1 - 1 = 0: the second half of event 0.
// The reference itself comes out as -1 and is captioned like an event.
std::string TteLossType::Caption(int32_t i) const {
  const ReportData& r = GetReportData();
  const TteData& d = GetTteData();
  const int32_t events = std::clamp(r.GetEventCount(0), 0, kMaxMasterEvents);
  const int32_t trailing = r.GetTrailingColumnCount();
  const bool totalLoss = r.GetTableTotalLoss() == 1;
  const int32_t format = r.GetTableFormat();
  // Captions stop at the first column past the table.
  for (int32_t s = 0; s <= i; s += 2) {
    const int32_t c = d.GetFirstColumn() + s / 2 - r.HasRef1Column();
    // Total losses add the trailing columns to the range; without them the captions end with the
    // events.
    if (c >= (totalLoss ? events + trailing : events)) return std::string();
  }
  const int32_t column = d.GetFirstColumn() + i / 2 - r.HasRef1Column();
  const bool odd = i % 2 == 1;
  if (column < events || !totalLoss) {
    if (!odd) return Text(174);
    return TwoSub() ? Text(format == 1 ? 177 : 563) : "";
  }
  // Of the trailing columns only the last is captioned here, with two captions when the table has
  // two sub-columns.
  if (column == events + trailing - 1) return TwoSub() ? Text(odd ? 509 : 508) : Text(508);
  return std::string();
}

void TteLossType::Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) {
  TteGridPane::Paint(dc, erase, rect);
  const platform::Extent e = ContentExtent();
  const int32_t w = 8 * Cw() + 8;
  Line(dc, 0, 0, e.cx, 0);
  Line(dc, 0, 0, 0, e.cy);
  for (int32_t i = 1; i <= 8; ++i) Line(dc, i * w, 0, i * w, e.cy);
  Line(dc, e.cx - 1, 0, e.cx - 1, e.cy);
  for (int32_t i = 0; i < 8; ++i) {
    const std::string caption = Caption(i);
    if (!caption.empty()) CentredText(dc, i * w, w, 4, caption.c_str());
  }
}

// ---- TteEventType

TteEventType::TteEventType(platform::Window* parent, TteData& data) : TteGridPane(parent, data) {
  const int32_t h = GetTteData().GetRowHeight();
  for (int32_t k = 0; k < GetTteData().GetColumnsPerPage(); ++k) {
    // The id is the base plus the page column, so the event handlers get the column back by
    // subtraction. The height given covers the list when dropped down.
    combos_[k] = new ZeltoTComboBox(this, kTtePaneEdit + k, 0, 0, GetTteData().GetColumnWidth(), 15 * h);
    combos_[k]->SetStyle(platform::kWsChild | platform::kWsTabStop);
    // Before it is made: the closed box takes the height of its font.
    if (gZeltoResource) combos_[k]->SetWindowFont(gZeltoResource->GetFont(0), false);
  }
}

platform::Extent TteEventType::ContentExtent() const { return {64 * Cw() + 65, Ch() + 8}; }

void TteEventType::SetupWindow() {
  TteGridPane::SetupWindow();
  ReportData& r = GetReportData();
  const int32_t events = std::min(r.GetEventNum() + r.HasRef1Column(), kMaxMasterEvents);
  // Column types start again from the first core's stored use each time the window is set up. This
  // has to come before FillCombos, which reads them.
  for (int32_t e = 0; e < events; ++e) r.Event[e].ColumnType = r.Event[e].Used[0];
  FillCombos();
}

// Finds where a page column's type is kept, so the caller can read or write it there. With a first
// reference column, column 0 is the reference and column 1 is event 0. The answer is null for the
// end event and for columns past the table, so each caller has to check it.
int32_t* TteEventType::TypeOf(int32_t k) {
  ReportData& r = GetReportData();
  const int32_t ref1 = r.HasRef1Column();
  const int32_t events = std::clamp(r.GetEventCount(0), 0, kMaxMasterEvents);
  const int32_t c = GetTteData().GetFirstColumn() + k;
  if (ref1 && c == 0) return &r.RefColumnType[0];
  const int32_t e = c - ref1;
  if (r.GetTableFormat() == 3 && r.HasRef2Column() && e == events) return &r.RefColumnType[1];
  if (e < 0 || e >= events || e == r.GetEventNum()) return nullptr;
  return &r.Event[e].ColumnType;
}

void TteEventType::FillCombos() {
  ReportData& r = GetReportData();
  const int32_t ref1 = r.HasRef1Column();
  const int32_t events = std::clamp(r.GetEventCount(0), 0, kMaxMasterEvents);
  const bool ref2Combo = r.GetTableFormat() == 3 && r.HasRef2Column();
  // All are hidden first, since a shorter page or the end column leaves some without use.
  for (ZeltoTComboBox* combo : combos_)
    if (combo) combo->ShowWindow(platform::kSwHide);
  for (int32_t k = 0; k < GetTteData().GetColumnsPerPage(); ++k) {
    const int32_t c = GetTteData().GetFirstColumn() + k;
    const int32_t e = c - ref1;
    // Past the events only the second reference still has a combo; everything after it ends the
    // loop.
    if (e >= events && !(ref2Combo && e == events)) break;
    int32_t* type = TypeOf(k);
    if (!type) continue;  // END keeps no combo
    const bool isRef1 = ref1 && c == 0;
    const bool isRef2 = ref2Combo && e == events;
    const int32_t site = isRef1 ? 0 : 1;
    const int32_t connector = isRef1 || isRef2 ? r.RefIsConnector[site] : r.Event[e].Connector[0];
    ZeltoTComboBox& combo = *combos_[k];
    PlaceCombo(k);
    combo.ClearList();
    // Items 0 and 1: the column's own label as judged and as not judged.
    const int32_t kept = *type;
    char label[64];
    // The code is written into the report itself for the length of the label call, and the former
    // value is put back once both labels are made.
    auto labelOf = [&](int32_t code) {
      *type = code;
      if (isRef1 || isRef2)
        r.GetRefColumnLabel(site, r.GetEventTypeIndex(-1, connector == 1 ? 1 : 0), label, sizeof label);
      else
        r.GetEventLabel(e, label, sizeof label);
      return std::string(label);
    };
    combo.AddString(labelOf(1).c_str());
    combo.AddString(labelOf(0).c_str());
    *type = kept;
    // Then the standard values, unless an event of the other connection kind took it.
    for (int32_t m = 1; m <= 8; ++m) {
      // Pair m fills items 2m and 2m + 1, whose codes are 2m + 1 and 2m + 2: for m = 1, items 2
      // and 3 hold codes 3 and 4.
      const char* name = r.GetConnectName(m + 1);
      bool taken = name[0] == 0;
      for (int32_t j = 0; !taken && j + 1 < events; ++j)
        if (r.Event[j].Connector[0] != connector && (r.Event[j].ColumnType == 2 * m + 1 || r.Event[j].ColumnType == 2 * m + 2))
          taken = true;
      char starred[32];
      std::snprintf(starred, sizeof starred, "*(%s)", name);
      // A taken name becomes an empty item instead of being left out, because the item's position
      // is its code; Choose turns empty items down.
      combo.AddString(taken ? "" : name);
      combo.AddString(taken ? "" : starred);
    }
    // An item is its code less one. Code 0 is the exception: it shares item 1 with code 2.
    combo.SetSelIndex(kept == 0 ? 1 : kept - 1);
    combo.ShowWindow(platform::kSwShow);
  }
}

// On cell (k, 0), one pixel down, as high as the closed box is.
void TteEventType::PlaceCombo(int32_t k) {
  const int32_t w = GetTteData().GetColumnWidth();
  const platform::Point o = Origin();
  // The present height is read back and kept, as the closed box sets it by its font; only place
  // and width change.
  const platform::Rect r = combos_[k]->GetWindowRect();
  combos_[k]->MoveWindow(k * w + o.x + 1, o.y + 1, w - 1, r.bottom - r.top, false);
}

void TteEventType::PlaceCombos() {
  // Hidden combos can be passed over, because FillCombos places each one before showing it.
  for (int32_t k = 0; k < GetTteData().GetColumnsPerPage(); ++k)
    if (combos_[k]->IsWindowVisible()) PlaceCombo(k);
}

// Takes over the user's choice from a combo. The type is written first, then the counts are marked
// stale, and only then are the panes laid out and repainted, so they all work with the new type.
void TteEventType::Choose(int32_t k, int32_t item) {
  if (k < 0 || k >= GetTteData().GetColumnsPerPage()) return;
  ZeltoTComboBox& combo = *combos_[k];
  int32_t* type = TypeOf(k);
  if (!type) return;
  // No selection or an empty item is undone by selecting the stored type again, by the same rule
  // as in FillCombos.
  if (item < 0 || item >= combo.GetCount() || combo.GetString(item).empty()) {
    combo.SetSelIndex(*type == 0 ? 1 : *type - 1);
    return;
  }
  *type = item + 1;
  current_ = k;
  TteData& d = GetTteData();
  d.SetFocusIndex(TteFocusEventType);
  d.InvalidateNg();
  // The rows of a page depend on whether the limits summary page is due.
  if (GetReportData().GetRequirePrint() == 1)
    if (auto* preview = dynamic_cast<TtePreview*>(Parent())) preview->Relayout();
  // The notice comes back to this pane too and refills the combos, since a name used in one column
  // may no longer be free in another.
  d.Notify(TteNotifyRepaint);
}

void TteEventType::Notify(int32_t code) {
  switch (code) {
    case TteNotifyDataChanged:
    case TteNotifyRepaint:
      FillCombos();
      Invalidate(true);
      break;
    case TteNotifyFocus:
      if (GetTteData().GetFocusIndex() == TteFocusEventType) SetFocus();
      break;
    case TteNotifyGridHScroll:
      PlaceCombos();
      Invalidate(true);
      break;
    default: break;
  }
}

void TteEventType::EvSetFocus(platform::Window* lost) {
  TteGridPane::EvSetFocus(lost);
  focused_ = true;
  // The pane passes the focus on to the combo used last. If that is hidden the pane keeps it, and
  // Paint may draw a frame instead.
  if (combos_[current_] && combos_[current_]->IsWindowVisible()) combos_[current_]->SetFocus();
  Invalidate(true);
}

bool TteEventType::EvCommand(int32_t id) {
  const int32_t k = id - kTtePaneEdit;
  if (k < 0 || k >= GetTteData().GetColumnsPerPage()) return TteGridPane::EvCommand(id);
  const int32_t kind = combos_[k]->GetEventType();
  // Other events count as handled and do nothing here; a new choice arrives through EvChildNotify.
  if (kind != CeTab && kind != CeShiftTab && kind != CeEnter && kind != CeEsc) return true;
  current_ = k;
  TteData& d = GetTteData();
  d.SetFocusIndex(TteFocusEventType);
  focused_ = false;
  Invalidate(true);
  // Enter and Esc move on like Tab, and with Shift held they go back.
  if (kind == CeShiftTab || platform::IsKeyDown(platform::kVkShift))
    d.FocusPrevious();
  else
    d.FocusNext();
  return true;
}

void TteEventType::EvChildNotify(int32_t childId, int32_t code) {
  const int32_t k = childId - kTtePaneEdit;
  if (k >= 0 && k < GetTteData().GetColumnsPerPage() && code == platform::kCbnSelChange) {
    Choose(k, combos_[k]->GetSelIndex());
    return;
  }
  // The flag is cleared, and the base class still gets the notification, unlike a new choice,
  // which ends above.
  if (k >= 0 && k < GetTteData().GetColumnsPerPage() && code == platform::kCbnKillFocus) {
    focused_ = false;
    Invalidate(true);
  }
  TteGridPane::EvChildNotify(childId, code);
}

void TteEventType::Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) {
  TteGridPane::Paint(dc, erase, rect);
  const ReportData& r = GetReportData();
  const TteData& d = GetTteData();
  const platform::Extent e = ContentExtent();
  const int32_t w = d.GetColumnWidth();
  Line(dc, 0, 0, 0, e.cy);
  Line(dc, 0, 0, e.cx, 0);
  for (int32_t i = 1; i <= d.GetColumnsPerPage(); ++i) Line(dc, i * w, 0, i * w, e.cy);
  Line(dc, e.cx - 1, 0, e.cx - 1, e.cy);
  // Without two sub-columns the loss-type row has no height, so the captions of the last two
  // columns are painted in this row.
  if (!TwoSub() && r.GetTableTotalLoss() == 1) {
    const int32_t last = TteColumnCount(r) - 1;
    for (int32_t k = 0; k < d.GetColumnsPerPage(); ++k) {
      const int32_t c = d.GetFirstColumn() + k;
      if (c == last - 1) CentredText(dc, k * w, 8 * Cw() + 8, 5, Text(508));
      if (c == last) CentredText(dc, k * w, 8 * Cw() + 8, 5, Text(509));
    }
  }
  // The frame is for a page whose first column has no combo; otherwise the combo shows the focus
  // itself.
  if (focused_ && !combos_[0]->IsWindowVisible()) {
    const platform::Rect f = Moved({current_ * w, 0, (current_ + 1) * w, d.GetRowHeight()});
    const platform::Brush brush = dc.SelectBrush(platform::Brush{platform::BrushStyle::Null, {}});
    dc.Rectangle({f.left + 1, f.top + 1, f.right, f.bottom});
    dc.SelectBrush(brush);
  }
}

// ---- TtePreview

TtePreview::TtePreview(TteClient& parent, TteData& data) : TtePane(&parent, data) {
  hBar_ = new platform::ScrollBar(this, kTteGridHBar, 0, 0, 1, 1, true);
  vBar_ = new platform::ScrollBar(this, kTteGridVBar, 0, 0, 1, 1, false);
  // Child style alone keeps the bars hidden until Layout decides which are needed.
  for (platform::ScrollBar* bar : {hBar_, vBar_}) bar->SetStyle(platform::kWsChild);
  item_ = new TteItem(this, data);
  eventType_ = new TteEventType(this, data);
  distance_ = new TteDistance(this, data);
  lossType_ = new TteLossType(this, data);
  fiberNum_ = new TteFiberNum(this, data);
  dataEdit_ = new TteDataEdit(this, data);
}

platform::Extent TtePreview::GetExtent() const {
  const TteData& d = GetTteData();
  const int32_t cw = d.GetCellWidth();
  const int32_t ch = d.GetRowHeight() - 8;
  const platform::ScreenMetrics m = platform::GetScreenMetrics();
  // Equals three cells of 8 cw + 8, the labels and two sub-columns, and 2 pixels for the frame; in
  // height, the header rows and two more rows, again with 2 pixels. Both bars are allowed for.
  return {24 * cw + 26 + m.verticalScrollBarWidth, 6 * ch + 50 + m.horizontalScrollBarHeight};
}

void TtePreview::SetupWindow() {
  // The grid's states first: the panes take their steps from them when they are sized.
  TteData& d = GetTteData();
  for (int32_t state : {TteGridHScroll, TteGridVScroll}) {
    TteScrollState& s = d.GetScrollState(state);
    s.Minimum = 0;
    // A position is a share of 10000 and not a pixel, so panes of different sizes can use the same
    // state.
    s.Maximum = 10000;
    s.Position = 0;
  }
  TtePane::SetupWindow();
  // Only after the base class has set up the windows can the bars take the state.
  d.ApplyScrollState(*hBar_, TteGridHScroll);
  d.ApplyScrollState(*vBar_, TteGridVScroll);
}

// The bars take the new state first, then each pane hears the code, the sender included: a pane
// that scrolls a cell into view moves only when its own notice comes back.
int32_t TtePreview::Notify(int32_t code) {
  TteData& d = GetTteData();
  if (code == TteNotifyGridHScroll) d.ApplyScrollState(*hBar_, TteGridHScroll);
  if (code == TteNotifyGridVScroll) d.ApplyScrollState(*vBar_, TteGridVScroll);
  for (TteGridPane* pane : {static_cast<TteGridPane*>(item_), static_cast<TteGridPane*>(eventType_),
                            static_cast<TteGridPane*>(distance_), static_cast<TteGridPane*>(lossType_),
                            static_cast<TteGridPane*>(fiberNum_), static_cast<TteGridPane*>(dataEdit_)})
    pane->Notify(code);
  if (code == TteNotifyDataChanged || code == TteNotifyRepaint) Invalidate(true);
  return 1;
}

void TtePreview::EvChildNotify(int32_t childId, int32_t code) {
  if (childId != kTteGridHBar && childId != kTteGridVBar) {
    TtePane::EvChildNotify(childId, code);
    return;
  }
  platform::ScrollBar& bar = GetGridBar(childId);
  // Taking the focus makes an open edit box store and close before the grid moves under it.
  bar.SetFocus();
  const bool horizontal = childId == kTteGridHBar;
  GetTteData().ReadScrollBar(bar, horizontal ? TteGridHScroll : TteGridVScroll);
  GetTteData().Notify(horizontal ? TteNotifyGridHScroll : TteNotifyGridVScroll);
}

void TtePreview::EvSize(uint32_t sizeType, const platform::Extent& clientSize) {
  TtePane::EvSize(sizeType, clientSize);
  Layout(clientSize);
}

// For a change in the number of rows or sub-columns while the window keeps its size, when no size
// event would come.
void TtePreview::Relayout() {
  const platform::Rect c = GetClientRect();
  Layout({c.right, c.bottom});
}

void TtePreview::Layout(const platform::Extent& clientSize) {
  const TteData& d = GetTteData();
  const platform::ScreenMetrics m = platform::GetScreenMetrics();
  // Kept in layout_, because Paint draws the frame and the corners from the same numbers.
  layout_ = LayoutTteGrid(clientSize.cx, clientSize.cy, d.GetCellWidth(), d.GetRowHeight() - 8,
                          GetReportData().GetCoresPerPage(), IsTteTwoSubColumns(GetReportData()),
                          m.verticalScrollBarWidth, m.horizontalScrollBarHeight);
  // Sizes are held at zero or more, as a very small window gives negative ones. No window repaints
  // on its own; the Invalidate at the end covers the whole.
  auto place = [](platform::Window& w, const platform::Rect& r) {
    w.MoveWindow(r.left, r.top, std::max(r.right - r.left, 0), std::max(r.bottom - r.top, 0), false);
  };
  place(*item_, layout_.item);
  place(*eventType_, layout_.eventType);
  place(*distance_, layout_.distance);
  place(*lossType_, layout_.lossType);
  place(*fiberNum_, layout_.fiberNum);
  place(*dataEdit_, layout_.dataEdit);
  if (layout_.horizontalBar) {
    place(*hBar_, layout_.horizontal);
    hBar_->ShowWindow(platform::kSwShow);
  } else {
    hBar_->ShowWindow(platform::kSwHide);
  }
  if (layout_.verticalBar) {
    place(*vBar_, layout_.vertical);
    vBar_->ShowWindow(platform::kSwShow);
  } else {
    vBar_->ShowWindow(platform::kSwHide);
  }
  Invalidate(true);
}

void TtePreview::Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) {
  TtePane::Paint(dc, erase, rect);
  const TteData& d = GetTteData();
  const int32_t cw = d.GetCellWidth();
  const int32_t ch = d.GetRowHeight() - 8;
  const TteGridLayout& l = layout_;
  auto line = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    dc.MoveTo({x1, y1});
    dc.LineTo({x2, y2});
  };
  auto centred = [&](int32_t x, int32_t width, int32_t y, const char* text) {
    dc.TextOut({x + d.CenterOffset(text, width), y}, text, -1);
  };
  // The frame.
  line(0, 0, l.right, 0);
  line(l.right, 0, l.right, l.bottom);
  line(l.right, l.bottom, 0, l.bottom);
  line(0, l.bottom, 0, 0);
  // The corner of the labels and event types.
  const int32_t left = 8 * cw + 9;
  line(0, l.rowA, left, l.rowA);
  line(0, l.rowA, 0, l.rowC);
  line(0, l.rowB, left, l.rowB);
  // Each caption stands 4 pixels below the top of its row. For ch 16 that is 5, 29 and 53, and the
  // third row starts at rowB = 49.
  centred(1, 8 * cw + 8, 1 + 4, Text(167));
  centred(1, 8 * cw + 8, 1 + ch + 12, Text(168));
  centred(1, 8 * cw + 8, 1 + 2 * ch + 20, Text(169));
  // The corner of the distances.
  line(0, l.rowC, 6 * cw + 9, l.rowC);
  line(0, l.rowC, 0, l.rowD);
  // This corner is 2 cw narrower than the others, because the distance pane begins further left.
  centred(0, 6 * cw + 9, l.rowC + 4, Text(170));
  // The corner of the loss types.
  if (IsTteTwoSubColumns(GetReportData())) {
    // Drawn only with two sub-columns; otherwise rowD and dataTop coincide and there is no row to
    // label.
    line(0, l.rowD, left, l.rowD);
    line(0, l.rowD, 0, l.dataTop);
    centred(0, left, l.rowD + 4, Text(171));
  }
}
