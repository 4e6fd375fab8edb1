// ZeltoLib: the operations that the commands, the trace views, the event list and the master
// windows use to change the current trace, each followed by the broadcast of what changed.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "analysis/EventAnalyzer.h"
#include "core/GlobalObject.h"
#include "core/TraceFiles.h"
#include "core/ZeltoLib.h"
#include "core/ZeltoResource.h"
#include "platform/MessageBox.h"
#include "report/ReportData.h"
#include "trace/OtdrDataList.h"
#include "trace/ZeltoOtdrData.h"

namespace {

constexpr int32_t kResumeSearchText = 136;  // "Resuming the Auto Search. Are you sure ?"
constexpr int32_t kRefBeyondEndText = 165;  // "REF is set to a distance over the end point."
constexpr int32_t kResetItText = 426;       // "Reset it."
constexpr int32_t kSearchQuestionTopic = 36;
// The master traces that an edit in the master set-up reaches: slots 0..3.
constexpr int32_t kMasterSlots = 4;

ZeltoOtdrData* TraceOfSlot(int32_t slot) { return gOtdrDataList ? gOtdrDataList->GetTrace(slot) : nullptr; }

// A current trace that has the block the operations work on.
ZeltoOtdrData* CurrentTrace() {
  ZeltoOtdrData* t = TraceOfSlot(-1);
  return t && t->HasBlock() ? t : nullptr;
}

bool SameDistanceRange(const ZeltoOtdrData& a, const ZeltoOtdrData& b) {
  return a.Header && b.Header && a.Header->DistanceRange == b.Header->DistanceRange;
}

int32_t PositionOfIndex(const ZeltoOtdrData& t, int32_t index) { return index < 0 ? -1 : t.IndexToDistance(index); }

int32_t RecoveryIndex(const ZeltoOtdrData& t, int32_t from, int32_t limit) {
  EventAnalyzer local;
  EventAnalyzer& engine = gEventAnalyzer ? *gEventAnalyzer : local;
  return engine.FindRecoveryPoint(t, std::max(from, 0), static_cast<uint32_t>(std::max(limit, 0)));
}

struct MarkerSet {
  int32_t Positions[kMarkerKindCount];
};

MarkerSet MarkersOf(const ZeltoOtdrData& t) {
  MarkerSet m{};
  for (int32_t k = 0; k < kMarkerKindCount; ++k) m.Positions[k] = t.GetMarker(k);
  return m;
}

// What an insert may change of a trace, kept so that a fan-out that fails on a later trace
// can put the earlier ones back as they were.
struct TraceSnapshot {
  ZeltoOtdrData* Trace = nullptr;
  std::unique_ptr<OtdrDataBlock> Block;
  OtdrDataData Data;
  int32_t Modified = 0;
  std::vector<double> SectionIors;

  bool Take(ZeltoOtdrData& t) {
    Trace = &t;
    Block.reset(new (std::nothrow) OtdrDataBlock(*t.Block));
    if (!Block) return false;
    Data = t;
    Modified = t.Modified;
    SectionIors.assign(std::begin(t.SectionIors), std::end(t.SectionIors));
    return true;
  }
  // Restores in place: the record keeps its block, so pointers into it stay valid. Returns
  // whether REF had moved.
  bool Restore() const {
    ZeltoOtdrData& t = *Trace;
    const bool refMoved = t.Header->FixedPoints[FixedPointRef] != Block->Header.FixedPoints[FixedPointRef];
    *t.Block = *Block;
    static_cast<OtdrDataData&>(t) = Data;
    t.Modified = Modified;
    std::copy(SectionIors.begin(), SectionIors.end(), t.SectionIors);
    return refMoved;
  }
};

}  // namespace

// ---- Settings switches

void ZeltoLib::SetCursorLink(int32_t on) {
  if (gAppData) gAppData->SetCursorLink(on);
  BroadcastUpdate(UpdCursorLink);
}

void ZeltoLib::SetSlopeFit(int32_t on) {
  if (gAppData) gAppData->SetSlopeFit(on);
  BroadcastUpdate(UpdSlopeFit);
}

void ZeltoLib::SetLanguage(int32_t language) {
  if (!SetLanguageField(language)) return;
  if (gAppData) gAppData->Language = language;  // not a change the INI file must keep
  if (gZeltoResource) gZeltoResource->ReleaseFonts();
  BroadcastUpdate(UpdLanguage);
}

void ZeltoLib::SetApproximation(int32_t method, int32_t broadcast) {
  if (gAppData) gAppData->Approximation = method;
  if (ZeltoOtdrData* t = CurrentTrace()) t->SetApproximationMethod(method);
  if (broadcast) BroadcastUpdate(UpdAnalysisCondition);
}

// ---- Trace state

int32_t ZeltoLib::ApplyApproximation(int32_t on, int32_t broadcast) {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t) return 0;
  BeginWaitCursor();
  if (on == 1)
    t->ApplyApproximation();
  else
    t->UndoApproximation();
  EndWaitCursor();
  if (broadcast) BroadcastUpdate(UpdAnalysisCondition);
  return 1;
}

int32_t ZeltoLib::SetReferencePoint(int32_t position) {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t) return 0;
  t->Header->FixedPoints[FixedPointRef] = position;
  t->Modified = 1;
  BroadcastUpdate(UpdReferencePoint);
  if (t->EventCount >= 1) BroadcastUpdate(UpdEventTable);
  return 1;
}

int32_t ZeltoLib::UnsetMarkers() {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t) return 0;
  int32_t count = 0;
  for (int32_t k = 0; k < kMarkerKindCount; ++k) {
    if (t->GetMarker(k) >= 0) {
      t->SetMarker(k, -1);
      ++count;
    }
  }
  return count;
}

int32_t ZeltoLib::ClearMarkers() {
  const int32_t count = UnsetMarkers();
  if (count > 0) BroadcastUpdate(UpdMarker);
  return count;
}

namespace {
int32_t StepZoom(ZeltoLib& lib, int32_t direction) {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t) return 0;
  // Both scales take their step, whatever the first one did.
  const int32_t distance = t->StepDistanceZoom(direction, lib.DistanceUnitFactor(-1));
  const int32_t level = t->StepLevelZoom(direction);
  if (!distance && !level) return 0;
  t->CenterCursor(LevelOffsetOf(*t));
  lib.BroadcastUpdate(UpdDisplayRange);
  return 1;
}
}  // namespace

int32_t ZeltoLib::ZoomIn() { return StepZoom(*this, 0); }
int32_t ZeltoLib::ZoomOut() { return StepZoom(*this, 1); }

// ---- Events

int32_t ZeltoLib::SelectEvent(int32_t index, int32_t slot) {
  ZeltoOtdrData* t = TraceOfSlot(slot);
  if (!t || !t->HasBlock()) return 0;
  // An index past the entries (the end entry just deleted, a stale list row) selects nothing
  // rather than reading beyond the table.
  if (index < 0 || index >= t->UsedEventCount()) index = -1;
  if (index >= 0) {
    const OtdrEventData& e = t->Events[index];
    int32_t pos[kMarkerKindCount];
    for (int32_t k = 0; k < kMarkerKindCount; ++k) pos[k] = PositionOfIndex(*t, e.GetMarker(k));
    const bool fibreEnd = e.Role == EventRoleEnd;
    t->SetCursor(pos[MarkerM2]);
    for (int32_t k : {MarkerM1, MarkerM2, MarkerM3, MarkerY1, MarkerY2, MarkerY3})
      t->SetMarker(k, fibreEnd && k != MarkerM2 ? -1 : pos[k]);
    t->CenterCursor(LevelOffsetOf(*t));
    BroadcastUpdate(UpdMarker);
    BroadcastUpdate(UpdCursor);
    BroadcastUpdate(UpdDisplayRange);
  }
  t->SelectedEvent = index;
  t->CurrentEvent = index;
  BroadcastUpdate(UpdCurrentEvent);
  return 1;
}

int32_t ZeltoLib::RunAutoSearch(int32_t ask) {
  ZeltoOtdrData* t = CurrentTrace();
  if (!t) return 0;
  if (ask == 1) {
    if (t->UsedEventCount() == 0 || t->AutoSearchEnabled == 0) return 0;
    if (ShowMessageDialog(GetText(kResumeSearchText), kSearchQuestionTopic,
                          kMessageDlgOk | kMessageDlgCancel | kMessageDlgHelp) != 1) {
      t->AutoSearchEnabled = 0;  // not asked again for this trace
      return 0;
    }
  }
  BeginWaitCursor();
  const int32_t ref = t->Header->FixedPoints[FixedPointRef];
  const int32_t refBeforeEnd = t->RunAutoSearch();
  EndWaitCursor();
  if (!refBeforeEnd)
    ShowMessage(JoinTexts(kRefBeyondEndText, kResetItText), platform::kMbOk | platform::kMbIconError);
  BroadcastUpdate(UpdEventTable);
  if (t->Header->FixedPoints[FixedPointRef] != ref) BroadcastUpdate(UpdReferencePoint);
  return 1;
}

namespace {

// True in the Marker Editing master set-up of a running report: edits then reach every
// master trace.
bool InMasterSetup(ZeltoLib::ReportModeSource reportMode) {
  const ReportData* report = GlobalReportData();
  if (!gAppData || gAppData->ReportRunning != 1 || !report) return false;
  return report->GetMasterMode(reportMode ? reportMode() : 0) == 1;
}

}  // namespace

int32_t ZeltoLib::InsertEvent() {
  ZeltoOtdrData* current = CurrentTrace();
  if (!current) return 0;
  if (!InMasterSetup(reportMode_)) {
    const int32_t r = current->InsertEvent();
    if (r < 0) return 0;
    SelectEvent(r, -1);
    BroadcastUpdate(UpdEventTable);
    return 1;
  }

  const int32_t edited = current->CurrentEvent;
  const int32_t cursor = current->Header->Cursor;
  const MarkerSet markers = MarkersOf(*current);
  const RefStartOverride savedOverride = gAppData->RefStartOverride;

  // Every master trace takes the insert, or none does: the masters must keep the same events.
  struct Done {
    int32_t Slot;
    int32_t Index;
  };
  std::vector<Done> done;
  std::vector<TraceSnapshot> snapshots;
  snapshots.reserve(kMasterSlots);
  auto rollBack = [&] {
    bool refMoved = false;
    for (const TraceSnapshot& s : snapshots) refMoved = s.Restore() || refMoved;
    gAppData->RefStartOverride = savedOverride;
    if (refMoved) BroadcastUpdate(UpdReferencePoint);
    return 0;
  };
  for (int32_t slot = 0; slot < kMasterSlots; ++slot) {
    ZeltoOtdrData* t = TraceOfSlot(slot);
    if (!t) break;
    if (!t->HasBlock() || !SameDistanceRange(*t, *current)) continue;
    snapshots.emplace_back();
    if (!snapshots.back().Take(*t)) {
      snapshots.pop_back();
      return rollBack();
    }
    t->SetCursor(cursor);
    for (int32_t k = 0; k < kMarkerKindCount; ++k) t->SetMarker(k, markers.Positions[k]);
    t->CurrentEvent = t->SelectedEvent = edited;
    const int32_t r = t->InsertEvent();
    if (r < 0) return rollBack();
    done.push_back({slot, r});
  }
  if (done.empty()) return 0;
  for (const Done& d : done) SelectEvent(d.Index, d.Slot);
  BroadcastUpdate(UpdEventTable);
  return 1;
}

int32_t ZeltoLib::DeleteEvent() {
  ZeltoOtdrData* current = CurrentTrace();
  if (!current) return 0;
  const int32_t e = current->CurrentEvent;
  if (!InMasterSetup(reportMode_)) {
    const int32_t r = current->DeleteEvent(e);
    if (r < 0) return 0;
    SelectEvent(r, -1);
    BroadcastUpdate(UpdEventTable);
    return 1;
  }

  // A master trace without that event keeps its events; the others still lose theirs.
  bool anyDeleted = false;
  bool allDeleted = true;
  for (int32_t slot = 0; slot < kMasterSlots; ++slot) {
    ZeltoOtdrData* t = TraceOfSlot(slot);
    if (!t) break;
    if (!t->HasBlock() || !SameDistanceRange(*t, *current)) continue;
    const int32_t r = t->DeleteEvent(e);
    if (r < 0) {
      allDeleted = false;
      continue;
    }
    anyDeleted = true;
    SelectEvent(r, slot);
  }
  if (!anyDeleted) return 0;
  BroadcastUpdate(UpdEventTable);
  return allDeleted ? 1 : 0;
}

// ---- Marker placement

void ZeltoLib::PlaceLossMarkers(ZeltoOtdrData& t) {
  if (!t.HasBlock() || t.GetSampleCount() <= 0) return;
  const int32_t x = t.Header->Cursor;
  if (x < 0) return;
  const int32_t span = t.GetVisibleWidth();
  const int32_t lastIndex = t.GetSampleCount() - 1;
  auto isSet = [&](int32_t k) { return t.GetMarker(k) >= 0; };

  if (t.CountMarkers() == 4 && isSet(MarkerM1) && isSet(MarkerM2) && isSet(MarkerM3) && isSet(MarkerY2) &&
      t.GetMarker(MarkerM2) == x) {
    // Marker(2) again at the same place: a narrower reading around M2.
    const int32_t m1 = t.DistanceToIndex(t.GetMarker(MarkerM1));
    const int32_t m2 = t.DistanceToIndex(t.GetMarker(MarkerM2));
    const int32_t m3 = t.DistanceToIndex(t.GetMarker(MarkerM3));
    const int32_t y2 = t.DistanceToIndex(t.GetMarker(MarkerY2));
    const int64_t gap12 = int64_t{t.GetMarker(MarkerM2)} - t.GetMarker(MarkerM1);
    const int64_t gap23 = int64_t{t.GetMarker(MarkerM3)} - t.GetMarker(MarkerM2);
    if (m2 - m1 <= 2 || m3 - m2 <= 2 || gap12 < span / 80 || gap23 < span / 80) {
      for (int32_t k = 0; k < kMarkerKindCount; ++k) t.SetMarker(k, -1);  // too close: spread again
    } else {
      const int32_t n1 = std::max(m2 - std::max(2 * (m2 - m1) / 3, 1), 0);
      const int32_t n3 = std::min(m2 + std::max(2 * (m3 - m2) / 3, 1), lastIndex);
      t.SetMarker(MarkerM1, t.IndexToDistance(n1));
      t.SetMarker(MarkerM3, t.IndexToDistance(std::max(n3, y2)));
    }
  }
  if (t.CountMarkers() == 0) {
    const int32_t m1 = static_cast<int32_t>(std::max<int64_t>(int64_t{x} - span / 3, t.Sampling->StartOffset));
    const int32_t m3 = static_cast<int32_t>(std::min<int64_t>(int64_t{x} + span / 3, t.IndexToDistance(lastIndex)));
    const int32_t m3Index = t.DistanceToIndex(m3);
    const int32_t y2 = std::min(m3Index, RecoveryIndex(t, t.DistanceToIndex(x), m3Index));
    t.SetMarker(MarkerM1, m1);
    t.SetMarker(MarkerM3, m3);
    t.SetMarker(MarkerY2, t.IndexToDistance(y2));
  }
  t.SetMarker(MarkerM2, x);
}

void ZeltoLib::PlaceEndMarkers(ZeltoOtdrData& t) {
  if (!t.HasBlock()) return;
  const int32_t x = t.Header->Cursor;
  if (x < 0) return;
  const bool onlyM1M2 = t.CountMarkers() == 2 && t.GetMarker(MarkerM1) >= 0 && t.GetMarker(MarkerM2) >= 0;
  t.SetMarker(MarkerM3, x);
  if (onlyM1M2) {
    const int32_t y2 = RecoveryIndex(t, t.DistanceToIndex(t.GetMarker(MarkerM2)), t.DistanceToIndex(x));
    t.SetMarker(MarkerY2, t.IndexToDistance(y2));
  }
}

// ---- Comparison

bool ZeltoLib::AreTracesCompatible(const ZeltoOtdrData& a, const ZeltoOtdrData& b) {
  if (!a.HasBlock() || !b.HasBlock()) return false;
  return a.FileType == b.FileType && a.Header->DistanceRange == b.Header->DistanceRange &&
         a.Header->Wavelength == b.Header->Wavelength && a.FiberType == b.FiberType &&
         a.Header->PulseWidth == b.Header->PulseWidth && a.GetSampleCount() == b.GetSampleCount();
}
