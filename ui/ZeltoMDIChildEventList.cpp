/*
 * Shows the current trace's events in a list box and keeps the selected line and the trace's
 * current event in step. Fill rebuilds the box and its row maps together; a selection passes
 * through those maps to an event number and on to SelectEvent, while broadcasts arrive in
 * UpdateView, which refills or reselects. The free functions do the row filling and the
 * master-line arithmetic on whatever list and report they are given. A right click stores its
 * target in popupTarget_ before the menu opens, and the chosen item comes back through EvCommand
 * and is applied to that target.
 */
#include "ui/ZeltoMDIChildEventList.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "core/ZeltoAppData.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "drawing/DspEventList.h"
#include "platform/MdiClient.h"
#include "platform/PopupMenu.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Dc.h"
#include "report/ReportData.h"
#include "trace/OtdrDataList.h"
#include "trace/OtdrEventData.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoMDIClient.h"
#include "ui/ZeltoControls.h"

namespace {

constexpr int32_t kBlack = 0;
constexpr int32_t kYellow = 6;
constexpr int32_t kLightGrey = 7;
constexpr int32_t kListFont = 2;
constexpr int32_t kEventListTitle = 17;   // "Event List"
constexpr int32_t kMasterListTitle = 456;  // "Master Event List"
constexpr int32_t kMenuItems = 4;

// A trace without a block counts as no trace, so callers need only one null check before reading
// its events.
ZeltoOtdrData* CurrentTrace() {
  ZeltoOtdrData* t = gOtdrDataList ? gOtdrDataList->GetTrace(-1) : nullptr;
  return t && t->HasBlock() ? t : nullptr;
}

const char* Text(int32_t id) { return gZeltoLib ? gZeltoLib->GetText(id) : ""; }

void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}

}  // namespace

// A line outside the map gives -1, so a list index can be passed in unchecked.
int32_t EventListRows::EventAt(int32_t line) const {
  return line >= 0 && line < static_cast<int32_t>(EventOfLine.size()) ? EventOfLine[line] : -1;
}

int32_t EventListRows::LineOf(int32_t event) const {
  return event >= 0 && event < static_cast<int32_t>(LineOfEvent.size()) ? LineOfEvent[event] : -1;
}

// The two maps are built in step with the list: EventOfLine grows by one for each AddString, so
// its index is the line only while the list keeps insertion order. With events start, A (with a
// comment) and B, EventOfLine becomes {1, 1, 2} and LineOfEvent {-1, 0, 2}.
EventListRows FillEventLines(platform::ListBox& list, DspEventList& texts, const ZeltoOtdrData* t, bool comments) {
  list.ClearList();
  EventListRows rows;
  // The maps stay empty here, so later lookups give -1 instead of an event of the trace shown
  // before.
  if (!t) return rows;
  const int32_t count = t->UsedEventCount();
  rows.LineOfEvent.assign(count, -1);
  char row[DspEventList::kLineSize], comment[DspEventList::kCommentSize];
  for (int32_t i = 0; i < count; ++i) {
    if (t->Events[i].Role == EventRoleStart) continue;
    texts.GetRowText(row, comment, i, t);
    rows.LineOfEvent[i] = list.AddString(row);
    rows.EventOfLine.push_back(i);
    if (comments && comment[0]) {
      char line[DspEventList::kCommentSize + 8];
      std::snprintf(line, sizeof line, "      %s", comment);
      // The index of the comment line is not kept: LineOf must lead to the main row, while EventAt
      // still finds the event from either line.
      list.AddString(line);
      rows.EventOfLine.push_back(i);
    }
  }
  return rows;
}

void SelectCurrentEventLine(platform::ListBox& list, const EventListRows& rows, const ZeltoOtdrData* t) {
  // Compares events, not lines, so a selected comment line of the current event stays selected
  // instead of jumping to the main row.
  if (!t || t->CurrentEvent == rows.EventAt(list.GetSelIndex())) return;
  list.SetSelIndex(rows.LineOf(t->CurrentEvent));
}

void DrawEventListTitles(platform::Dc& dc, const DspEventList& texts, platform::Colour back, int32_t lineHeight) {
  dc.SetBackColour(back);
  dc.SetBackMode(platform::BackMode::Transparent);
  if (gZeltoResource) dc.SelectFont(gZeltoResource->GetFont(kListFont));
  dc.SetTextColour(ZeltoResource::GetColor(kBlack));
  char line1[DspEventList::kLineSize] = {}, line2[DspEventList::kLineSize] = {};
  texts.GetTitleLines(line1, line2);
  dc.TextOut({0, 0}, line1, static_cast<int32_t>(std::strlen(line1)));
  dc.TextOut({0, lineHeight}, line2, static_cast<int32_t>(std::strlen(line2)));
}

bool MasterPopupAllowed(int32_t reportMode, int32_t masterMethod, int32_t reportRunning, int32_t selectedLine,
                        int32_t lineCount) {
  // The last line is refused: with 5 lines, 0 to 3 pass and 4 does not.
  return reportMode == 0 && masterMethod == 1 && reportRunning != 0 && selectedLine >= 0 &&
         selectedLine < lineCount - 1;
}

MasterLineTarget MasterTargetOfLine(const ReportData& report, int32_t line) {
  MasterLineTarget target;
  target.Site = report.RefSiteSelector == 1 ? 1 : 0;
  const ZeltoOtdrData* ref = report.GetRefTrace(target.Site);
  const bool hasRef = ref && ref->HasBlock() && ref->Header->FixedPoints[FixedPointRef] >= 0;
  if (line < 0) return target;
  if (hasRef && line == 0) {
    target.Ref = true;
  } else {
    target.Event = hasRef ? line - 1 : line;
    if (target.Event >= kMaxMasterEvents) return target;
  }
  target.Valid = true;
  return target;
}

int32_t MasterCheckedItem(const ReportData& report, const MasterLineTarget& target) {
  if (!target.Valid) return -1;
  const int32_t connector = target.Ref ? report.RefIsConnector[target.Site] : report.Event[target.Event].Connector[target.Site];
  const int32_t used = target.Ref ? report.RefColumnType[target.Site] : report.Event[target.Event].Used[target.Site];
  // Flags other than 0 and 1 match no item, so the menu opens without a check mark.
  if ((connector != 0 && connector != 1) || (used != 0 && used != 1)) return -1;
  // The inverse of SetMasterType, and the two must change together: connector 1 with used 0 gives
  // 1 + 2 = item 3.
  return connector + (used == 1 ? 0 : 2);
}

void SetMasterType(ReportData& report, const MasterLineTarget& target, int32_t item) {
  if (!target.Valid || item < 0 || item >= kMenuItems) return;
  // The low bit of the item is the connector and the upper half means unused: item 2 gives
  // connector 0, used 0.
  const int32_t connector = item % 2;
  const int32_t used = item < 2 ? 1 : 0;
  if (target.Ref) {
    report.RefIsConnector[target.Site] = connector;
    report.RefColumnType[target.Site] = used;
  } else {
    MasterEventData& e = report.Event[target.Event];
    e.Connector[target.Site] = connector;
    e.Used[target.Site] = used;
  }
}

ZeltoMDIChildEventList::ZeltoMDIChildEventList(platform::MdiClient& client, const char* caption)
    : platform::MdiChild(client, caption) {
  SetBkgndColour(ZeltoResource::GetColor(kLightGrey));
  if (gZeltoLib) SetCaption(Text(kEventListTitle));
  SetViewPlacement(*this, ViewEventList, true);
  // Created without a size; EvSize gives the list its place below the titles.
  list_ = new ZeltoTListBox(this, kEventListBoxId, 0, 0, 0, 0);
  texts_ = std::make_unique<DspEventList>(nullptr);
}

ZeltoMDIChildEventList::~ZeltoMDIChildEventList() {
  // The slot is cleared only while it still holds this window, and before the broadcast below, so
  // that broadcast cannot come back to a window being destroyed.
  if (GetUpdateReceiver(ReceiverEventList) == this) SetUpdateReceiver(ReceiverEventList, nullptr);
  texts_.reset();
  Broadcast(UpdEventListClosed);
}

ZeltoMDIChildEventList* ZeltoMDIChildEventList::Open() {
  return dynamic_cast<ZeltoMDIChildEventList*>(GetUpdateReceiver(ReceiverEventList));
}

void ZeltoMDIChildEventList::TakeFont() {
  if (!gZeltoResource) return;
  list_->SetWindowFont(gZeltoResource->GetFont(kListFont));
}

void ZeltoMDIChildEventList::SetupWindow() {
  platform::MdiChild::SetupWindow();
  if (gZeltoResource) {
    cw_ = gZeltoResource->GetCellWidth(kListFont);
    ch_ = gZeltoResource->GetCellHeight(kListFont);
  }
  TakeFont();
  Fill();
  // Registered last, so updates through this slot find the font, cell size and rows already set
  // up.
  SetUpdateReceiver(ReceiverEventList, this);
}

void ZeltoMDIChildEventList::CleanupWindow() {
  if (GetUpdateReceiver(ReceiverEventList) == this) SetUpdateReceiver(ReceiverEventList, nullptr);
  platform::MdiChild::CleanupWindow();
}

void ZeltoMDIChildEventList::EvSize(uint32_t sizeType, const platform::Extent& clientSize) {
  platform::MdiChild::EvSize(sizeType, clientSize);
  list_->ClearList();
  const platform::Rect c = GetClientRect();
  // The list starts two text lines down to leave room for the titles. A client height of 20 with
  // ch_ 16 would give -12, which becomes 0.
  list_->MoveWindow(0, 2 * ch_, std::max(c.right - c.left, 0), std::max(c.bottom - c.top - 2 * ch_, 0), true);
  Fill();
  Invalidate(true);
}

void ZeltoMDIChildEventList::Paint(platform::Dc& dc, bool, const platform::Rect&) {
  DrawEventListTitles(dc, *texts_, BkgndColour(), ch_);
}

void ZeltoMDIChildEventList::UpdateView(int32_t code) {
  switch (code) {
    case UpdEventComment:
    case UpdSectionIor:
    case UpdTraceList: Fill(); break;
    case UpdEventTable:
    case UpdUnit:
      // The titles are rebuilt before the refill and repaint, since Paint draws them from texts_.
      texts_->BuildTitles();
      Fill();
      Invalidate(true);
      break;
    case UpdLanguage:
      texts_->BuildTitles();
      SetCaption(Text(kEventListTitle));
      TakeFont();
      Fill();
      Invalidate(true);
      break;
    // Only the selection moves; the rows are still valid, so no refill is needed.
    case UpdCurrentEvent: SelectCurrentEvent(); break;
    case UpdMasterEditClosed:
      SetBkgndColour(ZeltoResource::GetColor(kLightGrey));
      SetCaption(Text(kEventListTitle));
      break;
    case UpdMasterEditOpened:
      SetBkgndColour(ZeltoResource::GetColor(kYellow));
      SetCaption(Text(kMasterListTitle));
      break;
    default: break;
  }
}

void ZeltoMDIChildEventList::Fill() {
  Invalidate(true);
  rows_ = FillEventLines(*list_, *texts_, CurrentTrace(), true);
  // Box and maps are replaced in one step, as maps from an earlier fill would point to wrong
  // lines. Clearing the box loses the selection, hence the call after it.
  SelectCurrentEvent();
}

void ZeltoMDIChildEventList::SelectCurrentEvent() { SelectCurrentEventLine(*list_, rows_, CurrentTrace()); }

void ZeltoMDIChildEventList::SelectionChanged() {
  const ZeltoOtdrData* t = CurrentTrace();
  if (!t || !gZeltoLib) return;
  const int32_t event = rows_.EventAt(list_->GetSelIndex());
  // Moving between the main row and comment line of the current event selects nothing new, as both
  // map to the same event.
  if (event != t->CurrentEvent) gZeltoLib->SelectEvent(event, -1);
}

void ZeltoMDIChildEventList::EvChildNotify(int32_t childId, int32_t code) {
  if (childId == kEventListBoxId && code == platform::kLbnSelChange) SelectionChanged();
}

bool ZeltoMDIChildEventList::EvCommand(int32_t id) {
  if (id == kEventListBoxId) {
    if (list_->GetEventType() == CeRightButton) ShowMasterPopup();
    return true;
  }
  // Menu item ids arrive as commands too; 0 to 3 stay clear of the list box id 200.
  if (id >= 0 && id < kMenuItems) {
    SetMasterEventType(id);
    return true;
  }
  return platform::MdiChild::EvCommand(id);
}

void ZeltoMDIChildEventList::ShowMasterPopup() {
  ReportData* report = GlobalReportData();
  if (!report || !gAppData) return;
  const int32_t mode = gZeltoLib ? gZeltoLib->GetReportMode() : 0;
  const int32_t selected = list_->GetSelIndex();
  if (!MasterPopupAllowed(mode, report->GetMasterMode(mode), gAppData->ReportRunning, selected, list_->GetCount()))
    return;
  // Kept in a member because the pick arrives later, in EvCommand, where only the item number is
  // known.
  popupTarget_ = MasterTargetOfLine(*report, selected);
  if (!popupTarget_.Valid) return;

  char first[64] = {}, second[64] = {};
  report->GetEventTypeName(0, 0, first, sizeof first);
  report->GetEventTypeName(0, 1, second, sizeof second);
  char unusedFirst[80], unusedSecond[80];
  std::snprintf(unusedFirst, sizeof unusedFirst, "*(%s)", first);
  std::snprintf(unusedSecond, sizeof unusedSecond, "*(%s)", second);
  // The order must match the coding in SetMasterType: plain names are used types, starred ones
  // unused.
  const char* names[kMenuItems] = {first, second, unusedFirst, unusedSecond};
  platform::PopupMenu menu;
  const int32_t checked = MasterCheckedItem(*report, popupTarget_);
  for (int32_t i = 0; i < kMenuItems; ++i) {
    const platform::Bitmap picture = MakeTraceItemBitmap(ZeltoResource::GetColor(kBlack), names[i]);
    const uint32_t flags = i == checked ? platform::kMfChecked : 0;
    if (picture.IsValid()) {
      menu.AppendBitmap(i, picture, flags);
    } else {
      menu.AppendString(i, names[i], flags);  // an empty name has no picture
    }
  }
  const platform::Point at = ClientToScreen({10 * cw_, (selected - list_->GetTopIndex() + 2) * ch_});
  menu.Track(*this, at, platform::TrackButton::Right);
}

void ZeltoMDIChildEventList::SetMasterEventType(int32_t item) {
  ReportData* report = GlobalReportData();
  // A target that is not valid, as before the first popup, is ignored by SetMasterType.
  if (report) SetMasterType(*report, popupTarget_, item);
}
