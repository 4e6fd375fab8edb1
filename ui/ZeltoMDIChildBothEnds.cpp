/*
 * Holds two traces from the list, shows the second reversed and shifted by an adjustable length,
 * and on request swaps the pair for a composite of both. The edit and the buttons change length_;
 * Refresh carries it into the edit, the shift and the button states, and UpdTraceList tells the
 * other views. While the window is open the list's Owns is 0 and this class deletes the traces
 * itself. TakeTraces starts afresh, from SetupWindow or from ShowBothEndsView when the window is
 * already open.
 */
#include "ui/ZeltoMDIChildBothEnds.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/GlobalObject.h"
#include "core/NumericHelpers.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "drawing/DspMarkerInfo.h"
#include "platform/MdiClient.h"
#include "platform/gdi/Dc.h"
#include "trace/BothEndsCompose.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoControls.h"

namespace {

constexpr int32_t kWhite = 15;
constexpr int32_t kHelpTopic = 52;
constexpr int32_t kEditLimit = 11;   // ten characters and the terminator
constexpr int32_t kReadLimit = 255;  // what is read back of the edit
constexpr int32_t kExtraColumns = 28;
constexpr char kLengthChars[] = ".0-9";
// The length is typed and shown in km whatever the distance unit, so the label says km.
constexpr char kLengthUnit[] = "km";

enum TextId : int32_t {
  kOkText = 34,
  kCancelText = 35,
  kHelpText = 36,
  kDistanceText = 6,
  kWavelengthText = 9,
  kPulseWidthText = 10,
  kIorText = 11,
  kAttenuationText = 12,
  kAverageCountText = 13,
  kAverageTimeText = 14,
  kNormalModeText = 120,
  kCaptionText = 318,
  kAdjustText = 319,
  kAverageText = 320,
};

// Buttons in the order of the window's fields, with their captions and cells.
struct ButtonRow {
  int32_t id, text, column, row, widthCells;
};
// A row's index is also the index of its object in buttons_, which Button and SetCaptions rely on.
// Positions count character cells: with cells 8 pixels wide, column 27 starts at pixel 216.
constexpr ButtonRow kButtons[] = {
    {kBothEndsLengthOk, kOkText, 27, 5, 10},     {kBothEndsLengthCancel, kCancelText, 38, 5, 10},
    {kBothEndsCompose, kOkText, 50, 5, 10},      {kBothEndsShowPair, kCancelText, 61, 5, 10},
    {kBothEndsHelp, kHelpText, 73, 5, 14},       {kBothEndsNormalMode, kNormalModeText, 73, 2, 14},
};
// The Tab ring: the edit (0), then these buttons.
constexpr int32_t kRing[] = {kBothEndsEdit,      kBothEndsLengthOk,   kBothEndsLengthCancel, kBothEndsCompose,
                             kBothEndsShowPair, kBothEndsNormalMode, kBothEndsHelp};

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }
void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}
ZeltoOtdrData* CurrentTrace() { return gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr; }
// Gives -1 without a trace or header, which UpdateButtons tells apart from a cursor at position 0.
int32_t CursorOf(const ZeltoOtdrData* t) { return t && t->Header ? t->Header->Cursor : -1; }
// Length units per cursor step: cursor times factor is a length, and length divided by factor a
// cursor.
double FactorOf(const ZeltoOtdrData& t) { return ZeltoOtdrData::GetDistanceFactor(t.GetIor()); }

// UpdateButtons runs on every cursor broadcast, so a button already in the right state is left
// alone.
void EnableIfChanged(platform::Window* w, bool on) {
  if (w && w->IsWindowEnabled() != on) w->EnableWindow(on);
}

}  // namespace

ZeltoMDIChildBothEnds::ZeltoMDIChildBothEnds(platform::MdiClient& client, const char* title)
    : platform::MdiChild(client, title) {
  client_ = &client;
  if (gZeltoResource) {
    cellWidth_ = gZeltoResource->GetCellWidth(0);
    cellHeight_ = gZeltoResource->GetCellHeight(0);
  }
  // One and a half cells, cut to whole pixels: a cell height of 15 gives 22.
  buttonHeight_ = static_cast<int32_t>(1.5 * cellHeight_);
  buttonWidth_ = 10 * cellWidth_;
  editWidth_ = 10 * cellWidth_;
  editHeight_ = static_cast<int32_t>(1.5 * cellHeight_);

  // A fixed size that is never maximised, even when the marker view's place says so.
  SetStyle(Style() & ~(platform::kWsMaximizeBox | platform::kWsThickFrame));
  WindowLayout layout;
  if (gZeltoLib) layout = gZeltoLib->GetWindowLayout(ViewMarkerView);
  SetPlacement(layout.X, layout.Y, layout.Width + kExtraColumns * cellWidth_, layout.Height);
  // Of the stored show states only minimised is taken over.
  if (layout.ShowState == ShowMinimize) SetStyle(Style() | platform::kWsMinimize);
  SetBkgndColour(ZeltoResource::GetColor(kWhite));
  SetIcon(IconMarkerView);

  edit_ = new ZeltoTEdit(this, kBothEndsEdit, "", 27 * cellWidth_, 3 * cellHeight_, editWidth_, editHeight_, kEditLimit);
  for (size_t i = 0; i < std::size(kButtons); ++i) {
    const ButtonRow& b = kButtons[i];
    const int32_t width = b.widthCells == 10 ? buttonWidth_ : b.widthCells * cellWidth_;
    buttons_[i] = new ZeltoTButton(this, b.id, "", b.column * cellWidth_, b.row * cellHeight_, width, buttonHeight_);
  }

  // From here on the traces belong to this window, and the list must let go of them without
  // deleting them. The destructor sets this back.
  if (gOtdrDataList) gOtdrDataList->Owns = 0;
  if (auto* markerView = dynamic_cast<platform::Window*>(GetUpdateReceiver(ReceiverMarkerView))) {
    // Remembered so that the destructor can ask for the marker view again.
    markerViewClosed_ = 1;
    markerView->CloseWindow();
  }
  if (gAppData) {
    // Mode 0 alone is changed, and the destructor puts back 0 only if 0 was saved; another mode
    // stays untouched throughout.
    savedEventEditMode_ = gAppData->EventEditMode;
    if (savedEventEditMode_ == 0) gAppData->EventEditMode = 1;
  }
}

ZeltoMDIChildBothEnds::~ZeltoMDIChildBothEnds() {
  if (GetUpdateReceiver(ReceiverBothEnds) == this) SetUpdateReceiver(ReceiverBothEnds, nullptr);
  if (gAppData && savedEventEditMode_ == 0) gAppData->EventEditMode = 0;
  // Posted rather than run here, so that the marker view opens after this window has finished
  // going.
  if (markerViewClosed_ && client_ && client_->IsCreated()) client_->PostCommand(CmMarkerViewId);
  if (gOtdrDataList) {
    // The list is emptied before it owns traces again and before the deletes below, so the
    // receivers of the broadcast find no pointer to a record about to go.
    gOtdrDataList->DetachAll();
    gOtdrDataList->Owns = 1;
  }
  Broadcast(UpdTraceList);
  if (gAppData) gAppData->TwoTraceMode = 0;
  delete traceA_;
  delete traceB_;
  delete composite_;
}

ZeltoMDIChildBothEnds* ZeltoMDIChildBothEnds::Open() {
  // A cast of null gives null, so an empty receiver slot reads as no open window.
  return dynamic_cast<ZeltoMDIChildBothEnds*>(GetUpdateReceiver(ReceiverBothEnds));
}

ZeltoTButton* ZeltoMDIChildBothEnds::Button(int32_t id) const {
  for (size_t i = 0; i < std::size(kButtons); ++i)
    if (kButtons[i].id == id) return buttons_[i];
  // Null also tells EvCommand that the id is not one of this window's buttons.
  return nullptr;
}

platform::Window* ZeltoMDIChildBothEnds::RingMember(int32_t id) const {
  return id == kBothEndsEdit ? static_cast<platform::Window*>(edit_) : Button(id);
}

void ZeltoMDIChildBothEnds::SetupWindow() {
  platform::MdiChild::SetupWindow();
  // Registered ahead of TakeTraces, whose closing broadcast can then reach this window too.
  SetUpdateReceiver(ReceiverBothEnds, this);
  SetCaptions();
  edit_->SetFilter(kLengthChars);
  TakeTraces();
  edit_->SetFocus();
  refocus_ = 0;
}

void ZeltoMDIChildBothEnds::CleanupWindow() {
  if (GetUpdateReceiver(ReceiverBothEnds) == this) SetUpdateReceiver(ReceiverBothEnds, nullptr);
  platform::MdiChild::CleanupWindow();
}

void ZeltoMDIChildBothEnds::SetCaptions() {
  SetCaption(Text(kCaptionText));
  for (size_t i = 0; i < std::size(kButtons); ++i) buttons_[i]->SetCaption(Text(kButtons[i].text));
}

// ---- the traces

void ZeltoMDIChildBothEnds::DropTraces(const ZeltoOtdrData* keepA, const ZeltoOtdrData* keepB) {
  // All three pointers are cleared, but a record that is also in the new pair is not deleted;
  // TakeTraces stores it again straight afterwards.
  for (ZeltoOtdrData** held : {&traceA_, &traceB_, &composite_}) {
    ZeltoOtdrData* t = *held;
    *held = nullptr;
    if (!t || t == keepA || t == keepB) continue;
    // A record still in the list leaves it before it goes.
    if (gOtdrDataList)
      for (int32_t slot = 0; slot < OtdrDataList::kSlotCount; ++slot)
        if (gOtdrDataList->Slots[slot] == t) {
          const int32_t owns = gOtdrDataList->Owns;
          // With Owns at 0, Close frees the slot but not the record, so the delete below is the
          // only one. The former value is put back for the list's other records.
          gOtdrDataList->Owns = 0;
          gOtdrDataList->Close(slot);
          gOtdrDataList->Owns = owns;
        }
    delete t;
  }
}

void ZeltoMDIChildBothEnds::TakeTraces() {
  ZeltoOtdrData* a = gOtdrDataList ? gOtdrDataList->GetTrace(0) : nullptr;
  ZeltoOtdrData* b = gOtdrDataList ? gOtdrDataList->GetTrace(1) : nullptr;
  DropTraces(a, b);
  traceA_ = a;
  traceB_ = b;
  // composite_ is null by now, so the next request composes anew even if the length is still 0.
  length_ = previousLength_ = composedLength_ = 0;
  compositeShown_ = 0;

  // The starting length runs from 0 to the last used event: with 5 used events that is Events[4].
  // Without events it stays 0.
  if (traceA_ && traceA_->UsedEventCount() > 0)
    length_ = TruncateToInt(traceA_->GetLengthBetween(0, traceA_->Events[traceA_->UsedEventCount() - 1].Position));
  Refresh();
  // Comes after Refresh, which may have clamped length_. A length of 5000 at a factor of 2.0 puts
  // the cursor at 2500; the factor test keeps the division from a zero divisor.
  if (traceA_ && length_ != 0 && FactorOf(*traceA_) > 0.0) traceA_->SetCursor(TruncateToInt(length_ / FactorOf(*traceA_)));
  // Set before ShowPair attaches the traces and broadcasts, so the views find B already reversed.
  if (traceB_) traceB_->Reversed = 1;
  ShowPair();
}

void ZeltoMDIChildBothEnds::Refresh() {
  // Has to come first: it may clamp length_, and the shift below uses the result.
  ShowLength();
  // The shift follows the length as held, so B is drawn where the edit says the far end is.
  if (traceB_) traceB_->ReversedShift = Site2Shift(*traceB_, length_);
  UpdateButtons();
}

void ZeltoMDIChildBothEnds::ShowLength() {
  // 0 means that no length is set and is never clamped.
  if (length_ != 0 && length_ != ClampLength(traceA_, length_)) length_ = ClampLength(traceA_, length_);
  char text[32];
  LengthText(traceA_, length_, text, sizeof text);
  edit_->SetText(text);
}

void ZeltoMDIChildBothEnds::UpdateButtons() {
  const ZeltoOtdrData* current = CurrentTrace();
  const bool siteTwoCurrent = current && current->TraceKind == TraceKindNormal && current->PairRole == PairRoleSite2;
  const bool off = siteTwoCurrent || compositeShown_ != 0;
  // Off when there is neither a length nor a cursor to take one from.
  EnableIfChanged(Button(kBothEndsLengthOk), !off && !(length_ == 0 && CursorOf(current) < 0));
  // Length 0 with previous 3000 keeps this on, as there is still something to bring back; 0 and 0
  // turns it off.
  EnableIfChanged(Button(kBothEndsLengthCancel), !off && !(length_ == 0 && previousLength_ == 0));
}

// ---- the edit and the buttons

bool ZeltoMDIChildBothEnds::EvCommand(int32_t id) {
  if (id == kBothEndsEdit) {
    EditCommand();
    return true;
  }
  if (Button(id)) {
    ButtonCommand(id);
    return true;
  }
  return platform::MdiChild::EvCommand(id);
}

void ZeltoMDIChildBothEnds::EditCommand() {
  switch (edit_->GetEventType()) {
    case CeEnter:
      // This changes the length fields only; Refresh and the broadcast then spread the new value.
      ApplyTypedLength();
      Refresh();
      Broadcast(UpdTraceList);
      break;
    case CeEsc:
      // Rewrites the edit from length_, which throws away what was typed.
      Refresh();
      break;
    case CeTab:
      MoveFocus(kBothEndsEdit, 1);
      break;
    case CeShiftTab:
      MoveFocus(kBothEndsEdit, -1);
      break;
    default:
      break;
  }
}

void ZeltoMDIChildBothEnds::MoveFocus(int32_t fromId, int32_t step) {
  const int32_t n = static_cast<int32_t>(std::size(kRing));
  int32_t at = 0;
  while (at < n && kRing[at] != fromId) ++at;
  // A disabled member cannot take keys, so the ring passes over it.
  for (int32_t k = 1; k < n; ++k) {
    // Adding n before the second remainder keeps the index from going negative: from the edit (0)
    // with step -1 and n = 7, -1 becomes 6, the Help button. k stops short of n, so if every other
    // member is disabled the focus stays put.
    platform::Window* w = RingMember(kRing[((at + step * k) % n + n) % n]);
    if (w && w->IsWindowEnabled()) {
      w->SetFocus();
      return;
    }
  }
}

void ZeltoMDIChildBothEnds::ApplyTypedLength() {
  std::string text = edit_->GetText();
  if (text.size() > kReadLimit) text.resize(kReadLimit);
  char shown[32];
  LengthText(traceA_, length_, shown, sizeof shown);
  // Untouched text is not parsed back. Otherwise a plain Enter would overwrite previousLength_ and
  // could lose digits that the shown text does not hold.
  if (text == shown) return;
  int32_t v = ParseLength(traceA_, text.c_str());
  if (v != ClampLength(traceA_, v)) {
    // An entry out of range is replaced by the nearest value ClampLength allows, and the edit
    // shows it at once.
    v = ClampLength(traceA_, v);
    LengthText(traceA_, v, shown, sizeof shown);
    edit_->SetText(shown);
  }
  // Saved before length_ changes, since this is what UndoLength returns to.
  previousLength_ = length_;
  length_ = v;
}

void ZeltoMDIChildBothEnds::ButtonCommand(int32_t id) {
  ZeltoTButton* button = Button(id);
  const int32_t kind = button ? button->GetEventType() : CeNone;
  if (kind == CeTab || kind == CeShiftTab) {
    MoveFocus(id, kind == CeTab ? 1 : -1);
    return;
  }
  // Both CeNone and CeEnter go on to the button's action; other kinds of event are dropped.
  if (kind != CeNone && kind != CeEnter) return;
  switch (id) {
    case kBothEndsLengthOk: SetLengthFromCursor(); break;
    case kBothEndsLengthCancel: UndoLength(); break;
    case kBothEndsCompose: StartComposite(); break;
    case kBothEndsShowPair: ShowPair(); break;
    // Posted, because this runs inside a command of a button that goes with the window.
    case kBothEndsNormalMode: PostClose(); break;
    case kBothEndsHelp:
      if (gZeltoLib) gZeltoLib->ShowHelp(this, kHelpTopic);
      // The next Paint gives the focus back to the Help button.
      refocus_ = 1;
      break;
    default: break;
  }
}

void ZeltoMDIChildBothEnds::SetLengthFromCursor() {
  // A cursor at 0 would give length 0, so it changes nothing and the undo value survives.
  if (!traceA_ || CursorOf(traceA_) == 0) return;
  previousLength_ = length_;
  length_ = TruncateToInt(FactorOf(*traceA_) * CursorOf(traceA_));
  Refresh();
  Broadcast(UpdTraceList);
}

void ZeltoMDIChildBothEnds::UndoLength() {
  // Goes back one step and then to nothing: with length 5000 and previous 3000 the first call
  // gives 3000, the second 0, after which the button is off.
  length_ = previousLength_;
  previousLength_ = 0;
  Refresh();
  Broadcast(UpdTraceList);
}

void ZeltoMDIChildBothEnds::StartComposite() {
  // Set before UpdateButtons, which reads it to turn both length buttons off. The edit is locked
  // too, so the length cannot be retyped while a composite made for it is shown.
  compositeShown_ = 1;
  edit_->EnableWindow(false);
  Button(kBothEndsCompose)->EnableWindow(false);
  Button(kBothEndsShowPair)->EnableWindow(true);
  UpdateButtons();
  ShowComposite();
}

void ZeltoMDIChildBothEnds::ShowPair() {
  compositeShown_ = 0;
  edit_->EnableWindow(true);
  Button(kBothEndsCompose)->EnableWindow(true);
  Button(kBothEndsShowPair)->EnableWindow(false);
  UpdateButtons();
  if (!gOtdrDataList) return;
  // Takes a shown composite out of the list as well; composite_ still holds it for the next
  // request.
  gOtdrDataList->DetachAll();
  if (traceA_) gOtdrDataList->Attach(traceA_, 0);
  if (traceB_) gOtdrDataList->Attach(traceB_, 1);
  // Makes A the current trace, the one whose cursor SetLengthFromCursor reads.
  if (gOtdrDataList->GetTrace(0)) gOtdrDataList->Select(0);
  Broadcast(UpdTraceList);
}

void ZeltoMDIChildBothEnds::ShowComposite() {
  if (!traceA_ || !gOtdrDataList) return;
  BeginWaitCursor();
  // An unchanged length reuses the composite: composed at 5000, back to the pair and composed
  // again at 5000, the same record is attached. When it is rebuilt, ShowPair has already taken the
  // old one out of the list.
  if (!composite_ || length_ != composedLength_) {
    delete composite_;
    // Works on a copy, so trace A itself is not overwritten.
    composite_ = new ZeltoOtdrData(*traceA_);
    if (traceB_) {
      Compose(*traceA_, *traceB_, length_, *composite_);
    } else {
      // With no second trace the copy of A alone serves as the composite.
      composite_->TraceKind = TraceKindBothEnds;
      composite_->DiscardSavedSamples();
    }
    // Recorded with the record it belongs to, as the test above compares against it.
    composedLength_ = length_;
    if (gZeltoLib && gAppData) {
      const std::string path = gZeltoLib->MakePath(gAppData->DataDirectory, "COMP", composite_->FileType);
      std::snprintf(composite_->Path, sizeof composite_->Path, "%s", path.c_str());
    }
    composite_->Modified = 1;
  }
  gOtdrDataList->DetachAll();
  gOtdrDataList->Attach(composite_, -1);
  Broadcast(UpdTraceList);
  EndWaitCursor();
}

// ---- the broadcast and painting

void ZeltoMDIChildBothEnds::InvalidateCells(bool distance, bool ior) {
  const int32_t cw = cellWidth_, ch = cellHeight_;
  // The cells must match the columns Paint uses: the distance ends at column 22 with its overflow
  // after it, the IOR at column 19. With cells of 8 by 16 the first rectangle spans x 112 to 200
  // and y 0 to 16.
  if (distance) InvalidateRect(platform::Rect{14 * cw, 0, 25 * cw, ch}, true);
  if (ior) InvalidateRect(platform::Rect{12 * cw, 4 * ch, 20 * cw, 5 * ch}, true);
}

void ZeltoMDIChildBothEnds::UpdateView(int32_t code) {
  switch (code) {
    case UpdColor:
    case UpdEventTable:
    case UpdSectionIor:
    case UpdCurrentEvent:
    case UpdAnalysisCondition:
    case UpdUnit:
      Invalidate(true);
      break;
    case UpdCursor:
      InvalidateCells(true, true);
      // The length button depends on whether the current trace has a cursor, so a cursor change
      // can switch it.
      UpdateButtons();
      break;
    case UpdLanguage:
      SetCaptions();
      Invalidate(true);
      break;
    case UpdReferencePoint:
      InvalidateCells(true, true);
      break;
    case UpdTraceList:
      // This window's own broadcasts can come back here; UpdateButtons sends none, so they do not
      // loop.
      UpdateButtons();
      break;
    default:
      break;
  }
}

void ZeltoMDIChildBothEnds::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  if (refocus_) {
    refocus_ = 0;
    if (ZeltoTButton* help = Button(kBothEndsHelp)) help->SetFocus();
  }
  if (gZeltoResource) {
    cellWidth_ = gZeltoResource->GetCellWidth(0);
    cellHeight_ = gZeltoResource->GetCellHeight(0);
  }
  const int32_t cw = cellWidth_, ch = cellHeight_;
  // Each device setting changed here is kept and restored at the end, so the caller gets the
  // context back as it was.
  const platform::FontSpec oldFont = gZeltoResource ? dc.SelectFont(gZeltoResource->GetFont(0)) : dc.CurrentFont();
  const platform::Colour oldText = dc.SetTextColour(platform::Colour(0, 0, 0));
  const platform::Colour oldBack = dc.SetBackColour(ZeltoResource::GetColor(kWhite));
  const platform::BackMode oldMode = dc.SetBackMode(platform::BackMode::Opaque);
  const uint32_t oldAlign = dc.SetTextAlign(platform::kAlignLeft);

  auto left = [&](int32_t column, int32_t row, const char* text) { dc.TextOut({column * cw, row * ch}, text, -1); };
  // The column is the text's right edge: column 22 with cells 8 wide ends at pixel 176. Left
  // alignment is put back for the calls that follow.
  auto right = [&](int32_t column, int32_t row, const char* text) {
    dc.SetTextAlign(platform::kAlignRight);
    dc.TextOut({column * cw, row * ch}, text, -1);
    dc.SetTextAlign(platform::kAlignLeft);
  };

  // The current trace's values on the left.
  DspMarkerInfo info(nullptr);
  char value[DspMarkerInfo::kTextSize], overflow[DspMarkerInfo::kTextSize], unit[DspMarkerInfo::kTextSize];
  info.GetDistanceText(value, overflow, unit);
  left(3, 0, Text(kDistanceText));
  left(13, 0, ":");
  right(22, 0, value);
  left(22, 0, overflow);
  left(25, 0, unit);
  struct Row {
    int32_t row, label;
    void (DspMarkerInfo::*get)(char*, char*) const;
  };
  const ZeltoOtdrData* current = CurrentTrace();
  const Row rows[] = {
      {2, kWavelengthText, &DspMarkerInfo::GetWavelengthText},
      {3, kPulseWidthText, &DspMarkerInfo::GetPulseWidthText},
      {4, kIorText, &DspMarkerInfo::GetIorText},
      {5, kAttenuationText, &DspMarkerInfo::GetAttenuationText},
      {6, current && current->AveragingMode != 0 ? kAverageTimeText : kAverageCountText, &DspMarkerInfo::GetAveragingText},
  };
  for (const Row& r : rows) {
    (info.*r.get)(value, unit);
    left(1, r.row, Text(r.label));
    left(11, r.row, ":");
    // Row 6 prints its value alone, flush with column 25. The others end at column 19 with the
    // unit from 20, except row 4, which prints no unit.
    if (r.row == 6) {
      right(25, r.row, value);
    } else {
      right(19, r.row, value);
      if (r.row != 4) left(20, r.row, unit);
    }
  }

  // The two panels on the right.
  left(27, 2, Text(kAdjustText));
  char unitLabel[16];
  std::snprintf(unitLabel, sizeof unitLabel, "%-4s", kLengthUnit);
  left(38, 3, unitLabel);
  left(50, 2, Text(kAverageText));

  const platform::Rect client = GetClientRect();
  const int32_t bottom = client.bottom;
  const platform::Pen oldPen = gZeltoResource ? dc.SelectPen(gZeltoResource->GetPen(0)) : dc.CurrentPen();
  dc.MoveTo({0, 2 * ch});
  dc.LineTo({72 * cw, 2 * ch});
  for (int32_t column : {26, 49}) {
    dc.MoveTo({column * cw, 2 * ch});
    dc.LineTo({column * cw, bottom});
  }
  dc.MoveTo({72 * cw, 0});
  dc.LineTo({72 * cw, bottom});
  dc.SelectPen(oldPen);

  dc.SetTextAlign(oldAlign);
  dc.SetBackMode(oldMode);
  dc.SetBackColour(oldBack);
  dc.SetTextColour(oldText);
  dc.SelectFont(oldFont);
}

ZeltoMDIChildBothEnds* ShowBothEndsView(platform::MdiClient& client) {
  if (ZeltoMDIChildBothEnds* open = ZeltoMDIChildBothEnds::Open()) {
    open->TakeTraces();
    return open;
  }
  auto* view = new ZeltoMDIChildBothEnds(client);
  const bool minimised = (view->Style() & platform::kWsMinimize) != 0;
  if (!view->Create()) {
    // No window has taken charge of the object, so it is deleted here; its destructor also undoes
    // the constructor's changes to the list and the event edit mode.
    delete view;
    return nullptr;
  }
  view->ShowWindow(minimised ? platform::kSwShowMinimized : platform::kSwShowNormal);
  return view;
}
