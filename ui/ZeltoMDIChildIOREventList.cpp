/*
 * Runs a modal pop-up for editing the IOR of each section of the current trace. SetupWindow first
 * saves the section IORs and the per-section flag, because later edits go straight into the trace.
 * Selecting a line loads its value into the edit field; Approve and Enter store it, while the spin
 * control and focus changes alter only the text. Close keeps the stored values and Cancel writes
 * the saved ones back, and both then broadcast the change to the other views.
 */
#include "ui/ZeltoMDIChildIOREventList.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/GlobalObject.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "drawing/DspEventList.h"
#include "platform/ScrollBar.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Static.h"
#include "platform/gdi/Dc.h"
#include "trace/OtdrDataList.h"
#include "trace/OtdrEventData.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoControls.h"

namespace {

constexpr int32_t kLightGrey = 7;
constexpr int32_t kListFont = 2;
constexpr int32_t kCaptionText = 121;  // "Setting of Section IOR"
constexpr int32_t kApproveText = 122;
constexpr int32_t kCloseText = 123;
constexpr int32_t kCancelText = 35;
constexpr int32_t kHelpText = 36;
constexpr int32_t kEventText = 124;    // "Event"
constexpr int32_t kHelpTopic = 49;
constexpr int32_t kEditLimit = 8 + 1;  // eight characters and the terminator
constexpr int32_t kIorColumns = 8;

ZeltoOtdrData* CurrentTrace() {
  ZeltoOtdrData* t = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  return t && t->HasBlock() ? t : nullptr;
}

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

platform::Colour Grey() { return ZeltoResource::GetColor(kLightGrey); }

// Negative sizes become 0, since the subtractions in Layout can fall below zero in a small window.
void Place(platform::Window& w, int32_t x, int32_t y, int32_t width, int32_t height) {
  w.MoveWindow(x, y, std::max(width, 0), std::max(height, 0), true);
}

// A section IOR index of the trace: an event entry that exists.
bool HoldsEvent(const ZeltoOtdrData& t, int32_t event) { return event >= 0 && event < t.UsedEventCount(); }

}  // namespace

// Reads a leading number and ignores what follows: "1.46x" gives 1.46. Text without a number gives
// NaN, which ClampIor turns into the lowest IOR.
double ReadIorText(const std::string& text) {
  double v = 0.0;
  return std::sscanf(text.c_str(), "%lf", &v) == 1 ? v : std::nan("");
}

// The result is always finite: plus infinity ends at the highest IOR, minus infinity and NaN at
// the lowest.
double ClampIor(double v) {
  if (!(v >= kLowestIor)) return kLowestIor;  // below, or not a number
  return v > kHighestIor ? kHighestIor : v;
}

ZeltoMDIChildIOREventList::ZeltoMDIChildIOREventList(platform::Window* parent)
    : platform::Window(parent, Text(kCaptionText)) {
  // A pop-up with a caption and no system menu: only its buttons close it.
  SetStyle(platform::kWsPopup | platform::kWsCaption | platform::kWsBorder);  // shown by its modal run
  SetBkgndColour(Grey());
  if (gZeltoResource) {
    w_ = gZeltoResource->GetCellWidth(kListFont);
    h_ = gZeltoResource->GetCellHeight(kListFont);
  }
  // One and a half text lines, the unit for the buttons and the panel: a cell height of 16 gives
  // 24.
  rowPitch_ = h_ + h_ / 2;
  const int32_t H = rowPitch_;
  // The children start at 0, 0; Layout places them once the client size is known.
  list_ = new platform::ListBox(this, kIorListId, 0, 0, 0, 0);
  label_ = new platform::Static(this, kIorStaticId, "", 0, 0, 14 * w_, h_);
  number_ = new platform::Static(this, kIorStaticId, "", 0, 0, 14 * w_, h_);
  edit_ = new ZeltoTEdit(this, kIorEditId, "", 0, 0, 8 * w_, H, kEditLimit);
  approve_ = new ZeltoTButton(this, kIorApproveId, Text(kApproveText), 0, 0, 10 * w_, H);
  close_ = new ZeltoTButton(this, kIorCloseId, Text(kCloseText), 0, 0, 10 * w_, H);
  cancel_ = new ZeltoTButton(this, kIorCancelId, Text(kCancelText), 0, 0, 10 * w_, H);
  help_ = new ZeltoTButton(this, kIorHelpId, Text(kHelpText), 0, 0, 10 * w_, H);
  spin_ = new platform::ScrollBar(this, kIorSpinId, 0, 0, 2 * w_, H, false);
  spin_->SetStyle(platform::kWsChild | platform::kWsVisible);  // no tab stop
  // Must come before texts_ is made, which is given this column order.
  if (gAppData) std::copy(gAppData->SectionIorColumnOrder, gAppData->SectionIorColumnOrder + kIorColumns, order_);
  labelText_ = Text(kEventText);
  texts_ = std::make_unique<DspEventList>(order_);

  const int32_t width = 79 * w_;
  // At least 13.5 rows, 324 for a pitch of 24, or more if the event list's stored layout is
  // higher.
  const int32_t height = std::max(H * 13 + H / 2, gZeltoLib ? gZeltoLib->GetWindowLayout(ViewEventList).Height : 0);
  const platform::Point at = CenteredWindowOrigin(width, height);
  SetPlacement(at.x, at.y, width, height);
}

ZeltoMDIChildIOREventList::~ZeltoMDIChildIOREventList() {
  texts_.reset();
  // Sent whichever way the window was closed, after the texts are gone.
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(UpdEventListClosed);
}

ZeltoTButton& ZeltoMDIChildIOREventList::ButtonOf(int32_t id) const {
  switch (id) {
    case kIorApproveId: return *approve_;
    case kIorCloseId: return *close_;
    case kIorCancelId: return *cancel_;
    default: return *help_;
  }
}

void ZeltoMDIChildIOREventList::SetupWindow() {
  platform::Window::SetupWindow();
  CenterWindowOnScreen(*this);
  if (gZeltoResource) edit_->SetWindowFont(gZeltoResource->GetFont(kListFont));
  SetCaption(Text(kCaptionText));
  ZeltoOtdrData* t = CurrentTrace();
  startOffset_ = t && t->UsedEventCount() > 0 && t->Events[0].Role == EventRoleStart ? 1 : 0;
  selectedLine_ = 0;
  selectedEvent_ = 0;
  lastApproved_ = 0;
  apply_ = false;
  savedIors_.clear();
  if (t) {
    // One value per used event, taken before anything here can change them; Esc and Cancel both
    // restore from this copy.
    savedIors_.assign(t->SectionIors, t->SectionIors + t->UsedEventCount());
    savedPerSectionIor_ = t->PerSectionIor;
  }
  if (gZeltoResource) list_->SetWindowFont(gZeltoResource->GetFont(kListFont));
  Fill();
  Invalidate(true);
  edit_->SetFocus();
  helpFocus_ = false;
  list_->SetSelIndex(0);
  // Called directly so that the edit field and labels are filled without depending on a
  // notification for a selection made in code.
  SelectionChanged();
  // From now on the trace's sections use their own IORs.
  if (t) t->PerSectionIor = 1;
}

void ZeltoMDIChildIOREventList::Layout() {
  const platform::Rect c = GetClientRect();
  const int32_t cw = c.right - c.left, ch = c.bottom - c.top;
  const int32_t w = w_, h = h_, H = rowPitch_;
  const int32_t panel = cw - 12 * w;
  // The list ends one cell short of the panel: with cell width 8 and client width 632 the panel
  // starts at 536 and the list is min(552, 536) - 8 = 528 wide.
  Place(*list_, 0, 2 * h, std::min(69 * w, cw - 12 * w) - w, ch - 2 * h);
  Place(*label_, panel, 4 * H - 2 * h, 14 * w, h);
  Place(*number_, panel, 4 * H - h, 14 * w, h);
  Place(*edit_, panel, 4 * H, 8 * w, H);
  Place(*spin_, panel + 8 * w, 4 * H, 2 * w, H);
  Place(*approve_, panel, 5 * H, 10 * w, H);
  // Multiplied before dividing to keep the half row: a pitch of 24 gives 180, or 7.5 rows.
  Place(*close_, panel, H * 15 / 2, 10 * w, H);
  Place(*cancel_, panel, 9 * H, 10 * w, H);
  Place(*help_, panel, H * 21 / 2, 10 * w, H);
}

void ZeltoMDIChildIOREventList::EvSize(uint32_t sizeType, const platform::Extent& clientSize) {
  platform::Window::EvSize(sizeType, clientSize);
  Layout();
  Fill();
  for (platform::Window* child : Children()) child->Invalidate(true);
  Invalidate(true);
}

void ZeltoMDIChildIOREventList::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  DrawEventListTitles(dc, *texts_, BkgndColour(), h_);
  if (helpFocus_) {
    help_->SetFocus();  // runs once the paint is over
    helpFocus_ = false;
  }
}

void ZeltoMDIChildIOREventList::EvCtlColor(platform::Window& control, int32_t kind, platform::Colour& text,
                                           platform::Colour& back) {
  platform::Window::EvCtlColor(control, kind, text, back);
  // Gives the label and number the window's own grey; their text colour stays as the base class
  // set it.
  if (kind == platform::kCtlColorStatic) back = Grey();
}

void ZeltoMDIChildIOREventList::Fill() {
  Invalidate(true);
  // One line per listed event is what lets ShowSelection find the event by adding startOffset_ to
  // the line.
  rows_ = FillEventLines(*list_, *texts_, CurrentTrace(), false);  // no comment lines here
  SelectCurrentEventLine(*list_, rows_, CurrentTrace());
}

void ZeltoMDIChildIOREventList::SetEditValue(double value) {
  char text[32];
  // Five decimals: 1.46 becomes "1.46000", seven characters, which fits the edit limit of eight.
  std::snprintf(text, sizeof text, "%7.5f", value);
  edit_->SetText(text);
}

void ZeltoMDIChildIOREventList::ShowSelection() {
  ZeltoOtdrData* t = CurrentTrace();
  if (selectedLine_ < 0 || !t) return;
  selectedEvent_ = selectedLine_ + startOffset_;
  char text[DspEventList::kCellSize + 16];
  label_->SetText(labelText_.c_str());
  char cell[DspEventList::kCellSize] = {}, comment[DspEventList::kCommentSize] = {};
  texts_->CSVGetDataStr(cell, comment, selectedEvent_, 0, t);
  std::snprintf(text, sizeof text, "  No.%s", cell);
  number_->SetText(text);
  // An index beyond the trace's used events leaves the edit text as it was.
  if (HoldsEvent(*t, selectedEvent_)) SetEditValue(t->SectionIors[selectedEvent_]);
}

void ZeltoMDIChildIOREventList::SelectionChanged() {
  // Stored before the early return, so that Approve can tell that no line is selected.
  selectedLine_ = list_->GetSelIndex();
  ZeltoOtdrData* t = CurrentTrace();
  if (selectedLine_ < 0 || !t) return;
  ShowSelection();
  // No broadcast while the window is open: the views hear of it on Close or Cancel.
  if (selectedEvent_ != t->CurrentEvent && HoldsEvent(*t, selectedEvent_)) {
    t->CurrentEvent = selectedEvent_;
    t->SelectedEvent = selectedEvent_;
  }
}

// Rewrites the text in five decimals and selects it, so typing replaces it. A finite value out of
// range is left standing here and is clamped only when the focus leaves.
void ZeltoMDIChildIOREventList::EditFocusGained() {
  const std::string text = edit_->GetText();
  if (text.empty()) return;
  double v = ReadIorText(text);
  if (!std::isfinite(v)) v = ClampIor(v);  // never leave "nan" or "inf" standing
  SetEditValue(v);
  edit_->SetSelection(0, -1);
}

// Serves two callers: a real loss of focus only tidies and clamps the text, while Enter calls it
// with apply_ set to store the value as well.
void ZeltoMDIChildIOREventList::EditFocusLost() {
  const std::string text = edit_->GetText();
  if (text.empty()) return;
  const double v = ClampIor(ReadIorText(text));
  SetEditValue(v);
  ZeltoOtdrData* t = CurrentTrace();
  if (apply_ && t && HoldsEvent(*t, selectedEvent_)) t->SectionIors[selectedEvent_] = v;
}

void ZeltoMDIChildIOREventList::EditKey() {
  ZeltoOtdrData* t = CurrentTrace();
  switch (edit_->GetEventType()) {
    case CeEnter:
      apply_ = true;
      EditFocusLost();
      // Cleared at once; left set, the next plain loss of focus would also write to the trace.
      apply_ = false;
      Fill();
      break;
    case CeEsc:
      // Esc puts this one section back to its value from when the window opened, even if a new one
      // was approved since. Both bounds are checked because the saved copy and the trace have
      // separate lengths.
      if (t && HoldsEvent(*t, selectedEvent_) && selectedEvent_ < static_cast<int32_t>(savedIors_.size())) {
        SetEditValue(savedIors_[selectedEvent_]);
        t->SectionIors[selectedEvent_] = savedIors_[selectedEvent_];
      }
      Fill();
      break;
    case CeTab: close_->SetFocus(); break;
    case CeShiftTab: help_->SetFocus(); break;
    default: break;
  }
}

void ZeltoMDIChildIOREventList::Approve() {
  const std::string text = edit_->GetText();
  ZeltoOtdrData* t = CurrentTrace();
  if (text.empty() || !t) return;
  const double v = ClampIor(ReadIorText(text));
  // Without a selected line the value goes to the event in lastApproved_.
  const int32_t target = selectedLine_ >= 0 ? selectedEvent_ : lastApproved_;
  // An unchanged value ends here, which spares refilling the list.
  if (!HoldsEvent(*t, target) || t->SectionIors[target] == v) return;
  t->SectionIors[target] = v;
  lastApproved_ = selectedEvent_;
  Fill();
}

// The approved values are already in the trace, so closing only has to announce them. Text typed
// but not confirmed by Approve or Enter is not stored.
void ZeltoMDIChildIOREventList::CloseKeep() {
  if (CurrentTrace() && gZeltoLib) gZeltoLib->BroadcastUpdate(UpdSectionIor);
  EndModal(1);
}

void ZeltoMDIChildIOREventList::CancelRestore() {
  if (ZeltoOtdrData* t = CurrentTrace()) {
    // The smaller count keeps the copy inside both the saved values and the trace's used events.
    const int32_t n = std::min(static_cast<int32_t>(savedIors_.size()), t->UsedEventCount());
    std::copy(savedIors_.begin(), savedIors_.begin() + n, t->SectionIors);
    // The flag goes back to what the trace had: a file with section IORs keeps them.
    t->PerSectionIor = savedPerSectionIor_;
    // Sent after both the IORs and the flag are back, so the views read the restored state.
    if (gZeltoLib) gZeltoLib->BroadcastUpdate(UpdSectionIor);
  }
  EndModal(2);
}

void ZeltoMDIChildIOREventList::Help() {
  if (gZeltoLib) gZeltoLib->ShowHelp(this, kHelpTopic);
  // Only asks for the focus; Paint moves it to the Help button at the next repaint and clears the
  // flag.
  helpFocus_ = true;
}

// Closing the window by other means than its buttons counts as Cancel, so the edits are undone.
void ZeltoMDIChildIOREventList::EvClose() { CancelRestore(); }

void ZeltoMDIChildIOREventList::Spin(int32_t code) {
  const std::string text = edit_->GetText();
  if (list_->GetCount() == 0 || text.empty()) return;
  // Steps from the text, not from the stored IOR, so repeated steps add up before anything is
  // approved.
  double v = ReadIorText(text) + (code == platform::kSbLineUp ? kIorStep : -kIorStep);
  if (v >= kHighestIor) {
    // Unreadable text gives NaN, which fails this test and the next one's inner comparison, and so
    // ends at the lowest IOR.
    v = kHighestIor;
  } else if (!(v > kLowestIor)) {
    v = kLowestIor;
  }
  SetEditValue(v);
  edit_->SetFocus();
}

bool ZeltoMDIChildIOREventList::EvCommand(int32_t id) {
  // The keys the buttons report: Tab and Shift+Tab move along edit, Close, Cancel, Help.
  struct Step {
    int32_t id;
    platform::Window* tab;
    platform::Window* shiftTab;
    void (ZeltoMDIChildIOREventList::*action)();
  };
  // Approve has its own Tab targets, but no entry leads to it, so Tab passes it by: edit, Close,
  // Cancel, Help and back to edit.
  const Step steps[] = {
      {kIorApproveId, close_, edit_, &ZeltoMDIChildIOREventList::Approve},
      {kIorCloseId, cancel_, edit_, &ZeltoMDIChildIOREventList::CloseKeep},
      {kIorCancelId, help_, close_, &ZeltoMDIChildIOREventList::CancelRestore},
      {kIorHelpId, edit_, cancel_, &ZeltoMDIChildIOREventList::Help},
  };
  if (id == kIorEditId) {
    EditKey();
    return true;
  }
  for (const Step& s : steps) {
    if (s.id != id) continue;
    // The buttons send the same command for keys and clicks, so the event type decides between
    // moving the focus and running the action.
    switch (ButtonOf(id).GetEventType()) {
      case CeTab: s.tab->SetFocus(); break;
      case CeShiftTab: s.shiftTab->SetFocus(); break;
      default: (this->*s.action)(); break;  // a click or Enter
    }
    return true;
  }
  return platform::Window::EvCommand(id);
}

void ZeltoMDIChildIOREventList::EvChildNotify(int32_t childId, int32_t code) {
  switch (childId) {
    case kIorListId:
      if (code == platform::kLbnSelChange) SelectionChanged();
      break;
    case kIorEditId:
      if (code == platform::kEnSetFocus) EditFocusGained();
      // Moving to a button also comes through here, with apply_ false, so it never stores the
      // value by itself.
      if (code == platform::kEnKillFocus) EditFocusLost();
      break;
    case kIorSpinId:
      if (code == platform::kSbLineUp || code == platform::kSbLineDown) Spin(code);
      break;
    default: break;
  }
}
