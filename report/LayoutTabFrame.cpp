/*
 * Runs a modal frame whose pages lie on top of each other, with one of them shown at a time. A
 * page paints the tab strip itself through the frame and passes on clicks it has no use for, and
 * the frame turns them into a change of page. OK, Cancel and Help go from the page to EndEdit,
 * which ends the modal loop or opens help. Edits go straight into the report data that was handed
 * in, so closing the frame copies nothing. Pages have to be added before SetupWindow runs, because
 * that opens tab 1.
 */
#include "report/LayoutTabFrame.h"

#include <algorithm>

#include "core/GlobalObject.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/gdi/Dc.h"
#include "report/ReportData.h"
#include "report/ReportDlg.h"
#include "report/ReportFlow.h"
#include "report/ReportText.h"

LayoutTabFrame* gLayoutTabFrame = nullptr;

namespace {

constexpr int32_t kPageFont = 1;
constexpr PaletteColor kBlack = 0;
constexpr PaletteColor kGrey = 7;
constexpr PaletteColor kShadow = 14;
constexpr PaletteColor kLight = 15;
constexpr int32_t kFrameWidthCells = 69;
constexpr int32_t kFrameHeightCells = 25;

platform::Pen PenOf(PaletteColor c) { return platform::Pen{platform::PenStyle::Solid, 0, ZeltoResource::GetColor(c)}; }

platform::Colour Inverse(platform::Colour c) {
  return platform::Colour(static_cast<uint8_t>(255 - c.r), static_cast<uint8_t>(255 - c.g),
                          static_cast<uint8_t>(255 - c.b));
}

void Line(platform::Dc& dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  dc.MoveTo({x0, y0});
  dc.LineTo({x1, y1});
}

}  // namespace

// ---- The tab strip and the pictures

void UseLayoutFont(platform::Window& control) {
  if (gZeltoResource) control.SetWindowFont(gZeltoResource->GetFont(kPageFont), false);
}

// All comparisons are strict. With cw = 8 a tab is 88 wide: x = 87 gives tab 1, x = 88 gives 0 and
// x = 89 gives tab 2.
int32_t LayoutTabAt(const platform::Point& p, int32_t tabs, int32_t cw, int32_t ch) {
  if (p.y <= 0 || p.y >= ch) return 0;
  for (int32_t t = 0; t < tabs; ++t)
    if (p.x > kLayoutTabCells * cw * t && p.x < kLayoutTabCells * cw * (t + 1)) return t + 1;
  return 0;
}

void DrawLayoutTabs(platform::Dc& dc, const LayoutTabs& tabs, int32_t selected, int32_t cw, int32_t ch,
                    int32_t right) {
  const int32_t tab = kLayoutTabCells * cw;
  // The alignment and the pen are put back at the end, since the page goes on drawing with the
  // same dc.
  const uint32_t align = dc.SetTextAlign(platform::kAlignCenter | platform::kAlignTop);
  // The centre of an 11-cell tab is 5.5 cells in; with cw = 8 that is 40 + 4 = 44 of 88.
  for (int32_t t = 0; t < tabs.count; ++t) dc.TextOut({5 * cw + cw / 2 + tab * t, 0}, ReportText(tabs.tabTexts[t]), -1);
  dc.SetTextAlign(align);
  const platform::Pen old = dc.SelectPen(PenOf(kShadow));
  for (int32_t t = 1; t <= tabs.count; ++t) {
    dc.SelectPen(PenOf(kShadow));
    Line(dc, tab * t, 0, tab * t, ch - 2);
    dc.SelectPen(PenOf(kBlack));
    Line(dc, tab * t + 1, 1, tab * t + 1, ch - 1);
  }
  dc.SelectPen(PenOf(kLight));
  if (selected <= 1) {
    for (int32_t y : {ch - 2, ch - 1}) Line(dc, tab + 2, y, right, y);
  } else {
    // The selected tab gets a light left edge over the divider drawn above, and the line under the
    // strip is left open below it. With cw = 8 and tab 2 selected, a is 88: the line runs from 0
    // to 88 and again from 178 to right.
    const int32_t a = tab * (selected - 1);
    Line(dc, a, 1, a, ch - 1);
    Line(dc, a + 1, 1, a + 1, ch - 1);
    for (int32_t y : {ch - 2, ch - 1}) {
      Line(dc, 0, y, a, y);
      Line(dc, a + tab + 2, y, right, y);
    }
  }
  dc.SelectPen(old);
}

int32_t LayoutPictureAt(const platform::Rect* pictures, int32_t count, const platform::Point& p) {
  for (int32_t i = 0; i < count; ++i) {
    const platform::Rect& r = pictures[i];
    if (p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom) return i;
  }
  return -1;
}

LayoutPictureInk LayoutPictureInk::Of(bool inverted) {
  LayoutPictureInk ink{PenOf(kBlack), platform::Brush{platform::BrushStyle::Solid, ZeltoResource::GetColor(kLight)},
                       ZeltoResource::GetColor(kBlack), ZeltoResource::GetColor(kLight)};
  if (inverted) {
    // What inverting the drawn picture gives, drawn directly.
    ink.pen.colour = Inverse(ink.pen.colour);
    ink.brush.colour = Inverse(ink.brush.colour);
    ink.text = Inverse(ink.text);
    ink.back = Inverse(ink.back);
  }
  return ink;
}

// Nothing is restored here: the dc keeps this pen, brush and colours until the caller selects
// others.
void LayoutPictureInk::Select(platform::Dc& dc) const {
  dc.SelectPen(pen);
  dc.SelectBrush(brush);
  dc.SetTextColour(text);
  dc.SetBackColour(back);
}

// ---- A page

LayoutPage::LayoutPage(LayoutTabFrame& frame, ReportData* report, int32_t tab)
    : platform::Window(&frame), frame_(frame), data_(report), tab_(tab) {
  const ReportCellGrid g = ReportCellGrid::Current();
  cw_ = g.cw;
  ch_ = g.ch;
  // The style does not ask for a visible window; SelectTab decides which page is shown.
  SetStyle(platform::kWsChild);
  SetPlacement(0, 0, kFrameWidthCells * cw_, kFrameHeightCells * ch_);
  SetBkgndColour(ZeltoResource::GetColor(kGrey));
  const int32_t ids[3] = {kLayoutOk, kLayoutCancel, kLayoutHelp};
  // The buttons belong to the page as its children, so no pointer is kept and SetupWindow finds
  // them again by id. They stand in rows 2, 4 and 6 and get their captions there too.
  for (int32_t i = 0; i < 3; ++i)
    new platform::Button(this, ids[i], "", 58 * cw_, (2 + 2 * i) * ch_, 9 * cw_, g.RowH());
}

void LayoutPage::SetupWindow() {
  platform::Window::SetupWindow();
  UseLayoutFont(*this);
  const int32_t ids[3] = {kLayoutOk, kLayoutCancel, kLayoutHelp};
  // Texts 34, 35 and 36 follow the order of ids, so the two must be changed together.
  for (int32_t i = 0; i < 3; ++i)
    if (auto* b = dynamic_cast<platform::Button*>(ChildWithId(ids[i]))) b->SetText(ReportText(34 + i));
}

bool LayoutPage::EvCommand(int32_t id) {
  switch (id) {
    case kLayoutOk: frame_.EndEdit(0); return true;
    case kLayoutCancel: frame_.EndEdit(1); return true;
    case kLayoutHelp: frame_.EndEdit(2); return true;
    default: return false;
  }
}

// Open lists are closed first. The page then has the first claim on the click, and only an unused
// one can switch tabs. AfterClick runs in either case, even when HitTab has just hidden this page.
void LayoutPage::EvLButtonDown(uint32_t, const platform::Point& p) {
  for (platform::Window* w : Children())
    if (auto* combo = dynamic_cast<platform::ComboBox*>(w)) combo->ShowList(false);
  if (!ClickPage(p)) frame_.HitTab(p);
  AfterClick();
}

void LayoutPage::EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text, platform::Colour& back) {
  // The base sets its colours first, so that the grey replaces them for buttons only; the text
  // colour stays as the base chose it.
  platform::Window::EvCtlColor(control, kind, text, back);
  if (greyButtons_ && kind == platform::kCtlColorButton) back = ZeltoResource::GetColor(kGrey);
}

// Only repaints; the caller has to store the returned index as its new choice. A current index
// outside the list is allowed and means that no old picture needs painting.
int32_t LayoutPage::ChoosePicture(const platform::Rect* pictures, int32_t count, int32_t current,
                                  const platform::Point& p) {
  const int32_t f = LayoutPictureAt(pictures, count, p);
  if (f < 0) return -1;
  if (current >= 0 && current < count) InvalidateRect(pictures[current]);
  InvalidateRect(pictures[f]);
  return f;
}

void LayoutPage::SetCheck(int32_t id, bool on) {
  if (auto* b = dynamic_cast<platform::CheckBox*>(ChildWithId(id)))
    b->SetCheck(on ? platform::kChecked : platform::kUnchecked);
}

// An id that is missing or is not a check box reads as not checked.
bool LayoutPage::IsChecked(int32_t id) const {
  auto* b = dynamic_cast<platform::CheckBox*>(ChildWithId(id));
  return b && b->GetCheck() == platform::kChecked;
}

void LayoutPage::EnableControl(int32_t id, bool on) {
  if (platform::Window* w = ChildWithId(id)) w->EnableWindow(on);
}

// Has to come first in a page's Paint: it sets the font, colours and alignment that the page's own
// texts rely on, then draws the strip.
void LayoutPage::BeginPaint(platform::Dc& dc) {
  if (gZeltoResource) dc.SelectFont(gZeltoResource->GetFont(kPageFont));
  dc.SetTextColour(ZeltoResource::GetColor(kBlack));
  dc.SetBackColour(ZeltoResource::GetColor(kGrey));
  dc.SetBackMode(platform::BackMode::Opaque);
  dc.SetTextAlign(platform::kAlignLeft | platform::kAlignTop);
  frame_.PaintTabs(dc, tab_);
}

// ---- The Header page

LayoutHeaderPage::LayoutHeaderPage(LayoutTabFrame& frame, ReportData* report, const LayoutHeaderFields& fields)
    : LayoutPage(frame, report, 2), fields_(fields) {
  const int32_t rowH = ch_ + ch_ / 2;
  new platform::Edit(this, kLayoutTitle, "", 2 * cw_, 3 * ch_, 54 * cw_, rowH, kTitleLength + 1);
  // Two columns of six slots, filled downwards: slot 7 is in column 1, row 1, at x = 30 cells and
  // y = 9 cells.
  for (int32_t i = 0; i < kHeaderSlots; ++i)
    new platform::ComboBox(this, kLayoutFirstSlot + i, 2 * cw_ + 28 * cw_ * (i / 6), 7 * ch_ + 2 * ch_ * (i % 6),
                           26 * cw_, 6 * rowH);
}

void LayoutHeaderPage::SetupWindow() {
  LayoutPage::SetupWindow();
  // The fields are member pointers, so one page class serves both editors: the same code reads and
  // writes whichever title and slots the editor named.
  if (auto* title = dynamic_cast<platform::Edit*>(ChildWithId(kLayoutTitle))) title->SetText((data_->*fields_.title)());
  for (int32_t i = 0; i < kHeaderSlots; ++i) {
    auto* combo = dynamic_cast<platform::ComboBox*>(ChildWithId(kLayoutFirstSlot + i));
    if (!combo) continue;
    UseLayoutFont(*combo);
    // In kind order, so that a row is its HeaderItemKind.
    for (int32_t kind = 0; kind < kHeaderItemKinds; ++kind) combo->AddString(RptLayoutData::GetItemName(kind));
    combo->SetSelIndex((data_->*fields_.item)(i));
  }
}

void LayoutHeaderPage::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  BeginPaint(dc);
  dc.TextOut({2 * cw_, 2 * ch_}, ReportText(fields_.titleText), -1);
  dc.TextOut({2 * cw_, 6 * ch_}, ReportText(fields_.idText), -1);
}

void LayoutHeaderPage::EvChildNotify(int32_t childId, int32_t code) {
  if (childId == kLayoutTitle && code == platform::kEnChange) {
    if (auto* title = dynamic_cast<platform::Edit*>(ChildWithId(kLayoutTitle)))
      (data_->*fields_.setTitle)(title->GetText().c_str());
    return;
  }
  const int32_t slot = childId - kLayoutFirstSlot;
  if (slot >= 0 && slot < kHeaderSlots && code == platform::kCbnSelChange) {
    auto* combo = dynamic_cast<platform::ComboBox*>(ChildWithId(childId));
    // A list with no selection gives -1, which the range test below keeps out of the report.
    const int32_t kind = combo ? combo->GetSelIndex() : -1;
    if (kind >= 0 && kind < kHeaderItemKinds) (data_->*fields_.setItem)(slot, kind);
  }
}

// ---- The frame

LayoutTabFrame::LayoutTabFrame(platform::Window* parent, ReportData* report, const LayoutTabs& tabs)
    : platform::Window(parent), data_(report), tabs_(tabs) {
  gLayoutTabFrame = this;
  // Keeps the count within 1 to 3, the size of the text, topic and page arrays that it bounds from
  // here on.
  tabs_.count = std::clamp(tabs_.count, 1, kLayoutMaxTabs);
  const ReportCellGrid g = ReportCellGrid::Current();
  SetStyle(platform::kWsPopup | platform::kWsVisible | platform::kWsCaption);
  SetPlacement(0, 0, kFrameWidthCells * g.cw, kFrameHeightCells * g.ch);
  SetBkgndColour(ZeltoResource::GetColor(kGrey));
}

LayoutTabFrame::~LayoutTabFrame() {
  // A frame opened later may have taken the pointer over, so it is cleared only while it still
  // names this one.
  if (gLayoutTabFrame == this) gLayoutTabFrame = nullptr;
}

int32_t LayoutTabFrame::Execute() { return platform::Window::Execute(); }

void LayoutTabFrame::SetupWindow() {
  platform::Window::SetupWindow();
  SetCaption(ReportText(tabs_.captionText));
  CenterWindowOnScreen(*this);
  SelectTab(1);
}

// A page whose tab number is outside the count is not entered and so is not shown by SelectTab; a
// second page for the same tab replaces the first.
void LayoutTabFrame::AddPage(LayoutPage* page) {
  const int32_t n = page->Tab();
  if (n >= 1 && n <= tabs_.count) pages_[n - 1] = page;
}

LayoutPage* LayoutTabFrame::Page(int32_t n) const { return n >= 1 && n <= tabs_.count ? pages_[n - 1] : nullptr; }

void LayoutTabFrame::SelectTab(int32_t n) {
  if (n < 1 || n > tabs_.count) return;
  // The tab becomes current even if it has no page yet. The range test above keeps CurrentTab
  // usable as an index into the help topics.
  CurrentTab = n;
  for (int32_t t = 1; t <= tabs_.count; ++t)
    if (t != n && pages_[t - 1]) pages_[t - 1]->ShowWindow(platform::kSwHide);
  if (pages_[n - 1]) pages_[n - 1]->ShowWindow(platform::kSwShow);
}

int32_t LayoutTabFrame::HitTab(const platform::Point& p) {
  const ReportCellGrid g = ReportCellGrid::Current();
  const int32_t tab = LayoutTabAt(p, tabs_.count, g.cw, g.ch);
  if (tab) SelectTab(tab);
  return tab;
}

void LayoutTabFrame::PaintTabs(platform::Dc& dc, int32_t n) {
  const ReportCellGrid g = ReportCellGrid::Current();
  DrawLayoutTabs(dc, tabs_, n, g.cw, g.ch, GetClientRect().right);
}

// OK and Cancel end the modal loop, while Help leaves the frame open. With okChangesTable set, the
// report controller must exist, and it is told before the loop ends.
void LayoutTabFrame::EndEdit(int32_t k) {
  switch (k) {
    case 0:
      if (tabs_.okChangesTable) gReportFlow->SetChangeState(1);
      EndModal(1);
      break;
    case 1: EndModal(2); break;
    case 2:
      if (gZeltoLib) gZeltoLib->ShowHelp(this, tabs_.helpTopics[CurrentTab - 1]);
      break;
    default: break;
  }
}
