/*
 * Paints and edits the grid of measured values, eight sub-columns by the cores of one page.
 * Construction reads the trace figures and stores lengths and losses in the report, which painting
 * then reads cell by cell. A key or click picks a cell through the base pane, which calls Selected
 * to fix that cell's identity; the edit box loads from and stores to this fixed cell. Scrolling,
 * resizing and stored values go out through the shared TteData and come back as Notify, so that
 * the scroll bars and the other panes follow.
 */
#include "tables/TteDataEdit.h"

#include <algorithm>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoResource.h"
#include "platform/Input.h"
#include "platform/gdi/Dc.h"
#include "report/ReportData.h"
#include "ui/ZeltoControls.h"

namespace {

constexpr int32_t kWhite = 15;
constexpr int32_t kRed = 4;

}  // namespace

// Converts pixels to scroll units: the whole range stands for the pixels that do not fit. With
// content 577, client 377, step 72 and range 10000 the excess is 200, so a line is 3600 units and
// a page, 18850 by the formula, is held to 10000.
void SetTteGridSteps(TteScrollState& state, int32_t content, int32_t client, int32_t step) {
  // Content that fits goes back to the start and keeps its old steps; leaving here also keeps the
  // excess below from being zero or negative.
  if (content <= client) {
    state.Position = state.Minimum;
    return;
  }
  const double range = static_cast<double>(state.Maximum) - state.Minimum;
  const double excess = static_cast<double>(content) - client;
  // At least 1, because clamp needs an upper bound that is not below its lower one.
  const int32_t most = std::max<int32_t>(static_cast<int32_t>(std::min(range, 2147483647.0)), 1);
  state.LineStep = std::clamp(RoundToInt(range * step / excess), 1, most);
  state.PageStep = std::clamp(RoundToInt(range * client / excess), 1, most);
}

TteDataEdit::TteDataEdit(platform::Window* parent, TteData& data) : TteEditPane(parent, data, 8) {
  SetBkgndColour(ZeltoResource::GetColor(kWhite));
  ReportData& r = GetReportData();
  const std::vector<TteCoreFigures> figures = ReadTteCoreFigures(r);
  ComputeFiberLengths(r, figures);
  ComputeTotalLosses(r, figures);
  selected_ = CellAt(0, 0);
}

void TteDataEdit::ComputeFiberLengths(ReportData& r, const std::vector<TteCoreFigures>& figures) {
  StoreTteFiberLengths(r, figures);
}

void TteDataEdit::ComputeTotalLosses(ReportData& r, const std::vector<TteCoreFigures>& figures) {
  StoreTteTotalLosses(r, figures);
}

// Eight cells of 8 cw + 8 and one closing line: for cw 8 that is 8 * 72 + 1 = 577.
platform::Extent TteDataEdit::ContentExtent() const { return {64 * Cw() + 65, GetTteData().GetRowHeight() * Cores() + 1}; }

TteCell TteDataEdit::CellAt(int32_t subColumn, int32_t row) const {
  if (row < 0 || row >= Cores()) return TteCell{};
  const TteData& d = GetTteData();
  return TteCellAt(GetReportData(), d.GetFirstColumn(), d.GetFirstRow(), subColumn, row);
}

platform::Rect TteDataEdit::CellRect(int32_t column, int32_t row) const {
  const int32_t w = 8 * Cw() + 8;
  const int32_t h = GetTteData().GetRowHeight();
  return {column * w, row * h, (column + 1) * w, (row + 1) * h};
}

bool TteDataEdit::CellAtPoint(const platform::Point& p, int32_t& column, int32_t& row) const {
  // Integer division rounds toward zero, so x = -5 would land in column 0 if negatives were let
  // through. The upper bounds are left to CanSelect.
  if (p.x < 0 || p.y < 0) return false;
  column = p.x / (8 * Cw() + 8);
  row = p.y / GetTteData().GetRowHeight();
  return true;
}

bool TteDataEdit::CanSelect(int32_t column, int32_t row) const {
  return column >= 0 && column <= 7 && row >= 0 && row < Cores() && TteCellExists(CellAt(column, row));
}

bool TteDataEdit::CanEdit(int32_t column, int32_t row) const {
  return CanSelect(column, row) && IsTteCellEditable(GetReportData(), CellAt(column, row));
}

void TteDataEdit::Selected() { selected_ = CellAt(current_.x, current_.y); }

std::string TteDataEdit::LoadText() const { return TteCellEditText(GetReportData(), selected_, TteKmPerUnit()); }

// The target is rebuilt from the core, column and sub-kind fixed at selection, not from the
// current row and column. A text that StoreTteCellText turns down ends here, with no notification.
void TteDataEdit::StoreEdit() {
  if (!IsEditing()) return;
  ReportData& r = GetReportData();
  const TteCell cell = TteCellOf(r, selected_.Core, selected_.Column, selected_.SubKind);
  if (!StoreTteCellText(r, cell, GetEdit().GetText().c_str(), TteKmPerUnit())) return;
  TteData& d = GetTteData();
  // The counts are marked stale before the panes are told to repaint, since the button column asks
  // for them while painting.
  d.InvalidateNg();
  d.Notify(TteNotifyRepaint);
}

// Answers true even when SelectCell refuses the move, so an arrow key at the edge of the grid is
// used up here and does not reach the base class.
bool TteDataEdit::MoveByKey(uint32_t key) {
  switch (key) {
    case platform::kVkLeft: SelectCell(current_.x - 1, current_.y); return true;
    case platform::kVkRight: SelectCell(current_.x + 1, current_.y); return true;
    case platform::kVkUp: SelectCell(current_.x, current_.y - 1); return true;
    case platform::kVkDown: SelectCell(current_.x, current_.y + 1); return true;
    case platform::kVkPrior: SelectCell(current_.x, ClampRow(current_.y - PageRows())); return true;
    case platform::kVkNext: SelectCell(current_.x, ClampRow(current_.y + PageRows())); return true;
    default: return false;
  }
}

// Right, then left, then bottom, then top; both grid states follow.
void TteDataEdit::ScrollIntoView(const platform::Rect& cell) {
  // The cell comes in client coordinates, with the origin already added. In a client 377 wide a
  // cell from 360 to 432 gives dx = -55; from origin 0 with an excess of 200 the new fraction is
  // 55 / 200 = 0.275.
  const platform::Rect c = GetClientRect();
  const platform::Extent e = ContentExtent();
  int32_t dx = 0, dy = 0;
  if (cell.right > c.right) dx = c.right - cell.right;
  if (cell.left + dx < 0) dx = -cell.left;
  if (cell.bottom > c.bottom) dy = c.bottom - cell.bottom;
  if (cell.top + dy < 0) dy = -cell.top;
  const platform::Point o = Origin();
  TteData& d = GetTteData();
  // Each axis is set only when its content overflows, which also keeps the divisor above zero.
  if (e.cx > c.right) d.SetScrollFraction(TteGridHScroll, -static_cast<double>(o.x + dx) / (e.cx - c.right));
  if (e.cy > c.bottom) d.SetScrollFraction(TteGridVScroll, -static_cast<double>(o.y + dy) / (e.cy - c.bottom));
  d.Notify(TteNotifyGridHScroll);
  d.Notify(TteNotifyGridVScroll);
}

void TteDataEdit::Notify(int32_t code) {
  switch (code) {
    // Selected has to run even when row and column stay the same, because on another page they
    // stand for another cell of the report.
    case TteNotifyDataChanged:
    case TteNotifyRepaint:
      // A page change keeps the current cell where it still exists; so does a change of the
      // rows a page has.
      if (CanSelect(current_.x, current_.y))
        Selected();
      else
        SelectCell(0, 0);
      Invalidate(true);
      break;
    case TteNotifyLimitsChanged: Invalidate(true); break;
    case TteNotifyFocus:
      if (GetTteData().GetFocusIndex() == TteFocusDataEdit) SetFocus();
      break;
    case TteNotifyGridHScroll:
    case TteNotifyGridVScroll:
      PlaceEdit();
      Invalidate(true);
      break;
    default: break;
  }
}

void TteDataEdit::EvSize(uint32_t sizeType, const platform::Extent& clientSize) {
  TteEditPane::EvSize(sizeType, clientSize);
  const platform::Extent e = ContentExtent();
  TteData& d = GetTteData();
  // The steps depend on the client size, so they are worked out again here; the two notifications
  // then hand them to the bars and move the panes.
  SetTteGridSteps(d.GetScrollState(TteGridHScroll), e.cx, clientSize.cx, 8 * Cw() + 8);
  SetTteGridSteps(d.GetScrollState(TteGridVScroll), e.cy, clientSize.cy, d.GetRowHeight());
  d.Notify(TteNotifyGridHScroll);
  d.Notify(TteNotifyGridVScroll);
}

void TteDataEdit::Paint(platform::Dc& dc, bool erase, const platform::Rect& rect) {
  TteEditPane::Paint(dc, erase, rect);
  const ReportData& r = GetReportData();
  const TteData& d = GetTteData();
  const double kmPerUnit = TteKmPerUnit();
  const int32_t w = 8 * Cw() + 8;
  for (int32_t i = 0; i < Cores(); ++i) {
    for (int32_t j = 0; j < 8; ++j) {
      const TteCell cell = CellAt(j, i);
      // The cell under the open edit box is left out, as the box covers it.
      if (!TteCellExists(cell) || (IsEditing() && current_.x == j && current_.y == i)) continue;
      const platform::Rect c = Moved(CellRect(j, i));
      const std::string text = TteCellShownText(r, cell, kmPerUnit);
      if (text == "*") {
        dc.TextOut({c.left + 4 + d.CenterOffset("*", w - 8), c.top + 4}, "*", 1);
        continue;
      }
      // The red fill goes down before the text, which would otherwise be covered. The rectangle
      // starts one pixel inside the cell to spare the grid lines.
      if (IsTteCellNg(r, cell) && gZeltoResource) {
        const platform::Pen pen = dc.SelectPen(gZeltoResource->GetPen(kRed));
        const platform::Brush brush = dc.SelectBrush(gZeltoResource->GetBrush(kRed));
        dc.Rectangle({c.left + 1, c.top + 1, c.right, c.bottom});
        dc.SelectPen(pen);
        dc.SelectBrush(brush);
      }
      dc.TextOut({c.left + 4, c.top + 4}, text.c_str(), -1);
    }
  }
  // Lines come after the cells and the focus frame last, so no fill paints over them.
  const platform::Extent e = ContentExtent();
  const int32_t h = d.GetRowHeight();
  Line(dc, 0, 0, e.cx, 0);
  for (int32_t i = 1; i < Cores(); ++i) Line(dc, 0, i * h, e.cx, i * h);
  Line(dc, 0, e.cy - 1, e.cx, e.cy - 1);
  Line(dc, 0, 0, 0, e.cy);
  for (int32_t j = 1; j < 8; ++j) Line(dc, j * w, 0, j * w, e.cy);
  Line(dc, e.cx - 1, 0, e.cx - 1, e.cy);
  PaintFocusFrame(dc);
}
