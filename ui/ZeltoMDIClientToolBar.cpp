// ZeltoMDIClient: the tool bar's commands on the current trace. Each asks its enabler again
// before it acts, since a click or a posted command may come after the state has changed.
#include <string>

#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "core/ZeltoLib.h"
#include "dialogs/FileDialogRequest.h"
#include "dialogs/ZeltoEventCommentDlg.h"
#include "report/ReportFlow.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"
#include "ui/ZeltoCommands.h"
#include "ui/ZeltoMDIClient.h"

namespace {

ZeltoOtdrData* CurrentOfList() { return gOtdrDataList ? gOtdrDataList->CurrentTrace : nullptr; }
int32_t CursorPosition(const ZeltoOtdrData& t) { return t.Header ? t.Header->Cursor : -1; }

void Broadcast(int32_t code) {
  if (gZeltoLib) gZeltoLib->BroadcastUpdate(code);
}

// An index the steps computed, or -1 when it names no entry of the trace.
int32_t EntryOrNone(const ZeltoOtdrData& t, int32_t index) {
  return index >= 0 && index < t.UsedEventCount() ? index : -1;
}

}  // namespace

// ---- The event steps

int32_t PreviousEventIndex(const ZeltoOtdrData& t) {
  const int32_t n = t.UsedEventCount();
  if (n <= 0) return -1;
  const int32_t x = CursorPosition(t);
  const int32_t e = t.CurrentEvent;
  if (x < 0) return e < 0 ? n - 1 : EntryOrNone(t, e - 1);
  int32_t found = -1;
  for (int32_t i = 0; i < n; ++i)
    if (t.Events[i].Position < x) found = i;
  return found;
}

int32_t NextEventIndex(const ZeltoOtdrData& t, int32_t twoTraceMode) {
  const int32_t n = t.UsedEventCount();
  if (n <= 0) return -1;
  const int32_t x = CursorPosition(t);
  const int32_t e = t.CurrentEvent;
  if (x < 0) return e < 0 ? 0 : EntryOrNone(t, e + 1);
  // The edited event at the cursor: the cursor already stands on it, so the step goes past it.
  if (e >= 0 && (twoTraceMode == 2 || (e < n && t.Events[e].Position == x))) return EntryOrNone(t, e + 1);
  for (int32_t i = 0; i < n; ++i)
    if (t.Events[i].Position > x) return i;
  return -1;
}

// ---- The commands

bool ZeltoMDIClient::CommandAllowed(int32_t id) {
  platform::CommandEnabler ce(id);
  Responses().Enable(*this, ce);
  return ce.Enabled();
}

void ZeltoMDIClient::PlaceMarkerAtCursor(int32_t id, uint32_t kind) {
  if (!CommandAllowed(id)) return;
  ZeltoOtdrData& t = *CurrentOfList();
  t.SetMarker(kind, CursorPosition(t));
  Broadcast(UpdMarker);
}

void ZeltoMDIClient::CmMarker1() { PlaceMarkerAtCursor(CmMarker1Id, MarkerM1); }
void ZeltoMDIClient::CmMarkerY1() { PlaceMarkerAtCursor(CmMarkerY1Id, MarkerY1); }
void ZeltoMDIClient::CmMarkerY2() { PlaceMarkerAtCursor(CmMarkerY2Id, MarkerY2); }
void ZeltoMDIClient::CmMarkerY3() { PlaceMarkerAtCursor(CmMarkerY3Id, MarkerY3); }

void ZeltoMDIClient::CmMarker2() {
  if (!CommandAllowed(CmMarker2Id) || !gZeltoLib) return;
  gZeltoLib->PlaceLossMarkers(*CurrentOfList());
  Broadcast(UpdMarker);
}

void ZeltoMDIClient::CmMarker3() {
  if (!CommandAllowed(CmMarker3Id) || !gZeltoLib) return;
  gZeltoLib->PlaceEndMarkers(*CurrentOfList());
  Broadcast(UpdMarker);
}

void ZeltoMDIClient::CmClearMarkers() {
  if (!CommandAllowed(CmClearMarkersId) || !gZeltoLib) return;
  if (gZeltoLib->ClearMarkers() > 0) return;
  // No marker was set: the cursor goes instead.
  CurrentOfList()->SetCursor(-1);
  Broadcast(UpdCursor);
}

void ZeltoMDIClient::CmZoomIn() {
  if (CommandAllowed(CmZoomInId) && gZeltoLib) gZeltoLib->ZoomIn();
}

void ZeltoMDIClient::CmZoomOut() {
  if (CommandAllowed(CmZoomOutId) && gZeltoLib) gZeltoLib->ZoomOut();
}

void ZeltoMDIClient::CmZoomInitialize() {
  if (!CommandAllowed(CmZoomInitializeId)) return;
  ResetDisplayScale(*CurrentOfList());
  Broadcast(UpdDisplayRange);
}

void ZeltoMDIClient::CmCursorLink() {
  if (CommandAllowed(CmCursorLinkId) && gZeltoLib && gAppData) gZeltoLib->SetCursorLink(gAppData->CursorLink == 1 ? 0 : 1);
}

void ZeltoMDIClient::CmSlopeFit() {
  if (CommandAllowed(CmSlopeFitId) && gZeltoLib && gAppData) gZeltoLib->SetSlopeFit(gAppData->SlopeFit == 1 ? 0 : 1);
}

void ZeltoMDIClient::CmSetReference() {
  if (!CommandAllowed(CmSetReferenceId) || !gZeltoLib) return;
  const ZeltoOtdrData& t = *CurrentOfList();
  const bool set = t.Header && t.Header->FixedPoints[FixedPointRef] >= 0;
  gZeltoLib->SetReferencePoint(set ? -1 : CursorPosition(t));
}

void ZeltoMDIClient::CmPreviousEvent() {
  if (!CommandAllowed(CmPreviousEventId) || !gZeltoLib) return;
  if (const int32_t i = PreviousEventIndex(*CurrentOfList()); i >= 0) gZeltoLib->SelectEvent(i, -1);
}

void ZeltoMDIClient::CmNextEvent() {
  if (!CommandAllowed(CmNextEventId) || !gZeltoLib) return;
  const int32_t i = NextEventIndex(*CurrentOfList(), gAppData ? gAppData->TwoTraceMode : 0);
  if (i >= 0) gZeltoLib->SelectEvent(i, -1);
}

void ZeltoMDIClient::CmInsertEvent() {
  if (!CommandAllowed(CmInsertEventId) || !gZeltoLib) return;
  BeginWaitCursor();
  gZeltoLib->InsertEvent();
  EndWaitCursor();
}

void ZeltoMDIClient::CmDeleteEvent() {
  if (!CommandAllowed(CmDeleteEventId) || !gZeltoLib) return;
  BeginWaitCursor();
  gZeltoLib->DeleteEvent();
  EndWaitCursor();
}

void ZeltoMDIClient::CmEventComment() {
  if (!CommandAllowed(CmEventCommentId)) return;
  ZeltoEventCommentDlg dialog(this, kEventCommentMode);
  if (dialog.Execute() != 1) return;
  // The dialog ran modally: the edited event is looked up again.
  ZeltoOtdrData* t = CurrentOfList();
  const int32_t e = t ? EntryOrNone(*t, t->CurrentEvent) : -1;
  if (e < 0) return;
  // A whole character or none: the entry keeps 60 bytes, and a cut lead byte would spoil the text.
  const std::string text = CutToCharacters(dialog.Text(), kEventCommentLength);
  if (text != t->Events[e].Comment) {
    t->Events[e].SetComment(text.c_str());
    t->Modified = 1;  // so that closing the trace asks before the comment is lost
  }
  Broadcast(UpdEventComment);
}

void ZeltoMDIClient::SwitchApproximation(int32_t id, int32_t method) {
  if (!CommandAllowed(id)) return;
  if (gAppData && gAppData->ReportRunning == 1) {
    // The report's masters are analysed again by the report itself.
    gReportFlow->SetAnalysisThreshold(method);
  } else if (gZeltoLib) {
    gZeltoLib->SetApproximation(method, 1);
    gZeltoLib->RunAutoSearch(1);
  }
  Broadcast(UpdApproxSwitched);
}

void ZeltoMDIClient::CmLsa() { SwitchApproximation(CmLsaId, 0); }
void ZeltoMDIClient::CmTpa() { SwitchApproximation(CmTpaId, 1); }
