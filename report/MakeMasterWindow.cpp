/*
 * Shows one test site's events of the report's master as a row of columns in which distances and
 * event types are edited. LoadFromMaster copies the master into the page's own arrays, all editing
 * works on these copies, and StoreToMaster writes them back. A distance comes from the edit box
 * that floats over the columns or from the trace cursor, while types are mirrored between the two
 * site pages because both look at the same cable from opposite ends. Traces read here belong to
 * traces_ and are lent to gOtdrDataList, so they have to be detached there before they are closed.
 * Commands for the whole window are passed on to the owner.
 */
#include "report/MakeMasterWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/UpdateBroadcast.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "drawing/DspMarkerInfo.h"
#include "formats/DataFileRW.h"
#include "platform/MessageBox.h"
#include "platform/ScrollBar.h"
#include "platform/gdi/Dc.h"
#include "report/MasterEditWindow.h"
#include "report/ReportData.h"
#include "report/ReportFlow.h"
#include "report/ReportText.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoControls.h"

namespace {

// Text numbers for Text(), which hands the same number to the library or, without one, to
// ReportText.
enum : int32_t {
  kTextDistance = 6,
  kTextCancel = 35,
  kTextHelp = 36,
  kTextNext = 40,
  kTextBadFormat = 137,
  kTextInvalidName = 138,
  kTextReadFailed = 139,
  kTextLoadTrace = 222,
  kTextLoadMaster = 223,
  kTextCondition = 224,
  kTextEventNo = 225,
  kTextEventType = 226,
  kTextDistanceLabel = 227,
  kTextSaveMaster = 234,
  kTextEnd = 332,
  kTextMarker = 447,
};

// Runs parallel to kButtonTexts, and the position is also the index in buttons_: 0 to 3 form the
// top row, 4 to 7 the right-hand stack. EnableNext relies on Next being at index 4, so a
// reordering has to change both tables and that index.
constexpr int32_t kButtonIds[8] = {kMmLoadTrace, kMmLoadMaster, kMmSaveMaster, kMmCondition,
                                   kMmNext,      kMmCancel,     kMmHelp,       kMmMarker};
constexpr int32_t kButtonTexts[8] = {kTextLoadTrace, kTextLoadMaster, kTextSaveMaster, kTextCondition,
                                     kTextNext,      kTextCancel,     kTextHelp,       kTextMarker};
// The rounds of one Load Trace: the trace view shows four traces at most.
constexpr int32_t kLoadRounds = 4;

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ReportText(id); }
void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}
// Without the library object both conversions hand the value back unchanged, so text and stored
// distance still match each other.
double KmToUnit(double v) { return gZeltoLib ? gZeltoLib->KmToUnit(v, -1) : v; }
double UnitToKm(double v) { return gZeltoLib ? gZeltoLib->UnitToKm(v, -1) : v; }

// Every result other than the two tested gives the read error, including DataFileLoaded, which
// LoadTraces passes on when a trace was read but holds no block.
int32_t LoadResultText(int32_t result) {
  if (result == DataFileNotSupported) return kTextInvalidName;
  if (result == DataFileLayout) return kTextBadFormat;
  return kTextReadFailed;
}

void TextAt(platform::Dc& dc, int32_t x, int32_t y, const char* text) {
  dc.TextOut({x, y}, text, static_cast<int32_t>(std::strlen(text)));
}

}  // namespace

// The stored integer counts millionths of the unit that KmToUnit takes. With no conversion in
// force, 12345678 becomes 12.345678 and is shown as "12.346", so the text carries fewer digits
// than the stored value.
std::string MasterDistanceText(int32_t distance) {
  char text[32];
  const int32_t shown = distance == 0 ? 0 : RoundToInt(KmToUnit(distance));
  std::snprintf(text, sizeof text, "%5.3lf", shown * 1e-6);
  return text;
}

// Blank text and text that does not start with a number both count as 0 and are accepted. With no
// conversion in force "1.5" gives 1500000. On false the caller's distance is untouched, which
// CommitEdit uses to put the old value back in the box.
bool ParseMasterDistance(const std::string& text, int32_t& distance) {
  double value = 0.0;
  if (text.find_first_not_of(' ') != std::string::npos && std::sscanf(text.c_str(), "%lf", &value) != 1) value = 0.0;
  // The limits are half a step outside the integer range because rounding follows: -0.4 still
  // becomes 0, and the largest accepted value still rounds to at most 2147483647. The finite test
  // comes first, since a NaN would pass both comparisons.
  const double scaled = UnitToKm(value) * 1e6;
  // Outside what the stored integer holds, or a negative length: the stored one stays.
  if (!std::isfinite(scaled) || scaled <= -0.5 || scaled >= 2147483647.5) return false;
  distance = RoundToInt(scaled);
  return true;
}

// Measures from the REF point when one is set, otherwise from position 0 of the trace. Cursor 5000
// with REF at 1000 gives 4000 times the distance factor; a cursor before REF gives a negative
// distance. On false the output is left as it was.
bool CursorMasterDistance(const ZeltoOtdrData& trace, int32_t& distance) {
  if (!trace.Header || trace.Header->Cursor < 0) return false;
  double a = trace.Header->Cursor;
  const int32_t ref = trace.Header->FixedPoints[FixedPointRef];
  if (ref >= 0) a -= ref;
  const double factor = ZeltoOtdrData::GetDistanceFactor(trace.GetIor());
  // Written as a negated comparison so that a NaN factor is refused as well as zero and negative
  // ones.
  if (!(factor > 0.0)) return false;  // an IOR that gives no length
  distance = RoundToInt(a * factor);
  return true;
}

// Any site number other than 2 is taken as 1, so site_ - 1 is a valid direction index of 0 or 1
// throughout. The cell size has to be set before LayOut, which derives every position from it.
MakeMasterWindow::MakeMasterWindow(MasterEditWindow& owner, int32_t site)
    : platform::Window(&owner), owner_(owner), site_(site == 2 ? 2 : 1) {
  cw_ = owner.CellWidth();
  ch_ = owner.CellHeight();
  LayOut();
}

void MakeMasterWindow::LayOut() {
  const int32_t width = owner_.Width();
  SetPlacement(0, 0, width, owner_.Height());
  SetStyle(platform::kWsChild);
  const int32_t rh = ch_ + ch_ / 2;
  const int32_t right = width - (12 * cw_ + cw_);
  const int32_t x0 = 2 * cw_, y0 = 3 * ch_;
  for (int32_t k = 0; k < 4; ++k)
    buttons_[k] = new ZeltoTButton(this, kButtonIds[k], "", 35 * cw_ + k * (13 * cw_), ch_, 12 * cw_, rh);
  // The stack leaves a third of a cell height between buttons. With ch_ 16 a row is 24 high and
  // the gap 5, so the tops lie at 21, 50, 79 and 108.
  for (int32_t k = 0; k < 4; ++k)
    buttons_[4 + k] = new ZeltoTButton(this, kButtonIds[4 + k], "", right, ch_ + (k + 1) * (ch_ / 3) + k * rh, 12 * cw_, rh);
  const int32_t columns = Columns();
  for (int32_t i = 0; i < columns; ++i) {
    columns_[i] = new ZeltoTButton(this, kMmColumn + i, "", CellLeft(i) + 1, y0 + 1, 10 * cw_ - 2, rh - 2);
    types_[i] = new ZeltoTComboBox(this, kMmType + i, CellLeft(i), y0 + rh - 1, 10 * cw_, 4 * rh);
  }
  MakeEdit();
  // The width spans exactly the framed cells: neighbours share one pixel, so each column adds 10 *
  // cw_ - 1 and the last frame line adds the final 1.
  scroll_ = new platform::ScrollBar(this, kMmScroll, x0 + 12 * cw_, y0 + 3 * rh - 2, columns * (10 * cw_ - 1) + 1, ch_, true);
}

// Kept apart from LayOut because EvShowWindow makes the box anew each time the page appears. It
// starts over column 0 and OpenEdit moves it. The filter lets a minus sign through;
// ParseMasterDistance is what refuses negative lengths.
void MakeMasterWindow::MakeEdit() {
  const int32_t rh = ch_ + ch_ / 2;
  edit_ = new ZeltoTEdit(this, kMmDistance, "", CellLeft(0), 3 * ch_ + 2 * rh - 1, 10 * cw_ - 1, rh - 1, 12);
  edit_->SetFilter("0-9.-");
}

MakeMasterWindow::~MakeMasterWindow() { ReleaseTraces(); }

int32_t MakeMasterWindow::Columns() const { return owner_.VisibleColumns(); }
// The 2-cell margin and the 12-cell label column come first, then columns at a pitch one pixel
// below their width so that frames overlap. With cw_ 8 the left edges are 112, 191, 270 and so on.
// Paint, the hit test and the edit box all depend on this one formula.
int32_t MakeMasterWindow::CellLeft(int32_t column) const { return 2 * cw_ + 12 * cw_ + column * (10 * cw_ - 1); }
int32_t MakeMasterWindow::ScrollPosition() const { return scroll_ ? scroll_->GetPosition() : 0; }
MakeMasterWindow& MakeMasterWindow::OtherSite() { return owner_.SitePage(site_ == 1 ? 2 : 1); }

// SetCaptions fills the type boxes first, because RefreshColumns can only select among existing
// items. The columns are refreshed once more at the end, since the refresh inside SetCaptions ran
// before the master was loaded.
void MakeMasterWindow::SetupWindow() {
  platform::Window::SetupWindow();
  edit_->ShowWindow(platform::kSwHide);
  SetCaptions();
  LoadFromMaster();
  RefreshColumns();
}

void MakeMasterWindow::SetCaptions() {
  for (int32_t k = 0; k < 8; ++k) buttons_[k]->SetText(Text(kButtonTexts[k]));
  if (gZeltoResource)
    for (platform::Window* child : Children()) child->SetWindowFont(gZeltoResource->GetFont(0));
  // These short names stand in when there is no report to supply the event type names.
  char plain[64] = "n", reflective[64] = "c";
  if (const ReportData* r = GlobalReportData()) {
    r->GetEventTypeName(0, 0, plain, sizeof plain);
    r->GetEventTypeName(0, 1, reflective, sizeof reflective);
  }
  // The order is a code: plain, reflective, then the same two as unused. RefreshColumns computes
  // the index from Used and Connector and EvChildNotify turns it back, so all three have to change
  // together.
  const std::string items[4] = {plain, reflective, std::string("*(") + plain + ")", std::string("*(") + reflective + ")"};
  for (ZeltoTComboBox* box : types_) {
    if (!box) continue;
    box->ClearList();
    for (const std::string& item : items) box->AddString(item.c_str());
  }
  // The lists were just emptied and refilled, so each box gets its selection again from type_.
  RefreshColumns();
}

// Replaces the page's copies with the report's values, so edits not yet stored are lost. Distances
// are read for this site's own direction, whereas types exist once in the master and are read
// mirrored for Test Site2.
void MakeMasterWindow::LoadFromMaster() {
  const ReportData* r = GlobalReportData();
  if (!r) return;
  count_ = std::clamp(r->GetEventCount(0), 0, kMasterPageEvents);
  const int32_t columns = Columns();
  // The range ends where the last event reaches the last column: 12 events in 8 columns allow
  // positions 0 to 4. With no more events than columns the range is 0 and the bar is hidden.
  scroll_->SetRange(0, std::max(count_ - columns, 0));
  scroll_->ShowWindow(count_ > columns ? platform::kSwShow : platform::kSwHide);
  for (int32_t i = 0; i < columns; ++i) {
    columns_[i]->ShowWindow(i < count_ ? platform::kSwShow : platform::kSwHide);
    types_[i]->ShowWindow(i < count_ ? platform::kSwShow : platform::kSwHide);
  }
  for (int32_t i = 0; i < count_; ++i) {
    if (i == count_ - 1) CopyReportText(name_[i], sizeof name_[i] - 1, Text(kTextEnd));
    else std::snprintf(name_[i], sizeof name_[i], "%03d", i + 1);
  }
  for (int32_t i = 0; i < count_; ++i) {
    // Test Site2 sees the cable from the far end: its event i is the master's event count - 2 - i.
    const bool own = site_ == 1 || i < count_ - 1;
    if (own) {
      // With 5 events, Test Site2's event 0 takes the type of master event 3 and its event 3 that
      // of master event 0. Its last event would map to index -1, which is why it is excluded
      // above.
      const MasterEventData& ev = r->Event[site_ == 1 ? i : count_ - 2 - i];
      type_[i].End[0] = ev.End[0];
      type_[i].Used[0] = ev.Used[0];
      type_[i].Connector[0] = ev.Connector[0];
    }
    distance_[i] = r->GetEventDistance(site_ - 1, i);
  }
  // The last event is marked as the end whatever the master held, and StoreToMaster carries that
  // mark back.
  if (site_ == 1 && count_ > 0) type_[count_ - 1].End[0] = 1;
}

// Types are written by the Test Site1 page alone; changes made on the other page reach it through
// the mirroring in EvChildNotify. Distances belong to a direction, so each page has to store its
// own.
void MakeMasterWindow::StoreToMaster() {
  ReportData* r = GlobalReportData();
  if (!r) return;
  for (int32_t i = 0; i < count_; ++i) {
    if (site_ == 1) {
      r->Event[i].End[0] = type_[i].End[0];
      r->Event[i].Used[0] = type_[i].Used[0];
      r->Event[i].Connector[0] = type_[i].Connector[0];
    }
    r->SetEventDistance(site_ - 1, i, distance_[i]);
  }
}

// Maps the visible columns to events from the scroll position on. It has to run after every scroll
// or type change, as the buttons and boxes hold no event number of their own.
void MakeMasterWindow::RefreshColumns() {
  const int32_t p = ScrollPosition();
  const int32_t shown = std::min(count_, Columns());
  for (int32_t i = 0; i < shown; ++i) {
    const int32_t e = p + i;
    if (!InRange(e)) continue;
    columns_[i]->SetText(name_[e]);
    if (e == count_ - 1) {
      // The end event has no selectable type, so its box is hidden. The box must be shown again
      // for other events because scrolling brings different events into the same column.
      types_[i]->ShowWindow(platform::kSwHide);
      continue;
    }
    types_[i]->ShowWindow(platform::kSwShow);
    types_[i]->SetSelIndex((type_[e].Used[0] ? 0 : 2) + (type_[e].Connector[0] ? 1 : 0));
  }
}

// Changes the local copy and leaves the display alone, so the caller refreshes the columns. Events
// out of range are ignored.
void MakeMasterWindow::SetType(int32_t event, int32_t used, int32_t connector) {
  if (!InRange(event)) return;
  type_[event].Used[0] = used;
  type_[event].Connector[0] = connector;
}

void MakeMasterWindow::EnableNext(int32_t code) { buttons_[4]->EnableWindow(code == 0); }

void MakeMasterWindow::UpdateView(int32_t code) {
  switch (code) {
    case UpdCursor:
    // Covers just the number that Paint draws between the colon and the unit, so a moving cursor
    // does not redraw the whole page.
    case UpdReferencePoint: InvalidateRect({16 * cw_, ch_ + 3, 28 * cw_, 2 * ch_ + 3}); break;
    case UpdLanguage:
      SetCaptions();
      Invalidate();
      break;
    case UpdColor:
    case UpdUnit:
    case UpdTraceList: Invalidate(); break;
    default: break;
  }
}

// Detaching leaves the records alive, as traces_ owns them; CloseAll then ends them. The order
// must stay: detach, tell the views, close. Otherwise a view could still draw from a closed
// record.
void MakeMasterWindow::ReleaseTraces() {
  if (gOtdrDataList) {
    // Has to be read before DetachAll empties the list.
    const bool lent = gOtdrDataList->GetCount() > 0;
    gOtdrDataList->DetachAll();
    // The views drop what they showed before any record goes.
    if (lent) Broadcast(UpdTraceList);
  }
  traces_.CloseAll();
}

// Replaces the loaded traces by up to four cores, starting at current_. It stops at the last core
// rather than wrapping within one call: with 10 cores and current_ at 8, cores 8 and 9 are loaded
// and current_ ends at 0. The old traces go first, even if no new one can be read.
void MakeMasterWindow::LoadTraces() {
  ReportData* r = GlobalReportData();
  if (!r) return;
  BeginWaitCursor();
  ReleaseTraces();
  const int32_t cores = std::max(r->NumberOfCore, 0);
  if (current_ < 0 || current_ >= cores) current_ = 0;
  std::string failures;
  for (int32_t round = 0; round < kLoadRounds && cores > 0; ++round) {
    const int32_t core = current_;
    auto trace = std::make_unique<ZeltoOtdrData>();
    int32_t result = DataFileLoaded;
    if (r->LoadAnalysedTrace(site_ - 1, core, *trace, nullptr, &result) && trace->HasBlock()) {
      ZeltoOtdrData* t = trace.release();
      // From a successful Attach on, traces_ owns the record and the global list only borrows it.
      // When traces_ refuses it, nobody else holds it and it is deleted here.
      if (traces_.Attach(t)) {
        if (gOtdrDataList) gOtdrDataList->Attach(t);
      } else {
        delete t;
      }
    } else {
      // A core that does not load is passed over, not tried again in every round.
      failures += std::string(failures.empty() ? "" : "\n") + r->GetDataFileName(site_ - 1, core) + ": " +
                  Text(LoadResultText(result));
    }
    if (++current_ >= cores) {
      current_ = 0;
      break;
    }
  }
  // Slot 0 is made current in both lists before the broadcast, so the views find a matching
  // selection.
  if (traces_.GetTrace(0)) traces_.Select(0);
  if (gOtdrDataList && gOtdrDataList->GetTrace(0)) gOtdrDataList->Select(0);
  Broadcast(UpdTraceList);
  EndWaitCursor();
  Invalidate();
  // One message names every core that failed, shown after the loop and the wait cursor have ended
  // so that the good traces are already on view.
  if (!failures.empty() && gZeltoLib) gZeltoLib->ShowMessageOwned(this, failures.c_str(), platform::kMbOk | platform::kMbIconWarning);
}

// The column is turned into an event through the scroll position. Without a trace, a cursor or a
// usable IOR the stored distance stays.
void MakeMasterWindow::TakeCursorDistance(int32_t column) {
  const int32_t e = ScrollPosition() + column;
  if (!InRange(e) || !gOtdrDataList) return;
  const ZeltoOtdrData* trace = gOtdrDataList->GetTrace(-1);
  int32_t d = 0;
  if (!trace || !CursorMasterDistance(*trace, d)) return;
  distance_[e] = d;
  Invalidate();
  owner_.DoCommand(MasterEditWindow::CmdEnableNext);
}

void MakeMasterWindow::EvShowWindow(bool show, uint32_t status) {
  platform::Window::EvShowWindow(show, status);
  if (!show) return;
  // The mark of the check page may have moved while this page was hidden; the edit box asks
  // its colours when it is made, so it is made again.
  HideEdit();
  delete edit_;
  MakeEdit();
  // The page itself already exists, so the replaced child is created explicitly. It stays hidden
  // until OpenEdit places it over a cell.
  edit_->Create();
  edit_->ShowWindow(platform::kSwHide);
  if (gZeltoResource) edit_->SetWindowFont(gZeltoResource->GetFont(0));
  if (gOtdrDataList) {
    gOtdrDataList->DetachAll();
    // Lent slot by slot; the current one last, so it is current there too.
    const int32_t current = traces_.GetCurrentSlot();
    // Slot numbers are kept equal in both lists, gaps included, so a slot means the same trace in
    // either.
    for (int32_t slot = 0; slot < kLoadRounds; ++slot)
      if (slot != current && traces_.GetTrace(slot)) gOtdrDataList->Attach(traces_.GetTrace(slot), slot);
    if (current >= 0 && current < kLoadRounds && traces_.GetTrace(current))
      gOtdrDataList->Attach(traces_.GetTrace(current), current);
    Broadcast(UpdTraceList);
  }
  buttons_[0]->SetFocus();
}

void MakeMasterWindow::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  ZeltoResource* res = gZeltoResource;
  if (!res) return;
  // Cell sizes are read again at each paint and kept at 1 or more, because the hit test divides by
  // a width derived from them.
  cw_ = std::max(1, res->GetCellWidth(0));
  ch_ = std::max(1, res->GetCellHeight(0));
  const int32_t rh = ch_ + ch_ / 2;
  const int32_t x0 = 2 * cw_, y0 = 3 * ch_;
  const platform::FontSpec font = dc.SelectFont(res->GetFont(0));
  dc.SetTextColour(ZeltoResource::GetColor(0));
  dc.SetBackColour(ZeltoResource::GetColor(7));
  dc.SetBackMode(platform::BackMode::Opaque);
  owner_.PaintTabs(dc, site_);

  const int32_t y = ch_ + 3;
  TextAt(dc, 3 * cw_, y, Text(kTextDistance));
  TextAt(dc, 15 * cw_, y, ":");
  char text[DspMarkerInfo::kTextSize] = {}, overflow[DspMarkerInfo::kTextSize] = {}, unit[DspMarkerInfo::kTextSize] = {};
  DspMarkerInfo(nullptr).GetDistanceText(text, overflow, unit);
  // The number ends at cell 24 and the overflow part starts there, so the digits stay in place as
  // their count changes. The earlier alignment is restored for the texts that follow.
  const uint32_t align = dc.SetTextAlign(platform::kAlignRight | platform::kAlignTop);
  TextAt(dc, 24 * cw_, y, text);
  dc.SetTextAlign(platform::kAlignLeft | platform::kAlignTop);
  TextAt(dc, 24 * cw_, y, overflow);
  TextAt(dc, 28 * cw_, y, unit);
  dc.SetTextAlign(align);

  const platform::Pen pen = dc.SelectPen(res->GetPen(0));
  const platform::Brush brush = dc.SelectBrush(res->GetBrush(7));
  const int32_t labels[3] = {kTextEventNo, kTextEventType, kTextDistanceLabel};
  for (int32_t row = 0; row < 3; ++row) {
    const int32_t top = y0 + row * (rh - 1);
    dc.Rectangle({x0, top, x0 + 12 * cw_ + 1, top + rh});
    TextAt(dc, x0 + cw_, top + (rh - ch_) / 2, Text(labels[row]));
  }
  const int32_t columns = Columns();
  const int32_t p = ScrollPosition();
  for (int32_t i = 0; i < columns; ++i) {
    const int32_t left = CellLeft(i);
    dc.SelectBrush(res->GetBrush(7));
    // Just the number and type rows are framed here, as the column buttons and type boxes lie over
    // them. The distance row below is drawn entirely by Paint, except where the edit box covers
    // it.
    for (int32_t row = 0; row < 2; ++row) {
      const int32_t top = y0 + row * (rh - 1);
      dc.Rectangle({left, top, left + 10 * cw_, top + rh});
    }
    dc.SelectBrush(res->GetBrush(i < count_ ? 15 : 7));
    dc.Rectangle({left, y0 + 2 * rh - 2, left + 10 * cw_, y0 + 3 * rh - 2});
    if (i < count_ && InRange(p + i)) {
      // Text is drawn opaque, so its background has to match the cell's brush and then go back to
      // the page colour.
      dc.SetBackColour(ZeltoResource::GetColor(15));
      TextAt(dc, left + 2, y0 + 2 * rh, MasterDistanceText(distance_[p + i]).c_str());
      dc.SetBackColour(ZeltoResource::GetColor(7));
    }
  }
  dc.SelectBrush(brush);
  dc.SelectPen(pen);
  dc.SelectFont(font);
}

void MakeMasterWindow::EvLButtonDown(uint32_t modKeys, const platform::Point& p) {
  owner_.ClickTabs(p);
  const int32_t rh = ch_ + ch_ / 2;
  const int32_t y0 = 3 * ch_;
  const int32_t first = CellLeft(0);
  // The frame lines do not count as a hit. The test on x is needed because integer division would
  // round a click just left of the first cell to column 0. With cw_ 8, x 200 gives (200 - 112) /
  // 79 = column 1.
  if (p.y > y0 + 2 * rh - 2 && p.y < y0 + 3 * rh - 2 && p.x >= first) {
    const int32_t column = (p.x - first) / (10 * cw_ - 1);
    if (column < Columns() && InRange(ScrollPosition() + column)) {
      // Has to come before OpenEdit, which overwrites both the text and the event the box stands
      // for.
      CommitEdit();
      InvalidateColumn(editColumn_);
      OpenEdit(column);
      InvalidateColumn(column);
      return;
    }
  }
  platform::Window::EvLButtonDown(modKeys, p);
}

// The same rectangle Paint uses for a cell of the distance row; the two have to move together.
void MakeMasterWindow::InvalidateColumn(int32_t column) {
  const int32_t rh = ch_ + ch_ / 2;
  const int32_t left = CellLeft(column);
  InvalidateRect({left, 3 * ch_ + 2 * rh - 2, left + 10 * cw_, 3 * ch_ + 3 * rh - 2});
}

void MakeMasterWindow::OpenEdit(int32_t column) {
  const int32_t e = ScrollPosition() + column;
  if (!InRange(e) || column < 0 || column >= Columns()) return;
  current_ = e;
  // The event is remembered apart from the column so that a later commit reaches the right entry
  // even when the scroll position has changed in between.
  editEvent_ = e;
  editColumn_ = column;
  const int32_t rh = ch_ + ch_ / 2;
  edit_->MoveWindow(CellLeft(column), 3 * ch_ + 2 * rh - 1, 10 * cw_ - 1, rh - 1);
  if (gZeltoResource) edit_->SetWindowFont(gZeltoResource->GetFont(0));
  edit_->SetText(MasterDistanceText(distance_[e]).c_str());
  edit_->ShowWindow(platform::kSwShow);
  editOpen_ = true;
  // The whole text is selected, so typing replaces the old distance.
  edit_->SetSelection(0, -1);
  edit_->SetFocus();
}

// Stores the text but leaves the box open, and does nothing when no box is open, so callers need
// not check. Text that cannot be stored is replaced by the distance still held.
void MakeMasterWindow::CommitEdit() {
  if (!editOpen_ || !InRange(editEvent_)) return;
  int32_t d = 0;
  if (ParseMasterDistance(edit_->GetText(), d)) {
    distance_[editEvent_] = d;
  } else {
    edit_->SetText(MasterDistanceText(distance_[editEvent_]).c_str());
  }
  InvalidateColumn(editColumn_);
  owner_.DoCommand(MasterEditWindow::CmdEnableNext);
}

void MakeMasterWindow::HideEdit() {
  if (!editOpen_) return;
  CommitEdit();
  // Cleared before the box is hidden: hiding a focused box can report a lost focus, which calls
  // CommitEdit again, and that call then finds nothing to do.
  editOpen_ = false;
  edit_->ShowWindow(platform::kSwHide);
}

void MakeMasterWindow::EditKey(int32_t kind) {
  const int32_t p = ScrollPosition();
  switch (kind) {
    case CeEnter: CommitEdit(); break;
    // Esc drops the typed text and shows the stored distance again, with the box still open.
    case CeEsc:
      if (InRange(editEvent_)) edit_->SetText(MasterDistanceText(distance_[editEvent_]).c_str());
      edit_->SetSelection(0, -1);
      owner_.DoCommand(MasterEditWindow::CmdEnableNext);
      break;
    case CeTab:
      CommitEdit();
      // Tab moves through the visible columns without scrolling; after the last one the focus goes
      // to the first button.
      if (InRange(current_ + 1) && current_ + 1 - p < Columns()) {
        OpenEdit(current_ + 1 - p);
      } else {
        HideEdit();
        buttons_[0]->SetFocus();
      }
      break;
    case CeShiftTab:
      CommitEdit();
      if (current_ > p) {
        OpenEdit(current_ - 1 - p);
      } else {
        HideEdit();
        // Searches backwards for the last visible type box, since the end event's box is hidden.
        for (int32_t i = std::min(count_, Columns()) - 1; i >= 0; --i) {
          if (types_[i]->IsWindowVisible()) {
            types_[i]->SetFocus();
            break;
          }
        }
      }
      break;
    default: break;
  }
}

// Tab order is the eight buttons, the shown column buttons, their type boxes and last the distance
// box. Within the distance box EditKey does the moving.
void MakeMasterWindow::Navigate(int32_t from, bool back) {
  // The cycle of the page; null stands for the distance box.
  std::vector<platform::Window*> cycle(buttons_, buttons_ + 8);
  const int32_t shown = std::min(count_, Columns());
  for (int32_t i = 0; i < shown; ++i) cycle.push_back(columns_[i]);
  for (int32_t i = 0; i < shown; ++i) cycle.push_back(types_[i]);
  cycle.push_back(nullptr);
  const auto at = std::find(cycle.begin(), cycle.end(), ChildWithId(from));
  if (at == cycle.end()) return;
  const int32_t n = static_cast<int32_t>(cycle.size());
  int32_t k = static_cast<int32_t>(at - cycle.begin());
  for (int32_t step = 1; step < n; ++step) {
    // Going back adds n - 1 so the index never turns negative. With 4 columns n is 17, and back
    // from 0 leads to 16, the distance box. The loop tries each other entry once, so it ends even
    // if none can take the focus.
    k = (k + (back ? n - 1 : 1)) % n;
    platform::Window* w = cycle[k];
    if (!w) {
      if (shown > 0) {
        OpenEdit(back ? shown - 1 : 0);
        return;
      }
      continue;
    }
    if (w->IsWindowVisible() && w->IsWindowEnabled()) {
      w->SetFocus();
      return;
    }
  }
}

// The control's own event type tells a key press from a plain click. The distance box is handled
// first because its keys must not pass through the HideEdit below.
bool MakeMasterWindow::EvCommand(int32_t id) {
  auto* reporting = dynamic_cast<ZeltoControlEventType*>(ChildWithId(id));
  const int32_t kind = reporting ? reporting->GetEventType() : CeNone;
  if (id == kMmDistance) {
    EditKey(kind);
    return true;
  }
  if (kind == CeTab || kind == CeShiftTab) {
    Navigate(id, kind == CeShiftTab);
    return true;
  }
  if (id >= kMmType && id < kMmType + kMasterPageMaxColumns) return true;  // Enter or Esc on a type box
  // Commits and closes the box before any command runs: the owner's commands then find the typed
  // distance in the page, and a distance taken from the cursor cannot be overwritten by a later
  // commit.
  HideEdit();
  switch (id) {
    case kMmLoadTrace: LoadTraces(); return true;
    case kMmLoadMaster: owner_.DoCommand(MasterEditWindow::CmdLoadMaster); return true;
    case kMmSaveMaster: owner_.DoCommand(MasterEditWindow::CmdSaveMaster); return true;
    case kMmCondition: owner_.DoCommand(MasterEditWindow::CmdCondition); return true;
    case kMmNext: owner_.DoCommand(MasterEditWindow::CmdNext); return true;
    case kMmCancel: owner_.DoCommand(MasterEditWindow::CmdCancel); return true;
    case kMmHelp: owner_.DoCommand(MasterEditWindow::CmdHelp); return true;
    case kMmMarker:
      owner_.DoCommand(MasterEditWindow::CmdMarker);
      gReportFlow->SetChangeState(3);
      return true;
    default: break;
  }
  if (id >= kMmColumn && id < kMmColumn + Columns()) {
    TakeCursorDistance(id - kMmColumn);
    return true;
  }
  return platform::Window::EvCommand(id);
}

void MakeMasterWindow::EvChildNotify(int32_t childId, int32_t code) {
  if (childId == kMmDistance && code == platform::kEnKillFocus) {
    CommitEdit();
    return;
  }
  if (childId == kMmScroll) {
    const bool open = editOpen_;
    // The scroll position has already changed here, so the commit inside depends on editEvent_
    // instead of the column.
    HideEdit();
    RefreshColumns();
    const int32_t column = current_ - ScrollPosition();
    // The box follows its event: opened on event 5 at position 0, it reappears in column 3 after
    // scrolling to 2, and stays closed when the event is out of view.
    if (open && column >= 0 && column < Columns()) OpenEdit(column);
    Invalidate();
    return;
  }
  if (childId >= kMmType && childId < kMmType + Columns() && code == platform::kCbnSelChange) {
    HideEdit();
    const int32_t e = ScrollPosition() + childId - kMmType;
    const int32_t k = types_[childId - kMmType]->GetSelIndex();
    if (!InRange(e) || k < 0) return;
    // Reverses the item order of SetCaptions: index 2 is unused without connector, index 3 unused
    // with connector.
    const int32_t used = k < 2 ? 1 : 0;
    const int32_t connector = k == 1 || k == 3 ? 1 : 0;
    SetType(e, used, connector);
    // Both pages show the same type for the same physical event.
    if (e != count_ - 1) {
      // The mapping is its own inverse: with 5 events, event 1 here is event 2 there and the
      // reverse. The end event has no partner and is left out.
      OtherSite().SetType(count_ - 2 - e, used, connector);
      OtherSite().RefreshColumns();
    }
    return;
  }
  platform::Window::EvChildNotify(childId, code);
}

void MakeMasterWindow::EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text,
                                  platform::Colour& back) {
  if (&control != edit_) return platform::Window::EvCtlColor(control, kind, text, back);
  int32_t h = owner_.GetHighlighted();
  if (h < 0) return;
  // The highlighted event is numbered as on the Test Site1 page. Mirroring the end event gives -1,
  // which lies before every scroll position and so colours nothing.
  if (site_ == 2) h = count_ - 2 - h;
  const int32_t p = ScrollPosition();
  if (h >= p && h < p + std::min(count_, Columns())) back = ZeltoResource::GetColor(6);
}
