// The one way the program tells its windows that something changed: a handler that changes a
// trace, the trace list or a setting ends with ZeltoLib::BroadcastUpdate(code), which hands the
// code to every receiver that exists at that moment, in a fixed order.
#pragma once

#include <cstdint>

enum UpdateCode : int32_t {
  UpdColor = 0,
  UpdCursor = 1,
  UpdCursorLink = 2,
  UpdEventEditMode = 3,
  UpdEventComment = 4,
  UpdEventTable = 5,
  UpdFileName = 6,
  UpdLabel = 7,
  UpdLanguage = 8,
  UpdMarker = 9,
  UpdReferencePoint = 10,
  UpdSectionIor = 11,
  UpdCurrentEvent = 12,
  UpdSlopeFit = 13,
  UpdApproxSwitched = 14,
  UpdAnalysisCondition = 15,
  UpdUnit = 16,
  UpdViewCondition = 17,
  UpdTraceList = 18,
  UpdDisplayRange = 19,
  UpdEventListClosed = 20,
  UpdMarkerViewClosed = 21,
  UpdMasterEditClosed = 22,
  UpdOverviewClosed = 23,
  UpdTraceViewClosed = 24,
  UpdMasterEditOpened = 25,
};

// A window or object that reacts to update codes; it ignores the codes that do not concern it.
// A receiver may broadcast again from UpdateView: the nested broadcast runs to its end first.
class UpdateReceiver {
 public:
  virtual void UpdateView(int32_t code) = 0;

 protected:
  ~UpdateReceiver() = default;
};

// The windows that exist at most once, and the report controller. The first eight are the
// broadcast's receivers, in the order they are called; the report controller passes a code on
// to the open master set-up window itself, so the master windows are never called directly.
enum UpdateReceiverKind : int32_t {
  ReceiverFrame = 0,
  ReceiverMdiClient = 1,
  ReceiverTraceView = 2,
  ReceiverMarkerView = 3,
  ReceiverOverview = 4,
  ReceiverEventList = 5,
  ReceiverReportFlow = 6,
  ReceiverBothEnds = 7,
  ReceiverMasterByDistance = 8,
  ReceiverMasterByMarker = 9,
  ReceiverKindCount = 10,
  ReceiverBroadcastCount = 8,
};

// The global reference of each kind: a window sets its own in its set-up step and clears it
// (null) in its clean-up step, before its destructor broadcasts its closing code; the report
// controller's is set for the whole run. A kind outside the list is ignored (null).
UpdateReceiver* GetUpdateReceiver(int32_t kind);
void SetUpdateReceiver(int32_t kind, UpdateReceiver* receiver);
