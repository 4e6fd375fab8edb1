/*
 * Shows the pages of a report as a list with core range, column range and NG count, and returns
 * the page the user picks. The report is first reduced to a PageListShape, from which each table
 * entry and its text are computed. The dialog owns the sort state and the scroll position, while
 * the pane holds the table and draws it beside a fixed set of line buttons. Sort commands reorder
 * the table and then refresh buttons and picture together. A choice is kept in a copy of the
 * request and reaches the caller when the dialog is destroyed.
 */
#include "report/PageListDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstddef>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/ScrollBar.h"
#include "platform/gdi/Dc.h"
#include "report/ReportData.h"
#include "ui/ZeltoControls.h"

namespace {

constexpr int32_t kListFont = 0;
constexpr int32_t kBackground = 7;
constexpr int32_t kTextColour = 0;
constexpr int32_t kNgColour = 4;
constexpr int32_t kHelpTopic = 68;
enum : int32_t { kCaptionText = 321, kHeadingText = 325 };
// In the order of the ids in the constructor, since both are indexed by the same button number.
constexpr int32_t kButtonTexts[5] = {322, 323, 324, 35, 36};

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

// Both cell sizes are at least 1, and 8 by 16 stands in when there are no resources, so the
// geometry never collapses to zero.
int32_t CellWidth() { return gZeltoResource ? std::max(1, gZeltoResource->GetCellWidth(kListFont)) : 8; }
int32_t CellHeight() { return gZeltoResource ? std::max(1, gZeltoResource->GetCellHeight(kListFont)) : 16; }

// Rounds up, so 25 items at 12 each need 3 pages. A divisor of zero or less gives 0, which callers
// raise to 1 where they need a page.
int32_t CeilDiv(int32_t a, int32_t b) { return b > 0 ? (a + b - 1) / b : 0; }

// The geometry every part of the list shares, from the font's cell.
struct ListGeometry {
  int32_t cw, ch;
  int32_t P() const { return ch + ch / 2; }   // line pitch
  int32_t BW() const { return 12 * cw; }      // button width
  int32_t BH() const { return ch + ch / 2; }  // button height
  int32_t T0() const { return 2 * ch; }
  // Lines are P() - 1 apart, the same step the line buttons use; change one and the texts drift
  // away from their buttons. A cell height of 16 gives a pitch of 24, so the lines start at 12,
  // 35, 58 and so on.
  int32_t LineY(int32_t j) const { return ch + j * (P() - 1) - ch / 4; }
};

// The label of a column number at the end of the table: REF1, REF2 or the total loss.
bool IsRef2Label(const PageListShape& s, int32_t n) {
  // With 20 columns, Ref2 set and three total loss columns the REF2 number is 20 - 1 - 3 = 16;
  // without total loss it is 20.
  const int32_t g = s.Ref2, d = s.TotalLossColumns, t = s.ColumnCount;
  return g == 1 && ((d == 0 && n == t) || (d > 0 && n == t - g - d));
}

bool IsTotalLossLabel(const PageListShape& s, int32_t n) {
  const int32_t g = s.Ref2, d = s.TotalLossColumns, t = s.ColumnCount;
  if (g == 1) return (d == 3 && (n == t - 1 || n == t - 2)) || (d == 2 && n == t - 1);
  return (d == 3 && (n == t || n == t - 1)) || (d == 2 && n == t);
}

}  // namespace

PageListShape PageListShapeOf(const ReportData& r) {
  PageListShape s;
  s.Cores = std::clamp(r.NumberOfCore, 0, kMaxReportCores);
  s.CoresPerPage = r.GetCoresPerPage();
  s.StartCore = r.GetStartCoreNo();
  s.ColumnsPerPage = r.GetColumnsPerPage();
  s.Ref1 = r.HasRef1Column();
  s.Ref2 = r.HasRef2Column();
  // Table formats 1 and 2 have two total loss columns, the others three.
  if (r.GetTableTotalLoss() == 1) s.TotalLossColumns = r.GetTableFormat() == 1 || r.GetTableFormat() == 2 ? 2 : 3;
  const int32_t events = std::clamp(r.GetEventCount(0), 0, kMaxMasterEvents);
  s.EventColumns = events + s.Ref1;
  s.ColumnCount = events + s.Ref1 + r.GetTrailingColumnCount();
  // The pages of the report the list is about, so that the list and the editor agree.
  s.ColumnPages = std::max(1, r.GetColumnPageCount());
  // At least one page in each direction, even for a report without cores, so PageCount is never 0
  // and the first line always has an entry. 30 cores at 12 per page and 2 column pages make 3 * 2
  // = 6 pages.
  s.CorePages = std::max(1, CeilDiv(s.Cores, s.CoresPerPage));
  s.PageCount = s.ColumnPages * s.CorePages;
  return s;
}

// r is the core page and k the column page, both from 0. Only the ends are stored;
// PageListLineText works the beginnings out again from them.
PageListEntry PageListEntryAt(const PageListShape& s, int32_t r, int32_t k) {
  PageListEntry e;
  const int32_t cpp = s.ColumnsPerPage;
  // The last page ends at the column count. Before it, 10 columns per page end at 10 and 20, or at
  // 9 and 19 with a REF1 column, which takes a place on the first page.
  if (cpp >= s.ColumnCount || s.ColumnCount - cpp * (k + 1) <= 0)
    e.ColumnEnd = s.ColumnCount;
  else
    e.ColumnEnd = cpp * (k + 1) - (s.Ref1 ? 1 : 0);
  const int32_t n = s.Cores, per = s.CoresPerPage;
  e.CoreEnd = n <= per || n - per * (r + 1) <= 0 ? n : per * (r + 1);
  // Pages count through the columns first: with 2 column pages, core page 1 and column page 0 give
  // page 3. The number starts at 1, while the report and the caller count from 0.
  e.PageNo = s.ColumnPages * r + k + 1;
  return e;
}

std::string PageListLineText(const PageListShape& s, const PageListEntry& e) {
  const int32_t per = std::max(1, s.CoresPerPage);
  const int32_t start = s.StartCore;
  // CoreEnd counts from 1 whatever the first core number is, so StartCore is added for display
  // only. With 12 per page and start 1, an end of 24 is a full page from 24 - 12 + 1 = 13, and an
  // end of 30 a partly filled one from 1 + 2 * 12 = 25.
  int32_t first = 0;
  if (s.Cores < per)
    first = start;
  else if (e.CoreEnd % per != 0)
    first = start + (CeilDiv(e.CoreEnd, per) - 1) * per;
  else
    first = e.CoreEnd - per + start;
  char cores[32];
  std::snprintf(cores, sizeof cores, "%4d-%4d", first, e.CoreEnd + start - 1);

  const int32_t cpp = std::max(1, s.ColumnsPerPage);
  // 10 columns per page and an end of 20 give 11; with REF1 an end of 19 gives 10. The first
  // column page of later core pages then gives 0 where page 1 gives 1, which is why the label
  // below takes both numbers as REF1.
  const int32_t from = e.PageNo == 1 ? 1 : (CeilDiv(e.ColumnEnd, cpp) - 1) * cpp + (s.Ref1 ? 0 : 1);
  const int32_t to = e.ColumnEnd;
  // A number past the events may name one of the columns that end the table.
  auto label = [&](int32_t n, bool first) -> std::string {
    char text[16];
    std::snprintf(text, sizeof text, "%6d", n);
    if (first && s.Ref1 && (n == 0 || n == 1)) return "  REF1";
    if (n < s.EventColumns) return text;
    if (IsRef2Label(s, n)) return "  REF2";
    if (IsTotalLossLabel(s, n) || (!first && s.TotalLossColumns > 0 && n == s.ColumnCount)) return "T_LOSS";
    return text;
  };
  const std::string firstLabel = label(from, true);
  // The total loss columns close the table, so a page that begins with one also ends with one.
  const std::string lastLabel = firstLabel == "T_LOSS" ? firstLabel : label(to, false);

  char line[128];
  std::snprintf(line, sizeof line, "%s    %6s-%6s        %3d", cores, firstLabel.c_str(), lastLabel.c_str(),
                e.NgCount);
  return line;
}

// ---- The list pane

MakePageListWindow::MakePageListWindow(PageListDlg& dialog, int32_t cw, int32_t ch)
    : platform::Window(&dialog), dialog_(dialog), cw_(cw), ch_(ch) {
  const ListGeometry g{cw, ch};
  SetStyle(platform::kWsChild | platform::kWsVisible);
  SetPlacement(-2 * cw, g.BH() / 2 + g.T0(), 58 * cw, g.P() / 2 + g.T0() + 8 * g.P() + g.BH() - 8);
  SetBkgndColour(ZeltoResource::GetColor(kBackground));
  // The ids run on from kPageListFirstLine, which lets EvCommand and MoveFocus turn an id back
  // into a line number. The texts stay empty until UpdateLines has a table.
  for (int32_t j = 0; j < kPageListLines; ++j)
    lines_[j] = new ZeltoTButton(this, kPageListFirstLine + j, "", 4 * cw + 1, j * (g.P() - 1) + 2 * ch - g.BH(),
                                 g.BW() - 2, g.BH() - 2);
}

void MakePageListWindow::UpdateLines() {
  const int32_t position = dialog_.ScrollPosition();
  const int32_t count = static_cast<int32_t>(table_.size());
  for (int32_t j = 0; j < kPageListLines; ++j) {
    const int32_t i = position + j;
    if (i < count) {
      char text[16];
      std::snprintf(text, sizeof text, "%d", table_[i].PageNo);
      lines_[j]->SetText(text);
    }
    // Testing j instead of i is enough: the scroll position is limited so that a full set of
    // lines, or the whole table if it is shorter, always fits behind it.
    lines_[j]->ShowWindow(j < count ? platform::kSwShow : platform::kSwHide);
  }
}

// The table is looked up at the moment of the click, so the page follows the current order and
// scroll position. Page 3 of the list is passed on as 2.
void MakePageListWindow::ChooseLine(int32_t j) {
  const int32_t i = dialog_.ScrollPosition() + j;
  if (j < 0 || j >= kPageListLines || i >= static_cast<int32_t>(table_.size())) return;
  dialog_.Choose(table_[i].PageNo - 1);
}

void MakePageListWindow::Paint(platform::Dc& dc, bool, const platform::Rect& rect) {
  dc.FillRect(rect, platform::Brush{platform::BrushStyle::Solid, ZeltoResource::GetColor(kBackground)});
  if (gZeltoResource) dc.SelectFont(gZeltoResource->GetFont(kListFont));
  dc.SetTextColour(ZeltoResource::GetColor(kTextColour));
  dc.SetBackMode(platform::BackMode::Transparent);
  dc.SetTextAlign(platform::kAlignLeft | platform::kAlignTop);
  const ListGeometry g{cw_, ch_};
  const int32_t position = dialog_.ScrollPosition();
  for (int32_t j = 0; j < kPageListLines; ++j) {
    const size_t i = static_cast<size_t>(position + j);
    if (i >= table_.size()) break;
    const int32_t y = g.LineY(j);
    // The red bar must be drawn before the text, which has a transparent background and would
    // otherwise be covered. It starts at cell 18, to the right of the line buttons, which end
    // before cell 16.
    if (table_[i].NgCount != 0) {
      const platform::Colour red = ZeltoResource::GetColor(kNgColour);
      dc.SelectPen(platform::Pen{platform::PenStyle::Solid, 1, red});
      dc.SelectBrush(platform::Brush{platform::BrushStyle::Solid, red});
      dc.Rectangle({18 * cw_, y, 18 * cw_ + 41 * cw_, y + ch_});
    }
    const std::string text = PageListLineText(dialog_.Shape(), table_[i]);
    dc.TextOut({19 * cw_, y}, text.c_str(), static_cast<int32_t>(text.size()));
  }
  // Back from the help: the Help button has the focus again.
  if (dialog_.HelpShown == 1) {
    dialog_.HelpShown = 0;
    if (platform::Window* help = dialog_.ChildWithId(kPageListHelp)) help->SetFocus();
  }
}

bool MakePageListWindow::EvCommand(int32_t id) {
  const int32_t j = id - kPageListFirstLine;
  if (j < 0 || j >= kPageListLines) return false;
  // Tab keys arrive as commands of the button as well; without this test leaving a line with Tab
  // would choose its page.
  const int32_t kind = lines_[j]->GetEventType();
  if (kind == CeTab || kind == CeShiftTab)
    dialog_.MoveFocus(id, kind);
  else
    ChooseLine(j);
  return true;
}

void MakePageListWindow::EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text,
                                    platform::Colour& back) {
  dialog_.EvCtlColor(control, kind, text, back);
}

// ---- The dialog

PageListDlg::PageListDlg(platform::Window* parent, PageListRequest* request)
    : platform::Window(parent), request_(request), copy_(*request), cw_(CellWidth()), ch_(CellHeight()) {
  shape_ = PageListShapeOf(*copy_.report);
  const ListGeometry g{cw_, ch_};
  SetStyle(platform::kWsPopup | platform::kWsVisible | platform::kWsCaption);
  SetPlacement(0, 0, 75 * cw_, 17 * ch_);
  SetBkgndColour(ZeltoResource::GetColor(kBackground));
  const int32_t ids[5] = {kPageListCoreOrder, kPageListEventOrder, kPageListNgOrder, kPageListCancel, kPageListHelp};
  const platform::Point at[5] = {{16 * cw_, ch_}, {30 * cw_, ch_}, {44 * cw_, ch_}, {61 * cw_, 10 * ch_},
                                 {61 * cw_, 12 * ch_}};
  for (int32_t b = 0; b < 5; ++b)
    buttons_[b] = new ZeltoTButton(this, ids[b], Text(kButtonTexts[b]), at[b].x, at[b].y, g.BW(), g.BH());
  bar_ = new platform::ScrollBar(this, kPageListScrollBar, 57 * cw_, g.BH() / 2 + g.T0() + g.P() / 4 + 2, 2 * cw_,
                                 g.P() / 2 + g.T0() + 6 * g.P() - 6, false);
  bar_->SetStyle(platform::kWsChild);  // shown when the pages do not fit
  pane_ = new MakePageListWindow(*this, cw_, ch_);
}

// The only place that writes to the caller's request. After Cancel its page is as it was.
PageListDlg::~PageListDlg() {
  if (Chosen == 1 && request_) request_->page = copy_.page;
}

// Cancel and a choice both give 1; the caller sees the difference only in the request. -1 means
// that the dialog could not be run.
int32_t PageListDlg::Execute() { return platform::Window::Execute() < 0 ? -1 : 1; }

void PageListDlg::SetupWindow() {
  platform::Window::SetupWindow();
  // Order and PreviousOrder are equal from the start, which BuildPageTable would take for a second
  // click and reverse an empty table. FirstBuild forces the real build instead.
  Order = PreviousOrder = PageListCoreOrder;
  LastBuiltOrder = -1;
  FirstBuild = 1;
  NgSorted = Chosen = HelpShown = 0;
  bar_->SetRange(0, std::max(shape_.PageCount - kPageListLines, 0));
  bar_->SetPosition(0);
  BuildPageTable();
  CenterWindowOnScreen(*this);
  SetCaption(Text(kCaptionText));
  bar_->ShowWindow(shape_.PageCount > kPageListLines ? platform::kSwShow : platform::kSwHide);
  buttons_[0]->SetFocus();
}

int32_t PageListDlg::ScrollPosition() const {
  return std::clamp(bar_->GetPosition(), 0, std::max(shape_.PageCount - kPageListLines, 0));
}

// With 3 core pages and 2 column pages the core order lists pages 1, 2, 3, 4, 5, 6 and the event
// order 1, 3, 5, 2, 4, 6. The arguments are swapped for the event order because the outer loop
// then runs over the column pages.
void PageListDlg::Rebuild(int32_t outer, int32_t inner, bool eventOrder) {
  std::vector<PageListEntry>& table = pane_->Entries();
  table.clear();
  table.reserve(static_cast<size_t>(shape_.PageCount));
  for (int32_t a = 0; a < outer; ++a)
    for (int32_t b = 0; b < inner; ++b) {
      PageListEntry e = eventOrder ? PageListEntryAt(shape_, b, a) : PageListEntryAt(shape_, a, b);
      e.NgCount = copy_.report->CountPageNg(e.PageNo - 1);
      table.push_back(e);
    }
}

void PageListDlg::Reverse() {
  std::vector<PageListEntry>& table = pane_->Entries();
  std::reverse(table.begin(), table.end());
}

namespace {

// Largest NG count first; pages with equal counts keep their order.
void SortByNg(std::vector<PageListEntry>::iterator from, std::vector<PageListEntry>::iterator to) {
  std::stable_sort(from, to, [](const PageListEntry& a, const PageListEntry& b) { return a.NgCount > b.NgCount; });
}

}  // namespace

// Serves both plain orders. A change of order builds the table anew; choosing the current order
// again reverses it.
void PageListDlg::BuildPageTable() {
  bool groupSort = true;
  bool rebuild = false;
  const bool eventOrder = Order == PageListEventOrder;
  const int32_t outer = eventOrder ? shape_.ColumnPages : shape_.CorePages;
  const int32_t inner = eventOrder ? shape_.CorePages : shape_.ColumnPages;
  const int32_t order = eventOrder ? PageListEventOrder : PageListCoreOrder;
  const int32_t other = eventOrder ? PageListCoreOrder : PageListEventOrder;
  if (PreviousOrder != order) {
    PreviousOrder = order;
    rebuild = true;
  }
  // Going directly from one plain order to the other gives the unsorted table. Only a return from
  // the NG order sorts within the groups, although NgSorted stays 1 once it is set.
  if (LastBuiltOrder == other) groupSort = false;
  LastBuiltOrder = order;
  if (FirstBuild == 1) rebuild = true;

  if (rebuild) {
    Rebuild(outer, inner, eventOrder);
    // Coming back from the NG order: each group is sorted by its NG counts.
    if (groupSort && NgSorted == 1) {
      std::vector<PageListEntry>& table = pane_->Entries();
      // A group is one core page in core order or one column page in event order. With groups of
      // two and NG counts 0, 2, 5, 1 for pages 1 to 4 the list becomes 2, 1, 3, 4.
      for (size_t g = 0; g + static_cast<size_t>(inner) <= table.size(); g += static_cast<size_t>(inner))
        SortByNg(table.begin() + static_cast<std::ptrdiff_t>(g),
                 table.begin() + static_cast<std::ptrdiff_t>(g + static_cast<size_t>(inner)));
    }
  } else if (FirstBuild == 0) {
    Reverse();
  }
  FirstBuild = 0;
  pane_->UpdateLines();
  pane_->Invalidate(true);
}

void PageListDlg::CmCoreOrder() {
  Order = PageListCoreOrder;
  BuildPageTable();
}

void PageListDlg::CmEventOrder() {
  Order = PageListEventOrder;
  BuildPageTable();
}

void PageListDlg::CmNgOrder() {
  if (Order != PageListNgOrder) {
    // All three states change together, so the next plain order is seen as new and rebuilds the
    // table. The sort works on the table as it stands, and pages with equal counts keep the order
    // the user last saw.
    Order = PreviousOrder = LastBuiltOrder = PageListNgOrder;
    NgSorted = 1;
    SortByNg(pane_->Entries().begin(), pane_->Entries().end());
  } else {
    Reverse();
  }
  pane_->UpdateLines();
  pane_->Invalidate(true);
}

void PageListDlg::CmCancel() { EndModal(1); }

// The repaint asked for here is what brings the focus back: Paint finds HelpShown set, clears it
// and focuses the button once.
void PageListDlg::CmHelp() {
  if (gZeltoLib) gZeltoLib->ShowHelp(this, kHelpTopic);
  HelpShown = 1;
  pane_->Invalidate(true);
}

void PageListDlg::Choose(int32_t page) {
  Chosen = 1;
  copy_.page = page;
  EndModal(1);
}

// Lines beyond the page count are hidden, and the focus must not land on them.
bool PageListDlg::LineUsable(int32_t j) const {
  if (j < 0 || j >= kPageListLines) return false;
  const ZeltoTButton& line = pane_->LineButton(j);
  return line.IsWindowVisible() && line.IsWindowEnabled();
}

// The line buttons are children of the pane, the others of the dialog, so each kind is reached its
// own way.
void PageListDlg::Focus(int32_t id) {
  if (id >= kPageListFirstLine && id < kPageListFirstLine + kPageListLines)
    pane_->LineButton(id - kPageListFirstLine).SetFocus();
  else if (platform::Window* w = ChildWithId(id))
    w->SetFocus();
}

// Tab runs in a ring: the five buttons from core order to Help, the visible lines from the top,
// then core order again; Shift+Tab goes the other way. With three pages, Tab on the third line
// leads to core order, and Shift+Tab there leads back to the third line.
void PageListDlg::MoveFocus(int32_t from, int32_t kind) {
  const bool back = kind == CeShiftTab;
  const int32_t line = from - kPageListFirstLine;
  int32_t to = from;
  if (line >= 0 && line < kPageListLines) {
    if (back)
      to = line == 0 ? kPageListHelp : LineUsable(line - 1) ? from - 1 : from;
    else
      to = line + 1 < kPageListLines && LineUsable(line + 1) ? from + 1 : kPageListCoreOrder;
  } else if (from == kPageListCoreOrder && back) {
    for (int32_t j = kPageListLines - 1; j >= 0; --j)
      if (LineUsable(j)) {
        to = kPageListFirstLine + j;
        break;
      }
  } else if (from == kPageListHelp && !back) {
    to = kPageListFirstLine;
  } else if (from >= kPageListCoreOrder && from <= kPageListHelp) {
    to = back ? from - 1 : from + 1;
  }
  Focus(to);
}

bool PageListDlg::EvCommand(int32_t id) {
  if (id < kPageListCoreOrder || id > kPageListHelp) return false;
  // The index relies on the five ids being consecutive and in the order in which the constructor
  // made the buttons.
  const int32_t kind = buttons_[id - kPageListCoreOrder]->GetEventType();
  if (kind == CeTab || kind == CeShiftTab) {
    MoveFocus(id, kind);
    return true;
  }
  switch (id) {
    case kPageListCoreOrder: CmCoreOrder(); break;
    case kPageListEventOrder: CmEventOrder(); break;
    case kPageListNgOrder: CmNgOrder(); break;
    case kPageListCancel: CmCancel(); break;
    default: CmHelp(); break;
  }
  return true;
}

void PageListDlg::EvChildNotify(int32_t childId, int32_t code) {
  if (childId != kPageListScrollBar) return platform::Window::EvChildNotify(childId, code);
  // Scrolling leaves the table alone; just the button numbers and the painted lines move. The
  // focus then goes to the first button, so the scroll bar, which has no place in the Tab ring,
  // does not keep it.
  pane_->UpdateLines();
  pane_->Invalidate(true);
  buttons_[0]->SetFocus();
}

void PageListDlg::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  if (gZeltoResource) dc.SelectFont(gZeltoResource->GetFont(kListFont));
  dc.SetTextColour(ZeltoResource::GetColor(kTextColour));
  dc.SetBackColour(ZeltoResource::GetColor(kBackground));
  dc.SetBackMode(platform::BackMode::Opaque);
  dc.SetTextAlign(platform::kAlignLeft | platform::kAlignTop);
  dc.TextOut({5 * cw_, ch_ + ch_ / 4}, Text(kHeadingText), -1);
}

// Scroll bars keep the system's colours; the rest sit on the light grey.
void PageListDlg::EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) {
  // The base class goes first, since its colours would otherwise replace the background set here.
  platform::Window::EvCtlColor(control, kind, text, back);
  if (kind != platform::kCtlColorScrollBar) back = ZeltoResource::GetColor(kBackground);
}

// The window has no close box; a close by the window manager is Cancel.
void PageListDlg::EvClose() { CmCancel(); }
