// One test site's page of the Marker Editing master window. The master of the direction is a
// trace record the report keeps (its reference trace); the page builds it from the site's
// cores, shows four cores at a time with the master's events forced onto them, takes the trace
// view's markers into a master event (Approve), takes an approval back (Cancel), undoes whole
// steps and loads or saves the master as a trace file. After every change the master's event
// count and distances are derived from the master trace. The page's own list owns the core
// traces it shows; they are lent to the global list while the page is in front.
#pragma once

#include <cstdint>

#include "platform/Window.h"
#include "trace/OtdrDataList.h"
#include "trace/OtdrEventData.h"

namespace platform {
class GroupBox;
}
class MasterMkEditWindow;
class ReportData;
class ZeltoOtdrData;
class ZeltoTButton;

inline constexpr int32_t kMkUndoDepth = 10;

enum MakeMasterMkControlId : int32_t {
  kMkLoadTrace = 100,
  kMkLoadMaster = 101,
  kMkSaveMaster = 102,
  kMkCondition = 103,
  kMkNext = 104,
  kMkCancel = 105,
  kMkHelp = 106,
  kMkBack = 107,
  kMkDistance = 108,
  kMkApprove = 109,
  kMkCancelApproval = 110,
  kMkUndo = 111,
  kMkMasterGroup = 112,
  kMkMarkerGroup = 113,
};

// The distances of direction d of the master's events (master event i is trace entry i + 1)
// from the master trace, counted from its REF point when set. 0, and nothing changed, when the
// report has no IOR to derive a length from.
int32_t StoreMasterTraceDistances(ReportData& r, int32_t d, const ZeltoOtdrData& master);

class MakeMasterMkWindow final : public platform::Window {
 public:
  MakeMasterMkWindow(MasterMkEditWindow& owner, int32_t site);
  ~MakeMasterMkWindow() override;

  int32_t Site() const { return site_; }
  OtdrDataList& Traces() { return traces_; }
  int32_t CurrentCore() const { return current_; }
  int32_t UndoDepth() const { return undoDepth_; }
  int32_t HasApproval(int32_t event) const { return event >= 0 && event < kMaxEventEntries ? approved_[event] : 0; }
  // The master trace of this page's direction (the report's), or null.
  ZeltoOtdrData* MasterTrace() const;

  void BuildMaster();
  void DetectReference(int32_t mode);
  // mode 0 full, 1 quick (the four cores shown), -1 after a change of the reference point.
  // 0 when the master could not be made from the current core.
  int32_t ComposeEvents(ZeltoOtdrData& master, int32_t d, int32_t mode);
  // advance 1: the next four cores, merged first.
  void LoadCores(int32_t advance);
  // The master takes the events of trace (null: the current trace).
  void ApplyToMaster(ZeltoOtdrData* trace);
  void PushUndo();
  void SkipNextSnapshot() { skipSnapshot_ = 1; }
  void Undo();
  void Approve();
  void CancelApproval();
  void ShowTraces();
  void LoadMaster();
  void SaveMaster();
  // 0 enables Next, 1 disables it.
  void EnableNext(int32_t code);
  void UpdateView(int32_t code);
  void SetCaptions();

  void SetupWindow() override;
  void EvShowWindow(bool show, uint32_t status) override;
  bool EvCommand(int32_t id) override;

 private:
  bool Shown() const;
  bool OneWaySite2() const;
  void ClearApprovals();
  void Navigate(int32_t from, bool back);
  // Entry k of the traces of global slots 0 to 3 takes the master's markers and view.
  void SpreadEntry(const ZeltoOtdrData& master, int32_t k);
  // The markers and the cursor of t on its entry k (Y1 and Y3 when the master entry m has them).
  void ShowEntryMarkers(ZeltoOtdrData& t, const OtdrEventData& m, int32_t k);
  void ReferenceChanged();

  MasterMkEditWindow& owner_;
  int32_t site_;
  int32_t d_;
  int32_t current_ = 0;
  int32_t undoDepth_ = 0;
  int32_t skipSnapshot_ = 0;
  int32_t approved_[kMaxEventEntries] = {};
  // M1, M2, Y2, M3, Y1, Y3 and the position of an event before its last approval.
  int32_t backup_[kMaxEventEntries][7] = {};
  OtdrDataList traces_;
  int32_t cw_ = 8, ch_ = 16;
  ZeltoTButton* buttons_[12] = {};  // by id - 100
  platform::GroupBox* groups_[2] = {};
};
