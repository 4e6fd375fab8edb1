/*
 * Shows a table of events with the distances of both sites and a verdict for each, and lets the
 * user go on only after confirming any NG. Showing the window runs SetCaptions, Compute and
 * Display in that order: Compute fills result_ from the owner's site pages and the tolerance in
 * the report data, and Display writes the scrolled part of it into the cells. Compute alone leaves
 * the old texts standing, so a change of tolerance needs both. The highlighted event belongs to
 * the owner and is kept as an event index, not a column. Next is the step that stores the site
 * pages.
 */
#include "report/CheckMasterWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/ScrollBar.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Dc.h"
#include "report/MakeMasterWindow.h"
#include "report/MasterEditWindow.h"
#include "report/ReportData.h"
#include "report/ReportText.h"
#include "report/ZeltoDistanceSetupDlg.h"
#include "ui/ZeltoControls.h"

namespace {

enum : int32_t {
  kTextOk = 34,
  kTextCancel = 35,
  kTextHelp = 36,
  kTextNext = 40,
  kTextBack = 41,
  kTextMasterSetup = 218,
  kTextMasterCheck = 219,
  kTextSite1 = 220,
  kTextSite2 = 221,
  kTextEventNo = 225,
  kTextOkNg = 230,
  kTextErrorSetup = 231,
  kTextAnyNg = 235,
  kTextSettingCorrect = 422,
  kTextNg = 331,
};

// In the keyboard order of the page.
constexpr int32_t kButtonIds[5] = {kCmErrorSetup, kCmNext, kCmBack, kCmCancel, kCmHelp};
// Runs parallel to kButtonIds and buttons_: the same index must mean the same button in all three.
constexpr int32_t kButtonTexts[5] = {kTextErrorSetup, kTextNext, kTextBack, kTextCancel, kTextHelp};
// The first id of each cell row, to which the column is added: 350 + 3 = 353 is the Test Site1
// cell of the fourth column. The rows lie 50 apart, which leaves room for the 15 columns.
constexpr int32_t kCellIds[3] = {kCmSite1, kCmSite2, kCmJudge};

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ReportText(id); }

int32_t Saturated(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

}  // namespace

// With site1 {100, 300, 1000} and site2 {710, 910, 1010}, the converted distances are 1010 - 910 =
// 100, 1010 - 710 = 300 and 1010. Site1 is stretched by 1010 / 1000 to 101 and 303, its END
// staying 1000, so the differences are 1, 3 and 10. A tolerance of 1 percent allows 1, 2 and 7 on
// the spans 101, 202 and 697, and only the first event is OK.
MasterCheckResult CheckMasterDistances(const std::vector<int32_t>& site1, const std::vector<int32_t>& site2,
                                       const ToleranceValue& tolerance) {
  MasterCheckResult out;
  // Only events both sites have are compared, and the last of these is taken as the END. An empty
  // side gives an empty result.
  const size_t n = std::min(site1.size(), site2.size());
  if (n == 0) return out;
  const int64_t l1 = site1[n - 1];
  const int64_t l2 = site2[n - 1];
  std::vector<int64_t> scaled(n);
  out.Converted.resize(n);
  out.Ok.resize(n);
  for (size_t i = 0; i < n; ++i) {
    // Site-2 event n - 2 - i is the same physical event as site-1 event i.
    out.Converted[i] = Saturated(i + 1 < n ? l2 - site2[n - 2 - i] : l2);
    // The site-1 distances stretched to the length Test Site2 saw; the END is taken as it is.
    scaled[i] = i + 1 < n && l1 != 0 ? RoundToInt(static_cast<double>(l2) / static_cast<double>(l1) * site1[i]) : site1[i];
  }
  for (size_t i = 0; i < n; ++i) {
    int64_t allowed = 0;
    if (tolerance.GetUnit() != 0) {
      // A nonzero unit means an absolute tolerance in km, brought to the scale of the distances:
      // 0.05 becomes 50000.
      allowed = RoundToInt(tolerance.GetValue(1) * 1e6);
    } else {
      // The percentage applies to the section since the previous event, not to the distance from
      // the start, so closely spaced events are allowed less.
      const int64_t span = i > 0 ? scaled[i] - scaled[i - 1] : scaled[0];
      allowed = RoundToInt(tolerance.GetValue(-1) * static_cast<double>(span) * 0.01);
    }
    // A difference exactly at the limit is still OK.
    out.Ok[i] = allowed >= std::llabs(scaled[i] - out.Converted[i]) ? 1 : 0;
  }
  return out;
}

// Places the children inside the table frames that Paint draws, so the two layouts must change
// together. Columns advance by 10 * cw_ - 1 so that neighbouring frames share a border line. With
// cw_ 8 the first frame starts at 112 and is 80 wide, and its control starts at 113 and is 78
// wide.
CheckMasterWindow::CheckMasterWindow(MasterEditWindow& owner) : platform::Window(&owner), owner_(owner) {
  cw_ = owner.CellWidth();
  ch_ = owner.CellHeight();
  const int32_t width = owner.Width();
  SetPlacement(0, 0, width, owner.Height());
  SetStyle(platform::kWsChild);
  const int32_t rh = ch_ + ch_ / 2;
  const int32_t x0 = 2 * cw_, y0 = rh + 2;
  const int32_t right = width - (12 * cw_ + cw_);
  buttons_[0] = new ZeltoTButton(this, kCmErrorSetup, "", 55 * cw_, 1, 12 * cw_, rh);
  // The remaining buttons stand in a column at the right with half a character height between
  // them: with ch_ 16 their tops are 8, 40, 72 and 104.
  for (int32_t k = 1; k < 5; ++k)
    buttons_[k] = new ZeltoTButton(this, kButtonIds[k], "", right, (k - 1) * rh + k * (ch_ / 2), 12 * cw_, rh);
  // The column arrays hold 15 entries, so the owner must not report more visible columns than
  // that.
  const int32_t columns = owner.VisibleColumns();
  for (int32_t i = 0; i < columns; ++i) {
    const int32_t x = x0 + 12 * cw_ + i * (10 * cw_ - 1) + 1;
    columns_[i] = new ZeltoTButton(this, kCmColumn + i, "", x, y0 + 1, 10 * cw_ - 2, rh - 2);
    for (int32_t row = 0; row < 3; ++row) MakeCell(row, i);
  }
  scroll_ = new platform::ScrollBar(this, kCmScroll, x0 + 12 * cw_, y0 + 4 * rh - 3, columns * (10 * cw_ - 1) + 1, ch_, true);
}

// Overwrites the slot without deleting what it held, so a caller replacing a cell deletes the old
// one first.
void CheckMasterWindow::MakeCell(int32_t row, int32_t column) {
  const int32_t rh = ch_ + ch_ / 2;
  const int32_t y0 = rh + 2;
  const int32_t ys[3] = {y0 + rh, y0 + 2 * rh - 1, y0 + 3 * rh - 2};
  cells_[row][column] = new platform::Static(this, kCellIds[row] + column, "", 2 * cw_ + 12 * cw_ + column * (10 * cw_ - 1) + 1,
                                             ys[row], 10 * cw_ - 2, rh - 2, row == 2 ? platform::kSsCentre : 0);
}

int32_t CheckMasterWindow::ScrollPosition() const { return scroll_ ? scroll_->GetPosition() : 0; }

void CheckMasterWindow::SetCaptions() {
  for (int32_t k = 0; k < 5; ++k) buttons_[k]->SetText(Text(kButtonTexts[k]));
  if (gZeltoResource)
    for (platform::Window* child : Children()) child->SetWindowFont(gZeltoResource->GetFont(0));
}

void CheckMasterWindow::Compute() {
  const ReportData* r = GlobalReportData();
  if (!r) return;
  count_ = std::clamp(r->GetEventCount(0), 0, kMasterPageEvents);
  const int32_t columns = owner_.VisibleColumns();
  // The range ends where the last event stands in the last column: 20 events in 15 columns scroll
  // from 0 to 5.
  scroll_->SetRange(0, std::max(count_ - columns, 0));
  scroll_->ShowWindow(count_ > columns ? platform::kSwShow : platform::kSwHide);
  for (int32_t i = 0; i < columns; ++i) {
    const int32_t show = i < count_ ? platform::kSwShow : platform::kSwHide;
    columns_[i]->ShowWindow(show);
    for (auto& row : cells_) row[i]->ShowWindow(show);
  }
  std::vector<int32_t> d1(count_), d2(count_);
  for (int32_t i = 0; i < count_; ++i) {
    // Test Site2 distances are passed in that site's own order; CheckMasterDistances does the
    // reversing.
    d1[i] = owner_.SitePage(1).Distance(i);
    d2[i] = owner_.SitePage(2).Distance(i);
  }
  result_ = CheckMasterDistances(d1, d2, r->GetUpDownDiff());
}

bool CheckMasterWindow::Highlights(const platform::Window& control) const {
  // Turns the highlighted event into a visible column. With no highlight the owner holds -1, which
  // stays negative at every scroll position.
  const int32_t h = owner_.GetHighlighted() - ScrollPosition();
  if (h < 0 || h >= owner_.VisibleColumns()) return false;
  for (const auto& row : cells_)
    if (row[h] == &control) return true;
  return false;
}

void CheckMasterWindow::Display() {
  const int32_t p = ScrollPosition();
  const int32_t shown = std::min(owner_.VisibleColumns(), count_);
  const MakeMasterWindow& site1 = owner_.SitePage(1);
  for (int32_t i = 0; i < shown; ++i) {
    const int32_t e = p + i;
    // The results can be shorter than the columns to fill, so filling stops where they end.
    if (e >= static_cast<int32_t>(result_.Ok.size())) break;
    columns_[i]->SetText(site1.Name(e));
    const std::string texts[3] = {MasterDistanceText(site1.Distance(e)), MasterDistanceText(result_.Converted[e]),
                                  Text(result_.Ok[e] ? kTextOk : kTextNg)};
    for (int32_t row = 0; row < 3; ++row) {
      // A static takes its colours when it is made: each is made again for the mark.
      if (cells_[row][i]->IsCreated()) {
        delete cells_[row][i];
        // The new cell must be in cells_ before it is created, because Highlights recognises a
        // control by its pointer. The font set by SetCaptions went with the old cell and is set
        // again below.
        MakeCell(row, i);
        cells_[row][i]->Create();
        if (gZeltoResource) cells_[row][i]->SetWindowFont(gZeltoResource->GetFont(0));
      }
      cells_[row][i]->SetText(texts[row].c_str());
    }
  }
}

// Code 0 means no error, and only then can the user go on.
void CheckMasterWindow::EnableNext(int32_t code) { buttons_[1]->EnableWindow(code == 0); }

void CheckMasterWindow::UpdateView(int32_t code) {
  switch (code) {
    case UpdLanguage:
      SetCaptions();
      owner_.SetCaption(Text(owner_.GetPage() == MasterPageCheck ? kTextMasterCheck : kTextMasterSetup));
      Invalidate();
      break;
    case UpdUnit:
      if (IsWindowVisible()) Display();  // the statics hold their texts in the old unit
      Invalidate();
      break;
    case UpdColor:
    case UpdTraceList: Invalidate(); break;
    default: break;
  }
}

void CheckMasterWindow::EvShowWindow(bool show, uint32_t status) {
  platform::Window::EvShowWindow(show, status);
  if (show) {
    SetCaptions();
    Compute();
    Display();
    buttons_[1]->SetFocus();
  }
}

// Stores both sites and closes for calculation. If any event is NG the user is asked first, and
// every answer but 1 leads back to the first site page with nothing stored.
void CheckMasterWindow::Next() {
  ReportData* r = GlobalReportData();
  if (!r) return;
  if (std::find(result_.Ok.begin(), result_.Ok.end(), 0) != result_.Ok.end()) {
    const char* text = gZeltoLib ? gZeltoLib->JoinTexts(kTextAnyNg, kTextSettingCorrect) : "";
    const int32_t answer = gZeltoLib ? gZeltoLib->ShowMessageDialogOwned(this, text, 84,
                                                                         kMessageDlgOk | kMessageDlgCancel | kMessageDlgHelp)
                                     : 2;
    if (answer != 1) {
      owner_.ShowPage(MasterPageSite1);
      return;
    }
  }
  owner_.SitePage(1).StoreToMaster();
  owner_.SitePage(2).StoreToMaster();
  owner_.CloseWith(MasterCloseCalculate);
}

void CheckMasterWindow::ErrorSetup() {
  ReportData* r = GlobalReportData();
  if (!r) return;
  DistanceSetupData record;
  // The dialog edits a copy, so leaving it with anything but 1 keeps the old tolerance. After a
  // change the verdicts are worked out again.
  record.Value = r->GetUpDownDiff();
  record.EditKind = 0;
  if (ZeltoDistanceSetupDlg(this, &record).Execute() != 1) return;
  r->SetUpDownDiff(record.Value);
  Compute();
  Display();
}

void CheckMasterWindow::Navigate(int32_t from, bool back) {
  std::vector<platform::Window*> cycle(buttons_, buttons_ + 5);
  // Columns past the last event are hidden, so they are kept out of the focus ring.
  for (int32_t i = 0; i < std::min(owner_.VisibleColumns(), count_); ++i) cycle.push_back(columns_[i]);
  if (platform::Window* next = NextInFocusRing(cycle, ChildWithId(from), back)) next->SetFocus();
}

bool CheckMasterWindow::EvCommand(int32_t id) {
  // Tab is looked for before the switch, so that leaving a button with it moves the focus instead
  // of running the button's command.
  if (bool back = false; ReportedTab(*this, id, back)) {
    Navigate(id, back);
    return true;
  }
  switch (id) {
    case kCmErrorSetup: ErrorSetup(); return true;
    case kCmNext: Next(); return true;
    case kCmBack: owner_.ShowPage(MasterPageSite1); return true;
    case kCmCancel: owner_.DoCommand(MasterEditWindow::CmdCancel); return true;
    case kCmHelp: owner_.DoCommand(MasterEditWindow::CmdHelp); return true;
    default: break;
  }
  if (id >= kCmColumn && id < kCmColumn + owner_.VisibleColumns()) {
    // Adds the scroll position to get the event: at position 3, id 202 is event 5. Pressing the
    // column of the highlighted event again clears the mark.
    const int32_t e = ScrollPosition() + id - kCmColumn;
    owner_.SetHighlighted(owner_.GetHighlighted() == e ? -1 : e);
    Display();
    return true;
  }
  return platform::Window::EvCommand(id);
}

void CheckMasterWindow::EvChildNotify(int32_t childId, int32_t code) {
  if (childId == kCmScroll) {
    Display();
    return;
  }
  platform::Window::EvChildNotify(childId, code);
}

void CheckMasterWindow::EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text,
                                   platform::Colour& back) {
  // Only the background of a highlighted cell is set here; the text colour stays as the caller
  // passed it.
  if (Highlights(control)) back = ZeltoResource::GetColor(6);
  else platform::Window::EvCtlColor(control, kind, text, back);
}

void CheckMasterWindow::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  ZeltoResource* res = gZeltoResource;
  if (!res) return;
  cw_ = std::max(1, res->GetCellWidth(0));
  ch_ = std::max(1, res->GetCellHeight(0));
  const int32_t rh = ch_ + ch_ / 2;
  const int32_t x0 = 2 * cw_, y0 = rh + 2;
  const platform::FontSpec font = dc.SelectFont(res->GetFont(0));
  dc.SetTextColour(ZeltoResource::GetColor(0));
  dc.SetBackColour(ZeltoResource::GetColor(7));
  dc.SetBackMode(platform::BackMode::Opaque);
  const platform::Pen pen = dc.SelectPen(res->GetPen(0));
  const platform::Brush brush = dc.SelectBrush(res->GetBrush(7));
  const int32_t labels[4] = {kTextEventNo, kTextSite1, kTextSite2, kTextOkNg};
  for (int32_t row = 0; row < 4; ++row) {
    // Rows overlap by one pixel, so adjoining frames share a line as the columns do.
    const int32_t top = y0 + row * (rh - 1);
    dc.Rectangle({x0, top, x0 + 12 * cw_ + 1, top + rh});
    const char* t = Text(labels[row]);
    dc.TextOut({x0 + cw_, top + (rh - ch_) / 2}, t, static_cast<int32_t>(std::strlen(t)));
  }
  // Frames are drawn for every visible column, including those whose controls are hidden for lack
  // of events.
  for (int32_t i = 0; i < owner_.VisibleColumns(); ++i) {
    const int32_t left = x0 + 12 * cw_ + i * (10 * cw_ - 1);
    for (int32_t row = 0; row < 4; ++row) {
      const int32_t top = y0 + row * (rh - 1);
      dc.Rectangle({left, top, left + 10 * cw_, top + rh});
    }
  }
  // Puts back what the Dc had selected on entry, so the caller's drawing is not affected.
  dc.SelectBrush(brush);
  dc.SelectPen(pen);
  dc.SelectFont(font);
}
